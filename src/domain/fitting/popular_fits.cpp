/*
 * Sums up losses by what was fitted. Each loss is reduced to a text key built from its modules,
 * losses with equal keys form a group, and each group becomes one entry with an example, a count
 * and a median value, which are then ranked. A single loss can also be written as EFT text by way
 * of the ESI fitting form.
 */
#include "domain/fitting/popular_fits.hpp"

#include <algorithm>
#include <compare>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "domain/fitting/esi_fitting.hpp"

namespace brelvix::domain {
namespace {

bool is_carried(std::string_view slot) { return slot == "Cargo" || slot == "DroneBay" || slot == "FighterBay"; }

bool is_bay(std::string_view slot) { return slot == "DroneBay" || slot == "FighterBay"; }

// Drops the trailing position digits: "HiSlot3" becomes "HiSlot", while "Cargo" stays as it is.
std::string_view slot_kind(std::string_view slot) {
  while (!slot.empty() && slot.back() >= '0' && slot.back() <= '9') slot.remove_suffix(1);
  return slot;
}

bool has_module(const ZkillLoss& loss) {
  return std::ranges::any_of(loss.items, [](const ZkillItem& item) { return !is_carried(item.slot); });
}

// Needs at least one value. 10, 20, 40 gives 20; 10, 20, 40, 100 gives (20 + 40) / 2 = 30. The
// strong order keeps the sort well defined even with a NaN among the values.
double median(std::vector<double> values) {
  std::ranges::sort(values, [](double a, double b) { return std::is_lt(std::strong_order(a, b)); });
  size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

std::string popular_fit_key(const ZkillLoss& loss) {
  std::map<std::string_view, std::vector<int64_t>> modules;
  for (const ZkillItem& item : loss.items) {
    std::string_view kind = slot_kind(item.slot);
    if (!is_carried(kind)) modules[kind].push_back(item.type_id);
  }
  std::vector<std::string> parts;
  for (auto& [kind, ids] : modules) {
    // Sorting gives the same modules in other positions the same key; repeats stay, so two of a
    // module and three of it differ.
    std::ranges::sort(ids);
    parts.push_back(fmt::format("{}:{}", kind, fmt::join(ids, ",")));
  }
  return fmt::format("{}", fmt::join(parts, "|"));
}

// Expects at least one loss, since both the example and the median need one.
PopularFit summarise_popular_fit(std::span<const ZkillLoss> losses) {
  std::vector<const ZkillLoss*> newest;
  for (const ZkillLoss& loss : losses) newest.push_back(&loss);
  // Times are compared as text, so they must share one format with the largest unit first.
  std::ranges::stable_sort(newest, std::greater<>(), [](const ZkillLoss* loss) { return std::string_view(loss->killmail_time); });
  std::vector<double> values;
  for (const ZkillLoss& loss : losses) values.push_back(loss.total_value);
  auto shows_bay = std::ranges::find_if(newest, [](const ZkillLoss* loss) {
    return std::ranges::any_of(loss->items, [](const ZkillItem& item) { return is_bay(item.slot); });
  });
  const ZkillLoss* example = shows_bay == newest.end() ? newest.front() : *shows_bay;
  return {*example, losses.size(), median(std::move(values))};
}

std::vector<PopularFit> group_popular_fits(std::span<const ZkillLoss> losses) {
  std::map<std::string, std::vector<ZkillLoss>> groups;
  for (const ZkillLoss& loss : losses) {
    // Without the test, losses with nothing fitted would form a group of their own under the empty
    // key.
    if (has_module(loss)) groups[popular_fit_key(loss)].push_back(loss);
  }
  std::vector<PopularFit> fits;
  for (const auto& [key, members] : groups) fits.push_back(summarise_popular_fit(members));
  // Groups arrive in key order, and the stable sort keeps that order where count and time are
  // equal.
  std::ranges::stable_sort(fits, [](const PopularFit& a, const PopularFit& b) {
    if (a.count != b.count) return a.count > b.count;
    return a.example.killmail_time > b.example.killmail_time;
  });
  return fits;
}

std::optional<std::string> popular_fit_eft_text(const DogmaTables& tables, const ZkillLoss& loss, std::string_view name) {
  std::vector<EsiFitItem> items;
  for (const ZkillItem& item : loss.items) items.push_back({item.slot, item.type_id, item.quantity});
  return esi_fitting_to_eft_text(tables, fit_to_esi_json(loss.ship_type_id, items, name));
}

}  // namespace brelvix::domain
