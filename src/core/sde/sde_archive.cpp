#include "core/sde/sde_archive.hpp"

#include <zip.h>

#include <memory>

#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::core {

std::expected<void, std::string> LineSplitter::emit(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (base::trim(line).empty()) return {};
  // Bytes that are not UTF-8 are left to the JSON parser, which rejects them in and out of strings.
  return handler_(line);
}

std::expected<void, std::string> LineSplitter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      return {};
    }
    std::expected<void, std::string> handled;
    if (pending_.empty()) {
      handled = emit(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      handled = emit(pending_);
      pending_.clear();
    }
    if (!handled) return handled;
    bytes.remove_prefix(end + 1);
  }
  return {};
}

std::expected<void, std::string> LineSplitter::finish() {
  std::string last = std::move(pending_);
  pending_.clear();
  return emit(last);
}

std::expected<SdeArchive, std::string> SdeArchive::open(const std::filesystem::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(fmt::format("{}: {}", path.filename().string(), message));
  }
  return SdeArchive(archive);
}

SdeArchive::~SdeArchive() {
  if (zip_) zip_discard(zip_);
}

std::expected<void, std::string> SdeArchive::for_each_line(std::string_view name, const LineHandler& handler) const {
  auto fail = [&](std::string_view cause) { return std::unexpected(fmt::format("{}: {}", name, cause)); };
  std::string entry(name);
  zip_int64_t index = zip_name_locate(zip_, entry.c_str(), 0);
  if (index < 0) return fail(SDE_ENTRY_MISSING);
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0),
                                                          &zip_fclose);
  if (!file) return fail(zip_strerror(zip_));
  LineSplitter lines(handler);
  char buffer[SDE_READ_BUFFER];
  while (true) {
    zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) return fail(zip_file_strerror(file.get()));
    if (got == 0) break;
    if (auto fed = lines.feed(std::string_view(buffer, static_cast<size_t>(got))); !fed) return fail(fed.error());
  }
  if (auto last = lines.finish(); !last) return fail(last.error());
  return {};
}

std::expected<std::vector<Json>, std::string> read_sde_jsonl_file(const SdeArchive& archive, std::string_view name) {
  std::vector<Json> values;
  auto read = archive.for_each_line(name, [&](std::string_view line) -> std::expected<void, std::string> {
    auto value = parse_sde_line(line);
    if (!value) return std::unexpected(value.error());
    values.push_back(std::move(*value));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return values;
}

}  // namespace brelvix::core
