// Shared by the static data tests: small archives read back through the import, and the log
// records of "brelvix_core::sde".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_log.hpp"
#include "core/sde/sde_zip.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {

// Writes the builder's archive to a fresh folder and opens it.
class ArchiveFile {
 public:
  explicit ArchiveFile(const SdeArchiveBuilder& builder) : dir_(make_temp_dir("brelvix-sde-")) {
    builder.write(path());
  }
  ~ArchiveFile() { std::filesystem::remove_all(dir_); }
  std::filesystem::path path() const { return dir_ / "sde.zip"; }
  core::SdeArchive open() const { return std::move(core::SdeArchive::open(path()).value()); }

 private:
  std::filesystem::path dir_;
};

inline std::expected<core::SdeData, std::string> read_archive(const SdeArchiveBuilder& builder) {
  ArchiveFile file(builder);
  return core::read_sde_zip(file.open());
}

// Records what the import logs while it lives.
class SdeLogCapture {
 public:
  SdeLogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    spdlog::drop(core::SDE_LOG_TARGET);
    auto logger = std::make_shared<spdlog::logger>(core::SDE_LOG_TARGET, sink_);
    logger->set_pattern("%l %v");
    spdlog::register_logger(logger);
  }
  ~SdeLogCapture() { spdlog::drop(core::SDE_LOG_TARGET); }
  std::vector<std::string> lines() const {
    std::vector<std::string> lines = sink_->last_formatted();
    for (std::string& line : lines) {
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    }
    return lines;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace brelvix::testing
