// The Updates panel: what the last check found, the release notes with the Install button,
// and the buttons that check now or turn the daily check on and off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/support/update_state.hpp"

namespace brelvix::app {

// What the panel shows, gathered before drawing.
struct UpdatesView {
  std::string_view note;
  bool has_feed = false;
  bool checks_on = true;
  std::optional<UpdateState> state;
  std::optional<domain::Release> release;
  std::optional<std::string> install_failure;  // the installer's failure note, trimmed
};

std::string render_updates_panel(const UpdatesView& view);

// The panel as this process sees it now.
std::string render_updates_page(std::string_view note);

}  // namespace brelvix::app
