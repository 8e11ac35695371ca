// Pasted fit text: reading, resolving against a small universe, and writing back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fixture_universe.hpp"

// Looks only for crashes, since no result is compared: a fit that resolves is written out, that
// text is parsed again, and stats are computed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and shared by later ones, so the tables stay const.
  static const auto tables = brelvix::testing::universe::fitting_universe();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto resolved = brelvix::domain::resolve_eft_fit(tables, text);
  if (!resolved) return 0;
  auto written = brelvix::domain::fit_to_eft_text(tables, resolved->fit, resolved->eft.name);
  (void)brelvix::domain::parse_eft_fit(written);
  (void)brelvix::domain::compute_fit_stats(tables, resolved->fit);
  return 0;
}
