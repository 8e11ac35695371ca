// Whole LP scans on the fixture universe against the fake ESI and Fuzzwork, which record every
// request: the pilots and their balances, each corporation read once through the day and week
// caches, the stations, the prices and the scan state's outcome.
#include "app/lp/lp_scan.hpp"

#include <filesystem>

#include "app/jobs/esi_reruns.hpp"
#include "app/lp/lp_fixture.hpp"
#include "app/lp/lp_page.hpp"
#include "app/lp/lp_scan_thread.hpp"
#include "app/lp/lp_store_reads.hpp"
#include "core/esi/esi_outage.hpp"
#include "support/fake_sso.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs whole scans in two ways: run_lp_scan hands its result or error straight back, while
// run_lp_scan_thread and start_lp_scan leave the outcome in the shared scan state, from which
// render_lp_page draws the tabs. The fixture sets up two pilots and two stores that scan cleanly,
// and a test replaces the answers it cares about before scanning. Request counts show what came
// from a cache, and the fake clock moves those caches past their age. Where pages are rendered or
// another scan starts after the state is read, the lock on it is let go first.
constexpr int64_t AVA = 90000001;
constexpr int64_t BO = 90000002;
constexpr int64_t CONCORD = 1000125;

class LpScanTest : public LpTest {
 protected:
  LpScanTest() {
    core::Character bo = lp_pilot(BO, "Bo");
    // Ava is written first, so the result naming Bo as trader shows that the role decides and not
    // the order.
    bo.role = "trader";
    testing::write_pilots(home_, {lp_pilot(AVA, "Ava"), bo});
    // Ava's 10,000 and Bo's 3,000 and 500 make three balances of 13,500 LP in all, the total the
    // points tab is checked for later.
    points(AVA, json::parse(R"([{"corporation_id":1000035,"loyalty_points":10000}])"));
    points(BO, json::parse(R"([{"corporation_id":1000035,"loyalty_points":3000},{"corporation_id":1000125,"loyalty_points":500}])"));
    // One offer without hand-ins, one that needs 10 Pyerite and one blueprint. The blueprint is
    // counted in the store but dropped before valuing, so three offers give two valued ones.
    store(fixture::CALDARI_NAVY, json::parse(R"([
      {"offer_id":1,"type_id":34,"quantity":1000,"lp_cost":1000,"isk_cost":1000},
      {"offer_id":2,"type_id":587,"quantity":1,"lp_cost":5000,"isk_cost":100000,"required_items":[{"type_id":35,"quantity":10}]},
      {"offer_id":3,"type_id":691,"quantity":1,"lp_cost":100,"isk_cost":0}
    ])"));
    // A 404 means a store without offers, not a failed read, so by default the scan has no error
    // to report for CONCORD.
    store(CONCORD, json::object(), 404);
    corporation(CONCORD, "CONCORD", 0);
    fuzzwork_.set_aggregate(fixture::TRITANIUM, testing::fuzzwork_aggregate(5, 10, 4, 10));
    // The lowest sell of 1,000,000 is above the 900,000 the Rifter sold for below, so its expected
    // price is the sales figure.
    fuzzwork_.set_aggregate(fixture::RIFTER, testing::fuzzwork_aggregate(1000000, 10, 800000, 10));
    fuzzwork_.set_aggregate(fixture::PYERITE, testing::fuzzwork_aggregate(10, 10, 9, 10));
    sales(fixture::TRITANIUM, 1000000, 5);
    sales(fixture::RIFTER, 50, 900000);
  }
};

