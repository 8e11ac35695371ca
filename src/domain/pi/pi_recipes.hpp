// The static knowledge every planetary-industry computation starts from: the schematics
// (recipes), the raw resources of each planet type, the index of schematics by product and the
// tier of every commodity (raw resources 0, up to tier 4 for the top products).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brelvix::domain {

struct PiInput {
  int64_t type_id = 0;
  int64_t qty = 0;  // units consumed per cycle
};

struct PiSchematic {
  std::string name;
  std::vector<PiInput> inputs;
  // First words of the facilities that run it: planet type names, each listed once.
  std::vector<std::string> pins;
  int64_t id = 0;
  double cycle = 0;  // seconds
  int64_t output_id = 0;
  int64_t output_qty = 0;  // units made per cycle
};

using PiRecipes = std::vector<PiSchematic>;

struct PlanetResources {
  std::string_view planet_type;
  std::array<std::string_view, 5> raw;
};

inline constexpr std::array<PlanetResources, 8> PLANET_RESOURCES = {{
    {"Barren",
     {"Aqueous Liquids", "Base Metals", "Carbon Compounds", "Microorganisms", "Noble Metals"}},
    {"Gas", {"Aqueous Liquids", "Base Metals", "Ionic Solutions", "Noble Gas", "Reactive Gas"}},
    {"Ice",
     {"Aqueous Liquids", "Heavy Metals", "Microorganisms", "Noble Gas", "Planktic Colonies"}},
    {"Lava",
     {"Base Metals", "Felsic Magma", "Heavy Metals", "Non-CS Crystals", "Suspended Plasma"}},
    {"Oceanic",
     {"Aqueous Liquids", "Carbon Compounds", "Complex Organisms", "Microorganisms",
      "Planktic Colonies"}},
    {"Plasma",
     {"Base Metals", "Heavy Metals", "Noble Metals", "Non-CS Crystals", "Suspended Plasma"}},
    {"Storm",
     {"Aqueous Liquids", "Base Metals", "Ionic Solutions", "Noble Gas", "Suspended Plasma"}},
    {"Temperate",
     {"Aqueous Liquids", "Autotrophs", "Carbon Compounds", "Complex Organisms", "Microorganisms"}},
}};

// Type name to type id, as the callers load it from the universe database.
using TypeIdsByName = std::unordered_map<std::string, int64_t>;

// The ids of one planet type's raw resources that the map knows, in the table's order.
std::vector<int64_t> planet_raw_ids(const PlanetResources& planet, const TypeIdsByName& type_ids);

// The ids of every planet type's raw resources that the map knows.
std::unordered_set<int64_t> raw_resource_ids(const TypeIdsByName& type_ids);

// Product type id to the schematic that makes it; the references point into the recipes.
using SchematicsByOutput = std::unordered_map<int64_t, const PiSchematic*>;

// Of two schematics with the same product the later one in the list wins.
SchematicsByOutput schematics_by_output(const PiRecipes& recipes);

// Schematic id to the schematic; the references point into the recipes.
using SchematicsById = std::unordered_map<int64_t, const PiSchematic*>;

SchematicsById schematics_by_id(const PiRecipes& recipes);

using TierMap = std::unordered_map<int64_t, uint8_t>;

// Raw resources are tier 0; a product is 1 + the highest tier of its inputs (1 without inputs).
// Types that cannot be reached from the raw resources have no entry, and neither have
// products on a recipe loop nor anything made from them.
TierMap commodity_tiers(const std::unordered_set<int64_t>& raw_ids,
                        const SchematicsByOutput& by_output);

// The highest tier among the inputs and `start`; inputs without an entry are passed over.
uint8_t max_input_tier(const std::vector<PiInput>& inputs, const TierMap& tiers, uint8_t start);

}  // namespace brelvix::domain
