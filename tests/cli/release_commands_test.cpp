// `keygen` and `sign` through the real program, and their signatures in the updater's check.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/support/release_feed.hpp"
#include "domain/support/release_signature.hpp"
#include "file_text.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

struct ProgramRun {
  int code;
  std::string out;
  std::string err;
};

class ReleaseCommands : public ::testing::Test {
 protected:
  // Runs the program through the shell from inside dir, so relative names in args land there. The
  // paths are quoted against spaces; args isn't, so the shell splits it into words. Each run
  // overwrites the two output files, and WEXITSTATUS takes the exit code out of the wait status.
  ProgramRun brelvix(const std::string& args) const {
    auto out = dir / "out.txt";
    auto err = dir / "err.txt";
    std::string command = "cd '" + dir.string() + "' && '" + (testing::program_dir() / "brelvix").string() + "' " + args +
                          " > '" + out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), read_file(out), read_file(err)};
  }

  // A fresh key pair: the seed's text and the printed public key.
  std::pair<std::string, std::string> keygen(const std::string& name) const {
    ProgramRun run = brelvix("keygen " + name);
    EXPECT_EQ(run.code, 0) << run.err;
    std::string prefix = "Public key: ";
    // The public key is the 64 characters after the prefix.
    size_t at = run.out.find(prefix);
    return {read_file(dir / name), run.out.substr(at + prefix.size(), 64)};
  }

  testing::TempHome home;
  // Has to stay below home, because members are built in the order of their declaration.
  std::filesystem::path dir = home.root();
};

TEST_F(ReleaseCommands, KeygenWritesAPrivateSeedAndPrintsItsPublicKey) {
  ProgramRun run = brelvix("keygen " + (dir / "key.txt").string());
  EXPECT_EQ(run.code, 0);
  std::string seed = read_file(dir / "key.txt");
  // Exactly 64 characters, so the file has no newline at its end.
  ASSERT_EQ(seed.size(), 64u);
  EXPECT_EQ(run.out, "Private key written to " + (dir / "key.txt").string() +
                         ". Keep it secret; never commit it.\nPublic key: " + *domain::signing_public_key_hex(seed) + "\n");
  // The private seed must not show up in the terminal output.
  EXPECT_EQ(run.out.find(seed), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat((dir / "key.txt").c_str(), &info), 0);
  // The mask drops the file type bits; what remains has to be read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Without a name the key goes to signing-key.txt in the current directory, which is dir here.
  ProgramRun default_path = brelvix("keygen");
  EXPECT_EQ(default_path.code, 0);
  EXPECT_EQ(read_file(dir / "signing-key.txt").size(), 64u);
}

TEST_F(ReleaseCommands, KeygenNeverOverwritesNorFollowsALink) {
  std::ofstream(dir / "taken.txt") << "old";
  std::filesystem::create_directory(dir / "folder");
  // The link points at a file that doesn't exist. A check that follows links would find nothing
  // there, and the write would then create target.txt through the link.
  std::filesystem::create_symlink(dir / "target.txt", dir / "link.txt");
  for (const char* name : {"taken.txt", "folder", "link.txt"}) {
    ProgramRun run = brelvix(std::string("keygen ") + name);
    EXPECT_EQ(run.code, 1) << name;
    EXPECT_EQ(run.err, std::string(name) + " already exists; not overwriting a key.\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(read_file(dir / "taken.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "target.txt"));
}

