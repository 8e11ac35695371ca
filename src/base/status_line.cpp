/*
 * Keeps one text behind a mutex: setting replaces it under the lock, and reading returns a copy,
 * so callers hold no reference to shared storage.
 */
#include "base/status_line.hpp"

#include <mutex>

namespace brelvix::base {
namespace {

std::mutex status_mutex;
std::string status_text;

}  // namespace

void ui_status_set(std::string text) {
  std::lock_guard lock(status_mutex);
  status_text = std::move(text);
}

void ui_status_set_text(std::string_view text) { ui_status_set(std::string(text)); }

std::string ui_status_get() {
  std::lock_guard lock(status_mutex);
  return status_text;
}

}  // namespace brelvix::base
