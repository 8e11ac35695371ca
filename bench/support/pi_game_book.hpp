// The game's planetary-industry tree (68 schematics) with its usual quantities and cycles, and
// the chain catalogue the PI scan builds from it: for every planet type the self-contained
// products of tier 2 and above, each laid out at every command center level and extraction
// rate asked for. The type ids are made up.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "domain/pi/chain_catalogue.hpp"
#include "domain/pi/chain_model.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/planet_economics.hpp"

namespace brelvix::bench {

// One product and what a single cycle consumes. Names are the only link between the tables: a
// misspelt input would get an id of its own and count as a commodity that nothing makes.
struct PiRecipe {
  const char* product;
  std::vector<std::pair<const char*, int64_t>> inputs;
};

// Pairs of product and raw resource. The raw names must match those in `domain::PLANET_RESOURCES`,
// which get their ids first.
inline const std::vector<std::pair<const char*, const char*>> PI_BASIC = {
    {"Water", "Aqueous Liquids"},        {"Industrial Fibers", "Autotrophs"},
    {"Reactive Metals", "Base Metals"},  {"Biofuels", "Carbon Compounds"},
    {"Proteins", "Complex Organisms"},   {"Silicon", "Felsic Magma"},
    {"Toxic Metals", "Heavy Metals"},    {"Electrolytes", "Ionic Solutions"},
    {"Bacteria", "Microorganisms"},      {"Oxygen", "Noble Gas"},
    {"Precious Metals", "Noble Metals"}, {"Chiral Structures", "Non-CS Crystals"},
    {"Biomass", "Planktic Colonies"},    {"Oxidizing Compound", "Reactive Gas"},
    {"Plasmoids", "Suspended Plasma"},
};

// Each takes 40 of two basic products for 5 units an hour. A basic factory makes 20 in half an
// hour, or 40 an hour, so one factory per input keeps a refined one busy.
inline const std::vector<PiRecipe> PI_REFINED = {
    {"Biocells", {{"Biofuels", 40}, {"Precious Metals", 40}}},
    {"Construction Blocks", {{"Reactive Metals", 40}, {"Toxic Metals", 40}}},
    {"Consumer Electronics", {{"Toxic Metals", 40}, {"Chiral Structures", 40}}},
    {"Coolant", {{"Electrolytes", 40}, {"Water", 40}}},
    {"Enriched Uranium", {{"Precious Metals", 40}, {"Toxic Metals", 40}}},
    {"Fertilizer", {{"Bacteria", 40}, {"Proteins", 40}}},
    {"Genetically Enhanced Livestock", {{"Proteins", 40}, {"Biomass", 40}}},
    {"Livestock", {{"Proteins", 40}, {"Biofuels", 40}}},
    {"Mechanical Parts", {{"Reactive Metals", 40}, {"Precious Metals", 40}}},
    {"Microfiber Shielding", {{"Industrial Fibers", 40}, {"Silicon", 40}}},
    {"Miniature Electronics", {{"Chiral Structures", 40}, {"Silicon", 40}}},
    {"Nanites", {{"Bacteria", 40}, {"Reactive Metals", 40}}},
    {"Oxides", {{"Oxidizing Compound", 40}, {"Oxygen", 40}}},
    {"Polyaramids", {{"Oxidizing Compound", 40}, {"Industrial Fibers", 40}}},
    {"Polytextiles", {{"Biofuels", 40}, {"Industrial Fibers", 40}}},
    {"Rocket Fuel", {{"Plasmoids", 40}, {"Electrolytes", 40}}},
    {"Silicate Glass", {{"Oxidizing Compound", 40}, {"Silicon", 40}}},
    {"Superconductors", {{"Plasmoids", 40}, {"Water", 40}}},
    {"Supertensile Plastics", {{"Oxygen", 40}, {"Biomass", 40}}},
    {"Synthetic Oil", {{"Electrolytes", 40}, {"Oxygen", 40}}},
    {"Test Cultures", {{"Bacteria", 40}, {"Water", 40}}},
    {"Transmitter", {{"Plasmoids", 40}, {"Chiral Structures", 40}}},
    {"Viral Agent", {{"Bacteria", 40}, {"Biomass", 40}}},
    {"Water-Cooled CPU", {{"Reactive Metals", 40}, {"Water", 40}}},
};

// Two or three refined inputs of 10 each give 3 units an hour. At 5 an hour per refined factory,
// each input needs two of them.
inline const std::vector<PiRecipe> PI_SPECIALIZED = {
    {"Biotech Research Reports", {{"Nanites", 10}, {"Livestock", 10}, {"Construction Blocks", 10}}},
    {"Camera Drones", {{"Silicate Glass", 10}, {"Rocket Fuel", 10}}},
    {"Condensates", {{"Oxides", 10}, {"Coolant", 10}}},
    {"Cryoprotectant Solution", {{"Test Cultures", 10}, {"Synthetic Oil", 10}, {"Fertilizer", 10}}},
    {"Data Chips", {{"Supertensile Plastics", 10}, {"Microfiber Shielding", 10}}},
    {"Gel-Matrix Biopaste", {{"Oxides", 10}, {"Biocells", 10}, {"Superconductors", 10}}},
    {"Guidance Systems", {{"Water-Cooled CPU", 10}, {"Transmitter", 10}}},
    {"Hazmat Detection Systems", {{"Polytextiles", 10}, {"Viral Agent", 10}, {"Transmitter", 10}}},
    {"Hermetic Membranes", {{"Polyaramids", 10}, {"Genetically Enhanced Livestock", 10}}},
    {"High-Tech Transmitters", {{"Polyaramids", 10}, {"Transmitter", 10}}},
    {"Industrial Explosives", {{"Fertilizer", 10}, {"Polytextiles", 10}}},
    {"Neocoms", {{"Biocells", 10}, {"Silicate Glass", 10}}},
    {"Nuclear Reactors", {{"Microfiber Shielding", 10}, {"Enriched Uranium", 10}}},
    {"Planetary Vehicles",
     {{"Supertensile Plastics", 10}, {"Mechanical Parts", 10}, {"Miniature Electronics", 10}}},
    {"Robotics", {{"Mechanical Parts", 10}, {"Consumer Electronics", 10}}},
    {"Smartfab Units", {{"Construction Blocks", 10}, {"Miniature Electronics", 10}}},
    {"Supercomputers", {{"Water-Cooled CPU", 10}, {"Coolant", 10}, {"Consumer Electronics", 10}}},
    {"Synthetic Synapses", {{"Supertensile Plastics", 10}, {"Test Cultures", 10}}},
    {"Transcranial Microcontrollers", {{"Biocells", 10}, {"Nanites", 10}}},
    {"Ukomi Superconductors", {{"Synthetic Oil", 10}, {"Superconductors", 10}}},
    {"Vaccines", {{"Livestock", 10}, {"Viral Agent", 10}}},
};

// Three inputs give one unit an hour. Specialized inputs are 6 each, the hourly output of two
// factories; three of the recipes instead take 40 of a basic product as their third input, which
// one basic factory covers.
inline const std::vector<PiRecipe> PI_ADVANCED = {
    {"Broadcast Node", {{"Neocoms", 6}, {"Data Chips", 6}, {"High-Tech Transmitters", 6}}},
    {"Integrity Response Drones",
     {{"Gel-Matrix Biopaste", 6}, {"Hazmat Detection Systems", 6}, {"Planetary Vehicles", 6}}},
    {"Nano-Factory",
     {{"Industrial Explosives", 6}, {"Ukomi Superconductors", 6}, {"Reactive Metals", 40}}},
    {"Organic Mortar Applicators", {{"Condensates", 6}, {"Robotics", 6}, {"Bacteria", 40}}},
    {"Recursive Computing Module",
     {{"Synthetic Synapses", 6}, {"Guidance Systems", 6}, {"Transcranial Microcontrollers", 6}}},
    {"Self-Harmonizing Power Core",
     {{"Camera Drones", 6}, {"Nuclear Reactors", 6}, {"Hermetic Membranes", 6}}},
    {"Sterile Conduits", {{"Smartfab Units", 6}, {"Vaccines", 6}, {"Water", 40}}},
    {"Wetware Mainframe",
     {{"Supercomputers", 6}, {"Biotech Research Reports", 6}, {"Cryoprotectant Solution", 6}}},
};

// Collects ids and schematics together: `add` draws its ids from `type_ids` through `id_of`, so
// the order of the calls decides the numbering.
struct PiGameBook {
  domain::TypeIdsByName type_ids;
  domain::PiRecipes recipes;

