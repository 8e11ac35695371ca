// A hull's losses list and one killmail, any text: the list sorted and split, each entry's
// killmail read as ESI's answer and as the cache keeps it (the two must agree), the losses
// grouped, and each group's example turned into EFT text and resolved as the listing does.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fixture_universe.hpp"
#include "domain/fitting/popular_fits.hpp"
#include "domain/fitting/zkill_losses.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto tables = brelvix::testing::universe::fitting_universe();
  static simdjson::dom::parser parser;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\n');
  std::string_view list_text = input.substr(0, cut);
  std::string_view killmail_text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  auto list = nlohmann::json::parse(list_text, nullptr, false);
  auto entries = zkb_entries_newest_first(list);
  std::vector<ZkillLoss> losses;
  auto killmail = nlohmann::json::parse(killmail_text, nullptr, false);
  simdjson::dom::element element;
  bool read = !killmail.is_discarded() && parser.parse(killmail_text.data(), killmail_text.size()).get(element) == simdjson::SUCCESS;
  for (const auto* kind : {&entries}) {
    for (const nlohmann::json* entry : zkb_skip_npc_kills(*kind, LOSSES_PER_KIND)) (void)zkb_kill_ref(*entry);
    for (const nlohmann::json* entry : zkb_only_npc_kills(*kind, LOSSES_PER_KIND)) (void)zkb_kill_ref(*entry);
  }
  if (read) {
    for (const nlohmann::json* entry : entries) {
      auto from_esi = read_zkill_killmail(*entry, element, tables);
      if (from_esi != read_zkill_killmail(*entry, killmail, tables)) std::abort();
      if (from_esi) losses.push_back(std::move(*from_esi));
    }
  }
  for (const PopularFit& fit : group_popular_fits(losses)) {
    std::vector<EsiFitItem> items;
    for (const ZkillItem& item : fit.example.items) items.push_back({item.slot, item.type_id, item.quantity});
    auto eft = esi_fitting_to_eft_text(tables, fit_to_esi_json(fit.example.ship_type_id, items, "Popular PvP #1"));
    if (eft) (void)resolve_eft_fit(tables, *eft);
  }
  return 0;
}
