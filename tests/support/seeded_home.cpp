/*
 * Fills a FakeService with HTTP answers that form one consistent small game world: markets, three
 * pilots, loyalty stores, killmails, wormhole signatures, a wiki, images and name look-ups.
 * answer_for_seeded_home is the entry point; it lays down the signed-in basics for the pilots from
 * seeded_home_pilots, then calls one helper per topic, and each helper registers its routes on the
 * same fake. The WARES table is the shared source of prices, so order books, histories, type
 * records and aggregates agree with each other. Times are counted from the current clock, while
 * ids are fixed or derived from a pilot's id, and several helpers must use the same ids for a
 * followed link to find its answer.
 */
#include "support/seeded_home.hpp"

#include <ctime>
#include <map>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "base/text.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix::testing {
namespace {

using nlohmann::json;
using namespace fixture;
using seeded::AVA;
using seeded::BO;
using seeded::CY;

constexpr int64_t DAY = 86400;
// Rows per page when pages_of splits a list. The Forge's book is meant to exceed it, so that a
// reader has to fetch more than one page.
constexpr size_t ESI_PAGE = 1000;
// A region that gets price histories but no order book here; answer_markets passes it to
// answer_histories alone.
constexpr int64_t PLEX_MARKET = 19000001;

// What each traded item of the fixture universe sells for at Jita, and how many a day trade.
struct Ware {
  int64_t type_id;
  // The base that the other prices are multiples of: book orders, daily averages, the adjusted
  // price and the Fuzzwork aggregates.
  double price;
  // Units traded on each day of the history; it does not affect the volume of the orders in the
  // book.
  double daily_volume;
  // Served as both the volume and the packaged volume of the type record, so hulls have their
  // packaged size in both fields.
  double packaged_volume;
};

// One row here gives a type its orders in every hub, its history, its type record, its aggregates
// and its images. Keep type ids unique, since the lookups by type expect one row. The number of
// rows also divides the size of The Forge's book: 22 wares with a buy and a sell each make 44
// orders per step of depth.
constexpr Ware WARES[] = {
    {TRITANIUM, 5.2, 1e9, 0.01},           {PYERITE, 11.0, 4e8, 0.01},
    {MEXALLON, 52.0, 1e8, 0.01},           {ISOGEN, 105.0, 3e7, 0.01},
    {MORPHITE, 9800.0, 2e5, 0.01},         {VELDSPAR, 14.0, 5e7, 0.1},
    {PLEX, 4.9e6, 2e4, 0.01},              {RIFTER, 480000.0, 1200, 2500},
    {WOLF, 2.6e7, 60, 2500},               {AUTOCANNON, 31000.0, 900, 5},
    {AFTERBURNER, 12000.0, 1500, 5},       {AFTERBURNER_II, 650000.0, 400, 5},
    {DAMAGE_CONTROL, 14000.0, 1100, 5},    {RIFTER_BLUEPRINT, 2.1e6, 4, 0.01},
    {AUTOCANNON_BLUEPRINT, 1.1e6, 3, 0.01}, {DATACORE_MECHANICAL, 95000.0, 3000, 0.1},
    {DATACORE_MINMATAR, 88000.0, 2500, 0.1}, {BACTERIA, 420.0, 4e5, 0.38},
    {PROTEINS, 610.0, 3e5, 0.38},          {FERTILIZER, 14500.0, 8e4, 3},
    {MICROORGANISMS, 9.0, 2e6, 0.01},      {COMPLEX_ORGANISMS, 12.0, 1.5e6, 0.01},
};

// Pairs of region and the station where its orders lie. A new pair also needs its solar system in
// the conditional chain of answer_markets, whose last arm gives HEK to any station it does not
// name.
constexpr int64_t HUB_REGIONS[][2] = {
    {THE_FORGE, JITA_STATION}, {DOMAIN, AMARR_STATION}, {SINQ_LAISON, DODIXIE_STATION},
    {HEIMATAR, RENS_STATION},  {METROPOLIS, HEK_STATION},
};

// Whole seconds, so that the day arithmetic below stays in integers. Most answers read the clock
// once when they are registered; the market histories read it on each request.
int64_t now_secs() { return static_cast<int64_t>(base::unix_now()); }

// The length test comes first so that a text shorter than the prefix is a plain no. An empty
// prefix matches every text, which makes a wiki query without a search term list all titles.
bool starts_with_any_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && base::equals_ignore_ascii_case(text.substr(0, prefix.size()), prefix);
}

