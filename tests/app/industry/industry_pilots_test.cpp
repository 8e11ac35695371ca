/*
 * Runs read_industry_pilots against canned ESI answers and checks what lands in each pilot's part
 * and in the parts all pilots share: hangars, jobs, the trader's sell orders and courier
 * contracts. The fixture stores three pilots, and each test sets the answers it needs before the
 * one read. A read that fails is expected as a gap on its pilot while the others go on; only ESI
 * being down ends the whole run. Streamed pages are also held against the same lists read as
 * joined answers.
 */
#include "app/industry/industry_pilots.hpp"

#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "app/industry/pilot_read_gaps.hpp"
#include "core/esi/client_builders.hpp"
#include "domain/industry/pilot_answers.hpp"

#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

constexpr int64_t AVA = 90000001;
constexpr int64_t BO = 90000002;
constexpr int64_t CY = 90000003;

// Grants all scopes, so a gap in a test comes from its answers or from needs_relogin. The role
// "trader" marks the pilot whose orders are read.
core::Character pilot(int64_t id, std::string name, std::string account, std::string role = "",
                      bool needs_relogin = false) {
  core::Character signed_in = testing::signed_in_pilot(id, std::move(name), testing::all_sso_scopes(), std::move(account));
  signed_in.role = std::move(role);
  signed_in.needs_relogin = needs_relogin;
  return signed_in;
}

// The sentences of the reads the scan couldn't make of the pilot, in read order.
std::vector<std::string> gap_sentences(const domain::IndustryPilot& pilot) {
  std::vector<std::string> sentences;
  for (const domain::PilotReadGap& gap : pilot.unread) sentences.push_back(pilot_read_gap_sentence(gap));
  return sentences;
}

// A null quantity leaves the key out, which is a different input from 0. The location type is
// "item" even for rows in a station, so the expected hangars rest on the location ids alone.
json asset(int64_t item, int64_t location, int64_t type, json quantity) {
  json row = {{"item_id", item}, {"location_id", location}, {"location_type", "item"}, {"type_id", type}};
  if (!quantity.is_null()) row["quantity"] = quantity;
  return row;
}

// Ava has no role, Bo is the trader and Cy must sign in again, so Cy's reads are never sent. A
// test that needs other logins writes the pilots anew.
class IndustryPilotsTest : public IndustryTest {
 protected:
  IndustryPilotsTest() {
    testing::write_pilots(home_, {pilot(AVA, "Ava", "A"), pilot(BO, "Bo", "B", "trader"),
                                  pilot(CY, "Cy", "C", "", true)});
  }

  // A failed read is reported and then replaced by empty data, so the test goes on to its own
  // checks. A test that expects the failure calls read_industry_pilots itself.
  static domain::PilotIndustryData read() {
    auto data = read_industry_pilots();
    EXPECT_TRUE(data) << (data ? "" : data.error().display_text());
    return data ? std::move(*data) : domain::PilotIndustryData{};
  }

  // Counts requests of any method by a piece of their path. The ids used are equally long, so none
  // matches as the start of another.
  size_t requests_naming(int64_t character_id) {
    size_t count = 0;
    for (const testing::ReceivedRequest& request : fake_.requests()) {
      if (contains(request.path, "/characters/" + std::to_string(character_id))) ++count;
    }
    return count;
  }
};

