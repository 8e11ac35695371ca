// How the gank watch's actions start work they don't wait for (a sweep after the settings, a
// contact apply after a never-list click): on a detached thread, whose outcome the work records
// in State itself. Tests put their own start in place, to run the work where they can see it.
#pragma once

#include <functional>

namespace brelvix::app {

using BackgroundStart = std::function<bool(std::function<void()> work)>;

// False when the work couldn't be started.
bool start_in_background(std::function<void()> work);

// None puts the detached thread back.
void install_background_start(BackgroundStart start);

}  // namespace brelvix::app