// The buffer holds 31 characters and the terminator; the longest format used yields 20, as in
// 2026-01-02T03:04:05Z. A longer format needs a larger buffer, because strftime leaves the content
// unspecified when the result does not fit. gmtime_r writes to the local struct instead of the
// shared one of gmtime, so request handlers may call this too.
std::string utc_text(int64_t unix_secs, const char* format) {
  std::time_t at = unix_secs;
  std::tm parts{};
  gmtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

std::string day_text(int64_t unix_secs) { return utc_text(unix_secs, "%Y-%m-%d"); }
std::string time_text(int64_t unix_secs) { return utc_text(unix_secs, "%Y-%m-%dT%H:%M:%SZ"); }

// The book of a hub's region: `per_side` buys and sells of every ware at the hub's station, the
// buys below and the sells above the ware's price so that the spread is worth a flip.
json region_book(int64_t station, int64_t system, size_t per_side, int64_t first_id, double price_scale) {
  json orders = json::array();
  // Ids run on across all wares of the book, so the caller has to leave a gap between two books at
  // least as large as the number of orders.
  int64_t id = first_id;
  std::string issued = time_text(now_secs() - DAY);
  for (const Ware& ware : WARES) {
    double price = ware.price * price_scale;
    for (size_t i = 0; i < per_side; ++i) {
      // Each step moves 0.2% of the price away from the middle, so index 0 holds the best buy and
      // the best sell. For a Rifter at 480000 and scale 1 those are 412800 and 499200, and the
      // next pair is 411840 and 500160. Buys reach zero at index 430, so per_side must not exceed
      // 430.
      double step = price * 0.002 * static_cast<double>(i);
      for (bool buy : {true, false}) {
        orders.push_back({{"order_id", id++}, {"type_id", ware.type_id},
                          {"price", buy ? price * 0.86 - step : price * 1.04 + step},
                          {"is_buy_order", buy}, {"volume_remain", 10 + i}, {"volume_total", 100 + i},
                          {"location_id", station}, {"system_id", system}, {"range", buy ? "region" : "station"},
                          {"duration", 90}, {"min_volume", 1}, {"issued", issued}});
      }
    }
  }
  return orders;
}

// Splits an array into serialized pages: 2500 rows give pages of 1000, 1000 and 500, and exactly
// 1000 rows give one. The test for no pages yet lets the loop run once on an empty list, so the
// result is a single page holding an empty array and never a list without pages.
std::vector<std::string> pages_of(const json& rows) {
  std::vector<std::string> pages;
  for (size_t at = 0; at < rows.size() || pages.empty(); at += ESI_PAGE) {
    json page = json::array();
    for (size_t i = at; i < std::min(rows.size(), at + ESI_PAGE); ++i) page.push_back(rows[i]);
    pages.push_back(page.dump());
  }
  return pages;
}

// Registers the book twice over: whole under the region's path, and once per type with the type_id
// parameter, each paged on its own. Both views come from the same orders, so a reader gets the
// same ids and prices whichever way it asks.
void answer_book(FakeService& fake, int64_t region, const json& book) {
  std::string path = fmt::format("/markets/{}/orders", region);
  fake.on_pages("GET", path, pages_of(book));
  // A new map entry starts as a null json value, which push_back turns into an array; no explicit
  // setup is needed.
  std::map<int64_t, json> by_type;
  for (const json& order : book) by_type[order["type_id"].get<int64_t>()].push_back(order);
  for (const auto& [type, orders] : by_type) {
    fake.on_pages("GET", path, pages_of(orders), {{"type_id", std::to_string(type)}});
  }
}

// A year of steady days up to yesterday for any type the request names (unknown ones trade a
// little at 1000 ISK).
void answer_histories(FakeService& fake, int64_t region) {
  fake.on_request("GET", fmt::format("/markets/{}/history", region), [](const ReceivedRequest& request) {
    // A missing or unreadable type_id becomes 0, which matches no ware, and so gets the default
    // price and volume instead of an error.
    int64_t type = base::parse_i64(request.param("type_id").value_or("0")).value_or(0);
    double price = 1000;
    double volume = 10;
    for (const Ware& ware : WARES) {
      if (ware.type_id == type) price = ware.price, volume = ware.daily_volume;
    }
    json days = json::array();
    int64_t now = now_secs();
    // Counts down so that the days come out oldest first, from 365 days ago to yesterday; today is
    // left out.
    for (int64_t back = 365; back >= 1; --back) {
      // A weekly ripple that depends on the day alone: the factor runs from 1.0 to about 1.026 as
      // the remainder goes from 0 to 6. The lowest price is 10% under that day's average and the
      // highest 6% over it, so the average always lies between them.
      double swing = 1.0 + 0.03 * static_cast<double>(back % 7) / 7.0;
      days.push_back({{"date", day_text(now - back * DAY)}, {"average", price * swing}, {"highest", price * swing * 1.06},
                      {"lowest", price * swing * 0.9}, {"volume", volume}, {"order_count", 40 + back % 11}});
    }
    return json_answer(days.dump());
  });
}

void answer_markets(FakeService& fake) {
  // Above the 32-bit range, so a reader that narrows order ids shows up in the tests.
  int64_t first_id = 6000000000;
  for (const auto& [region, station] : HUB_REGIONS) {
    // The Forge's depth is the wanted order count divided by the 44 orders of one step, plus one
    // to make up for the integer division. A target of 5000 would give 113 + 1 = 114 a side, thus
    // 5016 orders, so the book always holds more than the target. The other hubs get 3 a side, 132
    // orders, which fit on one page.
    bool forge = region == THE_FORGE;
    // The Forge holds thousands of orders, the other hubs a few a side, a little cheaper.
    size_t per_side = forge ? seeded::FORGE_BOOK_ORDERS / (2 * std::size(WARES)) + 1 : 3;
    int64_t system = forge ? JITA : station == AMARR_STATION ? AMARR
                                : station == DODIXIE_STATION ? DODIXIE
                                : station == RENS_STATION    ? RENS
                                                             : HEK;
    json book = region_book(station, system, per_side, first_id, forge ? 1.0 : 0.93);
    // Keeps order ids distinct between regions as long as no book has more than 100000 orders.
    first_id += 100000;
    answer_book(fake, region, book);
    answer_histories(fake, region);
  }
  answer_histories(fake, PLEX_MARKET);
  json prices = json::array();
  for (const Ware& ware : WARES) {
    prices.push_back({{"type_id", ware.type_id}, {"adjusted_price", ware.price}, {"average_price", ware.price}});
  }
  fake.on("GET", "/markets/prices", json_answer(prices.dump()));
  fake.on("GET", "/industry/systems",
          json_answer(json::array({{{"solar_system_id", JITA},
                                    {"cost_indices", json::array({{{"activity", "manufacturing"}, {"cost_index", 0.021}},
                                                                  {{"activity", "invention"}, {"cost_index", 0.018}},
                                                                  {{"activity", "copying"}, {"cost_index", 0.012}}})}}})
                          .dump()));
  // These type records carry volumes only, without dogma attributes. answer_judged_hulls registers
  // the same kind of path for its hulls, so a type in both lists would have two answers for one
  // path.
  for (const Ware& ware : WARES) {
    fake.on("GET", fmt::format("/universe/types/{}", ware.type_id),
            json_answer(json{{"type_id", ware.type_id}, {"packaged_volume", ware.packaged_volume},
                             {"volume", ware.packaged_volume}}
                            .dump()));
  }
  // Fuzzwork: every hub asks about the same; Jita pays more for hulls than the others ask.
  FakeFuzzwork fuzzwork{fake};
  for (const Ware& ware : WARES) {
    fuzzwork.set_aggregate(ware.type_id, fuzzwork_aggregate(ware.price * 0.95, 40, ware.price * 0.82, 35));
  }
  // Overrides the general Rifter figures for Jita alone. Elsewhere the ask is 480000 * 0.95 =
  // 456000, so hauling a Rifter to Jita's 500000 bid earns 44000 before fees; without this line no
  // hub would pay more than another asks.
  fuzzwork.set_aggregate(JITA_STATION, RIFTER, fuzzwork_aggregate(520000, 60, 500000, 55));
}

// A year of Ava's journal: bounties every day, a sale most days, the odd tax. Bo has a month
// of trade; Cy nothing (he needs a new login).
json journal_of(int64_t pilot, int64_t days) {
  // Rows are made from the newest day backwards, at most four a day, and all rows of a day share
  // one time. The first lies an hour back, so that none is in the future.
  json rows = json::array();
  int64_t now = now_secs();
  // The balance after the newest row. It equals the amount that answer_pilot serves as Ava's
  // wallet, so change both together.
  double balance = 3.5e9;
  // Leaves each pilot 10000 ids, enough for 2500 days at four rows. Ids grow as dates go back, so
  // the newest row has the lowest one.
  int64_t id = pilot * 10000;
  for (int64_t back = 0; back < days; ++back) {
    int64_t at = now - back * DAY - 3600;
    auto row = [&](std::string_view kind, double amount) {
      rows.push_back({{"id", id++}, {"date", time_text(at)}, {"ref_type", kind}, {"amount", amount},
                      {"balance", balance}, {"description", ""}});
      // A row shows the balance after its own amount, and the next row made is an older one, so
      // the amount is taken off to go back in time. The bounty of day 0 shows 3500000000 and adds
      // 2500000; the sale made after it therefore shows 3497500000. A tax is negative, so taking
      // it off raises the older balance.
      balance -= amount;
    };
    row("bounty_prizes", 2.5e6 + 1e4 * static_cast<double>(back % 13));
    if (back % 3 != 2) row("market_transaction", 1.2e6);
    if (back % 7 == 0) row("transaction_tax", -2.4e4);
    if (back % 10 == 0) row("brokers_fee", -1.5e4);
  }
  return rows;
}

json order_of(int64_t id, int64_t type, double price, bool buy) {
  return {{"order_id", id},          {"type_id", type},       {"price", price},
          {"is_buy_order", buy},     {"location_id", JITA_STATION}, {"volume_remain", 10},
          {"volume_total", 20},      {"region_id", THE_FORGE}, {"issued", time_text(now_secs() - 2 * DAY)},
          {"duration", 90},          {"range", "station"},     {"escrow", buy ? price * 10 : 0.0}};
}

// Registers the character routes that differ between the pilots. Seven of the arguments in a row
// are json values told apart by position alone, so the compiler does not notice two of them
// swapped: journal, orders, assets, skills, loyalty, blueprints, jobs, then mining last. Empty
// arrays are valid and still register an answer.
void answer_pilot(FakeService& fake, int64_t pilot, std::vector<FakeResponse> locations, bool online, json journal,
                  json orders, json assets, json skills, json loyalty, json blueprints, json jobs, json mining) {
  std::string at = fmt::format("/characters/{}", pilot);
  auto put = [&](const std::string& path, const json& body) { fake.on("GET", at + path, json_answer(body.dump())); };
  // Logged in since the latest daily downtime: a login from before it is no session any more.
  put("/online", {{"online", online}, {"last_login", time_text(now_secs())}});
  fake.on("GET", at + "/location", std::move(locations));
  // Ids that belong to a pilot are the pilot's id times ten plus a small number: 1 for the ship
  // here, and 2, 3 and 4 for the jump clone, fitting and notification in answer_pilot_page. That
  // keeps them distinct between pilots while the number stays below ten.
  put("/ship", {{"ship_type_id", RIFTER}, {"ship_item_id", pilot * 10 + 1}, {"ship_name", "Little Rust"}});
  put("/wallet", pilot == AVA ? 3.5e9 : 4.2e8);
  fake.on_pages("GET", at + "/wallet/journal", pages_of(journal));
  // The journal_ref_id is the second id that journal_of hands out, which is the newest
  // market_transaction row, right after the first bounty. Reordering the rows there would make the
  // reference point to a row of another kind.
  put("/wallet/transactions",
      json::array({{{"transaction_id", pilot * 100 + 1}, {"date", time_text(now_secs() - DAY)},
                    {"type_id", RIFTER}, {"quantity", 2}, {"unit_price", 500000.0}, {"is_buy", false},
                    {"client_id", 90000010}, {"location_id", JITA_STATION}, {"journal_ref_id", pilot * 10000 + 1},
                    {"is_personal", true}}}));
  put("/orders", orders);
  fake.on_pages("GET", at + "/assets", pages_of(assets));
  put("/skills", skills);
  put("/skillqueue", json::array());
  put("/standings", json::array({{{"from_id", CALDARI_NAVY}, {"from_type", "npc_corp"}, {"standing", 5.5}},
                                 {{"from_id", CALDARI_STATE}, {"from_type", "faction"}, {"standing", 3.1}}}));
  put("/loyalty/points", loyalty);
  fake.on_pages("GET", at + "/blueprints", pages_of(blueprints));
  put("/industry/jobs", jobs);
  put("/mining", mining);
  put("/planets", json::array());
  fake.on_pages("GET", at + "/contacts", pages_of(json::array()));
  // The gank sweep marks gankers in the pilots' contacts.
  fake.on_request("POST", at + "/contacts", [](const ReceivedRequest& request) {
    // With exceptions turned off, parse returns a discarded value for a malformed body. That is
    // not an array, so the answer is an empty list; a good body is echoed as the list of contacts
    // added.
    json ids = json::parse(request.body, nullptr, false);
    return json_answer(ids.is_array() ? ids.dump() : "[]", 201);
  });
  // Ava sells a spare Rifter on contract.
  json contracts = json::array();
  if (pilot == AVA) {
    contracts.push_back({{"contract_id", 70000001}, {"type", "item_exchange"}, {"status", "outstanding"},
                         {"title", "Spare Rifter"}, {"price", 650000.0}, {"issuer_id", AVA},
                         {"availability", "public"}, {"for_corporation", false},
                         {"date_issued", time_text(now_secs() - DAY)}, {"date_expired", time_text(now_secs() + 13 * DAY)},
                         {"start_location_id", JITA_STATION}, {"end_location_id", JITA_STATION}, {"volume", 2500.0}});
  }
  fake.on_pages("GET", at + "/contracts", pages_of(contracts));
}

json location(int64_t system) { return {{"solar_system_id", system}}; }

// What the character page reads of a pilot beyond the archives: the public record, mail,
// attributes, clones, fittings saved in game, notifications and the names of assembled ships.
void answer_pilot_page(FakeService& fake, int64_t pilot, std::string_view name, bool amarr_clone) {
  std::string at = fmt::format("/characters/{}", pilot);
  auto put = [&](const std::string& path, const json& body) { fake.on("GET", at + path, json_answer(body.dump())); };
  // The empty path is the character's public record itself. The other paths here extend it in the
  // same way as in answer_pilot.
  put("", {{"name", name}, {"corporation_id", seeded::PILOTS_CORPORATION}, {"birthday", "2015-03-01T10:00:00Z"},
           {"security_status", 1.8}});
  put("/mail/labels", {{"labels", json::array()}, {"total_unread_count", 2}});
  put("/attributes", {{"charisma", 19}, {"intelligence", 24}, {"memory", 21}, {"perception", 23}, {"willpower", 20},
                      {"bonus_remaps", 1}});
  json jump_clones = json::array();
  if (amarr_clone) {
    jump_clones.push_back({{"jump_clone_id", pilot * 10 + 2}, {"location_id", AMARR_STATION},
                           {"location_type", "station"}, {"implants", json::array()}});
  }
  put("/clones", {{"home_location", {{"location_id", JITA_STATION}, {"location_type", "station"}}},
                  {"jump_clones", jump_clones}});
  put("/implants", json::array());
  put("/fittings", json::array({{{"fitting_id", pilot * 10 + 3}, {"name", "Tackle"}, {"ship_type_id", RIFTER},
                                 {"description", ""},
                                 {"items", json::array({{{"type_id", AUTOCANNON}, {"flag", "HiSlot0"}, {"quantity", 1}},
                                                        {{"type_id", AFTERBURNER}, {"flag", "MedSlot0"}, {"quantity", 1}},
                                                        {{"type_id", DAMAGE_CONTROL}, {"flag", "LoSlot0"}, {"quantity", 1}}})}}}));
  put("/notifications", json::array({{{"notification_id", pilot * 10 + 4}, {"type", "SkillTrainingComplete"},
                                      {"sender_id", 1000125}, {"sender_type", "corporation"},
                                      {"timestamp", time_text(now_secs() - 2 * 3600)}, {"is_read", false},
                                      {"text", ""}}}));
  fake.on_request("POST", at + "/assets/names", [](const ReceivedRequest& request) {
    json ids = json::parse(request.body, nullptr, false);
    json names = json::array();
    // Every item asked for gets the same ship name, whatever its type or owner; a body that is not
    // an array gives an empty list.
    if (ids.is_array()) {
      for (const json& id : ids) names.push_back({{"item_id", id}, {"name", "Little Rust"}});
    }
    return json_answer(names.dump());
  });
}

// The fixture universe's hulls that the pilot pages judge pilots by (mission hulls and the alts'
// hulls); each asks for Gunnery III, so every seeded pilot can fly them.
void answer_judged_hulls(FakeService& fake) {
  constexpr int64_t REQUIRED_SKILL_1 = 182;
  constexpr int64_t REQUIRED_SKILL_1_LEVEL = 277;
  const int64_t HULLS[] = {638,   17636, 32309, 17918, 645,   17728, 17726, 32305, 32311, 17736, 17738,
                           17740, BARGHEST, 28710, 28661, 28659, 28665, 29984, NOCTIS, 12753, 12731, 12745,
                           12747, 12733, CRANE, 12743, 12735, 11188, 11192, 11172, 11182};
  // Level 3 is the highest requirement that all pilots meet, because Cy has each of his skills at
  // 3. Asking for 4 would keep him out of every hull here, and dropping GUNNERY from all_skills
  // would keep out all three.
  for (int64_t hull : HULLS) {
    json record = {{"type_id", hull},
                   {"dogma_attributes", json::array({{{"attribute_id", REQUIRED_SKILL_1}, {"value", GUNNERY}},
                                                     {{"attribute_id", REQUIRED_SKILL_1_LEVEL}, {"value", 3}}})}};
    fake.on("GET", fmt::format("/universe/types/{}", hull), json_answer(record.dump()));
  }
}

// The systems the pilots stand in, as ESI names them.
void answer_systems(FakeService& fake) {
  // Covers every stop that answer_pilots puts into a pilot's locations. A new stop needs its name
  // here as well.
  const std::pair<int64_t, const char*> SYSTEMS[] = {
      {JITA, "Jita"}, {J105443, "J105443"}, {THERA, "Thera"}, {J164417, "J164417"}};
  for (const auto& [system, name] : SYSTEMS) {
    fake.on("GET", fmt::format("/universe/systems/{}", system),
            json_answer(json{{"system_id", system}, {"name", name}}.dump()));
  }
}

// The same 17 skills for every pilot, at the given level. The skill points do not follow the
// level: each skill counts 256000, so the total is 4352000 for Ava at 5 and for Cy at 3 alike.
json all_skills(int level) {
  json skills = json::array();
  for (int64_t skill : {GUNNERY, SMALL_PROJECTILE_TURRET, MINMATAR_FRIGATE, AFTERBURNER_SKILL, INDUSTRY,
                        ADVANCED_INDUSTRY, MECHANICAL_ENGINEERING, MINMATAR_STARSHIP_ENGINEERING, MINMATAR_ENCRYPTION,
                        TRADE, RETAIL, WHOLESALE, ACCOUNTING, BROKER_RELATIONS, CUSTOMS_CODE_EXPERTISE,
                        COMMAND_CENTER_UPGRADES, INTERPLANETARY_CONSOLIDATION}) {
    skills.push_back({{"skill_id", skill}, {"trained_skill_level", level}, {"active_skill_level", level},
                      {"skillpoints_in_skill", 256000}});
  }
  return {{"skills", skills}, {"total_sp", 256000 * skills.size()}};
}

// Everything lies in the station hangar in Jita, so no asset is nested inside another. The
// singleton flag marks an assembled item, as with Ava's Rifter; stacks pass false and a quantity.
json asset(int64_t item, int64_t type, int64_t quantity, bool singleton) {
  return {{"item_id", item},           {"type_id", type},         {"location_id", JITA_STATION},
          {"location_flag", "Hangar"}, {"location_type", "station"}, {"quantity", quantity},
          {"is_singleton", singleton}};
}

void answer_pilots(FakeService& fake) {
  int64_t now = now_secs();
  // Thirty daily entries from today backwards, growing by 100 units per day of age: 8000 today and
  // 10900 for the oldest, 29 days back.
  json mining = json::array();
  for (int64_t back = 0; back < 30; ++back) {
    mining.push_back({{"date", day_text(now - back * DAY)}, {"type_id", VELDSPAR}, {"solar_system_id", JITA},
                      {"quantity", 8000 + 100 * back}});
  }
  // The job is halfway through: started an hour ago, ending in an hour, with the duration of 7200
  // seconds equal to that span. Its blueprint_id 9001 is the first entry of ava_blueprints, so the
  // job can be matched to the blueprint it uses; change the two together.
  json ava_job = {{"job_id", 5000001},
                  {"installer_id", AVA},
                  {"facility_id", JITA_STATION},
                  {"station_id", JITA_STATION},
                  {"activity_id", 1},
                  {"blueprint_id", 9001},
                  {"blueprint_type_id", AUTOCANNON_BLUEPRINT},
                  {"blueprint_location_id", JITA_STATION},
                  {"output_location_id", JITA_STATION},
                  {"product_type_id", AUTOCANNON},
                  {"runs", 10},
                  {"cost", 12500.0},
                  {"status", "active"},
                  {"duration", 7200},
                  {"start_date", time_text(now - 3600)},
                  {"end_date", time_text(now + 3600)}};
  // One limited copy and one original. The copy has quantity -2 and 40 runs left, and the original
  // has -1 for both, where the runs mean no limit.
  json ava_blueprints = json::array(
      {{{"item_id", 9001}, {"type_id", AUTOCANNON_BLUEPRINT}, {"location_id", JITA_STATION}, {"location_flag", "Hangar"},
        {"quantity", -2}, {"runs", 40}, {"material_efficiency", 10}, {"time_efficiency", 20}},
       {{"item_id", 9002}, {"type_id", RIFTER_BLUEPRINT}, {"location_id", JITA_STATION}, {"location_flag", "Hangar"},
        {"quantity", -1}, {"runs", -1}, {"material_efficiency", 8}, {"time_efficiency", 16}}});
  // Ava flies Jita, then into J105443 through a hole, on to Thera and out into J164417: the
  // tracker's chain.
  answer_pilot(fake, AVA, {json_answer(location(JITA).dump()), json_answer(location(J105443).dump()),
                           json_answer(location(THERA).dump()), json_answer(location(J164417).dump())},
               true, journal_of(AVA, seeded::JOURNAL_DAYS), json::array(),
               json::array({asset(7001, RIFTER, 1, true), asset(7002, PLEX, 120, false),
                            asset(7003, TRITANIUM, 250000, false), asset(7004, AUTOCANNON, 8, false)}),
               all_skills(5), json::array({{{"corporation_id", CALDARI_NAVY}, {"loyalty_points", 125000}}}),
               ava_blueprints, json::array({ava_job}), mining);
  // Bo trades in Jita: one buy outbid by the book, one sell at the top.
  answer_pilot(fake, BO, {json_answer(location(JITA).dump())}, true, journal_of(BO, 30),
               json::array({order_of(8000001, PYERITE, 9.0, true), order_of(8000002, RIFTER, 499000, false)}),
               json::array({asset(7101, PYERITE, 50000, false)}), all_skills(4),
               json::array({{{"corporation_id", GURISTAS_PRODUCTION}, {"loyalty_points", 40000}}}), json::array(),
               json::array(), json::array());
  // Cy is the empty case: offline, no journal, orders, assets or points, and skills at 3. His
  // routes still answer, with empty lists, so that a reader meets no data and not a missing page.
  answer_pilot(fake, CY, {json_answer(location(JITA).dump())}, false, json::array(), json::array(), json::array(),
               all_skills(3), json::array(), json::array(), json::array(), json::array());
  // These names are written out again in seeded_home_pilots and in the table of answer_names; a
  // renamed pilot has to change in all three. Ava alone has a jump clone in Amarr.
  answer_pilot_page(fake, AVA, "Ava Kestrel", true);
  answer_pilot_page(fake, BO, "Bo Tanaka", false);
  answer_pilot_page(fake, CY, "Cy Rook", false);
  answer_systems(fake);
  answer_judged_hulls(fake);
}

// A four-day program started yesterday on six heads.
json extractor(int64_t product) {
  // Six heads with ids 0 to 5, at longitudes 2.0 to 2.5 so that no two share a place.
  json heads = json::array();
  for (int head = 0; head < 6; ++head) heads.push_back({{"head_id", head}, {"latitude", 1.1}, {"longitude", 2.0 + 0.1 * head}});
  return {{"install_time", time_text(now_secs() - DAY)},
          {"expiry_time", time_text(now_secs() + 3 * DAY)},
          {"last_cycle_start", time_text(now_secs() - 600)},
          {"extractor_details",
           {{"cycle_time", 1800}, {"qty_per_cycle", 6000}, {"product_type_id", product}, {"heads", heads}}}};
}

// Ava's colony on a temperate planet in Jita: Fertilizer from two extractors.
void answer_colony(FakeService& fake) {
  // answer_pilot has already registered an empty planet list under this path for Ava, so this
  // helper has to run after answer_pilots. The num_pins of 3 has to equal the pins in the layout
  // below: one factory with the schematic and two extractors.
  fake.on("GET", fmt::format("/characters/{}/planets", AVA),
          json_answer(json::array({{{"solar_system_id", JITA}, {"planet_id", seeded::COLONY_PLANET},
                                    {"planet_type", "temperate"}, {"upgrade_level", 4}, {"num_pins", 3},
                                    {"last_update", time_text(now_secs() - DAY)}}})
                          .dump()));
  fake.on("GET", fmt::format("/characters/{}/planets/{}", AVA, seeded::COLONY_PLANET),
          json_answer(json{{"pins", json::array({{{"schematic_id", SCHEMATIC_FERTILIZER}}, extractor(MICROORGANISMS),
                                                 extractor(COMPLEX_ORGANISMS)})}}
                          .dump()));
}

// The two corporations are those that Ava and Bo hold points with, and each answer leads to the
// next: corporation to faction id, faction id to name, corporation to offers. A pilot given points
// elsewhere needs the same set of routes for that corporation.
void answer_loyalty_stores(FakeService& fake) {
  fake.on("GET", "/universe/factions",
          json_answer(json::array({{{"faction_id", CALDARI_STATE}, {"name", "Caldari State"}},
                                   {{"faction_id", GURISTAS}, {"name", "Guristas Pirates"}}})
                          .dump()));
  fake.on("GET", fmt::format("/corporations/{}", CALDARI_NAVY),
          json_answer(json{{"name", "Caldari Navy"}, {"faction_id", CALDARI_STATE}}.dump()));
  fake.on("GET", fmt::format("/corporations/{}", GURISTAS_PRODUCTION),
          json_answer(json{{"name", "Guristas Production"}, {"faction_id", GURISTAS}}.dump()));
  // At the ware prices and before fees, the second offer is the better one: (650000 - 250000) /
  // 2400 is about 167 ISK a point, against (52000 - 1000) / 1000 = 51 for the Tritanium. Ava's
  // 125000 points pay for 52 of the Afterburners.
  fake.on("GET", fmt::format("/loyalty/stores/{}/offers", CALDARI_NAVY),
          json_answer(json::array({{{"offer_id", 1}, {"type_id", TRITANIUM}, {"quantity", 10000}, {"lp_cost", 1000},
                                    {"isk_cost", 1000}, {"required_items", json::array()}},
                                   {{"offer_id", 2}, {"type_id", AFTERBURNER_II}, {"quantity", 1}, {"lp_cost", 2400},
                                    {"isk_cost", 250000}, {"required_items", json::array()}}})
                          .dump()));
  fake.on("GET", fmt::format("/loyalty/stores/{}/offers", GURISTAS_PRODUCTION),
          json_answer(json::array({{{"offer_id", 7}, {"type_id", RIFTER}, {"quantity", 1}, {"lp_cost", 2000},
                                    {"isk_cost", 10000}, {"required_items", json::array()}}})
                          .dump()));
}

// zKillboard's kills near home and ESI's killmails: a few losses a day around Jita and in the
// class 1 hole, Rifters lost with their fits (the popular fits read those).
void answer_killmails(FakeService& fake) {
  int64_t now = now_secs();
  json j105443 = json::array();
  json rifter_losses = json::array();
  // Odd numbers are losses in J105443 and even ones Rifter losses in Jita, 12 of each. The parity
  // is tested twice, for the list an entry joins and for the system in its killmail, and both
  // tests have to agree. The times go back in steps of six hours, from 6 hours to 6 days ago.
  for (int64_t n = 0; n < 24; ++n) {
    int64_t id = 120000000 + n;
    // Forty hexadecimal digits made from the id and padded with zeros, so 120000000 ends in
    // 7270e00. The list entry and the killmail's path both use it, which lets a reader go from one
    // to the other.
    std::string hash = fmt::format("{:040x}", id);
    json entry = {{"killmail_id", id},
                  {"zkb", {{"hash", hash}, {"npc", false}, {"solo", n % 3 == 0}, {"totalValue", 1.2e7 + 1e5 * n},
                           {"locationID", 40000000 + n}}}};
    (n % 2 ? j105443 : rifter_losses).push_back(entry);
    // The fit mixes destroyed and dropped items, and each item has just one of the two quantity
    // fields, so a reader has to accept either. The single attacker's damage equals the damage the
    // victim took.
    json killmail = {{"killmail_id", id},
                     {"killmail_time", time_text(now - (n + 1) * 6 * 3600)},
                     {"solar_system_id", n % 2 ? J105443 : JITA},
                     {"victim",
                      {{"character_id", 95000000 + n},
                       {"corporation_id", 98000001 + n % 3},
                       {"ship_type_id", RIFTER},
                       {"damage_taken", 1800},
                       {"items", json::array({{{"item_type_id", AUTOCANNON}, {"flag", 27}, {"quantity_destroyed", 1}},
                                              {{"item_type_id", AUTOCANNON}, {"flag", 28}, {"quantity_dropped", 1}},
                                              {{"item_type_id", AFTERBURNER}, {"flag", 19}, {"quantity_destroyed", 1}},
                                              {{"item_type_id", DAMAGE_CONTROL}, {"flag", 11}, {"quantity_dropped", 1}}})}}},
                     {"attackers", json::array({{{"character_id", 96000000 + n % 4},
                                                 {"corporation_id", 98100001},
                                                 {"ship_type_id", WOLF},
                                                 {"final_blow", true},
                                                 {"damage_done", 1800}}})}};
    fake.on("GET", fmt::format("/killmails/{}/{}", id, hash), json_answer(killmail.dump()));
  }
  fake.on("GET", fmt::format("/systemID/{}/", J105443), json_answer(j105443.dump()));
  // The sweep's gank history of the systems around Jita: quiet.
  for (int64_t system : {JITA, PERIMETER, NIARJA, UEDAMA, HEK, TAMA, OTELA, IKUCHI, SIRPPALA, KISOGO}) {
    fake.on("GET", fmt::format("/systemID/{}/ganked/page/1/", system), json_answer("[]"));
  }
  // The three pilots belong to their own corporation, and every other id is placed in 98100001,
  // the corporation of the attackers in the killmails above and below. An unknown character thus
  // counts as one of theirs.
  fake.on_request("POST", "/characters/affiliation", [](const ReceivedRequest& request) {
    json ids = json::parse(request.body, nullptr, false);
    json found = json::array();
    if (ids.is_array()) {
      for (const json& id : ids) {
        bool ours = id == AVA || id == BO || id == CY;
        found.push_back({{"character_id", id}, {"corporation_id", ours ? seeded::PILOTS_CORPORATION : 98100001}});
      }
    }
    return json_answer(found.dump());
  });
  // Ava's recent losses: none at first, then her Rifter (the notifier's toast).
  const int64_t loss = 120000100;
  // The id lies beyond the 24 made in the loop, 120000000 to 120000023, so its killmail path does
  // not clash with theirs. The recent list has to carry this same hash for the killmail to be
  // found.
  const std::string loss_hash = fmt::format("{:040x}", loss);
  fake.on("GET", fmt::format("/characters/{}/killmails/recent", AVA),
          {json_answer("[]"), json_answer(json::array({{{"killmail_id", loss}, {"killmail_hash", loss_hash}}}).dump())});
  fake.on("GET", fmt::format("/characters/{}/killmails/recent", BO), json_answer("[]"));
  fake.on_pages("GET", fmt::format("/corporations/{}/contacts", seeded::PILOTS_CORPORATION), {"[]"});
  fake.on("GET", fmt::format("/killmails/{}/{}", loss, loss_hash),
          json_answer(json{{"killmail_id", loss},
                           {"killmail_time", time_text(now - 300)},
                           {"solar_system_id", UEDAMA},
                           {"victim", {{"character_id", AVA}, {"corporation_id", 98000001}, {"ship_type_id", RIFTER},
                                       {"damage_taken", 2100}, {"items", json::array()}}},
                           {"attackers", json::array({{{"character_id", 96000002}, {"corporation_id", 98100001},
                                                       {"ship_type_id", WOLF}, {"final_blow", true},
                                                       {"damage_done", 2100}}})}}
                          .dump()));
  // ESI's ship kills of the last hour, which the gank watch's live box shows beside its own.
  fake.on("GET", "/universe/system_kills",
          json_answer(json::array({{{"system_id", JITA}, {"ship_kills", 3}, {"npc_kills", 0}, {"pod_kills", 1}},
                                   {{"system_id", UEDAMA}, {"ship_kills", 2}, {"npc_kills", 14}, {"pod_kills", 0}},
                                   {{"system_id", PERIMETER}, {"ship_kills", 1}, {"npc_kills", 0}, {"pod_kills", 0}}})
                          .dump()));
  // zKillboard's live feed: one package, a Rifter ganked in Jita ten minutes ago, then its end.
  fake.on("GET", "/sequence.json", json_answer(R"({"sequence":5000})"));
  // The feed is walked by number: the sequence answer names 5000, the package is served as
  // /5000.json, and the 404 on /5001.json marks the end. Move all three together. Unlike the lists
  // above, the package carries the whole killmail and its zkb block in one body, so no second
  // request is needed.
  json gank = {{"killmail_id", 130000001},
               {"killmail_time", time_text(now - 600)},
               {"solar_system_id", JITA},
               {"attackers", json::array({{{"character_id", 96000001}, {"corporation_id", 98100001}, {"security_status", -6.0}}})},
               {"victim", {{"character_id", 95000100}, {"corporation_id", 98000002}, {"ship_type_id", RIFTER}}},
               {"zkb", {{"labels", json::array({"ganked", "loc:highsec"})}, {"totalValue", 2.5e7}}}};
  fake.on("GET", "/5000.json", json_answer(gank.dump()));
  fake.on("GET", "/5001.json", FakeResponse{.status = 404, .body = "", .content_type = "application/json"});
  // Along with J105443 above, these cover the wormhole stops of Ava's flight, here without any
  // kills.
  for (int64_t quiet : {THERA, J164417}) fake.on("GET", fmt::format("/systemID/{}/", quiet), json_answer("[]"));
  fake.on("GET", fmt::format("/losses/shipTypeID/{}/", RIFTER), json_answer(rifter_losses.dump()));
}

// EVE-Scout's Thera connections: one into The Forge, one into a class 1 hole.
void answer_scout(FakeService& fake) {
  int64_t now = now_secs();
  // Builds one connection. The remaining hours and the expiry time state the same 12 hours, so
  // change them together. Both connections start in Thera, which is also a stop on Ava's route.
  auto signature = [&](int64_t id, int64_t out_system, const char* out_name, int64_t in_system, const char* in_name,
                       const char* region) {
    return json{{"id", std::to_string(id)},     {"created_at", time_text(now - 4 * 3600)},
                {"created_by_name", "Scout"},  {"out_system_id", out_system},
                {"out_system_name", out_name}, {"out_signature", "ABC-123"},
                {"in_system_id", in_system},   {"in_system_name", in_name},
                {"in_system_class", "hs"},     {"in_region_name", region},
                {"in_signature", "XYZ-789"},   {"wh_type", "K162"},
                {"max_ship_size", "large"},    {"expires_at", time_text(now + 12 * 3600)},
                {"remaining_hours", 12},       {"signature_type", "wormhole"}};
  };
  fake.on("GET", "/v2/public/signatures",
          json_answer(json::array({signature(1, THERA, "Thera", PERIMETER, "Perimeter", "The Forge"),
                                   signature(2, THERA, "Thera", J105443, "J105443", "Unknown")})
                          .dump()));
}

// The EVE University wiki: its mission pages by prefix, title search and page text.
void answer_wiki(FakeService& fake) {
  // Static because the handlers run after this function has returned; a lambda can use a static
  // local without capturing it, whereas a reference to an ordinary local would dangle.
  static const std::vector<std::string> TITLES = {"The Blockade (Guristas) (Level 4)", "The Blockade (Guristas) (Level 3)",
                                                  "The Score (Level 1)", "Gone Berserk (Level 4)"};
  fake.on_request("GET", "/api.php", [](const ReceivedRequest& request) {
    // Both query kinds match the start of the title without regard to case, so "the blockade"
    // finds two pages while "berserk" finds none. The list name is also the key under which the
    // reader looks for the results.
    auto titles_of = [](const std::string& list, std::string_view prefix) {
      json found = json::array();
      for (const std::string& title : TITLES) {
        if (starts_with_any_case(title, prefix)) found.push_back({{"ns", 0}, {"title", title}});
      }
      return json{{"batchcomplete", true}, {"query", {{list, found}}}};
    };
    // param gives an optional, and a missing one differs from any text. A request without an
    // action or list therefore falls through to the empty query result at the end.
    if (request.param("action") == "parse") {
      std::string title = request.param("page").value_or("");
      // fmt halves doubled braces, so the four at the start become the two that open a wiki
      // template. The name is cut at the first " (": "The Blockade (Guristas) (Level 4)" becomes
      // "The Blockade", and a title without one is kept whole, as find then gives npos. Any page
      // title gets this same text, listed or not.
      std::string text = fmt::format(
          "{{{{Missiondetails\n|name={}\n|Faction=Guristas\n|Objective=Kill the commander\n"
          "|DamageToResist=Kinetic, Thermal\n}}}}\n{{{{NPCTableHead|Initial group}}}}\n"
          "{{{{NPCTableRow|Pithi Despoiler|2|Frigate}}}}\n|}}\n== Blitz ==\n* Kill the commander and warp out.\n",
          title.substr(0, title.find(" (")));
      return json_answer(json{{"parse", {{"title", title}, {"pageid", 1}, {"wikitext", text}}}}.dump());
    }
    if (request.param("list") == "prefixsearch") return json_answer(titles_of("prefixsearch", request.param("pssearch").value_or("")).dump());
    if (request.param("list") == "search") return json_answer(titles_of("search", request.param("srsearch").value_or("")).dump());
    return json_answer(json{{"batchcomplete", true}, {"query", json::object()}}.dump());
  });
}

// The image server: one pixel for every item, hull render and corporation the pages show.
void answer_images(FakeService& fake) {
  FakeResponse pixel = one_pixel_png();
  for (const Ware& ware : WARES) {
    fake.on("GET", fmt::format("/types/{}/icon", ware.type_id), pixel);
    fake.on("GET", fmt::format("/types/{}/render", ware.type_id), pixel);
  }
  // Types that the pages show but WARES does not sell. A type shown anew needs to be in one of the
  // two lists to have an image.
  for (int64_t type : {CAPSULE, BARGHEST, NOCTIS, CRANE, WOLF_BLUEPRINT}) {
    fake.on("GET", fmt::format("/types/{}/icon", type), pixel);
    fake.on("GET", fmt::format("/types/{}/render", type), pixel);
  }
  for (int64_t corporation : {CALDARI_NAVY, GURISTAS_PRODUCTION}) {
    fake.on("GET", fmt::format("/corporations/{}/logo", corporation), pixel);
  }
}

// ESI's name look-ups: every id gets a name of its kind, every name an item id of the fake's own.
void answer_names(FakeService& fake) {
  fake.on_request("POST", "/universe/names", [](const ReceivedRequest& request) {
    json ids = json::parse(request.body, nullptr, false);
    json names = json::array();
    // Unlike the other handlers that read a body, this one refuses anything but an array, with
    // status 400.
    if (!ids.is_array()) return json_answer(R"({"error":"ids are a JSON array"})", 400);
    static const std::map<int64_t, std::string> KNOWN = {
        {JITA_STATION, "Jita IV - Moon 4 - Caldari Navy Assembly Plant"},
        {AMARR_STATION, "Amarr VIII (Oris) - Emperor Family Academy"},
        {DODIXIE_STATION, "Dodixie IX - Moon 20 - Federation Navy Assembly Plant"},
        {RENS_STATION, "Rens VI - Moon 8 - Brutor Tribe Treasury"},
        {HEK_STATION, "Hek VIII - Moon 12 - Boundless Creation Factory"},
        {CALDARI_NAVY, "Caldari Navy"}, {GURISTAS_PRODUCTION, "Guristas Production"},
        {AVA, "Ava Kestrel"}, {BO, "Bo Tanaka"}, {CY, "Cy Rook"}, {seeded::SUPPORT_PILOT, "Brelvix Support"},
        {seeded::PILOTS_CORPORATION, "Kestrel Logistics"}};
    for (const json& id : ids) {
      int64_t value = id.is_number_integer() ? id.get<int64_t>() : 0;
      // The kind follows from the id's range, tested from the highest bound down, so the order of
      // the arms matters. Thus 98100001 is a corporation, 95000003 a character, 1000125 a
      // corporation again and 587 an inventory_type. An id that is not an integer counts as 0.
      const char* kind = value >= 98000000       ? "corporation"
                         : value >= 90000000     ? "character"
                         : value >= 60000000     ? "station"
                         : value >= 30000000     ? "solar_system"
                         : value >= 1000000      ? "corporation"
                                                 : "inventory_type";
      // The table overrides the name only; the category still comes from the range. An id outside
      // it is named after both, as in "character 95000003".
      auto known = KNOWN.find(value);
      std::string name = known != KNOWN.end() ? known->second : fmt::format("{} {}", kind, value);
      names.push_back({{"id", value}, {"name", name}, {"category", kind}});
    }
    return json_answer(names.dump());
  });
  fake.on_request("POST", "/universe/ids", [](const ReceivedRequest& request) {
    json asked = json::parse(request.body, nullptr, false);
    json types = json::array();
    // Starts afresh for each request, so an id depends on the name's place in the list: two names
    // get 16590 and 16591, and the second one asked alone gets 16590. These ids do not lead to the
    // wares.
    int64_t id = 16590;
    if (asked.is_array()) {
      for (const json& name : asked) types.push_back({{"id", id++}, {"name", name}});
    }
    return json_answer(json{{"inventory_types", types}}.dump());
  });
}

}  // namespace

