/*
 * Collects ganks for the watched area, stores them, deletes those past the window and then runs a
 * contact apply. A run derives the area from the settings and takes one of two passes: the
 * per-system history while the stored `loaded` key differs from the area's key, the region pass
 * once they match. Both passes push their pages through one Sweep, which carries the cutoff, the
 * ESI reader and the errors gathered so far. Progress for the page is held in memory behind a
 * mutex, whereas the resume position is in the stored state and outlives the process.
 */
#include "app/gank/gank_sweep.hpp"

#include <algorithm>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "app/gank/background_start.hpp"
#include "app/gank/contact_marking.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/kill_store.hpp"
#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/gank/api_page_ganks.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr double DAY = 86400;

struct Progress {
  std::mutex lock;
  GankSweepProgress value;
};

Progress& progress() {
  static Progress shared;
  return shared;
}

void set_progress(GankSweepProgress value) {
  std::lock_guard held(progress().lock);
  progress().value = value;
}

// Clears only the flag; the counts stay as they last were, so readers should look at `running`
// first.
void stop_progress() {
  std::lock_guard held(progress().lock);
  progress().value.running = false;
}

std::string api_url(const std::string& tail) { return core::service_base_url(core::Service::ZkbApi) + tail; }

// The killmails of one run, read once each from ESI and kept for good.
class KillmailReader {
 public:
  // The killmail, valid until the next read; none for a hash the fetch refuses unasked.
  std::expected<std::optional<simdjson::dom::element>, std::string> read(int64_t id, const std::string& hash) {
    // Built at the first killmail asked for, so a run that needs none opens no client. A failed
    // client leaves fetch_ empty and the next read tries again. client_ is declared and filled
    // first because fetch_ is made from it, and members are destroyed in reverse order.
    if (!fetch_) {
      auto client = core::esi_client_public();
      if (!client) return std::unexpected(client.error());
      client_.emplace(std::move(*client));
      fetch_.emplace(core::open_static_cache(), *client_);
    }
    auto killmail = fetch_->read(id, hash);
    if (!killmail) {
      // A refusal comes back as success without a killmail, so it isn't reported as a failed
      // fetch.
      if (killmail.error().refused) return std::nullopt;
      return std::unexpected(killmail.error().message);
    }
    return *killmail;
  }

 private:
  std::optional<core::EsiClient> client_;
  std::optional<core::KillmailFetch> fetch_;
};

struct PageGanks {
  size_t entries = 0;
  size_t kept = 0;
};

struct Sweep {
  const GankArea& area;
  std::string cutoff;
  KillmailReader killmails;
  std::vector<std::string> errors;

  // The page's ganks in the area since the cutoff, stored; an error ends the pass.
  std::expected<PageGanks, std::string> store_page(const json& page) {
    auto read = domain::read_api_page_ganks(
        page, [this](int64_t id, const std::string& hash) { return killmails.read(id, hash); });
    if (!read) return std::unexpected(read.error());
    std::vector<domain::GankKill> ganks;
    for (domain::GankKill& kill : read->ganks) {
      // Times are compared as text, which matches time order only while both sides use the same
      // ISO UTC layout.
      if (area.keeps_ganks_of(kill.system_id) && kill.time >= cutoff) ganks.push_back(std::move(kill));
    }
    gank_insert_kills(ganks);
    // The entry count covers the whole page, the second only what passed the filter; the passes
    // use them to decide whether another page is worth asking for.
    return PageGanks{read->entries, ganks.size()};
  }

  // One page through the back-off: none for a page zKillboard doesn't have; false after an
  // error, which is noted.
  std::optional<std::optional<json>> get(const std::string& url) {
    auto answer = zkb_get_json(url);
    if (!answer) {
      errors.push_back(fmt::format("zKillboard: {}", answer.error()));
      return std::nullopt;
    }
    // Spaces out the requests. It also runs after a missing page, but not after an error, since
    // that ends the pass.
    base::clock().sleep_for(SWEEP_PAUSE);
    return std::move(*answer);
  }

  bool failed(const std::expected<PageGanks, std::string>& stored) {
    if (stored) return false;
    errors.push_back(fmt::format("zKillboard: {}", stored.error()));
    return true;
  }

