// Synchronizer rigs: the rigs whose bonuses grow with every module of their faction fitted
// beside them. This tells which faction a rig or a module belongs to, lists a fitted rig's ship
// bonuses, and lists which rigs may come out to make room for one. The counter and the grown
// bonuses themselves come out of the dogma evaluation; nothing here computes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

struct SynchronizerFaction {
  std::string_view name;     // also the value of the lab's faction choice
  int64_t module_attribute;  // above 0 on a module: this faction's version
  int64_t rig_attribute;     // present on a rig of the group: this faction's rig; evaluated, the count
};

inline constexpr std::array<SynchronizerFaction, 9> SYNCHRONIZER_FACTIONS = {{
    {"Imperial Navy", 6312, 6316},
    {"Caldari Navy", 6313, 6317},
    {"Federation Navy", 6314, 6318},
    {"Republic Fleet", 6315, 6319},
    {"Dark Blood", 6372, 6377},
    {"True Sansha", 6373, 6378},
    {"Dread Guristas", 6374, 6379},
    {"Shadow Serpentis", 6375, 6380},
    {"Domination", 6376, 6381},
}};

inline constexpr int64_t SYNCHRONIZER_GROUP = 5140;
inline constexpr int64_t RIG_SLOT_EFFECT = 2663;

enum class BonusEffect : uint8_t { Bad = 0, Good = 1, Neutral = 2 };

struct SynchronizerBonus {
  int64_t attribute = 0;  // the rig attribute carrying the bonus
  double value = 0;       // evaluated on the fitted rig
  BonusEffect effect = BonusEffect::Neutral;
  bool scales = false;  // grows with the matching modules
};

// The faction of a Synchronizer rig type; none for any other type.
const SynchronizerFaction* synchronizer_faction(const DogmaTables& tables, int64_t type_id);

// The ship bonuses of the rig at `rig_item` of `dogma`, one per carrying attribute; empty when
// the item is no Synchronizer.
std::vector<SynchronizerBonus> list_synchronizer_bonuses(const DogmaTables& tables, const DogmaFit& dogma,
                                                         size_t rig_item);

// The sets of module indices whose removal leaves a rig slot for a Synchronizer, smallest
// first; a Synchronizer already fitted is in every set. Only the first eight rigs take part.
std::vector<std::vector<size_t>> list_rig_removal_sets(const DogmaTables& tables, const Fit& fit, uint64_t rig_slots);

// The items at positions start..end-1 whose bit (position mod 64) is set in `mask`.
std::vector<size_t> select_items_by_mask(uint64_t mask, std::span<const size_t> items, size_t start, size_t end);

bool module_is_rig(const DogmaTables& tables, int64_t type_id);

}  // namespace brelvix::domain
