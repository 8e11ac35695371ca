// Contact marking against a fake ESI: what is added, changed and removed and in which
// requests, the marks recorded in State, the player's own contacts left alone, the messages,
// the toast, and what a failed read or ranking stops.
#include "app/gank/contact_marking.hpp"

#include <algorithm>

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// The fixture's names handler subtracts G, so G + 14 comes back as "Ganker 14", the name the toast
// test expects.
constexpr int64_t G = 2112000000;  // gankers are G + n

using Ids = std::vector<int64_t>;
// (standing, ids) of each POST or PUT, in order.
using Writes = std::vector<std::pair<std::string, Ids>>;

std::string contact_list(const Ids& ids, double standing) {
  json list = json::array();
  for (int64_t id : ids) list.push_back({{"contact_id", id}, {"contact_type", "character"}, {"standing", standing}});
  return list.dump();
}

// Gives each contact its own standing, for lists where the player's contacts and ours are mixed.
std::string contact_list(std::vector<std::pair<int64_t, double>> standings) {
  json list = json::array();
  for (auto [id, standing] : standings) list.push_back({{"contact_id", id}, {"standing", standing}});
  return list.dump();
}

// `first` is included and `first + count` is not: range(G + 1040, 7) ends at G + 1046.
Ids range(int64_t first, int64_t count) {
  Ids ids;
  for (int64_t id = first; id < first + count; ++id) ids.push_back(id);
  return ids;
}

// One pilot, Ava, is signed in at first, and Ava, Bo and Cy all have an empty contact list whose
// writes succeed. A test queues ganks, sets marks and replaces the answers it cares about, then
// calls apply() and compares the requests the fake received with the marks left in State.
class ContactMarkingTest : public GankTest {
 protected:
  ContactMarkingTest() {
    install_universe();
    cfg_.enabled = true;
    cfg_.center = "Jita";
    cfg_.jumps = 1;
    store_cfg(cfg_);
    add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
    answer_affiliations({{AVA, {OUR_CORP, 0}}, {BO, {OUR_CORP, 0}}, {CY, {OUR_CORP, 0}}},
                        domain::PilotAffiliation{NPC_CORP, 0});
    fake_.on_pages("GET", fmt::format("/corporations/{}/contacts", OUR_CORP), {"[]"});
    for (int64_t pilot : {AVA, BO, CY}) {
      contacts(pilot, "[]");
      fake_.on("POST", path(pilot), json_answer("[]", 201));
      fake_.on("PUT", path(pilot), FakeResponse{.status = 204});
      fake_.on("DELETE", path(pilot), FakeResponse{.status = 204});
    }
    // Names whatever ids the request asks for, so a test can invent gankers without registering
    // them first.
    fake_.on_request("POST", "/universe/names", [](const ReceivedRequest& request) {
      json names = json::array();
      for (const json& id : json::parse(request.body)) {
        names.push_back(json{{"id", id}, {"name", fmt::format("Ganker {}", id.get<int64_t>() - G)}});
      }
      return json_answer(names.dump());
    });
  }

