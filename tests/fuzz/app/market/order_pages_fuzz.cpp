// A region's order page on arbitrary bytes, read the streamed way (simdjson, each element
// into an order) and the joined way (nlohmann's reading of the body, then the order reader):
// both must see a list or not alike, the same elements and the same orders, field by field.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include <fmt/format.h>

#include "core/esi/esi_client.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "domain/market/market_order.hpp"

using namespace brelvix;

namespace {

std::string describe(const domain::MarketOrder& order) {
  return fmt::format("{} {} {}{} {} {} {} {}", order.order_id, order.type_id, std::signbit(order.price) ? "-" : "+",
                     std::fabs(order.price), order.is_buy_order, order.volume_remain, order.location_id,
                     order.issued ? "\"" + *order.issued + "\"" : "none");
}

core::EsiListReader& list_reader() {
  static core::EsiListReader reader;
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  nlohmann::json joined = core::esi_body_json(body);

  std::vector<std::string> elements;
  bool list = list_reader().for_each_element(body, [&](const simdjson::dom::element& element) {
    elements.push_back(nlohmann::json::parse(simdjson::minify(element)).dump());
  });
  if (list != joined.is_array()) std::abort();
  if (!list) return 0;
  if (elements.size() != joined.size()) std::abort();
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i] != joined[i].dump()) std::abort();
  }

  std::vector<domain::MarketOrder> streamed;
  (void)core::read_esi_page_rows<domain::MarketOrder>(list_reader(), body, domain::read_market_order, streamed);
  std::vector<domain::MarketOrder> read = domain::read_market_orders(joined);
  if (streamed.size() != read.size()) std::abort();
  for (size_t i = 0; i < read.size(); ++i) {
    if (describe(streamed[i]) != describe(read[i])) std::abort();
  }
  return 0;
}
