/*
 * Checks the stored preferences and the functions that change them. The market hub and saved
 * places go through the settings store in a temporary home, while the staples, mission marks and
 * vault functions take their data as arguments and return a result, so their tests need no home.
 * Odd stored data isn't treated as an error: it falls back to a default, is skipped, or is kept as
 * it stands.
 */
#include "app/prefs/core_prefs.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

struct CorePrefs : ::testing::Test {
  testing::TempHome home;
  void SetUp() override { core::config_reload(); }
};

TEST_F(CorePrefs, MarketHubReadsNumbersOrNumericTextAndFallsBackToJita) {
  struct Case {
    const char* stored;
    const char* hub;
  };
  // Text may have spaces around the number, but the value must be whole and one of the five hubs.
  // 18446744073709551615 is the largest unsigned 64-bit value and doesn't fit a signed id; the
  // bare array has no station_id to look up.
  const Case cases[] = {
      {R"({"station_id": " 60008494 "})", "Amarr"}, {R"({"station_id": 60011866})", "Dodixie"},
      {R"({"station_id": 60000001})", "Jita"},      {R"({"station_id": 60008494.5})", "Jita"},
      {R"({"station_id": -60008494})", "Jita"},     {R"({"station_id": true})", "Jita"},
      {R"({"station_id": 18446744073709551615})", "Jita"}, {R"([60008494])", "Jita"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(core::pref_put("market_hub", Json::parse(c.stored)));
    EXPECT_EQ(current_market_hub().name, c.hub) << c.stored;
  }
  // A database that doesn't exist also gives Jita, not an error.
  EXPECT_EQ(market_hub_from_db(home.root() / "missing" / "x.db").name, "Jita");
}

TEST_F(CorePrefs, SetMarketHubAcceptsOnlyTheFiveStations) {
  ASSERT_TRUE(set_market_hub(60003760));
  EXPECT_EQ(core::pref_get("market_hub"), (Json{{"station_id", 60003760}}));
  auto refused = set_market_hub(60000001);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "That isn't one of the five trade hubs.");
  // A refused station leaves the earlier choice as it was.
  EXPECT_EQ(core::pref_get("market_hub"), (Json{{"station_id", 60003760}}));
}

TEST_F(CorePrefs, SavedPlacesMoveToTheEndAndKeepForeignEntries) {
  EXPECT_EQ(saved_place_add("   ", 1, 2).error(), "A bookmark needs a name, a location, and a system.");
  EXPECT_FALSE(saved_place_add("Home", 0, 2));
  ASSERT_TRUE(core::pref_put("bookmarks", Json::parse(R"([{"location_id": 1, "name": "old"}, "junk",
                                                          {"location_id": "1", "name": "text id"},
                                                          {"location_id": 2, "name": "two"}])")));
  // Adding location 1 takes out the entry whose id is the number 1 and puts the new one last: 4 -
  // 1 + 1 = 4. The id "1" as text isn't matched, and the name loses its outer spaces.
  ASSERT_TRUE(saved_place_add(" Station ", 1, 30000142));
  Json stored = core::pref_get("bookmarks");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0], "junk");
  EXPECT_EQ(stored[1]["name"], "text id");
  EXPECT_EQ(stored[2]["name"], "two");
  EXPECT_EQ(stored[3], Json::parse(R"({"character":"","group":"My bookmarks","location_id":1,"name":"Station",
                                      "system_id":30000142})"));
  ASSERT_TRUE(saved_place_remove(2));
  EXPECT_EQ(core::pref_get("bookmarks").size(), 3u);

  // Removing from a value that isn't an array succeeds and leaves an empty array, so the object
  // stored here is replaced.
  ASSERT_TRUE(core::pref_put("bookmarks", Json{{"not", "an array"}}));
  ASSERT_TRUE(saved_place_remove(5));
  EXPECT_EQ(core::pref_get("bookmarks"), Json::array());
}

TEST(Staples, ListByLowerCasedNameKeepingMemberOrderOnTies) {
  // The key is read as the type id, so abc is left out. Without a text name, as in 36 and 38, the
  // id itself serves as the name.
  Json staples = Json::parse(R"({"+34": {"name": "tritanium"}, "35": {"name": "Pyerite"}, "abc": {"name": "x"},
                                 "36": {"added": 1}, "37": {"name": "Tritanium"}, "38": {"name": 5}})");
  using Pairs = std::vector<std::pair<int64_t, std::string>>;
  // Names are compared lower-cased by bytes, so digits come first; "+34" sorts before "37".
  EXPECT_EQ(staples_by_name(staples), (Pairs{{36, "36"}, {38, "38"}, {35, "Pyerite"}, {34, "tritanium"},
                                             {37, "Tritanium"}}));
  EXPECT_TRUE(staples_by_name(Json::array()).empty());
  // Null counts as no staples yet. A name adds or replaces the type; nullopt removes it.
  Json added = staples_update(nullptr, 34, "Tritanium", 1.5);
  EXPECT_EQ(added, Json::parse(R"({"34": {"added": 1.5, "name": "Tritanium"}})"));
  EXPECT_EQ(staples_update(added, 34, std::nullopt, 0), Json::object());
}

