// Pasting the probe scanner for a system: what is stored and kept, the message, the links the
// wormholes are tied to, holes that vanish and come back, and the toasts.
#include "app/chain/signature_paste.hpp"

#include <fmt/format.h>

#include "app/chain/signature_actions.hpp"
#include "app/live/signature_store.hpp"
#include "chain_fixture.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::app::testing {
namespace {

// Builds one scanner line of six tab-separated columns with the name left empty; the tests join
// such lines into pastes for one system. A paste is then checked by its reply, the signature rows,
// the stored and live links and the toasts. Most tests paste more than once with the clock moved
// in between, because what a paste does depends on the rows, codes and link notes left by earlier
// ones.
std::string row(std::string_view id, std::string_view group = "", std::string_view signal = "10,0%") {
  return fmt::format("{}\tCosmic Signature\t{}\t\t{}\t1 AU\n", id, group, signal);
}

class SignaturePasteTest : public ChainTest {
 protected:
  std::expected<std::string, std::string> paste(int64_t system, const std::string& text) {
    return paste_signatures(sources_, system, text, now());
  }
  std::vector<domain::Signature> signatures(int64_t system) {
    return load_system_signatures(sources_.app_db, system, now());
  }
  // Asks the table directly, because the loaded rows are compared without this time.
  double first_seen(int64_t system, std::string_view sig_id) {
    auto db = raw_db();
    SQLite::Statement query(db, "SELECT first_seen FROM signatures WHERE system_id = ?1 AND sig_id = ?2");
    query.bind(1, system);
    query.bind(2, std::string(sig_id));
    EXPECT_TRUE(query.executeStep());
    return query.getColumn(0).getDouble();
  }
};

TEST_F(SignaturePasteTest, APasteWithoutSignatureRowsStoresNothing) {
  // An anomaly has an id of the same form but isn't a signature, and the second line ends after
  // three columns.
  for (std::string text : {std::string("ABC-123\tCosmic Anomaly\tCombat Site\tBlood Hideaway\t100,0%\t1 AU"),
                           std::string("ABC-123\tCosmic Signature\tWormhole"), std::string()}) {
    EXPECT_EQ(paste(C3, text), std::unexpected(std::string("That paste had no signature rows."))) << text;
  }
  EXPECT_TRUE(signatures(C3).empty());
}

TEST_F(SignaturePasteTest, ARepasteKeepsWhatThePlayerAddedAndTheFirstSighting) {
  double first = now();
  ASSERT_EQ(paste(C3, row("AAA-111", "", "80,0%") + row("BBB-222", "Data Site")), "Saved 2 signature(s).");
  ASSERT_TRUE(set_signature_code(sources_, C3, "AAA-111", "b274"));
  raw_db().exec("UPDATE signatures SET note = 'mine' WHERE sig_id = 'AAA-111'");
  advance(600);
  // AAA-111 was already known, but its group only now becomes Wormhole, so it is announced as new.
  // BBB-222 is there twice and counts once.
  EXPECT_EQ(paste(C3, row("AAA-111", "Wormhole", "20,0%") + row("BBB-222") + row("BBB-222", "Relic Site")),
            "Saved 2 signature(s). New wormhole: AAA-111.");
  auto rows = signatures(C3);
  ASSERT_EQ(rows.size(), 2u);
  // The signal stays at 80 although the new line says 20, and the typed code and the note survive
  // the paste.
  EXPECT_EQ(rows[0], (domain::Signature{"AAA-111", "Wormhole", "", 80, "B274", "mine", false}));
  EXPECT_EQ(rows[1].grp, "Relic Site") << "the later line of an id";
  EXPECT_EQ(first_seen(C3, "AAA-111"), first);
}

TEST_F(SignaturePasteTest, OnlyAWholeScannerTellsWhatIsMissing) {
  ASSERT_EQ(paste(C3, row("AAA-111") + row("BBB-222") + row("CCC-333")), "Saved 3 signature(s).");
  advance(60);
  // One row against three stored ones is taken as a partial copy, so nothing is marked missing.
  // Two of the three, further down, are enough.
  EXPECT_EQ(paste(C3, row("AAA-111")), "Saved 1 signature(s).");
  for (const auto& signature : signatures(C3)) EXPECT_FALSE(signature.missing) << signature.sig_id;
  EXPECT_EQ(remove_missing_signatures(sources_, C3), "Removed 0 signatures.");

  advance(60);
  EXPECT_EQ(paste(C3, row("AAA-111") + row("CCC-333")), "Saved 2 signature(s). Not in this paste: BBB-222.");
  auto rows = signatures(C3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].missing);
  EXPECT_EQ(remove_missing_signatures(sources_, C3), "Removed 1 signature.");
  EXPECT_EQ(signatures(C3).size(), 2u);
}

