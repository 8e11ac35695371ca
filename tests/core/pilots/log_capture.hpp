// Records the log lines of every logger, so tests can count warnings. One sink serves the
// whole test program, since sinks can't be taken away again.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "core/log.hpp"

namespace brelvix::testing {

class LogCapture final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static LogCapture& instance() {
    static std::shared_ptr<LogCapture> sink = [] {
      auto made = std::make_shared<LogCapture>();
      core::install_log_sink(made);
      return made;
    }();
    return *sink;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  // Lines as "target: message".
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  size_t count_containing(const std::string& text) {
    auto all = lines();
    return static_cast<size_t>(std::ranges::count_if(all, [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.push_back(std::string(msg.logger_name.data(), msg.logger_name.size()) + ": " +
                     std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

}  // namespace brelvix::testing
