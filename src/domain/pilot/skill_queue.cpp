/*
 * Reads a skill queue answer in two steps: entries whose finish date has passed are dropped, then
 * the state is judged from what remains. Both public functions share that filter, so a list and a
 * state taken with the same `now` agree.
 */
#include "domain/pilot/skill_queue.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

bool has_finish_date(const nlohmann::json* entry) {
  const std::string* finish = json_text(*entry, "finish_date");
  return finish && !finish->empty();
}

// A date that can't be read is not known to have passed: the entry still counts.
bool finished_by(const nlohmann::json& entry, double now) {
  const std::string* finish = json_text(entry, "finish_date");
  if (!finish) return false;
  auto at = parse_esi_datetime(*finish);
  return at && *at <= now;
}

}  // namespace

std::vector<const nlohmann::json*> unfinished_queue_entries(const nlohmann::json& answer, double now) {
  std::vector<const nlohmann::json*> entries;
  if (!answer.is_array()) return entries;
  for (const nlohmann::json& entry : answer) {
    // The pointers lead into `answer`, which must outlive the result and stay unchanged.
    if (entry.is_object() && !finished_by(entry, now)) entries.push_back(&entry);
  }
  return entries;
}

QueueState skill_queue_state(const nlohmann::json& answer, double now) {
  std::vector<const nlohmann::json*> entries = unfinished_queue_entries(answer, now);
  if (entries.empty()) return QueueState::empty;
  // One dated entry is enough for training. Any non-empty text counts as a date here, even one
  // that can't be parsed.
  return std::ranges::any_of(entries, has_finish_date) ? QueueState::training : QueueState::paused;
}

}  // namespace brelvix::domain
