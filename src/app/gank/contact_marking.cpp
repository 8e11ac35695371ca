/*
 * Turns the current ganker ranking into contact changes for the chosen pilots and records which
 * contacts were added, so a later run can tell its own marks from the player's.
 * gank_apply_contacts holds one lock for the whole run, loads settings, state and pilots, ranks
 * the gankers, then hands pilots one by one to mark_pilot. That step reads the contact list, has
 * classify_contacts split it, gets a plan and sends adds, standing changes and deletes in that
 * order. The records, counters and messages gathered on the way go into one state update at the
 * end.
 */
#include "app/gank/contact_marking.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/gank/gank_ranking.hpp"
#include "app/gank/gank_store.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "core/toast.hpp"
#include "domain/gank/contact_plan.hpp"
#include "domain/gank/contact_sync.hpp"
#include "domain/gank/records_json.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr size_t CONTACTS_PER_WRITE = 100;
constexpr size_t CONTACTS_PER_DELETE = 20;
constexpr size_t NAMES_PER_TOAST_LINE = 5;

// Held over the whole of a run: two runs working from the same stored marks could both write
// contacts, and the later save would overwrite the earlier one's record.
std::mutex& apply_lock() {
  static std::mutex lock;
  return lock;
}

// What one run did, over all pilots.
struct MarkingRun {
  std::vector<std::string> messages;
  // Counted per pilot, so one ganker added to two pilots makes this 2 while `added_now` holds the
  // id once.
  uint64_t added = 0;
  uint64_t changed = 0;
  uint64_t removed = 0;
  std::set<int64_t> added_now;
};

bool may_manage_contacts(const core::Character& pilot) {
  auto has = [&](std::string_view scope) { return std::ranges::find(pilot.scopes, scope) != pilot.scopes.end(); };
  return !pilot.needs_relogin && has(READ_CONTACTS_SCOPE) && has(WRITE_CONTACTS_SCOPE);
}

// The chunks are views into `items`, not copies, so the underlying list must outlive the result.
// The last one takes what is left: 250 ids by 100 give 100, 100 and 50, and an empty list gives no
// chunk, hence no request.
template <class T>
std::vector<std::span<const T>> chunks_of(std::span<const T> items, size_t size) {
  std::vector<std::span<const T>> chunks;
  for (size_t start = 0; start < items.size(); start += size) {
    chunks.push_back(items.subspan(start, std::min(size, items.size() - start)));
  }
  return chunks;
}

using StandingWrite = std::expected<std::optional<json>, core::EsiError> (core::EsiClient::*)(
    std::string_view, const json&, const base::QueryPairs&) const;

// Each standing's ids, 100 a request; `done` hears of every chunk ESI took. Stops at the first
// failure.
std::expected<void, core::EsiError> write_standings(const core::EsiClient& client, StandingWrite write,
                                                    const std::string& path,
                                                    std::span<const domain::ContactChange> changes,
                                                    const std::function<void(std::span<const uint64_t>)>& done) {
  for (const domain::StandingGroup& group : domain::group_contacts_by_standing(changes)) {
    base::QueryPairs query{{"standing", std::to_string(group.standing)}};
    for (auto chunk : chunks_of(std::span<const uint64_t>(group.contact_ids), CONTACTS_PER_WRITE)) {
      auto written = (client.*write)(path, json(std::vector<uint64_t>(chunk.begin(), chunk.end())), query);
      if (!written) return std::unexpected(written.error());
      // Called only after the request succeeded, so with 250 ids and a failure on the third chunk
      // the caller has recorded exactly 200.
      done(chunk);
    }
  }
  return {};
}

