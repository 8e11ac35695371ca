// The effects that the static data lists without modifiers because the game applies them in its
// own code, each given as the modifiers it amounts to, so that the dogma engine applies them as
// it applies the data's own: skills' missile and drone damage and missile rate of fire, the
// Reactive Armor Hardener's resistances and the paste of an ancillary armor repairer.
#pragma once

#include <cstdint>
#include <vector>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::domain {

struct BuiltinEffect {
  int64_t effect_id = 0;
  ItemKind carrier = ItemKind::skill;  // the kind of item the game applies it for
  std::vector<Modifier> modifiers;
  // The values are resonances (0.85: 15 % less damage) that stack with the resistance modules'
  // percent bonuses, so they are counted among them.
  bool resonances = false;
  bool needs_charge = false;  // applies only while the module has its charge loaded
};

// What an effect without modifiers of its own amounts to; none for every other effect.
const BuiltinEffect* builtin_effect(int64_t effect_id);

}  // namespace brelvix::domain
