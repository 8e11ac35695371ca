// Contact marking: writes the ganker ranking into the chosen pilots' in-game contacts, -5 for
// one gank and -10 for repeat gankers, corrects the standings of its own earlier marks and
// deletes the marks no longer wanted. It only ever touches contacts it added itself, as
// recorded per pilot in `State.applied`; with the watch off it only removes those. Runs one
// at a time: the "Sync contacts now" action, the never-list thread and the gank jobs.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/server/form_reader.hpp"
#include "base/form_encoding.hpp"

namespace brelvix::app {

inline constexpr std::string_view GANK_WATCH_OFF_NOTHING_TO_REMOVE =
    "Gank watch is off; no contacts of ours to remove.";

// The summary "{n} contacts added, {n} standings changed, {n} removed." with the run's
// messages after it; a failure when there are messages and nothing changed, or when the
// settings, the state, the pilots or the ranking can't be read. `quiet` runs never toast; a
// job's run toasts the gankers it newly marked, unless it is the very first marking.
std::expected<std::string, std::string> gank_apply_contacts(bool quiet);

// A pilot's contact list split by who made each contact.
struct PilotContacts {
  std::set<int64_t> others;  // the player's own
  std::map<int64_t, int32_t> ours;  // our marks still in the list, with their whole standing
};

// Contacts in `applied` are ours, every other contact with an id above 0 the player's. A mark
// the player turned positive is theirs now: it moves to `others` and out of `applied`.
PilotContacts classify_contacts(const nlohmann::json& list, std::set<int64_t>& applied);

// The value of every "char" pair that reads as a signed decimal, in form order.
std::vector<int64_t> collect_char_form_ids(const FormPairs& pairs);

// ("contact_ids", id) once per id, in order.
base::QueryPairs build_contact_id_list(std::span<const int64_t> ids);

}  // namespace brelvix::app
