// The screen renderer: turns a screen id, the pilot, the tab and the request's query into the
// body of one page, with the note banner in front unless the screen places the note itself.
// The screens and pilot tabs are drawn by the feature libraries, which register them. Blocking
// (screens read databases and ESI), so it runs on the worker pool. Rendering never fails as a
// whole: problems become text.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/screens/pilot_summaries.hpp"

namespace brelvix::app {

using QueryMap = std::map<std::string, std::string, std::less<>>;

struct ScreenRequest {
  std::string screen_id;  // a navigation slug, or "character" for a pilot's pages
  std::optional<int64_t> character_id;
  std::optional<std::string> tab;
  QueryMap query;
};

// A screen that a feature library draws; the feature builds on this library, so the program
// that starts the server hands its rows in.
using ScreenRenderer = std::function<std::string(const ScreenRequest&, const PilotSource&)>;

// Where a screen's note goes: into the banner in front of the body, or wherever the screen
// places `query_note` itself (then no banner is added).
enum class NotePlacement { Banner, ByScreen };

struct FeatureScreen {
  std::string_view id;  // a navigation slug; "character" is the pilot page road, not a screen
  ScreenRenderer render;
  NotePlacement note = NotePlacement::Banner;
};

// A pilot tab that a feature library draws. The road has checked that the pilot is stored: the
// request carries its `character_id` and the `tab` as the path gave it ("overview" without one,
// compared exactly). The row of ANY_PILOT_TAB draws every tab without a row of its own, except
// the wallet, which only its own row draws.
inline constexpr std::string_view ANY_PILOT_TAB = "*";
inline constexpr std::string_view WALLET_PILOT_TAB = "wallet";
struct FeaturePilotTab {
  std::string_view tab;
  ScreenRenderer render;
};

std::string render_screen(const ScreenRequest& request);

// The same, with the pilots from `pilots` and the features' screens and pilot tabs.
std::string render_screen(const ScreenRequest& request, const PilotSource& pilots,
                          std::span<const FeatureScreen> screens = {},
                          std::span<const FeaturePilotTab> pilot_tabs = {});

// The panel of a page id or pilot tab that no screen of the build draws.
std::string render_no_such_page();

// The banner of the query's `note` (a failure when `bad` is "1"), or the empty text.
std::string render_note_banner(const QueryMap& query);

// The query's `note`, trimmed: what the banner shows.
std::string_view query_note(const QueryMap& query);

// The key's value, or the empty text.
std::string_view query_value(const QueryMap& query, std::string_view key);

// A `panel` section with the heading in an `h2` and `body_html` unchanged in a `scroll` div.
std::string simple_panel(std::string_view heading, std::string_view body_html);

// A UTC time still to come ("YYYY-MM-DDTHH:MM:SSZ") as the page script shows it, "in 3h 5m";
// the time itself until the script runs.
std::string render_time_until(std::string_view utc_time);

}  // namespace brelvix::app
