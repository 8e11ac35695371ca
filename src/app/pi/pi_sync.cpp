/*
 * Builds the day's colony record in three stages that run_pi_sync calls in order: gather_pilot
 * collects outputs from ESI, value_colonies turns them into priced rows, and replace_todays_rows
 * swaps those rows into pi_daily. The stages share one RunInputs, whose recipe indexes must be
 * filled before a colony is read. Gathered carries the outputs, the notes and the pilots whose
 * colony list was read; only those pilots' rows are replaced, so a failed list read leaves a
 * pilot's earlier rows alone. The app database is written last, once pricing and the check for ESI
 * being down have passed.
 */
#include "app/pi/pi_sync.hpp"

#include <algorithm>
#include <cstdint>
#include <expected>
#include <unordered_set>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/format.h>

#include "app/prefs/industry_prefs.hpp"
#include "app/pi/pi_prefs.hpp"
#include "app/pi/pi_prices.hpp"
#include "app/pi/pi_recipes_db.hpp"
#include "app/pi/pi_universe.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/industry/industry_settings.hpp"
#include "domain/market/market_history.hpp"
#include "domain/pi/colony_answers.hpp"
#include "domain/pi/colony_output.hpp"
#include "domain/pi/export_tax.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::app {
namespace {

// A pilot without this scope is passed over entirely; one without the skills scope is still
// recorded, with customs level 0.
constexpr const char* PLANETS_SCOPE = "esi-planets.manage_planets.v1";
constexpr const char* SKILLS_SCOPE = "esi-skills.read_skills.v1";

// What one run works from, read once at its start.
struct RunInputs {
  domain::PiRecipes recipes;
  domain::TypeIdsByName type_ids;
  domain::SchematicsById by_id;
  domain::SchematicsByOutput by_output;
  domain::TierMap tiers;
  domain::PiSettings settings;
  std::unordered_set<int64_t> selected_systems;  // when the settings name systems
  int64_t customs_skill_id = 0;                  // 0 when the universe lacks the skill
  std::string now_utc;
};

// One colony's day before pricing.
struct ColonyOutput {
  int64_t character_id = 0;
  int64_t planet_id = 0;
  int64_t product_id = 0;
  double units = 0;  // a day
  int64_t system_id = 0;
  // Left at 0 by colony_output and filled in by gather_pilot, which knows the pilot's level.
  uint32_t customs_level = 0;
};

// One row to insert into pi_daily. The date is not part of it, because every row of a run is
// written under the same day.
struct DailyRow {
  int64_t character_id = 0;
  int64_t planet_id = 0;
  int64_t product_id = 0;
  double units = 0;
  double value = 0;
};

// What the pilots' colonies are set to make, and whose colony lists were read.
struct Gathered {
  std::vector<ColonyOutput> outputs;
  // Also holds pilots with no output at all, so that their rows from an earlier run today are
  // removed.
  std::unordered_set<int64_t> read_pilots;
  std::vector<std::string> notes;
};

// Needs recipes and type_ids to be set already. The tiers come last because they are worked out
// from by_output.
void fill_recipe_indexes(RunInputs& run) {
  run.by_id = domain::schematics_by_id(run.recipes);
  run.by_output = domain::schematics_by_output(run.recipes);
  run.tiers = domain::commodity_tiers(domain::raw_resource_ids(run.type_ids), run.by_output);
}

bool has_scope(const core::Character& pilot, std::string_view scope) {
  return std::find(pilot.scopes.begin(), pilot.scopes.end(), scope) != pilot.scopes.end();
}

// The level is 0 both for a missing scope and for a failed skill read; neither adds a note here.
uint32_t customs_level(const core::EsiClient& client, const core::Character& pilot,
                       const RunInputs& run) {
  if (!has_scope(pilot, SKILLS_SCOPE)) return 0;
  auto skills = client.get_json(fmt::format("/characters/{}/skills", pilot.character_id));
  return skills ? domain::applied_skill_level(*skills, run.customs_skill_id) : 0;
}

// The colony's product and units a day; none for a colony outside the chosen systems, one
// whose details can't be read, or one that makes nothing.
std::optional<ColonyOutput> colony_output(const core::EsiClient& client,
                                          const core::Character& pilot,
                                          const domain::ColonyEntry& colony,
                                          const RunInputs& run) {
  // The test is on the setting, not on the set: when systems are named but none of the names is
  // found, selected_systems is empty and every colony is left out, instead of all being let in.
  if (!run.settings.systems.empty() && !run.selected_systems.contains(colony.solar_system_id)) {
    return std::nullopt;
  }
  auto details = client.get_json(
      fmt::format("/characters/{}/planets/{}", pilot.character_id, colony.planet_id));
  if (!details) return std::nullopt;
  domain::ColonyLayout layout = domain::read_colony_layout(*details, run.now_utc);
  auto rate = domain::colony_daily_output(layout.factory_schematics, layout.extraction, run.by_id,
                                          run.by_output, run.tiers);
  if (!rate) return std::nullopt;
  // The hourly rate becomes a day's units: 40 an hour is recorded as 960.
  return ColonyOutput{pilot.character_id, colony.planet_id, rate->product_id,
                      rate->units_per_hour * 24, colony.solar_system_id, 0};
}

// Pilots who need a new login, lack the scope or get no client are skipped without a note, and
// their rows stay as they are. A colony list that can't be read does leave a note.
void gather_pilot(const core::Character& pilot, const RunInputs& run, Gathered& gathered) {
  if (pilot.needs_relogin || !has_scope(pilot, PLANETS_SCOPE)) return;
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) return;
  auto planets = client->get_json(fmt::format("/characters/{}/planets", pilot.character_id));
  if (!planets) {
    gathered.notes.push_back(fmt::format("{} colonies: {}", pilot.name, planets.error().display_text()));
    return;
  }
  gathered.read_pilots.insert(pilot.character_id);
  // The skill belongs to the character, so it is read once here and copied to each colony, which
  // saves a request per colony.
  uint32_t level = customs_level(*client, pilot, run);
  for (const domain::ColonyEntry& colony : domain::read_colony_list(*planets)) {
    if (auto output = colony_output(*client, pilot, colony, run)) {
      output->customs_level = level;
      gathered.outputs.push_back(*output);
    }
  }
}

