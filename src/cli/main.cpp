// The console program `brelvix`: serves the dashboard to a browser and runs the maintenance
// commands.
#include "cli/dispatcher.hpp"
#include "core/sqlite_setup.hpp"
#include "platform/stop_removal.hpp"

int main(int argc, char** argv) {
  brelvix::platform::install_stop_removal();
  brelvix::core::configure_sqlite();
  return brelvix::cli::cli_main(argc, argv);
}