TEST_F(SignaturePasteTest, AVanishedCodedHoleIsProbablyCollapsedUntilItIsBack) {
  domain::WhLink through = link(JITA, C3);
  through.sig_b = "ABC-123";
  // A second link into C3, already marked by hand, shows that a vanished hole doesn't overwrite an
  // existing note.
  domain::WhLink gone = link(AMAMAKE, C3);
  gone.sig_b = "GON-000";
  gone.note = "wh-gone";
  save(through);
  save(gone);
  ASSERT_TRUE(paste(C3, row("ABC-123", "Wormhole") + row("GON-000", "Wormhole") + row("DDD-444")));
  // Empties the recorder of the toasts from the first paste, so the exact comparison below sees
  // only the collapse.
  toasts();
  ASSERT_TRUE(set_signature_code(sources_, C3, "ABC-123", "K162"));
  ASSERT_TRUE(set_signature_code(sources_, C3, "GON-000", "K162"));

  advance(60);
  // Both holes are missing, but only ABC-123 is called collapsed, since the other link already has
  // its "wh-gone" note.
  EXPECT_EQ(paste(C3, row("DDD-444") + row("EEE-555")),
            "Saved 2 signature(s). Not in this paste: ABC-123, GON-000. Probably collapsed: ABC-123.");
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"Hole probably collapsed", "ABC-123 is missing from the scanner."}}));
  EXPECT_EQ(stored().at(through.key()).note, "probably-collapsed");
  EXPECT_EQ(live_links().at(through.key()).note, "probably-collapsed");
  EXPECT_EQ(stored().at(gone.key()).note, "wh-gone");

  advance(60);
  EXPECT_EQ(paste(C3, row("DDD-444") + row("EEE-555")), "Saved 2 signature(s). Not in this paste: ABC-123, GON-000.")
      << "marked once";
  advance(60);
  // A single row is too little to mark others missing, but it is enough to show that this hole is
  // back and clear the note.
  ASSERT_TRUE(paste(C3, row("ABC-123", "Wormhole")));
  EXPECT_EQ(stored().at(through.key()).note, "");
  EXPECT_EQ(live_links().at(through.key()).note, "");
}

TEST_F(SignaturePasteTest, AnUncodedHoleOutToKnownSpaceIsItsK162) {
  // The link has no signature on either side, so the paste has to tie it by itself: one wormhole
  // row and one link to put it on.
  domain::WhLink out = link(JITA, C3);
  save(out);
  EXPECT_EQ(paste(C3, row("ABC-123", "Wormhole") + row("DDD-444", "Data Site")),
            "Saved 2 signature(s). Linked ABC-123. New wormhole: ABC-123.");
  // The toast uses the system's name from the star map; without a map it falls back to the id, as
  // a later test shows.
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"New wormhole", "ABC-123 in J160650."}}));
  EXPECT_EQ(signatures(C3)[0].code, "K162");
  domain::WhLink tied = stored().at(out.key());
  EXPECT_EQ(tied.sig_b, "ABC-123");
  EXPECT_EQ(tied.code, "K162");
  // The live copy must equal the stored link in full, not just in the two fields set here.
  EXPECT_EQ(live_links().at(out.key()), tied);

  // A code typed before the link was there stays, and the link takes it.
  ASSERT_TRUE(paste(C5, row("XYZ-987", "Wormhole")));
  ASSERT_TRUE(set_signature_code(sources_, C5, "XYZ-987", "D845"));
  domain::WhLink into = link(JITA, C5);
  save(into);
  advance(60);
  // No "New wormhole" this time, because the row was already one in the earlier paste; only the
  // link is new.
  EXPECT_EQ(paste(C5, row("XYZ-987", "Wormhole")), "Saved 1 signature(s). Linked XYZ-987.");
  EXPECT_EQ(signatures(C5)[0].code, "D845");
  EXPECT_EQ(stored().at(into.key()).code, "D845");
}

TEST_F(SignaturePasteTest, WithoutAStarMapNothingIsLinkedAndTheToastNamesTheId) {
  save(link(JITA, C3));
  // The stored link is a fitting candidate, so the absent map is the only reason it stays untied.
  map_loaded_ = false;
  EXPECT_EQ(paste(C3, row("ABC-123", "Wormhole")), "Saved 1 signature(s). New wormhole: ABC-123.");
  EXPECT_EQ(toasts(), (std::vector<Toast>{{"New wormhole", "ABC-123 in 31000880."}}));
  EXPECT_EQ(stored().at({JITA, C3}).sig_b, "");
}

TEST_F(SignaturePasteTest, APasteSucceedsWhenNoToastCanBeShown) {
  // Without the recorder a toast takes the real way out, and the two variables below leave it no
  // usable display and no program to find. The reply must be the same as when toasts work.
  platform::install_toast_recorder(nullptr);
  brelvix::testing::ScopedEnv display("DISPLAY", ":99");
  brelvix::testing::ScopedEnv path("PATH", "/nonexistent");
  EXPECT_EQ(paste(C3, row("ABC-123", "Wormhole")), "Saved 1 signature(s). New wormhole: ABC-123.");
}

}  // namespace
}  // namespace brelvix::app::testing
