// The signed release message and Ed25519 signatures with a key pair made here.
#include <gtest/gtest.h>

#include "domain/support/release_signature.hpp"

namespace brelvix::domain {
namespace {

// 64 hex digits make the 32 bytes of an Ed25519 seed. The tests below change its case, pad it and
// cut it to find which texts still count as a seed.
constexpr std::string_view SEED = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";

TEST(ReleaseSignedMessage, LowersTheHashAndEndsWithALineFeed) {
  std::string hash(64, 'A');
  // Only the hash is lowered; the file name keeps its capital B, so a signer and a verifier must
  // spell it alike.
  EXPECT_EQ(release_signed_message("1.4.0", "Brelvix-1.4.0.zip", hash),
            "brelvix-release-v1\n1.4.0\nBrelvix-1.4.0.zip\n" + std::string(64, 'a') + "\n");
  // Blanks round the version stay and a one-digit hash passes, so this function neither trims nor
  // checks lengths.
  EXPECT_EQ(release_signed_message(" v1 ", "x", "b"), "brelvix-release-v1\n v1 \nx\nb\n");
}

TEST(SignRelease, MatchesTheStandardTestVector) {
  // The first test vector of RFC 8032: empty message.
  EXPECT_EQ(signing_public_key_hex(SEED), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  EXPECT_EQ(sign_release_hex(SEED, ""),
            "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
}

TEST(SignRelease, RefusesSeedsOfAnotherForm) {
  std::string upper = " " + std::string(SEED) + "\n";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Blanks are trimmed and hex digits read in either case, so both texts give the same 32 bytes
  // and the same signature.
  EXPECT_EQ(sign_release_hex(upper, "m"), sign_release_hex(SEED, "m"));
  // 63 digits, 65 digits and 64 characters with a "g" each give no value rather than a shortened
  // or padded key.
  EXPECT_FALSE(sign_release_hex(SEED.substr(1), "m"));
  EXPECT_FALSE(sign_release_hex(std::string(SEED) + "0", "m"));
  EXPECT_FALSE(signing_public_key_hex(std::string(63, '0') + "g"));
}

TEST(VerifyReleaseSignature, AcceptsOnlyTheExactMessageAndWellFormedTexts) {
  std::string message = release_signed_message("1.4.0", "Brelvix-1.4.0.zip", std::string(64, 'c'));
  std::string key = *signing_public_key_hex(SEED);
  std::string signature = *sign_release_hex(SEED, message);
  EXPECT_TRUE(verify_release_signature(key, message, signature));
  // Blanks round the key and the signature don't count, so pasted texts verify.
  EXPECT_TRUE(verify_release_signature(" " + key + "\n", message, "  " + signature + " "));
  EXPECT_FALSE(verify_release_signature(key, message, signature.substr(1)));
  EXPECT_FALSE(verify_release_signature(key, message, signature + "0"));
  EXPECT_FALSE(verify_release_signature(key, message, ""));
  EXPECT_FALSE(verify_release_signature("", message, signature));
  // Two digits fewer still make whole bytes, but 31 instead of 32.
  EXPECT_FALSE(verify_release_signature(key.substr(2), message, signature));
  for (size_t i = 0; i < message.size(); ++i) {
    std::string changed = message;
    // Flipping the lowest bit always gives a different byte, so '1' becomes '0', and the line
    // feeds between the fields are covered too.
    changed[i] = static_cast<char>(changed[i] ^ 1);
    EXPECT_FALSE(verify_release_signature(key, changed, signature)) << "byte " << i;
  }
  std::string other_signature = signature;
  // The swapped digit is still hex and the length still 128, so the refusal comes from the
  // signature check, not from the form check.
  other_signature[10] = other_signature[10] == '0' ? '1' : '0';
  EXPECT_FALSE(verify_release_signature(key, message, other_signature));
}

TEST(Sha256Hex, HashesBytes) {
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace brelvix::domain