TEST_F(LpScanTest, EachCorporationIsReadOnceAndEveryPilotHoldsItsOffers) {
  auto result = run_lp_scan();
  ASSERT_TRUE(result) << result.error();
  // Both pilots hold points with this corporation, yet its document and its store are asked for
  // once, not once per balance.
  EXPECT_EQ(asked("/corporations/1000035"), 1u);
  EXPECT_EQ(asked("/loyalty/stores/1000035/offers"), 1u);
  EXPECT_EQ(result->trader, "Bo");
  // This test puts no home station in the preferences, so the name falls back to the word home and
  // the corporation has no jumps from home, only from the hub.
  EXPECT_EQ(result->home_name, "home");
  EXPECT_TRUE(result->notes.empty());
  ASSERT_EQ(result->balances.size(), 3u);
  // Balances follow the pilots' order and then each answer's order: Ava's one, then Bo's two, so
  // the last is Bo's CONCORD points.
  EXPECT_EQ(result->balances[2].corporation_id, CONCORD);

  const domain::LpCorporation& navy = result->corporations.at(fixture::CALDARI_NAVY);
  EXPECT_EQ(navy.name, "Caldari Navy");
  EXPECT_EQ(navy.faction, "Caldari State");  // the agents' faction, not ESI's Guristas
  EXPECT_EQ(navy.offer_count, 3);            // the blueprint counts, though it isn't valued
  EXPECT_TRUE(navy.offers_error.empty());
  EXPECT_TRUE(navy.station.has_value());
  EXPECT_TRUE(navy.hub_jumps.has_value());
  EXPECT_FALSE(navy.home_jumps.has_value());
  const domain::LpCorporation& concord = result->corporations.at(CONCORD);
  EXPECT_EQ(concord.offer_count, 0);  // the store answered 404
  EXPECT_TRUE(concord.offers_error.empty());
  EXPECT_EQ(concord.faction, "Other");

  ASSERT_EQ(result->offers.size(), 2u);
  for (const domain::ValuedLpOffer& offer : result->offers) {
    ASSERT_EQ(offer.holders.size(), 2u);
    EXPECT_EQ(offer.holders[0].pilot, "Ava");
    EXPECT_EQ(offer.holders[1].pilot, "Bo");
  }
  // Found by its type, so this test doesn't depend on how the two offers rank.
  const domain::ValuedLpOffer& rifter = result->offers[0].type_id == fixture::RIFTER ? result->offers[0] : result->offers[1];
  EXPECT_EQ(rifter.unit_price, 900000);  // under the lowest sell
  EXPECT_EQ(rifter.sellable, 35);        // 0.1 × 50 × 7
  ASSERT_EQ(rifter.inputs.size(), 1u);
  EXPECT_EQ(rifter.inputs[0].name, "Pyerite");
  // Pyerite is bought, not sold, so it is priced at its lowest sell of 10 and not at the buy price
  // of 9.
  EXPECT_EQ(rifter.inputs[0].unit_price, 10);
  EXPECT_DOUBLE_EQ(result->listing_fee, 0.105);
  EXPECT_EQ(result->hub.name, "Jita");
}

// A store whose offers ESI couldn't give (not for being down) is named with why on each tab,
// rather than its points reading as buying nothing; the other store's offers stand.
TEST_F(LpScanTest, AStoreThatCouldntBeReadIsNamedWithWhyOnEveryTab) {
  // Replaces the fixture's 404. A 500 is a failed read, so the store gets an error text where the
  // 404 left it empty.
  store(CONCORD, json{{"error", "Internal error"}}, 500);
  run_lp_scan_thread(run_lp_scan);
  ASSERT_TRUE(lock_lp_scan_state()->result);
  // The reason is built from the status, the path and the error field of ESI's body, so a change
  // to any of them changes this text.
  const std::string why = "ESI 500 on /loyalty/stores/1000125/offers: Internal error";
  EXPECT_EQ(lock_lp_scan_state()->result->corporations.at(CONCORD).offers_error, why);
  EXPECT_TRUE(lock_lp_scan_state()->result->corporations.at(fixture::CALDARI_NAVY).offers_error.empty());

  struct Shown {
    std::string_view tab;
    std::string says;
  };
  // The buy and offers tabs put the failure in a summary line that names the corporation, while
  // the points tab says it of the store itself. The apostrophes are expected HTML-escaped.
  const Shown shown[] = {
      {"buy", R"(<p class="summary warnc">Couldn&#39;t read the LP store of CONCORD: )" + why + "</p>"},
      {"offers", R"(<p class="summary warnc">Couldn&#39;t read the LP store of CONCORD: )" + why + "</p>"},
      {"points", R"(<span class="bad">Couldn&#39;t read this store&#39;s offers: )" + why + "</span>"},
  };
  for (const Shown& page : shown) {
    const std::string html = render_lp_page(page.tab, std::nullopt);
    EXPECT_TRUE(contains(html, page.says)) << page.tab << "\n" << html;
    EXPECT_TRUE(contains(html, "Caldari Navy")) << page.tab;
  }
  // An unread store has no offers in the result, just like one with nothing worth buying, so the
  // points tab must not fall back to that message.
  EXPECT_EQ(occurrences(render_lp_page("points", std::nullopt), "Nothing profitable you can afford yet."), 0u);
}

