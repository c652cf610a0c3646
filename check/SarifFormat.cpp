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
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

tJson RuleObject(const tRule& rule) {
  const std::string shortText(rule.Text->En);
  return {{"id", rule.Text->Id},
          {"name", rule.Text->Name},
          {"shortDescription", {{"text", shortText}}},
          {"fullDescription", {{"text", shortText + ". " + std::string(rule.Help)}}},
          {"help", {{"text", rule.Help}}},
          {"defaultConfiguration", {{"level", SeverityName(rule.Severity)}}}};
}

std::size_t RuleIndex(const tRule& rule) {
  return static_cast<std::size_t>(&rule - Rules().data());
}

tJson ResultObject(const tFinding& finding) {
  tJson result = {{"ruleId", finding.Rule->Text->Id},
                  {"ruleIndex", RuleIndex(*finding.Rule)},
                  {"level", SeverityName(finding.Rule->Severity)},
                  {"message", {{"text", finding.Message}}}};
  if (!finding.File.empty()) {
    tJson physical = {{"artifactLocation", {{"uri", UriOf(finding.File)}, {"uriBaseId", kBase}}}};
    if (finding.Line > 0) {
      tJson region = {{"startLine", finding.Line}};
      if (finding.Column > 0) {
        region["startColumn"] = finding.Column;
        region["endLine"] = finding.EndLine;
        region["endColumn"] = finding.EndColumn;
      }
      physical["region"] = std::move(region);
    }
    result["locations"] = tJson::array({{{"physicalLocation", std::move(physical)}}});
  }
  return result;
}

// A log of one run: the tool and its rules first, then the results as they
// come, and the invocation, which tells whether the run was complete, last.
class tSarifWriter : public tFindingWriter {
 public:
  tSarifWriter(Console& console, const tRunFacts& facts) : json_(console) {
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

  void Finding(const tFinding& finding) override { json_.Value(ResultObject(finding)); }

  void End(const tCounts&, bool completed) override {
    json_.End();
    json_.Key("invocations").Value(tJson::array({{{"executionSuccessful", completed}}}));
    json_.End().End().End();
  }

 private:
  tJsonStream json_;
};

}  // namespace

std::unique_ptr<tFindingWriter> SarifWriter(Console& console, const tRunFacts& facts) {
  return std::make_unique<tSarifWriter>(console, facts);
}