  static std::string path(int64_t pilot) { return fmt::format("/characters/{}/contacts", pilot); }
  void contacts(int64_t pilot, std::string list) { fake_.on_pages("GET", path(pilot), {std::move(list)}); }
  // `count` ganks by the pilot, the newest `newest` seconds ago, stored at the next run.
  void ganks_by(int64_t pilot, int count, double newest = 600) {
    // The ganks go back from `newest` a minute apart: ganks_by(G + 2, 2, 3000) puts them 3000 and
    // 3060 seconds ago. The killmail ids run on across calls, so two pilots' ganks don't share
    // one.
    for (int i = 0; i < count; ++i) {
      pending_.push_back({next_killmail_++, time_ago(newest + i * 60), fx::JITA, 1e7, {{pilot, NPC_CORP, 0}}});
    }
  }
  // Stores the queued ganks before the run. The count check catches a gank that was not inserted,
  // and the queue is emptied so that a second apply() in the same test inserts just the new ones.
  std::expected<std::string, std::string> apply(bool quiet) {
    EXPECT_EQ(gank_insert_kills(pending_), pending_.size());
    pending_.clear();
    return gank_apply_contacts(quiet);
  }
  // Replaces the pilot's whole list of marks. The state is read first, so other pilots' marks and
  // the rest of the state stay.
  void mark(int64_t pilot, Ids ids) {
    domain::State state = stored_state();
    state.applied[std::to_string(pilot)] = std::move(ids);
    store_state(state);
  }
  // A missing entry and an empty one both come back as an empty list. A test that must tell them
  // apart looks in `applied` itself.
  Ids marks(int64_t pilot) {
    domain::State state = stored_state();
    auto found = state.applied.find(std::to_string(pilot));
    return found == state.applied.end() ? Ids{} : found->second;
  }
  // The standing is compared as the text sent in the query, so "-10" and "-10.0" would differ; a
  // request without one gives "".
  Writes writes(const std::string& method, int64_t pilot) {
    Writes sent;
    for (const auto& request : fake_.requests(method, path(pilot))) {
      sent.emplace_back(request.param("standing").value_or(""), json::parse(request.body).get<Ids>());
    }
    return sent;
  }
  // A DELETE carries its ids as repeated contact_ids parameters and not in a body. Each inner list
  // is one request, which lets a test check how the ids were split.
  std::vector<Ids> deletes(int64_t pilot) {
    std::vector<Ids> sent;
    for (const auto& request : fake_.requests("DELETE", path(pilot))) {
      Ids ids;
      auto [first, last] = request.params.equal_range("contact_ids");
      for (auto it = first; it != last; ++it) ids.push_back(std::stoll(it->second));
      sent.push_back(std::move(ids));
    }
    return sent;
  }
  void set_cfg(auto change) {
    change(cfg_);
    store_cfg(cfg_);
  }

  domain::Cfg cfg_;
  int64_t next_killmail_ = 1;
  std::vector<domain::GankKill> pending_;
};

TEST_F(ContactMarkingTest, TheFirstMarkingGroupsByStandingInChunksOf100AndNeverToasts) {
  ganks_by(G + 1, 2);
  ganks_by(G + 2, 2, 3000);
  // Each pilot's gank is a minute older than the one before, so newest first is also ascending id
  // order, and the chunks can be written as ranges.
  for (int64_t n = 0; n < 150; ++n) ganks_by(G + 100 + n, 1, 6000 + n * 60);
  auto result = apply(false);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, "152 contacts added, 0 standings changed, 0 removed.");
  Writes posts = writes("POST", AVA);
  ASSERT_EQ(posts.size(), 3u);
  // Two ganks give -10 and one gives -5. The 2 repeat gankers fill one request, and the 150 others
  // need two, of 100 and 50: 152 contacts in three POSTs.
  EXPECT_EQ(posts[0], (Writes::value_type{"-10", {G + 1, G + 2}}));
  EXPECT_EQ(posts[1], (Writes::value_type{"-5", range(G + 100, 100)})) << "newest ganks first";
  EXPECT_EQ(posts[2], (Writes::value_type{"-5", range(G + 200, 50)}));
  Ids all = {G + 1, G + 2};
  for (int64_t id : range(G + 100, 150)) all.push_back(id);
  EXPECT_EQ(marks(AVA), all);
  EXPECT_EQ(stored_state().apply_at, time_ago(0));
  EXPECT_TRUE(toasts().empty()) << "nothing was marked before";
}

