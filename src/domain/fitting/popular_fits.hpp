// What people fly a hull with: its recent losses grouped by their fitted modules, each group
// with an example loss, its size and its median loss value, the largest groups first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/zkill_losses.hpp"

namespace brelvix::domain {

struct PopularFit {
  ZkillLoss example;
  uint64_t count = 0;
  double median_value = 0;
};

// The listing's slot groups in order: slot name prefix and label.
struct SlotGroup {
  std::string_view prefix;
  std::string_view label;
};
inline constexpr SlotGroup POPULAR_FIT_SLOT_GROUPS[] = {{"HiSlot", "High"},     {"MedSlot", "Mid"},
                                                        {"LoSlot", "Low"},      {"RigSlot", "Rigs"},
                                                        {"SubSystemSlot", "Subsystems"}, {"DroneBay", "Drones"},
                                                        {"FighterBay", "Fighters"}};

// "HiSlot:2873,2873|LoSlot:1999": the modules per kind of slot; positions, charges, drones,
// fighters and cargo play no part.
std::string popular_fit_key(const ZkillLoss& loss);

// Losses with at least one fitted module, grouped; most losses first, then the newer example.
std::vector<PopularFit> group_popular_fits(std::span<const ZkillLoss> losses);

// A loss's fit as EFT text under the given name; none when its hull is unknown.
std::optional<std::string> popular_fit_eft_text(const DogmaTables& tables, const ZkillLoss& loss, std::string_view name);

// The newest loss as the example, preferring one that shows the drones or fighters carried.
PopularFit summarise_popular_fit(std::span<const ZkillLoss> losses);

}  // namespace brelvix::domain