// Each colony's day valued at the hub's sell price (0 without one), after fees, export tax and
// hauling; a system the hub has no route to is hauled 0 jumps. Fails when Fuzzwork gave no
// price at all: every colony would be worth 0.
std::expected<std::vector<DailyRow>, std::string> value_colonies(const std::vector<ColonyOutput>& outputs,
                                                                 const RunInputs& run, SQLite::Database& universe) {
  std::vector<DailyRow> rows;
  // Nothing to price: the hub and the fees (which may ask ESI for a trader's skills) can wait.
  if (outputs.empty()) return rows;
  std::vector<int64_t> products;
  for (const ColonyOutput& output : outputs) {
    // Several colonies often make the same product; each id goes into the price request once, in
    // the order first met.
    if (std::find(products.begin(), products.end(), output.product_id) == products.end()) {
      products.push_back(output.product_id);
    }
  }
  std::optional<HubPriceMap> hub_prices = fetch_pi_hub_prices(products);
  if (!hub_prices) {
    return std::unexpected(fmt::format("Couldn't read {} prices from Fuzzwork, so today's colony record stays as it was.",
                                       market_hub_from_db(core::app_db_path()).name));
  }
  const HubPriceMap& prices = *hub_prices;
  FeePercents fees = trader_fees_for_db(core::app_db_path());
  // The two percentages add up to one fraction of the sale: 3 and 4.5 give 0.075, so 960 units at
  // 1000 bring a revenue of 888000.
  double fee = (fees.broker_pct + fees.sales_tax_pct) / 100;
  domain::HubRings rings = pi_hub_rings(market_hub_from_db(core::app_db_path()).system_id);

  for (const ColonyOutput& colony : outputs) {
    // A system the universe doesn't know gets default name and security values, so its colony is
    // still valued and recorded.
    auto system = query_system_name_security(universe, colony.system_id)
                      .value_or(NameSecurity{});
    // The measured yields are left empty because only the tax and the courier jumps are taken from
    // these rates.
    domain::PiSystemRates rates =
        domain::pi_system_rates(run.settings, rings, {}, colony.system_id, system.name, system.security);
    domain::CourierCosts courier =
        domain::courier_costs(load_industry_settings(), domain::courier_jumps(rates));

    auto price = prices.find(colony.product_id);
    auto tier = run.tiers.find(colony.product_id);
    domain::PiFlow flow;
    flow.units = colony.units;
    // A product missing from the prices counts as price 0, which makes its revenue 0 but keeps the
    // colony's row.
    flow.price = price == prices.end() ? 0 : price->second;
    flow.revenue = flow.price * flow.units * (1 - fee);
    flow.volume = product_volume(universe, colony.product_id);
    flow.tier = tier == run.tiers.end() ? 0 : tier->second;

    auto planet_tax = run.settings.planet_tax.find(colony.planet_id);
    // A tax set for this very planet wins over the rate of its system.
    double owner_tax = planet_tax == run.settings.planet_tax.end() ? rates.tax : planet_tax->second;
    double rate = domain::customs_tax_rate(owner_tax, system.security, colony.customs_level);
    rows.push_back({colony.character_id, colony.planet_id, colony.product_id, colony.units,
                    domain::pi_net_value(flow, rate, courier)});
  }
  return rows;
}

