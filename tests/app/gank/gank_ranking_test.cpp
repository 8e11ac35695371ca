// The ganker ranking with ESI behind it: the player's own side, blues and the never list taken
// out, a side that can't be confirmed failing the whole call, and the caches on the clock.
#include "app/gank/gank_ranking.hpp"

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

constexpr int64_t OUR_ALLIANCE = 99000001;
constexpr int64_t GANK_CORP = 98000666;
constexpr int64_t GANK_ALLIANCE = 99000666;

// Keeps kind and id in the order of the ranking, so comparing the result checks the order as well.
std::vector<std::pair<domain::PartyKind, int64_t>> listed(const std::vector<domain::GankerEntry>& entries) {
  std::vector<std::pair<domain::PartyKind, int64_t>> out;
  for (const auto& entry : entries) out.emplace_back(entry.kind, entry.id);
  return out;
}

// rank() passes cfg_ directly, so a test changes the next ranking by setting a field, without
// storing the settings.
class GankRankingTest : public GankTest {
 protected:
  GankRankingTest() {
    install_universe();
    cfg_.center = "Jita";
    cfg_.jumps = 1;
    cfg_.min_group = 3;
  }
  // Answers the contact list as a single page. Owner is the path's first part: characters,
  // corporations or alliances.
  void contacts(std::string_view owner, int64_t id, std::string list) {
    fake_.on_pages("GET", fmt::format("/{}/{}/contacts", owner, id), {std::move(list)});
  }
  size_t read(std::string_view owner, int64_t id) {
    return fake_.count("GET", fmt::format("/{}/{}/contacts", owner, id));
  }
  auto rank() { return gank_rank_gankers(cfg_); }
  // A success becomes the text "ranked", so a test that expects an error shows it as a plain
  // mismatch.
  std::string rank_error() {
    auto ranked = rank();
    return ranked ? "ranked" : ranked.error();
  }

  domain::Cfg cfg_;
};

// 91 and 94 are the two that nothing takes out. 94 has a standing of 0 on Ava's list, which isn't
// blue, while the 0.5 of 93 is enough. 95 has -10, so it is the never list and not the standing
// that removes it.
TEST_F(GankRankingTest, ThePlayersSideBluesAndTheNeverListAreNeverRanked) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes())});
  answer_affiliations({{AVA, {OUR_CORP, OUR_ALLIANCE}}, {BO, {NPC_CORP, 0}},
                       {91, {GANK_CORP, 0}}, {92, {NPC_CORP, 0}}, {93, {98000777, 0}}, {94, {98000888, 0}},
                       {95, {98000999, 0}}, {96, {OUR_CORP, 0}}, {97, {98000097, 0}}, {98, {NPC_CORP, 0}}});
  contacts("characters", AVA, R"([{"contact_id":93,"standing":0.5},{"contact_id":94,"standing":0}])");
  contacts("characters", BO, R"([{"contact_id":95,"standing":-10}])");
  contacts("corporations", OUR_CORP, R"([{"contact_id":97,"standing":10}])");
  contacts("alliances", OUR_ALLIANCE, "[]");
  // A trap: were this list read, its standing of 10 would make 94 blue and drop it from the
  // expected ranking.
  contacts("corporations", NPC_CORP, R"([{"contact_id":94,"standing":10}])");
  cfg_.never = {95};
  // The corporations on the killmails differ on purpose from those ESI answers. 96 flew in
  // 98000096 on its killmail, but ESI now puts it in OUR_CORP, so it must be left out by the
  // current answer and not by the killmail.
  for (int64_t ganker : std::initializer_list<int64_t>{91, 92, 93, 94, 95, 96, 97, AVA}) {
    insert_gank(ganker, 600, {{ganker, ganker == 92 ? NPC_CORP : 98000000 + ganker, 0}});
  }
  // 98 appears on this kill alone, beside our own Ava.
  insert_gank(100, 700, {{98, NPC_CORP, 0}, {AVA, OUR_CORP, OUR_ALLIANCE}});

  auto ranked = rank();
  ASSERT_TRUE(ranked) << ranked.error();
  using enum domain::PartyKind;
  EXPECT_EQ(listed(*ranked), (std::vector<std::pair<domain::PartyKind, int64_t>>{{pilot, 91}, {pilot, 94}}))
      << "92 and 98 fly in Bo's NPC corporation, 93 is blue, 95 never, 96 joined our corporation, 97 is our "
         "corporation's blue, Ava is ours";
  EXPECT_EQ(read("corporations", NPC_CORP), 0u) << "an NPC corporation's list is never read";
  // The groups are stored in ascending order, and Bo's missing alliance leaves no 0 among them.
  EXPECT_EQ(stored_state().own_groups, (std::vector<int64_t>{NPC_CORP, OUR_CORP, OUR_ALLIANCE}));
}

