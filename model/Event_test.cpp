/*
 * Builds tEvent from small script texts and compares what comes out with one-line descriptions,
 * error messages, positions and ids. The tables on parameters, repetitions and faults go through
 * Check, which compares either the message of a failed build or the text that Describe makes of a
 * built event. Tests that look into the exception itself parse the blocks first and construct
 * tEvent directly, so that they can catch what it throws. Scripts with « » in them go through
 * model_test::Unmark, which yields the script to parse and the range that an error or an element
 * has to point at. Each case parses its own script, so no state passes from one case to the next.
 */
#include "model/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/ModelTestSupport.h"
#include "script/ScriptValues.h"

namespace {

using model_test::At;
using model_test::Build;
using model_test::Describe;
using model_test::ExpectMessage;

// Parts are printed without padding and a part that was not given shows as 0: "{ year = 1500 }"
// becomes "0.0.1500". The result is therefore never empty or "0", and a date that is present
// cannot be dropped by the filter in Describe.
std::string DescribeDate(const tDate& date) {
  return std::to_string(date.Day) + "." + std::to_string(date.Month) + "." +
         std::to_string(date.Year);
}

// The fields of an event that are not empty, 0 or nil, in one line; a choice
// shows its name and its number of commands.
std::string Describe(const tEvent& event) {
  std::string out;
  // Numbers arrive here already as text, so the test for "0" is what leaves out a numeric field
  // that is 0. The blank goes in front of a field only when something precedes it, which keeps the
  // line free of a leading or trailing blank. The model's texts are in code page 866 and the
  // expectations in this source are UTF-8, hence the conversion.
  auto field = [&](const char* name, std::string_view value) {
    if (value.empty() || value == "0") return;
    if (!out.empty()) out += ' ';
    out.append(name).append("=").append(Cp866ToUtf8(value));
  };
  field("id", std::to_string(event.Id));
  field("country", event.Country);
  field("province", std::to_string(event.Province));
  field("random", std::to_string(event.Random));
  field("name", event.Name);
  field("desc", event.Desc);
  field("style", std::to_string(event.Style));
  // Dates and trigger may be absent, so each is tested before it is dereferenced; an absent one
  // adds nothing to the line.
  if (event.Date) field("date", DescribeDate(*event.Date));
  if (event.DeathDate) field("deathdate", DescribeDate(*event.DeathDate));
  field("offset", std::to_string(event.Offset));
  // Resolves to the overload for triggers that the using-declaration above brings in, not to this
  // function.
  if (event.Trigger) field("trigger", Describe(*event.Trigger));
  // The flags print as one decimal number, a sum of bits. The tables below fix them: random 1,
  // name 2, desc 4, style 8, date 16, deathdate 32, offset 64, trigger 128.
  field("repeated", std::to_string(event.RepeatFlags));
  // The order of the letters must match the order of Actions(). The quotes and the count keep an
  // empty choice visible: "action_c = { }" gives "c=''/0", which the filter for empty and "0" lets
  // through, while a null slot is left out.
  const char* const slots[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i)
    if (const tAction* action = event.Actions()[i])
      field(slots[i], "'" + std::string(action->Name.View()) + "'/" +
                          std::to_string(action->Commands.Count()));
  return out;
}

// Error decides what a case expects: when it is empty the event must build and match Fields,
// otherwise the build must fail and Fields is not looked at, so such cases leave it "".
struct EventCase {
  std::string Script;  // one event block; lines end "\n"
  std::string Fields;  // Describe of the event when it builds
  std::string Error = {};
};

// The branch for an expected error returns early because there is no event to describe then. In
// the other branch ASSERT_NE guards the dereference after it; it leaves only Check, so the
// caller's loop still runs the remaining cases.
void Check(const EventCase& c) {
  auto outcome = Build<tEvent>(c.Script);
  if (!c.Error.empty()) {
    EXPECT_EQ(outcome.Built, nullptr) << c.Script;
    ExpectMessage(outcome.Error, c.Error, c.Script);
    return;
  }
  ASSERT_NE(outcome.Built, nullptr) << c.Script << ": " << Cp866ToUtf8(outcome.Error);
  EXPECT_EQ(Describe(*outcome.Built), c.Fields) << c.Script;
}

// Covers values that are accepted, among them the spellings a script may use for the same thing.
TEST(Event, ReadsItsParameters) {
  // "$10" is hexadecimal, hence id 16. Keys and yes/no are read in any letter case, with no kept
  // as 1 and yes as 2, so that 0 stays free for "not given". Country is upper-cased, Cyrillic
  // letters of the code page included, and quotes around a text remain part of the value. The
  // large case puts every parameter in one event and so also fixes the order in which Describe
  // prints them.
  const EventCase cases[] = {
      {"event = { }", ""},
      {"Event = { ID = $10 }", "id=16"},
      {"event = {\n"
       "  id = 5\n  country = eng\n  province = 12\n  random = YES\n"
       "  name = EVT_NAME_5\n  desc = \"Evt Desc\"\n  style = 2\n"
       "  date = { year = 1500 }\n  deathdate = { day = 1 month = june year = 1600 }\n"
       "  offset = 30\n  trigger = { ai = yes }\n"
       "  action_a = { name = A1 command = { type = cash value = 1 } }\n"
       "  action_b = { name = B1 }\n  action_c = { }\n  action_d = { name = D1 }\n}",
       "id=5 country=ENG province=12 random=2 name=EVT_NAME_5 desc=\"Evt Desc\" style=2 "
       "date=0.0.1500 deathdate=1.6.1600 offset=30 trigger=trigger(ai[yesno=2]) a='A1'/1 "
       "b='B1'/0 c=''/0 d='D1'/0"},
      {"event = { action_c = { name = C } }", "c='C'/0"},
      {"event = { country = \"eng\" }", "country=\"ENG\""},
      {"event = { country = абв }", "country=АБВ"},
      {"event = { random = no }", "random=1"},
      {"event = { random = Yes }", "random=2"},
      // 0 counts as not given, so the key may come again without a note.
      {"event = { id = 0 id = 7 }", "id=7"},
      {"event = { province = 0 province = 4 }", "province=4"},
      {"event = { style = 0 style = 3 }", "style=3"},
      {"event = { offset = 0 offset = 3 }", "offset=3"},
      // Keys outside the table are ignored, whatever they hold.
      {"event = { id = 1 picture = x sound = { a = { b = c } } }", "id=1"},
  };
  for (const EventCase& c : cases) Check(c);
}

// A repeated parameter that is only noted keeps its first value; the
// repetition is neither read nor checked.
TEST(Event, NotesRepeatedParameters) {
  // Second values such as "garbage", "abc" or "dya" would be faults if they were read, so a
  // successful build proves that they are skipped. Each case expects the bit of its own key. In
  // the one with three repeated keys the bits add up: name 2, desc 4 and offset 64 make 70.
  const EventCase cases[] = {
      {"event = { random = yes random = garbage }", "random=2 repeated=1"},
      {"event = { name = First name = Second }", "name=First repeated=2"},
      {"event = { desc = a desc = { } }", "desc=a repeated=4"},
      {"event = { style = 1 style = abc }", "style=1 repeated=8"},
      {"event = { date = { year = 1 } date = 5 }", "date=0.0.1 repeated=16"},
      {"event = { deathdate = { year = 2 } deathdate = { dya = 1 } }",
       "deathdate=0.0.2 repeated=32"},
      {"event = { offset = 1 offset = \"x\" }", "offset=1 repeated=64"},
      {"event = { name = a desc = b name = c desc = d offset = 1 offset = 2 }",
       "name=a desc=b offset=1 repeated=70"},
      // A braced first value leaves the text empty: the second is taken.
      {"event = { name = { } name = b }", "name=b"},
  };
  for (const EventCase& c : cases) Check(c);
}

// Unlike the other noted parameters, a repeated trigger is read, and its conditions are appended
// to the root of the first one.
TEST(Event, MergesRepeatedTriggersInFileOrder) {
  // In the first case three blocks become one root: ai and the and-group, then year, then not and
  // exists. The flag is 128 and not 256, since the second and the third block set the same bit. An
  // empty first block still counts as given, so the block after it is a repetition and sets the
  // bit too.
  const EventCase cases[] = {
      {"event = {\n  trigger = { ai = yes and = { atwar = no } }\n  name = x\n"
       "  trigger = { year = 1500 }\n  trigger = { }\n  trigger = { not = { } exists = fra }\n}",
       "name=x trigger=trigger(ai[yesno=2] and(atwar[yesno=1]) year[number=1500] not() "
       "exists[country=FRA]) repeated=128"},
      {"event = { trigger = { } trigger = { ai = no } }",
       "trigger=trigger(ai[yesno=1]) repeated=128"},
      // The later block is checked in full.
      {"event = {\n  trigger = { ai = yes }\n  trigger = {\n    ai = maybe\n  }\n}", "",
       "Некорректное значение триггера - \"maybe\". Ожидается \"yes\" или \"no\". " + At(4)},
      {"event = {\n  trigger = { ai = yes }\n  trigger = yes\n}", "",
       "Блок триггера должен быть составным. " + At(3)},
  };
  for (const EventCase& c : cases) Check(c);
}

// Covers the faults that stop the build, each with its full message and line.
TEST(Event, RejectsFaults) {
  // These two endings are shared by the messages about bad values; At adds the position behind
  // them.
  const std::string number = "Ожидается число. ";
  const std::string yesNo = "Ожидается \"yes\" или \"no\". ";
  // Repeating id, country, province or a choice is an error here, whereas the keys of
  // NotesRepeatedParameters only set a bit. The scripts spread over several lines so that the
  // expected line can tell the faulty element from the start of the event. In the message for "5"
  // the quotes double because the value still carries its own, and "MAYBE" shows up as "maybe"
  // because the value is lower-cased before the comparison.
  const EventCase cases[] = {
      {"events = { }", "", "Не блок события. " + At(1)},
      {"events = 5", "", "Не блок события. " + At(1)},
      {"\nevent = 5", "", "Блок события - не составной." + At(2)},
      {"event = {\n  id = 1\n  id = 2\n}", "", "Параметр события \"id\" указан повторно. " + At(3)},
      {"event = {\n  country = eng\n  Country = fra\n}", "",
       "Параметр события \"country\" указан повторно. " + At(3)},
      {"event = {\n  province = 3\n  province = 4\n}", "",
       "Параметр события \"province\" указан повторно. " + At(3)},
      {"event = {\n  action_a = { }\n  action_a = { }\n}", "",
       "Параметр события \"action_a\" указан повторно. " + At(3)},
      {"event = {\n  action_b = { }\n  action_b = yes\n}", "",
       "Параметр события \"action_b\" указан повторно. " + At(3)},
      {"event = {\n  action_c = { }\n\n  action_c = { name = x }\n}", "",
       "Параметр события \"action_c\" указан повторно. " + At(4)},
      {"event = {\n  action_d = { }\n  action_d = { }\n}", "",
       "Параметр события \"action_d\" указан повторно. " + At(3)},
      // The repetition is found before the value is read.
      {"event = { id = 1 id = x }", "", "Параметр события \"id\" указан повторно. " + At(1)},
      {"event = {\n  id = abc\n}", "",
       "Некорректное значение параметра - \"abc\". " + number + At(2)},
      {"event = { id = \"5\" }", "",
       "Некорректное значение параметра - \"\"5\"\". " + number + At(1)},
      {"event = { id = { } }", "", "Некорректное значение параметра - \"\". " + number + At(1)},
      {"event = {\n  province = 1.5\n}", "",
       "Некорректное значение параметра - \"1.5\". " + number + At(2)},
      {"event = { style = x }", "", "Некорректное значение параметра - \"x\". " + number + At(1)},
      {"event = { offset = 1e3 }", "",
       "Некорректное значение параметра - \"1e3\". " + number + At(1)},
      {"event = {\n  random = 1\n}", "",
       "Некорректное значение параметра - \"1\". " + yesNo + At(2)},
      {"event = { random = MAYBE }", "",
       "Некорректное значение параметра - \"maybe\". " + yesNo + At(1)},
      // The builders' own faults pass through unchanged.
      {"event = {\n  date = {\n    dya = 5\n  }\n}", "",
       "Некорректный параметр в дате - \"dya\". " + At(3)},
      {"event = {\n  deathdate = { }\n}", "", "Пустой блок даты. " + At(2)},
      {"event = {\n  trigger = { years = 1 }\n}", "", "Некорректный триггер - \"years\". " + At(2)},
      {"event = {\n  action_a = { picture = x }\n}", "",
       "Некорректный вариант выбоора в событии: Неизвестный вложенный блок - \"picture\"." + At(2)},
      // The first fault in file order wins.
      {"event = {\n  id = x\n  country = a\n  country = b\n}", "",
       "Некорректное значение параметра - \"x\". " + number + At(2)},
      {"event = {\n  country = a\n  country = b\n  id = x\n}", "",
       "Параметр события \"country\" указан повторно. " + At(3)},
  };
  for (const EventCase& c : cases) Check(c);
}

// A collection holds at most MaxCollectionSize items, so merged triggers may
// run out of room. That is no script fault but ends the run; the event under
// construction must then free what it holds, each node exactly once.
TEST(Event, FreesWhatItHoldsWhenMergedTriggersOverflow) {
  // Writes an event with two trigger blocks of the given numbers of conditions. The yes of the
  // first block and the no of the second tell afterwards which block a merged condition came from.
  // The choice comes first, so the event already owns one when the merge fails.
  auto twoTriggers = [](int first, int second) {
    std::string text = "event = {\n action_a = { }\n trigger = {\n";
    for (int i = 0; i < first; ++i) text += "  ai = yes\n";
    text += " }\n trigger = {\n";
    for (int i = 0; i < second; ++i) text += "  ai = no\n";
    return text + " }\n}";
  };
  // The first block leaves room for one more condition and the second brings three, so the merge
  // runs out of room at the second of them.
  std::unique_ptr<tBlockFile> blocks = model_test::BlocksOf(twoTriggers(MaxCollectionSize - 1, 3));
  // The assertion covers the type of the exception only. A node freed twice or not at all has to
  // show as a crash or in a memory checker's report.
  EXPECT_THROW(tEvent event(*blocks->ItemAt(0)), ECollectionException);

  // Filling the first root exactly is no overflow.
  auto outcome = Build<tEvent>(twoTriggers(MaxCollectionSize - 2, 2));
  // The lines after this dereference the event, so the test has to stop here if the build failed.
  ASSERT_NE(outcome.Built, nullptr);
  // With N for MaxCollectionSize, the first block fills places 0 to N-3 and the second N-2 and
  // N-1. The two places checked below lie on either side of that seam, which shows that nothing
  // was lost, doubled or swapped there.
  const tTriggerCollection& merged = outcome.Built->Trigger->Conditions;
  ASSERT_EQ(merged.Count(), MaxCollectionSize);
  EXPECT_EQ(merged.ItemAt(MaxCollectionSize - 3)->YesNo, kYes);
  EXPECT_EQ(merged.ItemAt(MaxCollectionSize - 2)->YesNo, kNo);
}

}  // namespace

