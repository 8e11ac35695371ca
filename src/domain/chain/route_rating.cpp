/*
 * Turns a route and its recent kills into steps and judges them twice, as verdict sentences and as
 * a single rating word. route_verdict_text builds the steps; the rating and the kill total read a
 * finished list of them. Both judgements share the thresholds below and look at security on the
 * whole route and at kills on the inner steps. They differ on gank systems: the sentences also
 * name one at either end, the rating ignores it there.
 */
#include "domain/chain/route_rating.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::domain {
namespace {

constexpr double HIGH_SEC = 0.45;
constexpr int32_t DYING_KILLS = 3;
constexpr int32_t BAD_KILLS = 8;
constexpr size_t DYING_LISTED = 5;

bool is_gank_system(std::string_view name) { return name == "Uedama" || name == "Sivala"; }

// Four steps give the second and third. Below three there is nothing between the ends, and below
// two the unsigned size() - 2 would wrap round.
std::span<const RouteStep> inner(std::span<const RouteStep> steps) {
  return steps.size() < 3 ? std::span<const RouteStep>{} : steps.subspan(1, steps.size() - 2);
}

std::string joined_names(const std::vector<const RouteStep*>& steps) {
  std::string text;
  for (const RouteStep* step : steps) {
    if (!text.empty()) text += ", ";
    text += step->name;
  }
  return text;
}

std::vector<RouteStep> make_steps(std::span<const RouteSystem> route,
                                  const std::unordered_map<int64_t, int32_t>& recent_kills) {
  std::vector<RouteStep> steps;
  steps.reserve(route.size());
  for (const RouteSystem& system : route) {
    auto kills = recent_kills.find(system.system_id);
    steps.push_back({system.name, system.system_id, system.security, kills == recent_kills.end() ? 0 : kills->second,
                     is_gank_system(system.name)});
  }
  return steps;
}

}  // namespace

RouteJudgement route_verdict_text(std::span<const RouteSystem> route,
                                  const std::unordered_map<int64_t, int32_t>& recent_kills) {
  // The vectors below hold pointers into judged.steps, so that vector must not grow or be
  // reordered while they are in use.
  RouteJudgement judged{make_steps(route, recent_kills), {}};
  std::vector<const RouteStep*> low, dying, quiet_gank;
  for (const RouteStep& step : judged.steps) {
    if (step.security < HIGH_SEC) low.push_back(&step);
    // A gank system with 2 kills gets the quiet sentence; with 3 it is left to the list of dying
    // ships, if it is an inner high-sec step.
    if (step.gank && step.kills < DYING_KILLS) quiet_gank.push_back(&step);
  }
  for (const RouteStep& step : inner(judged.steps)) {
    if (step.security >= HIGH_SEC && step.kills >= DYING_KILLS) dying.push_back(&step);
  }
  if (!low.empty()) judged.verdicts.push_back({"bad", fmt::format("Leaves high-sec: {}.", joined_names(low))});
  if (!dying.empty()) {
    // The sort must come before the cut and before front() is read: kills of 3, 9 and 4 become 9,
    // 4, 3, so the cut drops the lowest counts and the 9 makes the verdict "bad". Equal counts
    // stay in travel order.
    std::stable_sort(dying.begin(), dying.end(), [](auto* x, auto* y) { return x->kills > y->kills; });
    if (dying.size() > DYING_LISTED) dying.resize(DYING_LISTED);
    std::string listed;
    for (const RouteStep* step : dying) {
      if (!listed.empty()) listed += ", ";
      listed += fmt::format("{} ({})", step->name, base::format_count(step->kills, "ship"));
    }
    judged.verdicts.push_back(
        {dying.front()->kills >= BAD_KILLS ? "bad" : "warn", fmt::format("Ships dying in the last hour: {}.", listed)});
  }
  if (!quiet_gank.empty()) {
    judged.verdicts.push_back({"warn", fmt::format("Known gank system on the way: {}. Quiet now; don't autopilot.",
                                                   joined_names(quiet_gank))});
  }
  if (judged.verdicts.empty()) judged.verdicts.push_back({"good", "Quiet route: no recent ship kills along the way."});
  return judged;
}

std::string_view rate_route_security(std::span<const RouteStep> steps) {
  if (std::ranges::any_of(steps, [](const RouteStep& s) { return s.security < HIGH_SEC; })) return "bad";
  bool warn = false;
  for (const RouteStep& step : inner(steps)) {
    if (step.kills >= BAD_KILLS) return "bad";
    // Only noted, not returned, because a later step may still reach BAD_KILLS: kills of 3 and
    // then 8 rate "bad".
    if (step.kills >= DYING_KILLS || step.gank) warn = true;
  }
  return warn ? "warn" : "good";
}

int32_t route_kill_total(std::span<const RouteStep> steps) {
  // Summed in 64 bits so that large counts can't overflow, then clamped to the 32-bit range of the
  // result.
  int64_t total = 0;
  for (const RouteStep& step : steps) total += step.kills;
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace brelvix::domain
