/*
 * Checks the HTML the item search gives for a query, in its two parts: market types from the local
 * universe and the pilots' hangar stacks from the fake ESI. A test signs pilots in, registers
 * their asset pages with the stack and assets helpers, renders, and looks for exact markup. The
 * fake's request counts show which pilots were left alone.
 */
#include "app/places/item_search.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/sde/universe_db.hpp"
#include "places_fixture.hpp"
#include "support/fixture_universe.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace testing::fixture;

// The widget test uses the thirty ids 900001 to 900030, and 899999 lies just below them, so the
// crate never shares an id with a widget.
constexpr int64_t FIRST_WIDGET = 900001;
constexpr int64_t ODD_CRATE = 899999;

class ItemSearch : public PlacesTest {
 protected:
  void SetUp() override {
    auto installed = testing::install_fixture_universe(core::universe_db_path());
    ASSERT_TRUE(installed) << installed.error();
    // Types the universe doesn't know are named by ESI.
    esi_.on_request("POST", "/universe/names", [](const testing::ReceivedRequest& request) {
      // The answer is built from the posted ids, one entry each, so a test can use further ids
      // without registering names: 900005 becomes Widget 900005.
      json names = json::array();
      for (const json& id : json::parse(request.body)) {
        std::string name = id == ODD_CRATE ? "Crate <\"odd\">" : fmt::format("Widget {}", id.get<int64_t>());
        names.push_back({{"id", id}, {"name", name}, {"category", "inventory_type"}});
      }
      return testing::json_answer(names.dump());
    });
  }

  // The item id is worked out from type and quantity: 600 of type 34 give 940 and 400 give 740.
  // Two stacks of one type need different quantities to get different ids. The copy flag is left
  // out, not set to false, for anything that isn't a copy.
  static json stack(int64_t type, int64_t quantity, bool copy = false) {
    json s = {{"item_id", type * 10 + quantity}, {"type_id", type}, {"location_id", JITA_STATION}, {"quantity", quantity}};
    if (copy) s["is_blueprint_copy"] = true;
    return s;
  }
  void assets(int64_t id, std::vector<json> first, std::vector<json> second = {}) {
    std::vector<std::string> pages = {json(first).dump()};
    if (!second.empty()) pages.push_back(json(second).dump());
    esi_.on_pages("GET", pilot_path(id, "/assets"), pages);
  }
};

TEST_F(ItemSearch, ShortQueriesGetTheHintAndNoHangarRead) {
  sign_in({pilot(AVA, "Ava", true)});
  struct Case {
    const char* q;
    bool no_type_row;
  };
  // The leading space in " a" is enough for the type search to run and find nothing, yet the
  // hangar part still asks for two characters.
  for (const Case& c : {Case{"", false}, Case{"a", false}, Case{" a", true}}) {
    std::string html = render_item_search(c.q);
    EXPECT_EQ(contains(html, "No market type with that name in the local SDE."), c.no_type_row) << '"' << c.q << '"';
    EXPECT_TRUE(contains(html, R"(<h3>In a hangar</h3><p class="muted small">Type at least two characters to search hangars.</p>)"));
  }
  // The count has to come before the next render, whose query of two characters is long enough for
  // a hangar search.
  EXPECT_EQ(esi_.count("GET", pilot_path(AVA, "/assets")), 0u);
  EXPECT_TRUE(contains(render_item_search("<\""), R"(<input name="q" value="&lt;&quot;" placeholder="Type a name")"));
}