// The formats other than the report show where a fault is and what kind it
// is apart from the message; the error keeps both, whichever way its
// message carries the position.
TEST(Event, ErrorsKeepTheirKindFileAndLine) {
  struct Case {
    const char* script;
    const char* id;
    int line;
  };
  // The line is where the error is reported, which need not be the line of the faulty word: for
  // "day = x" on the third line it is 2, the line of the date key.
  const Case cases[] = {
      {"event = {\n  id = 1\n  id = 2\n}", "EVC105", 3},
      {"event = {\n  trigger = {\n    continent = mars\n  }\n}", "EVC132", 3},
      {"event = {\n  trigger = {\n    ai = maybe\n  }\n}", "EVC122", 3},
      {"event = {\n  action_a = {\n    command = { type = gold which = SWE }\n  }\n}", "EVC136", 3},
      {"event = {\n  date = {\n    day = x\n  }\n}", "EVC115", 2},
      {"events = {\n}", "EVC101", 1},
  };
  for (const Case& c : cases) {
    // Parsing stays outside the try, so a script that does not even parse is not mistaken for the
    // error of the event.
    std::unique_ptr<tBlockFile> blocks = model_test::BlocksOf(c.script);
    try {
      tEvent event(*blocks->ItemAt(0));
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const EError& error) {
      // Text is a pointer and is dereferenced next. ASSERT_NE returns from the whole test here, so
      // later cases do not run after it fails.
      ASSERT_NE(error.Text, nullptr) << c.script;
      EXPECT_EQ(error.Text->Id, c.id) << c.script;
      EXPECT_EQ(error.File, model_test::kFile) << c.script;
      EXPECT_EQ(error.Line, c.line) << c.script;
    }
  }
}

