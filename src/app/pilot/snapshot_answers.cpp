/*
 * Turns ESI answers into fields of a pilot snapshot and, at the end, into its alerts. An answer
 * that names ids is handled in two steps: one function collects the ids to look up, the caller
 * resolves them to names, and the matching reader then fills the snapshot from the same answer and
 * those names. Readers of lists append to the snapshot, so each is meant to run once on a new one.
 * `snapshot_alerts` looks only at the filled snapshot, so it comes after the readers and after the
 * failures are recorded.
 */
#include "app/pilot/snapshot_answers.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/applied_skill_level.hpp"
#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"
#include "domain/pilot/online_answer.hpp"
#include "domain/pilot/skill_queue.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using domain::json_i64;

// A day in minutes, 24 × 60. The comparison is strict, so exactly 1440 minutes left gives no
// warning.
constexpr double MINUTES_WORTH_A_WARNING = 1440;

// Levels and remap counts are small; a wider integer is cut to 32 bits as ESI's own type is.
int32_t narrow(int64_t value) { return static_cast<int32_t>(value); }

std::string name_or_id(const core::NameMap& names, int64_t id) {
  auto found = names.find(id);
  return found == names.end() ? std::to_string(id) : found->second;
}

// Unlike `name_or_id`, an unnamed id leaves the text blank; used for the corporation, the alliance
// and the ship type.
std::string name_or_empty(const core::NameMap& names, int64_t id) {
  auto found = names.find(id);
  return found == names.end() ? std::string() : found->second;
}

const json* array_member(const json& object, std::string_view member) {
  const json* value = domain::json_member(object, member);
  return value && value->is_array() ? value : nullptr;
}

// The integers of an array, in order; floats, integers out of range and other values skipped.
std::vector<int64_t> integer_elements(const json* array) {
  std::vector<int64_t> out;
  if (!array || !array->is_array()) return out;
  for (const json& element : *array) {
    if (auto id = domain::json_integer(&element)) out.push_back(*id);
  }
  return out;
}

void push_positive(std::vector<int64_t>& ids, int64_t id) {
  if (id > 0) ids.push_back(id);
}

// The positive `member` integer of each object element of the array.
std::vector<int64_t> ids_of_elements(const json* array, std::string_view member) {
  std::vector<int64_t> ids;
  if (!array || !array->is_array()) return ids;
  for (const json& element : *array) {
    if (element.is_object()) push_positive(ids, json_i64(element, member));
  }
  return ids;
}

std::string joined_names(const core::NameMap& names, const std::vector<int64_t>& ids) {
  std::string out;
  for (int64_t id : ids) {
    if (!out.empty()) out += ", ";
    // Ids 10 and 20 with only 10 named "A" give "A, 20"; no ids give an empty text.
    out += name_or_id(names, id);
  }
  return out;
}

}  // namespace

std::vector<int64_t> public_record_ids(const json& answer) {
  std::vector<int64_t> ids;
  push_positive(ids, json_i64(answer, "corporation_id"));
  push_positive(ids, json_i64(answer, "alliance_id"));
  return ids;
}

void read_public_record(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  if (int64_t corporation = json_i64(answer, "corporation_id"); corporation > 0) {
    snapshot.corporation = name_or_empty(names, corporation);
  }
  if (int64_t alliance = json_i64(answer, "alliance_id"); alliance > 0) {
    snapshot.alliance = name_or_empty(names, alliance);
  }
}

void read_online(const json& answer, double now, PilotSnapshot& snapshot) {
  snapshot.online = domain::read_pilot_online(answer, now);
}

void read_wallet(const json& answer, PilotSnapshot& snapshot) {
  // Anything but a number leaves the wallet without a value, which keeps an unknown balance apart
  // from a balance of 0.
  if (answer.is_number()) snapshot.wallet = answer.get<double>();
}

int64_t location_place_id(const json& answer) {
  // An integer `station_id` wins even when it is 0 or negative; `structure_id` is then not looked
  // at, and `read_location` leaves the location blank.
  if (auto station = domain::json_integer(answer, "station_id")) return *station;
  return json_i64(answer, "structure_id");
}

