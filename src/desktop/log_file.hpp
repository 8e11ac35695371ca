// The desktop program's log: `logs/app.log` in the home folder, one line a record, Info and
// above. Every subsystem's records reach it through the logging facade once start-up has
// installed the sink; start-up's own final sentence goes in as a bare line.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/sinks/sink.h>

namespace brelvix::desktop {

// "2026-03-04 05:06:07Z INFO target: message": UTC, the seconds truncated, a time before 1970
// as 1970-01-01 00:00:00. Line breaks inside the message become blanks.
std::string format_log_record(std::chrono::system_clock::time_point at, spdlog::level::level_enum level,
                              std::string_view target, std::string_view message);

// Appends the line and its line feed in one write; any failure loses the line silently.
void append_app_log(std::string_view line);

// The facade's sink: Error, Warn and Info records, stamped with the system clock.
class FileLogSink final : public spdlog::sinks::sink {
 public:
  FileLogSink();
  void log(const spdlog::details::log_msg& message) override;
  void flush() override {}
  void set_pattern(const std::string&) override {}
  void set_formatter(std::unique_ptr<spdlog::formatter>) override {}
};

// Installs the sink for every logger of the process, once.
void install_file_logger();

}  // namespace brelvix::desktop
