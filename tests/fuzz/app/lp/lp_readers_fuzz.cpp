// The LP readers of ESI's answers: loyalty points, factions, a corporation and store offers.
// None may fail; every balance read has points, every store element is one offer of at least
// one unit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/lp/lp_store_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded()) return 0;

  for (const domain::LpBalance& balance : app::read_lp_balances(body, "Ava")) {
    if (balance.loyalty_points < 1 || balance.pilot != "Ava") __builtin_trap();
  }
  (void)app::read_lp_factions(body);
  (void)app::read_lp_corporation_document(body);
  std::vector<domain::LpOffer> offers = app::read_lp_store_offers(body, 1000035);
  if (offers.size() != (body.is_array() ? body.size() : 0)) __builtin_trap();
  for (const domain::LpOffer& offer : offers) {
    if (offer.quantity < 1 || offer.corporation_id != 1000035) __builtin_trap();
  }
  return 0;
}
