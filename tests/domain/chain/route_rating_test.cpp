// Route safety: the rating word, the kill total and the sentences that say why.
#include <gtest/gtest.h>

#include "domain/chain/route_rating.hpp"

namespace brelvix::domain {
namespace {

using Kills = std::unordered_map<int64_t, int32_t>;

// Systems 1..n, all high-sec unless named otherwise.
std::vector<RouteSystem> route(std::vector<std::string> names, std::vector<double> security = {}) {
  std::vector<RouteSystem> systems;
  // Ids count from 1, so a kill entry {2, 7} means seven ships in the second system named. A
  // security list shorter than the names leaves the others at 0.9.
  for (size_t i = 0; i < names.size(); ++i)
    systems.push_back({names[i], static_cast<int64_t>(i) + 1, i < security.size() ? security[i] : 0.9});
  return systems;
}

// The rating and the verdicts are expected separately because they may disagree: a quiet gank
// system as the destination rates "good" but still gets a "warn" sentence.
struct RatingCase {
  const char* what;
  std::vector<RouteSystem> systems;
  Kills kills;
  const char* rating;
  std::vector<RouteVerdict> verdicts;
};

const std::string QUIET = "Quiet route: no recent ship kills along the way.";

TEST(RouteRating, WordsAndVerdicts) {
  // Kills at either end don't rate the route, so 50 at the destination is still "good". Between
  // the ends, 2 kills are quiet, 7 warn and 8 are bad, while low-sec is bad even at the start. A
  // gank system with recent kills appears in the sentence on dying ships and loses the one calling
  // it quiet. Its name must match exactly, including case and blanks. Several verdicts come in a
  // set order: security, kills, gank systems.
  const RatingCase cases[] = {
      {"low-sec start", route({"Amamake", "B", "C"}, {0.4, 0.9, 0.9}), {}, "bad",
       {{"bad", "Leaves high-sec: Amamake."}}},
      {"two systems, kills at the end", route({"A", "B"}), {{2, 50}}, "good", {{"good", QUIET}}},
      {"inner kills 7", route({"A", "B", "C"}), {{2, 7}}, "warn",
       {{"warn", "Ships dying in the last hour: B (7 ships)."}}},
      {"inner kills 8", route({"A", "B", "C"}), {{2, 8}}, "bad",
       {{"bad", "Ships dying in the last hour: B (8 ships)."}}},
      {"inner kills 2", route({"A", "B", "C"}), {{2, 2}}, "good", {{"good", QUIET}}},
      {"quiet Uedama inside", route({"A", "Uedama", "C"}), {}, "warn",
       {{"warn", "Known gank system on the way: Uedama. Quiet now; don't autopilot."}}},
      {"busy Uedama inside", route({"A", "Uedama", "C"}), {{2, 5}}, "warn",
       {{"warn", "Ships dying in the last hour: Uedama (5 ships)."}}},
      {"quiet gank destination", route({"A", "B", "Sivala"}), {}, "good",
       {{"warn", "Known gank system on the way: Sivala. Quiet now; don't autopilot."}}},
      {"not quite Uedama", route({"A", "uedama", "Uedama ", "D"}), {}, "good", {{"good", QUIET}}},
      {"all three", route({"A", "Uedama", "C", "Tama"}, {0.9, 0.9, 0.9, 0.3}), {{3, 4}}, "bad",
       {{"bad", "Leaves high-sec: Tama."},
        {"warn", "Ships dying in the last hour: C (4 ships)."},
        {"warn", "Known gank system on the way: Uedama. Quiet now; don't autopilot."}}},
  };
  for (const auto& c : cases) {
    // The steps built here, with the kills already joined to the systems, are what the rating
    // below works on.
    RouteJudgement judged = route_verdict_text(c.systems, c.kills);
    EXPECT_EQ(rate_route_security(judged.steps), c.rating) << c.what;
    EXPECT_EQ(judged.verdicts, c.verdicts) << c.what;
  }
}

TEST(RouteRating, DyingListsTheFiveBusiestMostFirst) {
  // The names carry their kill counts. Six inner systems qualify for a list of five, and K3a and
  // K3b tie for the last place; K3a, earlier on the route, gets it.
  auto systems = route({"S", "K3a", "K9", "K3b", "K4", "K5", "K6", "E"});
  Kills kills{{2, 3}, {3, 9}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
  RouteJudgement judged = route_verdict_text(systems, kills);
  ASSERT_EQ(judged.verdicts.size(), 1u);
  // The sentence is "bad" because K9's nine kills reach the limit of eight.
  EXPECT_EQ(judged.verdicts[0],
            (RouteVerdict{"bad", "Ships dying in the last hour: K9 (9 ships), K6 (6 ships), K5 (5 ships), "
                                 "K4 (4 ships), K3a (3 ships)."}));
}

TEST(RouteRating, KillTotalCountsTheEnds) {
  // The total takes in the ends, unlike the rating: 4 + 1 + 50 = 55. The kills in system 99 are
  // left out because it isn't on the route.
  RouteJudgement judged = route_verdict_text(route({"A", "B", "C"}), {{1, 4}, {2, 1}, {3, 50}, {99, 7}});
  EXPECT_EQ(route_kill_total(judged.steps), 55);
  ASSERT_EQ(judged.steps.size(), 3u);
  EXPECT_EQ(judged.steps[2].kills, 50);
  EXPECT_EQ(route_kill_total({}), 0);
}

}  // namespace
}  // namespace brelvix::domain
