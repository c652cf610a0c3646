#include "check/RulesDoc.h"

#include <string_view>

#include "check/Catalog.h"
#include "check/RuleExamples.h"
#include "check/rules/Sections.h"
#include "library/Cp866.h"

namespace {

constexpr std::string_view kIntro = R"(# What evcheck reports

<!-- Written by `cmake --build build --target rules-doc` from the rules; do not edit. -->

Every finding has a stable id and a short English name; scripts, editors and code-scanning tools
can rely on both (the `id` and `name` of a JSON finding, the `ruleId` of a SARIF result, the
`[ID]` at the end of a gcc line). The Russian text is what the report prints; the English text
is what `--lang=en` shows.

- **error**: a malformed event (reported and skipped, the run goes on) or a fault that ends the
  run (a syntax error in a script, a malformed or missing reference file, a file that cannot be
  read, too many items). The exit code is 1 when the run was ended.
- **warning**: an event listed in a report section, an event that cannot happen, a country tag
  without a display name, a suppression that silences nothing.

Ids: {first}–{last} the report sections in report order, EVC031–EVC032 the events that cannot
happen, EVC033–EVC034 references to events that a file defines but that were rejected for an
error (the machine formats only: the report counts them under EVC003 and EVC004), EVC041 the
reference data, EVC051 suppression comments and `evcheck.toml` entries that silence nothing
(with `--report-unused-suppressions`; see [config.md](config.md)), EVC1xx faults of one event,
EVC2xx syntax errors, EVC3xx malformed lines of `text.csv`, EVC4xx other errors that end the run.

| Id | Name | Severity | Russian | English | What to do |
|---|---|---|---|---|---|
)";

constexpr std::string_view kPlaces = R"(
## Where a section's finding points

The machine formats place a finding of a report section at the line of what its rule found in the
event:

| Id | Name | Points at |
|---|---|---|
)";

// A table cell: a "|" of the text would end it.
std::string Cell(std::string_view text) {
  std::string cell;
  for (char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

std::string Row(std::initializer_list<std::string_view> cells) {
  std::string row = "|";
  for (std::string_view cell : cells) row += " " + Cell(cell) + " |";
  return row + "\n";
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  out.replace(out.find(from), from.size(), to);
  return out;
}

constexpr std::string_view kExamples = R"(
## Examples

For each rule, a minimal text that it reports and the same text fixed. The event files are checked
beside this `country.csv` and `text.csv` (an example of `text.csv` replaces the second):

```
{countries}```

```
{texts}```
)";

std::string Code(std::string_view text) {
  return "```\n" + std::string(text) + "```\n";
}

std::string Example(const tRule& rule) {
  std::string doc =
      "\n### " + std::string(rule.Text->Id) + " " + std::string(rule.Text->Name) + "\n\n";
  const tRuleExample* example = ExampleOf(rule.Text->Id);
  if (example == nullptr) return doc;
  if (example->File.empty())
    return doc + "Wrong: " + std::string(example->Wrong) +
           "\n\nRight: " + std::string(example->Right) + "\n";
  return doc + "Wrong (`" + std::string(example->File) + "`):\n\n" + Code(example->Wrong) +
         "\nRight:\n\n" + Code(example->Right);
}

}  // namespace

std::string RulesMarkdown() {
  std::string doc = Replaced(kIntro, "{first}", Sections().front()->Text.Id);
  doc = Replaced(doc, "{last}", Sections().back()->Text.Id);
  for (const tRule& rule : Rules())
    doc += Row({rule.Text->Id, rule.Text->Name, SeverityName(rule.Severity),
                RuleSentence(Cp866ToUtf8(rule.Text->Ru)), RuleSentence(rule.Text->En), rule.Help});
  doc += kPlaces;
  for (const tSection* section : Sections())
    doc += Row({section->Text.Id, section->Text.Name, section->PointsAt});
  doc += Replaced(Replaced(kExamples, "{countries}", kExampleCountries), "{texts}", kExampleTexts);
  for (const tRule& rule : Rules()) doc += Example(rule);
  return doc;
}
