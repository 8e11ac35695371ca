// The console program's entry: picks the command from the first argument, runs it, prints
// its outcome and returns the exit code (0 done, 1 failed, 2 usage error).
#pragma once

namespace brelvix::cli {

int cli_main(int argc, char** argv);

}  // namespace brelvix::cli