// An error points at the text it is about: a bad or forbidden value, a key
// that is unknown, misplaced or repeated, else the key of the element.
TEST(Event, ErrorsPointAtTheTextTheyAreAbout) {
  // The marks « » enclose the range expected for the error. Where a value is wrong they enclose
  // the value, as in "id = «1z»". Where a value is missing or a block stands in place of a plain
  // value, they mostly enclose the key, as in "«id» = }" or "«ai» = { }". A command that lacks a
  // required parameter has no text of its own to blame, so its "command" key is marked.
  const char* const cases[] = {
      "«events» = {}",
      "«event» = 5",
      "event = { id = 1 «id» = 2 }",
      "event = { id = «1z» }",
      "event = {\n  random =\n    «maybe»\n}",
      "event = { country = SWE «country» = DAN }",
      "event = { «id» = }",
      "event = { trigger = { «gold» = 1 } }",
      "event = { trigger = { ai = «maybe» } }",
      "event = { trigger = { «ai» = { } } }",
      "event = { trigger = { continent = «mars» } }",
      "event = { trigger = { relation = { country = SWE value = «lots» } } }",
      "event = { trigger = { relation = { «land» = SWE value = 1 } } }",
      "event = { trigger = { «alliance» = { country = SWE } } }",
      "event = { trigger = { provincereligion = { province = 1 data = «zen» } } }",
      "event = { date = { day = «x» } }",
      "event = { date = { day = 1 «day» = 2 } }",
      "event = { date = { «hour» = 1 } }",
      "event = { date = { month = «smarch» } }",
      "event = { «date» = { } }",
      "event = { «action_a» = 1 }",
      "event = { action_a = { «cost» = 1 } }",
      "event = { action_a = { name = a «name» = b } }",
      "event = { action_a = { name = «{» } } }",
      "event = { action_a = { «command» = 1 } }",
      "event = { action_a = { command = { type = «gold» which = SWE } } }",
      "event = { action_a = { command = { which = «SWE» } } }",
      "event = { action_a = { command = { type = war which = SWE «which» = DAN } } }",
      "event = { action_a = { command = { type = war «whom» = SWE } } }",
      "event = { action_a = { «command» = { type = war } } }",
      "event = { action_a = { command = { type = war which = SWE value = «1» } } }",
      "event = { action_a = { command = { type = capital which = «x» } } }",
      "event = { action_a = { command = { type = domestic which = «left» value = 1 } } }",
      "event = { action_a = { command = { type = technology which = «Latin» } } }",
  };
  for (const char* marked : cases) {
    // The marks must go before parsing, since they would otherwise become part of the words and
    // shift the columns after them.
    const model_test::MarkedScript c = model_test::Unmark(marked);
    std::unique_ptr<tBlockFile> blocks = model_test::BlocksOf(c.Script);
    try {
      tEvent event(*blocks->ItemAt(0));
      ADD_FAILURE() << "no error for " << marked;
    } catch (const EError& error) {
      // Ranges are compared as text, and the message is converted to UTF-8 so that a failure can
      // be read.
      EXPECT_EQ(model_test::RangeText(error.Range), c.Range)
          << marked << ": " << Cp866ToUtf8(error.Message);
    }
  }
}

