// Reading the static data archive: a ZIP of JSON-lines files, each found by its exact name and
// read line by line through an 8 KiB buffer. Entry names are only looked up, never used as
// paths. Every error is "{file name}: {cause}".
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sde/sde_json.hpp"

struct zip;

namespace brelvix::core {

inline constexpr size_t SDE_READ_BUFFER = 8192;
inline constexpr std::string_view SDE_ENTRY_MISSING = "specified file not found in archive";

// Handles one line (without its line feed and a carriage return before it); an error text
// stops the reading.
using LineHandler = std::function<std::expected<void, std::string>(std::string_view line)>;

// Splits bytes fed in pieces into lines, skipping lines that are empty or only white space.
class LineSplitter {
 public:
  explicit LineSplitter(LineHandler handler) : handler_(std::move(handler)) {}
  std::expected<void, std::string> feed(std::string_view bytes);
  // Hands over a last line without a line feed.
  std::expected<void, std::string> finish();

 private:
  std::expected<void, std::string> emit(std::string_view line);
  LineHandler handler_;
  std::string pending_;
};

class SdeArchive {
 public:
  static std::expected<SdeArchive, std::string> open(const std::filesystem::path& path);
  SdeArchive(SdeArchive&& other) noexcept : zip_(std::exchange(other.zip_, nullptr)) {}
  SdeArchive& operator=(SdeArchive&&) = delete;
  SdeArchive(const SdeArchive&) = delete;
  SdeArchive& operator=(const SdeArchive&) = delete;
  ~SdeArchive();

  // Streams the entry's non-blank lines to `handler`.
  std::expected<void, std::string> for_each_line(std::string_view name, const LineHandler& handler) const;

 private:
  explicit SdeArchive(zip* archive) : zip_(archive) {}
  zip* zip_;
};

// Every non-blank line of the entry as a JSON value, in file order: for the small lookup files
// (the large ones stream through sde_element.hpp).
std::expected<std::vector<Json>, std::string> read_sde_jsonl_file(const SdeArchive& archive, std::string_view name);

// Reads the entry whole and calls `take(id, record)` for each record whose `_key` is an
// integer; records without one are skipped.
template <class Take>
std::expected<void, std::string> for_each_keyed_record(const SdeArchive& archive, std::string_view name, Take take) {
  auto values = read_sde_jsonl_file(archive, name);
  if (!values) return std::unexpected(values.error());
  for (const Json& record : *values) {
    if (auto id = sde_integer(record, "_key")) take(*id, record);
  }
  return {};
}

}  // namespace brelvix::core
