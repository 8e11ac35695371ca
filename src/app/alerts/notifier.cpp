/*
 * Compares the alerts that hold now with the keys stored by the run before, and shows the toasts
 * that `notify_toasts` picks from the two. `check_pilots` fills a `Run` from skill queues, recent
 * killmails, market orders and staples. A key is made of the kind of alert and its subject, so a
 * condition that lasts gives the same key in each run. The old state has to be read before the new
 * keys replace it at the end.
 */
#include "app/alerts/notifier.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "app/market/market_alerts.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "core/pilots/character_store.hpp"
#include "core/toast.hpp"
#include "domain/alerts/notify_plan.hpp"
#include "domain/json_fields.hpp"
#include "domain/pilot/skill_queue.hpp"
#include "platform/atomic_file.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr std::string_view STATE_FILE = "notify_state.json";

// `alerts` maps a key to the text of its toast. `unchecked` holds pilots that couldn't be looked
// at, for whom a missing alert doesn't mean that the condition has ended.
struct Run {
  domain::NotifyAlerts alerts;
  std::set<int64_t> unchecked;
};

// The stored document; a missing, unreadable or non-object one reads as a fresh object.
json read_state(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return json::object();
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, broken or empty text gives a discarded value, which isn't an
  // object and so ends as the fresh one.
  json state = json::parse(text.str(), nullptr, false);
  return state.is_object() ? state : json::object();
}

// A missing or non-array `active` gives no keys and entries that aren't strings are skipped, so a
// damaged file can't throw here.
std::set<std::string> active_keys(const json& state) {
  std::set<std::string> keys;
  auto active = state.find("active");
  if (active == state.end() || !active->is_array()) return keys;
  for (const json& key : *active) {
    if (key.is_string()) keys.insert(key.get<std::string>());
  }
  return keys;
}

// The recent list holds kills as well as losses, so the victim has to be compared. A victim
// without a character id is no pilot's loss.
bool lost_by(const simdjson::dom::element& killmail, int64_t pilot) {
  simdjson::dom::element victim;
  if (killmail["victim"].get(victim) != simdjson::SUCCESS) return false;
  int64_t character = 0;
  if (victim["character_id"].get(character) != simdjson::SUCCESS) return false;
  return character == pilot;
}

void check_losses(const core::Character& pilot, const core::EsiClient& client, core::KillmailFetch* fetch, Run& run) {
  auto recent = client.get_json(fmt::format("/characters/{}/killmails/recent", pilot.character_id));
  if (!recent || !fetch || !recent->is_array()) return;
  // The limit counts entries, not losses: if the first eight are kills, a loss in ninth place
  // isn't looked at. Entries without a usable id or hash take up a place too.
  for (size_t i = 0; i < recent->size() && i < RECENT_KILLMAILS_LOOKED_AT; ++i) {
    const json& entry = (*recent)[i];
    int64_t id = domain::json_integer(entry, "killmail_id").value_or(0);
    const std::string* hash = domain::json_text(entry, "killmail_hash");
    if (id <= 0 || !hash || hash->empty()) continue;
    // The hash goes into an ESI path: the fetch sends nothing for any but 40 hex digits.
    auto killmail = fetch->read(id, *hash);
    if (!killmail || !lost_by(*killmail, pilot.character_id)) continue;
    // The killmail id is part of the key, so two ships lost by one pilot are two alerts.
    run.alerts[fmt::format("loss:{}:{}", pilot.character_id, id)] = {fmt::format("{}: ship lost", pilot.name),
                                                                     "Check the Alerts tab."};
  }
}

void check_pilots(Run& run) {
  auto store = core::load_character_store();
  if (!store) return;
  auto public_client = core::esi_client_public();
  // One fetch serves all pilots. Without a public client it stays empty, and the queues are still
  // checked while losses are left out.
  std::optional<core::KillmailFetch> fetch;
  if (public_client) fetch.emplace(core::open_static_cache(), *public_client);
  for (const core::Character& pilot : store->list()) {
    if (pilot.needs_relogin) {
      run.unchecked.insert(pilot.character_id);
      continue;
    }
    auto client = core::esi_client_for_character(pilot.character_id);
    if (!client) {
      run.unchecked.insert(pilot.character_id);
      continue;
    }
    auto queue = client->get_json(fmt::format("/characters/{}/skillqueue", pilot.character_id));
    if (!queue) {
      run.unchecked.insert(pilot.character_id);
      continue;
    }
    // Empty and paused have keys of their own, so a queue that goes from paused to empty gives a
    // key that the last run didn't have.
    switch (domain::skill_queue_state(*queue, base::unix_now())) {
      case domain::QueueState::empty:
        run.alerts[fmt::format("queue-empty:{}", pilot.character_id)] = {
            fmt::format("{}: skill queue empty", pilot.name), "Nothing is training."};
        break;
      case domain::QueueState::paused:
        run.alerts[fmt::format("queue-paused:{}", pilot.character_id)] = {
            fmt::format("{}: skill queue paused", pilot.name), "Training has stopped."};
        break;
      case domain::QueueState::training: break;
    }
    check_losses(pilot, *client, fetch ? &*fetch : nullptr, run);
  }
  // Orders and staples are asked for once, after the loop, so a pilot skipped above doesn't hold
  // them back.
  OrderAlerts orders = check_order_alerts();
  for (auto& [key, alert] : orders.alerts) run.alerts[key] = {alert.title, alert.body};
  run.unchecked.insert(orders.unchecked_pilots.begin(), orders.unchecked_pilots.end());
  for (auto& [key, alert] : check_staple_alerts()) run.alerts[key] = {alert.title, alert.body};
}

}  // namespace

void notify_alerts_step() {
  std::filesystem::path folder = core::config_read()->data_dir;
  std::filesystem::path path = folder / STATE_FILE;
  std::error_code error;
  // This has to be asked before the write at the end creates the file.
  bool had_state = std::filesystem::exists(path, error);
  json state = read_state(path);
  std::set<std::string> previous = active_keys(state);

  Run run;
  check_pilots(run);
  // Without a state file everything that holds would look new, so the first run only records it. A
  // file that exists but can't be parsed counts as a state without keys, and toasts are
  // considered.
  if (had_state) {
    for (const domain::Toast& toast : domain::notify_toasts(run.alerts, previous, run.unchecked)) {
      core::show_toast(toast.title, toast.body);
    }
  }
  json active = json::array();
  for (const auto& [key, alert] : run.alerts) active.push_back(key);
  // The list is replaced, not extended: a key that this run didn't find drops out, and would be
  // new if it came back later. Other members of the stored object are kept.
  state["active"] = std::move(active);
  state["checked"] = base::format_ymd_date(base::unix_now());
  // On a first run the data folder may not exist yet. The error code form doesn't throw, and its
  // result is ignored.
  std::filesystem::create_directories(folder, error);
  (void)platform::replace_file(path, state.dump());
}

}  // namespace brelvix::app