// Brings one pilot's marks in line with `gankers`; `applied` follows what ESI took.
void mark_pilot(const core::Character& pilot, std::span<const domain::GankerEntry> gankers,
                std::set<int64_t>& applied, MarkingRun& run) {
  auto failed = [&](std::string_view error) { run.messages.push_back(fmt::format("{}: {}", pilot.name, error)); };
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) return failed(client.error());
  std::string path = fmt::format("/characters/{}/contacts", pilot.character_id);
  auto list = client->get_all_pages_json(path);
  if (!list) return failed(list.error().display_text());
  // Must come before the plan: it may drop ids from `applied` that the player has taken over, and
  // the plan has to see the shortened set.
  PilotContacts contacts = classify_contacts(*list, applied);
  domain::ContactPlan plan = domain::gank_plan_contacts(gankers, applied, contacts.others, contacts.ours);

  // Ids are recorded chunk by chunk, so when a later request fails the marks already in the game
  // still reach the stored record and can be removed by a later run.
  auto sent = write_standings(*client, &core::EsiClient::post_json, path, plan.add, [&](auto ids) {
    for (uint64_t id : ids) {
      applied.insert(static_cast<int64_t>(id));
      run.added_now.insert(static_cast<int64_t>(id));
    }
    run.added += ids.size();
  });
  if (sent) {
    sent = write_standings(*client, &core::EsiClient::put_json, path, plan.change,
                           [&](auto ids) { run.changed += ids.size(); });
  }
  for (auto chunk : chunks_of(std::span<const int64_t>(plan.remove), CONTACTS_PER_DELETE)) {
    if (!sent) break;
    auto deleted = client->delete_request(path, build_contact_id_list(chunk));
    if (!deleted) {
      sent = std::unexpected(deleted.error());
      break;
    }
    // Forgotten only once the delete went through; a failed chunk stays in `applied`, so the next
    // run still knows those contacts as its own.
    for (int64_t id : chunk) applied.erase(id);
    run.removed += chunk.size();
  }
  if (!sent) return failed(sent.error().display_text());
  if (plan.skipped > 0) {
    run.messages.push_back(fmt::format("{}: contact list full, {} left off.", pilot.name,
                                       base::format_count(static_cast<int64_t>(plan.skipped), "ganker")));
  }
}

// The sweep's own messages stay; the rest were the last marking run's.
void keep_zkillboard_errors(std::vector<std::string>& errors) {
  std::erase_if(errors, [](const std::string& error) { return !error.starts_with("zKillboard"); });
}

// Names up to five gankers newly set red and five set orange; ids without a name are left out.
void toast_new_marks(std::span<const domain::GankerEntry> gankers, const std::set<int64_t>& added_now) {
  std::vector<int64_t> red;
  std::vector<int64_t> orange;
  for (const domain::GankerEntry& entry : gankers) {
    if (!added_now.contains(entry.id)) continue;
    // A standing of -10 or lower goes to red, a higher one to orange. Once a list has five ids,
    // further gankers are left out without a count.
    std::vector<int64_t>& list = domain::ganker_standing(entry) <= -10 ? red : orange;
    if (list.size() < NAMES_PER_TOAST_LINE) list.push_back(entry.id);
  }
  auto client = core::esi_client_public();
  if (!client) return;
  std::vector<int64_t> ids = red;
  ids.insert(ids.end(), orange.begin(), orange.end());
  core::NameMap names = core::names_for_ids(*client, ids);
  std::vector<std::string> lines;
  for (const auto& [colour, listed] : {std::pair{"red", &red}, std::pair{"orange", &orange}}) {
    std::vector<std::string> named;
    for (int64_t id : *listed) {
      if (auto name = names.find(id); name != names.end()) named.push_back(name->second);
    }
    if (!named.empty()) lines.push_back(fmt::format("Set {}: {}", colour, fmt::join(named, ", ")));
  }
  if (!lines.empty()) core::show_toast("Gank Watch", fmt::format("{}", fmt::join(lines, ". ")));
}

}  // namespace

