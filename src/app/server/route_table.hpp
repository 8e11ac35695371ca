// Everything the dashboard answers: every method and path with its handler, behind the guard.
#pragma once

#include "app/server/router.hpp"

namespace brelvix::app {

Router build_router();

}  // namespace brelvix::app
