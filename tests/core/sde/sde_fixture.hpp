// Shared by the static data tests: small archives read back through the import, and the log
// records of "brelvix_core::sde".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <mutex>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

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

// The archive's data, failing the test when it does not read.
inline core::SdeData read_archive_ok(const SdeArchiveBuilder& builder) {
  auto data = read_archive(builder);
  EXPECT_TRUE(data) << data.error();
  return data ? std::move(*data) : core::SdeData{};
}

// The records of "brelvix_core::sde" since the capture was made, as "{level} {message}".
// One sink serves the whole program: sinks can't be removed.
class SdeLogCapture {
 public:
  SdeLogCapture() { sink().take(); }
  std::vector<std::string> lines() {
    for (std::string& line : sink().take()) seen_.push_back(std::move(line));
    return seen_;
  }

 private:
  class Sink final : public spdlog::sinks::base_sink<std::mutex> {
   public:
    std::vector<std::string> take() {
      std::lock_guard lock(mutex_);
      return std::exchange(lines_, {});
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      if (std::string_view(msg.logger_name.data(), msg.logger_name.size()) != core::SDE_LOG_TARGET) return;
      lines_.push_back(std::string(spdlog::level::to_string_view(msg.level).data()) + " " +
                       std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

   private:
    std::vector<std::string> lines_;
  };

  static Sink& sink() {
    static std::shared_ptr<Sink> installed = [] {
      auto made = std::make_shared<Sink>();
      core::install_log_sink(made);
      return made;
    }();
    return *installed;
  }

  std::vector<std::string> seen_;
};

}  // namespace brelvix::testing