void read_location(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  snapshot.system_id = json_i64(answer, "solar_system_id");
  if (int64_t place = location_place_id(answer); place > 0) snapshot.location = name_or_id(names, place);
}

std::vector<int64_t> ship_ids(const json& answer) {
  std::vector<int64_t> ids;
  push_positive(ids, json_i64(answer, "ship_type_id"));
  return ids;
}

void read_ship(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  std::string type = name_or_empty(names, json_i64(answer, "ship_type_id"));
  std::string own_name = domain::json_text_or_empty(answer, "ship_name");
  // Type "Rifter" with own name "Dash" gives "Rifter (Dash)"; without an own name just "Rifter".
  snapshot.ship = own_name.empty() ? type : fmt::format("{} ({})", type, own_name);
}

void read_mail_labels(const json& answer, PilotSnapshot& snapshot) {
  // Set whatever the answer holds, so the optional is empty only when this reader never ran.
  snapshot.unread_mail = json_i64(answer, "total_unread_count");
}

std::vector<int64_t> skill_ids(const json& answer) {
  return ids_of_elements(array_member(answer, "skills"), "skill_id");
}

void read_skills(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  snapshot.total_sp = json_i64(answer, "total_sp");
  snapshot.unallocated_sp = json_i64(answer, "unallocated_sp");
  const json* skills = array_member(answer, "skills");
  if (!skills) return;
  for (const json& skill : *skills) {
    if (!skill.is_object()) continue;
    int64_t id = json_i64(skill, "skill_id");
    // The member to read is chosen per skill. A skill trained to 5 but applied at 4 gets `level` 5
    // and `applied_level` 4, and 4 is what goes into `skill_levels`.
    int32_t applied = narrow(json_i64(skill, domain::applied_skill_level_member(skill)));
    // If a skill id comes twice, the later level wins in the map, while both rows stay in the
    // list.
    snapshot.skill_levels.insert_or_assign(id, applied);
    snapshot.skills.push_back({name_or_id(names, id), narrow(json_i64(skill, "trained_skill_level")),
                               json_i64(skill, "skillpoints_in_skill"), applied});
  }
  // Sorted only once all rows are in, by the shown text, so a skill without a name is placed by
  // the digits of its id.
  std::ranges::stable_sort(snapshot.skills, {}, &SnapshotSkill::name);
}

void read_attributes(const json& answer, PilotSnapshot& snapshot) {
  for (const char* attribute : {"intelligence", "perception", "charisma", "willpower", "memory"}) {
    // Appends all five in this fixed order, whatever order the answer has them in; running it
    // twice would list them twice.
    snapshot.attributes.emplace_back(attribute, json_i64(answer, attribute));
  }
  snapshot.bonus_remaps = narrow(json_i64(answer, "bonus_remaps"));
}

std::vector<int64_t> queue_skill_ids(const json& answer) { return ids_of_elements(&answer, "skill_id"); }

void read_skill_queue(const json& answer, const core::NameMap& names, double now, PilotSnapshot& snapshot) {
  // Finish times before 1970 or unreadable ones leave the queue with no time left.
  double latest_finish = 0;
  for (const json* entry : domain::unfinished_queue_entries(answer, now)) {
    std::string finish = domain::json_text_or_empty(*entry, "finish_date");
    // The latest finish of all entries counts, so the result doesn't depend on the order of the
    // queue.
    if (auto at = domain::parse_esi_datetime(finish)) latest_finish = std::max(latest_finish, *at);
    // `finish` is moved away here, so it has to be parsed before this line.
    snapshot.queue.push_back({name_or_id(names, json_i64(*entry, "skill_id")),
                              narrow(json_i64(*entry, "finished_level")), std::move(finish)});
  }
  // Judged from the whole answer, not from the entries kept above.
  snapshot.queue_paused = domain::skill_queue_state(answer, now) == domain::QueueState::paused;
  // With `now` 1000 and finishes at 1600 and 4600 this gives (4600 - 1000) / 60 = 60 minutes. A
  // latest finish at or before `now` leaves the default 0, which `snapshot_alerts` takes as no
  // time known.
  if (latest_finish > now) snapshot.queue_minutes_left = (latest_finish - now) / 60;
}

