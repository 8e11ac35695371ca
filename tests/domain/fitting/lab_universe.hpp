// The small dogma universe with what the fitting lab needs on top: rig slots and a rig size on
// the Rifter, Synchronizer rigs of two factions and two sizes whose bonus grows with each
// matching module, faction versions of the gyrostabilizer, the autocannon and the afterburner,
// plain rigs (one of them CPU-hungry), and fitting implants and modules.
#pragma once

#include <map>
#include <vector>

#include "domain/fitting/fitting_lab.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace brelvix::testing::lab {

using namespace universe;
using domain::Fit;
using domain::STATE_ACTIVE;
using domain::STATE_ONLINE;

inline constexpr domain::FitActivity PVE{domain::FitActivity::pve};
inline constexpr int64_t RIG_SIZE = 1547, RIG_SLOTS = 1154;
inline constexpr int64_t CALDARI_MODULE = 6313, CALDARI_RIG = 6317, SERPENTIS_MODULE = 6375, SERPENTIS_RIG = 6380;
inline constexpr int64_t SPEED_BONUS = 9500;  // the Synchronizers' velocity bonus, percent

inline constexpr int64_t CALDARI_SYNC_S = 96001, CALDARI_SYNC_M = 96002, SERPENTIS_SYNC_S = 96003;
// Caldari Synchronizers that need 5 CPU, or more calibration than any Rifter has.
inline constexpr int64_t CALDARI_SYNC_CPU = 96004, CALDARI_SYNC_BULKY = 96005;
inline constexpr int64_t CALDARI_GYRO = 96101, CALDARI_GYRO_TWIN = 96102, SERPENTIS_GYRO = 96103,
                         CALDARI_AUTOCANNON = 96104, CALDARI_AFTERBURNER = 96105;
// A rig that needs 40 CPU, and one that costs 10 % damage.
inline constexpr int64_t HUNGRY_RIG = 96201, DAMPENING_RIG = 96202;
inline constexpr int64_t CPU_IMPLANT_1 = 96301, CPU_IMPLANT_3 = 96303, GRID_IMPLANT_3 = 96313, CO_PROCESSOR = 96401;

inline void add_type(DogmaTables& tables, int64_t id, const char* name, int64_t group,
                     std::initializer_list<std::pair<int64_t, double>> attributes, std::vector<int64_t> effects) {
  tables.add_type_info(id, name, {group, 7}, std::nullopt, "group" + std::to_string(group));
  for (auto [attribute, value] : attributes) tables.add_type_attribute(id, attribute, value);
  tables.type_effects[id] = std::move(effects);
}

