// Writes docs/rules.md from the rules (the build target rules-doc):
//
//   evcheck_rules_doc FILE
#include <cstdio>
#include <fstream>

#include "check/RulesDoc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: evcheck_rules_doc FILE\n", stderr);
    return 2;
  }
  const std::string doc = RulesMarkdown();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "evcheck_rules_doc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
