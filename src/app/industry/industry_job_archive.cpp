/*
 * Copies pilots' industry jobs from ESI into the app database and prices the materials of new
 * manufacturing jobs. A run first collects its inputs: the blueprint tables, the last scan's
 * prices and efficiencies, and the job ids already stored. It then lists the jobs of the pilots it
 * can read, asks for missing material prices in one request, and only after that writes. Stored
 * jobs get their status, end date and cost refreshed, and new ones are inserted unless they still
 * await a price. A failed listing or insert is noted as a message and the rest goes on.
 */
#include "app/industry/industry_job_archive.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/blueprint_tables_db.hpp"
#include "app/industry/hub_sell_prices.hpp"
#include "app/industry/industry_sde.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "base/numeric.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/industry/industry_jobs.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/material_quantity.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryJob;

constexpr std::string_view JOBS_SCOPE = "esi-industry.read_character_jobs.v1";

// A later listing moves only what it holds: a field it leaves out keeps the stored value.
constexpr const char* UPDATE_JOB =
    "UPDATE industry_jobs SET status = COALESCE(?2, status), end_date = COALESCE(?3, end_date), "
    "cost = COALESCE(?4, cost) WHERE job_id = ?1";
constexpr const char* INSERT_JOB =
    "INSERT OR IGNORE INTO industry_jobs VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";

// One run at a time, taken only by trying: a second request returns at once.
std::mutex ARCHIVE_GUARD;

// What a run takes from the last scan: material prices and each blueprint item's efficiency.
struct ScanInputs {
  domain::PriceMap material_prices;
  std::unordered_map<int64_t, int32_t> efficiencies;  // blueprint item id → material efficiency
};

ScanInputs scan_inputs() {
  // The lock is a temporary that ends with this statement. The shared pointer keeps the result
  // alive, so the copying below doesn't hold up the scan.
  std::shared_ptr<const domain::IndustryScanResult> last = domain::lock_industry_scan_state()->last;
  ScanInputs inputs;
  // Before the first good scan both maps stay empty: prices then come from the hub and
  // efficiencies count as 0.
  if (!last) return inputs;
  inputs.material_prices = last->material_prices;
  for (const domain::IndustryPilot& pilot : last->pilots) {
    for (const domain::PilotBlueprint& blueprint : pilot.blueprints) {
      // If two pilots list the same blueprint item, the later one's efficiency wins.
      inputs.efficiencies.insert_or_assign(blueprint.item_id, blueprint.material_efficiency);
    }
  }
  return inputs;
}

domain::BlueprintMap blueprint_tables() {
  auto sde = open_industry_sde();
  if (!sde) return {};
  auto tables = load_blueprint_tables(**sde);
  return tables ? std::move(*tables) : domain::BlueprintMap{};
}

std::unordered_set<int64_t> known_job_ids(SQLite::Database& db) {
  try {
    SQLite::Statement query(db, "SELECT job_id FROM industry_jobs");
    return collect_industry_job_ids(query);
  } catch (const std::exception&) {
    // With no ids every listed job is treated as new and goes to `insert`, where OR IGNORE makes a
    // row that conflicts with a stored one a no-op instead of an error.
    return {};
  }
}

struct PilotJobs {
  int64_t character_id = 0;
  std::vector<IndustryJob> jobs;
};

// The state of one run. `price_missing_materials` must see all listings before the first `archive`
// call, since `archive` relies on the hub prices and the awaited types it leaves behind;
// `messages` comes last and empties the run. The database is held by reference and has to outlive
// the object.
class ArchiveRun {
 public:
  ArchiveRun(SQLite::Database& db, domain::BlueprintMap blueprints, ScanInputs scan, std::unordered_set<int64_t> known)
      : db_(db), blueprints_(std::move(blueprints)), scan_(std::move(scan)), known_(std::move(known)) {}

  void note(std::string message) {
    core::log("brelvix::industry")->warn("{}", message);
    messages_.push_back(std::move(message));
  }

