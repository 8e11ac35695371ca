// Log records of the static data import, under the target "brelvix_core::sde", written to
// the sinks the program installed.
#pragma once

#include <utility>

#include <fmt/format.h>

#include "core/log.hpp"

namespace brelvix::core {

inline constexpr const char* SDE_LOG_TARGET = "brelvix_core::sde";

template <class... Args>
void sde_log(spdlog::level::level_enum level, fmt::format_string<Args...> format, Args&&... args) {
  log(SDE_LOG_TARGET)->log(level, format, std::forward<Args>(args)...);
}

}  // namespace brelvix::core
