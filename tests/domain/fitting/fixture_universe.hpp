// A small universe of real-looking dogma data: three hulls (a turret frigate, a drone boat, a
// missile boat), their modules, ammunition, drones and the skills that boost them. Attribute
// and effect ids are the game's; values are rounded so figures can be worked out by hand (the
// worked figures stand beside the tests that use them).
#pragma once

#include <map>

#include "domain/fitting/fixture_tables.hpp"

namespace brelvix::testing::universe {

// Hulls.
inline constexpr int64_t RIFTER = 587, TRISTAN = 593, KESTREL = 602;
// Modules.
inline constexpr int64_t AUTOCANNON = 2881, AFTERBURNER = 438, SCRAMBLER = 448, GYROSTABILIZER = 520,
                         BURST_AERATOR = 31656, MICROWARPDRIVE = 440, ARMOR_REPAIRER = 3530,
                         LIGHT_LAUNCHER = 2404, SHIELD_BOOSTER = 400, CLOAK = 11370, MINING_LASER = 483;
// Charges, drones.
inline constexpr int64_t EMP_S = 21894, FUSION_S = 21898, EMP_M = 21906, SCOURGE = 209, NANITE_PASTE = 28668;
inline constexpr int64_t HAMMERHEAD = 2185, WARRIOR = 2488, MINING_DRONE = 10246;
// Skills.
inline constexpr int64_t GUNNERY = 3300, MISSILE_OPERATION = 3319, DRONES = 3436, MECHANICS = 3392,
                         LIGHT_DRONES = 24241, MEDIUM_DRONES = 33699, WARHEAD_UPGRADES = 20315;

// The two ammunition groups serve twice: as the group of the charges and as attribute 604 of the
// weapon that takes them. AUTOCANNON carries 604 = 83 and EMP_S is in group 83; LIGHT_LAUNCHER
// carries 384, the group of SCOURGE. PROJECTILE_GROUP is the guns' own group, which the group
// modifiers below filter on.
inline constexpr int64_t PROJECTILE_GROUP = 55, PROJECTILE_AMMO_GROUP = 83, LIGHT_MISSILE_GROUP = 384;

// Per-level skill bonus attributes.
inline constexpr int64_t ROF_BONUS = 441, DRONE_COUNT_BONUS = 353, HULL_BONUS = 327, DAMAGE_BONUS = 292;

// Builds a new set of tables on each call, so a test may change its copy without touching
// another's.
inline DogmaTables fitting_universe() {
  TablesBuilder b;
  // Attribute definitions: resonances and the penalised figures are not stackable.
  for (int64_t id : std::initializer_list<int64_t>{37,  552, 70,  51,  64,  267, 268, 269, 270, 271,
                                                   272, 273, 274, 109, 110, 111, 113, 204, 54,  158}) {
    // The range picks the resonances out of the list: 109 to 113 and 267 to 274 default to 1.0.
    // 204 and 158 fall inside the range by number only and are excluded, so they default to 0.0
    // like 37 or 51. An id added to the list between 109 and 274 gets 1.0 unless it is excluded
    // too.
    b.attribute(id, id >= 109 && id <= 274 && id != 204 && id != 158 ? 1.0 : 0.0, false);
  }
  for (int64_t id : std::initializer_list<int64_t>{4,          48,          11,
                                                   1132,       50,          30,
                                                   1153,       263,         265,
                                                   9,          212,         114,
                                                   116,        117,         118,
                                                   1272,       1271,        352,
                                                   6,          73,          482,
                                                   55,         796,         20,
                                                   567,        554,         84,
                                                   68,         83,          77,
                                                   479,        281,         280,
                                                   182,        128,         604,
                                                   103,        ROF_BONUS,   DRONE_COUNT_BONUS,
                                                   HULL_BONUS, DAMAGE_BONUS}) {
    // 212 starts at 1.0 because the character type below sets no attributes, so this default is
    // the figure that effect 9104 has to work on.
    b.attribute(id, id == 212 ? 1.0 : 0.0, true);
  }

  // Slot effects (passive), activation effects and the modifier-carrying effects.
  b.effect(11, 0).effect(13, 0).effect(12, 0).effect(2663, 0).effect(3772, 0);
  // These carry no modifiers, since the argument is left at its empty default. Types refer to them
  // by id alone, as AFTERBURNER lists 6731 beside the slot effect 13.
  b.effect(10, 1).effect(101, 1).effect(6730, 1).effect(6731, 1).effect(27, 1).effect(4, 1).effect(39, 1);
  b.effect(67, 1).effect(16, 4);
  // A skill's bonus attribute counts once per trained level.
  for (int64_t attribute : {ROF_BONUS, DRONE_COUNT_BONUS, HULL_BONUS, DAMAGE_BONUS}) {
    // The ids come out as 9441, 9353, 9327 and 9292, clear of the hand-numbered 9100 to 9104, 9200
    // and 9201 below. A new bonus attribute numbered 100 to 104, 200 or 201 would land on one of
    // those, and the later effect() call would replace the earlier row.
    b.effect(9000 + attribute, 0, {item_modifier("itemID", attribute, 280, 0)});
  }
  // -1 names no skill of its own, because both GUNNERY and MISSILE_OPERATION carry this effect.
  // The weapons tell them apart through attribute 182: AUTOCANNON names GUNNERY there,
  // LIGHT_LAUNCHER names MISSILE_OPERATION.
  b.effect(9100, 0, {skill_modifier(-1, 51, ROF_BONUS, 6)});  // rate of fire of weapons needing the skill
  b.effect(9101, 0, {item_modifier("charID", 352, DRONE_COUNT_BONUS, 2)});
  b.effect(9102, 0, {item_modifier("shipID", 9, HULL_BONUS, 6)});
  // Shared by the two drone skills in the same way: WARRIOR names LIGHT_DRONES in attribute 182
  // and HAMMERHEAD names MEDIUM_DRONES. MINING_DRONE sets no 182, so it names neither skill.
  b.effect(9103, 0, {owner_modifier(-1, 64, DAMAGE_BONUS, 6)});  // damage of drones needing the skill
  b.effect(9104, 0, {item_modifier("charID", 212, DAMAGE_BONUS, 6)});
  // Both modifiers reach AUTOCANNON through its group, 55; LIGHT_LAUNCHER is in group 509 and
  // stays untouched. GYROSTABILIZER supplies both source attributes, 64 = 1.1 and 204 = 0.9.
  b.effect(9200, 0,
           {group_modifier(PROJECTILE_GROUP, 64, 64, 4), group_modifier(PROJECTILE_GROUP, 51, 204, 4)});
  // The second half of 9200 on its own, for BURST_AERATOR, which sets 204 but has no 64 to pass
  // on.
  b.effect(9201, 0, {group_modifier(PROJECTILE_GROUP, 51, 204, 4)});

  // Has no attributes or effects of its own; the "charID" modifiers of 9101 and 9104 change 352
  // and 212 starting from their defaults.
  b.type(1373, "Character", 1, 1);
  // Each skill needs its pair of effects: the first scales the bonus by level, the second applies
  // it. At level 5 the -2 counts as -10 by the time 9100 uses it; without the first effect the
  // level would make no difference.
  b.type(GUNNERY, "Gunnery", 255, 16, {{ROF_BONUS, -2}}, {9000 + ROF_BONUS, 9100});
  b.type(MISSILE_OPERATION, "Missile Launcher Operation", 256, 16, {{ROF_BONUS, -2}},
         {9000 + ROF_BONUS, 9100});
  b.type(DRONES, "Drones", 273, 16, {{DRONE_COUNT_BONUS, 1}}, {9000 + DRONE_COUNT_BONUS, 9101});
  b.type(MECHANICS, "Mechanics", 1210, 16, {{HULL_BONUS, 5}}, {9000 + HULL_BONUS, 9102});
  b.type(LIGHT_DRONES, "Light Drone Operation", 273, 16, {{DAMAGE_BONUS, 5}}, {9000 + DAMAGE_BONUS, 9103});
  b.type(MEDIUM_DRONES, "Medium Drone Operation", 273, 16, {{DAMAGE_BONUS, 5}}, {9000 + DAMAGE_BONUS, 9103});
  b.type(WARHEAD_UPGRADES, "Warhead Upgrades", 256, 16, {{DAMAGE_BONUS, 2}}, {9000 + DAMAGE_BONUS, 9104});

  b.type(RIFTER, "Rifter", 25, 6,
         {{48, 130},   {11, 41},    {1132, 400},  {263, 450},   {265, 350},  {9, 400},     {271, 1.0},
          {274, 0.8},  {273, 0.6},  {272, 0.5},   {267, 0.4},   {270, 0.65}, {269, 0.75},  {268, 0.9},
          {113, 0.67}, {110, 0.67}, {109, 0.67},  {111, 0.67},  {37, 365},   {4, 1067000}, {70, 3.2},
          {552, 35},   {482, 281},  {55, 142000}, {479, 625000}});
  // Sets 1271, which the other two hulls leave at the default 0.0.
  b.type(TRISTAN, "Tristan", 25, 6,
         {{48, 180},   {11, 45},    {1132, 400},  {263, 400},    {265, 500},  {9, 450},    {271, 1.0},
          {274, 0.8},  {273, 0.6},  {272, 0.5},   {267, 0.5},    {270, 0.55}, {269, 0.65}, {268, 0.8},
          {113, 0.67}, {110, 0.67}, {109, 0.67},  {111, 0.67},   {37, 330},   {4, 956000}, {70, 3.1},
          {552, 38},   {482, 300},  {55, 170000}, {479, 625000}, {1271, 45}});
  b.type(KESTREL, "Kestrel", 25, 6,
         {{48, 210},   {11, 38},    {1132, 400},  {263, 550},   {265, 300},  {9, 350},     {271, 1.0},
          {274, 0.8},  {273, 0.6},  {272, 0.5},   {267, 0.5},   {270, 0.65}, {269, 0.75},  {268, 0.9},
          {113, 0.67}, {110, 0.67}, {109, 0.67},  {111, 0.67},  {37, 320},   {4, 1163000}, {70, 3.4},
          {552, 41},   {482, 312},  {55, 180000}, {479, 500000}});

  b.type(AUTOCANNON, "200mm AutoCannon II", PROJECTILE_GROUP, 7,
         {{50, 10},
          {30, 5},
          {51, 2000},
          {64, 2.0},
          {54, 1200},
          {158, 8000},
          {182, GUNNERY},
          {604, PROJECTILE_AMMO_GROUP},
          {128, 1}},
         {12, 10});
  b.type(AFTERBURNER, "1MN Afterburner II", 46, 7,
         {{50, 20}, {30, 10}, {20, 135}, {567, 1500000}, {796, 500000}, {6, 8}, {73, 10000}}, {13, 6731});
  // Same group, slot effect and most figures as AFTERBURNER; what sets it apart is attribute 554
  // and effect 6730 in place of 6731.
  b.type(MICROWARPDRIVE, "5MN Microwarpdrive II", 46, 7,
         {{50, 25}, {30, 15}, {20, 500}, {567, 1500000}, {796, 500000}, {554, 500}, {6, 16}, {73, 10000}},
         {13, 6730});
  b.type(SCRAMBLER, "Warp Scrambler II", 52, 7, {{50, 30}, {30, 1}, {103, 2}, {6, 9}, {73, 5000}}, {13, 39});
  b.type(GYROSTABILIZER, "Gyrostabilizer II", 59, 7, {{50, 20}, {30, 1}, {64, 1.1}, {204, 0.9}},
         {11, 16, 9200});
  b.type(BURST_AERATOR, "Small Projectile Burst Aerator I", 779, 7, {{1153, 100}, {204, 0.9}}, {2663, 9201});
  b.type(ARMOR_REPAIRER, "Small Armor Repairer II", 62, 7, {{50, 15}, {30, 8}, {84, 60}, {6, 30}, {73, 6000}},
         {11, 27});
  b.type(LIGHT_LAUNCHER, "Light Missile Launcher II", 509, 7,
         {{50, 30}, {30, 6}, {51, 10000}, {182, MISSILE_OPERATION}, {604, LIGHT_MISSILE_GROUP}}, {12, 101});
  b.type(SHIELD_BOOSTER, "Small Shield Booster II", 40, 7, {{50, 25}, {30, 5}, {68, 30}, {6, 20}, {73, 3000}},
         {13, 4});
  b.type(CLOAK, "Prototype Cloaking Device I", 330, 7, {{50, 30}, {30, 1}}, {12, 39});
  b.type(MINING_LASER, "Miner II", 54, 7, {{50, 60}, {30, 2}, {77, 60}, {73, 60000}}, {12, 67});

  b.type(EMP_S, "Republic Fleet EMP S", PROJECTILE_AMMO_GROUP, 8, {{114, 9}, {116, 2}, {117, 1}, {128, 1}});
  b.type(FUSION_S, "Republic Fleet Fusion S", PROJECTILE_AMMO_GROUP, 8, {{116, 10}, {117, 2}, {128, 1}});
  // In the same group as EMP_S but with 128 = 2, where AUTOCANNON has 128 = 1. It is the charge
  // whose group agrees with the gun while this attribute does not.
  b.type(EMP_M, "Republic Fleet EMP M", PROJECTILE_AMMO_GROUP, 8, {{114, 18}, {116, 4}, {117, 2}, {128, 2}});
  b.type(SCOURGE, "Scourge Light Missile", LIGHT_MISSILE_GROUP, 8, {{117, 50}, {37, 3750}, {281, 5000}});
  // Has only a name, a group and a category, which makes it the case of an item without attributes
  // or effects.
  b.type(NANITE_PASTE, "Nanite Repair Paste", 916, 17);

  b.type(HAMMERHEAD, "Hammerhead II", 100, 18,
         {{1272, 10}, {51, 3000}, {64, 1.5}, {118, 18}, {182, MEDIUM_DRONES}});
  b.type(WARRIOR, "Warrior II", 100, 18, {{1272, 5}, {51, 3000}, {64, 1.6}, {116, 12}, {182, LIGHT_DRONES}});
  b.type(MINING_DRONE, "Mining Drone II", 101, 18, {{1272, 5}, {77, 50}, {73, 60000}});
  return b.build();
}

// Every fixture skill at level V.
inline std::map<int64_t, int32_t> all_skills_v() {
  // Lists the seven skill constants by hand, so a skill added to the universe needs an entry here
  // as well or tests using this map will run without it.
  return {{GUNNERY, 5},      {MISSILE_OPERATION, 5}, {DRONES, 5},          {MECHANICS, 5},
          {LIGHT_DRONES, 5}, {MEDIUM_DRONES, 5},     {WARHEAD_UPGRADES, 5}};
}

}  // namespace brelvix::testing::universe
