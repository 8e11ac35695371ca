/*
 * Keeps aggregates in one hash map under a mutex. A lookup calls take_fresh to split its ids into
 * hits and ids to fetch, fetches without the lock, then hands each answer to store. Two lookups
 * may therefore fetch the same id at once; the later store replaces the earlier.
 */
#include "app/readmodel/fuzzwork_cache.hpp"

#include <functional>

namespace brelvix::app {

// The unsigned product wraps without harm, and a collision costs only time, since Key equality
// compares both ids.
size_t FuzzworkCache::KeyHash::operator()(const Key& key) const noexcept {
  // Type ids are small and dense; mixing the station in keeps the five hubs apart.
  uint64_t mixed = static_cast<uint64_t>(key.type_id) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(key.station_id);
  return std::hash<uint64_t>{}(mixed);
}

std::vector<int64_t> FuzzworkCache::take_fresh(int64_t station_id, std::span<const int64_t> type_ids, double now,
                                               HubAggregates& found) const {
  std::vector<int64_t> missing;
  std::lock_guard lock(mutex_);
  for (int64_t type_id : type_ids) {
    auto it = entries_.find(Key{station_id, type_id});
    // At an age of 299 seconds an entry is reused; at exactly 300 its id counts as missing.
    if (it != entries_.end() && now - it->second.fetched_at < FUZZWORK_FRESH_SECONDS) {
      found.insert_or_assign(type_id, it->second.aggregate);
    } else {
      missing.push_back(type_id);
    }
  }
  return missing;
}

void FuzzworkCache::store(int64_t station_id, std::span<const std::pair<int64_t, FuzzworkAggregate>> answer,
                          double now) {
  std::lock_guard lock(mutex_);
  // The sweep comes before the inserts and spares fresh entries, so the threshold is no hard cap
  // on the size.
  if (entries_.size() > FUZZWORK_PURGE_ABOVE) {
    std::erase_if(entries_, [now](const auto& item) { return now - item.second.fetched_at >= FUZZWORK_FRESH_SECONDS; });
  }
  for (const auto& [type_id, aggregate] : answer) {
    entries_.insert_or_assign(Key{station_id, type_id}, Entry{now, aggregate});
  }
}

size_t FuzzworkCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

FuzzworkCache& fuzzwork_cache() {
  static FuzzworkCache cache;
  return cache;
}

}  // namespace brelvix::app
