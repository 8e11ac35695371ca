// This process and others: ids, executable paths and ending a process.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace brelvix::platform {

uint32_t current_process_id();

// The executable of a running process; none when there is no such process or its path can't
// be read.
std::optional<std::filesystem::path> process_executable_path(uint32_t pid);

// Asks that one process to end. The error is the operating system's message.
std::expected<void, std::string> terminate_process(uint32_t pid);

}  // namespace brelvix::platform
