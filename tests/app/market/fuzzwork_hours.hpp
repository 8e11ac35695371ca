// Fuzzwork's figures are cached for the whole process by the clock seam's time: a test that asks
// Fuzzwork moves its clock this far ahead, an hour past every test before it in the program, so
// none of their figures is still fresh.
#pragma once

#include <chrono>

namespace brelvix::app {

inline std::chrono::hours past_earlier_fuzzwork_answers() {
  static int tests = 0;
  return std::chrono::hours(++tests);
}

}  // namespace brelvix::app
