/*
 * Lets several threads use Xlib; call it before other Xlib functions.
 */
#include "platform/display_threads.hpp"

#include <X11/Xlib.h>

namespace brelvix::platform {

void init_display_threads() { XInitThreads(); }

}  // namespace brelvix::platform
