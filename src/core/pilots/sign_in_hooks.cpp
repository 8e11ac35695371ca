/*
 * Keeps two process-wide callbacks behind one mutex, so that core can reach the desktop window and
 * the settings save without depending on the code above it. Installing replaces the earlier
 * callback.
 */
#include "core/pilots/sign_in_hooks.hpp"

#include <mutex>

namespace brelvix::core {
namespace {

std::mutex hooks_mutex;
DesktopNavigator desktop_navigator;
EveApplicationSaver eve_application_saver;

}  // namespace

void install_desktop_navigator(DesktopNavigator navigator) {
  std::lock_guard lock(hooks_mutex);
  desktop_navigator = std::move(navigator);
}

void navigate_desktop_window(std::string_view path) {
  DesktopNavigator navigator;
  {
    // The hook is copied under the lock and called after it is released; a hook that itself
    // installs one would otherwise deadlock on the mutex.
    std::lock_guard lock(hooks_mutex);
    navigator = desktop_navigator;
  }
  if (navigator) navigator(path);
}

void install_eve_application_saver(EveApplicationSaver saver) {
  std::lock_guard lock(hooks_mutex);
  eve_application_saver = std::move(saver);
}

EveApplicationOutcome save_eve_application_settings(std::string_view client_id, std::string_view contact,
                                                    std::string_view callback_url) {
  EveApplicationSaver saver;
  {
    std::lock_guard lock(hooks_mutex);
    saver = eve_application_saver;
  }
  if (!saver) return {true, "Saving the EVE application is not available in this program."};
  return saver(client_id, contact, callback_url);
}

}  // namespace brelvix::core
