// What a lost mining ship mined: each item of the loss classed by its group (ore or ice
// harvesting, gas, moon and Mercoxit crystals), the kind of material the whole fit is for, and
// which hulls make up each class of mining ship.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/form_choices.hpp"
#include "domain/fitting/zkill_losses.hpp"

namespace brelvix::domain {

// In the order of the mining ledger's kinds ("ore", "moon", "ice", "gas", "mercoxit").
enum class MiningKind : uint8_t { ore, moon, ice, gas, mercoxit };

struct MiningKindRow {
  std::string_view value;
  std::string_view label;
};
inline constexpr std::array<MiningKindRow, 5> MINING_KINDS = {{{"ore", "Ore (asteroid belts, anomalies)"},
                                                               {"moon", "Moon ore"},
                                                               {"ice", "Ice"},
                                                               {"gas", "Gas"},
                                                               {"mercoxit", "Mercoxit"}}};
inline const MiningKindRow& mining_kind_row(MiningKind kind) { return MINING_KINDS[static_cast<size_t>(kind)]; }

// The kind a text names, read as the mining ledger reads kinds; none for any other text.
std::optional<MiningKind> mining_kind_from_text(std::string_view text);

enum class MiningModuleClass : uint8_t {
  ore_module = 0,
  ice_module = 1,
  gas_module = 2,
  moon_crystal = 3,
  mercoxit_crystal = 4,
  none = 255,
};

MiningModuleClass classify_mining_module(const DogmaTables& tables, int64_t type_id);

// The classes of the items that count, in item order: a mining module in the cargo hold mines
// nothing, a crystal there is carried for the lasers.
std::vector<MiningModuleClass> collect_loss_mining_classes(const DogmaTables& tables, std::span<const ZkillItem> items);

// Gas before ice before ore; ore lasers with Mercoxit or moon crystals mine those. Crystals
// alone mine nothing.
std::optional<MiningKind> loss_mining_kind(const DogmaTables& tables, const ZkillLoss& loss);

// A crystal carried in the cargo hold.
bool is_cargo_crystal(const DogmaTables& tables, const ZkillItem& item);

struct MiningShipClass {
  std::string_view value;
  std::string_view label;
};
inline constexpr std::array<MiningShipClass, 4> MINING_SHIP_CLASSES = {{{"frigates", "Mining frigates"},
                                                                       {"barges", "Mining barges"},
                                                                       {"exhumers", "Exhumers"},
                                                                       {"command", "Industrial command ships"}}};
inline constexpr std::string_view ALL_MINING_SHIPS = "all";

// "all" is any of the four classes; any other text names no ship.
bool is_mining_ship_of_class(const DogmaTables& tables, std::string_view ship_class, int64_t type_id,
                             std::string_view type_name);

// The tab's three choices, each from the query, else the stored document, else its default; a
// kind that names none is ore.
struct MiningChoices {
  MiningKind kind = MiningKind::ore;
  std::string ship_class;
  std::string pilot;
  friend bool operator==(const MiningChoices&, const MiningChoices&) = default;
};
MiningChoices read_mining_choices(const FormQuery& query, const nlohmann::json& stored);
// What is stored for them: every member a string, the kind by its value.
nlohmann::json mining_choices_document(const MiningChoices& choices);

}  // namespace brelvix::domain
