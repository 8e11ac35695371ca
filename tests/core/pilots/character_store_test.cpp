// The store's list order, edits and the merge of each save with the file as found on disk.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

// Treats CharacterStore as one of several copies of the same file. Edits stay in the copy that
// made them; save() reads the file again, merges the copy's changes into it field by field and
// leaves the copy equal to the result. The tests fill the file with seed, edit one or two copies
// in a chosen order and look at the outcome through on_disk, which loads afresh. Tokens go by the
// later expires_at, not by the later save. The last tests cover saves from two processes and files
// left by a save that was cut off.
Character pilot(int64_t id, std::string name, std::string account = "", double expires_at = 0) {
  Character c;
  c.character_id = id;
  c.name = std::move(name);
  c.refresh_token = "refresh-" + std::to_string(id);
  c.owner_hash = "owner-" + std::to_string(id);
  c.access_token = "access-" + std::to_string(id);
  c.expires_at = expires_at;
  c.account = std::move(account);
  return c;
}

class StoreTest : public ::testing::Test {
 protected:
  // home_ is already built when SetUp runs, so the reload makes the configuration follow this
  // test's home and not the one before.
  void SetUp() override { config_reload(); }

  // A file holding the given pilots.
  void seed(std::vector<Character> pilots) {
    // Starts from the file as it stands, so a second seed adds to the first instead of replacing
    // it.
    auto store = load();
    for (Character& c : pilots) store.upsert(std::move(c));
    ASSERT_TRUE(store.save());
  }
  // value() throws when the file can't be read, so a test that expects that error calls
  // load_character_store itself.
  CharacterStore load() { return load_character_store().value(); }
  // Loads anew, so it shows what was saved and not what a copy still holds in memory.
  Character on_disk(int64_t id) { return load().get(id).value(); }

  testing::TempHome home_;
};

TEST_F(StoreTest, ListsMainFirstThenAccountThenNameByteByByte) {
  seed({pilot(1, "zed", "alpha"), pilot(2, "Bob", "Alpha"), pilot(3, "amy", "alpha"), pilot(4, "Cat", "beta"),
        pilot(5, "amy", "alpha")});
  auto store = load();
  store.set_main(4);
  std::vector<int64_t> order;
  for (const Character& c : store.list()) order.push_back(c.character_id);
  // Pilot 4 is main and leads although "beta" sorts last. "Alpha" comes before "alpha" because 'A'
  // is the smaller byte, which puts 2 next. Within "alpha", "amy" comes before "zed", and the two
  // pilots named "amy" stand in id order.
  EXPECT_EQ(order, (std::vector<int64_t>{4, 2, 3, 5, 1}));
  // An unknown id still takes the mark from pilot 4, so nobody is main afterwards.
  store.set_main(99);
  for (const Character& c : store.list()) EXPECT_FALSE(c.main) << c.character_id;
}

TEST_F(StoreTest, UpsertKeepsWhatTheSignInDoesNotKnow) {
  auto store = load();
  Character first = pilot(1, "A", "Main");
  first.main = true;
  first.role = "trader";
  first.goals = {nlohmann::json("g")};
  store.upsert(first);
  // Like the record of a new sign-in, this one has no main mark, role, goals or label. Storing it
  // must not wipe those, while its tokens replace the old ones.
  Character again = pilot(1, "A renamed");
  again.access_token = "new";
  Character stored = store.upsert(again);
  EXPECT_TRUE(stored.main);
  EXPECT_EQ(stored.role, "trader");
  EXPECT_EQ(stored.goals, first.goals);
  EXPECT_EQ(stored.account, "Main") << "an empty label keeps the stored one";
  EXPECT_EQ(stored.access_token, "new");
  EXPECT_EQ(store.upsert(pilot(1, "A", "Alt")).account, "Alt");
  EXPECT_EQ(store.set_account_role(7, "x", std::nullopt).error().display_text(), "No character 7.");
  // nullopt leaves a field alone and an empty string clears it: the role goes, the account stays
  // "Alt".
  ASSERT_TRUE(store.set_account_role(1, std::nullopt, ""));
  EXPECT_EQ(store.get(1)->role, "");
  EXPECT_EQ(store.get(1)->account, "Alt");
}

