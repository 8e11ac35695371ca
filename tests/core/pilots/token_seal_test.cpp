// Sealing against the real per-user key file in a temporary home.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/pilots/base64.hpp"
#include "core/pilots/token_seal.hpp"
#include "platform/data_protection.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

// The file check comes after both calls, so it shows that neither sealing nor unsealing an empty
// token creates the key.
TEST(TokenSeal, EmptyStaysEmptyWithoutAKey) {
  testing::TempHome home;
  EXPECT_EQ(seal_token("").value(), "");
  EXPECT_EQ(unseal_token("").value(), "");
  EXPECT_FALSE(std::filesystem::exists(platform::seal_key_path()));
}

TEST(TokenSeal, RoundTripsThroughAPrivateKeyFile) {
  testing::TempHome home;
  const std::string token = "eyJhbGciOi.payload-\xC3\xA9.sig";
  auto sealed = seal_token(token);
  ASSERT_TRUE(sealed) << sealed.error();
  EXPECT_TRUE(sealed->starts_with("dpapi:"));
  // After the six characters of "dpapi:" comes padded base64, so the rest has a length divisible
  // by four.
  EXPECT_EQ((sealed->size() - 6) % 4, 0u);
  EXPECT_EQ(sealed->find(token), std::string::npos);
  EXPECT_EQ(unseal_token(*sealed).value(), token);
  EXPECT_NE(seal_token(token).value(), *sealed) << "every seal draws a new nonce";

  struct stat info {};
  ASSERT_EQ(::stat(platform::seal_key_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  EXPECT_EQ(platform::seal_key_path(), home.root() / "config" / "brelvix" / "seal.key");
}

TEST(TokenSeal, TheKeysFolderIsPrivateFromTheStartAndOneThereKeepsItsMode) {
  auto mode_of = [](const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  };
  for (bool there_before : {false, true}) {
    testing::TempHome home;
    std::filesystem::path folder = platform::seal_key_path().parent_path();
    if (there_before) {
      std::filesystem::create_directories(folder);
      // Set explicitly, because the mode create_directories gives depends on the umask of whoever
      // runs the test.
      std::filesystem::permissions(folder, std::filesystem::perms(0755));
    }
    // Under umask 022 a folder made with the default mode would end up 0755, so finding 0700 shows
    // that the narrower mode was asked for. The umask belongs to the whole process and is put back
    // before the assertion below can leave the test.
    mode_t before = ::umask(022);
    auto sealed = seal_token("x");
    ::umask(before);
    ASSERT_TRUE(sealed) << sealed.error();
    EXPECT_EQ(mode_of(folder), there_before ? 0755u : 0700u) << there_before;
    EXPECT_EQ(mode_of(platform::seal_key_path()), 0600u) << there_before;
  }
}

TEST(TokenSeal, AnotherKeyOrContextCannotOpenIt) {
  std::string sealed;
  {
    // The inner scope ends the first home before the second one starts, while the sealed text
    // outlives it.
    testing::TempHome first;
    sealed = seal_token("secret").value();
    // unprotect_data works on the raw blob, so the prefix and the base64 come off first. The key
    // is still the right one here and only the entropy differs.
    auto blob = base64_decode(sealed.substr(6)).value();
    EXPECT_EQ(platform::unprotect_data(blob, "another entropy").error(), "The data is invalid. (0x8007000D)");
  }
  testing::TempHome second;
  EXPECT_EQ(unseal_token(sealed).error(), "The data is invalid. (0x8007000D)");
}

TEST(TokenSeal, RefusesAKeyOthersCanRead) {
  testing::TempHome home;
  ASSERT_TRUE(seal_token("x"));
  // The first seal left the key file at 0600. Group read makes it 0640, which is enough for the
  // next seal to fail instead of using the key.
  std::filesystem::permissions(platform::seal_key_path(), std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  auto refused = seal_token("x");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("mode 0600"), std::string::npos) << refused.error();
}

struct StoredCase {
  const char* stored;
  const char* error;  // nullptr: comes back unchanged
};
// Values without the prefix pass through. Behind it, five characters fail on length, and a star or
// a leading equals sign fails as bad base64. Nothing at all decodes to an empty blob, which is
// turned down only at the unprotect step.
constexpr StoredCase kStoredCases[] = {
    {"abc", nullptr},
    {"plaintoken", nullptr},
    {"dpapi:abcde", "bad base64 length"},
    {"dpapi:ab*d", "bad base64"},
    {"dpapi:=abc", "bad base64"},
    {"dpapi:", "The data is invalid. (0x8007000D)"},
};

TEST(TokenSeal, ReadsStoredValues) {
  testing::TempHome home;
  for (const auto& c : kStoredCases) {
    auto plain = unseal_token(c.stored);
    if (c.error) {
      ASSERT_FALSE(plain) << c.stored;
      EXPECT_EQ(plain.error(), c.error) << c.stored;
    } else {
      EXPECT_EQ(plain.value(), c.stored);
    }
  }
}

struct Base64Case {
  const char* text;
  std::optional<std::string> bytes;
};
// "Q===" has more padding than a group can carry, "QUJ" is one character short of a group, and the
// dash in "QU-D" belongs to the URL-safe alphabet, which this decoder does not take.
const Base64Case kBase64Cases[] = {
    {"", std::string()},
    {"QQ==", std::string("A")},
    {"QUI=", std::string("AB")},
    {"QUJD", std::string("ABC")},
    {"QQ==QUJD", std::string("AABC")},  // padding in the middle does not stop decoding
    {"QR==", std::string("A")},         // a character beside the padding adds nothing
    {"Q===", std::nullopt},
    {"QUJ", std::nullopt},
    {"QU-D", std::nullopt},
};

TEST(Base64, DecodesGroupsOfFour) {
  for (const auto& c : kBase64Cases) EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64, EncodesBothAlphabets) {
  EXPECT_EQ(base64_encode("AB"), "QUI=");
  // The bytes FB FF split into the six-bit values 62, 63 and 60, so both characters that differ
  // between the alphabets appear.
  EXPECT_EQ(base64_encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(base64url_encode("\xfb\xff"), "-_8");
  // Without padding, 32 bytes give 40 characters for ten groups of three and 3 more for the last
  // two bytes. 16 bytes give 20 and 2.
  EXPECT_EQ(base64url_encode(std::string(32, 'x')).size(), 43u);
  EXPECT_EQ(base64url_encode(std::string(16, 'x')).size(), 22u);
}

}  // namespace
}  // namespace brelvix::core
