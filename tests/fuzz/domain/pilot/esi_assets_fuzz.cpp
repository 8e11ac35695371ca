// Asset lists of any shape: reading never fails, every stack read counts at least 1, and the
// places hold exactly the stacks that are no blueprint copies, with the ship in space that the
// text read as a /ship answer names. Where simdjson reads the list too (as the streamed pages
// are read), its elements give the same records as nlohmann's.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "domain/pilot/esi_assets.hpp"

using namespace brelvix::domain;

namespace {

void check_streamed_reading(const uint8_t* data, size_t size, const nlohmann::json& answer) {
  static simdjson::dom::parser parser;
  simdjson::dom::array list;
  if (parser.parse(data, size).get_array().get(list) != simdjson::SUCCESS || !answer.is_array()) return;
  if (list.size() != answer.size()) std::abort();
  size_t i = 0;
  for (simdjson::dom::element element : list) {
    if (read_esi_asset(element) != read_esi_asset(answer[i++])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  check_streamed_reading(data, size, answer);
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
  // Read as a /ship answer, it names a ship only by ids above 0, and that ship in space joins the
  // places as one more assembled item.
  if (auto ship = read_active_ship(answer)) {
    if (ship->item_id <= 0 || ship->type_id <= 0) std::abort();
    assets.push_back(ship_in_space_asset(*ship, 30000142));
    uint64_t with_ship = 0;
    for (const auto& [place, types] : root_asset_locations(assets)) {
      for (const auto& [type, quantity] : types) with_ship += quantity;
    }
    if (with_ship != expected + 1) std::abort();
  }
  return 0;
}
