#pragma once
// The texts of the check run: the report's section titles and the other
// words of the report, the summary's groups, and the errors that end a run.

#include "library/Messages.h"

namespace check_messages {

// The sections, in report order.
inline constexpr tMessage kSections[] = {
    {"EVC001", "no-scope-not-random", Ru<"Ни страны, ни провинции, не случайное">(),
     "Neither a country nor a province, and not random"},
    {"EVC002", "random-not-given", Ru<"Случайность не указана">(),
     "Does not say whether it is random"},
    {"EVC003", "tests-unknown-event", Ru<"Проверяют в триггере несуществующее событие">(),
     "Tests an event that does not exist"},
    {"EVC004", "triggers-unknown-event", Ru<"Триггерят несуществующее событие">(),
     "Triggers an event that does not exist"},
    {"EVC005", "random-repeated", Ru<"Random указано повторно">(),
     "\"random\" is given more than once"},
    {"EVC006", "name-repeated", Ru<"Name указано повторно">(), "\"name\" is given more than once"},
    {"EVC007", "desc-repeated", Ru<"Desc указано повторно">(), "\"desc\" is given more than once"},
    {"EVC008", "style-repeated", Ru<"Style указано повторно">(),
     "\"style\" is given more than once"},
    {"EVC009", "date-repeated", Ru<"Date указано повторно">(), "\"date\" is given more than once"},
    {"EVC010", "deathdate-repeated", Ru<"DeathDate указано повторно">(),
     "\"deathdate\" is given more than once"},
    {"EVC011", "offset-repeated", Ru<"Offset указано повторно">(),
     "\"offset\" is given more than once"},
    {"EVC012", "trigger-repeated", Ru<"Trigger указано повторно">(),
     "\"trigger\" is given more than once"},
    {"EVC013", "revolt-with-religion-change",
     Ru<"Религиозное восстание одновременно со сменой религии">(),
     "A choice starts a religious revolt and changes the religion"},
    {"EVC014", "country-with-itself", Ru<"Страна сама с собой">(),
     "A command aims at the event's own country"},
    {"EVC015", "tests-own-existence", Ru<"Страна проверяет существование себя">(),
     "The country tests whether it exists itself"},
    {"EVC016", "tests-own-event", Ru<"В триггере проверяется сам евент">(),
     "The trigger tests the event itself"},
    {"EVC017", "triggers-itself", Ru<"Триггерят себя">(), "Triggers itself"},
    {"EVC018", "operates-on-new-country", Ru<"Операции с новой страной">(),
     "A choice gives commands to the country it has just made independent"},
    {"EVC019", "unknown-country", Ru<"Некорректная страна">(),
     "Names a country tag that country.csv lacks"},
    {"EVC020", "text-missing", Ru<"Нет текста в text.csv">(),
     "Names a text key that text.csv lacks"},
    {"EVC021", "single-operand-and-or", Ru<"Содержит AND или OR с 1 вложенным условием">(),
     "Holds an AND or OR with a single condition"},
    {"EVC022", "redundant-or-under-not", Ru<"Содержит лишний OR под NOT-ом">(),
     "Holds a redundant OR under a NOT"},
    {"EVC023", "nested-same-brackets", Ru<"Содержит вложенные одноимённые скобки">(),
     "Holds brackets nested in brackets of the same kind"},
};

// The events that cannot happen, as findings.
inline constexpr tMessage kNeverTriggered{
    "EVC031", "never-triggered", Ru<"Не может случиться: нетриггеримое">(),
    "Cannot happen: it has no date, is not random, and no command triggers it"};
inline constexpr tMessage kTriggeredOnlyByImpossible{
    "EVC032", "triggered-only-by-impossible", Ru<"Не может случиться: триггеримое">(),
    "Cannot happen: only events that cannot happen trigger it"};
inline constexpr tMessage kCountryWithoutName{"EVC041", "country-without-name",
                                              Ru<"Страна без имени - %s">(),
                                              "The country %s has no display name in text.csv"};

// The errors that end a run and come from no message list: the stream
// errors, named after their file, and the collection errors. The report
// shows such an error's own message; these texts name its kind.
inline constexpr tMessage kFileAccess{"EVC401", "file-access-error",
                                      Ru<"Ошибка доступа к файлу \"%s\".">(),
                                      "The file \"%s\" cannot be read."};
inline constexpr tMessage kFileOpen{"EVC402", "file-open-error",
                                    Ru<"Ошибка открытия файла \"%s\".">(),
                                    "The file \"%s\" cannot be opened: is it there?"};
inline constexpr tMessage kReadPastEnd{"EVC403", "read-past-end",
                                       Ru<"Чтение за концом файла \"%s\".">(),
                                       "The file \"%s\" ended before it was read."};
inline constexpr tMessage kStreamError{"EVC409", "stream-error",
                                       Ru<"Ошибка потока (файл \"%s\").">(),
                                       "The file \"%s\" cannot be read."};
inline constexpr tMessage kCollectionOverflow{
    "EVC411", "too-many-items", Ru<"Переполнение коллекции">(),
    "More than 16380 items in one list: events of the mod, or blocks of one braced list."};
inline constexpr tMessage kCollectionIndex{"EVC412", "list-index-out-of-range",
                                           Ru<"Индекс коллекции (%d) вне границ">(),
                                           "Internal error: a list index is out of range."};
inline constexpr tMessage kInternalError{"EVC499", "internal-error", Ru<"Ошибка приложения: ">(),
                                         "Internal error."};

// The words of the report, which are no findings.
inline constexpr tMessage kReading{"", "", Ru<"Читается ">(), "Reading "};
inline constexpr tMessage kTagCount{"", "", Ru<"Всего тэгов - ">(), "Country tags: "};
inline constexpr tMessage kTextKeyCount{"", "", Ru<"Всего строк - ">(), "Text keys: "};
inline constexpr tMessage kNamelessCountry{"", "", Ru<"Страна без имени - ">(),
                                           "Country without a name: "};
inline constexpr tMessage kEventsOfFile{"", "", Ru<" событий.">(), " events."};
inline constexpr tMessage kEventCount{"", "", Ru<"Всего событий - ">(), "Events: "};
inline constexpr tMessage kErrorCount{"", "", Ru<"Ошибок - ">(), "Event errors: "};
inline constexpr tMessage kCanHappen{"", "", Ru<"Могут случиться - ">(),
                                     "Events that can happen: "};
inline constexpr tMessage kCannotHappen{"", "", Ru<"Не могут случиться:">(),
                                        "Events that cannot happen:"};
inline constexpr tMessage kUntriggered{"", "", Ru<"Нетриггеримые: ">(), "Never triggered: "};
inline constexpr tMessage kTriggeredOnly{"", "", Ru<"Триггеримые: ">(),
                                         "Triggered only by events that cannot happen: "};
inline constexpr tMessage kTotal{"", "", Ru<"Всего - ">(), "Total: "};
inline constexpr tMessage kWhere{"", "", Ru<"Файл \"%s\", строка %d.">(), "File \"%s\", line %d."};

inline constexpr const tMessage* kWords[] = {
    &kReading,       &kTagCount,   &kTextKeyCount, &kNamelessCountry, &kEventsOfFile,
    &kEventCount,    &kErrorCount, &kCanHappen,    &kCannotHappen,    &kUntriggered,
    &kTriggeredOnly, &kTotal,      &kWhere};

inline constexpr const tMessage* kFindings[] = {&kNeverTriggered,     &kTriggeredOnlyByImpossible,
                                                &kCountryWithoutName, &kFileAccess,
                                                &kFileOpen,           &kReadPastEnd,
                                                &kStreamError,        &kCollectionOverflow,
                                                &kCollectionIndex,    &kInternalError};

}  // namespace check_messages
