/*
 * Tells Synchronizer rigs from other rigs, reads off their ship bonuses and works out which rigs
 * could be taken out. The group and a faction's rig attribute identify the rig; in the type's
 * effect modifiers that same attribute then marks which of its bonuses scale. Bonus values come
 * from the evaluated DogmaFit, while removal sets need just the tables and the Fit's module list.
 * No state is kept between calls.
 */
#include "domain/fitting/synchronizer.hpp"

#include <algorithm>
#include <tuple>

namespace brelvix::domain {
namespace {

// This attribute rides along on every Synchronizer's ship modifiers without being a bonus.
constexpr int64_t RIG_NOT_A_BONUS = 6529;
// Only a post-percent modifier says which way a bonus goes.
constexpr int64_t POST_PERCENT = 6;
// Caps the enumeration at 2^8 = 256 masks however many rigs the fit lists, and keeps the shift
// that computes the mask count well below 64.
constexpr size_t MOST_RIGS_IN_SETS = 8;

bool contains(const std::vector<int64_t>& list, int64_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The sign is judged against the ship attribute's own direction: -10 on an attribute where high is
// not good compares false with false and gives Good. Zero has no direction, so it is Neutral, as
// is an attribute missing from the tables.
BonusEffect bonus_effect(const DogmaTables& tables, int64_t ship_attribute, int64_t operation, double value) {
  auto info = tables.attributes.find(ship_attribute);
  if (info == tables.attributes.end() || operation != POST_PERCENT || value == 0) return BonusEffect::Neutral;
  return (value > 0) == info->second.high_is_good ? BonusEffect::Good : BonusEffect::Bad;
}

}  // namespace

// The result points into the constant SYNCHRONIZER_FACTIONS array, so it stays valid for the whole
// run and must not be freed.
const SynchronizerFaction* synchronizer_faction(const DogmaTables& tables, int64_t type_id) {
  auto group = tables.type_group(type_id);
  if (!group || group->group_id != SYNCHRONIZER_GROUP) return nullptr;
  auto attributes = tables.type_attrs.find(type_id);
  if (attributes == tables.type_attrs.end()) return nullptr;
  for (const SynchronizerFaction& faction : SYNCHRONIZER_FACTIONS) {
    if (attributes->second.find(faction.rig_attribute)) return &faction;
  }
  return nullptr;
}

std::vector<SynchronizerBonus> list_synchronizer_bonuses(const DogmaTables& tables, const DogmaFit& dogma,
                                                         size_t rig_item) {
  // `rig_item` must be a valid index into the fit's items; it isn't checked here.
  const int64_t rig_type = dogma.items()[rig_item].type_id;
  const SynchronizerFaction* faction = synchronizer_faction(tables, rig_type);
  if (!faction) return {};
  // Both lists are filled completely before a bonus is built, because the modifier that scales an
  // attribute may come after the one that applies it to the ship.
  std::vector<int64_t> scaling;
  std::vector<std::tuple<int64_t, int64_t, int64_t>> ship_modifiers;  // modifying, modified, operation
  if (auto effects = tables.type_effects.find(rig_type); effects != tables.type_effects.end()) {
    for (int64_t effect_id : effects->second) {
      auto effect = tables.effects.find(effect_id);
      if (effect == tables.effects.end()) continue;
      for (const Modifier& modifier : effect->second.modifiers) {
        // An itemID modifier fed by the faction's count changes one of the rig's own attributes,
        // so the modified attribute is the one that scales. For a shipID modifier the rig
        // attribute is the modifying one.
        if (modifier.domain == "itemID" && modifier.modifyingAttributeID == faction->rig_attribute) {
          scaling.push_back(modifier.modifiedAttributeID);
        } else if (modifier.domain == "shipID" && modifier.modifyingAttributeID != RIG_NOT_A_BONUS) {
          ship_modifiers.emplace_back(modifier.modifyingAttributeID, modifier.modifiedAttributeID,
                                      modifier.operation);
        }
      }
    }
  }
  std::vector<SynchronizerBonus> bonuses;
  std::vector<int64_t> seen;
  for (auto [modifying, modified, operation] : ship_modifiers) {
    // One rig attribute may feed several ship attributes; its first ship modifier alone decides
    // the effect shown.
    if (contains(seen, modifying)) continue;
    seen.push_back(modifying);
    double value = dogma.eval_attribute(rig_item, modifying);
    bonuses.push_back({modifying, value, bonus_effect(tables, modified, operation, value), contains(scaling, modifying)});
  }
  return bonuses;
}

std::vector<std::vector<size_t>> list_rig_removal_sets(const DogmaTables& tables, const Fit& fit, uint64_t rig_slots) {
  std::vector<size_t> rigs;
  for (size_t i = 0; i < fit.modules.size(); ++i) {
    if (module_is_rig(tables, fit.modules[i].type_id)) rigs.push_back(i);
  }
  std::optional<size_t> synchronizer;
  for (size_t index : rigs) {
    auto group = tables.type_group(fit.modules[index].type_id);
    if (group && group->group_id == SYNCHRONIZER_GROUP) {
      synchronizer = index;
      break;
    }
  }
  const size_t count = rigs.size();
  const uint64_t masks = uint64_t{1} << std::min(count, MOST_RIGS_IN_SETS);
  std::vector<std::vector<size_t>> sets;
  for (uint64_t mask = 0; mask < masks; ++mask) {
    std::vector<size_t> set = select_items_by_mask(mask, rigs, 0, count);
    // The rigs left must number fewer than the slots. With 3 rigs in 3 slots the empty set leaves
    // 3 and is dropped, while removing one leaves 2 and passes. With 2 rigs in 3 slots the empty
    // set passes too: nothing has to come out.
    if (count - set.size() >= rig_slots) continue;
    if (synchronizer && std::find(set.begin(), set.end(), *synchronizer) == set.end()) continue;
    sets.push_back(std::move(set));
  }
  // Stable, so sets of equal size stay in mask order: the first rig alone (mask 1) comes before
  // the second alone (mask 2).
  std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  return sets;
}

std::vector<size_t> select_items_by_mask(uint64_t mask, std::span<const size_t> items, size_t start, size_t end) {
  std::vector<size_t> selected;
  for (size_t i = start; i < end; ++i) {
    // The modulo keeps the shift below 64, where it is defined; positions 64 apart share a bit.
    // `end` must not exceed the number of items.
    if (mask & (uint64_t{1} << (i % 64))) selected.push_back(items[i]);
  }
  return selected;
}

bool module_is_rig(const DogmaTables& tables, int64_t type_id) { return tables.type_has_effect(type_id, RIG_SLOT_EFFECT); }

}  // namespace brelvix::domain