// Where the findings about a condition of the trigger and about a command
// of the first choice point.
tTextRange NodeAt(const tEvent& event, int16_t index) {
  // Columns alone do not say which line they are on; On joins them with the line of the node. The
  // trigger is not tested for null, so a case that uses this needs a trigger with more than index
  // conditions.
  const tTrigger& node = *event.Trigger->Conditions.ItemAt(index);
  return node.Columns.On(node.Line);
}
// Reads the first choice without a null test, so a case that uses this must declare action_a and
// more than index commands in it.
tTextRange CommandAt(const tEvent& event, int16_t index) {
  const tCommand& command = *event.ActionA->Commands.ItemAt(index);
  return command.Columns.On(command.Line);
}

// The model keeps where each element's findings will point.
TEST(Event, ElementsKeepWhereTheirFindingsPoint) {
  using Get = tTextRange (*)(const tEvent&);
  // Get is a plain function pointer, so the lambdas in the table cannot capture anything and take
  // all they need from the event.
  struct Case {
    const char* marked;
    Get get;
  };
  // A plain condition keeps the place of its value, a group such as "or" that of its key, and a
  // war with two countries that of the first country. The case with style and offset both repeated
  // checks that each bit has a place of its own, the second occurrence of its key. The id of a
  // triggered event is marked as written, "0012", whatever number it reads as.
  const Case cases[] = {
      {"«event» = { id = 1 }", [](const tEvent& e) { return e.Columns.On(e.Line); }},
      {"event = { country = «swe» }", [](const tEvent& e) { return e.CountryAt.Range(); }},
      {"event = { name = «\"N A\"» }", [](const tEvent& e) { return e.NameAt.Range(); }},
      {"event = {\n desc =\n  «D» }", [](const tEvent& e) { return e.DescAt.Range(); }},
      {"event = { style = 1 offset = 2 «style» = 3 offset = 4 }",
       [](const tEvent& e) { return e.RepeatAt(RepeatBit::Style).Range(); }},
      {"event = { name = a name = b desc = c «desc» = d }",
       [](const tEvent& e) { return e.RepeatAt(RepeatBit::Desc).Range(); }},
      {"event = { trigger = { } «trigger» = { } }",
       [](const tEvent& e) { return e.RepeatAt(RepeatBit::Trigger).Range(); }},
      {"event = { id = 1 }",  // not repeated
       [](const tEvent& e) { return e.RepeatAt(RepeatBit::Name).Range(); }},
      {"event = { trigger = { exists = «SWE» } }", [](const tEvent& e) { return NodeAt(e, 0); }},
      {"event = { trigger = { event =\n«12» } }", [](const tEvent& e) { return NodeAt(e, 0); }},
      {"event = { trigger = { «or» = { ai = yes } } }",
       [](const tEvent& e) { return NodeAt(e, 0); }},
      {"event = { trigger = { ai = yes owned = { province = 1 data = «SWE» } } }",
       [](const tEvent& e) { return NodeAt(e, 1); }},
      {"event = { trigger = { war = { country = «SWE» country = DAN } } }",
       [](const tEvent& e) { return NodeAt(e, 0); }},
      {"event = { trigger = { «domestic» = { type = serfdom value = 1 } } }",
       [](const tEvent& e) { return NodeAt(e, 0); }},
      {"event = { action_a = { command = { type = trigger which = «0012» } } }",
       [](const tEvent& e) { return CommandAt(e, 0); }},
      {"event = { action_a = { name = a command = { type = war which = SWE }\n"
       "  «command» = { type = cash value = 1 } } }",
       [](const tEvent& e) { return CommandAt(e, 1); }},
      {"event = {\n\t«action_b» = { }\n}",
       [](const tEvent& e) { return e.ActionB->Columns.On(e.ActionB->Line); }},
  };
  for (const Case& c : cases) {
    const model_test::MarkedScript script = model_test::Unmark(c.marked);
    auto outcome = Build<tEvent>(script.Script);
    ASSERT_NE(outcome.Built, nullptr) << c.marked << ": " << Cp866ToUtf8(outcome.Error);
    // A case without marks expects no place at all, which RangeText writes as "0"; the name that
    // is not repeated is such a case.
    const std::string expected = script.Range.empty() ? "0" : script.Range;
    EXPECT_EQ(model_test::RangeText(c.get(*outcome.Built)), expected) << c.marked;
  }
}