TEST_F(LpScanTest, StoresAreKeptADayAndCorporationsAndFactionsAWeek) {
  ASSERT_TRUE(run_lp_scan());
  // The clock hasn't moved, so the second scan takes the stores, corporations and factions from
  // the caches of the first.
  ASSERT_TRUE(run_lp_scan());
  EXPECT_EQ(asked("/loyalty/stores/1000035/offers"), 1u);
  EXPECT_EQ(asked("/loyalty/stores/1000125/offers"), 1u);  // the 404 is kept too
  EXPECT_EQ(asked("/universe/factions"), 1u);
  // Two days is past the day that stores are kept and within the week for corporations and
  // factions, so only the store counts go up to 2.
  clock_.advance(48h);
  ASSERT_TRUE(run_lp_scan());
  EXPECT_EQ(asked("/loyalty/stores/1000035/offers"), 2u);
  EXPECT_EQ(asked("/loyalty/stores/1000125/offers"), 2u);
  EXPECT_EQ(asked("/corporations/1000035"), 1u);
  EXPECT_EQ(asked("/corporations/1000125"), 1u);
  EXPECT_EQ(asked("/universe/factions"), 1u);
}

TEST_F(LpScanTest, APilotWithoutTheScopeLeavesNoNoteAndOneToSignInAgainSaysSo) {
  core::Character relogin = lp_pilot(AVA, "Ava");
  relogin.needs_relogin = true;
  // Bo is signed in but with a skills scope only, so the scan skips Bo silently and Ava's note is
  // the whole error.
  testing::write_pilots(home_, {relogin, testing::signed_in_pilot(BO, "Bo", {"esi-skills.read_skills.v1"})});
  auto result = run_lp_scan();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Ava's login has expired or was revoked. Run `brelvix login`.");
  // A pilot marked for a new login isn't asked about at all, so the note comes from the stored
  // mark and not from a refused request.
  EXPECT_EQ(asked("/characters/90000001/loyalty/points"), 0u);

  // With Ava gone there is no note left to serve as the error, so the general message for no
  // balances takes its place.
  testing::write_pilots(home_, {testing::signed_in_pilot(BO, "Bo", {"esi-skills.read_skills.v1"})});
  result = run_lp_scan();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), LP_NO_BALANCES);
}

// Ava's points stand; Bo's, unread, are named on every tab rather than left out of the totals.
TEST_F(LpScanTest, APilotToSignInAgainIsNamedOnEveryTab) {
  core::Character bo = lp_pilot(BO, "Bo");
  bo.needs_relogin = true;
  testing::write_pilots(home_, {lp_pilot(AVA, "Ava"), bo});
  run_lp_scan_thread(run_lp_scan);
  ASSERT_TRUE(lock_lp_scan_state()->result);
  // Bo is left out before a request is made, but Ava's balance is enough for the scan to succeed
  // and carry Bo's note along.
  EXPECT_EQ(asked("/characters/90000002/loyalty/points"), 0u);
  for (std::string_view tab : {"buy", "offers", "points"}) {
    const std::string html = render_lp_page(tab, std::nullopt);
    EXPECT_TRUE(contains(html, R"(<p class="summary warnc">Bo&#39;s login has expired or was revoked. Run `brelvix login`.</p>)"))
        << tab << "\n" << html;
  }
  // Only Ava's 10,000 is added up, as a single balance.
  EXPECT_TRUE(contains(render_lp_page("points", std::nullopt), "10,000</b> LP across 1 balance"));
}

