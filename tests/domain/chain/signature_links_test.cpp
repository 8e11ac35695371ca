// Which signature names a link, how a paste ties its wormholes to the links of the system and
// marks exit sides, and which links a paste shows collapsed or back.
#include "domain/chain/signature_links.hpp"

#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

using testing::add_system;
using testing::link;

// The ids rise from HIGH to C5 and a link key puts the smaller id first, so side a of a link
// between two of these is the one named earlier here. In a link of HIGH and C3, C3's signature is
// therefore sig_b, and in a link of C3 and C5 it is sig_a.
constexpr int64_t HIGH = 30000142;
constexpr int64_t LOW = 30002813;
constexpr int64_t C3 = 31000005;
constexpr int64_t C5 = 31000200;

// Builds a row of the group that link picking looks for. An empty code means the hole's type isn't
// known yet, which is what allows a paste to mark it as an exit side.
Signature wormhole(std::string id, std::string code = "") {
  Signature row;
  row.sig_id = std::move(id);
  row.grp = "Wormhole";
  row.code = std::move(code);
  return row;
}

class SignatureLinks : public ::testing::Test {
 protected:
  SignatureLinks() {
    add_system(map, HIGH, 0.9);
    add_system(map, LOW, 0.3);
    add_system(map, C3, -1, 3);
    add_system(map, C5, -1, 5);
    // D845 leads to class 7 and U210 to class 8, the targets that the High-sec and Low-sec picks
    // below match. K162 has no target, and its lifetime is 960 minutes.
    map.wh_types["D845"] = {"D845", 1, 7, 1440, 5e9, 3e8};
    map.wh_types["U210"] = {"U210", 2, 8, 1440, 3e9, 3e8};
    map.wh_types["K162"] = {"K162", 3, std::nullopt, 960, {}, {}};
  }
  StarMap map;
};

TEST_F(SignatureLinks, PicksTheOneFreeWormholeOrTheOneLeadingThere) {
  // The data site row proves that other groups don't count: the wormhole beside it is still the
  // only candidate.
  Signature data{"DDD-000", "Data Site", "", 0, "", "", false};
  std::vector<Signature> one = {wormhole("AAA-111"), data};
  EXPECT_EQ(pick_link_signature(one, {}, "High-sec", map), "AAA-111");
  // Once the only wormhole is in use, nothing is left to pick, even though it is still in the
  // paste.
  std::vector<std::string> used = {"AAA-111"};
  EXPECT_EQ(pick_link_signature(one, used, "High-sec", map), std::nullopt);

  // With several wormholes free, the code decides, and exactly one must lead to the wanted class.
  // The uncoded CCC-333 neither blocks a match nor serves as a fallback, so Null-sec finds
  // nothing.
  std::vector<Signature> coded = {wormhole("AAA-111", "D845"), wormhole("BBB-222", "U210"), wormhole("CCC-333")};
  EXPECT_EQ(pick_link_signature(coded, {}, "High-sec", map), "AAA-111");
  EXPECT_EQ(pick_link_signature(coded, {}, "Low-sec", map), "BBB-222");
  EXPECT_EQ(pick_link_signature(coded, {}, "Null-sec", map), std::nullopt);
  // A second D845 makes the High-sec choice ambiguous, and the answer is then nothing instead of
  // the first match.
  coded.push_back(wormhole("EEE-555", "D845"));
  EXPECT_EQ(pick_link_signature(coded, {}, "High-sec", map), std::nullopt) << "two lead to high-sec";
}

TEST_F(SignatureLinks, AnUncodedHoleInWormholeSpaceLeadingOutIsAnExitSide) {
  std::vector<WhLink> links = {link(HIGH, C3)};
  auto ties = tie_signatures_to_links(C3, links, std::vector{wormhole("AAA-111")}, map, 0);
  ASSERT_EQ(ties.size(), 1u);
  // Marking the exit side goes with writing the code: the link takes K162 and that type's
  // lifetime, 960 minutes turned into 57600 seconds.
  EXPECT_TRUE(ties[0].marks_exit_side);
  EXPECT_EQ(ties[0].link.sig_b, "AAA-111");
  EXPECT_EQ(ties[0].link.code, "K162");
  EXPECT_EQ(ties[0].link.life, 960 * 60);

  auto coded = tie_signatures_to_links(C3, links, std::vector{wormhole("AAA-111", "D845")}, map, 0);
  ASSERT_EQ(coded.size(), 1u);
  EXPECT_FALSE(coded[0].marks_exit_side) << "a typed code stays";
  EXPECT_EQ(coded[0].link.code, "D845");

  // The same link pasted from HIGH fills sig_a, and its code stays empty because nothing marks
  // this side as the exit.
  auto entrance = tie_signatures_to_links(HIGH, links, std::vector{wormhole("BBB-222")}, map, 0);
  ASSERT_EQ(entrance.size(), 1u);
  EXPECT_FALSE(entrance[0].marks_exit_side) << "the k-space side of the way in";
  EXPECT_EQ(entrance[0].link.sig_a, "BBB-222");
  EXPECT_EQ(entrance[0].link.code, "");
}

