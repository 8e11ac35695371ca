/*
 * Builds the values of failed calls and their display text: plain and down leave the status at 0,
 * and down also sets the flag that makes display_text return the message alone.
 */
#include "core/esi/esi_error.hpp"

#include <utility>

#include <fmt/format.h>

namespace brelvix::core {

EsiError EsiError::make(uint16_t status, std::string path, std::string message) {
  return EsiError{std::move(path), std::move(message), status};
}

EsiError EsiError::plain(std::string path, std::string message) { return make(0, std::move(path), std::move(message)); }

EsiError EsiError::down(std::string path, std::string sentence) {
  return EsiError{std::move(path), std::move(sentence), 0, true};
}

std::string EsiError::display_text() const {
  if (esi_down) return message;
  return fmt::format("ESI {} on {}: {}", status, path, message);
}

}  // namespace brelvix::core
