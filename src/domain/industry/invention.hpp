// The arithmetic of invention: the chance of one attempt, what an invented copy costs when
// the failed attempts are charged to it, what building all its runs earns, and which
// decryptor (or none) pays best per unit. Pure functions; the invention scan fills the inputs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::domain {

struct Decryptor {
  std::string_view name;  // also the key its price is looked up under
  double chance_multiplier;
  int64_t runs_modifier;
  int32_t me_modifier;  // added to the invented copy's base ME of 2
  int32_t te_modifier;  // added to the invented copy's base TE of 4
};

// In the order the decryptors are tried.
inline constexpr std::array<Decryptor, 8> DECRYPTORS = {{
    {"Accelerant Decryptor", 1.2, 1, 2, 10},
    {"Attainment Decryptor", 1.8, 4, -1, 4},
    {"Augmentation Decryptor", 0.6, 9, -2, 2},
    {"Optimized Attainment Decryptor", 1.9, 2, 1, -2},
    {"Optimized Augmentation Decryptor", 0.9, 7, 2, 0},
    {"Parity Decryptor", 1.5, 3, 1, -2},
    {"Process Decryptor", 1.1, 0, 3, 6},
    {"Symmetry Decryptor", 1.0, 2, 1, 8},
}};

struct PricedQuantity {
  int64_t quantity = 0;
  double unit_price = 0;
};

struct InventionCostInputs {
  std::vector<PricedQuantity> invention_inputs;  // consumed by every attempt (datacores, a relic)
  std::vector<PricedQuantity> product_materials;  // one run of the invented blueprint, before ME
  double base_chance = 0;
  int64_t base_runs = 0;  // runs of an invented copy before the decryptor
  int64_t units_per_run = 0;
  double estimated_item_value = 0;  // of one manufacturing run
  double invention_cost_index = 0;
  double material_factor = 1;
  double cost_factor = 1;
  double cost_index = 0;  // manufacturing
  double facility_tax = 0;
  double net_price = 0;  // one unit's sale price after fees
  int32_t science_level_1 = 0;
  int32_t science_level_2 = 0;
  int32_t encryption_level = 0;
};

struct InventionOption {
  std::optional<std::string> decryptor;  // none: no decryptor
  double chance = 0;
  int64_t runs = 0;
  double invention_cost = 0;  // per successful copy
  double material_cost = 0;  // for all runs of the copy
  double job_fee = 0;
  int64_t units = 0;
  double profit = 0;  // of the whole copy
  double profit_per_unit = 0;
  double cost_per_unit = 0;
  int32_t me = 0;
  int32_t te = 0;
};

// Levels are clamped to 0..5 and the chance to 0..1.
double invention_chance(double base_chance, int32_t science_level_1, int32_t science_level_2,
                        int32_t encryption_level, double multiplier);

// None when the attempt cannot succeed or the product makes no units. The price is ignored
// without a decryptor.
std::optional<InventionOption> evaluate_invention_option(const InventionCostInputs& inputs,
                                                         const Decryptor* decryptor, double decryptor_price);

using DecryptorPrice = std::pair<std::string, double>;

// The best profit per unit over no decryptor and every decryptor with a price above 0 (its
// first entry in the list counts); on a tie the option tried later wins.
std::optional<InventionOption> best_decryptor_option(const InventionCostInputs& inputs,
                                                     std::span<const DecryptorPrice> decryptor_prices);

}  // namespace brelvix::domain
