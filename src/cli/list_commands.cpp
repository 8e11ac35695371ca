/*
 * Prints the sign-in scopes, the job ids of JOB_TABLE, and the path and title of each NAV_TABLE
 * entry with a tab between them; these commands have no error outcome and return 0.
 */
#include "app/server/job_table.hpp"
#include "app/server/nav_table.hpp"
#include "cli/commands.hpp"
#include "core/sso_scopes.hpp"

namespace brelvix::cli {

std::vector<std::string> cli_job_names() {
  std::vector<std::string> names;
  for (const app::Job& job : app::JOB_TABLE) names.emplace_back(job.id);
  return names;
}

int cli_scopes(std::ostream& out) {
  out << core::sso_scopes() << "\n";
  return 0;
}

int cli_jobs(std::ostream& out) {
  for (const std::string& name : cli_job_names()) out << name << "\n";
  return 0;
}

int cli_screens(std::ostream& out) {
  for (const app::NavEntry& entry : app::NAV_TABLE) out << entry.path << "\t" << entry.title << "\n";
  return 0;
}

}  // namespace brelvix::cli
