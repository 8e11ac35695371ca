// The link record: expiry, the type code, signatures, note markers and mass tallies.
#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {
namespace {

struct ExpiryCase {
  double first_seen, life;
  std::optional<double> eol_at;
  double want;
};
// The earlier of two times wins. An end of life noted at 50000 gives 50000 + 14400 = 64400, but
// one noted at 85000 would give 99400, so the normal end at 1000 + 86400 = 87400 holds.
constexpr ExpiryCase kExpiries[] = {
    {1000, 86400, std::nullopt, 87400},
    {1000, 86400, 50000, 64400},
    {1000, 86400, 85000, 87400},
    {1000, 57600, std::nullopt, 58600},
};

TEST(WhLinkExpiry, LifeFromFirstSeenOrFourHoursAfterEndOfLife) {
  for (const auto& c : kExpiries) {
    WhLink link = testing::link(1, 2);
    link.first_seen = c.first_seen;
    link.life = c.life;
    link.eol_at = c.eol_at;
    EXPECT_DOUBLE_EQ(link.expires_at(), c.want) << c.eol_at.value_or(-1);
    // The moment of expiry itself no longer counts as live, so code that compares times must treat
    // the end as exclusive.
    EXPECT_TRUE(link.live_at(c.want - 0.001));
    EXPECT_FALSE(link.live_at(c.want));
  }
}

TEST(LinkKey, SmallerIdFirst) {
  EXPECT_EQ(link_key(9, 3), (LinkKey{3, 9}));
  EXPECT_EQ(link_key(3, 9), (LinkKey{3, 9}));
}

class SetCode : public ::testing::Test {
 protected:
  // Lifetimes here are in minutes, while a link's life is in seconds. Z000 and Y000 cover a
  // lifetime of 0 and an unknown one, neither of which may overwrite the life.
  SetCode() {
    map.wh_types["B274"] = {"B274", 1, 7, 1440, 2e9, 3e8};
    map.wh_types["K162"] = {"K162", 2, std::nullopt, 960, {}, {}};
    map.wh_types["Z000"] = {"Z000", 3, 4, 0, {}, {}};
    map.wh_types["Y000"] = {"Y000", 4, 5, std::nullopt, {}, {}};
  }
  StarMap map;
  WhLink fresh = testing::link(1, 2);
};

TEST_F(SetCode, UnknownCodeChangesNothing) {
  // Comparing the whole record with an untouched copy shows that an unknown code leaves not only
  // the code but also the life and all other compared fields alone.
  WhLink link = fresh;
  link.set_code("b274", map);
  EXPECT_EQ(link, fresh);
  link.set_code("B274", StarMap{});
  EXPECT_EQ(link, fresh);
}

TEST_F(SetCode, KnownCodeSetsTheTypeAndItsLifetime) {
  WhLink link = fresh;
  // The calls build on each other: B274 sets 1440 * 60 = 86400 seconds, and the two later codes
  // must change the code while keeping that life.
  link.set_code("B274", map);
  EXPECT_EQ(link.code, "B274");
  EXPECT_DOUBLE_EQ(link.life, 86400);
  link.set_code("Y000", map);
  EXPECT_EQ(link.code, "Y000");
  EXPECT_DOUBLE_EQ(link.life, 86400) << "unknown lifetime keeps life";
  link.set_code("Z000", map);
  EXPECT_EQ(link.code, "Z000");
  EXPECT_DOUBLE_EQ(link.life, 86400) << "lifetime 0 keeps life";
}

TEST_F(SetCode, TypeWithoutTargetNeverReplacesAKnownCode) {
  WhLink link = fresh;
  link.set_code("K162", map);
  EXPECT_EQ(link.code, "K162");
  EXPECT_DOUBLE_EQ(link.life, 960 * 60);
  // The code is set directly here to get a link with a known type. K162 could fill the empty code
  // above, but it says nothing about where the hole leads, so it must not displace B274.
  link.code = "B274";
  link.set_code("K162", map);
  EXPECT_EQ(link.code, "B274");
}

TEST(WhLinkEdits, SignatureGoesToItsSide) {
  WhLink link = testing::link(10, 20);
  link.set_sig(10, "ABC-123");
  link.set_sig(20, "DEF-456");
  EXPECT_EQ(link.sig_a, "ABC-123");
  EXPECT_EQ(link.sig_b, "DEF-456");
  // An id that is neither end lands on side b and overwrites what was there, so a caller must pass
  // one of the link's own two systems.
  link.set_sig(99, "GHI-789");
  EXPECT_EQ(link.sig_b, "GHI-789");
}

TEST(WhLinkEdits, ProbablyCollapsedNeverHidesAKeptSide) {
  WhLink link = testing::link(1, 2);
  // Either marker replaces a note the user wrote. Between the markers wh-gone is the stronger one,
  // so marking the link as probably collapsed afterwards has no effect.
  link.note = "my note";
  link.mark_probably_collapsed();
  EXPECT_EQ(link.note, "probably-collapsed");
  link.mark_gone();
  EXPECT_EQ(link.note, "wh-gone");
  link.mark_probably_collapsed();
  EXPECT_EQ(link.note, "wh-gone");
}

TEST(LiveLinksWithoutGone, DropsOnlyTheExactMarker) {
  std::vector<WhLink> links;
  for (const char* note : {"wh-gone", "wh-gone ", "WH-GONE", "", "probably-collapsed"}) {
    // The size is read before the push, so the far ends run from 2 to 6 and each link gets its own
    // key.
    links.push_back(testing::link(1, static_cast<int64_t>(links.size()) + 2));
    links.back().note = note;
  }
  auto kept = live_links_without_gone(links);
  // Of the five notes only the exact marker goes. A trailing space or capitals make it ordinary
  // text, and the rest keep their order.
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].note, "wh-gone ");
  EXPECT_EQ(kept[1].note, "WH-GONE");
}

TEST(LinkMassTally, SumsAndCountsTheShips) {
  std::vector<double> masses{1.5e7, 2.5e7};
  auto tally = LinkMassTally::make(masses, 2e9, 3e8);
  EXPECT_DOUBLE_EQ(tally.mass_through, 4e7);
  EXPECT_EQ(tally.ship_count, 2u);
  EXPECT_EQ(tally.total_mass, 2e9);
  // No ships gives a count and a mass of zero, so a caller needs no special case for an unused
  // hole.
  auto empty = LinkMassTally::make({}, std::nullopt, std::nullopt);
  EXPECT_EQ(empty.ship_count, 0u);
  EXPECT_DOUBLE_EQ(empty.mass_through, 0);
}

}  // namespace
}  // namespace brelvix::domain
