// The updater against a loopback fake feed: the check, the Updates page and the install's
// proofs, with a release key pair made here.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/support/update_feed.hpp"
#include "app/support/update_install.hpp"
#include "app/support/update_staging.hpp"
#include "app/support/update_state.hpp"
#include "app/support/updates_page.hpp"
#include "core/config.hpp"
#include "domain/support/release_signature.hpp"
#include "support/fake_service.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// The public key placed in the environment and each signature made by sign() both come from this
// seed, so the updater can match one against the other.
constexpr std::string_view SEED = "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb";
// The feed's tag is "v1.4", while the release is reported, signed and staged as "1.4.0", so this
// constant holds the full three-part form.
constexpr const char* VERSION = "1.4.0";
constexpr const char* ARCHIVE = "/dl/Brelvix-1.4.0.zip";
constexpr const char* HASH_FILE = "/dl/Brelvix-1.4.0.zip.sha256";

// Returns the bytes of a real zip archive. libzip writes to a path, so the archive is built in its
// own temporary folder, read back whole, and the folder is then removed.
std::string make_zip(const std::map<std::string, std::string>& files) {
  auto path = testing::make_temp_dir("brelvix-zip-") / "a.zip";
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  for (const auto& [name, bytes] : files) {
    // The last argument 0 leaves the bytes owned by the map. libzip reads them only when zip_close
    // writes the archive, so the map must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  std::string zip{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove_all(path.parent_path());
  return zip;
}

// Holds both files the install insists on, plus one in a subfolder, which shows that nested paths
// are unpacked too.
const std::map<std::string, std::string> RELEASE_FILES = {
    {"Brelvix.exe", "MZ"}, {"install-user.ps1", "Write-Host"}, {"lib/readme.txt", "hello"}};

// Member order matters here: feed_env calls feed_url(), which reads fake, and tmpdir reads temp,
// so fake and temp must be declared first. All members are built before SetUp runs, so the
// configuration is reloaded with the variables already in place.
class Updater : public ::testing::Test {
 protected:
  void SetUp() override {
    core::config_reload();
    purge_old_update_folders();
    std::error_code ignored;
    // The purge keeps versions newer than the running 0.7.5, so a staging folder for 1.4.0 must be
    // removed separately. With the error code passed in, a failure doesn't throw, and a missing
    // folder is no error.
    std::filesystem::remove_all(update_staging_dir(VERSION), ignored);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(temp, ignored);
  }

  std::string feed_url() const { return fake.base_url() + "/latest.json"; }

  // Only the archive's address and the signature can vary; the hash file always points at the
  // fake. The angle brackets in the body are there so that the page test can see the notes
  // escaped.
  nlohmann::json feed(std::string zip_url, std::string signature) const {
    return {{"tag_name", "v1.4"},
            {"body", "Faster <scans>"},
            {"signature", std::move(signature)},
            {"assets",
             {{{"name", "Brelvix-1.4.0.zip"}, {"browser_download_url", std::move(zip_url)}},
              {{"name", "Brelvix-1.4.0.zip.sha256"}, {"browser_download_url", fake.base_url() + HASH_FILE}}}}};
  }

  // The signed message ties together the version, the archive's name and its SHA-256, so a
  // signature for one archive doesn't fit another. The result is dereferenced unchecked, which
  // relies on SEED being a usable key.
  std::string sign(const std::string& zip) const {
    std::string message = domain::release_signed_message(VERSION, "Brelvix-1.4.0.zip", domain::sha256_hex(zip));
    return *domain::sign_release_hex(SEED, message);
  }

  // Publishes a release whose files and signature the test may spoil.
  void publish(const std::string& zip, const std::string& hash_text, const std::string& signature,
               std::string zip_url = "") {
    // An empty address means the archive on the fake itself, the same origin as the feed.
    if (zip_url.empty()) zip_url = fake.base_url() + ARCHIVE;
    fake.on("GET", "/latest.json", testing::FakeResponse{.body = feed(zip_url, signature).dump()});
    fake.on("GET", ARCHIVE, testing::FakeResponse{.body = zip});
    fake.on("GET", HASH_FILE, testing::FakeResponse{.body = hash_text});
    // The answers must be in place before this check, which gives install_update() a release to
    // work on. The assertion after it ends only publish() when it fails, not the test that called
    // it.
    check_for_update();
    ASSERT_TRUE(current_update()) << (current_update_state() && current_update_state()->error ? *current_update_state()->error : "");
  }

  // Looks for the "files" folder rather than the staging folder itself, because a downloaded
  // archive may sit in staging without anything having been unpacked.
  bool anything_unpacked() const { return std::filesystem::exists(update_staging_dir(VERSION) / "files"); }

  testing::TempHome home;
  std::filesystem::path temp = testing::make_temp_dir("brelvix-tmp-");
  testing::ScopedEnv tmpdir{"TMPDIR", temp.c_str()};
  testing::FakeService fake;
  testing::ScopedEnv feed_env{"BRELVIX_UPDATE_URL", feed_url().c_str()};
  testing::ScopedEnv key_env{"BRELVIX_RELEASE_PUBLIC_KEY", domain::signing_public_key_hex(SEED)->c_str()};
};

TEST_F(Updater, FindsANewerReleaseAndShowsIt) {
  std::string zip = make_zip(RELEASE_FILES);
  publish(zip, domain::sha256_hex(zip), sign(zip));
  EXPECT_EQ(current_update()->version, "1.4.0");
  EXPECT_EQ(update_available_note(), "Update 1.4.0 available");
  // The first request is the feed check that publish() made; nothing has been downloaded at this
  // point.
  auto request = fake.requests().front();
  EXPECT_EQ(request.header("Accept"), "application/vnd.github+json");
  EXPECT_EQ(request.header("User-Agent"), "brelvix/0.7.5");
  // The message and the notes both carry characters that HTML reserves, so the page must show them
  // as &amp;, &lt; and &gt;.
  std::string page = render_updates_page("Saved & done");
  EXPECT_NE(page.find("<p>Saved &amp; done</p>"), std::string::npos);
  EXPECT_NE(page.find("<b class=\"good\">Version 1.4.0 is available.</b> You have 0.7.5."), std::string::npos);
  EXPECT_NE(page.find("<pre class=\"report\">Faster &lt;scans&gt;</pre>"), std::string::npos);
  EXPECT_NE(page.find("Install 1.4.0 now"), std::string::npos);
  EXPECT_NE(page.find("Turn checks off"), std::string::npos);
}

// A good release is published first, so that each failed check has something to forget.
TEST_F(Updater, AFailedCheckForgetsTheReleaseAndSaysWhy) {
  std::string zip = make_zip(RELEASE_FILES);
  publish(zip, domain::sha256_hex(zip), sign(zip));
  struct Case {
    testing::FakeResponse answer;
    std::string error_start;
  };
  // The first body is one byte over 64 KiB and reports its size, not its bad JSON, so the size is
  // judged before parsing. The redirect isn't followed: its own body, "moved", is read as the feed
  // and fails to parse. The last body is valid JSON, so only its status makes it fail.
  const Case cases[] = {
      {{.body = std::string(65537, ' ')}, "The update feed is far bigger than it should be."},
      {{.status = 302, .headers = {{"Location", "/elsewhere"}}, .body = "moved"}, "The update feed isn't JSON: "},
      {{.status = 500, .body = "{}"}, "HTTP status 500"},
  };
  for (const auto& c : cases) {
    fake.on("GET", "/latest.json", c.answer);
    check_for_update();
    ASSERT_TRUE(current_update_state());
    EXPECT_FALSE(current_update());
    // Only the start is compared, as the JSON error carries further detail after the colon.
    EXPECT_TRUE(current_update_state()->error.value_or("").starts_with(c.error_start)) << *current_update_state()->error;
  }
  EXPECT_EQ(fake.count("GET", "/elsewhere"), 0u);
  EXPECT_NE(render_updates_page("").find("<span class=\"warnc\">The last check failed: "), std::string::npos);
  EXPECT_EQ(update_available_note(), "");
}

TEST_F(Updater, ReadsAFeedOfExactlyTheLimit) {
  std::string body = feed(fake.base_url() + ARCHIVE, "").dump();
  // Blanks after a JSON value are still valid JSON, so padding changes only the length. The
  // signature is empty, yet the release is found, because a check doesn't judge signatures; the
  // install does.
  body.resize(MAX_FEED_BYTES, ' ');
  fake.on("GET", "/latest.json", testing::FakeResponse{.body = body});
  check_for_update();
  EXPECT_TRUE(current_update());
}

// The two reasons for silence are tried one at a time: first checks off with a good address, then
// checks on with a blank one. The request count at the end covers both.
TEST_F(Updater, ChecksOffOrNoAddressMeansNoRequest) {
  EXPECT_EQ(set_update_checks(false), "Update checks are off.");
  check_for_update();
  {
    // An address of blanks counts as none, so the page explains that and leaves out the "Check
    // now" button.
    testing::ScopedEnv blank("BRELVIX_UPDATE_URL", "   ");
    EXPECT_EQ(set_update_checks(true), "Update checks are on.");
    EXPECT_FALSE(update_feed_url());
    check_for_update();
    std::string page = render_updates_page("");
    EXPECT_NE(page.find("has no update address built in"), std::string::npos);
    EXPECT_EQ(page.find("Check now"), std::string::npos);
  }
  EXPECT_EQ(fake.requests().size(), 0u);
}

TEST_F(Updater, UpdateAddressesFollowTheOriginRule) {
  struct Case {
    std::string env;
    bool usable;
  };
  // Plain http passes only for localhost with an explicit port; without the port it fails, and
  // another host fails even with one. An https address passes, and blanks around it do no harm.
  const Case cases[] = {{"http://localhost:9/latest.json", true},
                        {"http://localhost/latest.json", false},
                        {"http://example.com:80/latest.json", false},
                        {" https://dl.example.com/latest.json ", true},
                        {"", false}};
  for (const auto& c : cases) {
    testing::ScopedEnv env("BRELVIX_UPDATE_URL", c.env.c_str());
    EXPECT_EQ(update_feed_url().has_value(), c.usable) << c.env;
  }
}

// The install runs through download, proofs and unpacking, and stops only at starting the
// installer, so that error shows that the steps before it succeeded.
TEST_F(Updater, InstallsOnlyAProvedReleaseAndThenSaysTheInstallerIsMissing) {
  std::string zip = make_zip(RELEASE_FILES);
  std::string upper_hash = domain::sha256_hex(zip);
  // The hash file is given in upper case and followed by the file name, and must still match. The
  // cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : upper_hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  publish(zip, upper_hash + "  Brelvix-1.4.0.zip\n", sign(zip));
  EXPECT_EQ(install_update().error(), "Couldn't start the installer: the installer isn't available on this platform");
  std::filesystem::path dir = update_staging_dir(VERSION);
  // lstat describes the path itself, so a link in place of the folder would not pass as its
  // target. Masking with 0777 drops the file type bits and leaves the permissions, which must be
  // for the owner alone.
  struct stat info {};
  ASSERT_EQ(lstat(dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(lstat(update_staging_base().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(dir / "Brelvix-1.4.0.zip"));
  std::ifstream unpacked(dir / "files" / "lib" / "readme.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unpacked), {}), "hello");
  // The flag was cleared by the failure, so a second try runs again.
  EXPECT_EQ(install_update().error(), "Couldn't start the installer: the installer isn't available on this platform");
}

// Each case spoils one thing and leaves the rest valid, so the expected message names the proof
// that stopped it.
TEST_F(Updater, RefusesABadReleaseBeforeUnpackingAnything) {
  std::string zip = make_zip(RELEASE_FILES);
  std::string hash = domain::sha256_hex(zip);
  std::string good = sign(zip);
  // Made with the right key over the wrong message, so it is a well-formed signature that still
  // must not pass.
  std::string other_signature = *domain::sign_release_hex(SEED, "another message");
  // A second server offers the very same archive, so only its origin differs from the feed's. It
  // must receive no request at all, which shows that the address is judged before the download.
  testing::FakeService other;
  other.on("GET", ARCHIVE, testing::FakeResponse{.body = zip});
  struct Case {
    const char* what;
    std::string hash_text;
    std::string signature;
    std::string zip_url;
    std::string want;
  };
  // The wrong hash has the right length of 64 digits, so it fails by comparison, while a bare file
  // name fails for having no hash. The oversized hash file is one byte over 4 KiB.
  const Case cases[] = {
      {"wrong hash", std::string(64, '0'), good, "",
       "The download doesn't match the release's SHA-256, so it wasn't installed."},
      {"no hash", "Brelvix-1.4.0.zip", good, "", "The release's .sha256 file has no hash in it."},
      {"hash file too big", std::string(4097, 'a'), good, "", "The download is far bigger than a release should be."},
      {"missing signature", hash, "", "", "This update isn't signed by Brelvix's release key, so it wasn't installed."},
      {"wrong signature", hash, other_signature, "",
       "This update isn't signed by Brelvix's release key, so it wasn't installed."},
      {"other origin", hash, good, other.base_url() + ARCHIVE,
       "Refusing a download that isn't https on the update server: " + other.base_url() + ARCHIVE},
  };
  for (const auto& c : cases) {
    publish(zip, c.hash_text, c.signature, c.zip_url);
    EXPECT_EQ(install_update().error(), c.want) << c.what;
    EXPECT_FALSE(anything_unpacked()) << c.what;
  }
  EXPECT_EQ(other.requests().size(), 0u);
}

TEST_F(Updater, RefusesAnArchiveOverTheSizeLimit) {
  std::filesystem::path big = temp / "big.zip";
  std::ofstream(big, std::ios::binary).close();
  // Growing an empty file gives a body one byte over the limit without building it in memory.
  std::filesystem::resize_file(big, MAX_ARCHIVE_BYTES + 1);
  publish("", std::string(64, 'a'), "");
  // Replaces the empty archive that publish() offered. Neither the hash nor the signature fits
  // this file, yet the size is what gets reported.
  fake.on("GET", ARCHIVE, testing::FakeResponse{.body_file = big});
  EXPECT_EQ(install_update().error(), "The download is far bigger than a release should be.");
  EXPECT_FALSE(anything_unpacked());
}

// Each archive has a matching hash and a valid signature, so the refusal can come only from its
// contents. When both required files are absent, Brelvix.exe is the one named.
TEST_F(Updater, RefusesArchivesWithoutTheInstallerOrWithEscapingNames) {
  struct Case {
    std::map<std::string, std::string> files;
    std::string want;
  };
  const Case cases[] = {
      {{{"Brelvix.exe", "MZ"}}, "The update is missing install-user.ps1."},
      {{{"readme.txt", "x"}}, "The update is missing Brelvix.exe."},
      {{{"Brelvix.exe", "MZ"}, {"install-user.ps1", "x"}, {"../escaped.txt", "x"}}, "Couldn't unpack the update."},
  };
  for (const auto& c : cases) {
    std::string zip = make_zip(c.files);
    publish(zip, domain::sha256_hex(zip), sign(zip));
    EXPECT_EQ(install_update().error(), c.want);
  }
  // Unpacking goes into "files" inside the staging folder, so "../escaped.txt" would land here,
  // one level up.
  EXPECT_FALSE(std::filesystem::exists(update_staging_dir(VERSION) / "escaped.txt"));
}

// The running version is 0.7.5, so that folder and the older ones go, including "v0.6" with its
// prefix and two parts. The newer 0.8.0 stays, and so does "test", which isn't a version.
TEST_F(Updater, PurgesTheFoldersOfThisVersionAndOlder) {
  // This also creates the staging base, which create_directory below needs, since it makes only
  // the last level of a path.
  ASSERT_TRUE(fresh_staging_dir("0.7.5"));
  for (const char* name : {"0.7.0", "v0.6", "0.8.0", "test"}) std::filesystem::create_directory(update_staging_base() / name);
  purge_old_update_folders();
  for (const char* gone : {"0.7.5", "0.7.0", "v0.6"}) EXPECT_FALSE(std::filesystem::exists(update_staging_base() / gone)) << gone;
  for (const char* kept : {"0.8.0", "test"}) EXPECT_TRUE(std::filesystem::exists(update_staging_base() / kept)) << kept;
}

// The base must not exist yet, because making the link throws on a path already taken. The target
// has to stay empty, which proves that nothing was written through the link.
TEST_F(Updater, RefusesAStagingBaseThatIsALink) {
  std::filesystem::create_directory(temp / "elsewhere");
  std::filesystem::create_directory_symlink(temp / "elsewhere", update_staging_base());
  EXPECT_FALSE(fresh_staging_dir(VERSION));
  EXPECT_TRUE(std::filesystem::is_empty(temp / "elsewhere"));
}

TEST_F(Updater, RefusesAStagingBaseThatAnotherUserMade) {
  // Changing a folder's owner to another user needs root, so other users skip the test instead of
  // failing it.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder for another user";
  std::filesystem::create_directory(update_staging_base());
  ASSERT_EQ(::chown(update_staging_base().c_str(), 65534, 65534), 0);
  EXPECT_FALSE(fresh_staging_dir(VERSION));
  EXPECT_TRUE(std::filesystem::is_empty(update_staging_base()));
}

// Needs no fixture or server: the panel is rendered from a view filled in by hand, one state after
// another.
TEST(UpdatesPanel, ShowsTheStateBeforeAnyCheckAndTheInstallersNote) {
  UpdatesView view;
  view.has_feed = true;
  view.checks_on = false;
  EXPECT_NE(render_updates_panel(view).find("<p>Update checks are off.</p>"), std::string::npos);
  EXPECT_NE(render_updates_panel(view).find("value=\"1\"><button class=\"btn sm\">Turn checks on"), std::string::npos);
  view.checks_on = true;
  EXPECT_NE(render_updates_panel(view).find("<p>Not checked yet.</p>"), std::string::npos);
  // A state with neither a release nor an error means the newest version is installed. The time's
  // fraction of .75 is dropped, giving 07:05:00Z.
  view.state = UpdateState{std::nullopt, 1741503900.75, std::nullopt};
  EXPECT_NE(render_updates_panel(view).find(
                "You have the newest version (0.7.5). <span class=\"muted small\">Checked <span "
                "data-ago=\"2025-03-09T07:05:00Z\">2025-03-09T07:05:00Z</span>.</span>"),
            std::string::npos);
  // Notes made only of blanks count as empty and show "(no notes)". The failure text is escaped
  // like other outside text.
  view.release = domain::Release{"1.4.0", "  \n", "", "", ""};
  view.install_failure = "disk <full>";
  std::string html = render_updates_panel(view);
  EXPECT_NE(html.find("<p class=\"warnc\">Installing 1.4.0 didn't work: disk &lt;full&gt;</p>"), std::string::npos);
  EXPECT_NE(html.find("<pre class=\"report\">(no notes)</pre>"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app
