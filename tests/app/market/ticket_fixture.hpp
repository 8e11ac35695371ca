// What the trade ticket's tests share: the own-order fixture's pilots and fake ESI, a fresh
// ticket per test, a stand-in clipboard tool, a hand-made flip scan in the slot, and the
// window requests the fake ESI answers.
#pragma once

#include <string>
#include <vector>

#include "app/market/trade_ticket.hpp"
#include "market_tabs_fixture.hpp"
#include "own_orders_fixture.hpp"
#include "support/fake_clipboard.hpp"

namespace brelvix::app {

inline constexpr const char* OPEN_WINDOW_PATH = "/ui/openwindow/marketdetails";

class TicketTest : public OwnOrdersTest {
 protected:
  TicketTest() {
    forget_trade_ticket();
    fake_.on("POST", OPEN_WINDOW_PATH, testing::FakeResponse{.status = 204});
  }
  ~TicketTest() override { forget_trade_ticket(); }

  // Ana is the main and Bo the trader unless a test signs in others.
  void sign_in_ana_and_bo() {
    core::Character ana = pilot(AVA, "Ana", true);
    core::Character bo = pilot(BO, "Bo");
    bo.role = "trader";
    sign_in({ana, bo});
  }
  static void put_scan(FlipScan scan) { lock_flip_scan().state.result = std::move(scan); }
  // The scan's best buy and sell of other traders at the hub.
  static void put_prices(std::unordered_map<int64_t, domain::BestPrices> prices, std::string trader = "") {
    FlipScan scan = scan_of({}, std::move(trader));
    scan.hub_prices = std::move(prices);
    put_scan(std::move(scan));
  }
  void serve_assets(int64_t character_id, std::vector<std::string> pages) {
    fake_.on_pages("GET", fmt::format("/characters/{}/assets", character_id), std::move(pages));
  }
  std::vector<testing::ReceivedRequest> window_requests() { return fake_.requests("POST", OPEN_WINDOW_PATH); }

  testing::FakeClipboard clipboard_;
};

}  // namespace brelvix::app
