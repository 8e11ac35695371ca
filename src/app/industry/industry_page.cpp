#include "app/industry/industry_page.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include <fmt/format.h>

#include "app/industry/build_list.hpp"
#include "app/industry/industry_scan.hpp"
#include "app/industry/invention_tab.hpp"
#include "app/industry/ledger_tab.hpp"
#include "app/industry/make_tab.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/industry/research_tab.hpp"
#include "app/industry/settings_tab.hpp"
#include "app/industry/slots_tab.hpp"
#include "app/industry/supply_tab.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/esi_client.hpp"
#include "domain/industry/industry_scan_state.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryScanResult;

// What a tab body is given: the last good result (none before the first scan), the item the
// address names and, without a result, the outside service that keeps it away.
struct TabInput {
  const IndustryScanResult* result = nullptr;
  std::optional<int64_t> type_id;
  std::string_view unread;
};

using TabBody = std::string (*)(const TabInput&);

struct IndustryTab {
  std::string_view id;
  std::string_view label;
  bool needs_scan;
  bool rests_on_pilots;  // shows the reads of the pilots the last scan couldn't make
  TabBody body;
};

std::string make_body(const TabInput& input) { return render_make_tab(*input.result); }
std::string build_body(const TabInput& input) { return render_build_list(*input.result, input.type_id); }
std::string slots_body(const TabInput& input) { return render_industry_slots_tab(*input.result); }
std::string supply_body(const TabInput& input) { return render_supply_tab(*input.result); }
std::string research_body(const TabInput& input) { return render_research_tab(*input.result); }
// The frame has let go of the industry scan's lock: the tab takes the invention scan's own.
std::string invent_body(const TabInput& input) {
  return render_invention_tab(input.result && industry_read_left_out(*input.result, domain::SKILLS_READ));
}
std::string ledger_body(const TabInput& input) { return render_ledger_tab(input.result, input.unread); }
std::string settings_body(const TabInput& input) { return render_industry_settings_tab(input.result); }

// The tab bar's order.
constexpr std::array<IndustryTab, 8> INDUSTRY_TABS = {{
    {"make", "What to make", true, true, make_body},
    {"build", "Build list", true, true, build_body},
    {"slots", "Slots", true, true, slots_body},
    {"supply", "Supply", true, true, supply_body},
    {"research", "Research", true, true, research_body},
    {"invent", "Invention", true, true, invent_body},
    {"ledger", "Ledger", false, true, ledger_body},
    {"settings", "Settings", false, false, settings_body},
}};

constexpr std::string_view FIRST_SCAN_PANEL =
    R"(<section class="panel"><div class="body"><p>The first scan runs a minute after the app starts and every 30 )"
    R"(minutes after that. Rescan starts one now.</p></div></section>)";

// What the page shows of the scan state, taken under its lock. The result is never changed in
// place, so rendering from the pointer after the lock is released shows what it would under it.
struct ScanSnapshot {
  bool running = false;
  std::string status;
  std::string error;
  std::shared_ptr<const IndustryScanResult> last;
};

ScanSnapshot snapshot_scan_state() {
  auto state = domain::lock_industry_scan_state();
  return {state->running, state->status, core::with_esi_down_sentence_of_now(state->error), state->last};
}

// Any id but a tab's other than "make" opens the Build list when an item is named, else What
// to make.
const IndustryTab& chosen_tab(std::string_view requested, std::optional<int64_t> type_id) {
  auto found = std::ranges::find(INDUSTRY_TABS, requested, &IndustryTab::id);
  if (found != INDUSTRY_TABS.end() && found->id != "make") return *found;
  return INDUSTRY_TABS[type_id ? 1 : 0];
}

// `shown_below`: the content says the scan's error already, so the line doesn't repeat it.
std::string status_line(const ScanSnapshot& scan, bool shown_below) {
  if (scan.running) return R"(<span class="muted">)" + base::escape_html(scan.status) + "</span>";
  if (shown_below) return {};
  if (!scan.error.empty()) return R"(<span class="bad">)" + base::escape_html(scan.error) + "</span>";
  if (!scan.last) {
    return R"(<span class="muted">No scan yet: Rescan reads prices and your pilots (about a minute).</span>)";
  }
  return fmt::format(R"(<span class="muted small">Scanned {} · {}s</span>)",
                     base::format_ymd_date(scan.last->finished_at), base::format_whole_number(scan.last->elapsed));
}

// Before the first good scan, the outside service that keeps the tabs empty, in the words of
// the status line when the last scan failed on it: ESI while it is down, or the hub prices the
// last scan couldn't read. Empty when none does.
std::string unread_service(const ScanSnapshot& scan) {
  if (scan.last) return {};
  if (std::optional<std::string> down = core::esi_down_sentence()) return scan.error.empty() ? *down : scan.error;
  if (scan.error == HUB_PRICES_FAILED) return scan.error;
  return {};
}

std::string no_result_panel(std::string_view unread) {
  if (unread.empty()) return std::string(FIRST_SCAN_PANEL);
  return R"(<section class="panel"><div class="body"><p class="bad">)" + base::escape_html(unread) +
         "</p></div></section>";
}

std::string frame(const IndustryTab& chosen, const ScanSnapshot& scan, std::string_view note, bool error_shown_below) {
  std::string links;
  for (const IndustryTab& tab : INDUSTRY_TABS) {
    fmt::format_to(std::back_inserter(links), R"(<a class="{}" href="/industry?tab={}">{}</a>)",
                   &tab == &chosen ? "tab on" : "tab", tab.id, tab.label);
  }
  std::string alert = note.empty() ? std::string() : R"(<p class="alert">)" + base::escape_html(note) + "</p>";
  return fmt::format(
      R"(<div class="ind-bar"><nav class="tabs">{}</nav><form method="post" action="/industry/rescan" )"
      R"(class="inline"><input type="hidden" name="tab" value="{}"><button class="btn sm">Rescan</button></form>{})"
      R"(</div>{})",
      links, chosen.id, status_line(scan, error_shown_below), alert);
}

}  // namespace

std::string render_industry_page(std::string_view tab, std::optional<int64_t> type_id, std::string_view note) {
  const IndustryTab& chosen = chosen_tab(tab, type_id);
  const ScanSnapshot scan = snapshot_scan_state();
  const std::string unread = unread_service(scan);
  const bool panel_says_it = chosen.needs_scan && !scan.last && !unread.empty() && unread == scan.error;
  std::string page = frame(chosen, scan, note, panel_says_it);
  if (chosen.needs_scan && !scan.last) return page + no_result_panel(unread);
  // Above the tab's content, so that nothing below reads a pilot's unread part as empty.
  if (chosen.rests_on_pilots && scan.last) page += render_read_gaps_panel(industry_read_gaps(*scan.last), {});
  return page + chosen.body({scan.last.get(), type_id, unread});
}

std::string render_industry_screen(const ScreenRequest& request, const PilotSource&) {
  return render_industry_page(query_value(request.query, "tab"), base::parse_i64(query_value(request.query, "type_id")),
                              query_note(request.query));
}

}  // namespace brelvix::app
