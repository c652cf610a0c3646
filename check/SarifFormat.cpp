/*
 * Turns findings into a SARIF 2.1.0 log, written piece by piece through one JSON stream. The
 * constructor writes the rule table and leaves the results array open, each finding then adds one
 * element to it, and End closes the array and writes what is known only after the run. End must
 * therefore come once, after the last finding, or the JSON stays unclosed.
 */
#include <cctype>

#include "check/JsonStream.h"
#include "check/MachineFormats.h"

namespace {

// The base the locations are relative to: the mod folder.
constexpr const char* kBase = "MODROOT";

// A relative path as a URI reference: "/" stays, other bytes outside the
// unreserved set are percent-encoded.
std::string UriOf(std::string_view path) {
  std::string uri;
  for (char c : path) {
    // std::isalnum is undefined for negative values, which a plain char above 127 can have; the
    // shift below also needs 0 to 255.
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes "%20".
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

tJson RuleObject(const tRule& rule) {
  const std::string shortText = RuleSentence(rule.Text->En);
  return {{"id", rule.Text->Id},
          {"name", rule.Text->Name},
          {"shortDescription", {{"text", shortText}}},
          {"fullDescription", {{"text", shortText + " " + std::string(rule.Help)}}},
          {"help", {{"text", rule.Help}}},
          {"defaultConfiguration", {{"level", SeverityName(rule.Severity)}}}};
}

// The rule must be the element of Rules() itself, not a copy, since the index is its distance from
// the first. It matches the "rules" array because the constructor writes that in the same order.
std::size_t RuleIndex(const tRule& rule) {
  return static_cast<std::size_t>(&rule - Rules().data());
}

tJson PhysicalLocation(const std::string& file, const tTextRange& range) {
  tJson physical = {{"artifactLocation", {{"uri", UriOf(file)}, {"uriBaseId", kBase}}}};
  if (range.Line > 0) {
    tJson region = {{"startLine", range.Line}};
    if (range.Column > 0) {
      region["startColumn"] = range.Column;
      region["endLine"] = range.EndLine;
      region["endColumn"] = range.EndColumn;
    }
    physical["region"] = std::move(region);
  }
  return physical;
}

tJson ResultObject(const tFinding& finding, bool againstBaseline) {
  tJson result = {{"ruleId", finding.Rule->Text->Id},
                  {"ruleIndex", RuleIndex(*finding.Rule)},
                  {"level", SeverityName(finding.Rule->Severity)},
                  {"message", {{"text", finding.Message}}}};
  if (!finding.File.empty()) {
    const tTextRange range{finding.Line, finding.Column, finding.EndLine, finding.EndColumn};
    result["locations"] =
        tJson::array({{{"physicalLocation", PhysicalLocation(finding.File, range)}}});
  }
  if (!finding.Related.File.empty())
    result["relatedLocations"] = tJson::array(
        {{{"id", 1},
          {"physicalLocation", PhysicalLocation(finding.Related.File, finding.Related.Range)},
          {"message", {{"text", finding.Related.Message}}}}});
  result["partialFingerprints"] = {{"evcheck/v1", FingerprintText(finding.Fingerprint)}};
  // Nothing is compared with the baseline here: with one in use, each result passed in is marked
  // new.
  if (againstBaseline) result["baselineState"] = "new";
  return result;
}

// A log of one run: the tool and its rules first, then the results as they
// come, and the invocation, which tells whether the run was complete, last.
class tSarifWriter : public tFindingWriter {
 public:
  tSarifWriter(tConsole& console, const tRunFacts& facts)
      : json_(console), againstBaseline_(facts.AgainstBaseline) {
    tJson rules = tJson::array();
    for (const tRule& rule : Rules()) rules.push_back(RuleObject(rule));
    json_.BeginObject();
    json_.Key("$schema").Value("https://json.schemastore.org/sarif-2.1.0.json");
    json_.Key("version").Value("2.1.0");
    json_.Key("runs").BeginArray().BeginObject();
    json_.Key("tool").Value(
        {{"driver",
          {{"name", "evcheck"},
           {"version", facts.Version},
           {"semanticVersion", facts.Version.substr(0, facts.Version.rfind('.'))},
           {"rules", std::move(rules)}}}});
    json_.Key("results").BeginArray();
  }

  void Finding(const tFinding& finding) override {
    json_.Value(ResultObject(finding, againstBaseline_));
  }

  void End(const tCounts& counts, bool completed) override {
    // Closes the results array, so the keys below belong to the run object.
    json_.End();
    json_.Key("invocations").Value(tJson::array({{{"executionSuccessful", completed}}}));
    tJson notRead = tJson::array();
    for (const std::string& path : counts.NotRead) notRead.push_back(path);
    json_.Key("properties")
        .Value({{"filesRead", counts.FilesRead},
                {"filesNotRead", counts.NotRead.size()},
                {"notRead", std::move(notRead)}});
    // Closes the run, the "runs" array and the document, in that order.
    json_.End().End().End();
  }

 private:
  tJsonStream json_;
  bool againstBaseline_;
};

}  // namespace

std::unique_ptr<tFindingWriter> SarifWriter(tConsole& console, const tRunFacts& facts) {
  return std::make_unique<tSarifWriter>(console, facts);
}
