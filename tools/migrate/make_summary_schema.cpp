// make-summary-schema TEMPLATE OUTPUT: writes the JSON summary's schema,
// TEMPLATE with the lists of the kinds' rows filled in (summary_schema.h),
// to OUTPUT. Run at build time.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/migrate/summary_schema.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-summary-schema TEMPLATE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-summary-schema: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string schema_template{std::istreambuf_iterator<char>(in), {}};
  const kit::migrate::FilledSchema filled = kit::migrate::FillSummarySchema(schema_template);
  if (!filled.problem.empty()) {
    std::fprintf(stderr, "make-summary-schema: %s: %s\n", argv[1], filled.problem.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << filled.schema;
  if (!out.flush()) {
    std::fprintf(stderr, "make-summary-schema: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