  void region_pass() {
    for (int64_t region : area.regions) {
      for (int page = 1; page <= SWEEP_REGION_PAGES; ++page) {
        auto answer = get(api_url(fmt::format("/regionID/{}/highsec/pastSeconds/{}/page/{}/", region,
                                              SWEEP_REGION_SECONDS, page)));
        // An error ends the pass for the remaining regions too, while a missing or short page
        // below only moves on to the next region.
        if (!answer) return;
        if (!*answer) break;
        auto stored = store_page(**answer);
        if (failed(stored)) return;
        if (stored->entries < SWEEP_FULL_PAGE) break;
      }
    }
  }

  // False when a system failed; it starts again from page 1 next run.
  bool system_history(int64_t system) {
    for (int page = 1; page <= SWEEP_SYSTEM_PAGES; ++page) {
      auto answer = get(api_url(fmt::format("/systemID/{}/ganked/page/{}/", system, page)));
      if (!answer) return false;
      // A missing page becomes an empty array: 0 entries is under a full page, so the system
      // counts as finished, not failed.
      json entries = answer->value_or(json::array());
      auto stored = store_page(entries);
      if (failed(stored)) return false;
      // Page 2 is read only when page 1 is full and wholly kept: 200 entries with 200 kept goes
      // on, 200 with 180 kept stops, and so does a page of 150.
      if (stored->entries < SWEEP_FULL_PAGE || stored->kept < stored->entries) break;
    }
    return true;
  }

  void history_pass(const domain::State& state) {
    // `loading_done` is a position in this list, so resuming relies on the same area giving its
    // systems in the same order.
    std::vector<int64_t> systems(area.systems.begin(), area.systems.end());
    uint64_t total = systems.size();
    // With 7 of 20 systems done under the same key the load starts at index 7; another key starts
    // at 0. The cap keeps a stored count within the list.
    uint64_t start = state.loading_key == area.key ? std::min<uint64_t>(state.loading_done, total) : 0;
    for (uint64_t index = start; index < total; ++index) {
      set_progress({true, index, total});
      // The failed system isn't counted as done and `loaded` stays unset, so the next run for this
      // area resumes here.
      if (!system_history(systems[index])) {
        stop_progress();
        return;
      }
      (void)update_gank_state([&](domain::State& stored) {
        stored.loading_key = area.key;
        stored.loading_done = index + 1;
      });
    }
    stop_progress();
    (void)update_gank_state([&](domain::State& stored) { stored.loaded = area.key; });
  }
};

void drop_old_ganks(const std::string& cutoff) {
  auto db = gank_open_db();
  if (!db) return;
  try {
    // A kill exactly at the cutoff stays, in line with the >= test in store_page.
    SQLite::Statement drop(*db, "DELETE FROM gank_kills WHERE time < ?1");
    drop.bind(1, cutoff);
    drop.exec();
  } catch (const SQLite::Exception&) {
    // Tried again at the next run.
  }
}

void run_sweep() {
  auto cfg = load_gank_cfg();
  if (!cfg) return;
  if (!cfg->enabled) {
    (void)gank_apply_contacts(false);
    return;
  }
  auto area = gank_compute_area(*cfg);
  if (!area) {
    (void)update_gank_state([&](domain::State& stored) { stored.errors = {area.error()}; });
    return;
  }
  auto state = load_gank_state();
  // Going on with a default state would look like an area never loaded and restart its history
  // from the first system.
  if (!state) return;
  // The window is at least one day, even for a stored 0; 30 days puts the cutoff 2,592,000 seconds
  // back.
  Sweep sweep{*area, domain::iso_utc_from_secs(base::unix_now() - static_cast<double>(std::max<int64_t>(cfg->days, 1)) * DAY),
              {}, {}};
  if (state->loaded == area->key) {
    sweep.region_pass();
  } else {
    sweep.history_pass(*state);
  }
  drop_old_ganks(sweep.cutoff);
  (void)update_gank_state([&](domain::State& stored) {
    stored.sweep_at = domain::iso_utc_from_secs(base::unix_now());
    // Replaces the previous run's list, so a run without errors empties it.
    stored.errors = sweep.errors;
    stored.errors_at = stored.sweep_at;
  });
  (void)gank_apply_contacts(false);
}

}  // namespace

GankSweepProgress gank_sweep_progress() {
  std::lock_guard held(progress().lock);
  return progress().value;
}

void gank_sweep_step() {
  static std::mutex running;
  // A call made while a sweep is running returns at once instead of queueing a second one.
  std::unique_lock held(running, std::try_to_lock);
  if (held.owns_lock()) run_sweep();
}

bool run_gank_sweep_thread() { return start_in_background(gank_sweep_step); }

}  // namespace brelvix::app
