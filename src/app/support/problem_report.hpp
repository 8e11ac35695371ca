// The problem report the player copies when asking for help: the installation's state and
// the last log lines, with pilots, e-mails, private words, profile paths and tokens taken out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelvix::app {

inline constexpr size_t REPORT_LOG_LINES = 200;

// Never fails: a source that can't be read gives its fixed text.
std::string build_problem_report();

// The last `count` lines of a log text, joined by line feeds; "(no log yet)" when none.
std::string log_tail(std::string_view log, size_t count);

// The kernel's name and release ("Linux 6.1.0"), "unknown" when they can't be had.
std::string operating_system_text();

}  // namespace brelvix::app
