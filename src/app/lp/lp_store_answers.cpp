/*
 * Turns the JSON answers on balances, factions, corporations and stores into the scan's own types.
 * No function here reports an error: a body that should be an array and isn't gives an empty list,
 * and missing text becomes an empty string.
 */
#include "app/lp/lp_store_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::app {

using domain::json_i64;
using nlohmann::json;

namespace {

std::string text_of(const json& object, std::string_view name) {
  const std::string* text = domain::json_text(object, name);
  return text ? *text : std::string();
}

}  // namespace

std::vector<domain::LpBalance> read_lp_balances(const json& body, std::string_view pilot) {
  std::vector<domain::LpBalance> balances;
  if (!body.is_array()) return balances;
  for (const json& element : body) {
    int64_t points = json_i64(element, "loyalty_points");
    // A balance without points would otherwise have its corporation's store and stations read for
    // nothing.
    if (points < 1) continue;
    balances.push_back({std::string(pilot), json_i64(element, "corporation_id"), points});
  }
  return balances;
}

FactionNames read_lp_factions(const json& body) {
  FactionNames names;
  if (!body.is_array()) return names;
  // A faction id met twice keeps the later name.
  for (const json& element : body) names[json_i64(element, "faction_id")] = text_of(element, "name");
  return names;
}

LpCorporationDocument read_lp_corporation_document(const json& body) {
  return {text_of(body, "name"), json_i64(body, "faction_id")};
}

std::vector<domain::LpOffer> read_lp_store_offers(const json& body, int64_t corporation_id) {
  std::vector<domain::LpOffer> offers;
  if (!body.is_array()) return offers;
  offers.reserve(body.size());
  for (const json& element : body) {
    domain::LpOffer offer;
    offer.offer_id = json_i64(element, "offer_id");
    offer.corporation_id = corporation_id;
    offer.type_id = json_i64(element, "type_id");
    // At least 1, so an offer always yields something.
    offer.quantity = std::max<int64_t>(json_i64(element, "quantity"), 1);
    // Kept as read, even at 0; drop_unvaluable_lp_offers removes such offers before anything
    // divides by the cost.
    offer.lp_cost = json_i64(element, "lp_cost");
    offer.isk_cost = domain::json_number(element, "isk_cost").value_or(0);
    const json* required = domain::json_member(element, "required_items");
    // A missing list, or one of another type, means nothing to hand in; the offer itself is kept.
    if (required && required->is_array()) {
      for (const json& item : *required) {
        offer.required_items.push_back({json_i64(item, "type_id"), json_i64(item, "quantity")});
      }
    }
    offers.push_back(std::move(offer));
  }
  return offers;
}

}  // namespace brelvix::app
