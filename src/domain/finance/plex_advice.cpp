/*
 * Turns daily prices and transactions into a buy, hold or sell call with the figures and notes
 * behind it. plex_advice first reduces the input to a sorted History that the other steps index
 * into, then fills one PlexAdvice in stages: fees, averages and range, held lots and target,
 * swings, timing, backtest. The call is chosen from those fields and the notes are written from
 * the call and the rest, so both come after everything they read. The fee fraction runs through
 * the target, the swings and the backtest alike.
 */
#include "domain/finance/plex_advice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/finance/day_text.hpp"

namespace brelvix::domain {
namespace {

// Windows count archived days, not calendar days.
constexpr size_t AVG_WINDOW = 90;
constexpr size_t YEAR_WINDOW = 365;
// Must not be less than AVG_WINDOW: the backtest takes the 90 days before its first day, and a
// smaller start would make that unsigned index wrap.
constexpr size_t BACKTEST_START = 180;
constexpr double TARGET_MARGIN = 0.05;  // the sell target sits this far above break-even

// The three vectors run in parallel: one index means the same day in each, so they must be filled
// and ordered together.
struct History {
  std::vector<PlexDay> days;  // sorted by date
  std::vector<double> prices;
  std::vector<int64_t> day_numbers;
};

// Only days with a readable date and a price above 0 count: a zero or missing average would
// turn every figure into infinities.
History usable_history(std::vector<PlexDay> days) {
  std::erase_if(days, [](const PlexDay& day) {
    return !(std::isfinite(day.price) && day.price > 0) || !ymd_day_number(day.date).has_value();
  });
  // Text order is date order for YYYY-MM-DD; the windows and the "last" price rely on it. Two rows
  // of one date both stay, in the order given.
  std::stable_sort(days.begin(), days.end(), [](const PlexDay& a, const PlexDay& b) { return a.date < b.date; });
  History history;
  for (const PlexDay& day : days) {
    history.prices.push_back(day.price);
    // The filter above removed the days whose date does not parse, so there is a number to take
    // here.
    history.day_numbers.push_back(*ymd_day_number(day.date));
  }
  history.days = std::move(days);
  return history;
}

// An empty span gives NaN (0 divided by 0), so callers pass at least one value.
double mean(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Share of `window` below `price`, ties counting half.
double share_below(std::span<const double> window, double price) {
  // For the window 1, 2, 3, 4 and price 3 this adds 1 + 1 + 0.5, giving 2.5 / 4 = 0.625.
  double below = 0;
  for (double v : window) below += v < price ? 1.0 : v == price ? 0.5 : 0.0;
  return below / static_cast<double>(window.size());
}

// The larger of the two, or `first` when `second` is NaN.
double larger_or_first(double first, double second) { return std::isnan(second) ? first : std::max(first, second); }

// Mean deviation of each group's days from their centred average over 2h + 1 days, for the
// groups that have a day with such a window.
template <size_t N, typename GroupOf>
std::vector<PlexTiming> timing_of(const History& history, size_t h, const std::array<std::string_view, N>& labels,
                                  GroupOf group_of) {
  std::array<double, N> sums{};
  std::array<size_t, N> counts{};
  std::span<const double> prices(history.prices);
  // Only days with h neighbours on both sides are used, since a lopsided window would mix a price
  // trend into the deviation. Adding h to k, not subtracting it from the size, avoids unsigned
  // wrap on a short history.
  for (size_t k = h; k + h < prices.size(); ++k) {
    size_t group = group_of(history.day_numbers[k]);
    // The deviation is relative, so years at different price levels weigh the same: 105 against an
    // average of 100 adds 0.05.
    sums[group] += prices[k] / mean(prices.subspan(k - h, 2 * h + 1)) - 1;
    ++counts[group];
  }
  std::vector<PlexTiming> timing;
  for (size_t g = 0; g < N; ++g) {
    // A group without a day is left out, so the result can have fewer entries than there are
    // labels.
    if (counts[g] > 0) timing.push_back({std::string(labels[g]), 100 * sums[g] / static_cast<double>(counts[g])});
  }
  return timing;
}

std::vector<PlexTiming> weekday_timing(const History& history) {
  // The order must match the index computed below: day 0 gives 3, "Thu". The second modulo brings
  // days before 1970 back into 0 to 6. Three days each side make a seven-day window, normally with
  // each weekday once.
  static constexpr std::array<std::string_view, 7> labels = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // 1970-01-01 was a Thursday.
  return timing_of(history, 3, labels, [](int64_t day) { return static_cast<size_t>(((day + 3) % 7 + 7) % 7); });
}

std::vector<PlexTiming> month_timing(const History& history) {
  // Fifteen days each side need 31 prices, so a history of exactly 30 days gives no entries at
  // all.
  static constexpr std::array<std::string_view, 3> labels = {"1st-10th", "11th-20th", "21st-end"};
  return timing_of(history, 15, labels, [](int64_t day) {
    unsigned of_month = base::civil_from_days(day).day;
    return of_month <= 10 ? size_t{0} : of_month <= 20 ? size_t{1} : size_t{2};
  });
}

// The cheapest (first on a tie) and dearest (last on a tie) entries.
std::pair<const PlexTiming*, const PlexTiming*> cheapest_and_dearest(const std::vector<PlexTiming>& timing) {
  // The list must not be empty; the notes check that before calling.
  const PlexTiming* cheapest = &timing.front();
  const PlexTiming* dearest = &timing.front();
  for (const PlexTiming& entry : timing) {
    if (entry.pct < cheapest->pct) cheapest = &entry;
    // With >= a later equal entry wins, so when all entries are equal the two results are still
    // different ones, given at least two.
    if (entry.pct >= dearest->pct) dearest = &entry;
  }
  return {cheapest, dearest};
}

// The swing runs from a turn to the day at `to`; a high can only be followed by a fall and a low
// by a rise. The prices are the smoothed ones, so they can differ from the day's real price.
PlexSwing swing_between(const History& history, const std::vector<double>& smoothed, PlexTurn from, size_t to,
                        bool open) {
  return {from.is_high ? "fall" : "rise",  history.days[from.index].date, history.days[to].date,
          smoothed[from.index],           smoothed[to],                  open};
}

double swing_move_pct(const PlexSwing& swing) { return (swing.end_price / swing.start_price - 1) * 100; }

int64_t swing_days(const PlexSwing& swing) {
  // Calendar days, not archived ones. The dates come from a History, where each has been parsed
  // already.
  return *ymd_day_number(swing.end_date) - *ymd_day_number(swing.start_date);
}

// Replays the rule day by day with at most one purchase open; while bought_at is set, the last
// element of trades is that purchase. Each decision uses only prices up to its own day.
std::vector<PlexTrade> backtest(const History& history, double f) {
  std::vector<PlexTrade> trades;
  const std::vector<double>& prices = history.prices;
  std::span<const double> all(prices);
  std::optional<size_t> bought_at;
  double target = 0;
  for (size_t k = BACKTEST_START; k < prices.size(); ++k) {
    if (bought_at) {
      bool at_target = prices[k] >= target;
      // Without the target the sale comes 365 archived days after the purchase: bought at index
      // 200, sold at 565. When both hold on the same day, it counts as "target".
      if (at_target || k - *bought_at > YEAR_WINDOW - 1) {
        PlexTrade& trade = trades.back();
        trade.sell_price = prices[k];
        trade.sell_date = history.days[k].date;
        trade.outcome = at_target ? "target" : "held a year";
        bought_at.reset();
      }
      // A day that sells never buys as well; the next purchase is looked for from the following
      // day.
      continue;
    }
    // The window ends the day before k: at 180 it covers all 180 earlier days, at 400 the indexes
    // 35 to 399.
    size_t first = k > YEAR_WINDOW ? k - YEAR_WINDOW : 0;
    std::span<const double> window = all.subspan(first, k - first);
    // Buys need a price in the cheapest 30% of that window and no higher than the average of the
    // 90 days before, the same limits as the "buy" call.
    if (share_below(window, prices[k]) > 0.3) continue;
    if (prices[k] > mean(all.subspan(k - AVG_WINDOW, AVG_WINDOW))) continue;
    bought_at = k;
    // Fixed at purchase and not moved later. With a fee fraction of 0.08 a buy at 100 needs at
    // least 113, or the window's upper quartile if that is higher.
    target = larger_or_first(plex_quantile({window.begin(), window.end()}, 0.75),
                             (1 + f + TARGET_MARGIN) * prices[k]);
    // Sale fields stay empty until the trade closes, so a purchase still open on the last day is
    // returned as held.
    trades.push_back({std::nullopt, history.days[k].date, "", std::nullopt, prices[k]});
  }
  return trades;
}

struct Call {
  const char* call;
  const char* advice;
};

// The first matching test wins, so the order matters: selling comes before all else, and
// "strong-buy" before "buy", whose limits include it. A holder can still be told to buy more when
// the price is low.
Call choose_call(const PlexAdvice& a, bool holding) {
  if (holding && a.price >= a.sell_target) {
    return {"sell", "Sell: you're in profit and PLEX is near the top of its year"};
  }
  // Reached only below the sell target, so a high position here means the profit is still too
  // small.
  if (holding && a.position >= 0.7) {
    return {"hold", "Hold: PLEX is dear, but not yet far enough above what you paid to cover fees"};
  }
  if (a.position <= 0.15 && a.price <= a.avg_90d) {
    return {"strong-buy", "Buy: PLEX is near the bottom of its yearly range"};
  }
  if (a.position <= 0.3 && a.price <= a.avg_90d) return {"buy", "Buy: PLEX is in the cheap part of its yearly range"};
  if (holding) return {"hold", "Hold: wait for the sell target"};
  if (a.position > 0.3) return {"wait", "Wait: PLEX is mid-range or dear right now; buy on the next dip"};
  // What is left has a position of at most 0.3, so only the 90-day average can have ruled out a
  // buy.
  return {"wait", "Wait: cheap for the year but still above its 90-day average (still falling)"};
}

// "early in the week", "midweek" or "late in the week" for a weekday label.
std::string_view part_of_week(std::string_view label) {
  if (label == "Mon" || label == "Tue") return "early in the week";
  if (label == "Wed" || label == "Thu") return "midweek";
  return "late in the week";
}

// The advice the two named days give: "buy late in the week, sell early" when the cheapest day
// comes late and the dearest early, and so on.
std::string weekday_closing(std::string_view cheapest, std::string_view dearest) {
  std::string_view buy = part_of_week(cheapest);
  std::string_view sell = part_of_week(dearest);
  // Two days in the same part of the week are named instead: Wed and Thu are both "midweek", so
  // the text is "buy on Wed, sell on Thu".
  if (buy == sell) return fmt::format("buy on {}, sell on {}", cheapest, dearest);
  constexpr std::string_view in_the_week = " in the week";
  // Drops the repeated ending, so Sat and Mon give "buy late in the week, sell early"; "midweek"
  // has no such ending and stays.
  if (sell.ends_with(in_the_week)) sell.remove_suffix(in_the_week.size());
  return fmt::format("buy {}, sell {}", buy, sell);
}

// Averages the length and move of the closed swings; the running one is not in this list. Without
// a rise there is no note, even if there are falls.
std::string cycle_note(const std::vector<PlexSwing>& swings) {
  auto mean_of = [&](std::string_view kind) -> std::optional<std::pair<double, double>> {
    double days = 0, move = 0, count = 0;
    for (const PlexSwing& swing : swings) {
      if (swing.kind != kind) continue;
      days += static_cast<double>(swing_days(swing));
      move += swing_move_pct(swing);
      ++count;
    }
    if (count == 0) return std::nullopt;
    return std::pair{days / count, move / count};
  };
  auto rises = mean_of("rise");
  if (!rises) return "";
  std::string note = fmt::format("Cycle: rises bigger than the fees have lasted ~{} ({:+.0f}%)",
                                 base::format_whole_count(rises->first, "day"), rises->second);
  if (auto falls = mean_of("fall")) {
    note += fmt::format(", falls ~{} ({:+.0f}%)", base::format_whole_count(falls->first, "day"), falls->second);
  }
  note += ": the usual hold from buying near a low to selling near a high.";
  return note;
}

std::vector<std::string> notes_of(const PlexAdvice& a, double f) {
  std::vector<std::string> notes;
  // The position is the share of cheaper days, so it is turned round: 0.25 reads as cheaper than
  // 75%.
  notes.push_back(fmt::format("Today's price is cheaper than {:.0f}% of the last year's days (year range {:.2f}M to "
                              "{:.2f}M).",
                              100 - std::round(100 * a.position), a.year_low / 1e6, a.year_high / 1e6));
  // The words carry the direction, so the numbers are printed without their sign.
  notes.push_back(fmt::format("{} {:.1f}% over 90 days, {} {:.1f}% over the year.", a.change_90d_pct < 0 ? "Down" : "Up",
                              std::fabs(a.change_90d_pct), a.change_year_pct < 0 ? "down" : "up",
                              std::fabs(a.change_year_pct)));
  notes.push_back(fmt::format("Fees eat {:.1f}%: the price has to rise that much before a buy-and-sell makes anything, "
                              "so only buy with real room to the sell target.",
                              a.fee_pct));
  if (a.call == "buy" || a.call == "strong-buy") {
    // A target of 120 at price 100 with a fee fraction of 0.08 leaves 12%.
    notes.push_back(fmt::format("Room to the sell target after fees: {:+.1f}%.", (a.sell_target / a.price - 1 - f) * 100));
  }
  if (!a.weekday_timing.empty()) {
    auto [cheapest, dearest] = cheapest_and_dearest(a.weekday_timing);
    notes.push_back(fmt::format("Timing: {} has been the cheapest day ({:+.2f}%), {} the dearest ({:+.2f}%): {}.",
                                cheapest->label, cheapest->pct, dearest->label, dearest->pct,
                                weekday_closing(cheapest->label, dearest->label)));
  }
  if (std::string cycle = cycle_note(a.swings); !cycle.empty()) notes.push_back(std::move(cycle));
  if (const auto& now = a.current_swing) {
    // A rise is counted from a low and ends in a high, so the kind picks both words.
    bool rise = now->kind == "rise";
    notes.push_back(fmt::format("Now: {:+.1f}% in the {} since the {} {} (a new {} is only confirmed once the price "
                                "turns {:.1f}%).",
                                swing_move_pct(*now), base::format_count(swing_days(*now), "day"), now->start_date, rise ? "low" : "high",
                                rise ? "high" : "low", a.swing_threshold_pct));
  }
  if (!a.month_timing.empty()) {
    auto [cheapest, dearest] = cheapest_and_dearest(a.month_timing);
    notes.push_back(fmt::format("In the month: {} has been cheapest ({:+.1f}%), {} dearest ({:+.1f}%).", cheapest->label,
                                cheapest->pct, dearest->label, dearest->pct));
  }
  return notes;
}

}  // namespace

std::optional<PlexAdvice> plex_advice(std::vector<PlexDay> days, double broker_pct, double sales_tax_pct,
                                      std::vector<PlexTransaction> transactions) {
  History history = usable_history(std::move(days));
  const std::vector<double>& prices = history.prices;
  const size_t n = prices.size();
  // Leaving here also guarantees that the front, back and window lookups below have prices to
  // read.
  if (n < PLEX_MIN_DAYS) return std::nullopt;
  std::span<const double> all(prices);

  PlexAdvice a;
  a.days = n;
  a.price = prices.back();
  a.first_date = history.days.front().date;
  a.last_date = history.days.back().date;
  // What a price must rise for a buy (broker fee) and a later sell (broker fee and sales tax)
  // to break even.
  const double f = (1 + broker_pct / 100) / (1 - broker_pct / 100 - sales_tax_pct / 100) - 1;
  // With a 3% broker fee and 4% tax, 1.03 / 0.93 - 1 is about 0.1075: a buy at 100 costs 103,
  // which a sale at 110.75 just returns.
  a.fee_pct = 100 * f;

  // A history shorter than a window uses all its days, so the "year" may be only 30 days long.
  std::span<const double> recent = all.last(std::min(n, AVG_WINDOW));
  std::span<const double> year = all.last(std::min(n, YEAR_WINDOW));
  a.avg_90d = mean(recent);
  a.year_low = a.year_high = year.front();
  for (double v : year) {
    a.year_low = std::fmin(a.year_low, v);
    a.year_high = std::fmax(a.year_high, v);
  }
  a.lower_quartile = plex_quantile({year.begin(), year.end()}, 0.25);
  a.upper_quartile = plex_quantile({year.begin(), year.end()}, 0.75);
  // Today is the last element and is left out, or it would tie with itself and shift the share.
  a.position = share_below(year.first(year.size() - 1), a.price);
  a.change_90d_pct = (a.price / recent.front() - 1) * 100;
  a.change_year_pct = (a.price / year.front() - 1) * 100;

  a.lots = plex_held_lots(std::move(transactions));
  double held = 0, paid = 0;
  for (const PlexLot& lot : a.lots) {
    held += static_cast<double>(lot.quantity);
    paid += static_cast<double>(lot.quantity) * lot.unit_price;
  }
  // Needs a whole unit held, which also keeps the division by `held` below away from zero.
  const bool holding = held >= 1;
  a.buy_below = std::isnan(a.avg_90d) ? a.lower_quartile : std::min(a.lower_quartile, a.avg_90d);
  // Without lots the target assumes a purchase at the buy-below level.
  const double cost_basis = holding ? paid / held : a.buy_below;
  // With a basis of 100, a fee fraction of 0.1 and an upper quartile of 110, the target is 115.
  a.sell_target = larger_or_first(a.upper_quartile, (1 + f + TARGET_MARGIN) * cost_basis);

  std::vector<double> smoothed = plex_smooth_week(prices);
  std::vector<PlexTurn> turns = plex_find_swings(smoothed, f);
  // Each pair of neighbouring turns is one closed swing: three turns give two, a single turn none.
  for (size_t t = 1; t < turns.size(); ++t) {
    a.swings.push_back(swing_between(history, smoothed, turns[t - 1], turns[t].index, false));
  }
  // The stretch from the last turn to the newest day has no confirmed end, so it is kept apart
  // from the closed swings.
  if (!turns.empty()) a.current_swing = swing_between(history, smoothed, turns.back(), n - 1, true);
  a.swing_threshold_pct = 100 * f;

  a.weekday_timing = weekday_timing(history);
  a.month_timing = month_timing(history);
  if (n > BACKTEST_START) a.trades = backtest(history, f);

  Call call = choose_call(a, holding);
  a.call = call.call;
  a.advice = call.advice;
  a.notes = notes_of(a, f);
  // Moved out only now, because the swings and the backtest read their dates from it.
  a.series = std::move(history.days);
  return a;
}

std::string_view plex_call_words(std::string_view call) {
  constexpr std::pair<std::string_view, std::string_view> WORDS[] = {
      {"strong-buy", "Strong buy"}, {"buy", "Buy"}, {"sell", "Sell"}, {"hold", "Hold"}, {"wait", "Wait"}};
  for (const auto& [code, words] : WORDS) {
    if (call == code) return words;
  }
  // An unknown code comes back as it was given, so that view lasts only as long as the caller's
  // text.
  return call;
}

}  // namespace brelvix::domain
