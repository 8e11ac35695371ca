// Log records of the static data import, under the target "brelvix_core::sde". A program
// that registered no logger of that name drops them.
#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace brelvix::core {

inline constexpr const char* SDE_LOG_TARGET = "brelvix_core::sde";

template <class... Args>
void sde_log(spdlog::level::level_enum level, fmt::format_string<Args...> format, Args&&... args) {
  if (auto logger = spdlog::get(SDE_LOG_TARGET)) logger->log(level, format, std::forward<Args>(args)...);
}

}  // namespace brelvix::core
