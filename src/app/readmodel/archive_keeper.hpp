// Figures worked out from an archive in the app database, kept in memory for as long as the
// archive stands where it stood when they were read, so that a render with nothing new reads
// only the archive's marker. One value is worked out at a time: renders that find the same
// change together wait for the first and take what it kept. One value is kept per database
// file (a newer marker or day leaves the older value of no use), for the last few files.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <SQLiteCpp/Transaction.h>

#include "app/readmodel/archive_marker.hpp"
#include "core/app_db.hpp"

namespace brelvix::app {

template <class Key, class Value>
class ArchiveKeeper {
 public:
  using Kept = std::shared_ptr<const Value>;

  explicit ArchiveKeeper(std::string_view archive) : archive_(archive) {}

  // The value kept for `key` at the archive's marker; else `make(db)`, which returns
  // std::expected<Value, std::string>, kept under the marker read in the same transaction as
  // its rows. With no marker to read, the value is made and not kept.
  template <class Make>
  std::expected<Kept, std::string> get(core::AppDb& db, const Key& key, Make make) {
    const std::string file = db.getFilename();
    if (auto marker = read_archive_marker(db, archive_)) {
      if (Kept kept = find(file, *marker, key)) return kept;
    }
    std::scoped_lock one_at_a_time(making_);
    try {
      SQLite::Transaction snapshot(db, SQLite::TransactionBehavior::DEFERRED);
      auto marker = read_archive_marker(db, archive_);
      if (marker) {
        if (Kept kept = find(file, *marker, key)) return kept;
      }
      made_.fetch_add(1, std::memory_order_relaxed);
      auto made = make(db);
      if (!made) return std::unexpected(std::move(made.error()));
      auto value = std::make_shared<const Value>(std::move(*made));
      if (marker) keep({file, *marker, key, value});
      return value;
    } catch (const std::exception& e) {
      return std::unexpected(std::string(e.what()));
    }
  }

  // Values this keeper has worked out so far: how tests and benchmarks tell a kept value from
  // a fresh one.
  uint64_t made() const { return made_.load(std::memory_order_relaxed); }

 private:
  static constexpr size_t KEPT = 4;

  struct Entry {
    std::string file;
    ArchiveMarker marker;
    Key key;
    Kept value;
  };

  Kept find(const std::string& file, const ArchiveMarker& marker, const Key& key) const {
    std::scoped_lock lock(entries_mutex_);
    for (const Entry& entry : entries_) {
      if (entry.marker == marker && entry.file == file && entry.key == key) return entry.value;
    }
    return nullptr;
  }

  void keep(Entry entry) {
    std::scoped_lock lock(entries_mutex_);
    std::erase_if(entries_, [&](const Entry& old) { return old.file == entry.file; });
    entries_.push_front(std::move(entry));
    if (entries_.size() > KEPT) entries_.pop_back();
  }

  const std::string archive_;
  mutable std::mutex entries_mutex_;
  std::deque<Entry> entries_;
  std::mutex making_;
  std::atomic<uint64_t> made_{0};
};

}  // namespace brelvix::app