// Three cases for the pages: Ava is the main pilot, Bo a trader in the same group, and Cy a pilot
// in another group whose login has to be renewed. Their ids have to be those that answer_pilots
// registers.
std::vector<core::Character> seeded_home_pilots() {
  core::Character ava = signed_in_pilot(AVA, "Ava Kestrel", all_sso_scopes(), "Main & Co");
  ava.main = true;
  core::Character bo = signed_in_pilot(BO, "Bo Tanaka", all_sso_scopes(), "Main & Co");
  bo.role = "trader";
  core::Character cy = signed_in_pilot(CY, "Cy Rook", all_sso_scopes(), "Hauler");
  cy.role = "missions";
  cy.needs_relogin = true;
  return {ava, bo, cy};
}

// Call it once on a fake before the first request. The signed-in basics go first and the topic
// helpers add to them; answer_colony has to stay behind answer_pilots, since both answer for Ava's
// planets.
void answer_for_seeded_home(FakeService& fake) {
  answer_for_signed_in_home(fake, seeded_home_pilots());
  answer_markets(fake);
  answer_pilots(fake);
  answer_colony(fake);
  answer_loyalty_stores(fake);
  answer_killmails(fake);
  answer_scout(fake);
  answer_wiki(fake);
  answer_images(fake);
  answer_names(fake);
  // The Brelvix site and release feed, for a build with their addresses.
  fake.on("GET", "/app.json",
          json_answer(json{{"support", {{"name", "Brelvix Support"}, {"character_id", seeded::SUPPORT_PILOT}}}}.dump()));
  fake.on("GET", "/latest.json", json_answer(R"({"tag_name":"v0.0.1","body":"An old release","assets":[]})"));
  fake.on("GET", "/status", json_answer(R"({"players":23456,"server_version":"2900000","start_time":"2026-12-27T11:00:00Z"})"));
}

}  // namespace brelvix::testing
