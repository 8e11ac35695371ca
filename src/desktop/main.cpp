#include <cstdio>
#include <cstdlib>

#include "core/sqlite_setup.hpp"
#include "desktop/log_file.hpp"
#include "desktop/run_desktop.hpp"
#include "platform/display_threads.hpp"
#include "platform/stop_removal.hpp"

int main() {
  brelvix::platform::install_stop_removal();
  brelvix::core::configure_sqlite();
  brelvix::platform::init_display_threads();
  auto result = brelvix::desktop::run_desktop();
  if (!result) brelvix::desktop::append_app_log(result.error());
  std::fflush(nullptr);
  // The server thread and its workers run until this moment: ending without static
  // destructors keeps them from meeting torn-down globals. A download still on its way gets
  // no destructor either, so its file is removed here.
  brelvix::platform::remove_files_registered_for_stop();
  std::_Exit(result ? *result : EXIT_FAILURE);
}
