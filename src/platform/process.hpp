// This process and others: ids, executable paths and ending a process.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::platform {

uint32_t current_process_id();

// The executable of a running process; none when there is no such process or its path can't
// be read.
std::optional<std::filesystem::path> process_executable_path(uint32_t pid);

// When the process started, in the system's own ticks since boot: with the id it names one
// process for good, since ids are reused. None when there is no such process.
std::optional<uint64_t> process_start_time(uint32_t pid);

// The file name of the program a process runs: its executable's, or, for a Windows program
// run by the Wine loader, the one the loader was given as its first argument. None when the
// process can't be read.
std::optional<std::string> process_image_name(uint32_t pid);

// The rule above on what was read: the executable's file name and the raw command line
// (arguments each ending in a NUL). Windows paths split at "\" as well as "/".
std::string image_name_from_cmdline(std::string_view executable_name, std::string_view cmdline);

// Asks that one process to end. The error is the operating system's message.
std::expected<void, std::string> terminate_process(uint32_t pid);

}  // namespace brelvix::platform
