// Feeds outside JSON (the stored industry preference, ESI price and asset lists) to the
// industry readers, which must never throw or crash whatever the document holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/industry/esi_readers.hpp"
#include "domain/industry/industry_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  using namespace brelvix::domain;
  IndustrySettings settings = industry_settings_from_json(document);
  if (settings.share < 0.001 || settings.share > 1 || settings.structure_tax > 0.5) __builtin_trap();
  collect_adjusted_prices(document);
  AssetLocations locations;
  if (document.is_array()) {
    for (const nlohmann::json& asset : document) read_asset_row(asset, locations);
  } else {
    read_asset_row(document, locations);
  }
  return 0;
}