// Signs an archive with a fresh key pair, then rebuilds the signed message from a release feed and
// verifies the signature against it.
TEST_F(ReleaseCommands, SignPrintsASignatureThatTheUpdaterAccepts) {
  auto [seed, public_key] = keygen("key.txt");
  std::ofstream(dir / "Brelvix-1.4.0.zip", std::ios::binary) << "release bytes";
  // White space around the seed and capital hex digits have to be accepted.
  std::string upper_seed = "  " + seed + "\n";
  for (char& c : upper_seed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Makes the fresh public key the expected one; sign refuses a seed that doesn't match it.
  testing::ScopedEnv key("BRELVIX_RELEASE_PUBLIC_KEY", public_key.c_str());
  testing::ScopedEnv signing("BRELVIX_SIGNING_KEY", upper_seed.c_str());
  ProgramRun run = brelvix("sign 1.4.0 Brelvix-1.4.0.zip");
  ASSERT_EQ(run.code, 0) << run.err;
  // 128 characters of signature and a newline.
  ASSERT_EQ(run.out.size(), 129u);
  // Signing the same archive again gives the same signature.
  EXPECT_EQ(brelvix("sign 1.4.0 Brelvix-1.4.0.zip").out, run.out);

  // The updater rebuilds the message from the feed's tag and the archive's own name.
  nlohmann::json feed = {{"tag_name", "v1.4"},
                         {"signature", run.out},
                         {"assets",
                          {{{"name", "Brelvix-1.4.0.zip"}, {"browser_download_url", "https://h/a"}},
                           {{"name", "Brelvix-1.4.0.zip.sha256"}, {"browser_download_url", "https://h/b"}}}}};
  // The tag v1.4 has to become version 1.4.0, or the rebuilt message would differ from the signed
  // one. The signature still has its newline here, and verification has to cope with it.
  auto release = domain::parse_release_feed(feed, "0.7.5");
  ASSERT_TRUE(release);
  std::string message = domain::release_signed_message(release->version, domain::release_archive_name(release->version),
                                                       domain::sha256_hex("release bytes"));
  EXPECT_TRUE(domain::verify_release_signature(public_key, message, release->signature));

  // sign takes the version as typed: 1.4 succeeds, but its signature covers another message and
  // doesn't verify for 1.4.0.
  ProgramRun short_version = brelvix("sign 1.4 Brelvix-1.4.0.zip");
  ASSERT_EQ(short_version.code, 0);
  EXPECT_FALSE(domain::verify_release_signature(public_key, message, short_version.out));
}

TEST_F(ReleaseCommands, SignRefusesWhatItCantUse) {
  auto [seed, public_key] = keygen("key.txt");
  auto [other_seed, other_public_key] = keygen("other.txt");
  std::ofstream(dir / "Brelvix-1.4.0.zip") << "x";
  testing::ScopedEnv key("BRELVIX_RELEASE_PUBLIC_KEY", public_key.c_str());
  struct Case {
    const char* seed;  // nullptr: not set
    std::string args;
    int code;
    std::string err;
  };
  // The rows also fix the order of the checks: the first has neither key nor archive, and the
  // missing key is what gets reported. Wrong arguments exit with 2, the other refusals with 1. The
  // table keeps pointers into seed and other_seed, so both strings have to outlive it.
  const Case cases[] = {
      {nullptr, "sign 1.4.0 missing.zip", 1, "BRELVIX_SIGNING_KEY is not set.\n"},
      {seed.c_str(), "sign 1.4.0 missing.zip", 1, "missing.zip: No such file or directory\n"},
      {"abc", "sign 1.4.0 Brelvix-1.4.0.zip", 1, "BRELVIX_SIGNING_KEY isn't a 64-character hex key.\n"},
      {other_seed.c_str(), "sign 1.4.0 Brelvix-1.4.0.zip", 1, "This key doesn't match the public key built into the app.\n"},
      {seed.c_str(), "sign", 2, "usage: brelvix sign <version> <zip>  (key in BRELVIX_SIGNING_KEY)\n"},
      {seed.c_str(), "sign 1.4.0", 2, "usage: brelvix sign <version> <zip>  (key in BRELVIX_SIGNING_KEY)\n"},
  };
  // 63 valid hex digits, so only the length is wrong.
  std::string short_seed = seed.substr(1);
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so each row starts without the previous row's key.
    testing::ScopedEnv signing("BRELVIX_SIGNING_KEY", c.seed);
    ProgramRun run = brelvix(c.args);
    EXPECT_EQ(run.code, c.code) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  testing::ScopedEnv signing("BRELVIX_SIGNING_KEY", short_seed.c_str());
  EXPECT_EQ(brelvix("sign 1.4.0 Brelvix-1.4.0.zip").err, "BRELVIX_SIGNING_KEY isn't a 64-character hex key.\n");
}

}  // namespace
}  // namespace brelvix::cli
