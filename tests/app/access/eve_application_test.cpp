#include "app/access/eve_application.hpp"

#include <fmt/format.h>

#include "access_fixture.hpp"
#include "core/pilots/add_character_page.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "star_map_probe.hpp"

namespace brelvix::app {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view SCOPES_NOTE = "Saved. Add a character when the EVE application lists the same scopes.";
constexpr std::string_view DOWNLOADING_NOTE =
    "Saved. The star map is downloading (about 100 MB, once). Add a character next.";
constexpr std::string_view CONTACT_TEXT = "A contact email or URL is required. \"unset\" is not a contact.";
constexpr std::string_view CALLBACK_TEXT =
    "Callback URL must be an http:// address on 127.0.0.1 or localhost with a port.";

class EveApplicationTest : public AccessTest {
 protected:
  void TearDown() override { core::install_eve_application_saver(nullptr); }
  std::shared_ptr<StarMapProbe> probe_ = std::make_shared<StarMapProbe>();
};

struct RefusedCase {
  std::string_view client_id;
  std::string_view contact;
  std::string_view callback;
  std::string_view shared;
  std::string_view answer;
};

TEST_F(EveApplicationTest, RefusesAFieldAndLeavesEverythingAsItWas) {
  const std::string before = "# mine\nEVE_CLIENT_ID=old\nEVE_CONTACT=old@example.com\n";
  write_env(before);
  const RefusedCase cases[] = {
      {"abc", "me\nexample.com", "", "", "Contact must not contain a line break."},
      {"abc", "me\rexample.com", "", "", "Contact must not contain a line break."},
      {"a\nb", "me@example.com", "http://x\n/cb", "", "Client ID must not contain a line break."},
      {"abc", "me@example.com", "http://x\r\n/cb", "", "Callback URL must not contain a line break."},
      {"", "me@example.com", "", "", "Client ID is required."},
      {" UNSET ", "me@example.com", "", "", "Client ID is required."},
      {"abc", "", "", "", CONTACT_TEXT},
      {"abc", " unset ", "", "", CONTACT_TEXT},
      {"", "UnSet", "", TEST_SHARED_ID, CONTACT_TEXT},
      // `.env` holds one plain line per setting, and the access page shows them.
      {"abc\x01", "me@example.com", "", "", "Client ID must not contain a control character."},
      {"abc", "me\texample.com", "", "", "Contact must not contain a control character."},
      {"abc", "me@example.com", "http://127.0.0.1:1/cb\0EVE_CLIENT_ID=stolen"sv, "",
       "Callback URL must not contain a control character."},
      {"abc", "me\x7F", "", "", "Contact must not contain a control character."},
      {"abc", "me\xC2\x85@example.com", "", "", "Contact must not contain a control character."},
      {"a\x1B", "me\n", "http://x\n/cb", "", "Client ID must not contain a control character."},
      // The sign-in listens on this machine's loopback, on the callback's port.
      {"abc", "me@example.com", "javascript:alert(1)//", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "ftp://evil/", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "https://localhost:8765/callback", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "http://evil.example:8765/callback", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "http://localhost/callback", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "http://localhost:0/callback", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "http://127.0.0.1:65536/cb", "", CALLBACK_TEXT},
      {"abc", "me@example.com", "http://localhost:8765@evil.example/cb", "", CALLBACK_TEXT},
  };
  for (const RefusedCase& c : cases) {
    auto answer = save_eve_application(c.client_id, c.contact, c.callback, probe_services(probe_, std::string(c.shared)));
    EXPECT_EQ(answer, std::unexpected(std::string(c.answer))) << c.client_id << "|" << c.contact << "|" << c.callback;
    EXPECT_EQ(env_text(), before) << c.answer;
    EXPECT_EQ(core::config_read()->client_id, "old") << c.answer;
  }
  EXPECT_TRUE(probe_->updates.empty());
}

TEST_F(EveApplicationTest, WritesTheThreeSettingsAndAppliesThem) {
  install_star_map();
  EXPECT_EQ(save_eve_application(" abc ", "me@example.com\n", "  ", probe_services(probe_)), SCOPES_NOTE);
  EXPECT_EQ(env_text(), "EVE_CLIENT_ID=abc\nEVE_CONTACT=me@example.com\nEVE_CALLBACK_URL=http://localhost:8765/callback\n");
  auto config = core::config_read();
  EXPECT_EQ(config->client_id, "abc");
  EXPECT_EQ(config->contact, "me@example.com");
  EXPECT_EQ(config->callback_url, "http://localhost:8765/callback");
}

TEST_F(EveApplicationTest, AnEmptyClientIdUsesTheSharedApplication) {
  install_star_map();
  for (const char* client_id : {"", "Unset"}) {
    EXPECT_EQ(save_eve_application(client_id, "word", "http://localhost:9000/cb", probe_services(probe_, std::string(TEST_SHARED_ID))),
              SCOPES_NOTE)
        << client_id;
    EXPECT_EQ(env_text(), fmt::format("EVE_CLIENT_ID={}\nEVE_CONTACT=word\nEVE_CALLBACK_URL=http://localhost:9000/cb\n",
                                      client_id));
    EXPECT_EQ(core::config_read()->client_id, TEST_SHARED_ID) << client_id;
  }
}

TEST_F(EveApplicationTest, WithoutAStarMapTheFirstDownloadStarts) {
  EXPECT_EQ(save_eve_application("abc", "me@example.com", "", probe_services(probe_)), DOWNLOADING_NOTE);
  ASSERT_TRUE(probe_->wait_for_scans());
  std::lock_guard lock(probe_->mutex);
  EXPECT_EQ(probe_->status_when_started, "Downloading the star map…");
  EXPECT_EQ(probe_->updates, std::vector<bool>{false});
}

TEST_F(EveApplicationTest, AFailedWriteLeavesTheRunningConfiguration) {
  write_env("EVE_CLIENT_ID=old\nEVE_CONTACT=\xff\n");
  std::string before = env_text();
  std::string client_id = core::config_read()->client_id;
  auto answer = save_eve_application("abc", "me@example.com", "", probe_services(probe_));
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("Couldn't write .env: ")) << answer.error();
  EXPECT_EQ(env_text(), before);
  EXPECT_EQ(core::config_read()->client_id, client_id);
}

TEST_F(EveApplicationTest, TheSharedSwitchSavesThroughTheInstalledHook) {
  install_star_map();
  install_access_hooks(probe_services(probe_, std::string(TEST_SHARED_ID)));
  auto refused = core::use_shared_sso_application("", TEST_SHARED_ID);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.message, CONTACT_TEXT);
  auto switched = core::use_shared_sso_application("me@example.com", TEST_SHARED_ID);
  EXPECT_FALSE(switched.failed);
  EXPECT_TRUE(switched.message.starts_with("Now using the shared EVE application.")) << switched.message;
  EXPECT_EQ(env_text(), "EVE_CLIENT_ID=\nEVE_CONTACT=me@example.com\nEVE_CALLBACK_URL=http://localhost:8765/callback\n");
  EXPECT_EQ(core::config_read()->client_id, TEST_SHARED_ID);
}

}  // namespace
}  // namespace brelvix::app