  // The hub prices of every material a new job needs that the scan didn't price: one request.
  // Without Fuzzwork's answer those jobs wait for a later run, as their cost is fixed when stored.
  void price_missing_materials(const std::vector<PilotJobs>& listed, int64_t materials_hub) {
    // A set, so a material shared by many jobs or pilots is requested once.
    std::set<int64_t> missing;
    for (const PilotJobs& pilot : listed) {
      for (const IndustryJob& job : pilot.jobs) {
        const domain::ManufacturingBlueprint* blueprint = manufactured_by(job);
        // Stored jobs are passed over because their material cost is already fixed and `update`
        // doesn't touch it.
        if (!blueprint || known_.contains(job.job_id)) continue;
        for (const domain::MaterialQty& material : blueprint->materials) {
          if (!scan_.material_prices.contains(material.material_id)) missing.insert(material.material_id);
        }
      }
    }
    if (missing.empty()) return;
    std::vector<int64_t> types(missing.begin(), missing.end());
    // An answer may still lack some types, those without sellers. They don't go into `unpriced_`,
    // so their jobs aren't held back and `unit_price` counts them as 0.
    if (std::optional<domain::PriceMap> prices = fetch_hub_sell_prices(materials_hub, types)) {
      hub_prices_ = std::move(*prices);
    } else {
      unpriced_ = std::move(missing);
      note(std::string(ARCHIVE_PRICES_UNREAD));
    }
  }

  void archive(const PilotJobs& pilot) {
    for (const IndustryJob& job : pilot.jobs) {
      if (known_.contains(job.job_id)) {
        update(job);
      } else if (!awaits_prices(job)) {
        insert(pilot.character_id, job);
      }
    }
  }

  // Callable only on an rvalue, because it moves the messages out and leaves the run spent.
  std::vector<std::string> messages() && { return std::move(messages_); }

 private:
  const domain::ManufacturingBlueprint* blueprint_of(int64_t type_id) const {
    auto found = blueprints_.find(type_id);
    return found == blueprints_.end() ? nullptr : &found->second;
  }
  const domain::ManufacturingBlueprint* manufactured_by(const IndustryJob& job) const {
    return job.activity_id == domain::MANUFACTURING_ACTIVITY ? blueprint_of(job.blueprint_type_id) : nullptr;
  }

  // Only a manufacturing job with a known blueprint can wait; any other job has no material cost
  // to fix and is stored at once. One unanswered material is enough to hold the whole job.
  bool awaits_prices(const IndustryJob& job) const {
    const domain::ManufacturingBlueprint* blueprint = manufactured_by(job);
    return blueprint && std::ranges::any_of(blueprint->materials, [&](const domain::MaterialQty& material) {
             return unpriced_.contains(material.material_id);
           });
  }

  // The scan's price goes first, then the hub's, and 0 when neither has one.
  double unit_price(int64_t type_id) const {
    if (auto found = scan_.material_prices.find(type_id); found != scan_.material_prices.end()) return found->second;
    auto found = hub_prices_.find(type_id);
    return found == hub_prices_.end() ? 0 : found->second;
  }

  double material_cost(const IndustryJob& job, const domain::ManufacturingBlueprint& blueprint) const {
    // Looked up by the blueprint item the job used, not by its type, since two copies of one type
    // can differ in efficiency. An item the last scan didn't hold counts as 0.
    auto held = scan_.efficiencies.find(job.blueprint_id);
    int32_t efficiency = held == scan_.efficiencies.end() ? 0 : held->second;
    double cost = 0;
    for (const domain::MaterialQty& material : blueprint.materials) {
      int64_t quantity = domain::job_material_qty(material.qty, job.runs, efficiency);
      // The quantity already covers all runs, so it isn't multiplied again: 100 units at 5 and 10
      // units at 20 add up to 700.
      cost += unit_price(material.material_id) * static_cast<double>(quantity);
    }
    return cost;
  }

  void update(const IndustryJob& job) {
    try {
      SQLite::Statement statement(db_, UPDATE_JOB);
      statement.bind(1, job.job_id);
      // Binding without a value sends NULL, which COALESCE in the statement turns into "keep the
      // stored value".
      job.status ? statement.bind(2, *job.status) : statement.bind(2);
      job.end_date ? statement.bind(3, *job.end_date) : statement.bind(3);
      job.cost ? statement.bind(4, *job.cost) : statement.bind(4);
      statement.exec();
    } catch (const std::exception&) {
      // The row keeps what it held; the next run tries again.
    }
  }