TEST_F(LpScanTest, WhenEveryLoginFailsTheNotesAreTheError) {
  testing::FakeSso sso;
  core::Character ava = lp_pilot(AVA, "Ava");
  core::Character bo = lp_pilot(BO, "Bo");
  // An expiry of 0 is long past, so each login has to be refreshed first, and the fake SSO refuses
  // that with a 400.
  ava.expires_at = bo.expires_at = 0;
  testing::write_pilots(home_, {ava, bo});
  sso.answer_status(400);
  auto result = run_lp_scan();
  ASSERT_FALSE(result);
  // Without a balance from anyone, the notes are joined by a space, in the pilots' order, to make
  // one error.
  EXPECT_EQ(result.error(), "Couldn't use Ava's login. Couldn't use Bo's login.");
}

TEST_F(LpScanTest, WithoutFuzzworkPricesTheScanFailsAndTheLastResultStays) {
  run_lp_scan_thread(run_lp_scan);
  std::shared_ptr<const domain::LpScanResult> first = lock_lp_scan_state()->result;
  ASSERT_TRUE(first);
  clock_.advance(1h);
  // Only the price source fails. The balances and stores can still be read, so the error comes
  // from the pricing step.
  fuzzwork_.fail_station(fixture::JITA_STATION);
  run_lp_scan_thread(run_lp_scan);
  LockedLpScanState state = lock_lp_scan_state();
  EXPECT_EQ(state->error, "Couldn't read Jita prices from Fuzzwork. Try Rescan in a minute.");
  // Compares the pointers: the failed scan must leave the very same result object in place, not
  // build another with equal contents.
  EXPECT_EQ(state->result, first);
  // A failed scan also has to clear running and the status, or later starts would be dropped as if
  // it were still going.
  EXPECT_FALSE(state->running);
  EXPECT_TRUE(state->status.empty());
}

