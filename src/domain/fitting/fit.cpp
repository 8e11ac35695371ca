/*
 * Converts activities to and from text and derives changed copies of a fit for trying out other
 * modules. The `with_` methods are const and work on a full copy, so the original fit and the
 * module indices taken from it stay valid.
 */
#include "domain/fitting/fit.hpp"

#include <algorithm>

namespace brelvix::domain {

std::optional<FitActivity> FitActivity::parse(std::string_view text) {
  if (text == "pve") return FitActivity{pve};
  if (text == "pvp") return FitActivity{pvp};
  if (text == "mining") return FitActivity{mining};
  return std::nullopt;
}

std::string_view FitActivity::text() const {
  switch (value) {
    case pvp: return "pvp";
    case mining: return "mining";
    default: return "pve";
  }
}

Fit Fit::with_module_type_at(size_t index, int64_t type_id) const {
  Fit copy = *this;
  copy.modules[index].type_id = type_id;
  return copy;
}

Fit Fit::with_module_type_replaced(int64_t from, int64_t to, size_t count) const {
  Fit copy = *this;
  for (FitModule& module : copy.modules) {
    // Matches are used up in module order: with types A, B, A, A and a count of 2, the first and
    // third modules change. A count above the number of matches changes them all.
    if (count == 0) break;
    if (module.type_id != from) continue;
    module.type_id = to;
    --count;
  }
  return copy;
}

Fit Fit::with_module_added(int64_t type_id, std::span<const size_t> removed) const {
  Fit copy = *this;
  copy.modules.clear();
  for (size_t i = 0; i < modules.size(); ++i) {
    // `removed` holds indices into the original list. Rebuilding the list, rather than erasing
    // from it, keeps them correct in any order and makes repeated or out-of-range indices
    // harmless.
    if (std::ranges::find(removed, i) == removed.end()) copy.modules.push_back(modules[i]);
  }
  copy.modules.push_back({type_id, STATE_ONLINE, std::nullopt});
  return copy;
}

std::vector<size_t> list_module_slots_of_type(const Fit& fit, int64_t type_id) {
  std::vector<size_t> slots;
  for (size_t i = 0; i < fit.modules.size(); ++i) {
    if (fit.modules[i].type_id == type_id) slots.push_back(i);
  }
  return slots;
}

}  // namespace brelvix::domain