TEST_F(ContactMarkingTest, ALaterRunChangesAndRemovesOnlyItsOwnMarks) {
  ganks_by(G + 7, 1);   // ours, but the player set it to +5: blue now, and theirs
  ganks_by(G + 8, 2);   // ours at -5, now a repeat ganker
  ganks_by(G + 11, 1, 100);  // ours, deleted by the player since
  ganks_by(G + 12, 2);  // the player's own contact
  ganks_by(G + 14, 2);  // new
  mark(AVA, {G + 7, G + 8, G + 9, G + 10, G + 11});
  mark(BO, {G + 1});  // Bo is no pilot of ours any more: the entry stays as it is
  // G + 10 and G + 11 are marked but absent from the game's list. G + 10 has no gank, so its mark
  // goes; G + 11 has one, so it is added again.
  contacts(AVA, contact_list({{G + 7, 5}, {G + 8, -5}, {G + 9, -10}, {G + 12, -10}}));
  auto result = apply(false);
  ASSERT_TRUE(result) << result.error();
  // Added are G + 14 and G + 11, changed is G + 8, and removed are G + 9 and G + 10, which have no
  // ganks left. G + 7 and G + 12 are in none of the counts.
  EXPECT_EQ(*result, "2 contacts added, 1 standing changed, 2 removed.");
  EXPECT_EQ(writes("POST", AVA), (Writes{{"-10", {G + 14}}, {"-5", {G + 11}}}));
  EXPECT_EQ(writes("PUT", AVA), (Writes{{"-10", {G + 8}}}));
  EXPECT_EQ(deletes(AVA), (std::vector<Ids>{{G + 9, G + 10}})) << "a mark gone from the game is deleted all the same";
  // G + 7 drops out of the marks without a DELETE, because the contact is now the player's. G + 14
  // was posted before G + 11, yet the marks are in ascending order.
  EXPECT_EQ(marks(AVA), (Ids{G + 8, G + 11, G + 14}));
  EXPECT_EQ(marks(BO), (Ids{G + 1}));
  // The toast names the contacts added, red for -10 and orange for -5. G + 8, whose standing
  // merely changed, is not in it.
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"Gank Watch", "Set red: Ganker 14. Set orange: Ganker 11"}}));

  // Forgets the first run's requests, so that writes() below shows the second run alone.
  fake_.clear_requests();
  gank_ranking_caches_forget();
  // This is the list as the first run left it, so G + 15 is the one difference still to be
  // written.
  contacts(AVA, contact_list({{G + 7, 5}, {G + 8, -10}, {G + 11, -5}, {G + 12, -10}, {G + 14, -10}}));
  ganks_by(G + 15, 1);
  ASSERT_TRUE(apply(true));
  EXPECT_EQ(writes("POST", AVA), (Writes{{"-5", {G + 15}}}));
  EXPECT_TRUE(toasts().empty()) << "an action's run is quiet";
}

TEST_F(ContactMarkingTest, RemovalsGoTwentyAtATime) {
  // No ganks are stored and the game's list is empty, so all 47 marks are out of date: 20 + 20 +
  // 7.
  mark(AVA, range(G + 1000, 47));
  auto result = apply(true);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, "0 contacts added, 0 standings changed, 47 removed.");
  EXPECT_EQ(deletes(AVA), (std::vector<Ids>{range(G + 1000, 20), range(G + 1020, 20), range(G + 1040, 7)}));
  EXPECT_EQ(marks(AVA), Ids{});
}

TEST_F(ContactMarkingTest, WithTheWatchOffOnlyOurReachableMarksAreRemoved) {
  set_cfg([](domain::Cfg& cfg) { cfg.enabled = false; });
  ganks_by(G + 1, 2);
  // With no marks there is nothing to undo, and the run ends as a success with a message, without
  // a request or a write to State.
  EXPECT_EQ(apply(true), std::string(GANK_WATCH_OFF_NOTHING_TO_REMOVE));
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_FALSE(state_written());

  core::Character bo = brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes());
  // Bo has every scope, so this flag alone is what keeps G + 3 from being removed.
  bo.needs_relogin = true;
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes()), bo});
  mark(AVA, {G + 1, G + 2});
  mark(BO, {G + 3});
  EXPECT_EQ(apply(false), std::string("0 contacts added, 0 standings changed, 2 removed."));
  EXPECT_EQ(deletes(AVA), (std::vector<Ids>{{G + 1, G + 2}}));
  // G + 1 still has two stored ganks, enough for -10 while the watch is on. Switched off, the run
  // removes the mark and does not add it again.
  EXPECT_TRUE(fake_.requests("POST", path(AVA)).empty());
  EXPECT_EQ(marks(BO), (Ids{G + 3})) << "no message for a pilot that must sign in again, and its marks wait";
}

