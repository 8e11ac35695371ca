// The region's book streamed from the fake ESI's pages into orders: the same orders as the
// joined nlohmann reading of the same pages gives, and nothing left in the memory cache.
#include "app/market/region_book.hpp"

#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using testing::FakeResponse;
using testing::ReceivedRequest;

constexpr int64_t FORGE = 10000002;
constexpr const char* REGION_ORDERS = "/markets/10000002/orders";

std::string row(int64_t id, std::string_view rest = R"("type_id": 34, "price": 5.25)") {
  return fmt::format(R"({{"order_id": {}, {}}})", id, rest);
}

std::string page(std::initializer_list<std::string> rows) {
  std::string body = "[";
  for (const std::string& each : rows) body += (body.size() > 1 ? "," : "") + each;
  return body + "]";
}

// What the joined reading made of the same pages: each page read by nlohmann, each order id
// once, the first copy winning.
std::vector<std::string> joined_reading(const std::vector<std::string>& pages) {
  std::vector<std::string> orders;
  std::unordered_set<int64_t> seen;
  for (const std::string& body : pages) {
    for (const domain::MarketOrder& order : domain::read_market_orders(core::esi_body_json(body))) {
      if (seen.insert(order.order_id).second) orders.push_back(fmt::format("{}", order.order_id));
    }
  }
  return orders;
}

std::vector<std::string> ids_of(const std::vector<domain::MarketOrder>& orders) {
  std::vector<std::string> ids;
  for (const domain::MarketOrder& order : orders) ids.push_back(fmt::format("{}", order.order_id));
  return ids;
}

class RegionBookTest : public MarketTest {};

TEST_F(RegionBookTest, StreamedPagesGiveTheOrdersOfTheJoinedReading) {
  const std::vector<std::string> pages = {
      page({row(1), row(2, R"("type_id": 0)"), row(3, R"("type_id": 34, "type_id": 0)"),
            row(4, R"("type_id": 0, "type_id": 34)"), row(5, R"("type_id": -0)")}),
      // Pages nlohmann refuses, which the joined reading skipped whole.
      page({row(10), row(11, R"("type_id": 34, "price": 1e400)")}),
      page({row(12), row(13, "\"type_id\": 34, \"issued\": \"2026\xff\"")}),
      page({row(14), row(15)}).substr(0, 30),
      page({row(16), row(17)}) + ",",
      page({row(18), row(19, R"("type_id": 34,)")}),
      // Pages it reads that simdjson alone would refuse.
      "\xEF\xBB\xBF" + page({row(20), row(1, R"("type_id": 35)")}),
      page({row(21, R"("type_id": 34, "volume_remain": 18446744073709551616)"), row(22, R"("type_id": 34.0)")}),
      page({row(23, R"("type_id": 34, "price": -0.0, "price": -0)")}),
  };
  fake_.on_pages("GET", REGION_ORDERS, pages);
  auto orders = fetch_region_orders(*core::EsiClient::anonymous(), FORGE);
  ASSERT_TRUE(orders) << orders.error().display_text();
  EXPECT_EQ(ids_of(*orders), joined_reading(pages));
  EXPECT_EQ(ids_of(*orders), (std::vector<std::string>{"1", "4", "20", "21", "23"}));
  EXPECT_EQ((*orders)[0].type_id, 34) << "the first copy of order 1 wins";
  EXPECT_EQ((*orders)[3].volume_remain, 0);
  EXPECT_FALSE(std::signbit((*orders)[4].price));
  EXPECT_EQ(fake_.count("GET", REGION_ORDERS), pages.size());
}

TEST_F(RegionBookTest, PagesThatCouldBeKeptAreAskedForAgainByTheNextScan) {
  fake_.on_request("GET", REGION_ORDERS, [](const ReceivedRequest& request) {
    FakeResponse answer = testing::json_answer(page({row(request.param("page") == "2" ? 2 : 1)}));
    answer.headers = {{"X-Pages", "2"}, {"Date", "Tue, 18 Aug 2026 12:00:00 GMT"},
                      {"Expires", "Tue, 18 Aug 2026 12:05:00 GMT"}};
    return answer;
  });
  for (int scan = 1; scan <= 2; ++scan) {
    auto orders = fetch_region_orders(*core::EsiClient::anonymous(), FORGE);
    ASSERT_TRUE(orders) << orders.error().display_text();
    EXPECT_EQ(ids_of(*orders), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fake_.count("GET", REGION_ORDERS), 2u * scan);
  }
}

}  // namespace
}  // namespace brelvix::app
