/*
 * Follows the feed by package number. A step loads the settings, works out the area, decides where
 * to start, reads packages one after another into a haul, then writes the haul to the stored state
 * and the kill store. Marking and toasts come last because they work from what was just stored.
 * The time of the last progress lives only in this process, while the place in the feed and the
 * newest toasted time are in the stored state. A failed read ends the reading quietly, and the
 * next step goes on from the stored place.
 */
#include "app/gank/gank_feed.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "app/gank/contact_marking.hpp"
#include "app/gank/gank_alert_rows.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/home_guess.hpp"
#include "app/gank/kill_store.hpp"
#include "app/gank/zkb_access.hpp"
#include "app/jobs/job_work.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/json_dom_reader.hpp"
#include "core/toast.hpp"
#include "domain/gank/feed_toast.hpp"
#include "domain/gank/feed_reading.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr double DAY = 86400;
constexpr double ALERT_FRESH_SECONDS = 900;

struct FeedProgress {
  std::mutex lock;
  double at = 0;  // the last resynchronisation or the last run that moved on; 0 in a new process
};

FeedProgress& feed_progress() {
  static FeedProgress progress;
  return progress;
}

double progress_time() {
  std::lock_guard held(feed_progress().lock);
  return feed_progress().at;
}

void set_progress_time(double at) {
  std::lock_guard held(feed_progress().lock);
  feed_progress().at = at;
}

std::string feed_url(std::string_view tail) { return core::service_base_url(core::Service::ZkbFeed) + "/" + std::string(tail); }

// The place in the feed after an attempt to catch up with it.
int64_t resynchronised(int64_t seq, int64_t threshold) {
  // A failed or empty answer, or one without a readable number, keeps the given place. A place of
  // 0 then stays 0, and the run ends without reading packages.
  auto answer = zkb_get_json(feed_url("sequence.json"));
  if (!answer || !*answer) return seq;
  std::optional<int64_t> current = domain::read_feed_sequence(**answer);
  if (!current) return seq;
  // Below the stored place the feed was reset (or the database restored): its number holds.
  if (seq == 0 || *current - seq > threshold || *current < seq) return *current;
  // Near enough to catch up package by package: with a threshold of 60, a place 60 behind is kept
  // and one 61 behind is given up for the feed's number.
  return seq;
}

struct FeedHaul {
  std::vector<domain::GankKill> ganks;
  std::vector<domain::Concorded> concorded;
  std::vector<domain::Fight> fights;
  // The next package to ask for, one past the last one collected.
  int64_t seq = 0;
  // Set when the feed answered that it has no such package yet, not when a read failed.
  bool end_reached = false;
};

bool in_alert(const GankArea& area, int64_t system) { return area.alert.contains(system); }

void collect(domain::FeedPackage package, const GankArea& area, const std::string& cutoff, FeedHaul& haul) {
  // The times are compared as strings, so the cutoff must have the same ISO form as the kill's
  // time.
  if (auto& kill = package.gank; kill && area.keeps_ganks_of(kill->system_id) && kill->time >= cutoff) {
    haul.ganks.push_back(std::move(*kill));
  }
  // CONCORD kills and fights matter to the live alert alone, so systems that are only watched
  // don't count here. Their age is checked later, in keep_a_day.
  if (package.concorded && in_alert(area, package.concorded->system_id)) {
    haul.concorded.push_back(std::move(*package.concorded));
  }
  if (package.fight && in_alert(area, package.fight->system_id)) haul.fights.push_back(std::move(*package.fight));
}

FeedHaul read_packages(int64_t seq, const GankArea& area, const std::string& cutoff) {
  FeedHaul haul;
  haul.seq = seq;
  core::JsonDomReader reader;
  for (size_t read = 0; read < FEED_PACKAGES_PER_RUN; ++read) {
    auto answer = zkb_get_element(feed_url(fmt::format("{}.json", haul.seq)), reader);
    // The place hasn't moved past this package, so the next run asks for it again.
    if (!answer) break;
    if (!*answer) {
      haul.end_reached = true;
      break;
    }
    collect(domain::read_feed_package(**answer), area, cutoff, haul);
    ++haul.seq;
    // A full run of 300 packages pauses for 30 seconds in total, so it outlasts the job's
    // interval.
    base::clock().sleep_for(FEED_PACKAGE_PAUSE);
  }
  return haul;
}

// The kept list with the new entries not there yet, without those of more than a day ago.
template <class Kill>
void keep_a_day(std::vector<Kill>& kept, std::vector<Kill>& fresh, const std::string& day_cutoff) {
  for (Kill& kill : fresh) {
    // Each addition is seen by the next check, so a killmail read twice, in this haul or after a
    // jump back in the feed, is kept once.
    bool known = std::ranges::any_of(kept, [&](const Kill& k) { return k.killmail_id == kill.killmail_id; });
    if (!known) kept.push_back(std::move(kill));
  }
  std::erase_if(kept, [&](const Kill& kill) { return kill.time < day_cutoff; });
}