TEST_F(IndustryPilotsTest, EachPilotsAnswersFillItsPartAndTheSharedParts) {
  // The skill comes twice, at 4 and at 5, and must end as one entry at 5.
  esi_json("/characters/90000001/skills", {{"skills", json::array({{{"skill_id", INDUSTRY}, {"trained_skill_level", 4}},
                                                                   {{"skill_id", INDUSTRY}, {"trained_skill_level", 5}}})}});
  esi_json("/characters/90000001/standings", json::array({{{"from_id", 1000035}, {"standing", 2.5}}}));
  esi_json("/characters/90000001/blueprints",
           json::array({{{"type_id", RIFTER_BLUEPRINT}, {"item_id", 7}, {"runs", -1}, {"material_efficiency", 10},
                         {"time_efficiency", 20}}}));
  // The 500 Tritanium lie in container 1002, in ship 1001, in the station, so following the
  // locations upwards credits them to JITA_STATION.
  json assets = json::array({
      asset(1001, JITA_STATION, RIFTER, 1),   // a ship in the station
      asset(1002, 1001, 3467, 1),             // a container in the ship
      asset(1003, 1002, TRITANIUM, 500),      // an item in the container
      asset(1004, AMARR_STATION, PYERITE, nullptr),
      asset(1005, AMARR_STATION, MEXALLON, 0),
      asset(1006, AMARR_STATION, ISOGEN, -1),
      asset(1007, AMARR_STATION, MORPHITE, 1),
  });
  // Eleven containers deep: the walk stops after nine steps, at container 2002.
  assets.push_back(asset(2001, DODIXIE_STATION, 3467, 1));
  // Item n lies in n - 1. The PLEX below starts at 2011, and nine steps lead to 2002, one short of
  // the container that names the station, so the stock is filed under 2002.
  for (int64_t item = 2002; item <= 2011; ++item) assets.push_back(asset(item, item - 1, 3467, 1));
  assets.push_back(asset(2012, 2011, PLEX, 2));
  esi_json("/characters/90000001/assets", assets);
  // Only the paused job counts as building, with its 3 runs; the ready one is done and adds
  // neither runs nor a busy slot. Activity 3 counts among the other jobs. The shared job list
  // still takes all three.
  esi_json("/characters/90000001/industry/jobs",
           json::array({{{"activity_id", 1}, {"status", "paused"}, {"product_type_id", RIFTER}, {"runs", 3},
                         {"facility_id", JITA_STATION}, {"end_date", "2026-08-20T00:00:00Z"}},
                        {{"activity_id", 1}, {"status", "ready"}, {"product_type_id", AUTOCANNON}, {"runs", 5}},
                        {{"activity_id", 3}, {"status", "active"}}}));
  // Ava isn't the trader, so these must never be asked for; added to Bo's they would make 1,017
  // Tritanium on sale, not 17.
  esi_json("/characters/90000001/orders", json::array({{{"type_id", TRITANIUM}, {"location_id", JITA_STATION},
                                                        {"volume_remain", 1000}}}));
  // Only the first is kept: a courier contract issued by one of the stored pilots, here Bo, though
  // it shows up in Ava's list. The second has another type and the third an issuer who is no
  // pilot.
  esi_json("/characters/90000001/contracts",
           json::array({{{"type", "courier"}, {"issuer_id", BO}, {"date_issued", "2026-08-10T12:00:00Z"},
                         {"status", "outstanding"}, {"start_location_id", AMARR_STATION},
                         {"end_location_id", JITA_STATION}, {"volume", 5000}, {"collateral", 1e8}, {"reward", 2e6}},
                        {{"type", "item_exchange"}, {"issuer_id", BO}},
                        {{"type", "courier"}, {"issuer_id", 12345}, {"date_issued", "2026-08-11"}}}));
  // An order without is_buy_order counts as a sell order, so Tritanium comes to 10 + 7 = 17. The
  // buy order and the one in Amarr are left out.
  esi_json("/characters/90000002/orders",
           json::array({{{"type_id", TRITANIUM}, {"location_id", JITA_STATION}, {"volume_remain", 10}},
                        {{"type_id", TRITANIUM}, {"location_id", JITA_STATION}, {"volume_remain", 7},
                         {"is_buy_order", false}},
                        {{"type_id", PYERITE}, {"location_id", JITA_STATION}, {"volume_remain", 99},
                         {"is_buy_order", true}},
                        {{"type_id", MEXALLON}, {"location_id", AMARR_STATION}, {"volume_remain", 5}}}));
  esi_json("/characters/90000002/blueprints", {{"error", "boom"}}, 500);
  esi_json("/characters/90000002/assets", json::array());
  // Bo's other lists answer empty, so the blueprints stay his only gap. Skills come as an object,
  // the rest as arrays.
  for (const char* read : {"skills", "standings", "industry/jobs", "contracts"}) {
    esi_json(fmt::format("/characters/90000002/{}", read), read == std::string("skills") ? json::object() : json::array());
  }

  domain::PilotIndustryData data = read();

  ASSERT_EQ(data.pilots.size(), 3u);
  const domain::IndustryPilot& ava = data.pilots[0];
  EXPECT_EQ(ava.skills, (std::unordered_map<int64_t, int32_t>{{INDUSTRY, 5}}));
  EXPECT_EQ(ava.standings.at(1000035), 2.5);
  ASSERT_EQ(ava.blueprints.size(), 1u);
  EXPECT_EQ(ava.blueprints[0].owner, "Ava");
  EXPECT_EQ(ava.blueprints[0].runs, -1);
  EXPECT_EQ(ava.building, (std::unordered_map<int64_t, int64_t>{{RIFTER, 3}})) << "a paused job runs, a ready one not";
  EXPECT_EQ(ava.active_manufacturing_jobs, 1u);
  EXPECT_EQ(ava.active_other_jobs, 1u);
  EXPECT_TRUE(ava.unread.empty());
  EXPECT_EQ(data.jobs.size(), 3u);

  EXPECT_EQ(data.hangars[JITA_STATION], (domain::LocationStock{{TRITANIUM, 500}})) << "ship and container not counted";
  EXPECT_EQ(data.hangars[AMARR_STATION], (domain::LocationStock{{PYERITE, 1}, {MEXALLON, 1}, {ISOGEN, 1}, {MORPHITE, 1}}))
      << "a missing, 0, -1 or 1 quantity counts 1";
  EXPECT_EQ(data.hangars[2002], (domain::LocationStock{{PLEX, 2}}));
  // Exactly three places: DODIXIE_STATION, where the deep chain begins, gets no entry, as the walk
  // never reaches it.
  EXPECT_EQ(data.hangars.size(), 3u);

  EXPECT_EQ(data.trader, "Bo");
  EXPECT_EQ(data.hub_sell_orders, (std::unordered_map<int64_t, int64_t>{{TRITANIUM, 17}}))
      << "only the trader's sell orders at the hub station";
  EXPECT_EQ(fake_.count("GET", "/characters/90000001/orders"), 0u);

  ASSERT_EQ(data.courier_contracts.size(), 1u);
  // The time of day is cut off, leaving the date.
  EXPECT_EQ(data.courier_contracts[0].issued, "2026-08-10");
  EXPECT_EQ(data.courier_contracts[0].reward, 2e6);

  const domain::IndustryPilot& bo = data.pilots[1];
  const std::vector<std::string> bo_gaps = gap_sentences(bo);
  ASSERT_EQ(bo_gaps.size(), 1u);
  EXPECT_TRUE(bo_gaps[0].starts_with("Bo blueprints: ESI 500 on /characters/90000002/blueprints: ")) << bo_gaps[0];

  const domain::IndustryPilot& cy = data.pilots[2];
  EXPECT_EQ(cy.name, "Cy");
  EXPECT_EQ(cy.character_id, CY);
  EXPECT_EQ(gap_sentences(cy), std::vector<std::string>{"Cy needs a new login."});
  EXPECT_TRUE(cy.left_out(domain::ASSETS_READ)) << "a pilot to sign in again has none of its reads";
  EXPECT_EQ(requests_naming(CY), 0u);
}

