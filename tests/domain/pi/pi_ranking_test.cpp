/*
 * Checks how candidate systems are filtered, valued, sorted and merged into one list. Candidates
 * first have to meet a minimum security and a jump limit; the rest are valued through the pilots,
 * rates and chains of one context, and those that earn nothing drop out. The player's own systems
 * are then merged with the best of the ranking, after the test has sorted both lists.
 */
#include "domain/pi/pi_ranking.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t FIRST = 30000001;

// System FIRST + i earns 1000 + 10 i a day on each Barren planet: its own extraction rate keys a
// chain of its own, untaxed (low security, no owner's tax) and hauled nowhere.
struct Finder {
  PricedChainMap chains;
  PiRatesMap rates;
  std::vector<PiCandidate> candidates;
  IndustrySettings courier;
  std::vector<PiPilotEntry> pilots{{4, 1, 0}};

  explicit Finder(int systems) {
    for (int i = 0; i < systems; ++i) add(0.2, std::nullopt);
  }
  PiCandidate& add(double security, std::optional<uint32_t> jumps) {
    const int64_t i = static_cast<int64_t>(candidates.size());
    PiSystemRates& terms = rates[FIRST + i];
    // The rate is part of the chain's key, so 100 + i keeps the systems apart; with a shared rate,
    // a later system would overwrite the chain of an earlier one.
    terms.per_head = 100.0 + static_cast<double>(i);
    terms.security = 0.2;
    terms.hub_jumps = 0;
    PricedChain chain;
    chain.name = "Goods";
    chain.units = 1;
    chain.revenue = 1000.0 + 10.0 * static_cast<double>(i);
    chain.tier = 0;
    chains[{terms.per_head, 4, "Barren"}] = {chain};
    // The security passed in goes to the candidate, for the filter, while the rates keep 0.2, so a
    // case at 0.9 brings no customs charge into the value.
    return candidates.emplace_back(PiCandidate{{"Barren"}, jumps, FIRST + i, security});
  }
  PiScoreContext context() const { return {pilots, rates, chains, courier}; }
};

std::vector<int64_t> ids_of(const std::vector<PiSystemScore>& scores) {
  std::vector<int64_t> ids;
  for (const PiSystemScore& score : scores) ids.push_back(score.system_id - FIRST);
  return ids;
}

struct FilterCase {
  const char* what;
  double security;
  std::optional<uint32_t> jumps;
  double min_security;
  PiJumpLimit limit;
  bool ranked;
};

// The minimum is compared with the security as shown, to one decimal, where a small positive value
// becomes 0.1 and not 0.0. The jump limit is inclusive.
TEST(RankPiCandidates, ShownSecurityAndDistanceFromHome) {
  const FilterCase cases[] = {
      {"0.04 shows as 0.1", 0.04, std::nullopt, 0.1, {}, true},
      {"0.449 shows as 0.4", 0.449, std::nullopt, 0.5, {}, false},
      {"0.45 shows as 0.5", 0.45, std::nullopt, 0.5, {}, true},
      {"null security at a minimum of -1", -0.9, std::nullopt, -1, {}, true},
      {"16 jumps with a limit of 15", 0.9, 16, 0.5, 15, false},
      {"15 jumps with a limit of 15", 0.9, 15, 0.5, 15, true},
      {"no route from home under a limit", 0.9, std::nullopt, 0.5, 15, false},
      {"no route from home without a limit", 0.9, std::nullopt, 0.5, {}, true},
  };
  for (const FilterCase& c : cases) {
    Finder finder(0);
    finder.add(c.security, c.jumps);
    auto scores = rank_pi_candidates(finder.candidates, c.min_security, c.limit, finder.context());
    EXPECT_EQ(scores.size(), c.ranked ? 1u : 0u) << c.what;
  }
}

TEST(RankPiCandidates, ASystemThatEarnsNothingIsNotRanked) {
  Finder finder(2);
  // The first key must be the smallest rate, 100, for this to hit system 0; system 1 then remains
  // with 1000 + 10 = 1010.
  finder.chains.begin()->second.front().revenue = 0;
  auto scores = rank_pi_candidates(finder.candidates, -1, {}, finder.context());
  EXPECT_EQ(ids_of(scores), (std::vector<int64_t>{1}));
  EXPECT_DOUBLE_EQ(scores[0].isk_per_day, 1010);
}

TEST(MergePiScores, TheBest40AndThePlayersOwnSystemsBestFirst) {
  Finder finder(45);
  std::vector<PiSystemScore> ranked = rank_pi_candidates(finder.candidates, -1, {}, finder.context());
  sort_pi_scores(ranked);
  ASSERT_EQ(ranked.size(), 45u);
  // Sorted best first, ranked[i] is system 44 - i, so ranked[42] is system 2 and ranked[14] is
  // system 30.
  EXPECT_EQ(ranked.front().system_id, FIRST + 44);

  // The player's own: system 2 (outside the best 40) and system 30 (inside).
  std::vector<PiSystemScore> own = {ranked[42], ranked[14]};
  sort_pi_scores(own);
  std::vector<PiSystemScore> merged = merge_pi_scores(ranked, own);
  // 40 from the ranking and 2 of the player's own, less system 30, which is in both, make 41.
  ASSERT_EQ(merged.size(), 41u);
  EXPECT_EQ(merged.front().system_id, FIRST + 44);
  EXPECT_EQ(merged[39].system_id, FIRST + 5);
  EXPECT_EQ(merged.back().system_id, FIRST + 2);
}

// Systems 2 and 4 tie at 9, and 1 and 3 at 5; a sort that isn't stable could swap either pair.
TEST(SortPiScores, EqualValuesKeepTheirOrder) {
  std::vector<PiSystemScore> scores = {{1, 5, 1}, {2, 9, 1}, {3, 5, 1}, {4, 9, 1}};
  sort_pi_scores(scores);
  std::vector<int64_t> ids;
  for (const PiSystemScore& score : scores) ids.push_back(score.system_id);
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 4, 1, 3}));
}

// The result is a set, so two spellings of Jita count once, and an unknown name is passed over.
TEST(SelectPiSystems, NamesMatchInAnyAsciiCase) {
  PiSystemsMap systems{{30000142, {"Jita", 0.9, {}}}, {30002187, {"Amarr", 1.0, {}}}, {30000144, {"Perimeter", 0.9, {}}}};
  const std::vector<std::string> names{"jita", "AMARR", "Jita", "Nowhere"};
  EXPECT_EQ(select_pi_systems(names, systems), (std::unordered_set<int64_t>{30000142, 30002187}));
  EXPECT_TRUE(select_pi_systems({}, systems).empty());
}

}  // namespace
}  // namespace brelvix::domain
