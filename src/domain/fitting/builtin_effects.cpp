#include "domain/fitting/builtin_effects.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

constexpr int64_t DAMAGE_MULTIPLIER_BONUS = 292, ROF_BONUS_ATTRIBUTE = 293;
constexpr int64_t ARMOR_DAMAGE_AMOUNT = 84, CHARGED_ARMOR_DAMAGE_MULTIPLIER = 1886;
constexpr int64_t OWN_TYPE = -1;  // a required-skill filter naming the skill that carries the effect
constexpr int64_t POST_MULTIPLY = 4, PERCENT = 6;

// One of the ship's resonances, lowered by the module's own of the same attribute.
Modifier ship_resonance(int64_t resonance) {
  return {"shipID", "ItemModifier", resonance, resonance, PERCENT, std::nullopt, std::nullopt};
}

// A skill's damage bonus on one damage attribute of the charges or drones that require it.
Modifier owner_damage_bonus(int64_t damage_attribute) {
  return {"charID", "OwnerRequiredSkillModifier", damage_attribute, DAMAGE_MULTIPLIER_BONUS, PERCENT,
          std::nullopt, OWN_TYPE};
}

std::vector<BuiltinEffect> make_builtin_effects() {
  // In effect id order, for the search. Each missile damage effect raises one damage type: EM,
  // explosive, thermal, kinetic.
  return {
      {660, ItemKind::skill, {owner_damage_bonus(114)}},
      {661, ItemKind::skill, {owner_damage_bonus(116)}},
      {662, ItemKind::skill, {owner_damage_bonus(118)}},
      {668, ItemKind::skill, {owner_damage_bonus(117)}},
      // A drone skill raises the damage multiplier of the drones that require it.
      {1730, ItemKind::skill, {owner_damage_bonus(64)}},
      // A missile specialization shortens the cycle of the launchers that require it.
      {1851,
       ItemKind::skill,
       {{"shipID", "LocationRequiredSkillModifier", 51, ROF_BONUS_ATTRIBUTE, PERCENT, std::nullopt, OWN_TYPE}}},
      // The Reactive Armor Hardener's armor resonances, at the even split it starts from.
      {4928,
       ItemKind::module,
       {ship_resonance(267), ship_resonance(268), ship_resonance(269), ship_resonance(270)},
       true},
      // Nanite Repair Paste, the only charge an ancillary armor repairer takes, multiplies what it
      // mends a cycle; counted loaded, as every figure leaves reloads out.
      {5275,
       ItemKind::module,
       {{"itemID", "ItemModifier", ARMOR_DAMAGE_AMOUNT, CHARGED_ARMOR_DAMAGE_MULTIPLIER, POST_MULTIPLY,
         std::nullopt, std::nullopt}},
       false,
       true},
  };
}

}  // namespace

const BuiltinEffect* builtin_effect(int64_t effect_id) {
  static const std::vector<BuiltinEffect> effects = make_builtin_effects();
  auto it = std::lower_bound(effects.begin(), effects.end(), effect_id,
                             [](const BuiltinEffect& effect, int64_t id) { return effect.effect_id < id; });
  return it != effects.end() && it->effect_id == effect_id ? &*it : nullptr;
}

}  // namespace brelvix::domain
