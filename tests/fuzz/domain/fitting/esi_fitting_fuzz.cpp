// ESI fitting JSON: any parsed document turned into EFT text and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fixture_universe.hpp"

// Compares no results, so a run fails only when the conversion or the resolving of its text breaks
// down.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto tables = brelvix::testing::universe::fitting_universe();
  auto fitting =
      nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  // Malformed JSON such as "{" is discarded without throwing and stops here, while "7" or "[]"
  // still reaches the converter.
  if (fitting.is_discarded()) return 0;
  auto text = brelvix::domain::esi_fitting_to_eft_text(tables, fitting);
  if (text) (void)brelvix::domain::resolve_eft_fit(tables, *text);
  return 0;
}
