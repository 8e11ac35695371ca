// How dangerous a route is, from the recent ship kills along it and the known gank systems:
// a one-word rating, the kill total and the sentences that say why. The caller finds the
// route and the kills; these functions only judge.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelvix::domain {

// One system of the route in travel order, the start first.
struct RouteSystem {
  std::string name;
  int64_t system_id = 0;
  double security = 0;
};

struct RouteStep {
  std::string name;
  int64_t system_id = 0;
  double security = 0;
  int32_t kills = 0;
  // Exactly "Uedama" or "Sivala".
  bool gank = false;
};

struct RouteVerdict {
  // "bad", "warn" or "good".
  std::string word;
  std::string text;
  friend bool operator==(const RouteVerdict&, const RouteVerdict&) = default;
};

struct RouteJudgement {
  std::vector<RouteStep> steps;
  // Never empty.
  std::vector<RouteVerdict> verdicts;
};

// `recent_kills`: ships killed recently by system; a system missing counts 0.
RouteJudgement route_verdict_text(std::span<const RouteSystem> route,
                                  const std::unordered_map<int64_t, int32_t>& recent_kills);

// Every step's security counts; kills and gank marks only on the inner steps, since the pilot
// starts or stops at the ends.
std::string_view rate_route_security(std::span<const RouteStep> steps);

// Over all steps, the ends included.
int32_t route_kill_total(std::span<const RouteStep> steps);

}  // namespace brelvix::domain
