// The ticket's routes and the clipboard routes through the dashboard's router, asked
// in-process with the session cookie, on the real ticket with the fake ESI and clipboard tool.
#include "app/market/ticket_routes.hpp"

#include "app/server/session.hpp"
#include "ticket_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Drives the ticket over HTTP requests built in memory: hotkeys as JSON, panel actions and open or
// copy buttons as forms, and the page itself. The fixture builds a router with add_ticket_routes
// as its only feature, and ask() sends each request through it with the headers of a signed-in
// browser. The ticket, scan slot and clipboard keep their state between requests, so the order of
// calls within a test matters. The assertion stops the build if add_ticket_routes no longer fits
// the router's feature list.
static_assert(std::is_convertible_v<decltype(&add_ticket_routes), FeatureRoutes>);

class TicketRoutesTest : public TicketTest {
 protected:
  TicketRoutesTest() {
    // The page's shell gets an empty pilot list and no notes, so what the tests find in the body
    // comes from the ticket and the fixed frame.
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_ticket_routes}});
  }

  HttpResponse ask(std::string_view method, std::string_view target, std::string body = "",
                   std::string content_type = "application/x-www-form-urlencoded") {
    HttpRequest request = HttpRequest::from_target(std::string(method), target);
    // Host and origin name the same address and port as BRELVIX_PORT, as a page served by the
    // dashboard itself would.
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    // An empty type leaves the header out altogether, which is how the GET requests are sent.
    if (!content_type.empty()) request.headers.emplace_back("content-type", content_type);
    request.body = std::move(body);
    return router_.handle(std::move(request));
  }
  HttpResponse hotkey(std::string body, std::string content_type = "application/json") {
    return ask("POST", "/hotkey", std::move(body), std::move(content_type));
  }
  static std::string location(const HttpResponse& response) {
    return std::string(response.header("location").value_or(""));
  }

  // Members are built in this order before the constructor's body runs, so the port is set and the
  // pool exists when the router is made. They are destroyed in reverse, so the pool outlives the
  // router that was given it.
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  WorkerPool pool_{2};
  Router router_;
};

