/*
 * Counts the heap bytes in use by replacing the global new and delete. Each allocation raises an
 * atomic total and, if needed, the peak; each release lowers the total. A `PeakHeap` resets the
 * shared peak when it is built, so measurements must not overlap.
 */
#include "heap_meter.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> heap_now{0};
std::atomic<int64_t> heap_peak{0};

void note_allocation(void* p) {
  auto size = static_cast<int64_t>(malloc_usable_size(p));
  int64_t now = heap_now.fetch_add(size) + size;
  int64_t peak = heap_peak.load();
  // A failed exchange reloads `peak`, so the loop ends once another thread has stored a higher
  // one.
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// The replaced pair is malloc and free underneath; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  note_allocation(p);
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  // The size has to be read before the block is freed.
  heap_now.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
  std::free(p);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace brelvix::bench {

PeakHeap::PeakHeap() : baseline_(heap_now.load()) { heap_peak.store(baseline_); }

int64_t PeakHeap::bytes_beyond_start() const { return heap_peak.load() - baseline_; }

int64_t PeakHeap::bytes_in_use_beyond_start() const { return heap_now.load() - baseline_; }

void PeakHeap::report(benchmark::State& state) const {
  state.counters["peak_heap_MiB"] = static_cast<double>(bytes_beyond_start()) / (1024.0 * 1024.0);
}

}  // namespace brelvix::bench
