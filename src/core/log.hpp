// Loggers by target ("brelvix", "brelvix_core::sde", …). A logger writes to the sinks the
// program installed; the console program installs none, so its records are dropped.
#pragma once

#include <memory>
#include <string_view>

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

namespace brelvix::core {

// The logger of a target, made on first use with the installed sinks.
std::shared_ptr<spdlog::logger> log(std::string_view target);

// Adds a sink to every logger, present and future.
void install_log_sink(std::shared_ptr<spdlog::sinks::sink> sink);

}  // namespace brelvix::core
