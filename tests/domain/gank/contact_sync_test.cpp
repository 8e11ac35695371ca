/*
 * Checks the two steps around writing contacts: changes are grouped so that contacts with the same
 * standing go together, and the standings on fetched contact pages are merged into a map, limited
 * to the tracked ids.
 */
#include "domain/gank/contact_sync.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

TEST(GroupContactsByStanding, OneGroupPerStandingLowestFirst) {
  std::vector<ContactChange> changes = {{5, -10}, {7, -5}, {9, -10}};
  std::vector<StandingGroup> want = {{-10, {5, 9}}, {-5, {7}}};
  EXPECT_EQ(group_contacts_by_standing(changes), want);
  EXPECT_TRUE(group_contacts_by_standing({}).empty());
}

TEST(CollectTrackedContactStandings, ReadsWholeStandingsOfTrackedContacts) {
  std::vector<json> pages = {
      json::parse(R"([{"contact_id": 1, "standing": -7.5}, {"contact_id": 2, "standing": 5.5},
                      {"contact_id": 3, "standing": 10}, {"contact_id": 0, "standing": 1},
                      {"contact_id": -4, "standing": 1}, {"contact_id": 4.0, "standing": 1},
                      {"contact_id": 5, "standing": "high"}, {"contact_id": 6}, 17,
                      {"contact_id": 7, "standing": 1e300}])"),
      json::parse(R"({"contact_id": 8, "standing": 1})"),
      json::parse(R"([{"contact_id": 3, "standing": -2.4}])"),
  };
  std::map<int64_t, int32_t> standings = {{99, -10}};
  collect_tracked_contact_standings(pages, {1, 2, 3, 4, 5, 6, 7, 8, 99, -4, 0}, standings);
  // Halves round away from zero: -7.5 gives -8 and 5.5 gives 6. Contact 3 takes the later page's
  // value, a missing or non-number standing reads as 0, and 1e300 is held at the int32 limit. Ids
  // 0, -4 and 4.0 are refused though tracked or nearly so, 8 sits on a page that is no array, and
  // 99 keeps its earlier value.
  std::map<int64_t, int32_t> want = {{1, -8},  {2, 6},  {3, -2},         {5, 0},
                                     {6, 0},   {7, std::numeric_limits<int32_t>::max()},
                                     {99, -10}};
  EXPECT_EQ(standings, want);
}

}  // namespace
}  // namespace brelvix::domain
