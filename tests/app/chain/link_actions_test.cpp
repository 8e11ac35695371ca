// The link and chain actions: marks, confirming, naming and deleting one link, removing a
// chain and dropping its wormhole, with their notes and the transaction that keeps every row
// when a statement fails.
#include "app/chain/link_actions.hpp"

#include "app/live/signature_store.hpp"
#include "chain_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// Runs each action on saved links, then checks its note, the rows in the database and the live
// copy. One link is found by its two ends, a whole chain by any system in it. Actions that have to
// tell k-space from wormhole systems or look up a hole's type depend on the star map, so some
// tests take it away. The last test makes SQLite refuse a statement, to show that a chain is
// changed as a whole or not at all.
class LinkActionsTest : public ChainTest {
 protected:
  NoteResult act(int64_t a, int64_t b, std::string_view action, int64_t system = 0, std::string_view sig_id = "") {
    return apply_link_action(sources_, a, b, action, system, sig_id);
  }
  // Joins the outcome and its text, so one comparison checks both.
  static std::string note(const NoteResult& result) { return (result.ok ? "ok: " : "bad: ") + result.note; }
};

TEST_F(LinkActionsTest, MarksToggleAndAnswerTheirNotes) {
  save(link(JITA, C3));
  struct Step {
    std::string_view action;
    std::string want;
  };
  // The steps run in order on the same link, so each builds on the marks before it. The second
  // crit clears the first, and the last eol takes back the one at the start. Names are compared
  // with their case, so Eol is unknown.
  const Step steps[] = {
      {"eol", "ok: Chain updated."},         {"reduced", "ok: Marked reduced."},
      {"crit", "ok: Marked critical."},      {"crit", "ok: Mass mark cleared."},
      {"fresh", "ok: Mass mark cleared."},   {"Eol", "bad: Unknown link action Eol."},
      {"confirm", "ok: Chain updated."},     {"eol", "ok: Chain updated."},
  };
  // The ends are given in the opposite order to the stored key and still find the link.
  for (const Step& step : steps) EXPECT_EQ(note(act(C3, JITA, step.action)), step.want) << step.action;
  domain::WhLink after = stored().at({JITA, C3});
  EXPECT_FALSE(after.eol_at) << "eol twice";
  EXPECT_FALSE(after.critical || after.reduced);
  EXPECT_EQ(live_links().at({JITA, C3}), after);

  // Marking its end of life leaves an unconfirmed link as it is. Confirming is what makes its kind
  // wormhole.
  domain::WhLink unconfirmed = link(JITA, PERIMETER);
  unconfirmed.kind = "unconfirmed";
  save(unconfirmed);
  EXPECT_EQ(note(act(PERIMETER, JITA, "eol")), "ok: Chain updated.");
  EXPECT_EQ(stored().at({JITA, PERIMETER}).eol_at, now());
  EXPECT_EQ(note(act(PERIMETER, JITA, "confirm")), "ok: Chain updated.");
  EXPECT_EQ(stored().at({JITA, PERIMETER}).kind, "wormhole");
}

TEST_F(LinkActionsTest, OnlyLiveLinksAreInTheChain) {
  domain::WhLink old = link(JITA, C3);
  // The link lasts 86400 s, so one first seen exactly that long ago has already run out.
  old.first_seen -= 86400;
  save(old);
  // The link is looked up before the action is read, so even an unknown action gets the answer
  // about the link.
  for (std::string_view action : {"eol", "delete", "sig", "nonsense"}) {
    EXPECT_EQ(note(act(JITA, C3, action, C3, "ABC-123")), "bad: That link isn't in the chain.") << action;
  }
  save(link(JITA, C3));
  EXPECT_EQ(note(act(JITA, C3, "delete")), "ok: Chain updated.");
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(live_links().empty());
}

