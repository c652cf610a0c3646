#pragma once
// The texts of the check run: the words of the report, the summary's
// groups, and the errors that end a run. The sections keep their own texts
// in their descriptors (check/rules).

#include "library/Messages.h"

namespace check_messages {

// The events that cannot happen, as findings.
inline constexpr tMessage kNeverTriggered{
    "EVC031", "never-triggered", Ru<"Не может случиться: нетриггеримое">(),
    "Cannot happen: it has no date, is not random, and no command triggers it"};
inline constexpr tMessage kTriggeredOnlyByImpossible{
    "EVC032", "triggered-only-by-impossible", Ru<"Не может случиться: триггеримое">(),
    "Cannot happen: only events that cannot happen trigger it"};
// A reference to the id of an event that a file defines but that was
// rejected: the machine formats tell these apart from references to ids no
// file defines. The id, the file and line of the rejected event, and its error.
inline constexpr tMessage kTestsRejectedEvent{
    "EVC033", "tests-rejected-event",
    Ru<"Проверяют в триггере событие %d, отброшенное из-за ошибки (файл \"%s\", строка %d): %s">(),
    "Tests event %d, which \"%s\" line %d defines but which was rejected for an error: %s"};
inline constexpr tMessage kTriggersRejectedEvent{
    "EVC034", "triggers-rejected-event",
    Ru<"Триггерят событие %d, отброшенное из-за ошибки (файл \"%s\", строка %d): %s">(),
    "Triggers event %d, which \"%s\" line %d defines but which was rejected for an error: %s"};
inline constexpr tMessage kCountryWithoutName{"EVC041", "country-without-name",
                                              Ru<"Страна без имени - %s">(),
                                              "The country %s has no display name in text.csv"};
// A suppression comment of an event file, or an ignore entry of evcheck.toml,
// that silenced no finding of the run.
inline constexpr tMessage kUnusedSuppression{"EVC051", "unused-suppression",
                                             Ru<"Подавление ничего не подавляет">(),
                                             "This suppression silences nothing"};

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
// The last line of the compiler-style format after a run an error ended.
inline constexpr tMessage kNotRead{"", "",
                                   Ru<"не прочитано файлов событий: %d, первый из них \"%s\"">(),
                                   "%d event files were not read, the first of them \"%s\""};
// Where a rejected event is, as a related place of a finding.
inline constexpr tMessage kRejectedHere{"", "", Ru<"Событие %d, отброшенное: %s">(),
                                        "Event %d, rejected: %s"};

// A suppression comment that names no rule silences them all.
inline constexpr tMessage kEveryRule{"", "", Ru<"все правила">(), "every rule"};

inline constexpr const tMessage* kWords[] = {
    &kReading,    &kTagCount,  &kTextKeyCount, &kNamelessCountry, &kEventsOfFile,  &kEventCount,
    &kErrorCount, &kCanHappen, &kCannotHappen, &kUntriggered,     &kTriggeredOnly, &kTotal,
    &kWhere,      &kNotRead,   &kRejectedHere, &kEveryRule};

inline constexpr const tMessage* kFindings[] = {&kNeverTriggered,     &kTriggeredOnlyByImpossible,
                                                &kTestsRejectedEvent, &kTriggersRejectedEvent,
                                                &kCountryWithoutName, &kUnusedSuppression,
                                                &kFileAccess,         &kFileOpen,
                                                &kReadPastEnd,        &kStreamError,
                                                &kCollectionOverflow, &kCollectionIndex,
                                                &kInternalError};

}  // namespace check_messages
