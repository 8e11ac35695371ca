// Pasted d-scan text of any shape: the reader and the summary must neither crash nor misread
// memory, and every row they keep has a type name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "domain/gank/dscan_reader.hpp"
#include "domain/gank/dscan_summary.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto rows = parse_dscan_text(text);
  for (const DscanRow& row : rows) {
    if (row.type_name.empty()) std::abort();
  }
  // Every row a ship of one group, so the whole summary path runs.
  summarize_dscan(rows, [](const DscanRow& row) -> std::optional<DscanClass> {
    if (row.name.size() % 3 == 0) return DscanClass{row.type_name, "Ship"};
    if (row.name.size() % 3 == 1) return DscanClass{row.type_name, "Structure"};
    return DscanClass{"Scanner Probe", "Charge"};
  });
  parse_dscan_distance(text);
  return 0;
}