// `own_contacts` is how many contacts the player already has. `result` is the run's whole message,
// and its part from "Ava:" on is also what State keeps as the error.
struct FullListCase {
  int64_t own_contacts;
  std::string result;
};

TEST_F(ContactMarkingTest, MarksNeverTakeTheLast100PlacesOfAContactList) {
  for (int64_t n = 0; n < 30; ++n) ganks_by(G + 100 + n, 1, 600 + n * 60);
  // Marks may fill a list up to 924 contacts. With 924 of the player's own there is no room for
  // any of the 30 gankers; with 900 there is room for 24, and 6 are left off.
  const FullListCase cases[] = {
      {924, "0 contacts added, 0 standings changed, 1 removed. Ava: contact list full, 30 gankers left off."},
      {900, "24 contacts added, 0 standings changed, 1 removed. Ava: contact list full, 6 gankers left off."},
  };
  for (const FullListCase& c : cases) {
    fake_.clear_requests();
    gank_ranking_caches_forget();
    // A new State clears the marks and errors of the case before. G + 1 has no gank, so both cases
    // remove exactly one mark, even when the list is full.
    domain::State state;
    state.applied[std::to_string(AVA)] = {G + 1};
    store_state(state);
    // These ids lie far above G + n, so none of the player's contacts is also a ganker.
    contacts(AVA, contact_list(range(3'000'000'000, c.own_contacts), -10));
    EXPECT_EQ(apply(true), c.result) << c.own_contacts;
    EXPECT_EQ(deletes(AVA), (std::vector<Ids>{{G + 1}})) << c.own_contacts;
    EXPECT_EQ(stored_state().errors, (std::vector<std::string>{c.result.substr(c.result.find("Ava:"))}));
  }
  // These are the marks of the second case: the 24 newest gankers, G + 100 to G + 123. The six
  // with the oldest ganks are the ones left off.
  EXPECT_EQ(marks(AVA), range(G + 100, 24));
}

TEST_F(ContactMarkingTest, EveryPilotsProblemIsAMessageAndNothingDoneIsAFailure) {
  ganks_by(G + 1, 1);
  // Ava may read contacts but not write them, so she is skipped with a request to log in again.
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", {std::string(READ_CONTACTS_SCOPE)}),
              brelvix::testing::signed_in_pilot(BO, "Bo", brelvix::testing::all_sso_scopes()),
              brelvix::testing::signed_in_pilot(CY, "Cy", brelvix::testing::all_sso_scopes())});
  // The ranking reads Bo's list first, for blues; the marking's read fails.
  fake_.on("GET", path(BO),
           {json_answer("[]"), FakeResponse{.status = 403, .body = R"({"error":"token not valid for scope"})"}});
  // Cy's list is read without trouble and the POST then fails, so this covers a failed write where
  // Bo covers a failed read.
  fake_.on("POST", path(CY), FakeResponse{.status = 403, .body = R"({"error":"forbidden"})"});
  domain::State state;
  // The zKillboard line must outlive the run because it is not about contacts; the old line about
  // Ava must give way to the new messages.
  state.errors = {"zKillboard: zKillboard answered 500", "Ava: an old contact message"};
  store_state(state);

  auto result = apply(true);
  // No contact was written for any pilot and there were problems, so the counts and messages come
  // back as an error. In the full-list test one removal was enough for a success.
  ASSERT_FALSE(result);
  std::string bo_error = fmt::format("Bo: ESI 403 on /characters/{}/contacts: token not valid for scope", BO);
  std::string cy_error = fmt::format(R"(Cy: ESI 403 on /characters/{}/contacts: {{"error":"forbidden"}})", CY);
  EXPECT_EQ(result.error(), "0 contacts added, 0 standings changed, 0 removed. Ava: allow contacts by logging in "
                            "again on EVE access. " + bo_error + " " + cy_error);
  domain::State after = stored_state();
  EXPECT_EQ(after.errors, (std::vector<std::string>{"zKillboard: zKillboard answered 500",
                                                    "Ava: allow contacts by logging in again on EVE access.",
                                                    bo_error, cy_error}));
  EXPECT_EQ(after.errors_at, time_ago(0));
  // The mark is recorded only when the POST succeeds. Otherwise a later run could take a contact
  // the player added for one of ours.
  EXPECT_EQ(marks(CY), Ids{});
  EXPECT_EQ(after.applied.count(std::to_string(AVA)), 0u) << "a skipped pilot's entry is left as it was";
}

TEST_F(ContactMarkingTest, AFailedRankingChangesNoContact) {
  // Without affiliations the ranking can't be confirmed. If that were treated as an empty ranking,
  // G + 1 would look out of date and be deleted.
  answer_affiliations({});
  mark(AVA, {G + 1});
  domain::State state = stored_state();
  state.errors = {"zKillboard: zKillboard answered 500", "Ava: an old contact message"};
  store_state(state);
  EXPECT_EQ(apply(false), decltype(gank_apply_contacts(false))(
                                            std::unexpected(std::string(RANKING_NOT_CONFIRMED))));
  EXPECT_TRUE(fake_.requests("GET", path(AVA)).empty());
  EXPECT_TRUE(fake_.requests("DELETE", path(AVA)).empty());
  // The ranking's error replaces the old contact message and leaves the zKillboard line, as a
  // normal run's messages do.
  EXPECT_EQ(stored_state().errors,
            (std::vector<std::string>{"zKillboard: zKillboard answered 500", std::string(RANKING_NOT_CONFIRMED)}));
  EXPECT_EQ(marks(AVA), (Ids{G + 1}));
}

TEST_F(ContactMarkingTest, AStateBrokenElsewhereStillHasItsMarksTakenAway) {
  store_text(GANK_STATE_KEY, fmt::format(R"({{"seq":5000,"applied":{{"{}":[{}]}},)"
                                         R"("concord":[{{"killmail_id":1,"time":"t","system_id":2,"character_id":3,)"
                                         R"("corporation_id":4}}]}})",
                                         AVA, G + 5));
  // The text says 5000, so a seq of 0 shows that the state as a whole did not load. The marks must
  // still be found in it, or G + 5 would stay in the player's contacts.
  EXPECT_EQ(stored_state().seq, 0);
  EXPECT_EQ(apply(true), std::string("0 contacts added, 0 standings changed, 1 removed."));
  EXPECT_EQ(deletes(AVA), (std::vector<Ids>{{G + 5}}));
}

TEST_F(ContactMarkingTest, SettingsThatCantBeReadStopTheRunBeforeESI) {
  mark(AVA, {G + 1});
  // Must come after mark(), which needs a working database.
  break_app_db();
  auto result = apply(false);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("Couldn't read the gank watch settings: ")) << result.error();
  EXPECT_TRUE(fake_.requests().empty());
}

TEST(CollectCharFormIds, KeepsEverySignedDecimalCharInFormOrder) {
  // "+1" reads as 1 and the second "2" is kept. Left out are the other key "chars", the leading
  // blank, the letter, and 9223372036854775808, which is one more than an int64_t holds.
  FormPairs pairs = {{"char", "2"}, {"char", "+1"}, {"char", "-3"}, {"chars", "4"}, {"char", " 5"},
                     {"char", "x"}, {"char", "2"},  {"char", "9223372036854775808"}};
  EXPECT_EQ(collect_char_form_ids(pairs), (Ids{2, 1, -3, 2}));
  Ids ids = {5, 9};
  EXPECT_EQ(build_contact_id_list(ids), (base::QueryPairs{{"contact_ids", "5"}, {"contact_ids", "9"}}));
}

}  // namespace
}  // namespace brelvix::app::testing