std::vector<int64_t> clone_ids(const json& answer) {
  std::vector<int64_t> ids;
  if (const json* home = domain::json_member(answer, "home_location")) push_positive(ids, json_i64(*home, "location_id"));
  const json* clones = array_member(answer, "jump_clones");
  if (!clones) return ids;
  for (const json& clone : *clones) {
    if (!clone.is_object()) continue;
    push_positive(ids, json_i64(clone, "location_id"));
    // One list serves places and implants alike, since `read_clones` looks both up in the same
    // name map.
    for (int64_t implant : integer_elements(array_member(clone, "implants"))) push_positive(ids, implant);
  }
  return ids;
}

void read_clones(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  if (const json* home = domain::json_member(answer, "home_location")) {
    if (auto id = domain::json_integer(*home, "location_id")) {
      snapshot.home_location_id = *id;
      // The id is stored even when it is not above 0, but only a positive one gets a name, or its
      // digits when unnamed.
      if (*id > 0) snapshot.home = name_or_id(names, *id);
    }
  }
  const json* clones = array_member(answer, "jump_clones");
  if (!clones) return;
  for (const json& clone : *clones) {
    if (!clone.is_object()) continue;
    JumpCloneRow row;
    auto named = names.find(json_i64(clone, "location_id"));
    // An unnamed place falls back to the clone's own name, which may be empty, and not to the id
    // as the home does.
    row.location = named != names.end() ? named->second : domain::json_text_or_empty(clone, "name");
    if (const json* implants = array_member(clone, "implants")) row.implants = joined_names(names, integer_elements(implants));
    snapshot.jump_clones.push_back(std::move(row));
  }
}

// No filter for positive ids, unlike `clone_ids`.
std::vector<int64_t> implant_ids(const json& answer) { return integer_elements(&answer); }

void read_implants(const json& answer, const core::NameMap& names, PilotSnapshot& snapshot) {
  for (int64_t id : integer_elements(&answer)) snapshot.implants.push_back(name_or_id(names, id));
}

std::vector<PilotAlert> snapshot_alerts(const PilotSnapshot& snapshot) {
  std::vector<PilotAlert> alerts;
  // An empty queue is reported only when its read succeeded; after a failed read it means unknown,
  // and the failure gets its own alert below. The branches exclude each other, so a paused queue
  // never also warns that it runs out.
  if (snapshot.queue.empty() && !snapshot.failure_of("/skillqueue")) {
    alerts.push_back({"bad", "Skill queue is empty."});
  } else if (snapshot.queue_paused) {
    alerts.push_back({"bad", "Skill queue is paused."});
  } else if (snapshot.queue_minutes_left > 0 && snapshot.queue_minutes_left < MINUTES_WORTH_A_WARNING) {
    alerts.push_back(
        {"warn", fmt::format("Skill queue runs out in {}.", base::format_whole_count(snapshot.queue_minutes_left, "minute"))});
  }
  if (snapshot.unallocated_sp > 0) {
    alerts.push_back({"warn", base::format_grouped_number(static_cast<double>(snapshot.unallocated_sp), 0) +
                                  " unallocated SP."});
  }
  if (snapshot.unread_mail && *snapshot.unread_mail > 0) {
    alerts.push_back({"info", fmt::format("{} unread mail.", *snapshot.unread_mail)});
  }
  if (snapshot.bonus_remaps > 0) {
    alerts.push_back({"info", base::format_count(snapshot.bonus_remaps, "attribute remap") + " available."});
  }
  // Reads that failed alike (ESI down) say so once.
  for (const SnapshotFailure& failure : snapshot.failures) {
    PilotAlert alert{"bad", failure.error};
    // Kind and text are both compared. Three reads that failed with the same text give one alert,
    // and a fourth with another text adds a second.
    if (std::ranges::find(alerts, alert) == alerts.end()) alerts.push_back(std::move(alert));
  }
  return alerts;
}

}  // namespace brelvix::app