TEST_F(StoreTest, SavesOfTwoCopiesMergeFieldByField) {
  seed({pilot(1, "One", "", 100), pilot(2, "Two", "", 100), pilot(3, "Three", "", 100)});
  // Both copies are loaded before either saves, so they share the same starting point, with expiry
  // 100 throughout.
  auto a = load();
  auto b = load();

  a.set_account_role(1, std::nullopt, "trader").value();
  Character refreshed = *a.get(2);
  refreshed.access_token = "refreshed-by-a";
  refreshed.expires_at = 500;
  a.upsert(refreshed);
  ASSERT_TRUE(a.save());

  b.set_account_role(1, "Alts", std::nullopt).value();
  Character stale = *b.get(2);
  stale.access_token = "stale-in-b";
  // 300 is later than the 100 this copy was loaded with but earlier than the 500 now in the file.
  // Comparing with the loaded value alone would let the stale token win.
  stale.expires_at = 300;
  b.upsert(stale);
  b.set_account_role(2, std::nullopt, "missions").value();
  // Pilot 3 is changed by b only, so the change must go through with nothing to merge it with.
  b.set_account_role(3, "Haulers", std::nullopt).value();
  ASSERT_TRUE(b.save());

  // Pilot 1 ends with the role from a and the account from b, although b still had the empty role
  // when it saved.
  EXPECT_EQ(on_disk(1).role, "trader");
  EXPECT_EQ(on_disk(1).account, "Alts");
  EXPECT_EQ(on_disk(2).access_token, "refreshed-by-a") << "the later expiry keeps its tokens";
  EXPECT_EQ(on_disk(2).expires_at, 500.0);
  EXPECT_EQ(on_disk(2).role, "missions");
  EXPECT_EQ(on_disk(3).account, "Haulers");
  EXPECT_EQ(b.get(2)->access_token, "refreshed-by-a") << "a saved copy equals the file";
}

TEST_F(StoreTest, AddedAndRemovedPilotsOfOtherCopiesStay) {
  seed({pilot(1, "One"), pilot(2, "Two")});
  // Loaded before the other copy's changes, so it knows pilots 1 and 2 but not 3.
  auto stale = load();
  auto other = load();
  other.remove(2);
  other.upsert(pilot(3, "Three"));
  ASSERT_TRUE(other.save());

  auto unchanged_view = *stale.get(1);
  Character changed = *stale.get(2);
  changed.role = "trader";
  // Stores pilot 2 in the stale copy after the file has lost it; an edit must not bring a removed
  // pilot back.
  stale.upsert(changed);
  // Removing an id that was never there must disturb nothing.
  stale.remove(40);
  ASSERT_TRUE(stale.save());
  auto store = load();
  EXPECT_TRUE(store.get(1));
  EXPECT_FALSE(store.get(2)) << "a pilot another copy removed is not written back";
  EXPECT_TRUE(store.get(3)) << "a pilot another copy added stays";
  EXPECT_TRUE(stale.get(3)) << "and is in the saving copy afterwards";
  EXPECT_EQ(unchanged_view, *store.get(1));
}

TEST_F(StoreTest, APilotAddedHereMeetsTheFilesNewerTokens) {
  // There is no file yet, so for this copy pilot 1 is an addition, although the file holds the
  // pilot by the time it saves.
  auto early = load();
  seed({pilot(1, "One", "", 900)});
  // Expiry 100 loses to the file's 900, but the label is merged separately and still arrives.
  Character signed_in = pilot(1, "One", "Main", 100);
  signed_in.access_token = "older";
  early.upsert(signed_in);
  ASSERT_TRUE(early.save());
  EXPECT_EQ(on_disk(1).access_token, "access-1") << "the file's later expiry keeps its tokens";
  EXPECT_EQ(on_disk(1).expires_at, 900.0);
  EXPECT_EQ(on_disk(1).account, "Main");
}

