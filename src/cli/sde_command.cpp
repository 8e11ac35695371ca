#include <fmt/format.h>

#include "cli/commands.hpp"
#include "core/sde/star_map_update.hpp"

namespace brelvix::cli {

int cli_sde(bool force, std::ostream& out, std::ostream& err) {
  auto update = core::run_star_map_update(force);
  if (!update) {
    err << update.error() << "\n";
    return 1;
  }
  // A forced download that failed is a failure even when an older map stays in place; the
  // player asked for a fresh one and must not be told it worked.
  if (force && update->failure) {
    err << "SDE map update failed: " << *update->failure << "\n";
    if (update->build) err << fmt::format("The star map in place (build {}) stays.\n", *update->build);
    return 1;
  }
  if (!update->build) {
    err << "SDE not loaded.\n";
    return 1;
  }
  out << fmt::format("\nSDE build {}\n", *update->build);
  return 0;
}

}  // namespace brelvix::cli
