// The user's Documents folder as the user-dirs settings name it.
#include "platform/folders.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

// One row is one state of the settings file and the variable, with the folder that must come out.
struct DocumentsCase {
  const char* what;
  const char* user_dirs;  // the file's content; null: no file
  const char* variable;   // XDG_DOCUMENTS_DIR; null: unset
  std::string want;       // below the home folder, or absolute
};

TEST(DocumentsDir, TheUserDirsSettingElseDocumentsInTheHomeFolder) {
  // The order these rows fix is the file's entry, then the variable, then Documents. Within the
  // file the last entry wins and may be indented: $HOME/a followed by ${HOME}/b gives b in the
  // home folder. An entry that is relative or names the home folder itself is passed over, and a
  // longer key such as XDG_DOCUMENTS_DIRS doesn't match.
  const DocumentsCase cases[] = {
      {"nothing set", nullptr, nullptr, "Documents"},
      {"the tool's own form", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
       "Dokumente"},
      {"an absolute folder", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/papers\"\n", nullptr,
       "/srv/papers"},
      {"braces and a later line", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\n  XDG_DOCUMENTS_DIR=\"${HOME}/b\"\n", nullptr, "b"},
      {"the home folder itself counts as not set", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, "Documents"},
      {"another key of the same start", "XDG_DOCUMENTS_DIRS=\"$HOME/x\"\n", nullptr, "Documents"},
      {"a relative folder is no setting", "XDG_DOCUMENTS_DIR=\"papers\"\n", nullptr, "Documents"},
      {"the variable without a file entry", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/data/docs", "/data/docs"},
      {"the file over the variable", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/data/docs", "Docs"},
  };
  for (const DocumentsCase& c : cases) {
    // A new home for each row keeps the settings file of the row before from being read again.
    testing::TempHome home;
    // A null value unsets the variable, so one set on the machine running the tests can't leak in.
    testing::ScopedEnv variable("XDG_DOCUMENTS_DIR", c.variable);
    const std::filesystem::path config = home.root() / "config";
    if (c.user_dirs) {
      std::filesystem::create_directories(config);
      std::ofstream(config / "user-dirs.dirs") << c.user_dirs;
    }
    // "Dokumente" becomes a folder in this row's home, while "/srv/papers" is taken as it stands.
    std::filesystem::path want = c.want.starts_with('/') ? std::filesystem::path(c.want) : home.root() / c.want;
    EXPECT_EQ(documents_dir(), want) << c.what;
  }
}

TEST(DocumentsDir, TheConfigurationFolderDefaultsToDotConfig) {
  testing::TempHome home;
  // With XDG_CONFIG_HOME unset the settings must be found through the home folder's .config
  // instead.
  testing::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  testing::ScopedEnv variable("XDG_DOCUMENTS_DIR", nullptr);
  std::filesystem::create_directories(home.root() / ".config");
  std::ofstream(home.root() / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n";
  EXPECT_EQ(documents_dir(), home.root() / "Papiers");
}

}  // namespace
}  // namespace brelvix::platform
