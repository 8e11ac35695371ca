// The process-wide cache of Fuzzwork aggregates, keyed by (station, type): each entry holds
// when it was fetched and the type's figures. It lives until the process ends and is never
// written to disk. One mutex guards it, held only while entries are read or one answer is
// stored, never across a request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/readmodel/fuzzwork_answer.hpp"

namespace brelvix::app {

// An entry is reused while it is younger than this.
inline constexpr double FUZZWORK_FRESH_SECONDS = 300;
// Stale entries are swept only once the cache holds more than this many.
inline constexpr size_t FUZZWORK_PURGE_ABOVE = 50000;

class FuzzworkCache {
 public:
  // Copies each fresh entry into `found` and returns the ids without one, in the order given.
  // Stale entries stay in place.
  std::vector<int64_t> take_fresh(int64_t station_id, std::span<const int64_t> type_ids, double now,
                                  HubAggregates& found) const;

  // Stores every member of one answer with the time `now`, replacing older entries.
  void store(int64_t station_id, std::span<const std::pair<int64_t, FuzzworkAggregate>> answer, double now);

  size_t size() const;

 private:
  struct Key {
    int64_t station_id;
    int64_t type_id;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const noexcept;
  };
  struct Entry {
    double fetched_at;
    FuzzworkAggregate aggregate;
  };

  mutable std::mutex mutex_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
};

FuzzworkCache& fuzzwork_cache();

}  // namespace brelvix::app
