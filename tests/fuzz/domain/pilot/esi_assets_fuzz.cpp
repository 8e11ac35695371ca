// Asset lists of any shape: reading never fails, every stack read counts at least 1, and the
// places hold exactly the stacks that are no blueprint copies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "domain/pilot/esi_assets.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  auto assets = parse_esi_assets(answer);
  uint64_t expected = 0;
  for (const EsiAsset& asset : assets) {
    if (asset.quantity < 1) std::abort();
    if (!asset.is_blueprint_copy) expected += static_cast<uint64_t>(asset.quantity);
  }
  uint64_t counted = 0;
  for (const auto& [place, types] : root_asset_locations(assets)) {
    for (const auto& [type, quantity] : types) counted += quantity;
  }
  if (counted != expected) std::abort();
  return 0;
}
