/*
 * Covers how settings come together: the process environment goes before the .env file in the home
 * folder, and defaults fill what is left. parse_env_text reads the file's lines, normalize_setting
 * decides when a value falls back, and write_env_file changes the file without losing other lines.
 * Further tests replace the access texts in the loaded settings and check which service addresses
 * may be overridden. The loaded settings are shared by the process, so a test that changes them
 * reloads them at its end.
 */
#include "core/config.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "core/build_settings.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

using testing::ScopedEnv;
using testing::TempHome;

// Binary mode keeps every byte, so tests can tell \r\n from \n.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A clean start for loading: a temporary home and the three variables not set at all. That differs
// from an empty string, which counts as a value and hides the file.
struct Loaded {
  TempHome home;
  ScopedEnv contact{"EVE_CONTACT", nullptr};
  ScopedEnv client{"EVE_CLIENT_ID", nullptr};
  ScopedEnv callback{"EVE_CALLBACK_URL", nullptr};
};

TEST(AppConfig, DefaultsWithoutEnvironmentOrFile) {
  Loaded env;
  AppConfig config = AppConfig::load();
  EXPECT_EQ(config.contact, "unset");
  EXPECT_EQ(config.client_id, SHARED_SSO_CLIENT_ID);
  EXPECT_EQ(config.callback_url, DEFAULT_CALLBACK_URL);
  EXPECT_EQ(config.data_dir, env.home.home() / "data");
  EXPECT_EQ(config.db_path, env.home.data() / "brelvix.db");
  // The folder must exist once load() has returned, as the database path lies inside it.
  EXPECT_TRUE(std::filesystem::is_directory(config.data_dir));
  EXPECT_EQ(contact_missing_message(config.contact), CONTACT_MISSING_MESSAGE);
}

TEST(AppConfig, EnvironmentWinsOverTheFileEvenWhenEmpty) {
  Loaded env;
  write_file(env.home.home() / ".env", "EVE_CONTACT=me@example.com\nEVE_CALLBACK_URL=http://x/cb\nEVE_CLIENT_ID=UNSET\n");
  // These overrides lie on top of those in Loaded and, being declared later, end first.
  ScopedEnv contact("EVE_CONTACT", "");
  ScopedEnv callback("EVE_CALLBACK_URL", "");
  AppConfig config = AppConfig::load();
  // The empty variable hides the address in the file, and the empty contact then becomes "unset".
  // An empty callback, checked next, stays empty and doesn't get the default.
  EXPECT_EQ(config.contact, "unset");
  EXPECT_EQ(config.callback_url, "");
  // "unset" is never a client id, also in a build without a shared application.
  EXPECT_EQ(config.client_id, SHARED_SSO_CLIENT_ID);
}

struct EnvCase {
  const char* text;
  const char* key;
  const char* want;  // nullptr: not read
};
// Spaces around key and value go, but those inside a pair of quotes stay. A single quote mark is
// kept as text, the last of two equal keys wins, and a # after the value belongs to it. Lower-case
// keys, "export" lines and lines without = are not read.
constexpr EnvCase kEnvCases[] = {
    {"   EVE_CONTACT  =  'me@example.com'  \n", "EVE_CONTACT", "me@example.com"},
    {"# EVE_CONTACT=x\n", "EVE_CONTACT", nullptr},
    {"export EVE_CONTACT=x\n", "EVE_CONTACT", nullptr},
    {"eve_contact=x\n", "eve_contact", nullptr},
    {"EVE_CONTACT\n", "EVE_CONTACT", nullptr},
    {"EVE_CONTACT=\"\n", "EVE_CONTACT", "\""},
    {"EVE_CONTACT=\"\"\n", "EVE_CONTACT", ""},
    {"EVE_CALLBACK_URL=\" http://a/ \"\r\n", "EVE_CALLBACK_URL", " http://a/ "},
    {"EVE_CONTACT=first\nEVE_CONTACT=second", "EVE_CONTACT", "second"},
    {"EVE_CONTACT=a=b # not a comment\n", "EVE_CONTACT", "a=b # not a comment"},
};

TEST(ParseEnvText, ReadsOnlyPlainEveLines) {
  for (const auto& c : kEnvCases) {
    EnvMap map = parse_env_text(c.text);
    auto it = map.find(c.key);
    if (c.want) {
      // ASSERT leaves the test here, so the next line can't dereference the end iterator.
      ASSERT_NE(it, map.end()) << c.text;
      EXPECT_EQ(it->second, c.want) << c.text;
    } else {
      EXPECT_EQ(it, map.end()) << c.text;
    }
  }
}

