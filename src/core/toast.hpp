// The one way every feature raises a desktop toast: handed to the notification service and
// never waited for. A toast that can't be shown is a debug record, never the caller's error.
#pragma once

#include <string_view>

namespace brelvix::core {

// Both texts are plain: markup in them shows as typed.
void show_toast(std::string_view title, std::string_view body);

}  // namespace brelvix::core
