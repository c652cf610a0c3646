/*
 * Defines the texts reported for faults in event scripts as compile-time constants and gathers
 * their addresses in one table at the end. Each constant pairs a unique EVC code and a short
 * hyphenated name with a Russian text and an English one. The Russian text ends with the position
 * of the fault, given either as a file name and a line number or as one string, so arguments must
 * follow the form of the message chosen. The English text leaves the position out, and its
 * placeholders are the leading ones of the Russian text, in the same order.
 */
#pragma once
// The messages of the event model: the faults that fail one event, which is
// then reported and skipped.

#include "library/Messages.h"

namespace model_messages {

// Events
inline constexpr tMessage kNotAnEvent{"EVC101", "not-an-event",
                                      Ru<"Не блок события. Файл \"%s\", строка %d.">(),
                                      "A top-level block that is not \"event\"."};
inline constexpr tMessage kEventNotCompound{
    "EVC102", "event-not-a-block", Ru<"Блок события - не составной.Файл \"%s\", строка %d.">(),
    "\"event\" must be followed by a braced block."};
// Takes the rejected value, the file name and the line. The value goes in as text because it could
// not be read as a number; the quotes around it keep an empty value visible as "".
inline constexpr tMessage kEventNumber{
    "EVC103", "event-bad-number",
    Ru<"Некорректное значение параметра - \"%s\". Ожидается число. Файл \"%s\", строка %d.">(),
    "The value \"%s\" is not a number."};
// The Russian text is two adjacent literals that the compiler joins into one template argument, so
// the blank that ends the first piece must stay or two words would run together.
inline constexpr tMessage kEventYesNo{
    "EVC104", "event-bad-yes-no",
    Ru<"Некорректное значение параметра - \"%s\". Ожидается \"yes\" или \"no\". Файл \"%s\", "
       "строка %d.">(),
    "The value \"%s\" is neither \"yes\" nor \"no\"."};
// The parameter's name is an argument, so one message serves for different event parameters. Dates
// work otherwise, with a separate message for each repeated key.
inline constexpr tMessage kEventRepeated{
    "EVC105", "event-parameter-repeated",
    Ru<"Параметр события \"%s\" указан повторно. Файл \"%s\", строка %d.">(),
    "The event parameter \"%s\" is given a second time."};

// Dates
inline constexpr tMessage kDateNotCompound{
    "EVC111", "date-not-a-block", Ru<"Блок даты - не составной. Файл \"%s\", строка %d.">(),
    "A date must be a braced block."};
// Braces with nothing between them belong here; a plain value in place of the braces is
// kDateNotCompound.
inline constexpr tMessage kDateEmpty{"EVC112", "date-empty",
                                     Ru<"Пустой блок даты. Файл \"%s\", строка %d.">(),
                                     "The date block is empty."};
// Only the offending key is an argument. The permitted keys are spelled out in the English text
// alone, so a change to the set of date keys has to be made there too.
inline constexpr tMessage kDateKey{
    "EVC113", "date-unknown-key",
    Ru<"Некорректный параметр в дате - \"%s\". Файл \"%s\", строка %d.">(),
    "A date takes \"day\", \"month\" and \"year\", not \"%s\"."};
// The repeated key is fixed in the text, leaving the file name and line as the only arguments. An
// extra leading argument, as kEventRepeated takes, would shift both.
inline constexpr tMessage kDayTwice{
    "EVC114", "date-day-repeated",
    Ru<"Некорректная дата: день указан дважды. Файл \"%s\", строка %d.">(),
    "The date gives the day twice."};
// The Russian text says only that the day is incorrect, while the English one says it is not a
// number. Reporting a numeric day that is out of range under this code would make the English text
// untrue.
inline constexpr tMessage kBadDay{
    "EVC115", "date-bad-day", Ru<"Некорректный день в дате - \"%s\". Файл \"%s\", строка %d.">(),
    "The day \"%s\" is not a number."};
inline constexpr tMessage kMonthTwice{
    "EVC116", "date-month-repeated",
    Ru<"Некорректная дата: месяц указан дважды. Файл \"%s\", строка %d.">(),
    "The date gives the month twice."};
// The month is a word, not a number as the day and year are, so the text speaks of a name.
inline constexpr tMessage kBadMonth{
    "EVC117", "date-bad-month", Ru<"Некорректный месяц в дате - \"%s\". Файл \"%s\", строка %d.">(),
    "\"%s\" is not the English name of a month."};
inline constexpr tMessage kYearTwice{
    "EVC118", "date-year-repeated",
    Ru<"Некорректная дата: год указан дважды. Файл \"%s\", строка %d.">(),
    "The date gives the year twice."};
inline constexpr tMessage kBadYear{
    "EVC119", "date-bad-year", Ru<"Некорректный год в дате - \"%s\". Файл \"%s\", строка %d.">(),
    "The year \"%s\" is not a number."};

// Triggers
inline constexpr tMessage kTriggerNumber{
    "EVC121", "trigger-bad-number",
    Ru<"Некорректное значение параметра в триггере - \"%s\". Ожидается число. %s">(),
    "The trigger value \"%s\" is not a number."};
// The position is one ready string here, so the arguments are two strings: value, then position.
// The argument list of kEventYesNo does not fit, since it passes file name and line separately.
inline constexpr tMessage kTriggerYesNo{
    "EVC122", "trigger-bad-yes-no",
    Ru<"Некорректное значение триггера - \"%s\". Ожидается \"yes\" или \"no\". %s">(),
    "The trigger value \"%s\" is neither \"yes\" nor \"no\"."};
inline constexpr tMessage kTriggerNotCompound{"EVC123", "trigger-not-a-block",
                                              Ru<"Блок триггера должен быть составным. %s">(),
                                              "This condition must be a braced block."};
// The reverse of kTriggerNotCompound: braces were given where a plain value belongs.
inline constexpr tMessage kTriggerNotSimple{"EVC124", "trigger-not-a-value",
                                            Ru<"Блок триггера должен быть простым. %s">(),
                                            "This condition takes a plain value, not a block."};
// The count found comes first, the count expected second. With 3 and 2 the English text reads "The
// condition has 3 parameters; it takes 2."; swapping the two numbers would still fit the
// placeholders but reverse the meaning.
inline constexpr tMessage kTriggerParamCount{
    "EVC125", "trigger-parameter-count",
    Ru<"Некорректное число параметров в триггере - %d. Ожидается %d. %s">(),
    "The condition has %d parameters; it takes %d."};
// The permitted counts are part of the text, so this takes one number fewer than
// kTriggerParamCount.
inline constexpr tMessage kTriggerParamCountOneOrTwo{
    "EVC126", "trigger-parameter-count-1-2",
    Ru<"Некорректное число параметров в триггере - %d. Ожидается 1 или 2. %s">(),
    "The condition has %d parameters; it takes 1 or 2."};
// The key found goes first and the key expected second. Both are strings, so a swap would go
// unnoticed by their types.
inline constexpr tMessage kTriggerParamKey{
    "EVC127", "trigger-unknown-parameter",
    Ru<"Некорректный параметр в триггере - \"%s\". Ожидается \"%s\". %s">(),
    "The condition has the parameter \"%s\" where \"%s\" belongs."};

// Words of the vocabularies
inline constexpr tMessage kUnknownTrigger{"EVC131", "unknown-condition",
                                          Ru<"Некорректный триггер - \"%s\". %s">(),
                                          "\"%s\" is not a trigger condition."};
// The messages for unknown words share one argument shape, word then position, and differ in the
// vocabulary that was expected.
inline constexpr tMessage kUnknownContinent{"EVC132", "unknown-continent",
                                            Ru<"Некорректный континент - \"%s\". %s">(),
                                            "\"%s\" is not a continent."};
inline constexpr tMessage kUnknownPolicy{"EVC133", "unknown-policy",
                                         Ru<"Некорректная ВП - \"%s\". %s">(),
                                         "\"%s\" is not a domestic policy slider."};
inline constexpr tMessage kUnknownReligion{"EVC134", "unknown-religion",
                                           Ru<"Некорректная религия - \"%s\". %s">(),
                                           "\"%s\" is not a religion."};
inline constexpr tMessage kUnknownTechGroup{"EVC135", "unknown-tech-group",
                                            Ru<"Некорректная техгруппа - \"%s\". %s">(),
                                            "\"%s\" is not a technology group."};
// Concerns the word that gives a command's type; an unknown key inside the command block is
// kCommandParamKey.
inline constexpr tMessage kUnknownCommand{"EVC136", "unknown-command",
                                          Ru<"Некорректная команда - \"%s\". %s">(),
                                          "\"%s\" is not a command type."};

// Commands
inline constexpr tMessage kCommandNotCompound{
    "EVC141", "command-not-a-block",
    Ru<"Блок команды должен быть составным. Файл \"%s\", строка %d.">(),
    "A command must be a braced block."};
inline constexpr tMessage kCommandParamKey{
    "EVC142", "command-unknown-parameter",
    Ru<"Некорректный параметр команды - \"%s\". Файл \"%s\", строка %d.">(),
    "A command takes \"type\", \"which\" and \"value\", not \"%s\"."};
// The key is an argument, so this one message covers "type", "which" and "value".
inline constexpr tMessage kCommandParamTwice{
    "EVC143", "command-parameter-repeated",
    Ru<"Некорректная команда: параметр \"%s\" указан дважды. Файл \"%s\", строка %d.">(),
    "The command gives \"%s\" twice."};
// From here to the end of the command messages the position is one string instead of file name and
// line. Which parameters are needed depends on the command type.
inline constexpr tMessage kCommandParamMissing{
    "EVC144", "command-parameter-missing",
    Ru<"Некорректная команда: параметр \"%s\" должен присутствовать. %s">(),
    "This command type needs \"%s\"."};
// For a key that commands do know but this type does not take; a key foreign to commands
// altogether is kCommandParamKey.
inline constexpr tMessage kCommandParamForbidden{
    "EVC145", "command-parameter-not-allowed",
    Ru<"Некорректная команда: параметр \"%s\" должен отсутствовать. %s">(),
    "This command type takes no \"%s\"."};
// Quotes the value without naming the parameter that held it.
inline constexpr tMessage kCommandNumber{
    "EVC146", "command-bad-number",
    Ru<"Некорректное значение параметра команды - \"%s\". Ожидается число. %s">(),
    "The command value \"%s\" is not a number."};

// Choices
inline constexpr tMessage kChoiceNotCompound{
    "EVC151", "choice-not-a-block",
    Ru<"Некорректный вариант выбоора в событии: Блок варианта - не составной. Файл \"%s\", "
       "строка %d.">(),
    "A choice must be a braced block."};
inline constexpr tMessage kChoiceKey{
    "EVC152", "choice-unknown-block",
    Ru<"Некорректный вариант выбоора в событии: Неизвестный вложенный блок - \"%s\".Файл \"%s\", "
       "строка %d.">(),
    "A choice holds \"name\" and \"command\" blocks, not \"%s\"."};
// Only the name is limited to one; "command" may occur in several blocks, as the plural in
// kChoiceKey shows.
inline constexpr tMessage kChoiceNameTwice{
    "EVC153", "choice-name-repeated",
    Ru<"Некорректный вариант выбоора в событии: Имя указано дважды. Файл \"%s\", строка %d.">(),
    "The choice gives its name twice."};
inline constexpr tMessage kChoiceNameCompound{
    "EVC154", "choice-name-is-a-block",
    Ru<"Некорректный вариант выбоора в событии: Блок имени - составной. Файл \"%s\", строка "
       "%d.">(),
    "The name of a choice must be a plain text key."};

// Holds the messages in the order of their definitions, which is also the order of their codes.
// The list is kept by hand: a new message left out of it still compiles, so add both together.
// Because the constants are inline, each has one address across the whole program, and a pointer
// from this table equals the address taken in any other source file.
inline constexpr const tMessage* kAll[] = {&kNotAnEvent,
                                           &kEventNotCompound,
                                           &kEventNumber,
                                           &kEventYesNo,
                                           &kEventRepeated,
                                           &kDateNotCompound,
                                           &kDateEmpty,
                                           &kDateKey,
                                           &kDayTwice,
                                           &kBadDay,
                                           &kMonthTwice,
                                           &kBadMonth,
                                           &kYearTwice,
                                           &kBadYear,
                                           &kTriggerNumber,
                                           &kTriggerYesNo,
                                           &kTriggerNotCompound,
                                           &kTriggerNotSimple,
                                           &kTriggerParamCount,
                                           &kTriggerParamCountOneOrTwo,
                                           &kTriggerParamKey,
                                           &kUnknownTrigger,
                                           &kUnknownContinent,
                                           &kUnknownPolicy,
                                           &kUnknownReligion,
                                           &kUnknownTechGroup,
                                           &kUnknownCommand,
                                           &kCommandNotCompound,
                                           &kCommandParamKey,
                                           &kCommandParamTwice,
                                           &kCommandParamMissing,
                                           &kCommandParamForbidden,
                                           &kCommandNumber,
                                           &kChoiceNotCompound,
                                           &kChoiceKey,
                                           &kChoiceNameTwice,
                                           &kChoiceNameCompound};

}  // namespace model_messages
