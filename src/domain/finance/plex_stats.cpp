// The numeric pieces of the PLEX advice: quantiles, the weekly smoothing, turning points and
// the lots still held.
#include "domain/finance/plex_advice.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "domain/finance/day_text.hpp"
#include "domain/finance/fifo_queue.hpp"

namespace brelvix::domain {

double plex_quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
  double h = q * static_cast<double>(values.size() - 1);
  double floor_h = std::floor(h);
  // Clamped so that a q outside 0..1 (or NaN) can never index outside the values.
  double last = static_cast<double>(values.size() - 1);
  size_t i = floor_h > 0 ? static_cast<size_t>(std::min(floor_h, last)) : 0;
  size_t j = std::min(i + 1, values.size() - 1);
  return values[i] + (h - static_cast<double>(i)) * (values[j] - values[i]);
}

std::vector<double> plex_smooth_week(const std::vector<double>& prices) {
  std::vector<double> smoothed;
  smoothed.reserve(prices.size());
  for (size_t j = 0; j < prices.size(); ++j) {
    size_t first = j >= 3 ? j - 3 : 0;
    size_t last = std::min(prices.size() - 1, j + 3);
    double sum = 0;
    for (size_t k = first; k <= last; ++k) sum += prices[k];
    smoothed.push_back(sum / static_cast<double>(last - first + 1));
  }
  return smoothed;
}

std::vector<PlexTurn> plex_find_swings(const std::vector<double>& s, double f) {
  enum class Direction { none, up, down };
  std::vector<PlexTurn> turns;
  if (s.size() < 2) return turns;
  size_t hi = 0, lo = 0;
  Direction direction = Direction::none;
  for (size_t j = 0; j < s.size(); ++j) {
    if (s[j] > s[hi]) hi = j;
    if (s[j] < s[lo]) lo = j;
    if (direction != Direction::down && s[j] <= s[hi] * (1 - f)) {
      turns.push_back({hi, true});
      direction = Direction::down;
      lo = j;
      continue;
    }
    if (direction != Direction::up && s[j] >= s[lo] * (1 + f)) {
      turns.push_back({lo, false});
      direction = Direction::up;
      hi = j;
    }
  }
  return turns;
}

std::vector<PlexLot> plex_held_lots(std::vector<PlexTransaction> transactions) {
  std::stable_sort(transactions.begin(), transactions.end(),
                   [](const PlexTransaction& a, const PlexTransaction& b) { return a.date < b.date; });
  FifoQueue<PlexLot> lots;
  for (const PlexTransaction& tx : transactions) {
    // A transaction of no units moves nothing; a lot of fewer than one unit would hand a
    // later sale back units it never had.
    if (tx.type_id != PLEX_TYPE_ID || tx.quantity <= 0) continue;
    if (tx.is_buy) {
      lots.push({std::string(day_of(tx.date)), tx.quantity, tx.unit_price});
      continue;
    }
    // What no lot covers was bought before the archive began, and is ignored.
    for (int64_t q = tx.quantity; q > 0 && !lots.empty();) q -= take_from_oldest(lots, q, &PlexLot::quantity);
  }
  return std::move(lots).drain();
}

}  // namespace brelvix::domain
