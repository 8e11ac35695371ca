#include "domain/industry/skill_effects.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

// Flat (word, result) tables in checking order: the first word found decides, which is the
// same as trying each group in order.
struct OreWord {
  std::string_view word;
  std::string_view skill;
};

constexpr std::array<OreWord, 16> kOreWords = {{
    {"veldspar", "Simple Ore Processing"},       {"scordite", "Simple Ore Processing"},
    {"pyroxeres", "Simple Ore Processing"},      {"plagioclase", "Simple Ore Processing"},
    {"omber", "Coherent Ore Processing"},        {"kernite", "Coherent Ore Processing"},
    {"jaspet", "Coherent Ore Processing"},       {"hemorphite", "Coherent Ore Processing"},
    {"hedbergite", "Coherent Ore Processing"},   {"gneiss", "Variegated Ore Processing"},
    {"dark ochre", "Variegated Ore Processing"}, {"crokite", "Variegated Ore Processing"},
    {"spodumain", "Complex Ore Processing"},     {"bistot", "Complex Ore Processing"},
    {"arkonor", "Complex Ore Processing"},       {"mercoxit", "Mercoxit Ore Processing"},
}};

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
  std::string lower = base::ascii_lower(text);
  for (const Entry& entry : table) {
    if (lower.find(entry.word) != std::string::npos) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string_view> ore_processing_skill(std::string_view ore_name) {
  const OreWord* hit = first_word_in(ore_name, kOreWords);
  if (!hit) return std::nullopt;
  return hit->skill;
}

double reprocess_yield(double base_yield, int32_t reprocessing, int32_t reprocessing_efficiency,
                       int32_t ore_processing, double implant_percent) {
  return base_yield * (1 + 0.03 * std::clamp(reprocessing, 0, 5)) *
         (1 + 0.02 * std::clamp(reprocessing_efficiency, 0, 5)) * (1 + 0.02 * std::clamp(ore_processing, 0, 5)) *
         (1 + implant_percent / 100);
}

double effective_standing(double standing, int32_t connections, int32_t diplomacy) {
  int32_t level = std::clamp(standing >= 0 ? connections : diplomacy, 0, 5);
  return standing + level * ((10 - standing) * 0.04);
}

double packaged_volume(std::string_view category_name, std::string_view group_name, double volume) {
  if (category_name != "Ship") return volume;
  const HullWord* hit = first_word_in(group_name, kHullWords);
  return hit ? hit->volume : volume;
}

}  // namespace brelvix::domain