// A ranking with a gap in what is known about either side could list a friend, so the call must
// return an error instead of a shorter list.
TEST_F(GankRankingTest, ASideThatCantBeConfirmedFailsTheWholeCall) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", {}), brelvix::testing::signed_in_pilot(BO, "Bo", {})});
  insert_gank(1, 600, {{91, GANK_CORP, GANK_ALLIANCE}, {92, GANK_CORP, 0}});
  // The first case leaves out Bo, one of our pilots, and the second leaves out 92, one of the
  // gankers.
  const std::pair<const char*, std::map<int64_t, domain::PilotAffiliation>> cases[] = {
      {"one of our pilots unanswered", {{AVA, {OUR_CORP, 0}}, {91, {GANK_CORP, 0}}, {92, {GANK_CORP, 0}}}},
      {"a ranked pilot unanswered", {{AVA, {OUR_CORP, 0}}, {BO, {OUR_CORP, 0}}, {91, {GANK_CORP, 0}}}},
  };
  cfg_.min_group = 5;
  for (const auto& [name, known] : cases) {
    // Without this, an affiliation kept from the case before could fill the gap the next case is
    // about.
    gank_ranking_caches_forget();
    answer_affiliations(known);
    EXPECT_EQ(rank_error(), RANKING_NOT_CONFIRMED) << name;
  }
  // All four pilots are answered now, which leaves the refused contact list as the reason for the
  // failure.
  answer_affiliations({{AVA, {OUR_CORP, 0}}, {BO, {OUR_CORP, 0}}, {91, {GANK_CORP, 0}}, {92, {GANK_CORP, 0}}});
  fake_.on("GET", fmt::format("/characters/{}/contacts", AVA), FakeResponse{.status = 403, .body = "{}"});
  // Ava now carries the scope for reading contacts, so that her list is asked for and the 403 is
  // met.
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", {std::string(READ_CONTACTS_SCOPE)})});
  gank_ranking_caches_forget();
  EXPECT_EQ(rank_error(), RANKING_NOT_CONFIRMED) << "a list read failed";
  // The 403 is still in place, yet the answer names the unknown center: that error comes ahead of
  // the unconfirmed side.
  cfg_.center = "Nowhere";
  EXPECT_EQ(rank_error(), "No system called Nowhere.");
}

// No pilot is added, so our side is known from the stored state alone. 91 is in the stored
// GANK_CORP and drops out, 92 is in another corporation and stays.
TEST_F(GankRankingTest, WithoutPilotsTheStoredOwnGroupsStillCount) {
  domain::State state;
  state.own_groups = {GANK_CORP};
  store_state(state);
  answer_affiliations({{91, {GANK_CORP, 0}}, {92, {98000002, 0}}});
  insert_gank(1, 600, {{91, GANK_CORP, 0}});
  insert_gank(2, 600, {{92, 98000002, 0}});
  auto ranked = rank();
  ASSERT_TRUE(ranked) << ranked.error();
  EXPECT_EQ(listed(*ranked), (std::vector<std::pair<domain::PartyKind, int64_t>>{{domain::PartyKind::pilot, 92}}))
      << "a corporation once ours stays ours";
}

TEST_F(GankRankingTest, ADaysSettingOfZeroIsOneDay) {
  answer_affiliations({{91, {GANK_CORP, 0}}, {92, {GANK_CORP, 0}}});
  // The two kills lie one second on either side of 86400 seconds. With zero days taken literally
  // 91 would be missing too, and with a longer default 92 would show up.
  insert_gank(1, 86399, {{91, GANK_CORP, 0}});
  insert_gank(2, 86401, {{92, GANK_CORP, 0}});
  cfg_.days = 0;
  auto ranked = rank();
  ASSERT_TRUE(ranked) << ranked.error();
  EXPECT_EQ(listed(*ranked), (std::vector<std::pair<domain::PartyKind, int64_t>>{{domain::PartyKind::pilot, 91}}));
}

TEST_F(GankRankingTest, ContactListsAreReadOnceIn900Seconds) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  answer_affiliations({{AVA, {OUR_CORP, 0}}});
  contacts("characters", AVA, "[]");
  contacts("corporations", OUR_CORP, "[]");
  ASSERT_TRUE(rank());
  advance(899);
  ASSERT_TRUE(rank());
  EXPECT_EQ(read("characters", AVA), 1u);
  EXPECT_EQ(read("corporations", OUR_CORP), 1u);
  EXPECT_EQ(fake_.count("POST", "/characters/affiliation"), 2u) << "own groups, then the blues' affiliations";
  // 899 + 2 = 901 seconds since the first read, just past the 900 of the contact lists but well
  // within the hour of the affiliations. One list is read again while the affiliation count stays
  // at 2.
  advance(2);
  ASSERT_TRUE(rank());
  EXPECT_EQ(read("characters", AVA), 2u);
  EXPECT_EQ(fake_.count("POST", "/characters/affiliation"), 2u) << "affiliations and own groups last an hour";
}

}  // namespace
}  // namespace brelvix::app::testing