  void insert(int64_t character_id, const IndustryJob& job) {
    const domain::ManufacturingBlueprint* blueprint = blueprint_of(job.blueprint_type_id);
    int64_t units = 0;
    double materials = 0;
    if (job.activity_id == domain::MANUFACTURING_ACTIVITY) {
      // 10 runs of a blueprint making 100 a run give 1000 units. Without a table entry the runs
      // alone are counted, and the multiplication stops at the type's limit instead of
      // overflowing. Other activities keep 0 units and 0 materials.
      units = blueprint ? base::saturating_mul(job.runs, blueprint->product_qty) : job.runs;
      if (blueprint) materials = material_cost(job, *blueprint);
    }
    std::optional<int64_t> product = job.product_type_id;
    // This fallback isn't limited to manufacturing: any job listed without a product takes the one
    // its blueprint makes.
    if (!product && blueprint) product = blueprint->product_id;
    try {
      SQLite::Statement statement(db_, INSERT_JOB);
      statement.bind(1, job.job_id);
      statement.bind(2, character_id);
      statement.bind(3, job.activity_id);
      statement.bind(4, job.blueprint_type_id);
      product ? statement.bind(5, *product) : statement.bind(5);
      statement.bind(6, job.runs);
      statement.bind(7, units);
      statement.bind(8, job.cost.value_or(0));
      statement.bind(9, materials);
      statement.bind(10, job.facility_id);
      statement.bind(11, job.start_date);
      // Missing dates and statuses are stored as empty text, not NULL; a later listing that holds
      // them replaces it through `update`.
      statement.bind(12, job.end_date.value_or(""));
      statement.bind(13, job.status.value_or(""));
      statement.exec();
    } catch (const std::exception& error) {
      // The job wasn't stored, so the next run finds it unknown and tries again as long as ESI
      // still lists it.
      note(fmt::format("Saving job {}: {}", job.job_id, error.what()));
    }
  }

  SQLite::Database& db_;
  domain::BlueprintMap blueprints_;
  ScanInputs scan_;
  std::unordered_set<int64_t> known_;
  domain::PriceMap hub_prices_;
  std::set<int64_t> unpriced_;  // what Fuzzwork didn't answer for
  std::vector<std::string> messages_;
};

bool may_read_jobs(const core::Character& pilot) {
  return !pilot.needs_relogin && std::ranges::find(pilot.scopes, JOBS_SCOPE) != pilot.scopes.end();
}

}  // namespace

std::unordered_set<int64_t> collect_industry_job_ids(SQLite::Statement& query) {
  std::unordered_set<int64_t> ids;
  while (query.executeStep()) {
    if (std::optional<int64_t> id = column_integer(query, 0)) ids.insert(*id);
  }
  return ids;
}

std::vector<std::string> sync_industry_jobs() {
  // Held until the function returns, so reading the known ids and writing the new rows can't
  // interleave with another run in this process.
  std::unique_lock guard(ARCHIVE_GUARD, std::try_to_lock);
  if (!guard.owns_lock()) return {};
  auto store = core::load_character_store();
  if (!store) return {"Couldn't open the character file."};
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return {"Couldn't open the database."};
  domain::BlueprintMap blueprints = blueprint_tables();
  ScanInputs scan = scan_inputs();
  std::unordered_set<int64_t> known = known_job_ids(*db);
  const int64_t materials_hub = load_industry_settings().buy_hub;
  ArchiveRun run(*db, std::move(blueprints), std::move(scan), std::move(known));

  std::vector<PilotJobs> listed;
  for (const core::Character& pilot : store->list()) {
    if (!may_read_jobs(pilot)) continue;
    auto client = core::esi_client_for_character(pilot.character_id);
    if (!client) continue;
    // Completed jobs are asked for too, so one that finished between two runs is still recorded or
    // gets its final status.
    auto answer = client->get_json(fmt::format("/characters/{}/industry/jobs", pilot.character_id),
                                   {{"include_completed", "true"}});
    if (!answer) {
      run.note(fmt::format("{} jobs: {}", pilot.name, answer.error().display_text()));
      continue;
    }
    listed.push_back({pilot.character_id, domain::read_industry_jobs(*answer)});
  }
  // All listings are gathered before this call, so one request covers every pilot, and it must
  // come before the first `archive`.
  run.price_missing_materials(listed, materials_hub);
  for (const PilotJobs& pilot : listed) run.archive(pilot);
  return std::move(run).messages();
}

}  // namespace brelvix::app