TEST_F(TicketRoutesTest, HotkeysRunTheCommandsAndRefuseBadBodies) {
  // The ticket starts in buy mode, so one step leads to sell. The extra field in the body is
  // ignored.
  auto cycled = hotkey(R"({"command":"ticket.cycle_mode","other":1})");
  EXPECT_EQ(cycled.status, 200);
  EXPECT_EQ(cycled.body,
            R"({"message":"Sell (Ready to sell) — Sell (Ready to sell): press Next for the first item.","ok":true})");
  EXPECT_EQ(hotkey(R"({"command":"ticket.bogus"})").body, R"({"message":"Unknown hotkey ticket.bogus.","ok":false})");
  // The unknown command left the ticket as it was: its message is still the one from the mode
  // change.
  EXPECT_EQ(current_ticket_view().message, "Sell (Ready to sell): press Next for the first item.");
  // An array with one string is read as the command too. With nobody signed in the load fails, yet
  // ok stays true because the command itself ran.
  EXPECT_EQ(hotkey(R"(["ticket.next"])").body,
            R"({"message":"Sell (Ready to sell) — Couldn't load sell (ready to sell): No pilot to sell as.. Press Next to retry.","ok":true})");

  struct Refusal {
    const char* body;
    const char* content_type;
    int status;
    const char* starts;
  };
  // The content type is judged first: the text/plain case has a body that would otherwise run.
  // Text that isn't JSON gives 400, and valid JSON of the wrong shape gives 422, including an
  // array of two strings, although an array of one is accepted.
  const Refusal refusals[] = {
      {R"({"command":"ticket.next"})", "text/plain", 415, "Expected request with `Content-Type: application/json`"},
      {"not json", "application/json", 400, "Failed to parse the request body as JSON"},
      {R"({"x":1})", "application/json", 422, "Failed to deserialize the JSON body into the target type: missing field"},
      {R"({"command":5})", "application/json", 422, "Failed to deserialize the JSON body into the target type"},
      {"[]", "application/json", 422, "Failed to deserialize the JSON body into the target type"},
      {R"(["a","b"])", "application/json", 422, "Failed to deserialize the JSON body into the target type"},
      {R"("ticket.next")", "application/json", 422, "Failed to deserialize the JSON body into the target type"},
  };
  for (const Refusal& r : refusals) {
    auto answer = hotkey(r.body, r.content_type);
    EXPECT_EQ(answer.status, r.status) << r.body;
    EXPECT_TRUE(answer.body.starts_with(r.starts)) << r.body << ": " << answer.body;
  }
  EXPECT_EQ(current_ticket_view().mode, "sell");
}

TEST_F(TicketRoutesTest, TicketActionsRedirectToThePanelWithTheirNote) {
  struct Case {
    const char* body;
    const char* location;
  };
  // The cases share one ticket and run in order, so the price case comes first, while the message
  // is still that of a fresh ticket. Only the unknown action adds bad=1. Notes are percent-encoded
  // as UTF-8, so the dash becomes %E2%80%94.
  const Case cases[] = {
      {"action=price", "/ticket?note=Press%20Next%20to%20start."},
      {"action=reset", "/ticket?note=Skipped%20items%20will%20come%20round%20again."},
      {"action=bogus", "/ticket?note=Unknown%20ticket%20action.&bad=1"},
      {"action=mode", "/ticket?note=Sell%20%28Ready%20to%20sell%29%20%E2%80%94%20Sell%20%28Ready%20to%20sell%29%3A%20"
                      "press%20Next%20for%20the%20first%20item."},
  };
  for (const Case& c : cases) {
    auto answer = ask("POST", "/ticket/action", c.body);
    EXPECT_EQ(answer.status, 303) << c.body;
    EXPECT_EQ(location(answer), c.location) << c.body;
  }
  // The action must be given exactly once: a missing field and a repeated one are both refused,
  // not settled by taking the first.
  EXPECT_EQ(ask("POST", "/ticket/action", "").status, 422);
  EXPECT_EQ(ask("POST", "/ticket/action", "action=next&action=skip").status, 422);
}

TEST_F(TicketRoutesTest, TheTicketPageIsTheFlipFindersShellWithTheNoteAndThePanel) {
  auto page = ask("GET", "/ticket?note=Hi&bad=1", "", "");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(contains(page.body, "<title>Flip finder — Brelvix</title>"));
  // The bad=1 in the query gives the banner its "bad" class. The comparison of positions below
  // holds it above the panel.
  size_t banner = page.body.find(R"(<p class="alert bad" role="status">Hi</p>)");
  size_t panel = page.body.find("<h2>Trade ticket</h2>");
  ASSERT_NE(banner, std::string::npos);
  ASSERT_NE(panel, std::string::npos);
  EXPECT_LT(banner, panel);
  EXPECT_TRUE(contains(page.body, R"(<div class="big">Nothing queued</div><p class="muted small">0 left in this pass</p>)"));
  EXPECT_EQ(occurrences(page.body, R"(<div class="big">—</div>)"), 2u);
  EXPECT_TRUE(contains(page.body, "<p>Press Next to start.</p>"));
  // Without a note there must be no banner at all, not an empty one.
  EXPECT_FALSE(contains(ask("GET", "/ticket", "", "").body, "alert"));
}

TEST_F(TicketRoutesTest, ANextOpensInTheOpenersPilotAndCopiesThePrice) {
  // No trader is signed in and the scan names nobody, so the window opens for the main.
  sign_in({pilot(AVA, "Ana", true)});
  put_scan(scan_of({sellable_row(34, "Tritanium", 1234.5)}, ""));
  EXPECT_EQ(hotkey(R"({"command":"ticket.next"})").body,
            R"({"message":"Buy (Best flips) — Tritanium Opened in Ana's client. price 1,234.50 copied.","ok":true})");
  // The clipboard gets the plain number without the grouping comma that the message and the panel
  // show.
  EXPECT_EQ(clipboard_.copies(), std::vector<std::string>{"1234.50"});
  ASSERT_EQ(window_requests().size(), 1u);
  EXPECT_EQ(window_requests()[0].param("type_id"), "34");
  EXPECT_EQ(hotkey(R"({"command":"ticket.copy_qty"})").body,
            R"({"message":"Buy (Best flips) — Tritanium Quantity 1 copied: paste it with Ctrl+V.","ok":true})");
  EXPECT_EQ(clipboard_.copies().back(), "1");
  EXPECT_TRUE(contains(ask("GET", "/ticket", "", "").body, R"(<div class="big">1,234.50</div>)"));
  // The second Next finishes Tritanium and marks it as placed. The scan held just that one row, so
  // the queue is then empty.
  EXPECT_EQ(hotkey(R"({"command":"ticket.next"})").body,
            R"({"message":"Buy (Best flips) — Nothing left to do in buy (best flips).","ok":true})");
  EXPECT_TRUE(core::pref_get("flips_placed").contains("34")) << "the finished entry is marked";
}

TEST_F(TicketRoutesTest, AfterAHubChangeTheOldScanTradesNothing) {
  sign_in_ana_and_bo();
  put_prices({{34, {4, 6}}}, "Bo");
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", 60008494}}));
  // Two steps go from buy through sell to re-pricing, the mode named in the answer below.
  hotkey(R"({"command":"ticket.cycle_mode"})");
  hotkey(R"({"command":"ticket.cycle_mode"})");
  EXPECT_EQ(hotkey(R"({"command":"ticket.next"})").body,
            R"({"message":"Re-price undercut orders — Couldn't load re-price undercut orders: The flip scan is for )"
            R"(Jita. Rescan to trade at Amarr.. Press Next to retry.","ok":true})");
}

TEST_F(TicketRoutesTest, OpenButtonsCopyOnTheServerFirstAndOpenTheWindow) {
  sign_in_ana_and_bo();
  // The price is a single space, which counts as none once trimmed, so nothing is copied. No
  // character is named, so Bo is used as the trader.
  EXPECT_EQ(ask("POST", "/orders/open", "type_id=34&price=%20").body,
            R"({"copied":false,"message":"Opened in Bo's client.","ok":true})");
  EXPECT_TRUE(clipboard_.copies().empty());
  EXPECT_EQ(window_requests().size(), 1u) << "the window is asked for without a price too";
  EXPECT_EQ(ask("POST", "/orders/open", "type_id=35&character=Ana&price=%201234.50%20").body,
            R"({"copied":true,"message":"Opened in Ana's client.","ok":true})");
  // The spaces around the price are gone, and the list still has one entry because the first
  // request copied nothing.
  EXPECT_EQ(clipboard_.copies(), std::vector<std::string>{"1234.50"});
  EXPECT_EQ(ask("POST", "/orders/open", "character=Ana&price=5").status, 422);
  EXPECT_EQ(ask("POST", "/orders/open", "type_id=abc").status, 422);

  core::Character old_scopes = testing::signed_in_pilot(CY, "Cy", {"esi-markets.read_character_orders.v1"});
  // Cy is now the only pilot but neither main nor trader, so a request without a name finds
  // nobody.
  sign_in({old_scopes});
  EXPECT_EQ(ask("POST", "/orders/open", "type_id=34").body,
            R"({"copied":false,"message":"Unknown character.","ok":false})");
  // The price is copied even though the window can't be opened, so the player can still paste it.
  // The link to the access page comes with the missing grant; the unknown character above gets
  // none.
  EXPECT_EQ(ask("POST", "/orders/open", "type_id=34&character=Cy&price=7").body,
            R"({"copied":true,"href":"/access","label":"EVE access","message":"Cy can open a market window after )"
            R"(you grant it on EVE access.","ok":false})");
}

TEST_F(TicketRoutesTest, TheCopyRouteTakesOneToFiveHundredBytes) {
  struct Case {
    std::string text;
    const char* reply;
  };
  // Both limits are tried from each side: 500 bytes pass and 501 fail, 3 pass and 0 fail.
  const Case cases[] = {
      {"abc", R"({"message":"Copied.","ok":true})"},
      {std::string(500, 'x'), R"({"message":"Copied.","ok":true})"},
      {std::string(501, 'x'), R"({"message":"Copy failed.","ok":false})"},
      {"", R"({"message":"Copy failed.","ok":false})"},
  };
  for (const Case& c : cases) EXPECT_EQ(ask("POST", "/copy", "text=" + c.text).body, c.reply) << c.text.size();
  // The two refused texts never reached the clipboard tool.
  EXPECT_EQ(clipboard_.copies(), (std::vector<std::string>{"abc", std::string(500, 'x')}));
  // A missing text field is a malformed form and gives 422, unlike the empty text above, which
  // gets a normal reply saying the copy failed.
  EXPECT_EQ(ask("POST", "/copy", "").status, 422);
  EXPECT_EQ(ask("GET", "/copy", "", "").status, 405);
  // This tool exits with 1 and stands in for the fixture's from here on, so it comes after the
  // cases that need a working one. Its failure must reach the reply.
  testing::FakeClipboard refusing("exit 1");
  EXPECT_EQ(ask("POST", "/copy", "text=abc").body, R"({"message":"Copy failed.","ok":false})");
}

}  // namespace
}  // namespace brelvix::app
