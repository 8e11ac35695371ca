// Preferences: one JSON document per key in the app database's `settings` table, written
// compactly with object members in byte order. Features read with `pref_get`, replace with
// `pref_put`, and change a stored document with `pref_update`, which reads and writes inside
// one immediate transaction so that two quick changes never lose one.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelvix::core {

using Json = nlohmann::json;

// The stored value; none for a missing key or text that is not JSON.
std::expected<std::optional<Json>, std::string> settings_get_json(const std::filesystem::path& db_path,
                                                                  std::string_view key);
std::expected<void, std::string> settings_put_json(const std::filesystem::path& db_path, std::string_view key,
                                                   const Json& value);

// The stored text itself; none for a missing key. For readers with rules the parsed value
// can't show (a key given twice).
std::expected<std::optional<std::string>, std::string> settings_get_text(const std::filesystem::path& db_path,
                                                                         std::string_view key);

// JSON null when there is no value or anything failed.
Json pref_get(std::string_view key);
std::expected<void, std::string> pref_put(std::string_view key, const Json& value);

// Given the current document (null when none), the new one, or a refusal that stores nothing.
using PrefChange = std::function<std::expected<Json, std::string>(const Json& current)>;

// Reads, changes and writes the key in one transaction; a failed read stops with its error.
// Returns the stored document.
std::expected<Json, std::string> pref_update(std::string_view key, const PrefChange& change);
std::expected<Json, std::string> pref_update_at(const std::filesystem::path& db_path, std::string_view key,
                                                const PrefChange& change);

// The same, handing the change the stored text (none when there is no row) in place of the
// parsed document.
using PrefTextChange = std::function<std::expected<Json, std::string>(const std::optional<std::string>& stored)>;
std::expected<Json, std::string> pref_update_text(std::string_view key, const PrefTextChange& change);
std::expected<Json, std::string> pref_update_text_at(const std::filesystem::path& db_path, std::string_view key,
                                                     const PrefTextChange& change);

// Compact JSON text with members in byte order, as the settings table stores it.
std::string compact_json(const Json& value);

// While one lives on a thread, the preference writes made there are dry runs: a put succeeds
// without writing, and an update works out its change from the stored document and returns it
// unwritten. A page drawn for a HEAD request runs so, since a HEAD must never store anything.
class PrefDryRun {
 public:
  PrefDryRun();
  ~PrefDryRun();
  PrefDryRun(const PrefDryRun&) = delete;
  PrefDryRun& operator=(const PrefDryRun&) = delete;

 private:
  bool outer_;
};

}  // namespace brelvix::core
