// What the sign-in needs from the programs above core: moving the desktop window to a page,
// and saving the EVE application settings (the dashboard's EVE access action). The program
// or the server start installs them; without one, the navigation does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brelvix::core {

using DesktopNavigator = std::function<void(std::string_view path)>;
void install_desktop_navigator(DesktopNavigator navigator);
void navigate_desktop_window(std::string_view path);

struct EveApplicationOutcome {
  bool failed = false;
  std::string message;
};
using EveApplicationSaver =
    std::function<EveApplicationOutcome(std::string_view client_id, std::string_view contact, std::string_view callback_url)>;
void install_eve_application_saver(EveApplicationSaver saver);
// The installed saver's outcome; a failure when none is installed.
EveApplicationOutcome save_eve_application_settings(std::string_view client_id, std::string_view contact,
                                                    std::string_view callback_url);

}  // namespace brelvix::core