// Where simdjson and nlohmann could part: a byte order mark, 1e400, a trailing comma, bad UTF-8
// and a truncated page, -0, an integer beyond 64 bits and keys named twice. The streamed pages
// give what the joined answers gave (a page that doesn't read adds nothing), and a list that
// fails part way gives nothing of it.
TEST_F(IndustryPilotsTest, StreamedPagesReadAsTheJoinedAnswersAndAFailingListGivesNothing) {
  const std::string bom = "\xEF\xBB\xBF";
  // Only the first and fifth pages read. In the fifth, the later of two quantities wins, so
  // Pyerite is 7; a 9 would mean the page with the trailing comma was counted too. The quantity
  // beyond 64 bits counts as 1, like a missing one.
  fake_.on_pages("GET", "/characters/90000001/assets",
                 {bom + R"([{"item_id":1001,"location_id":60003760,"location_type":"station","type_id":34,"quantity":5}])",
                  R"([{"item_id":1002,"location_id":60003760,"type_id":35,"quantity":1e400}])",
                  R"([{"item_id":1003,"location_id":60003760,"type_id":35,"quantity":2},])",
                  "[{\"item_id\":1004,\"location_id\":60003760,\"type_id\":35,\"location_flag\":\"Hang\xffr\"}]",
                  R"([{"item_id":1005,"location_id":60003760,"type_id":35,"quantity":-0,"quantity":7},
                      {"item_id":-0,"location_id":60003760,"type_id":36,"quantity":123456789012345678901234567890}])",
                  R"([{"item_id":1006,"location_id":60003760,"type_id":35,"quan)"});
  // The page with -1e400 adds nothing. In the last one the later value of a repeated key wins,
  // even when it is the worse one: the text "691" is no number and leaves type 0, while runs
  // become 3.
  fake_.on_pages("GET", "/characters/90000001/blueprints",
                 {bom + R"([{"type_id":691,"item_id":7,"runs":-1,"material_efficiency":10,"time_efficiency":20}])",
                  R"([{"type_id":691,"item_id":8,"runs":-1e400}])",
                  R"([{"type_id":691,"type_id":"691","item_id":9,"runs":-0,"runs":3}])"});
  // The later type makes the first row a courier contract. The other two pages don't read, so one
  // contract is expected.
  fake_.on_pages("GET", "/characters/90000001/contracts",
                 {bom + R"([{"type":"item_exchange","type":"courier","issuer_id":90000002,"date_issued":"2026-08-11T00:00:00Z",
                             "status":"in_progress","volume":-0.0,"reward":1e6}])",
                  R"([{"type":"courier","issuer_id":90000002,"date_issued":"2026-08-10T12:00:00Z","reward":2e6},])",
                  "[{\"type\":\"courier\",\"issuer_id\":90000002,\"status\":\"\xc0\xaf\"}]"});
  // One row with enough fields to pass as an asset, a blueprint or a courier contract, so whatever
  // is wrongly kept from a failed list shows in the results.
  const std::string good_page = R"([{"item_id":1,"location_id":60003760,"type_id":34,"quantity":9,
                                    "runs":1,"type":"courier","issuer_id":90000001}])";
  for (std::string list : {"assets", "blueprints", "contracts"}) {
    std::string path = "/characters/90000002/" + list;
    fake_.on_pages("GET", path, {good_page, good_page});
    // Page 1 answers and page 2 fails, so each list breaks after a good page was already read.
    fake_.on_query("GET", path, {{"page", "2"}}, testing::json_answer(R"({"error":"boom"})", 500));
  }

  domain::PilotIndustryData data = read();

  ASSERT_EQ(data.pilots.size(), 3u);
  const domain::IndustryPilot& ava = data.pilots[0];
  // Compares the whole map, so Bo's page must have left no trace: his 9 Tritanium at the same
  // station would make 14 of the 5.
  EXPECT_EQ(data.hangars, (std::unordered_map<int64_t, domain::LocationStock>{
                              {JITA_STATION, {{TRITANIUM, 5}, {PYERITE, 7}, {MEXALLON, 1}}}}));
  EXPECT_EQ(ava.blueprints, (std::vector<domain::PilotBlueprint>{
                                {.type_id = RIFTER_BLUEPRINT, .owner = "Ava", .item_id = 7, .runs = -1,
                                 .material_efficiency = 10, .time_efficiency = 20},
                                {.type_id = 0, .owner = "Ava", .item_id = 9, .runs = 3}}));
  ASSERT_EQ(data.courier_contracts.size(), 1u);
  EXPECT_EQ(data.courier_contracts[0], (domain::CourierContract{.issued = "2026-08-11", .status = "in_progress",
                                                                .volume = -0.0, .reward = 1e6}));
  // -0.0 equals 0.0, so the comparison above can't see a lost sign.
  EXPECT_TRUE(std::signbit(data.courier_contracts[0].volume));
  // A page that doesn't read is skipped without making the list a gap; only a failed request does
  // that.
  for (std::string_view list : {domain::BLUEPRINTS_READ, domain::ASSETS_READ, domain::CONTRACTS_READ}) {
    EXPECT_FALSE(ava.left_out(list)) << list;
  }
  const domain::IndustryPilot& bo = data.pilots[1];
  EXPECT_TRUE(bo.blueprints.empty());
  for (std::string_view list : {domain::BLUEPRINTS_READ, domain::ASSETS_READ, domain::CONTRACTS_READ}) {
    auto gap = std::ranges::find(bo.unread, list, &domain::PilotReadGap::read);
    ASSERT_NE(gap, bo.unread.end()) << list;
    EXPECT_TRUE(pilot_read_gap_sentence(*gap).starts_with(fmt::format("Bo {}: ESI 500 on /characters/90000002/", list)))
        << pilot_read_gap_sentence(*gap);
  }

  // Asks for the same three lists again, this time joined into one answer each, and puts them
  // through the domain readers. The streamed results must equal these.
  auto client = core::esi_client_for_character(AVA);
  ASSERT_TRUE(client);
  auto joined = [&](const char* list) { return *client->get_all_pages_json(fmt::format("/characters/{}/{}", AVA, list)); };
  domain::PilotAssets assets;
  domain::add_asset_page(joined("assets"), assets);
  domain::Hangars hangars;
  domain::count_assets(assets, hangars);
  EXPECT_EQ(data.hangars, hangars);
  // The name has to match, as it becomes the owner in each blueprint compared below.
  domain::IndustryPilot joined_ava{.name = "Ava"};
  domain::read_blueprints_answer(joined("blueprints"), joined_ava);
  EXPECT_EQ(ava.blueprints, joined_ava.blueprints);
  std::vector<domain::CourierContract> contracts;
  domain::read_contracts_answer(joined("contracts"), {AVA, BO}, contracts);
  EXPECT_EQ(data.courier_contracts, contracts);
}

