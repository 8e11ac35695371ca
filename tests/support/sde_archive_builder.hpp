// Static data archives for tests and benchmarks: a small one made of the lines a test gives
// (every other file of the export present and empty), and a full-size synthetic one with the
// real file set and realistic record shapes, the static-data import's benchmark archive.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brelvix::testing {

// The 21 JSON-lines files the import reads.
extern const std::vector<std::string> SDE_FILE_NAMES;

class SdeArchiveBuilder {
 public:
  SdeArchiveBuilder();
  // Replaces the file's content with the lines, each followed by a line feed.
  SdeArchiveBuilder& lines(const std::string& name, const std::vector<std::string>& lines);
  // Replaces the file's content with the bytes as given.
  SdeArchiveBuilder& raw(const std::string& name, std::string bytes);
  SdeArchiveBuilder& remove(const std::string& name);
  // Writes the ZIP; throws std::runtime_error on failure.
  void write(const std::filesystem::path& zip_path) const;

 private:
  std::map<std::string, std::string> files_;
};

struct SyntheticSdeSize {
  size_t types = 50000;
  size_t fitting_share_percent = 80;  // of the types, in dogma categories with dogma records
  size_t dogma_attributes_per_type = 40;
  size_t systems = 8000;
  size_t planets_per_system = 8;
  size_t agents = 10000;
  size_t blueprints = 5000;
};

struct SyntheticSdeCounts {
  size_t types = 0;
  size_t dogma_lines = 0;
  size_t systems = 0;
  size_t gates = 0;
  size_t planets = 0;
  uint64_t unpacked_bytes = 0;
  uint64_t dogma_bytes = 0;
};

// Writes the archive through files in `scratch_dir`, so that memory stays small however large
// the archive is. The content is the same for the same size.
SyntheticSdeCounts write_synthetic_sde_archive(const std::filesystem::path& zip_path,
                                               const std::filesystem::path& scratch_dir,
                                               const SyntheticSdeSize& size = {});

}  // namespace brelvix::testing