TEST_F(StoreTest, AFileThatIsNotJsonIsNeverOverwritten) {
  seed({pilot(1, "One")});
  // Loaded while the file is still good, so the save below fails on its own re-read and not on
  // this load.
  auto store = load();
  store.set_main(1);
  auto path = home_.data() / "characters.json";
  { std::ofstream(path) << "{not json"; }
  EXPECT_TRUE(load_character_store().error().display_text().starts_with("character file is not valid JSON: "));
  EXPECT_TRUE(store.save().error().display_text().starts_with("character file is not valid JSON: "));
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{not json");
  EXPECT_TRUE(store.get(1)->main) << "a failed save leaves the copy as it was";
}

TEST_F(StoreTest, AnEmptySaveMakesTheFolderAndAPrivateFile) {
  // With the folder gone the load gives an empty store, and the save has to create the folder
  // before it can lock or write.
  std::filesystem::remove_all(home_.data());
  ASSERT_TRUE(load().save());
  auto path = home_.data() / "characters.json";
  std::ifstream in(path);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text, "{\n  \"characters\": []\n}");
  // The lock file stays behind after a save, so it is checked along with the data file. The mask
  // 0777 drops the file type bits, and 0600 lets only the owner read and write.
  for (const auto& file : {path, home_.data() / "characters.json.lock"}) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

// Two processes each save one field of one pilot 200 times; the lock file keeps every save's
// re-read, merge and rename together, so neither loses the other's last value.
constexpr int kSaves = 200;

// The DISABLED_ prefix keeps this out of a normal run; ChildTest starts it by name with the flag
// that runs disabled tests. It has no fixture, so it reloads the configuration itself and finds
// the home through the inherited environment.
TEST(StoreChild, DISABLED_SavesOneField) {
  std::string field = testing::child_setting("PILOT_CHILD_FIELD");
  config_reload();
  for (int i = 1; i <= kSaves; ++i) {
    // Loads afresh in each round, so the copy carries the other process's latest value and changes
    // just its own field.
    auto store = load_character_store();
    ASSERT_TRUE(store) << store.error().display_text();
    std::string value = field + std::to_string(i);
    ASSERT_TRUE(store->set_account_role(1, field == "account" ? std::optional(value) : std::nullopt,
                                        field == "role" ? std::optional(value) : std::nullopt));
    auto saved = store->save();
    ASSERT_TRUE(saved) << saved.error().display_text();
  }
}

TEST_F(StoreTest, TwoProcessesSavingDifferentFieldsLoseNothing) {
  seed({pilot(1, "One")});
  // Both children start before either is waited for, so their saves overlap.
  testing::ChildTest accounts("StoreChild.DISABLED_SavesOneField", {{"PILOT_CHILD_FIELD", "account"}});
  testing::ChildTest roles("StoreChild.DISABLED_SavesOneField", {{"PILOT_CHILD_FIELD", "role"}});
  // Zero also rules out a child that never started, for which wait() returns -1.
  EXPECT_EQ(accounts.wait(), 0);
  EXPECT_EQ(roles.wait(), 0);
  Character last = on_disk(1);
  // The values are numbered, so the end must be "account200" and "role200". A save that wrote back
  // an outdated reading of the other field would leave a lower number.
  EXPECT_EQ(last.account, "account" + std::to_string(kSaves));
  EXPECT_EQ(last.role, "role" + std::to_string(kSaves));
}

TEST_F(StoreTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSave) {
  seed({pilot(1, "Ana")});
  auto file = config_read()->characters_path;
  auto killed = file.string() + ".9f86d081884c7d65.tmp";
  auto backup = file.string() + ".bak";
  // Differs from the temporary file only in its ending and is just as old, so it shows that the
  // clean-up goes by the full name pattern.
  for (const std::string& left : {killed, backup}) {
    std::ofstream(left) << "{}";
    // Moves the write time five minutes back, since a file written just now could belong to a save
    // still running.
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  // The save inside seed does the clean-up; nothing else here touches the two files.
  seed({pilot(2, "Bo")});
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_TRUE(std::filesystem::exists(backup));
}

}  // namespace
}  // namespace brelvix::core