TEST(Staples, ATypeIsEveryMemberThatReadsAsItsIdAndOtherMembersAreListedAsTheyStand) {
  Json staples = Json::parse(R"({"+34": {"name": "Tritanium"}, "034": 1, "35": {"name": "Pyerite"},
                                 "abc": {"name": "Old note"}, " 36": 7, "1e3": {}})");
  // Both +34 and 034 read as 34 and go together; the other members stay untouched.
  EXPECT_EQ(staples_update(staples, 34, std::nullopt, 0),
            Json::parse(R"({"35": {"name": "Pyerite"}, "abc": {"name": "Old note"}, " 36": 7, "1e3": {}})"));
  Json added = staples_update(staples, 34, "Tritanium", 2);
  EXPECT_EQ(added["34"], Json::parse(R"({"added": 2, "name": "Tritanium"})"));
  EXPECT_FALSE(added.contains("+34"));
  EXPECT_FALSE(added.contains("034"));
  EXPECT_EQ(staples_update(staples, 36, std::nullopt, 0), staples) << "\" 36\" reads as no number";

  using Members = std::vector<std::pair<std::string, std::string>>;
  // The first part is the key as stored, which is what staples_without_member takes; the second is
  // the name, or the key again where there is none.
  EXPECT_EQ(staples_without_type_id(staples), (Members{{" 36", " 36"}, {"1e3", "1e3"}, {"abc", "Old note"}}));
  EXPECT_TRUE(staples_without_type_id(Json::array()).empty());
  Json without = staples_without_member(staples, "abc");
  EXPECT_FALSE(without.contains("abc"));
  EXPECT_EQ(without.size(), staples.size() - 1);
  EXPECT_EQ(staples_without_member(staples, "nothing"), staples);
}

TEST(MissionMarks, KeepsSkipOrFavWithANoteOfAtMost300Characters) {
  std::string note = "  " + std::string(400, 'n') + "  ";
  Json marks = mission_marks_update(nullptr, "The Blockade", "skip", note, "2026-12-21");
  EXPECT_EQ(marks["The Blockade"]["note"].get<std::string>().size(), 300u);
  EXPECT_EQ(marks["The Blockade"]["mark"], "skip");
  EXPECT_EQ(marks["The Blockade"]["at"], "2026-12-21");
  // An empty mark removes the mission. In the next call Fav with a capital isn't accepted, so
  // Other isn't added and the count stays 1.
  EXPECT_EQ(mission_marks_update(marks, "The Blockade", "", "", "x"), Json::object());
  EXPECT_EQ(mission_marks_update(marks, "Other", "Fav", "", "x").size(), 1u);
}

TEST(PlexVault, ReadsTypedCountsAndKeepsTheStoredOnesOfAccountsTheFormDoesntRead) {
  const Json stored = Json::parse(R"({"Main": 9, "Letters": 4, "Gone": 3, "Kept": 8, "Empty": 2})");
  const std::set<std::string> accounts = {"Main", "Alt", "Empty", "Letters", "Twice", "Kept"};
  // An empty field removes the account, -5 becomes 0, and of two fields for Twice the last wins.
  // Separators are dropped: 1,234 gives 1234, and 2, a UTF-8 no-break space and 000 give 2000.
  // That literal is split because the hex escape would otherwise take in the zeros as further
  // digits.
  Json vault = plex_vault_update(stored,
                                 {{"vault:Main", " 1,234 "},
                                  {"vault:Alt", "-5"},
                                  {"vault:Empty", ""},
                                  {"vault:Letters", "12a"},
                                  {"vault:", "7"},
                                  {"other", "9"},
                                  {"vault:Twice", "1"},
                                  {"vault:Twice", "2\xC2\xA0" "000"}},
                                 accounts);
  // Letters doesn't read and Kept has no field: their counts stay; Gone has no pilot left.
  EXPECT_EQ(vault, Json::parse(R"({"Alt": 0, "Kept": 8, "Letters": 4, "Main": 1234, "Twice": 2000})"));
  EXPECT_EQ(plex_vault_update(stored, {}, {}), Json::object()) << "no pilots, no vault";
}

TEST(PlexVault, AFormReadsWhenOneVaultFieldHoldsACountOrWasEmptied) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    bool reads;
  };
  // One readable or emptied vault field is enough, even beside an unreadable one. A field without
  // an account name and fields of other names don't count.
  const Case cases[] = {
      {{{"vault:Main", "12"}}, true},
      {{{"vault:Main", " "}}, true},
      {{{"vault:Main", "x"}, {"vault:Alt", "1,000"}}, true},
      {{{"vault:Main", "1e999"}, {"vault:Alt", "lots"}}, false},
      {{{"vault:", "1"}, {"amount", "2"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(plex_vault_form_reads(c.fields), c.reads) << ::testing::PrintToString(c.fields);
}

}  // namespace
}  // namespace brelvix::app