std::expected<std::string, std::string> gank_apply_contacts(bool quiet) {
  std::lock_guard hold(apply_lock());
  // A settings or state read that failed must not pass for "off" or "nothing applied": that
  // would delete marks, or forget them.
  auto cfg = load_gank_cfg();
  if (!cfg) return std::unexpected(cfg.error());
  auto state = load_gank_state();
  if (!state) return std::unexpected(state.error());
  // An entry with an empty list doesn't count, as a pilot whose marks were all removed keeps such
  // an entry.
  bool had_marks = std::ranges::any_of(state->applied, [](const auto& entry) { return !entry.second.empty(); });
  if (!cfg->enabled && !had_marks) return std::string(GANK_WATCH_OFF_NOTHING_TO_REMOVE);
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());

  std::vector<domain::GankerEntry> gankers;
  if (cfg->enabled) {
    auto ranked = gank_rank_gankers(*cfg);
    if (!ranked) {
      // The run ends here, before any contact is touched: going on with an empty ranking would
      // read as nobody wanted and take the marks away. The error goes into the state so that it
      // can be shown.
      std::string now = domain::iso_utc_from_secs(base::unix_now());
      auto stored = update_gank_state([&](domain::State& next) {
        keep_zkillboard_errors(next.errors);
        next.errors.push_back(ranked.error());
        next.errors_at = now;
      });
      if (!stored) core::log("brelvix::gankers")->warn("gank watch errors not saved: {}", stored.error());
      return std::unexpected(ranked.error());
    }
    gankers = std::move(*ranked);
  }

  // Starts as a copy so that pilots skipped below, or no longer in the store, keep their old
  // record instead of losing it at the save.
  std::map<std::string, std::vector<int64_t>> applied = state->applied;
  MarkingRun run;
  for (const core::Character& pilot : store->list()) {
    std::string key = std::to_string(pilot.character_id);
    std::set<int64_t> marks;
    if (auto found = state->applied.find(key); found != state->applied.end()) {
      marks.insert(found->second.begin(), found->second.end());
    }
    bool chosen = cfg->enabled && (cfg->characters.empty() || std::ranges::find(cfg->characters, pilot.character_id) !=
                                                                   cfg->characters.end());
    if (!chosen && marks.empty()) continue;
    if (!may_manage_contacts(pilot)) {
      // A pilot no longer chosen who still has marks but lacks access is passed over without a
      // message; the marks stay recorded for a later run.
      if (chosen) {
        run.messages.push_back(fmt::format("{}: allow contacts by logging in again on EVE access.", pilot.name));
      }
      continue;
    }
    // A pilot no longer chosen only has its marks taken away.
    mark_pilot(pilot, chosen ? std::span<const domain::GankerEntry>(gankers) : std::span<const domain::GankerEntry>(),
               marks, run);
    // Saved even if mark_pilot stopped half way, because `marks` was updated with each chunk ESI
    // accepted.
    applied[key] = std::vector<int64_t>(marks.begin(), marks.end());
  }

  std::string now = domain::iso_utc_from_secs(base::unix_now());
  auto stored = update_gank_state([&](domain::State& next) {
    // Sets only these fields on the state handed in, rather than writing back the copy read at the
    // start, which may be out of date after a long run.
    next.applied = applied;
    next.apply_at = now;
    keep_zkillboard_errors(next.errors);
    next.errors.insert(next.errors.end(), run.messages.begin(), run.messages.end());
    if (!run.messages.empty()) next.errors_at = now;
  });
  std::vector<std::string> notes = run.messages;
  if (!stored) {
    // The marks are in the game but not in our record: say so, they can't be taken back later.
    core::log("brelvix::gankers")->warn("contacts changed but not recorded: {}", stored.error());
    notes.push_back(fmt::format("Couldn't record the contacts changed: {}", stored.error()));
  }
  // Without earlier marks every ganker added would be news, so the first marking shows no toast.
  if (!quiet && had_marks && !run.added_now.empty()) toast_new_marks(gankers, run.added_now);

  std::string summary =
      fmt::format("{} added, {} changed, {} removed.", base::format_count(static_cast<int64_t>(run.added), "contact"),
                  base::format_count(static_cast<int64_t>(run.changed), "standing"), run.removed);
  if (!notes.empty()) summary += fmt::format(" {}", fmt::join(notes, " "));
  // Partial success is still success: one contact added and one pilot refused returns the summary
  // with the note, while the same note with all three counters at 0 is an error.
  if (!notes.empty() && run.added == 0 && run.changed == 0 && run.removed == 0) return std::unexpected(summary);
  return summary;
}

PilotContacts classify_contacts(const json& list, std::set<int64_t>& applied) {
  PilotContacts contacts;
  domain::collect_tracked_contact_standings(std::span(&list, 1), applied, contacts.ours);
  if (list.is_array()) {
    for (const json& contact : list) {
      int64_t id = domain::json_i64(contact, "contact_id");
      if (id > 0 && !applied.contains(id)) contacts.others.insert(id);
    }
  }
  // A mark the player turned positive made the ganker blue: deleting it as unwanted would
  // remove the player's contact.
  std::erase_if(contacts.ours, [&](const auto& mark) {
    // For example, a mark with id 7 at standing 5 leaves `ours` and `applied` and joins `others`;
    // at 0 or -5 it stays a mark.
    if (mark.second <= 0) return false;
    contacts.others.insert(mark.first);
    applied.erase(mark.first);
    return true;
  });
  return contacts;
}

std::vector<int64_t> collect_char_form_ids(const FormPairs& pairs) {
  std::vector<int64_t> ids;
  for (const auto& [name, value] : pairs) {
    if (name != "char") continue;
    // Repeated ids are kept: the values 12, x, 12 give 12, 12.
    if (auto id = base::parse_i64(value)) ids.push_back(*id);
  }
  return ids;
}

base::QueryPairs build_contact_id_list(std::span<const int64_t> ids) {
  base::QueryPairs pairs;
  for (int64_t id : ids) pairs.emplace_back("contact_ids", std::to_string(id));
  return pairs;
}

}  // namespace brelvix::app
