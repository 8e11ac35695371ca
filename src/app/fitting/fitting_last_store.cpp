/*
 * Stores the last posted fit as one settings value: loading parses what is there, and saving
 * builds the next value from the current one inside the update callback, so the merge sees what it
 * replaces.
 */
#include "app/fitting/fitting_last_store.hpp"

#include "core/settings.hpp"

namespace brelvix::app {

domain::FittingLast load_fitting_last() {
  return domain::read_fitting_last_value(core::pref_get(domain::FITTING_LAST_KEY));
}

domain::FitTabOptions read_fitting_last() { return load_fitting_last().options; }

std::expected<void, std::string> save_fitting_last(const domain::FitCalcForm& form) {
  auto stored = core::pref_update(domain::FITTING_LAST_KEY, [&form](const core::Json& current) {
    return std::expected<core::Json, std::string>(domain::next_fitting_last(current, form));
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

}  // namespace brelvix::app
