#include "app/industry/industry_pilots.hpp"

#include <algorithm>
#include <expected>
#include <functional>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/prefs/core_prefs.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/pilot_answers.hpp"

namespace brelvix::app {
namespace {

using domain::PilotReadGap;

bool granted(const core::Character& pilot, std::string_view scope) {
  return std::ranges::find(pilot.scopes, scope) != pilot.scopes.end();
}

// Each row of every page of the list to `take`, each page read by simdjson as it comes. A page
// that fails ends the list with its error after the rows before were taken: what must not be
// half read is kept aside until the list is whole.
template <class Row, class Take>
std::expected<void, core::EsiError> read_rows(const core::EsiClient& client, std::string_view path,
                                              core::EsiRowReader<Row> read_row, Take take) {
  return core::stream_esi_rows<Row>(client, path, {}, read_row, [&take](std::span<Row> rows, const core::EsiPageBody&) {
    for (Row& row : rows) take(row);
  });
}

// One answer to `take` when the request succeeds.
template <class Take>
std::expected<void, core::EsiError> read_json(const core::EsiClient& client, std::string_view path,
                                              const base::QueryPairs& query, Take take) {
  auto answer = client.get_json(path, query);
  if (!answer) return std::unexpected(answer.error());
  take(*answer);
  return {};
}

// One of a pilot's reads: `fetch` makes the request and keeps what it gives only when it all
// came.
struct PilotReadStep {
  std::string_view read;
  std::string_view scope;
  std::function<std::expected<void, core::EsiError>()> fetch;
};

// One pilot's reads, each only with its scope. A read its login lacks the scope for, or one
// that fails, leaves a gap on the pilot, never an empty part taken for "none". A read that finds
// ESI down ends them all.
std::expected<void, core::EsiError> read_pilot(const core::Character& character, const core::EsiClient& client,
                                               int64_t hub_station, const std::unordered_set<int64_t>& pilot_ids,
                                               domain::IndustryPilot& pilot, domain::PilotIndustryData& data) {
  const std::string at = fmt::format("/characters/{}", character.character_id);
  std::vector<PilotReadStep> steps = {
      {domain::SKILLS_READ, "esi-skills.read_skills.v1",
       [&] {
         return read_json(client, at + "/skills", {}, [&](const auto& answer) { domain::read_skills_answer(answer, pilot); });
       }},
      {domain::STANDINGS_READ, "esi-characters.read_standings.v1",
       [&] {
         return read_json(client, at + "/standings", {},
                          [&](const auto& answer) { domain::read_standings_answer(answer, pilot); });
       }},
      {domain::BLUEPRINTS_READ, "esi-characters.read_blueprints.v1",
       [&]() -> std::expected<void, core::EsiError> {
         std::vector<domain::PilotBlueprint> blueprints;
         auto walked = read_rows<domain::PilotBlueprint>(client, at + "/blueprints", domain::read_blueprint_row,
                                                         [&](domain::PilotBlueprint& blueprint) {
                                                           blueprint.owner = pilot.name;
                                                           blueprints.push_back(std::move(blueprint));
                                                         });
         if (walked) std::ranges::move(blueprints, std::back_inserter(pilot.blueprints));
         return walked;
       }},
      // Page by page: a big hangar's answer is never held whole, only what counting needs.
      {domain::ASSETS_READ, "esi-assets.read_assets.v1",
       [&]() -> std::expected<void, core::EsiError> {
         domain::PilotAssets assets;
         auto walked =
             read_rows<domain::AssetRow>(client, at + "/assets", domain::read_asset_row,
                                         [&](const domain::AssetRow& row) { domain::add_asset_row(row, assets); });
         if (walked) domain::count_assets(assets, data.hangars);
         return walked;
       }},
      {domain::INDUSTRY_JOBS_READ, "esi-industry.read_character_jobs.v1",
       [&] {
         return read_json(client, at + "/industry/jobs", {{"include_completed", "true"}},
                          [&](const auto& answer) { domain::read_jobs_answer(answer, pilot, data.jobs); });
       }},
  };
  // Only a trader's sell orders count at the hub.
  if (character.role == "trader") {
    steps.push_back({domain::MARKET_ORDERS_READ, "esi-markets.read_character_orders.v1", [&] {
                       return read_json(client, at + "/orders", {}, [&](const auto& answer) {
                         domain::read_orders_answer(answer, hub_station, data.hub_sell_orders);
                       });
                     }});
  }
  steps.push_back({domain::CONTRACTS_READ, "esi-contracts.read_character_contracts.v1",
                   [&]() -> std::expected<void, core::EsiError> {
                     std::vector<domain::CourierContract> contracts;
                     auto walked = read_rows<domain::IssuedCourierContract>(
                         client, at + "/contracts", domain::read_courier_contract,
                         [&](domain::IssuedCourierContract& issued) {
                           domain::add_pilot_courier(std::move(issued), pilot_ids, contracts);
                         });
                     if (walked) std::ranges::move(contracts, std::back_inserter(data.courier_contracts));
                     return walked;
                   }});
  for (const PilotReadStep& step : steps) {
    if (!granted(character, step.scope)) {
      pilot.unread.push_back(
          {.pilot = pilot.name, .read = step.read, .cause = PilotReadGap::Cause::missing_scope, .scope = step.scope});
      continue;
    }
    auto fetched = step.fetch();
    if (fetched) continue;
    if (fetched.error().esi_down) return fetched;
    pilot.unread.push_back({.pilot = pilot.name,
                            .read = step.read,
                            .cause = PilotReadGap::Cause::failed,
                            .error = fetched.error().display_text()});
  }
  return {};
}

}  // namespace

std::expected<domain::PilotIndustryData, core::EsiError> read_industry_pilots() {
  const int64_t hub_station = market_hub_from_db(core::app_db_path()).station_id;
  domain::PilotIndustryData data;
  auto store = core::load_character_store();
  if (!store) return data;
  std::vector<core::Character> characters = store->list();
  std::unordered_set<int64_t> pilot_ids;
  for (const core::Character& character : characters) pilot_ids.insert(character.character_id);
  for (const core::Character& character : characters) {
    domain::set_industry_scan_status(fmt::format("Reading {}…", character.name));
    domain::IndustryPilot& pilot = data.pilots.emplace_back();
    pilot.name = character.name;
    pilot.character_id = character.character_id;
    if (character.role == "trader" && data.trader.empty()) data.trader = character.name;
    if (character.needs_relogin) {
      pilot.unread.push_back({.pilot = pilot.name, .cause = PilotReadGap::Cause::needs_login});
      continue;
    }
    auto client = core::esi_client_for_character(character.character_id);
    if (!client) {
      pilot.unread.push_back({.pilot = pilot.name, .cause = PilotReadGap::Cause::login_unusable});
      continue;
    }
    if (auto read = read_pilot(character, *client, hub_station, pilot_ids, pilot, data); !read) {
      return std::unexpected(read.error());
    }
  }
  return data;
}

}  // namespace brelvix::app
