// Small recipe books for the planetary-industry tests.
#pragma once

#include <string>
#include <vector>

#include "domain/pi/pi_recipes.hpp"

namespace brelvix::domain::testing {

inline PiSchematic schematic(int64_t id, int64_t output_id, std::vector<PiInput> inputs,
                             std::vector<std::string> pins = {"Barren"}, int64_t output_qty = 1,
                             double cycle = 3600) {
  return {"Schematic " + std::to_string(id),
          std::move(inputs),
          std::move(pins),
          id,
          cycle,
          output_id,
          output_qty};
}

// Two intermediates, each 20 per 1800 s from 3000 of one raw resource (1 and 2), and a
// product (30) of 5 per 3600 s from 40 of each intermediate (10 and 20).
inline PiRecipes two_step_chain() {
  return {
      schematic(100, 10, {{1, 3000}}, {"Barren"}, 20, 1800),
      schematic(200, 20, {{2, 3000}}, {"Barren"}, 20, 1800),
      schematic(300, 30, {{10, 40}, {20, 40}}, {"Barren"}, 5, 3600),
  };
}

}  // namespace brelvix::domain::testing
