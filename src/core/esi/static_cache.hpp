// static_cache.db: ESI answers kept between runs. `static` rows never expire (item types,
// structures, killmails, resolved names); `ttl` rows carry an expiry chosen by the feature
// that owns their key prefix. The handle holds only the path; each operation takes a
// connection of its own, kept open for the next one afterwards, so any thread and both programs
// may use the file at once.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_error.hpp"
#include "core/sqlite_pool.hpp"

namespace brelvix::core {

class EsiClient;

class StaticCacheDb {
 public:
  // Creates the folder and the schema; failures are left for later operations to meet.
  static StaticCacheDb open(std::filesystem::path path);

  // Read-write, created with its tables when missing, 30-second busy timeout; kept for the next
  // operation once dropped, until the file is replaced or removed. The error is SQLite's.
  std::expected<PooledDatabase, std::string> connect() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit StaticCacheDb(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

using StaticCachePairs = std::vector<std::pair<std::string, nlohmann::json>>;

// The cache at the configuration's `cache_path`.
StaticCacheDb open_static_cache();

// Connections taken to the cache file so far: how a page's reads of the cache are counted.
uint64_t static_cache_connections();

// The `static` rows found; a body that isn't JSON reads as null. Never fails: what can't be
// read is absent.
std::map<std::string, nlohmann::json> static_get_many(const StaticCacheDb& cache, const std::vector<std::string>& keys);
std::optional<nlohmann::json> static_get(const StaticCacheDb& cache, const std::string& key);

// Each pair is its own statement; the rows before a failure stay.
std::expected<void, std::string> static_put_many(const StaticCacheDb& cache, const StaticCachePairs& pairs);

// One connection's reads and writes of `static` rows as their stored text, for a caller that
// goes through many rows at once and reads the bodies its own way; statements are reused.
class StaticRows {
 public:
  static std::expected<StaticRows, std::string> open(const StaticCacheDb& cache);
  StaticRows(StaticRows&&) noexcept;
  StaticRows& operator=(StaticRows&&) noexcept;
  ~StaticRows();

  // None for a missing row or one that can't be read.
  std::optional<std::string> find(const std::string& key);
  // Replaces the row; the body must be JSON text.
  std::expected<void, std::string> put(const std::string& key, std::string_view body);

 private:
  struct Statements;
  explicit StaticRows(std::unique_ptr<Statements> statements);
  std::unique_ptr<Statements> statements_;
};

// The stored body of the ESI path, else one GET whose body is kept for good.
std::expected<nlohmann::json, EsiError> static_get_or_fetch(const StaticCacheDb& cache, const EsiClient& client,
                                                            std::string_view path);

// A value whose expiry lies strictly after now; none for a missing or stale row.
std::expected<std::optional<nlohmann::json>, std::string> ttl_get(const StaticCacheDb& cache, const std::string& key);
std::expected<void, std::string> ttl_put(const StaticCacheDb& cache, const std::string& key,
                                         const nlohmann::json& value, double ttl_seconds);

}  // namespace brelvix::core
