// Setting and clearing a signature's wormhole code, and which form action runs.
#include "app/chain/signature_actions.hpp"

#include "app/chain/signature_paste.hpp"
#include "app/live/signature_store.hpp"
#include "chain_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using Outcome = std::expected<std::string, std::string>;

// Every test starts with one wormhole signature, ABC-123 in C3, and a link from Jita whose C3 side
// already carries that id. A saved code can thus be followed to three places: the signature row,
// the stored link and the live link. Because the tie is made before the paste, the paste gives the
// signature no code of its own, and it starts empty.
class SignatureActionsTest : public ChainTest {
 protected:
  SignatureActionsTest() {
    domain::WhLink tied = link(JITA, C3);
    tied.sig_b = "ABC-123";
    save(tied);
    EXPECT_TRUE(paste_signatures(sources_, C3, "ABC-123\tCosmic Signature\tWormhole\t\t10%", now()));
  }
  Outcome code(std::string_view typed, std::string_view sig_id = "ABC-123") {
    return set_signature_code(sources_, C3, sig_id, typed);
  }
  std::string stored_code() { return load_system_signatures(sources_.app_db, C3, now()).at(0).code; }
};

TEST_F(SignatureActionsTest, ATypedCodeIsStoredAndTheTiedLinkTakesIt) {
  // Spaces and the leading word are dropped and the rest is upper-cased, so what is stored is
  // "K162".
  EXPECT_EQ(code(" wormhole k162 "), "Saved K162.");
  EXPECT_EQ(stored_code(), "K162");
  EXPECT_EQ(stored().at({JITA, C3}).code, "K162");
  EXPECT_EQ(live_links().at({JITA, C3}).code, "K162");
  EXPECT_EQ(code("B274"), "Saved B274.");
  // The type's lifetime goes to the link with the code: 1440 minutes, 86400 seconds.
  EXPECT_EQ(stored().at({JITA, C3}).life, 1440 * 60);
  // Clearing doesn't look the code up, so it works without a star map, unlike saving one.
  map_loaded_ = false;
  EXPECT_EQ(code(""), "Code cleared.");
  EXPECT_EQ(stored_code(), "");
  EXPECT_EQ(stored().at({JITA, C3}).code, "B274") << "clearing leaves the link alone";
}

TEST_F(SignatureActionsTest, CodesThatCantBeStored) {
  // The first two don't have the shape of a code. The third does, and fails only at the lookup, by
  // then in upper case.
  const std::pair<std::string_view, std::string> cases[] = {
      {"K16", "K16 isn't a wormhole code (like B274 or K162)."},
      {"Wormhole", "Wormhole isn't a wormhole code (like B274 or K162)."},
      {"z999", "No wormhole type Z999 in CCP's data."},
  };
  for (const auto& [typed, want] : cases) EXPECT_EQ(code(typed), std::unexpected(want)) << typed;
  EXPECT_EQ(code("B274", "XYZ-000"), std::unexpected(std::string("That signature is gone. Paste the scanner again.")));
  map_loaded_ = false;
  EXPECT_EQ(code("B274"), std::unexpected(std::string("The star map isn't loaded yet.")));
  EXPECT_EQ(stored_code(), "");
  // Three days are 259200 seconds, so the signature is one second too old and the purge drops it.
  // Even clearing needs a signature to work on.
  advance(259201);
  ASSERT_TRUE(purge_stale_signatures(sources_.app_db, now()));
  EXPECT_EQ(code(""), std::unexpected(std::string("That signature is gone. Paste the scanner again.")));
}

TEST_F(SignatureActionsTest, TheFormRunsTheActionItNames) {
  // "Code" isn't "code", so the form falls through to a paste, and its empty text is what gets
  // refused.
  SignaturesForm form{C3, "", "Code", "ABC-123", "B274"};
  EXPECT_EQ(dispatch_signature_form(sources_, form), std::unexpected(std::string("That paste had no signature rows.")));
  form.action = "code";
  EXPECT_EQ(dispatch_signature_form(sources_, form), "Saved B274.");
  form.action = "remove_missing";
  // The text plays no part in this action; as a paste it would have been refused.
  form.text = "junk";
  EXPECT_EQ(dispatch_signature_form(sources_, form), "Removed 0 signatures.");
}

}  // namespace
}  // namespace brelvix::app::testing
