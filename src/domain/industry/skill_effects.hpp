// Small formulas that turn a pilot's skills and an item's static data into industry numbers:
// which skills lift an item's reprocessing yield, a pilot's reprocessing yield, the standing a
// pilot effectively has, and the volume an item takes up in a hauler.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brelvix::domain {

// The processing skill an ore or ice group of the static data names; none for a group that
// names none (Mutanite, event ores) and for any other group.
std::optional<std::string_view> ore_processing_skill(std::string_view group_name);

// What lifts an item's reprocessing yield. Ore and ice (the Asteroid category) take
// Reprocessing, Reprocessing Efficiency and their group's processing skill; everything else
// (modules, ships, drones, loot) takes Scrapmetal Processing alone.
struct ReprocessedItem {
  bool ore = false;
  std::optional<std::string_view> processing_skill;
};

ReprocessedItem reprocessed_item(std::string_view category_name, std::string_view group_name);

// Ore and ice. Levels are clamped to 0..5; the result is not capped.
double reprocess_yield(double base_yield, int32_t reprocessing, int32_t reprocessing_efficiency,
                       int32_t ore_processing, double implant_percent);

// Anything that is not ore or ice. The level is clamped to 0..5.
double scrapmetal_yield(double base_yield, int32_t scrapmetal_processing);

// Connections for a standing of 0 or more, Diplomacy below: each level closes 4 % of the gap
// to 10.
double effective_standing(double standing, int32_t connections, int32_t diplomacy);

// Assembled ships are hauled packaged, so a ship takes its hull class's packaged volume;
// every other item keeps its own volume.
double packaged_volume(std::string_view category_name, std::string_view group_name, double volume);

}  // namespace brelvix::domain
