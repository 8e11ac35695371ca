/*
 * Turns item names and skill levels into yields, standings and volumes with two constant tables
 * and a few pure formulas. Ore groups are looked up by exact name, while hull classes are found as
 * a word inside the lower-cased group name, so the order of that table matters. Names that match
 * nothing give no skill or keep the volume passed in. No state is kept, so the functions can be
 * called in any order.
 */
#include "domain/industry/skill_effects.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view ORE_CATEGORY_NAME = "Asteroid";

struct OreGroup {
  std::string_view group;
  std::string_view skill;
};

// Each ore and ice group with the processing skill its types name; compressed ores share their
// ore's group.
constexpr std::array<OreGroup, 34> kOreGroups = {{
    {"Veldspar", "Simple Ore Processing"},
    {"Scordite", "Simple Ore Processing"},
    {"Pyroxeres", "Simple Ore Processing"},
    {"Plagioclase", "Simple Ore Processing"},
    {"Mordunium", "Simple Ore Processing"},
    {"Omber", "Coherent Ore Processing"},
    {"Kernite", "Coherent Ore Processing"},
    {"Jaspet", "Coherent Ore Processing"},
    {"Hemorphite", "Coherent Ore Processing"},
    {"Hedbergite", "Coherent Ore Processing"},
    {"Griemeer", "Coherent Ore Processing"},
    {"Nocxite", "Coherent Ore Processing"},
    {"Ytirium", "Coherent Ore Processing"},
    {"Gneiss", "Variegated Ore Processing"},
    {"Dark Ochre", "Variegated Ore Processing"},
    {"Crokite", "Variegated Ore Processing"},
    {"Kylixium", "Variegated Ore Processing"},
    {"Spodumain", "Complex Ore Processing"},
    {"Bistot", "Complex Ore Processing"},
    {"Arkonor", "Complex Ore Processing"},
    {"Ducinium", "Complex Ore Processing"},
    {"Eifyrium", "Complex Ore Processing"},
    {"Hezorime", "Complex Ore Processing"},
    {"Ueganite", "Complex Ore Processing"},
    {"Mercoxit", "Mercoxit Ore Processing"},
    {"Bezdnacine", "Abyssal Ore Processing"},
    {"Rakovene", "Abyssal Ore Processing"},
    {"Talassonite", "Abyssal Ore Processing"},
    {"Ice", "Ice Processing"},
    {"Ubiquitous Moon Asteroids", "Ubiquitous Moon Ore Processing"},
    {"Common Moon Asteroids", "Common Moon Ore Processing"},
    {"Uncommon Moon Asteroids", "Uncommon Moon Ore Processing"},
    {"Rare Moon Asteroids", "Rare Moon Ore Processing"},
    {"Exceptional Moon Asteroids", "Exceptional Moon Ore Processing"},
}};

// The word must be written in lower case, because it is searched for in lower-cased text; the
// first matching row wins.
struct HullWord {
  std::string_view word;
  double volume;
};

// "battlecruiser" must be tried before "cruiser", which it contains.
constexpr std::array<HullWord, 12> kHullWords = {{
    {"shuttle", 500},
    {"corvette", 500},
    {"frigate", 2500},
    {"destroyer", 5000},
    {"battlecruiser", 15000},
    {"cruiser", 10000},
    {"battleship", 50000},
    {"mining barge", 3750},
    {"exhumer", 3750},
    {"industrial", 20000},
    {"hauler", 20000},
    {"transport", 20000},
}};

// The first entry whose word the lower-cased text contains.
template <typename Entry, size_t N>
const Entry* first_word_in(std::string_view text, const std::array<Entry, N>& table) {
  // Only the text is lowered, not the table's words. The returned pointer leads into the table, so
  // the table must outlive its use.
  std::string lower = base::ascii_lower(text);
  for (const Entry& entry : table) {
    if (lower.find(entry.word) != std::string::npos) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string_view> ore_processing_skill(std::string_view group_name) {
  // The match is exact and case-sensitive. The returned view points at a string literal in the
  // table, so it stays valid for the whole run.
  auto found = std::ranges::find(kOreGroups, group_name, &OreGroup::group);
  if (found == kOreGroups.end()) return std::nullopt;
  return found->skill;
}

ReprocessedItem reprocessed_item(std::string_view category_name, std::string_view group_name) {
  // An Asteroid item whose group is not in the table still counts as ore, only without a
  // processing skill.
  if (category_name != ORE_CATEGORY_NAME) return {};
  return {.ore = true, .processing_skill = ore_processing_skill(group_name)};
}

double reprocess_yield(double base_yield, int32_t reprocessing, int32_t reprocessing_efficiency,
                       int32_t ore_processing, double implant_percent) {
  // The bonuses multiply rather than add: a base of 0.5 with levels 5, 5 and 4 and a 4 % implant
  // gives 0.5 * 1.15 * 1.10 * 1.08 * 1.04, about 0.710.
  return base_yield * (1 + 0.03 * std::clamp(reprocessing, 0, 5)) *
         (1 + 0.02 * std::clamp(reprocessing_efficiency, 0, 5)) * (1 + 0.02 * std::clamp(ore_processing, 0, 5)) *
         (1 + implant_percent / 100);
}

double scrapmetal_yield(double base_yield, int32_t scrapmetal_processing) {
  return base_yield * (1 + 0.02 * std::clamp(scrapmetal_processing, 0, 5));
}

double effective_standing(double standing, int32_t connections, int32_t diplomacy) {
  // The sign of the standing picks the one skill that counts. Standing 2 with Connections 4 gives
  // 2 + 4 * 0.32 = 3.28; standing -5 with Diplomacy 5 gives -5 + 5 * 0.6 = -2.
  int32_t level = std::clamp(standing >= 0 ? connections : diplomacy, 0, 5);
  return standing + level * ((10 - standing) * 0.04);
}

double packaged_volume(std::string_view category_name, std::string_view group_name, double volume) {
  if (category_name != "Ship") return volume;
  // A group such as "Heavy Assault Cruiser" matches "cruiser" and gives 10000; a ship group
  // without a listed word keeps its own volume.
  const HullWord* hit = first_word_in(group_name, kHullWords);
  return hit ? hit->volume : volume;
}

}  // namespace brelvix::domain