// What a block would define, read without building it: the first "id" that
// is a whole number, whatever fails elsewhere in the block.
TEST(Event, TellsTheIdOfABlockThatCannotBeBuilt) {
  // The optional keeps "no id" apart from every number, so a negative id such as -3 is still an
  // answer.
  struct tCase {
    const char* Script;
    std::optional<int32_t> Id;
  };
  // The first two blocks hold a command type that does not exist and the third repeats its id,
  // which the constructor rejects, yet their first id is told. An id inside a nested block does
  // not count, and neither does one in a block whose key is not "event".
  const tCase cases[] = {
      {"event = { id = 7 action_a = { command = { type = bogus } } }\n", 7},
      {"event = { action_a = { command = { type = bogus } } id = -3 }\n", -3},
      {"event = { id = 7 id = 8 }\n", 7},
      {"event = { id = x }\n", std::nullopt},
      {"event = { id = { x = 7 } }\n", std::nullopt},
      {"event = { random = yes }\n", std::nullopt},
      {"event = 7\n", std::nullopt},
      {"events = { id = 7 }\n", std::nullopt},
  };
  for (const tCase& c : cases) {
    std::unique_ptr<tBlockFile> blocks = model_test::BlocksOf(c.Script);
    // ItemAt(0) needs at least one block, so a script that parses to nothing stops the test here.
    ASSERT_GT(blocks->Count(), 0) << c.Script;
    // IdOf is static and takes the parsed block, so no event is constructed on the way.
    EXPECT_EQ(tEvent::IdOf(*blocks->ItemAt(0)), c.Id) << c.Script;
  }
}