inline DogmaTables lab_universe() {
  DogmaTables t = fitting_universe();
  for (int64_t id : {RIG_SIZE, RIG_SLOTS, CALDARI_MODULE, CALDARI_RIG, SERPENTIS_MODULE, SERPENTIS_RIG, SPEED_BONUS,
                     int64_t{331}, int64_t{1138}}) {
    t.attributes[id] = {0, true, true};
  }
  t.add_type_attribute(RIFTER, RIG_SIZE, 1);
  t.add_type_attribute(RIFTER, RIG_SLOTS, 3);

  // Each matching module adds a point to the rig's bonus; the bonus raises the ship's velocity.
  auto synchronizer_effect = [&](int64_t effect, int64_t counter) {
    t.effects[effect] = {0,
                         {item_modifier("itemID", SPEED_BONUS, counter, 2), item_modifier("shipID", 37, SPEED_BONUS, 6)}};
  };
  synchronizer_effect(9600, CALDARI_RIG);
  synchronizer_effect(9601, SERPENTIS_RIG);
  // A faction module raises its faction's counter on the ship's Synchronizer.
  t.effects[9610] = {0, {group_modifier(5140, CALDARI_RIG, CALDARI_MODULE, 2)}};
  t.effects[9611] = {0, {group_modifier(5140, SERPENTIS_RIG, SERPENTIS_MODULE, 2)}};

  add_type(t, CALDARI_SYNC_S, "Small Caldari Navy Synchronizer", 5140,
           {{RIG_SIZE, 1}, {1153, 100}, {CALDARI_RIG, 0}, {SPEED_BONUS, 2}}, {2663, 9600});
  add_type(t, CALDARI_SYNC_M, "Medium Caldari Navy Synchronizer", 5140,
           {{RIG_SIZE, 2}, {1153, 100}, {CALDARI_RIG, 0}, {SPEED_BONUS, 2}}, {2663, 9600});
  add_type(t, CALDARI_SYNC_CPU, "Small Caldari Navy Synchronizer CPU", 5140,
           {{RIG_SIZE, 1}, {1153, 100}, {50, 5}, {CALDARI_RIG, 0}, {SPEED_BONUS, 2}}, {2663, 9600});
  add_type(t, CALDARI_SYNC_BULKY, "Small Caldari Navy Synchronizer Bulky", 5140,
           {{RIG_SIZE, 1}, {1153, 450}, {CALDARI_RIG, 0}, {SPEED_BONUS, 2}}, {2663, 9600});
  add_type(t, SERPENTIS_SYNC_S, "Small Shadow Serpentis Synchronizer", 5140,
           {{RIG_SIZE, 1}, {1153, 100}, {SERPENTIS_RIG, 0}, {SPEED_BONUS, 2}}, {2663, 9601});

  auto gyro = [&](int64_t id, const char* name, int64_t faction_attribute, int64_t effect, double cpu) {
    add_type(t, id, name, 59, {{50, cpu}, {30, 1}, {64, 1.2}, {204, 0.9}, {faction_attribute, 1}}, {11, 16, 9200, effect});
  };
  gyro(CALDARI_GYRO, "Caldari Navy Gyrostabilizer", CALDARI_MODULE, 9610, 22);
  gyro(CALDARI_GYRO_TWIN, "Caldari Navy Gyrostabilizer Twin", CALDARI_MODULE, 9610, 22);
  gyro(SERPENTIS_GYRO, "Shadow Serpentis Gyrostabilizer", SERPENTIS_MODULE, 9611, 22);
  add_type(t, CALDARI_AUTOCANNON, "Caldari Navy 200mm AutoCannon", PROJECTILE_GROUP,
           {{50, 40}, {30, 5}, {51, 2000}, {64, 2.1}, {54, 1200}, {158, 8000}, {182, GUNNERY},
            {604, PROJECTILE_AMMO_GROUP}, {128, 1}, {CALDARI_MODULE, 1}},
           {12, 10, 9610});
  add_type(t, CALDARI_AFTERBURNER, "Caldari Navy 1MN Afterburner", 46,
           {{50, 20}, {30, 10}, {20, 150}, {567, 1500000}, {796, 500000}, {6, 8}, {73, 10000}, {CALDARI_MODULE, 1}},
           {13, 6731, 9610});

  add_type(t, HUNGRY_RIG, "Small CPU-Hungry Rig", 781, {{1153, 100}, {50, 40}}, {2663});
  t.attributes[9720] = {0, true, true};
  t.effects[9720] = {0, {group_modifier(PROJECTILE_GROUP, 64, 9720, 6)}};
  add_type(t, DAMPENING_RIG, "Small Dampening Rig", 782, {{1153, 100}, {9720, -10}}, {2663, 9720});

  // Fitting implants: a percent to CPU or powergrid output, by slot.
  t.effects[9700] = {0, {item_modifier("shipID", 48, 9710, 6)}};
  t.effects[9701] = {0, {item_modifier("shipID", 11, 9711, 6)}};
  t.attributes[9710] = t.attributes[9711] = {0, true, true};
  add_type(t, CPU_IMPLANT_1, "Zainou 'Gypsy' CPU Management EE-601", 745, {{331, 6}, {9710, 1}}, {9700});
  add_type(t, CPU_IMPLANT_3, "Zainou 'Gypsy' CPU Management EE-603", 745, {{331, 6}, {9710, 3}}, {9700});
  add_type(t, GRID_IMPLANT_3, "Inherent Implants 'Squire' Power Grid Management EG-603", 745, {{331, 9}, {9711, 3}},
           {9701});
  t.effects[9702] = {0, {item_modifier("shipID", 48, 9712, 6)}};
  t.attributes[9712] = {0, true, true};
  add_type(t, CO_PROCESSOR, "Co-Processor II", 285, {{50, 0}, {30, 1}, {9712, 10}}, {11, 16, 9702});
  t.finish_attributes();
  return t;
}

// Autocannons come loaded with EMP.
inline Fit rifter_fit(std::vector<int64_t> modules) {
  Fit fit;
  fit.ship_type_id = RIFTER;
  for (int64_t type : modules) {
    bool gun = type == AUTOCANNON || type == CALDARI_AUTOCANNON;
    fit.modules.push_back({type, gun ? STATE_ACTIVE : STATE_ONLINE, gun ? std::optional(EMP_S) : std::nullopt});
  }
  fit.skills = all_skills_v();
  return fit;
}

// Faction versions of the modules, as the lab's versions callback hands them.
inline domain::VersionsOf faction_versions(std::map<int64_t, std::vector<int64_t>> versions = {
                                               {GYROSTABILIZER, {CALDARI_GYRO, SERPENTIS_GYRO}},
                                               {AUTOCANNON, {CALDARI_AUTOCANNON}},
                                               {AFTERBURNER, {CALDARI_AFTERBURNER}}}) {
  return [versions = std::move(versions)](int64_t type) {
    auto found = versions.find(type);
    return found == versions.end() ? std::vector<int64_t>{} : found->second;
  };
}

}  // namespace brelvix::testing::lab