struct DepthCase {
  int64_t pasted;
  bool exit_side;
};

TEST_F(SignatureLinks, DeeperInTheChainTellsTheExitSide) {
  // HIGH - C3 - C5: the hole in C5 back to C3 is an exit; the one in C3 onward to C5 is not.
  std::vector<WhLink> links = {link(HIGH, C3), link(C3, C5)};
  // C3's side of the first link is already named, so the pasted signature can only go to the link
  // with C5. Without this, the C3 case would tie to the first link, as the test of one free
  // signature shows.
  links[0].sig_b = "XXX-000";
  for (auto c : {DepthCase{C5, true}, DepthCase{C3, false}}) {
    auto ties = tie_signatures_to_links(c.pasted, links, std::vector{wormhole("AAA-111")}, map, 0);
    ASSERT_EQ(ties.size(), 1u) << c.pasted;
    // Both cases must end on the same link, so only the pasted system can account for the
    // different exit flag.
    EXPECT_EQ(ties[0].link.key(), link_key(C3, C5));
    EXPECT_EQ(ties[0].marks_exit_side, c.exit_side) << c.pasted;
  }
  // Known space on both sides: the side further from the root is the exit.
  std::vector<WhLink> kspace = {link(HIGH, LOW)};
  EXPECT_TRUE(tie_signatures_to_links(LOW, kspace, std::vector{wormhole("AAA-111")}, map, 0)[0].marks_exit_side);
  EXPECT_FALSE(tie_signatures_to_links(HIGH, kspace, std::vector{wormhole("AAA-111")}, map, 0)[0].marks_exit_side);
}

TEST_F(SignatureLinks, OneFreeSignatureGoesToTheFirstLinkOnly) {
  std::vector<WhLink> links = {link(HIGH, C3), link(C3, C5)};
  // Both links touch C3 and neither has a signature there, but one signature can name just one of
  // them. The order of the list decides, so the link with HIGH wins.
  auto ties = tie_signatures_to_links(C3, links, std::vector{wormhole("AAA-111")}, map, 0);
  ASSERT_EQ(ties.size(), 1u);
  EXPECT_EQ(ties[0].link.key(), link_key(HIGH, C3));
  // sig_a is C3's side of this link. The signature now counts as used there, so the unnamed link
  // with HIGH must not get it too.
  links[1].sig_a = "AAA-111";
  EXPECT_TRUE(tie_signatures_to_links(C3, links, std::vector{wormhole("AAA-111")}, map, 0).empty())
      << "taken by the other link";
}

TEST_F(SignatureLinks, CollapsedAndVanishedLinks) {
  WhLink collapsed = link(HIGH, C3);
  collapsed.sig_b = "AAA-111";
  collapsed.note = "probably-collapsed";
  WhLink gone = link(C3, C5);
  gone.sig_a = "BBB-222";
  gone.note = "wh-gone";
  WhLink plain = link(LOW, C3);
  plain.sig_b = "CCC-333";
  // This link has the same signature and note as the collapsed one but doesn't touch C3. It must
  // stay out of the results, because a signature id only counts within its own system.
  WhLink elsewhere = link(HIGH, LOW);
  elsewhere.sig_a = "AAA-111";
  elsewhere.note = "probably-collapsed";
  std::vector<WhLink> links = {plain, gone, collapsed, elsewhere};

  std::vector<Signature> pasted = {wormhole("AAA-111"), wormhole("CCC-333")};
  // Only a link noted as probably collapsed can come back. CCC-333 is in the paste too, but its
  // link was never marked, so it isn't reported.
  EXPECT_EQ(collapsed_links_seen_again(C3, pasted, links), (std::vector<LinkKey>{link_key(HIGH, C3)}));

  // Each row tests one condition: CCC-333 has a code and a plain link, BBB-222 has a code but its
  // link is already wh-gone, and AAA-111 has no code.
  std::vector<Signature> vanished = {wormhole("CCC-333", "K162"), wormhole("BBB-222", "D845"), wormhole("AAA-111", "")};
  EXPECT_EQ(links_on_vanished_signatures(C3, vanished, links), (std::vector<LinkKey>{link_key(LOW, C3)}))
      << "no code never marks; wh-gone stays";
  vanished[2].code = "K162";
  // The expected keys are in ascending order: HIGH comes before LOW, although both the link list
  // and the vanished list have LOW's entry first. A link already noted as probably collapsed is
  // still reported.
  EXPECT_EQ(links_on_vanished_signatures(C3, vanished, links),
            (std::vector<LinkKey>{link_key(HIGH, C3), link_key(LOW, C3)}));
}

}  // namespace
}  // namespace brelvix::domain
