// The rows read from one static data archive, one list per universe.db table, in the order
// the save writes them (where a table replaces rows of the same key, the later row stays).
// Each row names its columns in table order through `fields()`, which the save binds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace brelvix::core {

struct RegionRow {
  int64_t id = 0;
  std::string name;
  // `std::tie` gives references to the row's own members, not copies, so the row must outlive the
  // tuple and stay unchanged until it is bound. The order of the names here decides the column,
  // whatever the order of declaration.
  auto fields() const { return std::tie(id, name); }
};

struct SystemRow {
  int64_t id = 0;
  std::string name;
  int64_t constellation_id = 0;
  int64_t region_id = 0;
  double security = 0.0;
  // A row starts with no class, which is a different state from class 0.
  std::optional<int64_t> wh_class;
  auto fields() const { return std::tie(id, name, constellation_id, region_id, security, wh_class); }
};

struct GateRow {
  int64_t a = 0;
  int64_t b = 0;
  auto fields() const { return std::tie(a, b); }
  // Compares `a` with `a` and `b` with `b`, so {1, 2} and {2, 1} are different rows; code that
  // wants one row per pair must settle the order first.
  friend bool operator==(const GateRow&, const GateRow&) = default;
};

struct WhTypeRow {
  std::string code;
  int64_t type_id = 0;
  // The five figures from here on are optional one by one, so a row can hold some and lack others,
  // and a figure of 0 is not the same as none.
  std::optional<double> target_class;
  std::optional<double> lifetime_min;
  std::optional<double> total_mass;
  std::optional<double> jump_mass;
  std::optional<double> regen;
  auto fields() const { return std::tie(code, type_id, target_class, lifetime_min, total_mass, jump_mass, regen); }
};

struct MarketTypeRow {
  int64_t id = 0;
  std::string name;
  // Group and volume may be absent here, while `TypeInfoRow` holds members of the same names as
  // plain values that start at 0.
  std::optional<int64_t> group_id;
  std::optional<double> volume;
  auto fields() const { return std::tie(id, name, group_id, volume); }
};

struct AgentRow {
  int64_t id = 0;
  std::string name;
  int64_t level = 0;
  std::string agent_type;
  std::string division;
  bool locator = false;
  int64_t corp_id = 0;
  std::string corp_name;
  int64_t faction_id = 0;
  std::string faction_name;
  bool pirate = false;
  int64_t station_id = 0;
  int64_t system_id = 0;
  // Types do not protect the order: swapping `corp_id` and `faction_id` in this list still
  // compiles and puts each number in the other's column.
  auto fields() const {
    return std::tie(id, name, level, agent_type, division, locator, corp_id, corp_name, faction_id, faction_name,
                    pirate, station_id, system_id);
  }
};

struct TypeInfoRow {
  int64_t id = 0;
  std::string name;
  int64_t group_id = 0;
  std::string group_name;
  int64_t category_id = 0;
  std::string category_name;
  std::optional<int64_t> meta_group;
  // Starts at 1, not 0, so a row that is never given a portion keeps 1.
  int64_t portion = 1;
  double volume = 0.0;
  bool market = false;
  auto fields() const {
    return std::tie(id, name, group_id, group_name, category_id, category_name, meta_group, portion, volume, market);
  }
};

struct TypeVariantRow {
  int64_t type_id = 0;
  int64_t parent_id = 0;
  std::optional<int64_t> meta_level;
  auto fields() const { return std::tie(type_id, parent_id, meta_level); }
};

struct BpActivityRow {
  int64_t bp_id = 0;
  std::string activity;
  int64_t time = 0;
  // Product and quantity are separate optionals and nothing in the type ties them together, so
  // code that fills or reads one has to look at the other itself.
  std::optional<int64_t> product_id;
  std::optional<int64_t> product_qty;
  auto fields() const { return std::tie(bp_id, activity, time, product_id, product_qty); }
};

// The shape of bp_materials, bp_skills, inv_materials, inv_skills, reprocess and pi_inputs:
// an owner (blueprint, type or schematic), another id and a count.
struct TripleRow {
  // All three members have the same type, so braces filled in the wrong order still compile: {10,
  // 34, 5} means owner 10, id 34, amount 5.
  int64_t owner = 0;
  int64_t id = 0;
  int64_t amount = 0;
  auto fields() const { return std::tie(owner, id, amount); }
  // Equal only if all three agree: {10, 34, 5} and {10, 34, 6} differ although owner and id match.
  friend bool operator==(const TripleRow&, const TripleRow&) = default;
};