TEST_F(LinkActionsTest, SigNamesTheHoleInTheChosenSystem) {
  save(link(JITA, C3));
  // A stored signature with a type: naming the hole after it also gives the link the code B274.
  domain::Signature coded{"ABC-123", "Wormhole", "", 0, "B274", "", false};
  ASSERT_TRUE(store_pasted_signatures(sources_.app_db, C3, std::vector{coded}, now()));
  EXPECT_EQ(note(act(JITA, C3, "sig", C3, "ABC-123")), "ok: Chain updated.");
  domain::WhLink named = stored().at({JITA, C3});
  EXPECT_EQ(named.sig_b, "ABC-123");
  EXPECT_EQ(named.code, "B274");

  // The end in Jita is named without touching the code that the other end's signature brought.
  EXPECT_EQ(note(act(JITA, C3, "sig", JITA, "NEW-000")), "ok: Chain updated.") << "not stored: the id only";
  EXPECT_EQ(stored().at({JITA, C3}).sig_a, "NEW-000");
  EXPECT_EQ(stored().at({JITA, C3}).code, "B274");

  // No system, no signature, and a system on neither end of the link are all refused.
  for (auto [system, sig] : {std::pair<int64_t, std::string_view>{0, "ABC-123"}, {C3, ""}, {THERA, "ABC-123"}}) {
    EXPECT_EQ(note(act(JITA, C3, "sig", system, sig)), "bad: Pick the signature.") << system << " " << sig;
  }
  // Compares the whole link, so a refused pick can't have changed any field. Its life is the 1440
  // minutes of B274 in seconds.
  EXPECT_EQ(stored().at({JITA, C3}), (domain::WhLink{named.a, named.b, named.kind, named.first_seen, named.last_seen, 0,
                                                     {}, false, false, "", "B274", "NEW-000", "ABC-123", 1440 * 60}))
      << "a system on neither end changes nothing";

  map_loaded_ = false;
  save(link(JITA, C5));
  ASSERT_TRUE(store_pasted_signatures(sources_.app_db, C5, std::vector{coded}, now()));
  EXPECT_EQ(note(act(JITA, C5, "sig", C5, "ABC-123")), "ok: Chain updated.");
  EXPECT_EQ(stored().at({JITA, C5}).sig_b, "ABC-123");
  // The id is saved all the same. Only the code stays empty, since the type is looked up in the
  // star map.
  EXPECT_EQ(stored().at({JITA, C5}).code, "") << "no star map, no type";
}

TEST_F(LinkActionsTest, RemovingAChainDeletesEachOfItsLinks) {
  save(link(JITA, C3));
  save(link(C3, C5));
  save(link(PERIMETER, THERA));
  // J135100 touches only one link, but the chain reaches on through J160650 to Jita. The link from
  // Perimeter stays: the gate between Jita and Perimeter doesn't join two chains.
  EXPECT_EQ(note(remove_wh_chain(sources_, C5)), "ok: Removed the chain, 2 links.");
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_EQ(live_links().size(), 1u);
  EXPECT_EQ(note(remove_wh_chain(sources_, THERA)), "ok: Removed the chain, 1 link.");
  EXPECT_EQ(note(remove_wh_chain(sources_, THERA)), "ok: Removed the chain, 0 links.") << "a system of its own";
  EXPECT_EQ(note(remove_wh_chain(sources_, 0)), "bad: That chain is already gone.");
}

TEST_F(LinkActionsTest, DroppingTheWormholeKeepsTheKspaceSide) {
  save(link(JITA, C3));
  save(link(C3, C5));
  // The link between the two wormhole systems is deleted. The one to Jita stays, marked as gone.
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, C5)), "ok: Kept the k-space side. The wormhole is off this chain.");
  domain::LinkMap left = stored();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.at({JITA, C3}).note, "wh-gone");
  EXPECT_EQ(live_links(), left);
  // A gone link no longer joins its ends, so Jita's chain is Jita alone.
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, JITA)), "bad: That chain has no wormhole to drop.");
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, -1)), "bad: That chain is already gone.");

  // Two k-space systems on one wormhole, for the plural in the note.
  save(link(PERIMETER, C5));
  save(link(AMAMAKE, C5));
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, C5)), "ok: Kept the k-space sides. The wormhole is off this chain.");
  // Without the map nothing tells k-space from wormhole systems, so the drop is refused.
  map_loaded_ = false;
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, C5)), "bad: The star map isn't loaded yet.");
}

TEST_F(LinkActionsTest, AFailingStatementLeavesEveryRowAsItWas) {
  save(link(JITA, C3));
  save(link(C3, C5));
  domain::LinkMap before = stored();
  // Refuses only rows that touch J135100. The other link of the chain may be deleted first, and
  // then has to come back.
  raw_db().exec(R"sql(CREATE TRIGGER refuse BEFORE DELETE ON wh_links WHEN old.a = 31001881 OR old.b = 31001881
                      BEGIN SELECT RAISE(ABORT, 'refused'); END)sql");
  EXPECT_EQ(note(remove_wh_chain(sources_, JITA)), "bad: refused");
  EXPECT_EQ(stored(), before);
  raw_db().exec("DROP TRIGGER refuse");
  // Unlike ABORT, which undoes the statement and leaves the transaction open, ROLLBACK makes
  // SQLite end the transaction itself. The action has to cope with that and still answer with the
  // trigger's own message.
  raw_db().exec(R"sql(CREATE TRIGGER refuse BEFORE UPDATE ON wh_links BEGIN SELECT RAISE(ROLLBACK, 'refused'); END)sql");
  EXPECT_EQ(note(drop_wormhole_keep_kspace(sources_, JITA)), "bad: refused");
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace brelvix::app::testing