bool has_center(const domain::Cfg& cfg) {
  return !base::trim_ascii(cfg.center).empty() || gank_guess_home_system().has_value();
}

std::string system_name(int64_t system_id) {
  auto map = starmap_get();
  const domain::StarSystem* system = map ? map->system(system_id) : nullptr;
  return system ? system->name : std::to_string(system_id);
}

void toast_fresh_alerts(const domain::Cfg& cfg, const GankArea& area) {
  if (cfg.alert_jumps <= 0 || sync_count_characters() == 0 || !has_center(cfg)) return;
  auto state = load_gank_state();
  if (!state) return;
  double now = base::unix_now();
  std::string fresh_from = domain::iso_utc_from_secs(now - ALERT_FRESH_SECONDS);
  // The state was loaded again after the haul was stored, so the rows include this run's kills.
  std::vector<domain::GankAlertRow> rows = gank_compute_alert_rows(cfg.alert_hours, area, *state, now);
  std::vector<const domain::GankAlertRow*> candidates;
  std::string newest;
  for (const domain::GankAlertRow& row : rows) {
    bool active = row.ganks + row.concord_kills > 0 || row.camp;
    // An event is announced once: with 12:00:00 stored as toasted, a row last active at 12:00:00
    // is passed over and one at 12:00:05 is taken, if it is less than 900 seconds old.
    if (!active || row.last < fresh_from || row.last <= state->toasted) continue;
    candidates.push_back(&row);
    newest = std::max(newest, row.last);
  }
  if (candidates.empty()) return;
  (void)update_gank_state([&newest](domain::State& stored) { stored.toasted = newest; });
  // The stored mark already covers every candidate, so with five of them three are shown and the
  // other two come back only with newer activity.
  for (size_t i = 0; i < candidates.size() && i < FEED_TOASTS_PER_RUN; ++i) {
    const domain::GankAlertRow& row = *candidates[i];
    core::show_toast(domain::gank_toast_title(row, system_name(row.system_id), area.center),
                     domain::gank_toast_body(row));
  }
}

void run_feed(const domain::Cfg& cfg) {
  if (!(cfg.enabled || cfg.alert_jumps > 0) || sync_count_characters() == 0 || !has_center(cfg)) return;
  if (gank_backoff_remaining(ZKB_FEED_KEY) > 0) return;
  auto area = gank_compute_area(cfg);
  if (!area) return;
  double now = base::unix_now();
  std::string cutoff = domain::iso_utc_from_secs(now - static_cast<double>(std::max<int64_t>(cfg.days, 1)) * DAY);
  auto state = load_gank_state();
  if (!state) return;
  int64_t seq = state->seq;
  double progress = progress_time();
  if (progress == 0 || now - progress > FEED_STALL_SECONDS || seq == 0) {
    seq = resynchronised(seq, progress == 0 ? FEED_JUMP_FIRST : FEED_JUMP_STALLED);
    // Set even if the catching up failed, so a run with a stored place waits another 900 seconds
    // before trying again.
    set_progress_time(now);
  }
  if (seq == 0) return;

  FeedHaul haul = read_packages(seq, *area, cutoff);
  bool moved = haul.seq > seq;
  if (moved) set_progress_time(base::unix_now());
  std::string day_cutoff = domain::iso_utc_from_secs(base::unix_now() - DAY);
  (void)update_gank_state([&](domain::State& stored) {
    // Written even when no package was read, since resynchronising may have changed the place.
    stored.seq = haul.seq;
    // Reaching the end counts as contact with the feed even if nothing new was there.
    if (haul.end_reached || moved) stored.feed_at = domain::iso_utc_from_secs(base::unix_now());
    keep_a_day(stored.concord, haul.concorded, day_cutoff);
    keep_a_day(stored.fights, haul.fights, day_cutoff);
  });
  // Kills already stored don't start another round of marking.
  if (gank_insert_kills(haul.ganks) > 0 && cfg.enabled) (void)gank_apply_contacts(false);
  toast_fresh_alerts(cfg, *area);
}

}  // namespace

void gank_feed_step() {
  static std::mutex running;
  std::unique_lock held(running, std::try_to_lock);
  // A run still reading makes this call return at once, so two runs never advance the same place.
  if (!held.owns_lock()) return;
  if (auto cfg = load_gank_cfg()) run_feed(*cfg);
}

void gank_feed_forget_progress() { set_progress_time(0); }

}  // namespace brelvix::app
