// The game's own fitting shape (ESI's saved fittings; lost and owned ships are put in it too)
// and its way to EFT text, with the loaded charge of each weapon picked from the cargo.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::domain {

struct EsiFitItem {
  std::string flag;  // "HiSlot0", "DroneBay", "Cargo", ...
  int64_t type_id = 0;
  int64_t quantity = 1;
  friend bool operator==(const EsiFitItem&, const EsiFitItem&) = default;
};

// [{"flag", "type_id", "quantity"}, ...] in order: the items of an ESI fitting.
nlohmann::json ship_items_to_esi_json(std::span<const EsiFitItem> items);

// The EFT text of an ESI fitting object; none when it names no known hull or has no item list.
std::optional<std::string> esi_fitting_to_eft_text(const DogmaTables& tables, const nlohmann::json& fitting);

// A lost ship's hull and items (slot names as the killmail reader gave them) in the ESI shape.
nlohmann::json fit_to_esi_json(int64_t ship_type_id, std::span<const EsiFitItem> items,
                               std::string_view name);

// The slot name of an ESI inventory flag number: "LoSlot0", "Cargo", "DroneBay", ...
std::optional<std::string> esi_flag_slot_name(int64_t flag);

}  // namespace brelvix::domain
