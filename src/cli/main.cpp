// The console program `brelvix`: serves the dashboard to a browser and runs the maintenance
// commands.
#include "cli/dispatcher.hpp"

int main(int argc, char** argv) { return brelvix::cli::cli_main(argc, argv); }
