#include "app/industry/industry_pilots.hpp"

#include <algorithm>
#include <expected>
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

// One pilot's reads, each only with its scope. Only the blueprint and asset reads say when
// they fail: the rest leave their part empty. A read that finds ESI down ends them all.
std::expected<void, core::EsiError> read_pilot(const core::Character& character, const core::EsiClient& client,
                                               int64_t hub_station, const std::unordered_set<int64_t>& pilot_ids,
                                               domain::IndustryPilot& pilot, domain::PilotIndustryData& data) {
  const int64_t id = character.character_id;
  if (granted(character, "esi-skills.read_skills.v1")) {
    auto answer = client.get_json(fmt::format("/characters/{}/skills", id));
    if (!answer && answer.error().esi_down) return std::unexpected(answer.error());
    if (answer) domain::read_skills_answer(*answer, pilot);
  }
  if (granted(character, "esi-characters.read_standings.v1")) {
    auto answer = client.get_json(fmt::format("/characters/{}/standings", id));
    if (!answer && answer.error().esi_down) return std::unexpected(answer.error());
    if (answer) domain::read_standings_answer(*answer, pilot);
  }
  if (granted(character, "esi-characters.read_blueprints.v1")) {
    std::vector<domain::PilotBlueprint> blueprints;
    auto walked = read_rows<domain::PilotBlueprint>(client, fmt::format("/characters/{}/blueprints", id),
                                                    domain::read_blueprint_row, [&](domain::PilotBlueprint& blueprint) {
                                                      blueprint.owner = pilot.name;
                                                      blueprints.push_back(std::move(blueprint));
                                                    });
    if (!walked && walked.error().esi_down) return std::unexpected(walked.error());
    if (walked) {
      std::ranges::move(blueprints, std::back_inserter(pilot.blueprints));
    } else {
      pilot.notes.push_back(fmt::format("{} blueprints: {}", pilot.name, walked.error().display_text()));
    }
  }
  if (granted(character, "esi-assets.read_assets.v1")) {
    // Page by page: a big hangar's answer is never held whole, only what counting needs.
    domain::PilotAssets assets;
    auto walked = read_rows<domain::AssetRow>(client, fmt::format("/characters/{}/assets", id), domain::read_asset_row,
                                              [&](const domain::AssetRow& row) { domain::add_asset_row(row, assets); });
    if (!walked && walked.error().esi_down) return std::unexpected(walked.error());
    if (walked) {
      domain::count_assets(assets, data.hangars);
    } else {
      pilot.notes.push_back(fmt::format("{} assets: {}", pilot.name, walked.error().display_text()));
    }
  }
  if (granted(character, "esi-industry.read_character_jobs.v1")) {
    auto answer = client.get_json(fmt::format("/characters/{}/industry/jobs", id), {{"include_completed", "true"}});
    if (!answer && answer.error().esi_down) return std::unexpected(answer.error());
    if (answer) domain::read_jobs_answer(*answer, pilot, data.jobs);
  }
  if (character.role == "trader" && granted(character, "esi-markets.read_character_orders.v1")) {
    auto answer = client.get_json(fmt::format("/characters/{}/orders", id));
    if (!answer && answer.error().esi_down) return std::unexpected(answer.error());
    if (answer) domain::read_orders_answer(*answer, hub_station, data.hub_sell_orders);
  }
  if (granted(character, "esi-contracts.read_character_contracts.v1")) {
    std::vector<domain::CourierContract> contracts;
    auto walked = read_rows<domain::IssuedCourierContract>(
        client, fmt::format("/characters/{}/contracts", id), domain::read_courier_contract,
        [&](domain::IssuedCourierContract& issued) { domain::add_pilot_courier(std::move(issued), pilot_ids, contracts); });
    if (!walked && walked.error().esi_down) return std::unexpected(walked.error());
    if (walked) std::ranges::move(contracts, std::back_inserter(data.courier_contracts));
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
      pilot.notes.push_back(fmt::format("{} needs a new login.", character.name));
      continue;
    }
    auto client = core::esi_client_for_character(character.character_id);
    if (!client) {
      pilot.notes.push_back(fmt::format("Couldn't use {}'s login.", character.name));
      continue;
    }
    if (auto read = read_pilot(character, *client, hub_station, pilot_ids, pilot, data); !read) {
      return std::unexpected(read.error());
    }
  }
  return data;
}

}  // namespace brelvix::app
