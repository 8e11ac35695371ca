/*
 * Scores the candidates that pass the filters, orders scores and builds the finder's list from
 * them. Ranking keeps candidate order, so its result has to go through the sort before the merge,
 * which simply takes the front of what it is given. The name lookup walks ids in ascending order,
 * so its answer is the same on each run.
 */
#include "domain/pi/pi_ranking.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

// A shown security a hair under the minimum from floating-point noise still passes.
constexpr double SECURITY_SLACK = 0.000000001;

}  // namespace

std::vector<PiSystemScore> rank_pi_candidates(std::span<const PiCandidate> candidates, double min_security,
                                              PiJumpLimit jump_limit, const PiScoreContext& context) {
  std::vector<PiSystemScore> scores;
  for (const PiCandidate& candidate : candidates) {
    // With a minimum of 0.5 the test is against 0.499999999, so a shown 0.5 stored slightly low
    // stays in.
    if (shown_security(candidate.security) < min_security - SECURITY_SLACK) continue;
    // An engaged limit of 0 admits only candidates 0 jumps away; "any distance" has to arrive as
    // an empty optional.
    if (jump_limit && (!candidate.jumps_from_home || *candidate.jumps_from_home > *jump_limit)) continue;
    if (auto score = score_pi_system(context, candidate)) scores.push_back(*score);
  }
  return scores;
}

void sort_pi_scores(std::vector<PiSystemScore>& scores) {
  std::stable_sort(scores.begin(), scores.end(),
                   [](const PiSystemScore& a, const PiSystemScore& b) { return a.isk_per_day > b.isk_per_day; });
}

std::vector<PiSystemScore> merge_pi_scores(std::span<const PiSystemScore> ranked,
                                           std::span<const PiSystemScore> own) {
  // The smaller of the two counts keeps the end iterator inside a list shorter than
  // PI_FINDER_BEST.
  std::vector<PiSystemScore> merged(ranked.begin(), ranked.begin() + std::min(ranked.size(), PI_FINDER_BEST));
  for (const PiSystemScore& score : own) {
    // The search covers entries appended by this loop too, so a system repeated in `own` is added
    // once.
    bool listed = std::any_of(merged.begin(), merged.end(),
                              [&](const PiSystemScore& entry) { return entry.system_id == score.system_id; });
    if (!listed) merged.push_back(score);
  }
  sort_pi_scores(merged);
  return merged;
}

std::unordered_set<int64_t> select_pi_systems(std::span<const std::string> names, const PiSystemsMap& systems) {
  std::unordered_set<int64_t> selected;
  const std::vector<int64_t> ids = pi_system_ids_in_order(systems);
  for (const std::string& name : names) {
    auto match = std::find_if(ids.begin(), ids.end(),
                              [&](int64_t id) { return base::equals_ignore_ascii_case(systems.at(id).name, name); });
    // A name without a match is passed over silently, and repeated names collapse in the set.
    if (match != ids.end()) selected.insert(*match);
  }
  return selected;
}

std::vector<int64_t> pi_system_ids_in_order(const PiSystemsMap& systems) {
  std::vector<int64_t> ids;
  ids.reserve(systems.size());
  for (const auto& [id, system] : systems) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace brelvix::domain
