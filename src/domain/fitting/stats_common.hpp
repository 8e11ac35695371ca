// What the fit figures share: the attribute and effect ids they read, how a weapon is told
// from other modules, and how drones are picked within the pilot's drone limits.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "domain/fitting/dogma_fit.hpp"

namespace brelvix::domain::stats {

inline constexpr int64_t CPU_NEED = 50, POWER_NEED = 30, CALIBRATION_COST = 1153;
inline constexpr int64_t CPU_OUTPUT = 48, POWER_OUTPUT = 11, CALIBRATION_OUTPUT = 1132;
inline constexpr int64_t CYCLE_TIME = 51, DAMAGE_MULTIPLIER = 64, MISSILE_DAMAGE_MULTIPLIER = 212;
inline constexpr int64_t EM_DAMAGE = 114, THERMAL_DAMAGE = 118, KINETIC_DAMAGE = 117, EXPLOSIVE_DAMAGE = 116;
inline constexpr int64_t DRONE_BANDWIDTH_USED = 1272, DRONE_BANDWIDTH = 1271, MAX_ACTIVE_DRONES = 352;
inline constexpr int64_t CAPACITOR_NEED = 6, DURATION = 73;
inline constexpr int64_t CAPACITOR_CAPACITY = 482, RECHARGE_TIME = 55;
inline constexpr int64_t MAX_VELOCITY = 37, MASS = 4, SIGNATURE_RADIUS = 552, AGILITY = 70;
inline constexpr int64_t MASS_ADDITION = 796, SPEED_FACTOR = 20, SPEED_BOOST_FACTOR = 567,
                         SIGNATURE_RADIUS_BONUS = 554;
inline constexpr int64_t ARMOR_REPAIR = 84, SHIELD_BOOST = 68, HULL_REPAIR = 83, MINING_AMOUNT = 77;
inline constexpr int64_t SHIELD_RECHARGE_TIME = 479;
inline constexpr int64_t OPTIMAL_RANGE = 54, FALLOFF = 158;
inline constexpr int64_t MISSILE_VELOCITY = 37, FLIGHT_TIME = 281;
inline constexpr int64_t WARP_SCRAMBLE_STRENGTH = 103;

inline constexpr int64_t MICROWARPDRIVE_EFFECT = 6730, AFTERBURNER_EFFECT = 6731;

enum class WeaponKind { none, turret, launcher };
WeaponKind weapon_kind(const DogmaTables& tables, int64_t type_id);

inline bool is_active(uint8_t state) { return state == STATE_ACTIVE || state == STATE_OVERHEATED; }

// The four damages of an item (a charge or a drone), in the order EM, thermal, kinetic,
// explosive.
std::array<double, 4> damages(const DogmaFit& dogma, size_t item);

struct DroneCandidate {
  double value = 0;  // what the drone is picked for: damage or ore per second
  double bandwidth = 0;
};

// How many drones the pilot may have out at once.
uint64_t active_drone_limit(const DogmaFit& dogma);

// The best drones first, skipping any that no longer fit the bandwidth, until the pilot's
// maximum of active drones is reached; the indices of the chosen candidates in pick order.
std::vector<size_t> pick_drones(const DogmaFit& dogma, std::span<const DroneCandidate> candidates);

}  // namespace brelvix::domain::stats
