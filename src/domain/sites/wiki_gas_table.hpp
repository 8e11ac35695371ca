// Reads the gas tables of an EVE University wiki page about a gas site: every table whose header
// names a "Gas Type" and a "Units" column gives rows of (units, gas name). The chain map's
// system panel shows them beside a scanned gas site. Pure; a page it cannot read gives no rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct GasTableRow {
  int64_t units = 0;  // at least 1
  std::string gas;  // never empty
  bool operator==(const GasTableRow&) const = default;
};

// The rows of every gas table of the page, in page order.
std::vector<GasTableRow> parse_wiki_table(std::string_view wikitext);

}  // namespace brelvix::domain
