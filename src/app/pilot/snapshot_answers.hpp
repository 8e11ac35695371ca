// Readers of the eleven ESI answers a pilot snapshot is built from. Each takes the answer as
// ESI sent it and, where the answer names ids, the names looked up for them (the `*_ids`
// function says which); they never fail: a member of the wrong kind keeps the field's default.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/pilot/pilot_snapshot.hpp"
#include "core/esi/name_resolution.hpp"

namespace brelvix::app {

// GET /characters/{id}: the corporation and alliance ids above 0.
std::vector<int64_t> public_record_ids(const nlohmann::json& answer);
void read_public_record(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

// `now` in Unix seconds, for a session the daily downtime ended.
void read_online(const nlohmann::json& answer, double now, PilotSnapshot& snapshot);
void read_wallet(const nlohmann::json& answer, PilotSnapshot& snapshot);

// /location: `station_id` when it is an integer, else `structure_id`.
int64_t location_place_id(const nlohmann::json& answer);
// Sets `system_id`, and `location` from the names (the id in decimal when unnamed).
void read_location(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

std::vector<int64_t> ship_ids(const nlohmann::json& answer);
void read_ship(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

void read_mail_labels(const nlohmann::json& answer, PilotSnapshot& snapshot);

std::vector<int64_t> skill_ids(const nlohmann::json& answer);
void read_skills(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

void read_attributes(const nlohmann::json& answer, PilotSnapshot& snapshot);

std::vector<int64_t> queue_skill_ids(const nlohmann::json& answer);
// Only the skills still to train by `now` (Unix seconds) are queued; the minutes left count from it.
void read_skill_queue(const nlohmann::json& answer, const core::NameMap& names, double now, PilotSnapshot& snapshot);

// /clones: the home, each clone's place and every implant of every clone.
std::vector<int64_t> clone_ids(const nlohmann::json& answer);
void read_clones(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

std::vector<int64_t> implant_ids(const nlohmann::json& answer);
void read_implants(const nlohmann::json& answer, const core::NameMap& names, PilotSnapshot& snapshot);

// The alerts of a snapshot whose reads are done, in their order: the queue, unallocated SP,
// unread mail, remaps, then one per failed read.
std::vector<PilotAlert> snapshot_alerts(const PilotSnapshot& snapshot);

}  // namespace brelvix::app
