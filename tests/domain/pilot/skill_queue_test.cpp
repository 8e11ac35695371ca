/*
 * Checks how a skill queue answer is reduced to the entries still to train and from them to empty,
 * paused or training. Both functions get the same fixed time, so finished entries that ESI still
 * lists drop out of each.
 */
#include "domain/pilot/skill_queue.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

constexpr double NOW = 1787054400;  // 2026-08-18T12:00:00Z

struct QueueCase {
  const char* answer;
  QueueState want;
  size_t unfinished;
};

TEST(SkillQueueState, OnlyTheSkillsStillToTrainCount) {
  // A finish date equal to NOW is already finished. One dated entry is enough for training, while
  // an empty date counts as none. A date that can't be read still counts as a date, so the entry
  // is unfinished and training.
  const QueueCase cases[] = {
      {"[]", QueueState::empty, 0},
      {"{}", QueueState::empty, 0},
      {R"([{"skill_id":1},{"skill_id":2,"finish_date":""}])", QueueState::paused, 2},
      {R"([{"skill_id":1},{"skill_id":2,"finish_date":"2026-08-19T00:00:00Z"}])", QueueState::training, 2},
      {R"([{"skill_id":1,"finish_date":"2026-08-16T09:00:00Z"},{"skill_id":2,"finish_date":"2026-08-18T12:00:00Z"}])",
       QueueState::empty, 0},
      {R"([{"skill_id":1,"finish_date":"2026-08-18T11:00:00Z"},{"skill_id":2,"finish_date":"2026-08-18T13:30:00Z"}])",
       QueueState::training, 1},
      {R"([{"skill_id":1,"finish_date":"2026-08-17T10:00:00Z"},{"skill_id":2}])", QueueState::paused, 1},
      {R"([{"skill_id":1,"finish_date":"soon"}])", QueueState::training, 1},
      {R"([7, "x"])", QueueState::empty, 0},
  };
  for (const QueueCase& c : cases) {
    nlohmann::json answer = nlohmann::json::parse(c.answer);
    EXPECT_EQ(skill_queue_state(answer, NOW), c.want) << c.answer;
    EXPECT_EQ(unfinished_queue_entries(answer, NOW).size(), c.unfinished) << c.answer;
  }
}

}  // namespace
}  // namespace brelvix::domain
