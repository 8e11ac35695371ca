// The Lab tab's body: a hull's starting setup on plain Tech II beside every faction's
// Synchronizer set, with what it takes to make each fit, its cost at the hub, whether the pilot
// can fly it and a button that opens any column in the Fit tab.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/lab_table.hpp"

namespace brelvix::app {

// One starting setup the form offers: an own ship, the Fit tab's fit or a popular fit (whose
// text the table finds from its key).
struct LabSetup {
  std::string key;
  std::string label;  // plain text
  std::optional<std::string> eft;
};

inline constexpr std::array<std::string_view, 15> LAB_AID_IMPLANT_NAMES = {
    "Inherent Implants 'Squire' Power Grid Management EG-601",
    "Inherent Implants 'Squire' Power Grid Management EG-602",
    "Inherent Implants 'Squire' Power Grid Management EG-603",
    "Inherent Implants 'Squire' Power Grid Management EG-604",
    "Inherent Implants 'Squire' Power Grid Management EG-605",
    "Inherent Implants 'Squire' Power Grid Management EG-606",
    "Zainou 'Gypsy' CPU Management EE-601",
    "Zainou 'Gypsy' CPU Management EE-602",
    "Zainou 'Gypsy' CPU Management EE-603",
    "Zainou 'Gypsy' CPU Management EE-604",
    "Zainou 'Gypsy' CPU Management EE-605",
    "Zainou 'Gypsy' CPU Management EE-606",
    "Vigilant Tyrannos 'Xyston' Synchronization Rigging SY-1020",
    "Genolution Core Augmentation CA-1",
    "Genolution Core Augmentation CA-2",
};
inline constexpr std::array<std::string_view, 2> LAB_AID_MODULE_NAMES = {"Reactor Control Unit II", "Co-Processor II"};

// By activity: pve, pvp, mining.
inline constexpr std::array<std::string_view, 3> LAB_ACTIVITY_TITLES = {"PvE (missions, ratting, sites)", "PvP",
                                                                        "Mining"};
inline constexpr std::array<std::string_view, 3> LAB_ACTIVITY_WEIGHTS = {
    "35% DPS, 35% repairs per second (resists included), 15% capacitor, 15% weapon range",
    "30% EHP, 30% DPS, 15% speed, 10% align time, 10% weapon range, 5% signature",
    "70% mining yield, 20% EHP, 10% align time"};

// The HTML of the table and its note, or the player's sentence why there is none.
std::expected<std::string, std::string> render_fitting_lab(const domain::DogmaTables& tables,
                                                           const domain::LabForm& form,
                                                           std::span<const LabSetup> setups);

// The type itself when it is Tech II, else its first Tech II version; none without one.
std::optional<int64_t> tech2_version_of(const domain::DogmaTables& tables, int64_t type_id);
// The type's variation parent, else the type.
int64_t base_version_of(const domain::DogmaTables& tables, int64_t type_id);

// One "Open" form per column, posting its fit and the form's pilot to the Fit tab.
std::vector<std::string> render_lab_variant_buttons(const domain::DogmaTables& tables, const domain::LabForm& form,
                                                    std::span<const domain::LabColumn> columns);

}  // namespace brelvix::app
