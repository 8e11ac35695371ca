// A pilot's asset list, any text: the assembled ships found in it, each turned into EFT text
// as My ships does, and the text resolved.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fixture_universe.hpp"
#include "domain/fitting/own_ships.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto tables = brelvix::testing::universe::fitting_universe();
  auto answer = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (answer.is_discarded()) return 0;
  for (const AssembledShip& ship : list_assembled_ships(parse_esi_assets(answer), tables)) {
    nlohmann::json fitting = {{"name", ""}, {"ship_type_id", ship.type_id}, {"items", ship_items_to_esi_json(ship.items)}};
    if (auto eft = esi_fitting_to_eft_text(tables, fitting)) (void)resolve_eft_fit(tables, *eft);
  }
  return 0;
}
