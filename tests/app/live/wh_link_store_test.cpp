// Saving and loading wormhole links: the column mapping, pruning of expired rows and rows
// stored before the link columns were added.
#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "app/live/wh_link_store.hpp"
#include "core/app_db.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using domain::LinkKey;
using domain::WhLink;

// Each test has a database of its own in a new folder, which is deleted with the fixture. The file
// appears on the first save or exec.
class WhLinkStore : public ::testing::Test {
 protected:
  ~WhLinkStore() override { std::filesystem::remove_all(dir_); }

  // A link with only the basic fields set. The default life of 86400 s makes one first seen at
  // 1000 expire at 87400.
  static WhLink made(int64_t a, int64_t b, double first_seen = 1000) {
    WhLink link;
    link.a = a;
    link.b = b;
    link.kind = "wormhole";
    link.first_seen = first_seen;
    link.last_seen = first_seen + 5;
    link.character_id = 90000001;
    return link;
  }
  // Opens the file directly, because load_wh_links deletes expired rows itself and a count through
  // it couldn't tell a deleted row from a skipped one.
  int64_t stored_rows() {
    SQLite::Database db(path_.string());
    return db.execAndGet("SELECT count(*) FROM wh_links").getInt64();
  }
  // Runs SQL that save_wh_link would never produce. The assertion only leaves this helper, so the
  // calling test goes on after a failure.
  void exec(const std::string& sql) {
    auto db = core::open_app_db(path_);
    ASSERT_TRUE(db) << db.error();
    db->exec(sql);
  }

  std::filesystem::path dir_ = brelvix::testing::make_temp_dir("brelvix-links-");
  std::filesystem::path path_ = dir_ / "brelvix.db";
};

// The load time of 1500 lies before the expiry of both links, so nothing is pruned. An unset
// eol_at has to come back unset and not as 0.
TEST_F(WhLinkStore, SavesAndLoadsEveryField) {
  WhLink link = made(30000142, 31000005);
  link.eol_at = 2000.5;
  link.reduced = true;
  link.note = "my note";
  link.code = "B274";
  link.sig_a = "ABC-123";
  link.sig_b = "DEF-456";
  link.life = 57600;
  ASSERT_TRUE(save_wh_link(path_, link));
  ASSERT_TRUE(save_wh_link(path_, made(1, 2)));
  auto links = load_wh_links(path_, 1500);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links.at(LinkKey{30000142, 31000005}), link);
  EXPECT_FALSE(links.at(LinkKey{1, 2}).eol_at);

  link.note = "";
  ASSERT_TRUE(save_wh_link(path_, link));
  EXPECT_EQ(load_wh_links(path_, 1500).at(link.key()).note, "") << "a save replaces the row";
}

// Two flags share the mass_crit column. Critical wins when both are set, so reduced is lost on the
// way. An unknown number such as 3 reads as neither flag, and saving that link again writes 0.
TEST_F(WhLinkStore, MassMarksAsOneColumn) {
  WhLink both = made(1, 2);
  both.critical = true;
  both.reduced = true;
  ASSERT_TRUE(save_wh_link(path_, both));
  exec("INSERT INTO wh_links (a, b, kind, first_seen, last_seen, mass_crit) VALUES (3, 4, 'wormhole', 1000, 1000, 3)");
  {
    SQLite::Database db(path_.string());
    EXPECT_EQ(db.execAndGet("SELECT mass_crit FROM wh_links WHERE a = 1").getInt(), 1);
  }
  auto links = load_wh_links(path_, 1500);
  EXPECT_TRUE(links.at(LinkKey{1, 2}).critical);
  EXPECT_FALSE(links.at(LinkKey{1, 2}).reduced);
  WhLink odd = links.at(LinkKey{3, 4});
  EXPECT_FALSE(odd.critical || odd.reduced);
  ASSERT_TRUE(save_wh_link(path_, odd));
  SQLite::Database db(path_.string());
  EXPECT_EQ(db.execAndGet("SELECT mass_crit FROM wh_links WHERE a = 3").getInt(), 0);
}

// An end-of-life mark at 50000 leaves four hours: 50000 + 14400 = 64400, sooner than the normal
// 87400. The expiry itself already counts as expired, so the link still loads at 64399.9 but not
// at 64400.
TEST_F(WhLinkStore, ALoadAtTheExpiryDeletesTheRow) {
  WhLink eol = made(5, 6);
  eol.eol_at = 50000;
  ASSERT_TRUE(save_wh_link(path_, made(1, 2)));
  ASSERT_TRUE(save_wh_link(path_, eol));
  auto before = load_wh_links(path_, 64399.9);
  EXPECT_EQ(before.size(), 2u);
  auto at_eol_expiry = load_wh_links(path_, 64400);
  EXPECT_EQ(at_eol_expiry.size(), 1u);
  EXPECT_EQ(stored_rows(), 1);
  EXPECT_TRUE(load_wh_links(path_, 87400).empty());
  EXPECT_EQ(stored_rows(), 0);
}

// SQLite keeps text that isn't a number as text even in a numeric column, so such rows can exist.
// One bad value drops its own row, also in the optional eol_at, and the others still load.
TEST_F(WhLinkStore, SkipsRowsThatDoNotConvert) {
  ASSERT_TRUE(save_wh_link(path_, made(1, 2)));
  exec("INSERT INTO wh_links (a, b, kind, first_seen, last_seen) VALUES (3, 4, 'wormhole', 'soon', 1000)");
  exec("INSERT INTO wh_links (a, b, kind, first_seen, last_seen, eol_at) VALUES (5, 6, 'wormhole', 1000, 1000, 'x')");
  auto links = load_wh_links(path_, 1500);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_TRUE(links.contains(LinkKey{1, 2}));
}

// Builds the database as it was after four migrations and sets user_version to match, so that
// opening it runs only the later ones. The insert has nine values because the table had nine
// columns then.
TEST_F(WhLinkStore, RowsFromBeforeTheLinkColumnsReadWithDefaults) {
  {
    SQLite::Database db(path_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    auto scripts = core::app_db_migrations();
    for (size_t i = 0; i < 4; ++i) db.exec(std::string(scripts[i]));
    db.exec("PRAGMA user_version = 4");
    db.exec("INSERT INTO wh_links VALUES (1, 2, 'unconfirmed', 1000, 1100, 7, NULL, 0, '')");
  }
  auto links = load_wh_links(path_, 1500);
  ASSERT_EQ(links.size(), 1u);
  const WhLink& old = links.at(LinkKey{1, 2});
  EXPECT_EQ(old.kind, "unconfirmed");
  EXPECT_EQ(old.code, "");
  EXPECT_EQ(old.sig_a, "");
  EXPECT_EQ(old.sig_b, "");
  EXPECT_DOUBLE_EQ(old.life, 86400);
  EXPECT_DOUBLE_EQ(old.expires_at(), 87400);
}

// A plain file stands where the parent folder should be, so the database can't be created. Loading
// answers with an empty map, while saving reports an error text.
TEST_F(WhLinkStore, AnUnopenableDatabaseGivesNothing) {
  std::filesystem::path blocked = dir_ / "file" / "brelvix.db";
  std::ofstream(dir_ / "file") << "not a folder";
  EXPECT_TRUE(load_wh_links(blocked, 0).empty());
  auto saved = save_wh_link(blocked, made(1, 2));
  ASSERT_FALSE(saved);
  EXPECT_FALSE(saved.error().empty());
}

}  // namespace
}  // namespace brelvix::app
