// The command bodies of the console program. Each writes its result to `out` and its error
// to `err` and returns the exit code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brelvix::cli {

int cli_serve(std::ostream& out, std::ostream& err);
int cli_stop(std::ostream& out, std::ostream& err);
int cli_scopes(std::ostream& out);
int cli_jobs(std::ostream& out);
int cli_screens(std::ostream& out);

// "http://127.0.0.1:{port}/?k={token}"
std::string cli_dashboard_url();

std::vector<std::string> cli_job_names();

}  // namespace brelvix::cli