TEST_F(LpScanTest, AScanThatFindsEsiDownKeepsTheLastResultAndTheTabsSayWhy) {
  run_lp_scan_thread(run_lp_scan);
  const std::shared_ptr<const domain::LpScanResult> first = lock_lp_scan_state()->result;
  ASSERT_TRUE(first);
  clock_.advance(1h);
  // Ava's points read, then ESI goes down: a result of Ava's alone would replace the good one.
  fake_.on("GET", "/characters/90000002/loyalty/points",
           testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  // Forgets the first scan's requests, so the counts below are those of the second scan alone.
  fake_.clear_requests();
  run_lp_scan_thread(run_lp_scan);
  {
    LockedLpScanState state = lock_lp_scan_state();
    EXPECT_EQ(state->error, LP_SCAN_ESI_DOWN);
    EXPECT_EQ(state->result, first);
  }
  // A 503 is tried again: one request and three repeats, four in all, before the read gives up.
  EXPECT_EQ(asked("/characters/90000002/loyalty/points"), 4u);
  // One request for Ava and four for Bo make 5, so the scan stopped at the outage and went on to
  // no store or corporation.
  EXPECT_EQ(fake_.requests().size(), 5u) << "Ava's points and Bo's four tries, then nothing";

  const std::string down =
      R"(<span class="bad">ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The )"
      R"(datasource tranquility is temporarily unavailable).</span>)";
  for (std::string_view tab : {"buy", "offers", "points"}) {
    const std::string html = render_lp_page(tab, std::nullopt);
    EXPECT_TRUE(contains(html, down)) << tab << html;
    EXPECT_TRUE(contains(html, "Caldari Navy")) << tab << ": the last result still shows";
  }
  // 13,500 is 10,000 + 3,000 + 500 from the first scan. A result rebuilt from Ava's points alone
  // would show 10,000.
  EXPECT_TRUE(contains(render_lp_page("points", std::nullopt), "13,500</b> LP across"));
}

TEST_F(LpScanTest, AScanThatFoundEsiDownRunsAgainOnceEsiAnswers) {
  // This time the first pilot read meets the outage, and no earlier scan has left a result.
  fake_.on("GET", "/characters/90000001/loyalty/points",
           testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  run_lp_scan_thread(run_lp_scan);
  ASSERT_EQ(lock_lp_scan_state()->error, LP_SCAN_ESI_DOWN);
  // Ava's four failed tries mark ESI as down, and while that mark stands a read fails without
  // sending a request.
  EXPECT_EQ(asked("/characters/90000002/loyalty/points"), 0u) << "Bo's read fails at once";
  const std::string html = render_lp_page("buy", std::nullopt);
  EXPECT_TRUE(contains(html, "ESI can&#39;t be reached right now and will be asked again in 30 s")) << html;
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "nothing runs again while ESI is down";

  // Replaces the 503, so the scan started below can read Ava's points.
  points(AVA, json::parse(R"([{"corporation_id":1000035,"loyalty_points":10000}])"));
  // Ends the outage by hand for the fake's address. Until it is reported over, the failed scan
  // isn't offered for another run.
  core::esi_outage_answered(fake_.base_url());
  // Gives back the names of the jobs that the outage stopped. It starts nothing itself, so the
  // test has to start the scan.
  EXPECT_EQ(take_reruns_once_esi_answers(), std::vector<std::string>{"lp-scan"});
  start_lp_scan();
  threads_.join();
  LockedLpScanState state = lock_lp_scan_state();
  EXPECT_TRUE(state->error.empty()) << state->error;
  ASSERT_TRUE(state->result);
  EXPECT_EQ(state->result->balances.size(), 3u);
  // Four tries in the failed scan and one in the rerun.
  EXPECT_EQ(asked("/characters/90000001/loyalty/points"), 5u);
}

TEST_F(LpScanTest, StoresWithoutAnOfferToValueKeepTheBalancesAndAskNoPrices) {
  // CONCORD's store is already empty through its 404, so with this one emptied too neither store
  // has an offer.
  store(fixture::CALDARI_NAVY, json::array());
  run_lp_scan_thread(run_lp_scan);
  LockedLpScanState state = lock_lp_scan_state();
  EXPECT_TRUE(state->error.empty()) << state->error;
  ASSERT_TRUE(state->result);
  // Told apart from a failure: the error is empty, the balances stay and this flag says there was
  // nothing to value. The listing fee is still worked out.
  EXPECT_FALSE(state->result->offers_to_value);
  EXPECT_TRUE(state->result->offers.empty());
  EXPECT_EQ(state->result->balances.size(), 3u);
  EXPECT_DOUBLE_EQ(state->result->listing_fee, 0.105);
  EXPECT_TRUE(fuzzwork_.queries().empty()) << "nothing to price";
}

TEST_F(LpScanTest, ARefusedThreadLeavesTheStateIdleAndTheNextStartRuns) {
  // The first start gets no thread. It must undo its running mark, or the next start would take it
  // for a scan in progress and be dropped.
  threads_.refuse_next(1);
  start_lp_scan();
  {
    LockedLpScanState state = lock_lp_scan_state();
    EXPECT_FALSE(state->running);
    EXPECT_EQ(state->error, LP_SCAN_NOT_STARTED);
  }
  start_lp_scan();
  start_lp_scan();  // while it runs: dropped
  // Three starts count as one thread: the first was refused, the second ran and the third came
  // while the second was running.
  EXPECT_EQ(threads_.started(), 1u);
  threads_.join();
  LockedLpScanState state = lock_lp_scan_state();
  EXPECT_FALSE(state->running);
  EXPECT_TRUE(state->error.empty());
  EXPECT_TRUE(state->result);
}

TEST_F(LpScanTest, TheStoreNearestHomeAndNoCourierWithoutAHighSecurityStation) {
  // The home is read from the industry preferences. With Jita as both home and hub, the Caldari
  // Navy station chosen there is 0 jumps from each.
  ASSERT_TRUE(core::pref_put("industry", json{{"home", fixture::JITA_STATION}}));
  // Gives Ava a second corporation, whose store has no station that a courier could be sent from.
  points(AVA, json::parse(R"([{"corporation_id":1000035,"loyalty_points":10000},{"corporation_id":1000141,"loyalty_points":10000}])"));
  store(fixture::GURISTAS_PRODUCTION, json::parse(R"([{"offer_id":9,"type_id":34,"quantity":1000,"lp_cost":1000,"isk_cost":0}])"));
  corporation(fixture::GURISTAS_PRODUCTION, "Guristas Production", 500010);
  // Station names come from this POST, and the answer's name is what the corporation must carry.
  fake_.on("POST", "/universe/names",
           testing::json_answer(R"([{"id":60003760,"name":"Jita IV - Moon 4 - Caldari Navy Assembly Plant","category":"station"}])"));
  auto result = run_lp_scan();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->home_name, "Jita");
  const domain::LpCorporation& navy = result->corporations.at(fixture::CALDARI_NAVY);
  EXPECT_EQ(navy.station_id, fixture::JITA_STATION);
  EXPECT_EQ(navy.station, "Jita IV - Moon 4 - Caldari Navy Assembly Plant");
  EXPECT_EQ(navy.home_jumps, 0);
  EXPECT_EQ(navy.hub_jumps, 0);
  const domain::LpCorporation& guristas = result->corporations.at(fixture::GURISTAS_PRODUCTION);
  EXPECT_FALSE(guristas.station.has_value());  // Sirppala is under 0.45
  EXPECT_FALSE(guristas.hub_jumps.has_value());
  // Looked up by its id, since its place depends on how it ranks among the other offers.
  auto guristas_offer = std::ranges::find(result->offers, int64_t{9}, &domain::ValuedLpOffer::offer_id);
  ASSERT_NE(guristas_offer, result->offers.end());
  // No station means no known route, so the courier is reckoned over 0 jumps and costs nothing.
  // The offer itself stays in the result.
  EXPECT_EQ(guristas_offer->value.courier_cost, 0);
}

TEST_F(LpTest, HubPricesNeedSellOrdersButAnyPositiveBuy) {
  // The prices arrive as strings here and as numbers for 35, and both forms are read. This buy
  // price of 0 is left out although it has 4 orders.
  fuzzwork_.set_aggregate(34, json::parse(R"({"sell":{"min":"123.45","orderCount":"3"},"buy":{"max":"0","orderCount":"4"}})"));
  // The sell of 50 has no orders and is left out, while the buy of 7 is kept with none, since a
  // buy price only has to be above 0.
  fuzzwork_.set_aggregate(35, json::parse(R"({"sell":{"min":50,"orderCount":0},"buy":{"max":7,"orderCount":0}})"));
  const int64_t types[] = {34, 35};
  LpHubPrices prices = read_lp_hub_prices(fixture::JITA_STATION, types);
  EXPECT_EQ(prices.sell, (std::unordered_map<int64_t, double>{{34, 123.45}}));
  EXPECT_EQ(prices.buy, (std::unordered_map<int64_t, double>{{35, 7}}));
}

TEST_F(LpTest, WithoutTheUniverseNoItemHasFactsAndNoCorporationAStation) {
  const int64_t types[] = {fixture::TRITANIUM, fixture::RIFTER};
  LpItemFactMap facts = read_lp_item_facts(types);
  ASSERT_EQ(facts.size(), 2u);
  EXPECT_EQ(facts.at(fixture::RIFTER).category, "Ship");
  EXPECT_GT(facts.at(fixture::RIFTER).volume, 0);
  // Shows that the stations can be read while the database is there, so the empty answer below is
  // due to its removal.
  EXPECT_FALSE(read_lp_stations(fixture::CALDARI_NAVY).empty());
  std::filesystem::remove(core::universe_db_path());
  EXPECT_TRUE(read_lp_item_facts(types).empty());
  EXPECT_TRUE(read_lp_stations(fixture::CALDARI_NAVY).empty());
  // A read must not create an empty database in place of the missing one.
  EXPECT_FALSE(std::filesystem::exists(core::universe_db_path()));
}

}  // namespace
}  // namespace brelvix::app
