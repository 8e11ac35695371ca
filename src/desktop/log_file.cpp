/*
 * Turns log records into single lines and appends them to a file in the home folder. A record
 * enters through FileLogSink::log, is dropped if its level has no word, is formatted in UTC and
 * goes to append_app_log, which start-up can also call directly. The file is opened and closed for
 * each line, so no descriptor is shared between threads.
 */
#include "desktop/log_file.hpp"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "platform/private_files.hpp"

namespace brelvix::desktop {
namespace {

// Critical and error share one word. An empty result means the level does not belong in the file,
// and FileLogSink::log relies on that to drop the record.
std::optional<std::string_view> level_word(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::critical:
    case spdlog::level::err:
      return "ERROR";
    case spdlog::level::warn:
      return "WARN";
    case spdlog::level::info:
      return "INFO";
    default:
      return std::nullopt;
  }
}

// One record must stay one line, whatever the message holds.
std::string single_line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::filesystem::path app_log_path() {
  std::filesystem::path home = core::config_read()->home_dir;
  return home / "logs" / "app.log";
}

}  // namespace

std::string format_log_record(std::chrono::system_clock::time_point at, spdlog::level::level_enum level,
                              std::string_view target, std::string_view message) {
  // Worked example: 90061 seconds is day 1, so 1970-01-02, with 3661 seconds left, which gives
  // 01:01:01.
  auto seconds = static_cast<int64_t>(base::unix_seconds(at));
  auto day = std::chrono::sys_days{std::chrono::days{seconds / 86400}};
  std::chrono::year_month_day date{day};
  int64_t of_day = seconds % 86400;
  // The "INFO" fallback matters only to direct callers, since the sink drops levels without a word
  // before formatting.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z {} {}: {}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), of_day / 3600,
                     of_day / 60 % 60, of_day % 60, level_word(level).value_or("INFO"), target, single_line(message));
}

// Line breaks are replaced here again because a bare line skips format_log_record, and a logger
// name could hold one too.
void append_app_log(std::string_view line) {
  auto path = app_log_path();
  // The log names pilots and places: its folder is this user's alone.
  (void)platform::make_private_folder(path.parent_path());
  // O_APPEND puts each write at the current end of the file. The 0600 mode applies only when this
  // call creates the file.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write of the whole line: records of concurrent threads never interleave.
  std::string record = single_line(line) + '\n';
  ssize_t written = 0;
  // A write interrupted before it wrote anything returns -1 with EINTR, so repeating it can't
  // duplicate the record.
  do {
    written = ::write(fd, record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  ::close(fd);
}

// Lets spdlog skip lower levels before it calls log.
FileLogSink::FileLogSink() { set_level(spdlog::level::info); }

void FileLogSink::log(const spdlog::details::log_msg& message) {
  // Debug and Trace stay out even when a logger's own level lets them through.
  if (!level_word(message.level)) return;
  // The stamp is read from the clock now, not from the time stored in the record. Name and payload
  // are passed with their lengths because spdlog's views need not end in a zero.
  append_app_log(format_log_record(base::clock().now(), message.level,
                                   std::string_view(message.logger_name.data(), message.logger_name.size()),
                                   std::string_view(message.payload.data(), message.payload.size())));
}

// Repeated or concurrent calls install one sink; a second would write each record twice.
void install_file_logger() {
  static std::once_flag installed;
  std::call_once(installed, [] { core::install_log_sink(std::make_shared<FileLogSink>()); });
}

}  // namespace brelvix::desktop
