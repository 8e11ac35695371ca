// One ship fitting as every fitting screen works on it: a hull, its modules with their states
// and loaded charges, implants, drones and the pilot's skills; and what a fit is for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct FitActivity {
  enum Value : uint8_t { pve = 0, pvp = 1, mining = 2 };
  Value value = pve;

  // Exactly "pve", "pvp" or "mining"; anything else (such as "auto") is none.
  static std::optional<FitActivity> parse(std::string_view text);
  std::string_view text() const;
  friend bool operator==(FitActivity, FitActivity) = default;
};

enum ModuleState : uint8_t { STATE_OFFLINE = 0, STATE_ONLINE = 1, STATE_ACTIVE = 2, STATE_OVERHEATED = 3 };

struct FitModule {
  int64_t type_id = 0;
  uint8_t state = STATE_ONLINE;
  std::optional<int64_t> charge;
  friend bool operator==(const FitModule&, const FitModule&) = default;
};

struct FitDrone {
  int64_t type_id = 0;
  bool active = true;
  friend bool operator==(const FitDrone&, const FitDrone&) = default;
};

struct Fit {
  int64_t ship_type_id = 0;
  std::vector<FitModule> modules;  // a module's index is its identity for upgrades
  std::vector<int64_t> implants;
  std::vector<FitDrone> drones;       // one entry per drone
  std::map<int64_t, int32_t> skills;  // skill type id -> the pilot's level; absent is untrained
  friend bool operator==(const Fit&, const Fit&) = default;

  // Copies with other modules; states and charges stay.
  Fit with_module_type_at(size_t index, int64_t type_id) const;  // `index` must be valid
  // The first `count` modules of type `from`, in module order.
  Fit with_module_type_replaced(int64_t from, int64_t to, size_t count) const;
  // Without the modules at `removed`, with one more online module of `type_id` at the end.
  Fit with_module_added(int64_t type_id, std::span<const size_t> removed) const;
};

// The indices of the modules of one type, ascending.
std::vector<size_t> list_module_slots_of_type(const Fit& fit, int64_t type_id);

}  // namespace brelvix::domain
