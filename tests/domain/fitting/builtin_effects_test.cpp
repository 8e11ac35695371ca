#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fixture_tables.hpp"

namespace brelvix::domain {
namespace {

using testing::item_modifier;
using testing::TablesBuilder;

// Skills, launchers, missiles, drones and armor modules shaped like the game's data: its
// attribute and effect ids, with the effects the game applies in its own code listed without
// modifiers, as the data lists them. Values are rounded.
namespace builtin_universe {

constexpr int64_t CARACAL = 621, VEXOR = 626, PUNISHER = 597;
constexpr int64_t HEAVY_LAUNCHER = 2410, LIGHT_LAUNCHER = 2404;
constexpr int64_t SCOURGE_HEAVY = 209, SCOURGE_LIGHT = 210;
constexpr int64_t HAMMERHEAD_I = 2183, HAMMERHEAD_II = 2185, WARRIOR_II = 2488;
constexpr int64_t HEAVY_MISSILES = 3324, LIGHT_MISSILES = 3321, HEAVY_MISSILE_SPECIALIZATION = 20212;
constexpr int64_t REACTIVE_HARDENER = 4403, EM_HARDENER = 2301;
constexpr int64_t ANCILLARY_REPAIRER = 33101, NANITE_REPAIR_PASTE = 28668;
constexpr int64_t MEDIUM_DRONE_OPERATION = 33699, LIGHT_DRONE_OPERATION = 24241,
                  GALLENTE_DRONE_SPECIALIZATION = 12486;

DogmaTables tables() {
  TablesBuilder b;
  for (int64_t id : {280, 292, 293, 182, 183, 114, 116, 117, 118, 84, 73, 1886, 265}) b.attribute(id, 0, true);
  b.attribute(212, 1, true).attribute(64, 1, false).attribute(51, 0, false).attribute(984, 0, true);
  for (int64_t id : {267, 268, 269, 270}) b.attribute(id, 1, false);
  // The bonus attributes count once per trained level.
  b.effect(152, 0, {item_modifier("itemID", 292, 280, 0)});
  b.effect(146, 0, {item_modifier("itemID", 292, 280, 0)});
  b.effect(163, 0, {item_modifier("itemID", 293, 280, 0)});
  for (int64_t id : {660, 661, 662, 668, 1730, 1851}) b.effect(id, 0);
  b.effect(101, 1).effect(12, 0).effect(13, 0).effect(4928, 1).effect(5275, 1);
  b.effect(9300, 1, {item_modifier("shipID", 267, 984, 6)});  // an active armor hardener's percent bonus

  b.type(1373, "Character", 1, 1);
  b.type(HEAVY_MISSILES, "Heavy Missiles", 256, 16, {{292, 5}}, {152, 660, 661, 662, 668});
  b.type(LIGHT_MISSILES, "Light Missiles", 256, 16, {{292, 5}}, {152, 660, 661, 662, 668});
  b.type(HEAVY_MISSILE_SPECIALIZATION, "Heavy Missile Specialization", 256, 16, {{293, -2}}, {163, 1851});
  b.type(MEDIUM_DRONE_OPERATION, "Medium Drone Operation", 273, 16, {{292, 5}}, {146, 1730});
  b.type(LIGHT_DRONE_OPERATION, "Light Drone Operation", 273, 16, {{292, 5}}, {146, 1730});
  b.type(GALLENTE_DRONE_SPECIALIZATION, "Gallente Drone Specialization", 273, 16, {{292, 2}}, {146, 1730});

  b.type(CARACAL, "Caracal", 26, 6);
  b.type(VEXOR, "Vexor", 26, 6, {{265, 1000}});
  b.type(PUNISHER, "Punisher", 25, 6, {{267, 0.5}, {268, 0.9}, {269, 0.75}, {270, 0.65}});
  b.type(HEAVY_LAUNCHER, "Heavy Missile Launcher II", 510, 7, {{51, 10000}, {182, HEAVY_MISSILE_SPECIALIZATION}},
         {12, 101});
  b.type(LIGHT_LAUNCHER, "Light Missile Launcher II", 509, 7, {{51, 10000}, {182, LIGHT_MISSILES}}, {12, 101});
  b.type(REACTIVE_HARDENER, "Reactive Armor Hardener", 1150, 7,
         {{267, 0.85}, {268, 0.85}, {269, 0.85}, {270, 0.85}}, {13, 4928});
  b.type(EM_HARDENER, "Armor EM Hardener II", 328, 7, {{984, -55}}, {13, 9300});
  b.type(ANCILLARY_REPAIRER, "Medium Ancillary Armor Repairer", 1199, 7, {{84, 269}, {73, 12000}, {1886, 3}},
         {13, 5275});
  b.type(NANITE_REPAIR_PASTE, "Nanite Repair Paste", 916, 17);
  b.type(SCOURGE_HEAVY, "Scourge Heavy Missile", 385, 8, {{117, 150}, {182, HEAVY_MISSILES}});
  b.type(SCOURGE_LIGHT, "Scourge Light Missile", 384, 8, {{117, 83}, {182, LIGHT_MISSILES}});
  b.type(HAMMERHEAD_I, "Hammerhead I", 100, 18, {{64, 1.2}, {118, 24}, {182, MEDIUM_DRONE_OPERATION}});
  b.type(HAMMERHEAD_II, "Hammerhead II", 100, 18,
         {{64, 1.44}, {118, 24}, {182, MEDIUM_DRONE_OPERATION}, {183, GALLENTE_DRONE_SPECIALIZATION}});
  b.type(WARRIOR_II, "Warrior II", 100, 18, {{64, 1.6}, {116, 12}, {182, LIGHT_DRONE_OPERATION}});
  return b.build();
}

// The heavy missile and medium drone skills at V; the light ones untrained.
std::map<int64_t, int32_t> skills_v() {
  return {{HEAVY_MISSILES, 5},
          {HEAVY_MISSILE_SPECIALIZATION, 5},
          {MEDIUM_DRONE_OPERATION, 5},
          {GALLENTE_DRONE_SPECIALIZATION, 5}};
}

}  // namespace builtin_universe

// The first item of a kind in a fit.
size_t first_item(const DogmaFit& dogma, ItemKind kind) {
  const auto& items = dogma.items();
  return static_cast<size_t>(std::find_if(items.begin(), items.end(),
                                          [kind](const DogmaItem& item) { return item.kind == kind; }) -
                             items.begin());
}

TEST(BuiltinSkillEffects, RaiseOnlyWhatRequiresTheSkill) {
  using namespace builtin_universe;
  struct Case {
    const char* name;
    Fit fit;
    ItemKind kind;
    int64_t attribute;
    double want;
  };
  const Case cases[] = {
      {"Heavy Missiles V on a heavy missile", {CARACAL, {{HEAVY_LAUNCHER, STATE_ACTIVE, SCOURGE_HEAVY}}, {}, {}, {}},
       ItemKind::charge, 117, 150 * 1.25},
      {"Heavy Missiles V on a light missile", {CARACAL, {{LIGHT_LAUNCHER, STATE_ACTIVE, SCOURGE_LIGHT}}, {}, {}, {}},
       ItemKind::charge, 117, 83},
      {"Heavy Missile Specialization V on the launcher that requires it",
       {CARACAL, {{HEAVY_LAUNCHER, STATE_ACTIVE, SCOURGE_HEAVY}}, {}, {}, {}}, ItemKind::module, 51, 9000},
      {"Heavy Missile Specialization V on a launcher that does not",
       {CARACAL, {{LIGHT_LAUNCHER, STATE_ACTIVE, SCOURGE_LIGHT}}, {}, {}, {}}, ItemKind::module, 51, 10000},
      {"Medium Drone Operation V and Gallente Drone Specialization V on a Hammerhead II",
       {VEXOR, {}, {}, {{HAMMERHEAD_II, true}}, {}}, ItemKind::drone, 64, 1.44 * 1.25 * 1.1},
      {"Medium Drone Operation V on a Hammerhead I, which needs no specialization",
       {VEXOR, {}, {}, {{HAMMERHEAD_I, true}}, {}}, ItemKind::drone, 64, 1.2 * 1.25},
      {"the medium drone skills on a light drone", {VEXOR, {}, {}, {{WARRIOR_II, true}}, {}}, ItemKind::drone, 64, 1.6},
  };
  auto tables = builtin_universe::tables();
  for (auto c : cases) {
    c.fit.skills = skills_v();
    auto dogma = DogmaFit::build(tables, c.fit);
    EXPECT_NEAR(dogma.eval_attribute(first_item(dogma, c.kind), c.attribute), c.want, 1e-9) << c.name;
  }
}

// The Caracal with one launcher: 150 kinetic a 10 s cycle without the skills; Heavy Missiles V
// adds a quarter to the damage and the specialization takes a tenth off the cycle.
TEST(BuiltinSkillEffects, ShowInTheDpsOfAPastedFit) {
  using namespace builtin_universe;
  auto tables = builtin_universe::tables();
  auto resolved = resolve_eft_fit(tables, "[Caracal, Heavy]\nHeavy Missile Launcher II, Scourge Heavy Missile");
  ASSERT_TRUE(resolved);
  ASSERT_TRUE(resolved->unknown_names.empty());
  resolved->fit.skills = skills_v();
  auto stats = compute_fit_stats(tables, resolved->fit);
  EXPECT_NEAR(stats.dps, 150 * 1.25 / 9, 1e-9);
  EXPECT_NEAR(compute_fit_damage(DogmaFit::build(tables, resolved->fit)).volley, 187.5, 1e-9);
}

// Armor resists EM, thermal, kinetic, explosive of the Punisher: 50, 35, 25 and 10 % bare. The
// hardener starts at 15 % to each type, and beside another hardener counts second on EM
// (stacking weight W1), as any resistance module would.
TEST(BuiltinModuleEffects, ReactiveArmorHardenerStacksWithOtherHardeners) {
  using namespace builtin_universe;
  constexpr double W1 = 0.8691199808003975;
  struct Case {
    const char* name;
    std::vector<FitModule> modules;
    std::array<double, 4> resonances;
  };
  const Case cases[] = {
      {"active alone", {{REACTIVE_HARDENER, STATE_ACTIVE, {}}}, {0.5 * 0.85, 0.65 * 0.85, 0.75 * 0.85, 0.9 * 0.85}},
      {"only online", {{REACTIVE_HARDENER, STATE_ONLINE, {}}}, {0.5, 0.65, 0.75, 0.9}},
      {"beside an EM hardener",
       {{EM_HARDENER, STATE_ACTIVE, {}}, {REACTIVE_HARDENER, STATE_ACTIVE, {}}},
       {0.5 * 0.45 * (1 - 0.15 * W1), 0.65 * 0.85, 0.75 * 0.85, 0.9 * 0.85}},
  };
  auto tables = builtin_universe::tables();
  for (const auto& c : cases) {
    auto armor = compute_fit_resources(DogmaFit::build(tables, Fit{PUNISHER, c.modules, {}, {}, {}})).armor;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(armor.resists[k], (1 - c.resonances[k]) * 100, 1e-9) << c.name << ", damage type " << k;
    }
  }
}

// Paste triples what the repairer mends a cycle; the Vexor's bare armor takes every type in full,
// so each hit point mended is one effective hit point.
TEST(BuiltinModuleEffects, AncillaryArmorRepairerMendsMoreWithPaste) {
  using namespace builtin_universe;
  struct Case {
    const char* name;
    std::optional<int64_t> charge;
    double per_cycle;
  };
  const Case cases[] = {{"with Nanite Repair Paste", NANITE_REPAIR_PASTE, 807}, {"without paste", std::nullopt, 269}};
  auto tables = builtin_universe::tables();
  for (const auto& c : cases) {
    Fit fit{VEXOR, {{ANCILLARY_REPAIRER, STATE_ACTIVE, c.charge}}, {}, {}, {}};
    EXPECT_NEAR(DogmaFit::build(tables, fit).eval_attribute(2, 84), c.per_cycle, 1e-9) << c.name;
    EXPECT_NEAR(compute_fit_stats(tables, fit).repairs, c.per_cycle / 12, 1e-9) << c.name;
  }
}

}  // namespace
}  // namespace brelvix::domain
