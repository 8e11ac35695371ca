/*
 * Renders the flip filters as a form, driven by two tables that pair a form field's name with a
 * member of FlipFilters through a member pointer. render_flip_filter_bar walks the number boxes
 * itself and leaves the checkboxes and their summary to render_hiding. The current values are
 * written back into the inputs, so the form shows the filters it was given.
 */
#include "app/market/flip_filter_bar.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/market/flips_tab.hpp"
#include "base/format.hpp"

namespace brelvix::app {
namespace {

using domain::FlipFilters;

constexpr size_t BUYING_NAMES_SHOWN = 8;

// One number input and the text around it. Only `title` is escaped when rendered; the name, the
// surrounding texts and the attributes go into the markup as they stand, so they must be valid
// HTML already.
struct NumberBox {
  std::string_view name;
  double FlipFilters::*member;
  std::string_view before;
  std::string_view after;
  std::string_view title;
  std::string_view attributes;
  // Shown empty at 0, where 0 means no limit.
  bool any_when_zero = false;
};

// The order here is the order on the bar. The two margin boxes have to stay neighbours, because
// their texts read as one range: "Margin", a box, a dash, a box, "%". The wallet cap also treats 0
// as no cap, but shows the 0 rather than an empty box.
constexpr NumberBox NUMBER_BOXES[] = {
    {"min_margin", &FlipFilters::min_margin, "Margin ", "", "After broker fees and sales tax", R"(step="0.5")"},
    {"max_margin", &FlipFilters::max_margin, "– ", "%",
     "Higher margins on items that sell daily are usually skewed prices. Empty: no cap",
     R"(step="1" placeholder="any")", true},
    {"min_vol", &FlipFilters::min_vol, "Sold/day ≥ ", "", "Average units traded per day at the hub", R"(step="1")"},
    {"max_price", &FlipFilters::max_price, "Price ≤ ", "M", "Leave empty for no limit", R"(step="1" placeholder="any")",
     true},
    {"share", &FlipFilters::share, "Share ≤ ", "%",
     "The most of the daily volume you would take even with no competition (competition is already accounted for)",
     R"(step="1")"},
    {"min_day", &FlipFilters::min_day, "ISK/day ≥ ", "M", "", R"(step="0.5")"},
    {"stock_days", &FlipFilters::stock_days, "Stock ", " days",
     "How many days of your expected sales each buy order should hold (one less if the price is falling, one more "
     "if it's rising)",
     R"(step="0.5" min="1")"},
    {"wallet_cap", &FlipFilters::wallet_cap, "Cap ", "%", "Most of the trader's wallet one item may tie up. 0: no cap",
     R"(step="1" min="0" max="100")"},
};

// One hiding rule. The labels in the table start with a space, which separates them from the
// checkbox before them.
struct HideBox {
  std::string_view name;
  bool FlipFilters::*member;
  std::string_view label;
  std::string_view title;
};

constexpr HideBox HIDE_BOXES[] = {
    {"hide_bait", &FlipFilters::hide_bait, " Suspicious spreads", ""},
    {"hide_junk", &FlipFilters::hide_junk, " Junk categories",
     "SKINs, apparel, blueprints and other thin or cosmetic markets"},
    {"hide_mine", &FlipFilters::hide_mine, " Items I'm already buying",
     "Items any of your characters already has a buy order on at the hub"},
    {"hide_falling", &FlipFilters::hide_falling, " Falling prices",
     "This week's price 10%+ below the month's: you would be holding falling stock"},
};

// The result brings its own leading space, so callers put it straight after the tag name or
// another attribute; an empty title adds nothing at all.
std::string title_attribute(std::string_view title) {
  return title.empty() ? std::string() : fmt::format(R"( title="{}")", base::escape_html(title));
}

std::string render_number_box(const NumberBox& box, const FlipFilters& filters) {
  double value = filters.*box.member;
  // With any_when_zero a max_price of 0 gives an empty box, so its "any" placeholder shows, while
  // a min_vol of 0 is written as a number. The negated test also empties the box for negative
  // values and NaN.
  std::string shown = box.any_when_zero && !(value > 0) ? std::string() : format_trimmed_number(value);
  return fmt::format(R"(<label{}>{}<input type="number" name="{}" {} value="{}">{}</label>)", title_attribute(box.title),
                     box.before, box.name, box.attributes, base::escape_html(shown), box.after);
}

std::string render_hiding(const FlipFilters& filters, const std::vector<std::string>& buying) {
  // Counts the ticked rules for the summary: three rules on and two names in `buying` give "Hiding
  // 3 rules, 2 you're buying", and a single rule drops the plural "s".
  size_t on = std::ranges::count_if(HIDE_BOXES, [&](const HideBox& box) { return filters.*box.member; });
  std::string summary = fmt::format("Hiding {} rule{}", on, on == 1 ? "" : "s");
  if (!buying.empty()) summary += fmt::format(", {} you're buying", buying.size());
  std::string boxes;
  for (const HideBox& box : HIDE_BOXES) {
    // Browsers send nothing for an unticked checkbox, so a rule that is off shows up in the query
    // only as a missing name.
    boxes += fmt::format(R"(<label class="check"{}><input type="checkbox" name="{}" value="1"{}>{}</label>)",
                         title_attribute(box.title), box.name, filters.*box.member ? " checked" : "", box.label);
  }
  if (!buying.empty()) {
    // With ten names the first eight are listed, followed by " and 2 more"; with eight or fewer
    // the tail is empty. The minimum also keeps the iterator range inside the vector.
    size_t named = std::min(buying.size(), BUYING_NAMES_SHOWN);
    // The names are joined raw and escaped once as a whole below, so `buying` must hold plain
    // text.
    std::string names = fmt::format("{}", fmt::join(buying.begin(), buying.begin() + static_cast<ptrdiff_t>(named), ", "));
    std::string more = buying.size() > named ? fmt::format(" and {} more", buying.size() - named) : std::string();
    boxes += fmt::format(R"(<p class="muted small">Buying now: {}{}.</p>)", base::escape_html(names), more);
  }
  return fmt::format(R"(<details class="hiding"><summary title="Rows left out of the list">{}</summary>)"
                     R"(<div class="hiding-menu">{}</div></details>)",
                     summary, boxes);
}

}  // namespace

// `search` is escaped here, but `category_options` is inserted unchanged and must be finished
// option markup.
std::string render_flip_filter_bar(const FlipFilters& filters, std::string_view search,
                                   std::string_view category_options, const std::vector<std::string>& buying) {
  std::string boxes;
  for (const NumberBox& box : NUMBER_BOXES) boxes += render_number_box(box, filters);
  // The submit button exists only inside noscript, since with scripts the form's onchange submits
  // it.
  return fmt::format(
      R"~(<form method="get" action="/flips" class="filterbar" onchange="this.requestSubmit()">)~"
      R"(<input type="search" name="q" class="w-search" placeholder="Filter items" value="{}">)"
      R"(<select name="cat" title="Category"><option value="">All categories</option>{}</select>{}{})"
      R"(<a class="mini ghost" href="/flips?reset=1" title="Back to the default filters">Reset</a>)"
      R"(<noscript><button class="btn sm primary">Apply</button></noscript></form>)",
      base::escape_html(search), category_options, boxes, render_hiding(filters, buying));
}

}  // namespace brelvix::app
