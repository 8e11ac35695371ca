// Small formulas that turn a pilot's skills and an item's static data into industry numbers:
// the ore processing skill an ore calls for, a pilot's reprocessing yield, the standing a
// pilot effectively has, and the volume an item takes up in a hauler.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brelvix::domain {

// Found by the ore's base word anywhere in the name, in any ASCII letter case.
std::optional<std::string_view> ore_processing_skill(std::string_view ore_name);

// Levels are clamped to 0..5; the result is not capped.
double reprocess_yield(double base_yield, int32_t reprocessing, int32_t reprocessing_efficiency,
                       int32_t ore_processing, double implant_percent);

// Connections for a standing of 0 or more, Diplomacy below: each level closes 4 % of the gap
// to 10.
double effective_standing(double standing, int32_t connections, int32_t diplomacy);

// Assembled ships are hauled packaged, so a ship takes its hull class's packaged volume;
// every other item keeps its own volume.
double packaged_volume(std::string_view category_name, std::string_view group_name, double volume);

}  // namespace brelvix::domain
