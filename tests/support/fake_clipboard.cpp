/*
 * Writes a shell script into a temporary folder and puts that folder first on PATH. The script
 * appends its arguments and its input to two files, which are split back into records when a test
 * asks.
 */
#include "support/fake_clipboard.hpp"

#include <cstdlib>
#include <fstream>

#include "support/temp_home.hpp"

namespace brelvix::testing {
namespace {

// The log's records end with a NUL byte, which no copied text holds.
std::vector<std::string> records(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> found;
  // An empty copy still counts: its lone NUL byte yields one empty record.
  for (std::string record; std::getline(in, record, '\0');) found.push_back(record);
  return found;
}

}  // namespace

FakeClipboard::FakeClipboard(std::string_view script, std::string_view tool)
    : folder_(make_temp_dir("brelvix-clipboard-")) {
  std::filesystem::path program = folder_ / std::string(tool);
  {
    // The inner block closes the stream, so the script is complete and no longer open for writing
    // when it is started.
    std::ofstream out(program);
    out << "#!/bin/sh\n"
        << "dir='" << folder_.string() << "'\n"
        << "printf '%s\\n' \"$@\" >> \"$dir/arguments\"; printf '\\0' >> \"$dir/arguments\"\n"
        << "cat >> \"$dir/copies\"; printf '\\0' >> \"$dir/copies\"\n"
        << script << "\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  std::string path = folder_.string() + ":" + (old_path ? old_path : "/usr/bin:/bin");
  path_ = std::make_unique<ScopedEnv>("PATH", path.c_str());
}

FakeClipboard::~FakeClipboard() {
  // PATH is restored first, so it does not go on naming a deleted folder.
  path_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> FakeClipboard::copies() const { return records(folder_ / "copies"); }

std::vector<std::string> FakeClipboard::arguments() const { return records(folder_ / "arguments"); }

}  // namespace brelvix::testing