  // A new name gets the next number, starting at 1, because the size is read before the insertion.
  // A known name keeps its id, as `try_emplace` leaves an existing entry alone.
  int64_t id_of(const std::string& name) {
    return type_ids.try_emplace(name, static_cast<int64_t>(type_ids.size()) + 1).first->second;
  }

  void add(const PiRecipe& recipe, int64_t output_qty, double cycle, std::vector<std::string> pins) {
    domain::PiSchematic schematic;
    // Schematics are numbered in the order they are added, so the 68 recipes get 1000 to 1067.
    schematic.id = static_cast<int64_t>(recipes.size()) + 1000;
    schematic.name = recipe.product;
    schematic.output_id = id_of(recipe.product);
    schematic.output_qty = output_qty;
    schematic.cycle = cycle;
    schematic.pins = std::move(pins);
    // An input may be named before its own recipe has been added; it gets its id here, and the
    // later recipe finds the same one.
    for (const auto& [input, qty] : recipe.inputs) schematic.inputs.push_back({id_of(input), qty});
    recipes.push_back(std::move(schematic));
  }
};

inline std::vector<std::string> every_planet_type() {
  std::vector<std::string> names;
  for (const auto& planet : domain::PLANET_RESOURCES) names.emplace_back(planet.planet_type);
  return names;
}

inline PiGameBook pi_game_book() {
  PiGameBook book;
  // Raw resources take the lowest ids. One found on several planet types is numbered at its first
  // appearance and reused after that.
  for (const auto& planet : domain::PLANET_RESOURCES) {
    for (auto raw : planet.raw) book.id_of(std::string(raw));
  }
  // 3000 raw units make 20 of the product every 1800 seconds, on any planet type.
  for (const auto& [product, raw] : PI_BASIC)
    book.add({product, {{raw, 3000}}}, 20, 1800, every_planet_type());
  for (const auto& recipe : PI_REFINED) book.add(recipe, 5, 3600, every_planet_type());
  for (const auto& recipe : PI_SPECIALIZED) book.add(recipe, 3, 3600, every_planet_type());
  // Only these two planet types can hold the factories for the top tier, so its products can't be
  // made in a self-contained chain elsewhere.
  for (const auto& recipe : PI_ADVANCED) book.add(recipe, 1, 3600, {"Barren", "Temperate"});
  return book;
}

// What one build of the catalogue yields: the plans, the tiers they were built with, which pricing
// needs afterwards, and two counts of the work done.
struct PiCatalogueRun {
  domain::PiChainCatalogue catalogue;
  domain::TierMap tiers;
  size_t chains = 0;       // products of tier 2 and above, over every planet type
  size_t plans_tried = 0;  // calls of plan_pi_chain
};

// The scan's own catalogue at every command center level and the given rates.
inline PiCatalogueRun pi_chain_catalogue(const PiGameBook& book, std::span<const double> rates,
                                         std::span<const uint32_t> levels = std::array<uint32_t, 6>{0, 1, 2, 3, 4, 5}) {
  // `levels` may view the default array, a temporary that ends with the caller's full expression,
  // so the result must not hold on to the span.
  PiCatalogueRun run;
  // The steps depend on each other: the schematics by output and the raw ids give the commodity
  // tiers, and those give the factory tiers.
  domain::SchematicsByOutput by_output = domain::schematics_by_output(book.recipes);
  run.tiers = domain::commodity_tiers(domain::raw_resource_ids(book.type_ids), by_output);
  domain::SchematicTierMap factory_tiers = domain::schematic_tiers(book.recipes, run.tiers);
  for (const auto& planet : domain::PLANET_RESOURCES) {
    for (int64_t product : domain::find_self_contained_chains(
             planet.planet_type, domain::planet_raw_ids(planet, book.type_ids), by_output)) {
      auto tier = run.tiers.find(product);
      // Adds 1 when the condition holds. A product without a tier counts as 0, and one that can be
      // made on three planet types counts three times.
      run.chains += tier != run.tiers.end() && tier->second >= 2;
    }
  }
  domain::PiChainCatalogueRun built =
      domain::build_pi_chain_catalogue(book.type_ids, by_output, run.tiers, factory_tiers, levels, rates);
  run.catalogue = std::move(built.catalogue);
  run.plans_tried = built.plans_tried;
  return run;
}

// The settings' default-like rates: high, low and null security.
inline constexpr double PI_SECURITY_RATES[] = {400, 250, 150};

// The catalogue at every level and the rates, priced at made-up hub prices around the game's
// by tier (a little apart per product) after a 5 % trading fee.
inline domain::PricedChainMap pi_priced_chains(const PiGameBook& book, std::span<const double> rates) {
  constexpr double TRADE_FEE = 0.05;
  // The id varies the price in steps of a tenth, from 0.8 to 1.4 times the base. Product 10 in
  // tier 3 has 10 % 7 = 3, so 75,000 * 1.1 = 82,500. Tiers under 3 share the 9,000 base.
  auto price_of = [](int64_t product, uint8_t tier) {
    const double base = tier >= 4 ? 1.4e6 : tier == 3 ? 75000 : 9000;
    return base * (0.8 + static_cast<double>(product % 7) / 10);
  };
  // The mixed branches give a double, so the 0.75 isn't cut to 0.
  auto volume_of = [](uint8_t tier) { return tier >= 4 ? 50 : tier == 3 ? 3 : 0.75; };
  PiCatalogueRun run = pi_chain_catalogue(book, rates);
  domain::PricedChainMap chains;
  for (auto& [key, plans] : run.catalogue) {
    // Creates the entry even when a key has no plans, so the priced map has the same keys as the
    // catalogue.
    auto& priced = chains[key];
    for (auto& [product, plan] : plans) {
      domain::PricedChain chain;
      chain.product_id = product;
      // `at` throws for a product without a tier, so the tiers must come from the same run as the
      // plans.
      chain.tier = run.tiers.at(product);
      // A rate of 3 gives 72 units a day. At a price of 82,500 that is 5,940,000, and 5,643,000
      // after the fee in `revenue`.
      chain.units = plan.rate * 24;
      chain.price = price_of(product, chain.tier);
      chain.revenue = chain.price * chain.units * (1 - TRADE_FEE);
      chain.volume = volume_of(chain.tier);
      // Moved only after `plan.rate` has been read. `run` is local, so its emptied plans are
      // dropped on return.
      chain.plan = std::move(plan);
      priced.push_back(std::move(chain));
    }
  }
  return chains;
}

}  // namespace brelvix::bench
