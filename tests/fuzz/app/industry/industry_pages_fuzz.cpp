// A page of a pilot's assets, blueprints or contracts on arbitrary bytes, read the streamed way
// (simdjson, each element into its row) and the joined way (nlohmann's reading of the body,
// then the same reader): the rows must agree field by field, and the scan's counting of the
// asset rows must give every stack at least one unit either way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <simdjson.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "domain/industry/pilot_answers.hpp"

using namespace brelvix;

namespace {

// A double with its sign, so that -0 and +0 differ.
std::string number(double value) { return fmt::format("{}{}", std::signbit(value) ? "-" : "+", std::fabs(value)); }

std::string describe(const domain::AssetRow& a) {
  return fmt::format("{} {} {:?} {} {} {}", a.item_id, a.location_id, a.location_type, a.type_id, a.quantity,
                     a.is_singleton);
}
std::string describe(const domain::PilotBlueprint& b) {
  return fmt::format("{} {:?} {} {} {} {}", b.type_id, b.owner, b.item_id, b.runs, b.material_efficiency,
                     b.time_efficiency);
}
std::string describe(const domain::IssuedCourierContract& issued) {
  const domain::CourierContract& c = issued.contract;
  return fmt::format("{} {:?} {:?} {} {} {} {} {} {}", issued.issuer_id, c.issued, c.status, c.jumps.has_value(),
                     c.start_location_id, c.end_location_id, number(c.volume), number(c.collateral),
                     number(c.reward));
}

core::EsiListReader& list_reader() {
  static core::EsiListReader reader;
  return reader;
}

// The rows of the streamed reading, which must be those of the joined one.
template <class Row>
std::vector<Row> agreed_rows(std::string_view body, const nlohmann::json& joined,
                             std::optional<Row> (*stream_reader)(const simdjson::dom::element&),
                             std::optional<Row> (*json_reader)(const nlohmann::json&)) {
  std::vector<Row> streamed;
  if (core::read_esi_page_rows<Row>(list_reader(), body, stream_reader, streamed) != joined.is_array()) std::abort();
  static const nlohmann::json no_list = nlohmann::json::array();
  size_t next = 0;
  for (const nlohmann::json& element : joined.is_array() ? joined : no_list) {
    std::optional<Row> row = json_reader(element);
    if (!row) continue;
    if (next == streamed.size() || describe(*row) != describe(streamed[next++])) std::abort();
  }
  if (next != streamed.size()) std::abort();
  return streamed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  nlohmann::json joined = core::esi_body_json(body);

  // Every element is an asset row and a blueprint.
  auto assets = agreed_rows<domain::AssetRow>(body, joined, domain::read_asset_row, domain::read_asset_row);
  if (joined.is_array() && assets.size() != joined.size()) std::abort();
  domain::PilotAssets streamed_assets;
  for (const domain::AssetRow& row : assets) domain::add_asset_row(row, streamed_assets);
  domain::PilotAssets joined_assets;
  domain::add_asset_page(joined, joined_assets);
  domain::Hangars streamed_hangars;
  domain::count_assets(streamed_assets, streamed_hangars);
  domain::Hangars joined_hangars;
  domain::count_assets(joined_assets, joined_hangars);
  if (streamed_hangars != joined_hangars) std::abort();
  for (const auto& [location, stock] : streamed_hangars) {
    for (const auto& [type, units] : stock) {
      if (units < 1) std::abort();
    }
  }

  auto blueprints = agreed_rows<domain::PilotBlueprint>(body, joined, domain::read_blueprint_row,
                                                        domain::read_blueprint_row);
  if (joined.is_array() && blueprints.size() != joined.size()) std::abort();

  auto couriers = agreed_rows<domain::IssuedCourierContract>(body, joined, domain::read_courier_contract,
                                                             domain::read_courier_contract);
  const std::unordered_set<int64_t> pilots = {90000001, 0};
  std::vector<domain::CourierContract> streamed_contracts;
  for (domain::IssuedCourierContract& issued : couriers) {
    domain::add_pilot_courier(std::move(issued), pilots, streamed_contracts);
  }
  std::vector<domain::CourierContract> joined_contracts;
  domain::read_contracts_answer(joined, pilots, joined_contracts);
  if (streamed_contracts.size() != joined_contracts.size()) std::abort();
  for (const domain::CourierContract& contract : streamed_contracts) {
    if (contract.issued.size() > 10) std::abort();
  }
  return 0;
}
