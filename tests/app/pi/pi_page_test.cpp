// The /pi page body: the bar, the planner of the last result and the settings forms.
#include "app/pi/pi_page.hpp"

#include <gtest/gtest.h>

#include "app/pi/pi_scan_state.hpp"
#include "core/settings.hpp"
#include "pi_fixture.hpp"

namespace brelvix::app {
namespace {

// Resumes one character after each hit, so overlapping occurrences count as well. The tests use it
// to count form rows by a field name that occurs once in each row.
size_t count(const std::string& html, const std::string& part) {
  size_t n = 0;
  for (size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
  return n;
}

// The scan state is shared by the whole process and outlives a test, so it is emptied both before
// and after each one. A result left behind would give the next test a planner it doesn't expect.
class PiPageTest : public PiTest {
 protected:
  PiPageTest() { *lock_pi_scan_state() = {}; }
  ~PiPageTest() override { *lock_pi_scan_state() = {}; }

  // Puts a finished scan in place as if an earlier one had succeeded. The other fields of the
  // result stay at their defaults, so the planner drawn from it has a label but no planets.
  void earlier_result(double finished_at = 1787097599, double duration = 12.5) {
    domain::PiScanResult result;
    result.plan_label = "Jita";
    result.finished_at = finished_at;  // 2026-08-18 23:59:59 UTC
    result.duration = duration;
    // The stored result is const, so a second call swaps in a new object and never edits the one
    // in place. The lock is a temporary and ends with this statement.
    lock_pi_scan_state()->last = std::make_shared<const domain::PiScanResult>(std::move(result));
  }
};

TEST_F(PiPageTest, AFreshHomeHasNoPlannerAndTheWholeSettings) {
  std::string page = render_pi_page("");
  EXPECT_TRUE(page.starts_with("<div class=\"ind-bar\"><form method=\"post\" action=\"/pi/rescan\" class=\"inline\">"
                               "<button class=\"btn sm\">Rescan</button></form><span class=\"muted\">No scan yet: "
                               "Rescan reads the planets, recipes and trade hub prices.</span></div><section"))
      << page;
  EXPECT_FALSE(holds(page, "Best move"));
  EXPECT_FALSE(holds(page, "class=\"alert\""));
  // With no systems stored, the only terms row is the blank one for adding a system.
  EXPECT_EQ(count(page, "name=\"ov_name\""), 1u);
  EXPECT_TRUE(holds(page, "placeholder=\"add a system\""));
  EXPECT_TRUE(holds(page, "name=\"per_head\" min=\"1\" step=\"1\" style=\"width:5.5em\" value=\"400\""));
  EXPECT_TRUE(holds(page, "name=\"tax_pct\" min=\"0\" step=\"0.1\" style=\"width:5em\" value=\"10.0\""));
  EXPECT_TRUE(holds(page, "brelvix.pi.open"));
}

TEST_F(PiPageTest, TheStatusOfTheScanAboveTheEarlierPlanner) {
  earlier_result();
  std::string page = render_pi_page("<b>Saved</b>");
  EXPECT_TRUE(holds(page, "<span class=\"muted small\">Scanned 2026-08-18 · 12s</span></div><p class=\"alert\">"
                          "&lt;b&gt;Saved&lt;/b&gt;</p><div class=\"lp-best pi-top\">"))
      << page;

  // 12.5 and 13.5 are both exact ties, and they go to the even second: 12s above and 14s here.
  // Rounding halves up would give 13s and 14s, cutting them off 12s and 13s.
  earlier_result(1787097599, 13.5);
  EXPECT_TRUE(holds(render_pi_page(""), "Scanned 2026-08-18 · 14s"));

  {
    // The inner block ends the lock before the page is rendered, because rendering reads the same
    // state.
    LockedPiScanState state = lock_pi_scan_state();
    state->running = true;
    state->status = "Reading <Ava>…";
  }
  page = render_pi_page("");
  EXPECT_TRUE(holds(page, "<span class=\"muted\">Reading &lt;Ava&gt;…</span><script>setTimeout(function () { "
                          "location.reload(); }, 4000);</script>"));
  // A running scan doesn't hide the last result: the status line and the earlier planner stand on
  // the same page.
  EXPECT_TRUE(holds(page, "Best move in Jita"));

  {
    LockedPiScanState state = lock_pi_scan_state();
    state->running = false;
    state->error = "The SDE hasn't loaded planets yet.";
  }
  page = render_pi_page("");
  // A missing error makes the first find return npos, the largest value, so the comparison fails
  // then too.
  EXPECT_LT(page.find("<span class=\"bad\">The SDE hasn&#39;t loaded planets yet.</span>"), page.find("Best move"));
}

TEST_F(PiPageTest, OneTermsRowPerSystemWhateverTheLetterCaseOfItsStoredKey) {
  ASSERT_TRUE(core::pref_put("pi", nlohmann::json{{"systems", {"Jita"}},
                                                   {"system_terms", {{"JITA", {{"tax_pct", 5}}},
                                                                     {"Amarr", {{"per_head", 300}}}}}}));
  std::string page = render_pi_page("");
  // Three rows: Jita with the terms stored under JITA, Amarr, which has terms but isn't a chosen
  // system, and the blank row. Matching keys by exact case would give JITA a fourth.
  EXPECT_EQ(count(page, "name=\"ov_name\""), 3u) << page;
  EXPECT_TRUE(holds(page, "name=\"ov_name\" style=\"width:9em\" value=\"Jita\" placeholder=\"\"></td><td><input "
                          "type=\"number\" name=\"ov_tax\" min=\"0\" step=\"0.1\" style=\"width:5em\" value=\"5.0\">"));
  EXPECT_TRUE(holds(page, "value=\"Amarr\""));
  EXPECT_TRUE(holds(page, "name=\"ov_head\" min=\"1\" step=\"1\" style=\"width:6em\" value=\"300\""));
}

}  // namespace
}  // namespace brelvix::app