// Today's rows of every pilot read are replaced as a whole or not at all, so a failed write
// never leaves a pilot's day half gone.
std::expected<void, std::string> replace_todays_rows(core::AppDb& db, const std::string& today,
                                                     const std::unordered_set<int64_t>& pilots,
                                                     const std::vector<DailyRow>& rows) {
  try {
    // IMMEDIATE takes SQLite's write lock at the start instead of at the first delete. If anything
    // below throws before the commit, the transaction's destructor rolls everything back.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement remove(db, "DELETE FROM pi_daily WHERE date = ?1 AND character_id = ?2");
    // The deletes go by pilot and not by row, so a colony that no longer makes anything loses its
    // row for today.
    for (int64_t pilot : pilots) {
      remove.reset();
      remove.bind(1, today);
      remove.bind(2, pilot);
      remove.exec();
    }
    // If two rows meet on a unique key, the later one takes the place of the earlier instead of
    // failing the whole transaction.
    SQLite::Statement insert(db,
                             "INSERT OR REPLACE INTO pi_daily (date, character_id, planet_id, "
                             "product_id, units, value) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const DailyRow& row : rows) {
      // A statement that has been run must be reset before new values can be bound to it.
      insert.reset();
      insert.bind(1, today);
      insert.bind(2, row.character_id);
      insert.bind(3, row.planet_id);
      insert.bind(4, row.product_id);
      insert.bind(5, row.units);
      insert.bind(6, row.value);
      insert.exec();
    }
    transaction.commit();
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

std::vector<std::string> run_pi_sync() {
  auto universe = connect_universe_db();
  if (!universe) return {"SDE not loaded"};
  RunInputs run;
  auto recipes = load_pi_recipes(**universe);
  if (!recipes) return {"PI recipes not loaded"};
  run.recipes = std::move(*recipes);
  run.type_ids = load_type_names(**universe);
  fill_recipe_indexes(run);

  auto store = core::load_character_store();
  if (!store) return {};
  // Taken once, so that all colonies of the run are judged at the same moment.
  run.now_utc = base::format_utc_datetime(base::unix_now());
  run.settings = load_pi_settings();
  if (!run.settings.systems.empty()) {
    run.selected_systems = lookup_system_ids(run.settings.systems, **universe);
  }
  run.customs_skill_id = type_id_from_names(run.type_ids, "Customs Code Expertise").value_or(0);

  Gathered gathered;
  for (const core::Character& pilot : store->list()) gather_pilot(pilot, run, gathered);

  auto rows = value_colonies(gathered.outputs, run, **universe);
  if (!rows) {
    gathered.notes.push_back(std::move(rows.error()));
    return gathered.notes;
  }
  // A colony or skill read that met ESI down would record a smaller or dearer day than the one
  // it replaces.
  if (auto down = core::esi_down_sentence()) {
    gathered.notes.push_back(fmt::format("Today's colony record stays as it was: {}", *down));
    return gathered.notes;
  }
  // The day is fixed here, after the network reads: a run that starts before midnight UTC and
  // arrives here after it writes to the new day.
  std::string today = domain::today_utc_date();
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return gathered.notes;
  if (auto saved = replace_todays_rows(*db, today, gathered.read_pilots, *rows); !saved) {
    gathered.notes.push_back(fmt::format("Couldn't save today's colony record: {}", saved.error()));
  }
  return gathered.notes;
}

void pi_sync_job() {
  for (const std::string& note : run_pi_sync()) core::log("brelvix::pi")->warn(note);
}

}  // namespace brelvix::app