// What follows a read that finds ESI down would be refused alike, and a scan built on the rest
// would show what wasn't read: the reads end with its failure, sending nothing more.
TEST_F(IndustryPilotsTest, AReadThatFindsEsiDownEndsThemWithItsFailure) {
  fake_.on("GET", "/characters/90000001/blueprints", esi_unavailable());
  // Calls the function directly, since read() would report the expected failure as an error.
  auto data = read_industry_pilots();
  ASSERT_FALSE(data);
  EXPECT_TRUE(data.error().esi_down);
  EXPECT_EQ(data.error().display_text(), ESI_DOWN);
  EXPECT_EQ(fake_.count("GET", "/characters/90000001/blueprints"), 4u) << "the read's own attempts";
  // One request for skills, one for standings and the four attempts at the blueprints make 6, so
  // assets and the later reads were never tried.
  EXPECT_EQ(requests_naming(AVA), 6u) << "the skills and standings before it, nothing after";
  EXPECT_EQ(requests_naming(BO), 0u);
}

// Every read the scan couldn't make is a gap on its pilot, in read order, never an empty part
// taken for "none": a scope the login lacks skips its read, naming the permission as EVE access
// names its group, and a failed request carries ESI's sentence.
TEST_F(IndustryPilotsTest, EachReadItCouldntMakeIsAGapThatSaysWhy) {
  // The scopes for skills, standings and orders stay, so those reads are sent and can fail by
  // ESI's answer, while the four erased here must be skipped before any request.
  std::vector<std::string> scopes = testing::all_sso_scopes();
  std::erase_if(scopes, [](const std::string& scope) {
    return scope == "esi-assets.read_assets.v1" || scope == "esi-characters.read_blueprints.v1" ||
           scope == "esi-industry.read_character_jobs.v1" || scope == "esi-contracts.read_character_contracts.v1";
  });
  core::Character bo = testing::signed_in_pilot(BO, "Bo", scopes, "B");
  bo.role = "trader";
  testing::write_pilots(home_, {bo});
  esi_json("/characters/90000002/skills", {{"error", "token not valid for scope"}}, 403);
  esi_json("/characters/90000002/standings", {{"error", "boom"}}, 500);
  esi_json("/characters/90000002/orders", json::array());

  domain::PilotIndustryData data = read();

  ASSERT_EQ(data.pilots.size(), 1u);
  const std::string lacks = ": not read, as the login lacks ";
  const std::string grant = ". Update on EVE, on EVE access, grants it.";
  // The list is compared in order, so the sentences must follow the order of the reads. Assets and
  // contracts name their permission group; blueprints and industry jobs get the general wording.
  EXPECT_EQ(gap_sentences(data.pilots[0]),
            (std::vector<std::string>{
                "Bo skills: ESI 403 on /characters/90000002/skills: token not valid for scope",
                "Bo standings: ESI 500 on /characters/90000002/standings: boom",
                "Bo blueprints" + lacks + "the permission to read them" + grant,
                "Bo assets" + lacks + "the Assets and orders permission" + grant,
                "Bo industry jobs" + lacks + "the permission to read them" + grant,
                "Bo contracts" + lacks + "the Assets and orders permission" + grant,
            }));
  // Three requests also mean that neither the 403 nor the 500 is tried again, unlike the 503 of an
  // outage.
  EXPECT_EQ(requests_naming(BO), 3u) << "skills, standings and orders; nothing for the reads without a scope";
}

TEST_F(IndustryPilotsTest, AnUnreadableStoreGivesNoPilots) {

  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the read. read() expects success, so an unreadable store counts as no pilots and not as a
  // failure.
  std::ofstream(core::config_read()->characters_path) << "{ not json";
  EXPECT_TRUE(read().pilots.empty());
}

}  // namespace
}  // namespace brelvix::app
