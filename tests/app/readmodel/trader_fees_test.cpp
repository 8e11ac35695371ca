/*
 * Tests how broker fee and sales tax are settled for a trade hub. The lower layer works them out
 * from a pilot's skills and standings, read from a faked ESI, and keeps the result in the static
 * cache. The upper layer takes each figure from the database's own setting, then from the pilot's
 * fees, then from the defaults. The earlier fixture plants cached fees to test the upper layer
 * alone; the later one stores pilots and ESI answers to run the full path.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/readmodel/trade_skill_answers.hpp"
#include "app/readmodel/trader_fees_cache.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "app/readmodel/trader_pilot_fees.hpp"
#include "core/app_db.hpp"
#include "core/esi/static_cache.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

const domain::TradeHub& JITA = domain::TRADE_HUBS[0];
constexpr int64_t BROKER_RELATIONS = 3446;
constexpr int64_t ACCOUNTING = 16622;

// 3446 is trained to 5 but active at 2, so 2 counts. 3443 has no active level and falls back to
// its trained level, 4.
TEST(TradeSkillAnswers, AnAlphaClonesSkillsCountAtTheirActiveLevel) {
  EXPECT_EQ(applied_skill_levels(json::parse(R"({"skills":[
                {"skill_id":3446,"trained_skill_level":5,"active_skill_level":2},
                {"skill_id":16622,"trained_skill_level":5,"active_skill_level":5},
                {"skill_id":3443,"trained_skill_level":4}]})")),
            (std::unordered_map<int64_t, int32_t>{{BROKER_RELATIONS, 2}, {ACCOUNTING, 5}, {3443, 4}}));
}

struct PathCase {
  const char* a;
  const char* b;
  bool same;
};

// The comparison is by text and does not resolve paths. Doubled, trailing and backward slashes and
// an inner "." make no difference, but a leading "./", a "..", a missing root or other letter case
// does.
TEST(SamePathText, ComparesComponentsAsWritten) {
  const PathCase cases[] = {
      {"/home/p/data/brelvix.db", "/home/p/data/brelvix.db", true},
      {"/home/p/data/brelvix.db", "/home//p/data/brelvix.db", true},
      {"/home/p/data/brelvix.db", "\\home\\p\\data\\brelvix.db", true},
      {"/home/p/data/brelvix.db", "/home/p/./data/brelvix.db/", true},
      {"./data/brelvix.db", "./data/brelvix.db", true},
      {"./data/brelvix.db", "data/brelvix.db", false},
      {"/home/p/data/brelvix.db", "/home/p/x/../data/brelvix.db", false},
      {"/home/p/data/brelvix.db", "home/p/data/brelvix.db", false},
      {"/home/p/data/brelvix.db", "/home/p/data/Brelvix.db", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_path_text(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

class TraderFeesTest : public ReadmodelTest {
 protected:
  // A null body stands for "no fees known", which keeps read_trader_fees() from looking for a
  // pilot. A failed ASSERT leaves this helper but not the calling test.
  void pilot_fees_cached(const json& body) {
    ASSERT_TRUE(core::ttl_put(core::open_static_cache(), trader_fees_cache_key(JITA), body, 3600));
  }
  void setting(const std::filesystem::path& db, const json& value) {
    ASSERT_TRUE(core::settings_put_json(db, "trader_fees", value));
  }
  std::filesystem::path other_db() { return home_.root() / "other.db"; }
};

struct LayerCase {
  const char* name;
  json setting;
  bool pilot_fees;
  bool own_db;
  FeePercents want;
};

// Each figure is settled separately: with just broker_pct set to 1.2, the tax still comes from the
// pilot (2.2) or the default (3.375). A set 0 is a real value, not a gap. The pilot's fees apply
// only to the application's own database, so another one goes straight from its setting to the
// defaults.
TEST_F(TraderFeesTest, TheSettingThenThePilotsFeesThenTheDefaults) {
  const LayerCase cases[] = {
      {"both set", {{"broker_pct", 0}, {"sales_tax_pct", 2.5}}, true, true, {0, 2.5}},
      {"broker only, figures given", {{"broker_pct", 1.2}}, true, true, {1.2, 2.2}},
      {"broker only, no figures", {{"broker_pct", 1.2}}, false, true, {1.2, 3.375}},
      {"broker only, other database", {{"broker_pct", 1.2}}, true, false, {1.2, 3.375}},
      {"tax only, figures given", {{"sales_tax_pct", 4}}, true, true, {1.1, 4}},
      {"tax only, no figures", {{"sales_tax_pct", 4}}, false, true, {1.5, 4}},
      {"neither, figures given", json::object(), true, true, {1.1, 2.2}},
      {"neither, other database", json::object(), true, false, {1.5, 3.375}},
      {"a text is no figure", {{"broker_pct", "1.2"}}, true, true, {1.1, 2.2}},
      {"no object", json::array({1.2}), false, true, {1.5, 3.375}},
  };
  for (const auto& c : cases) {
    // Cache entry and setting are both overwritten for each case, so nothing carries over from the
    // one before.
    pilot_fees_cached(c.pilot_fees ? json{{"broker_pct", 1.1}, {"sales_tax_pct", 2.2}} : json(nullptr));
    std::filesystem::path db = c.own_db ? core::app_db_path() : other_db();
    setting(db, c.setting);
    EXPECT_EQ(trader_fees_for_db(db), c.want) << c.name;
  }
}

TEST_F(TraderFeesTest, TheOwnDatabaseIsKnownByItsPathAsWritten) {
  pilot_fees_cached({{"broker_pct", 1.1}, {"sales_tax_pct", 2.2}});
  std::string doubled = core::app_db_path().string();
  // Doubles the last slash: the same file, written differently. The pilot's fees show that it is
  // still recognised as the own database.
  doubled.insert(doubled.rfind('/'), "/");
  EXPECT_EQ(trader_fees_for_db(doubled), (FeePercents{1.1, 2.2}));
}

// The cache body carries just the two percentages, so the other fields come back as zero, while
// freshly worked out fees do fill in the order slots.
TEST_F(TraderFeesTest, CachedFiguresComeWithoutDiscountOrSlots) {
  pilot_fees_cached({{"broker_pct", 2}, {"sales_tax_pct", 3.6}});
  auto fees = read_trader_fees(JITA);
  ASSERT_TRUE(fees);
  EXPECT_EQ(fees->broker_pct, 2.0);
  EXPECT_EQ(fees->sales_tax_pct, 3.6);
  EXPECT_EQ(fees->relist_discount_pct, 0.0);
  EXPECT_EQ(fees->order_slots, 0);
}

TEST_F(TraderFeesTest, ACachedBodyMissingAFigureMeansNoneUntilItExpires) {
  pilot_fees_cached({{"broker_pct", 2}});
  EXPECT_FALSE(read_trader_fees(JITA));
}

TEST_F(TraderFeesTest, NoUsablePilotCachesNoneForFiveMinutes) {
  EXPECT_FALSE(read_trader_fees(JITA));
  auto cached = core::ttl_get(core::open_static_cache(), "trader_fees:60003760");
  // The outer result says the read succeeded and the inner one that an entry exists. The entry
  // itself is null, which differs from having no entry.
  ASSERT_TRUE(cached && *cached);
  EXPECT_TRUE((*cached)->is_null());
  // One second past the five minutes, the entry must be gone and a pilot can be looked for again.
  clock_.advance(std::chrono::seconds(301));
  EXPECT_FALSE(core::ttl_get(core::open_static_cache(), "trader_fees:60003760").value());
}

class TraderPilotTest : public TraderFeesTest {
 protected:
  // Loads the stored characters and adds to them, so a second call in one test keeps the earlier
  // pilots.
  void pilots(std::vector<std::tuple<int64_t, std::string, std::string, bool>> rows) {
    auto store = core::load_character_store().value();
    for (auto& [id, name, role, main] : rows) {
      core::Character c;
      c.character_id = id;
      c.name = name;
      c.refresh_token = "refresh";
      c.owner_hash = "owner";
      c.access_token = "token-" + std::to_string(id);
      // Measured on the manual clock, a day ahead, so the tokens outlast the small steps these
      // tests take.
      c.expires_at = now() + 86400;
      store.upsert(c);
      ASSERT_TRUE(store.set_account_role(id, std::nullopt, role));
      if (main) store.set_main(id);
    }
    ASSERT_TRUE(store.save());
  }
  void esi_json(const std::string& method, const std::string& path, const json& body, int status = 200) {
    fake_.on(method, path, testing::FakeResponse{.status = status, .body = body.dump(), .content_type = "application/json"});
  }
  // Answers with both skills at 5, a faction standing of 2 and a corporation standing of 4, which
  // gives the 1.36 and 3.375 expected below.
  void trained(int64_t id) {
    esi_json("GET", "/characters/" + std::to_string(id) + "/skills",
             {{"skills", json::array({{{"skill_id", BROKER_RELATIONS}, {"trained_skill_level", 5}},
                                      {{"skill_id", ACCOUNTING}, {"trained_skill_level", 5}}})}});
    esi_json("GET", "/characters/" + std::to_string(id) + "/standings",
             json::array({{{"from_id", JITA.faction_id}, {"from_type", "faction"}, {"standing", 2.0}},
                          {{"from_id", JITA.corporation_id}, {"from_type", "npc_corp"}, {"standing", 4}}}));
    esi_json("POST", "/universe/ids",
             {{"inventory_types", json::array({{{"id", BROKER_RELATIONS}, {"name", "Broker Relations"}},
                                               {{"id", ACCOUNTING}, {"name", "Accounting"}}})}});
  }
};

TEST_F(TraderPilotTest, TheTradersSkillsAndStandingsSetTheFees) {
  pilots({{1, "Main", "", true}, {2, "Trader", "trader", false}});
  trained(2);

  TraderFeesReport report = work_out_trader_fees(JITA);

  EXPECT_EQ(report.trader_name, "Trader");
  EXPECT_TRUE(report.notes.empty());
  EXPECT_TRUE(report.skills_read);
  // Starting from the untrained 3: 1.5 off for Broker Relations 5, 0.06 for the faction and 0.08
  // for the corporation leave 1.36. The tax is 7.5 less 55 % for Accounting 5, so 3.375.
  EXPECT_NEAR(report.fees.broker_pct, 1.36, 1e-9);
  EXPECT_NEAR(report.fees.sales_tax_pct, 3.375, 1e-9);
  auto sent = fake_.requests();
  auto ids = std::ranges::find(sent, std::string("/universe/ids"), &testing::ReceivedRequest::path);
  ASSERT_NE(ids, sent.end());
  // The names of seven skills are looked up, though the fake knows two. The token shows that the
  // trader is asked, not the main pilot.
  EXPECT_EQ(json::parse(ids->body).size(), 7u);
  EXPECT_EQ(ids->header("Authorization"), "Bearer token-2");
}

TEST_F(TraderPilotTest, WorkedOutFeesAreCachedForAnHour) {
  pilots({{2, "Trader", "trader", false}});
  trained(2);
  auto fees = read_trader_fees(JITA);
  ASSERT_TRUE(fees);
  EXPECT_NEAR(fees->broker_pct, 1.36, 1e-9);
  EXPECT_EQ(fees->order_slots, 5);
  auto cached = core::ttl_get(core::open_static_cache(), "trader_fees:60003760").value();
  ASSERT_TRUE(cached);
  EXPECT_NEAR((*cached)["sales_tax_pct"].get<double>(), 3.375, 1e-9);
  // Unlike the null entry, which lasts five minutes, worked out fees are still held one second
  // before the hour is over.
  clock_.advance(std::chrono::seconds(3599));
  EXPECT_TRUE(core::ttl_get(core::open_static_cache(), "trader_fees:60003760").value());
}

// A temporary outage must not be cached as "no fees", or the pilot's fees would stay hidden for
// five minutes after ESI recovers.
TEST_F(TraderPilotTest, SkillsUnreadWhileEsiIsDownAreAskedAgainOnceItAnswers) {
  pilots({{2, "Trader", "trader", false}});
  esi_json("GET", "/characters/2/skills", {{"error", "The datasource tranquility is temporarily unavailable"}}, 503);
  EXPECT_FALSE(read_trader_fees(JITA));
  EXPECT_FALSE(core::ttl_get(core::open_static_cache(), "trader_fees:60003760").value()) << "no \"none known\" kept";
  // A single read sends the request four times before giving up.
  EXPECT_EQ(fake_.count("GET", "/characters/2/skills"), 4u);

  trained(2);
  EXPECT_FALSE(read_trader_fees(JITA)) << "inside ESI's wait nothing is sent";
  EXPECT_EQ(fake_.count("GET", "/characters/2/skills"), 4u);
  // Past the wait the request goes out again, and one attempt is enough: 4 + 1 = 5.
  clock_.advance(std::chrono::seconds(31));
  auto fees = read_trader_fees(JITA);
  ASSERT_TRUE(fees);
  EXPECT_NEAR(fees->broker_pct, 1.36, 1e-9);
  EXPECT_EQ(fake_.count("GET", "/characters/2/skills"), 5u);
}

TEST_F(TraderPilotTest, WithoutATraderTheMainPilotsSkillsCountWithANote) {
  pilots({{1, "Ayla", "", true}});
  trained(1);
  TraderFeesReport report = work_out_trader_fees(JITA);
  EXPECT_EQ(report.trader_name, "Ayla");
  EXPECT_EQ(report.notes, std::vector<std::string>{"No trader set: fees follow Ayla's skills."});
  EXPECT_NEAR(report.fees.broker_pct, 1.36, 1e-9);
}

// Zed is stored first and has the lower id, yet Bea is picked, so neither insertion nor id order
// decides.
TEST_F(TraderPilotTest, TheFirstTraderInListOrderIsUsed) {
  pilots({{5, "Zed", "trader", false}, {6, "Bea", "trader", false}});
  trained(6);
  EXPECT_EQ(work_out_trader_fees(JITA).trader_name, "Bea");
}

TEST_F(TraderPilotTest, WhatCantBeReadGivesTheUntrainedFeesWithItsNote) {
  std::filesystem::path characters = core::config_read()->characters_path;
  // An unreadable character file must give a note and not an error.
  std::ofstream(characters) << "{not json";
  TraderFeesReport report = work_out_trader_fees(JITA);
  EXPECT_EQ(report.notes, std::vector<std::string>{std::string(NO_CHARACTER_FILE_NOTE)});
  EXPECT_EQ(report.trader_name, "");

  // The broken file has to go first, because pilots() loads the store before adding to it.
  std::filesystem::remove(characters);
  pilots({{3, "Alt", "", false}});
  report = work_out_trader_fees(JITA);
  EXPECT_EQ(report.notes, std::vector<std::string>{std::string(NO_TRADER_NOTE)});
  EXPECT_FALSE(report.skills_read);

  // Alt is still in the store; Ayla, as main pilot, is now the one chosen. Her skills are refused
  // with 403, so the untrained 3 and 7.5 apply.
  pilots({{4, "Ayla", "", true}});
  esi_json("GET", "/characters/4/skills", {{"error", "forbidden"}}, 403);
  report = work_out_trader_fees(JITA);
  EXPECT_EQ(report.trader_name, "Ayla");
  EXPECT_EQ(report.notes, std::vector<std::string>{std::string(SKILLS_UNREADABLE_NOTE)});
  EXPECT_EQ(report.fees.broker_pct, 3.0);
  EXPECT_EQ(report.fees.sales_tax_pct, 7.5);
  EXPECT_FALSE(report.skills_read);
}

// Skill levels cannot be matched to names without the lookup, so they count as unread, but no note
// is added. The standings need no names and still lower the fee to 2.86.
TEST_F(TraderPilotTest, AFailedNameLookupLeavesTheSkillsUnread) {
  pilots({{2, "Trader", "trader", false}});
  trained(2);
  esi_json("POST", "/universe/ids", {{"error", "down"}}, 400);
  TraderFeesReport report = work_out_trader_fees(JITA);
  EXPECT_FALSE(report.skills_read);
  EXPECT_TRUE(report.notes.empty());
  EXPECT_NEAR(report.fees.broker_pct, 3 - 0.06 - 0.08, 1e-9) << "standings still count";
}

}  // namespace
}  // namespace brelvix::app