TEST(NormalizeSetting, FallsBackOnlyForEmptyOrUnset) {
  // "unset" is recognised after trimming and in any case. The fallback is trimmed as well, and
  // without one the trimmed text itself comes back, as " Unset " shows.
  EXPECT_EQ(normalize_setting("  UnSet ", "abc"), "abc");
  EXPECT_EQ(normalize_setting("", " abc "), "abc");
  EXPECT_EQ(normalize_setting("", "  "), "");
  EXPECT_EQ(normalize_setting(" Unset ", std::nullopt), "Unset");
  EXPECT_EQ(normalize_setting(" id ", "abc"), "id");
}

TEST(WriteEnvFile, RewritesFirstMatchKeepsTheRestAndEndsWithOneLineFeed) {
  TempHome home;
  auto path = home.home() / ".env";
  write_file(path, "# comment\r\nOTHER=1\r\n  EVE_CONTACT = 'old'  \r\nEVE_CONTACT=second\r\n");
  // EVE_CLIENT_ID is given twice and isn't in the file: the later value "def" wins and one line is
  // added at the end. EVE_CONTACT is rewritten where it first stands, without its spaces and
  // quotes.
  ASSERT_TRUE(write_env_file(path, {{"EVE_CLIENT_ID", "abc"}, {"EVE_CONTACT", "me"}, {"EVE_CLIENT_ID", "def"}}));
  EXPECT_EQ(read_file(path), "# comment\nOTHER=1\nEVE_CONTACT=me\nEVE_CONTACT=second\nEVE_CLIENT_ID=def\n");
  // Only the owner may read and write the file, which is mode 0600.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(WriteEnvFile, RefusesLineBreaksAndUnreadableFilesWithoutTouchingThem) {
  TempHome home;
  auto path = home.home() / ".env";
  write_file(path, "EVE_CONTACT=keep\n");
  // The valid pair comes first on purpose. The file must stay as it was, so all pairs have to be
  // checked before anything is written.
  auto broken = write_env_file(path, {{"EVE_CLIENT_ID", "ok"}, {"EVE_CONTACT", "a\nb"}});
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error(), "EVE_CONTACT must not contain a line break");
  EXPECT_EQ(write_env_file(path, {{"EVE_\rX", "v"}}).error(), "an env key must not contain a line break");
  EXPECT_EQ(read_file(path), "EVE_CONTACT=keep\n");

  // The bytes ff fe are not valid UTF-8. Writing is refused, since rewriting such a file could
  // damage lines it can't read.
  write_file(path, "EVE_CONTACT=\xff\xfe\n");
  EXPECT_FALSE(write_env_file(path, {{"EVE_CONTACT", "x"}}));
  EXPECT_EQ(read_file(path), "EVE_CONTACT=\xff\xfe\n");
}

TEST(ConfigApplyAccessSettings, ChangesOnlyTheThreeTexts) {
  Loaded env;
  // Loads the settings for this temporary home first, so the path noted next doesn't come from an
  // earlier test.
  config_reload();
  auto before = config_read()->db_path;
  config_apply_access_settings(" unset ", "  ", "http://localhost:9/cb");
  {
    // The handle lives in this inner block and is released before the settings are reloaded below.
    auto config = config_read();
    EXPECT_EQ(config->client_id, SHARED_SSO_CLIENT_ID);
    // A blank contact is stored as an empty text rather than "unset", yet it gets the same message
    // about a missing contact.
    EXPECT_EQ(config->contact, "");
    EXPECT_EQ(config->callback_url, "http://localhost:9/cb");
    EXPECT_EQ(config->db_path, before);
    EXPECT_EQ(contact_missing_message(config->contact), CONTACT_MISSING_MESSAGE);
  }
  // Drops the texts applied above, which would otherwise stay in the shared settings for later
  // tests.
  config_reload();
}

struct OverrideCase {
  const char* url;
  bool allowed;
};
constexpr OverrideCase kOverrides[] = {
    {"https://esi.example", true},         {"http://127.0.0.1:8080", true}, {"http://localhost:1/x", true},
    {"http://127.0.0.1", false},           {"http://localhost:", false},    {"http://10.0.0.1:80", false},
    {"http://127.0.0.1.evil.com:80", false}, {"ftp://x", false},            {"https://", false},
};

TEST(ServiceBaseUrl, HonoursOnlyHttpsOrLoopbackWithPort) {
  for (const auto& c : kOverrides) EXPECT_EQ(is_allowed_service_override(c.url), c.allowed) << c.url;
  {
    // The path of an override is kept and its closing slash removed, so paths that begin with a
    // slash can be appended.
    ScopedEnv env("BRELVIX_ESI_URL", "http://127.0.0.1:5000/base/");
    EXPECT_EQ(service_base_url(Service::Esi), "http://127.0.0.1:5000/base");
  }
  // An override that isn't allowed gives no error: the default address is used instead.
  ScopedEnv env("BRELVIX_ESI_URL", "http://example.com:80");
  EXPECT_EQ(service_base_url(Service::Esi), "https://esi.evetech.net");
}

}  // namespace
}  // namespace brelvix::core
