// How a pilot's skill queue reads, as ESI answers it. ESI keeps the skills that finished while
// the pilot was logged off, with their past finish dates, until the pilot next logs in (the
// server works the queue out only then), so a queue that ran out still lists them. Pure.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// The entries still to train, in ESI's order: every object element but those whose finish
// date is at or before `now` (Unix seconds). None for an answer that is no array.
std::vector<const nlohmann::json*> unfinished_queue_entries(const nlohmann::json& answer, double now);

enum class QueueState { training, paused, empty };

// Empty without an entry still to train; paused when none of those has a finish date.
QueueState skill_queue_state(const nlohmann::json& answer, double now);

}  // namespace brelvix::domain