struct InvActivityRow {
  int64_t bp_id = 0;
  int64_t product_bp = 0;
  int64_t runs = 1;
  double probability = 0.0;
  int64_t time = 0;
  auto fields() const { return std::tie(bp_id, product_bp, runs, probability, time); }
};

struct DogmaAttrRow {
  int64_t id = 0;
  std::string name;
  double default_value = 0.0;
  // Both flags start as true, so a row that is never given them reads as stackable and
  // high-is-good.
  bool stackable = true;
  bool high_is_good = true;
  auto fields() const { return std::tie(id, name, default_value, stackable, high_is_good); }
};

struct DogmaEffectRow {
  int64_t id = 0;
  std::string name;
  int64_t category = 0;
  // A single text column, so structured modifiers have to be turned into one string before they
  // are stored here.
  std::string modifiers;
  auto fields() const { return std::tie(id, name, category, modifiers); }
};

struct TypeAttrRow {
  int64_t type_id = 0;
  int64_t attr_id = 0;
  double value = 0.0;
  auto fields() const { return std::tie(type_id, attr_id, value); }
  // Compares the doubles exactly: 0.1 + 0.2 and 0.3 differ, and a NaN makes a row unequal even to
  // itself.
  friend bool operator==(const TypeAttrRow&, const TypeAttrRow&) = default;
};

struct TypeEffectRow {
  int64_t type_id = 0;
  int64_t effect_id = 0;
  bool is_default = false;
  auto fields() const { return std::tie(type_id, effect_id, is_default); }
  // The flag counts too, so the same type and effect with `is_default` true and false are two
  // different rows.
  friend bool operator==(const TypeEffectRow&, const TypeEffectRow&) = default;
};

struct NpcStationRow {
  int64_t id = 0;
  int64_t system_id = 0;
  int64_t owner_id = 0;
  std::string operation;
  // These two start at 0.5 and 0.05 rather than 0, and a station that is never given its own
  // figures keeps them.
  double reprocess_eff = 0.5;
  double reprocess_take = 0.05;
  bool factory = false;
  bool lab = false;
  auto fields() const {
    return std::tie(id, system_id, owner_id, operation, reprocess_eff, reprocess_take, factory, lab);
  }
};

struct PiSchematicRow {
  int64_t id = 0;
  std::string name;
  int64_t cycle = 0;
  int64_t output_id = 0;
  int64_t output_qty = 0;
  auto fields() const { return std::tie(id, name, cycle, output_id, output_qty); }
};

struct PiPinRow {
  int64_t schematic_id = 0;
  int64_t pin_id = 0;
  std::string pin_name;
  auto fields() const { return std::tie(schematic_id, pin_id, pin_name); }
};

struct PlanetRow {
  int64_t id = 0;
  int64_t system_id = 0;
  int64_t type_id = 0;
  int64_t celestial_index = 0;
  auto fields() const { return std::tie(id, system_id, type_id, celestial_index); }
};

// Six of these lists share `TripleRow`, so the compiler does not notice a row pushed into the
// wrong one, such as a skill into `bp_materials`.
struct SdeItemTables {
  std::vector<TypeInfoRow> type_info;
  std::vector<BpActivityRow> bp_activity;
  std::vector<TripleRow> bp_materials;
  std::vector<TripleRow> bp_skills;
  std::vector<InvActivityRow> inv_activity;
  std::vector<TripleRow> inv_materials;
  std::vector<TripleRow> inv_skills;
  std::vector<TripleRow> reprocess;
  std::vector<DogmaAttrRow> dogma_attrs;
  std::vector<DogmaEffectRow> dogma_effects;
  std::vector<TypeAttrRow> type_attrs;
  std::vector<TypeEffectRow> type_effects;
  std::vector<NpcStationRow> npc_stations;
  std::vector<PiSchematicRow> pi_schematics;
  std::vector<TripleRow> pi_inputs;
  std::vector<PiPinRow> pi_pins;
  std::vector<TypeVariantRow> type_variants;
  // Read by the dogma step for the mass rows; not a table.
  std::unordered_map<int64_t, double> type_mass;
};

// Owns its rows by value: a copy duplicates each list and string, so pass it by reference or move
// it.
struct SdeData {
  std::vector<RegionRow> regions;
  std::vector<SystemRow> systems;
  std::vector<GateRow> gates;
  std::vector<WhTypeRow> wh_types;
  std::vector<MarketTypeRow> market_types;
  std::vector<AgentRow> agents;
  SdeItemTables item_tables;
  std::vector<PlanetRow> planets;
};

}  // namespace brelvix::core
