// Peak heap of a benchmark step: the program's global operator new and delete are replaced
// (heap_meter.cpp) to count the bytes in use, so a step can report the most it needed beyond
// what was in use when it started.
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace brelvix::bench {

class PeakHeap {
 public:
  // Starts counting the peak from the bytes in use now.
  PeakHeap();

  // Bytes at the peak since the start, beyond those in use at the start.
  int64_t bytes_beyond_start() const;
  // Bytes in use now beyond those in use at the start: what the step kept.
  int64_t bytes_in_use_beyond_start() const;

  // Adds the figure as the counter "peak_heap_MiB".
  void report(benchmark::State& state) const;

 private:
  int64_t baseline_;
};

}  // namespace brelvix::bench