TEST_F(ItemSearch, MarketTypesAndEachPilotsSummedStacks) {
  core::Character expired = pilot(CY, "Cy");
  expired.needs_relogin = true;
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), expired});
  // Ava's 600 and 400 lie on different pages and must add up to 1,000, Bo's 200 and 50 to 250 on
  // one page. The entry with nothing but a type id shares a page with the 400, which must still be
  // counted.
  assets(AVA, {stack(TRITANIUM, 600), stack(RIFTER_BLUEPRINT, 1, true)}, {stack(TRITANIUM, 400), {{"type_id", RIFTER}}});
  assets(BO, {stack(TRITANIUM, 200), stack(TRITANIUM, 50), stack(RIFTER_BLUEPRINT, 1), stack(ODD_CRATE, 3)});

  std::string html = render_item_search("TRITAN");
  EXPECT_TRUE(contains(html, R"(<tr><td>Tritanium</td><td>Mineral</td><td><a href="/market?q=Tritanium">Hubs</a> · <form method="post" action="/staples/add" class="inline"><input type="hidden" name="type_id" value="34"><input type="hidden" name="name" value="Tritanium"><button class="btn sm">Staple</button></form></td></tr>)"))
      << "the Type column names the type's group: " << html;
  EXPECT_TRUE(contains(html, R"(<th>Name</th><th>Type</th><th></th>)"));
  EXPECT_TRUE(contains(html, R"(<tbody><tr><td>Ava</td><td>Tritanium</td><td class="num">1,000</td></tr><tr><td>Bo</td><td>Tritanium</td><td class="num">250</td></tr></tbody>)"));
  EXPECT_EQ(esi_.count("GET", pilot_path(CY, "/assets")), 0u);

  std::string blueprints = render_item_search("rifter blue");
  EXPECT_FALSE(contains(blueprints, "<tr><td>Ava</td><td>Rifter Blueprint</td>")) << "a copy isn't listed";
  EXPECT_TRUE(contains(blueprints, R"(<tr><td>Bo</td><td>Rifter Blueprint</td><td class="num">1</td></tr>)"));
  // Cy's hangars weren't read: no match is no proof there is none.
  const std::string expired_line =
      R"(<p class="bad">Couldn&#39;t read Cy&#39;s hangars: Cy&#39;s login has expired or was revoked. Run `brelvix login`.</p>)";
  // The line about Cy follows the table when there are matches and takes its place when there are
  // none, as the next search shows.
  EXPECT_TRUE(contains(html, "</tbody></table>" + expired_line)) << html;
  std::string none = render_item_search("plex");
  EXPECT_TRUE(contains(none, "<h3>In a hangar</h3>" + expired_line)) << none;
  EXPECT_FALSE(contains(none, "No hangar stack with that name."));
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo")});
  EXPECT_TRUE(contains(render_item_search("plex"), "<p>No hangar stack with that name.</p>")) << "every hangar read";

  // A name from ESI is markup-free in the row.
  std::string odd = render_item_search("<\"");
  EXPECT_TRUE(contains(odd, R"(<tr><td>Bo</td><td>Crate &lt;&quot;odd&quot;&gt;</td><td class="num">3</td></tr>)")) << odd;
  EXPECT_FALSE(contains(odd, "<\"odd"));
}

// A pilot whose hangars couldn't be read is named with why; "no stack" only follows a full read.
TEST_F(ItemSearch, HangarsThatCantBeReadSayWhyInsteadOfNoStack) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo")});
  // A 500 touches only Ava's request: Bo is still read, and his row stands above her error line.
  esi_.on("GET", pilot_path(AVA, "/assets"), testing::json_answer(R"({"error":"boom"})", 500));
  assets(BO, {stack(TRITANIUM, 200)});
  std::string html = render_item_search("tritanium");
  EXPECT_TRUE(contains(html, R"(<tr><td>Bo</td><td>Tritanium</td><td class="num">200</td></tr></tbody></table>)"
                             R"(<p class="bad">Couldn&#39;t read Ava&#39;s hangars: ESI 500 on /characters/90000001/assets: boom</p>)"))
      << html;

  // A 503 with this text counts as ESI being down, so Bo gets the same line as Ava although his
  // assets have an answer registered.
  esi_.on("GET", pilot_path(AVA, "/assets"),
          testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  html = render_item_search("plex");
  const std::string down =
      "ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
      "temporarily unavailable).";
  EXPECT_TRUE(contains(html, "<h3>In a hangar</h3><p class=\"bad\">Couldn&#39;t read Ava&#39;s hangars: " + down +
                                 "</p><p class=\"bad\">Couldn&#39;t read Bo&#39;s hangars: " + down + "</p>"))
      << html;
  EXPECT_FALSE(contains(html, "No hangar stack with that name."));
}

TEST_F(ItemSearch, FortyRowsEndTheSearchBeforeTheNextPilotIsAsked) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy")});
  for (int64_t id : {AVA, BO, CY}) {
    std::vector<json> stacks;
    // Thirty different types with one stack each can't be summed together, so each pilot could
    // fill 30 rows: Ava's 30 and 10 of Bo's make 40, and Cy's turn doesn't come.
    for (int64_t i = 0; i < 30; ++i) stacks.push_back(stack(FIRST_WIDGET + i, 1));
    assets(id, stacks);
  }
  std::string html = render_item_search("widget");
  size_t rows = 0;
  for (size_t at = html.find("<tr><td>Ava</td>"); at != std::string::npos; at = html.find("<tr><td>Ava</td>", at + 1)) ++rows;
  EXPECT_EQ(rows, 30u);
  rows = 0;
  for (size_t at = html.find("<tr><td>Bo</td>"); at != std::string::npos; at = html.find("<tr><td>Bo</td>", at + 1)) ++rows;
  EXPECT_EQ(rows, 10u);
  EXPECT_EQ(esi_.count("GET", pilot_path(CY, "/assets")), 0u);
}

}  // namespace
}  // namespace brelvix::app
