/*
 * Keeps one logger per target name and one list of sinks behind a single mutex. A new logger
 * copies the list and a new sink is added to the existing loggers, so the order of the two calls
 * doesn't matter.
 */
#include "core/log.hpp"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace brelvix::core {
namespace {

std::mutex log_mutex;
std::vector<std::shared_ptr<spdlog::sinks::sink>> installed_sinks;
// std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;

}  // namespace

std::shared_ptr<spdlog::logger> log(std::string_view target) {
  std::lock_guard lock(log_mutex);
  auto it = loggers.find(target);
  if (it != loggers.end()) return it->second;
  auto logger = std::make_shared<spdlog::logger>(std::string(target), installed_sinks.begin(), installed_sinks.end());
  logger->set_level(spdlog::level::info);
  loggers.emplace(std::string(target), logger);
  return logger;
}

void install_log_sink(std::shared_ptr<spdlog::sinks::sink> sink) {
  std::lock_guard lock(log_mutex);
  installed_sinks.push_back(sink);
  for (auto& [name, logger] : loggers) logger->sinks().push_back(sink);
}

}  // namespace brelvix::core
