// The colony template files: created where nothing is yet, never replaced, never half written,
// and always inside the template folder.
#include "app/pi/pi_templates.hpp"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so a comparison also catches a changed line
// ending. A file that can't be opened reads as an empty string rather than an error.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A directory is walked in no fixed order, so the names are sorted before a test compares them
// with a literal list. A missing folder throws and fails the test.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A test gets its own home folder, and XDG_DOCUMENTS_DIR is overridden for as long as the fixture
// lives, so a setting on the machine running the tests can't move the template folder out of that
// home.
class PiTemplatesTest : public ::testing::Test {
 protected:
  // Spelled out by hand rather than taken from pi_templates_dir(), so that a wrong path there
  // shows up as a difference.
  fs::path folder() const { return home_.root() / "Documents" / "EVE" / "PlanetaryInteractionTemplates"; }

  testing::TempHome home_;
  testing::ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
};

TEST_F(PiTemplatesTest, TheFolderIsTheGamesBelowDocuments) { EXPECT_EQ(pi_templates_dir(), folder()); }

TEST_F(PiTemplatesTest, AnEmptyPlanWritesNothingEvenWithoutADocumentsFolder) {
  // No folder is given here, yet the call succeeds because there is nothing to write. The same
  // missing folder with one template, at the end of the test, is an error.
  EXPECT_EQ(write_pi_templates(std::nullopt, {}), std::vector<std::string>{});
  EXPECT_EQ(write_pi_templates({}), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(home_.root() / "Documents"));
  EXPECT_EQ(write_pi_templates(std::nullopt, {{"Jita Temperate - Fertilizer (CC4)", "{}"}}).error(),
            "Couldn't find your Documents folder.");
}

TEST_F(PiTemplatesTest, NewFilesAreCreatedInNameOrderAndNothingThereIsTouched) {
  fs::create_directories(folder());
  std::ofstream(folder() / "B.json") << "the player's own";
  // The link points at a file that doesn't exist. A check that follows links would call the name
  // free, and creating the file would then write to the target outside the folder.
  fs::create_symlink(home_.root() / "elsewhere.json", folder() / "C.json");

  auto written = write_pi_templates({{"D", "{\"d\": 1}"}, {"B", "{\"b\": 1}"}, {"A", "{\"a\": 1}"}, {"C", "{}"}});
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(read(folder() / "A.json"), "{\"a\": 1}");
  EXPECT_EQ(read(folder() / "B.json"), "the player's own");
  EXPECT_TRUE(fs::is_symlink(folder() / "C.json"));
  EXPECT_FALSE(fs::exists(home_.root() / "elsewhere.json")) << "nothing written through the link";

  // A name already taken is no error: the call succeeds with an empty list and the old text stays.
  auto again = write_pi_templates({{"A", "{\"changed\": 1}"}});
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(read(folder() / "A.json"), "{\"a\": 1}");
}

TEST_F(PiTemplatesTest, ANameFromStaticDataNeverLeavesTheFolder) {
  auto written = write_pi_templates({{"A/../B Temperate - Fertilizer (CC4)", "{}"}, {"x\\y:z*\x01", "{}"}});
  ASSERT_TRUE(written) << written.error();
  // The result carries the names as they were passed in. On disk a slash, backslash, colon, star
  // or control character becomes one underscore, so x\y:z*\x01 is stored as x_y_z__.json.
  EXPECT_EQ(*written, (std::vector<std::string>{"A/../B Temperate - Fertilizer (CC4)", "x\\y:z*\x01"}));
  EXPECT_EQ(listing(folder()), (std::vector<std::string>{"A_.._B Temperate - Fertilizer (CC4).json", "x_y_z__.json"}));
  EXPECT_EQ(listing(folder().parent_path()), std::vector<std::string>{"PlanetaryInteractionTemplates"});
  // The lookup must map the name the same way as the write, or a stored template would be taken
  // for missing.
  EXPECT_TRUE(pi_template_exists("A/../B Temperate - Fertilizer (CC4)"));

  // With its extension this name would be the harmless-looking "...json", but it is refused, and
  // the error shows that path.
  auto refused = write_pi_templates({{"..", "{}"}});
  EXPECT_EQ(refused.error(), (folder() / "...json").string() + ": Invalid argument");
}

TEST_F(PiTemplatesTest, AFolderThatCantBeMadeIsNamedWithTheSystemsReason) {
  std::ofstream(home_.root() / "Documents") << "a file";
  auto written = write_pi_templates({{"A", "{}"}});
  EXPECT_EQ(written.error(), folder().string() + ": Not a directory");
}

TEST_F(PiTemplatesTest, AWriteThatFailsMidwayLeavesNoFile) {
  fs::create_directories(folder());
  const std::string big(1 << 16, 'x');
  // A child under a file-size limit: the write fails part-way with EFBIG instead of a signal.
  auto write_under_limit = [&] {
    // The default action of SIGXFSZ would kill the child before the error could be reported;
    // ignored, the write returns EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{.rlim_cur = 4096, .rlim_max = 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // A's 2 bytes fit under the 4,096 limit, while B's 65,536 run into it after some of them may
    // be written.
    auto written = write_pi_templates({{"A", "{}"}, {"B", big}});
    bool reported = !written && written.error() == (folder() / "B.json").string() + ": File too large";
    // Leaving through _Exit skips the child's destructors, so it can't remove the temporary home
    // that the parent inspects next. The exit code carries the result across.
    std::_Exit(reported ? 0 : 1);
  };
  EXPECT_EXIT(write_under_limit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read(folder() / "A.json"), "{}") << "the files before the failure stay";
  EXPECT_FALSE(fs::exists(folder() / "B.json"));
}

TEST_F(PiTemplatesTest, TheGuideLinesEscapeNamesAndMarkAMissingFile) {
  fs::create_directories(folder());
  std::ofstream(folder() / "Jita Temperate - Fertilizer (CC4).json") << "{}";
  // The map orders by template name, and '<' sorts before 'J', so Cy's line comes first although
  // Ava is the earlier pilot name. Only the Jita file was created above, which is why the other
  // line says it is missing.
  std::map<std::string, PiTemplateNote> notes{
      {"Jita Temperate - Fertilizer (CC4)", {"6+6", {"Ava", "Bo"}}},
      {"<b>Tama</b> Temperate - Fertilizer (CC5)", {"10+10 & more", {"Cy <alt>"}}},
  };
  std::vector<std::string> lines = render_pi_template_lines(notes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "Cy &lt;alt&gt; <span class=\"muted\">→ &lt;b&gt;Tama&lt;/b&gt; Temperate - Fertilizer (CC5) "
            "<span class=\"warn\" title=\"not in Documents\\EVE\\PlanetaryInteractionTemplates\">(file missing)</span>"
            " · heads: 10+10 &amp; more</span>");
  EXPECT_EQ(lines[1], "Ava, Bo <span class=\"muted\">→ Jita Temperate - Fertilizer (CC4) · heads: 6+6</span>");
}

}  // namespace
}  // namespace brelvix::app
