/*
 * Turns the settings form and the never switch into changes of the stored settings, then starts
 * background work that acts on them. Values are read leniently: what is missing or unreadable
 * keeps its stored value, and numbers are held in bounds. The save must succeed before a thread is
 * started, because the work is meant to see the new settings. If the thread can't start, the
 * answer is a failure although the settings stay saved.
 */
#include "app/gank/gank_settings_actions.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "app/gank/background_start.hpp"
#include "app/gank/contact_marking.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/gank_sweep.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view THREAD_REFUSED = "The task aborted: its thread couldn't start.";

const std::string* first_value(const FormPairs& form, std::string_view name) {
  // The first pair of that name counts and later ones are ignored. Null means the field wasn't
  // sent, which differs from sent but empty.
  auto found = std::ranges::find_if(form, [&](const auto& pair) { return pair.first == name; });
  return found == form.end() ? nullptr : &found->second;
}

// The trimmed value as a signed whole number that fits the field, else the stored value; then
// held in bounds.
template <class Number>
void read_bounded(Number& field, const FormPairs& form, std::string_view name, int64_t low, int64_t high) {
  // Starts from the stored value, so that one is held in bounds too. For jumps within 0 to 30,
  // "45" gives 30, "-3" gives 0 and "abc" keeps what was stored.
  int64_t value = static_cast<int64_t>(field);
  if (const std::string* text = first_value(form, name)) {
    auto read = base::parse_i64(base::trim_ascii(*text));
    // A number too large for the field is dropped like unreadable text, since the cast below would
    // change it.
    if (read && std::in_range<Number>(*read)) value = *read;
  }
  field = static_cast<Number>(std::clamp(value, low, high));
}

std::optional<std::vector<int64_t>> stored_pilot_ids() {
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  std::vector<int64_t> ids;
  for (const core::Character& pilot : store->list()) ids.push_back(pilot.character_id);
  return ids;
}

// The ticked pilots once each in form order; empty ("every pilot") only when they cover every
// stored pilot, so a repeated or stale id never puts an unticked pilot's contacts under watch.
std::vector<int64_t> managed_pilots(const FormPairs& form, const std::optional<std::vector<int64_t>>& stored) {
  std::vector<int64_t> ticked;
  for (int64_t id : collect_char_form_ids(form)) {
    if (std::ranges::find(ticked, id) == ticked.end()) ticked.push_back(id);
  }
  // Without a list of stored pilots there is nothing to compare with, so the ticks are kept as
  // they are.
  if (!stored || stored->empty()) return ticked;
  bool all = std::ranges::all_of(*stored, [&](int64_t id) { return std::ranges::find(ticked, id) != ticked.end(); });
  // With pilots 1, 2 and 3 stored, ticks 1, 2, 2 give 1, 2, while ticks 3, 1, 2 cover them all and
  // give the empty list.
  return all ? std::vector<int64_t>{} : ticked;
}

}  // namespace

void apply_gank_settings_form(domain::Cfg& cfg, const FormPairs& form,
                              const std::optional<std::vector<int64_t>>& stored_pilots) {
  // Browsers send nothing for an unticked box, so a missing value means off here, unlike the
  // fields below.
  const std::string* enabled = first_value(form, "enabled");
  cfg.enabled = enabled && base::trim_ascii(*enabled) == "1";
  if (const std::string* center = first_value(form, "center")) cfg.center = std::string(base::trim_ascii(*center));
  read_bounded(cfg.jumps, form, "jumps", 0, 30);
  read_bounded(cfg.days, form, "days", 1, 365);
  uint64_t min_group = cfg.min_group;
  if (const std::string* text = first_value(form, "min_group")) {
    if (auto read = base::parse_unsigned(base::trim_ascii(*text), UINT64_MAX)) min_group = *read;
  }
  // 0 becomes 1 and 80 becomes 50.
  cfg.min_group = std::clamp<uint64_t>(min_group == 0 ? 1 : min_group, 1, 50);
  read_bounded(cfg.alert_jumps, form, "alert_jumps", 0, 10);
  read_bounded(cfg.alert_hours, form, "alert_hours", 1, 24);
  cfg.characters = managed_pilots(form, stored_pilots);
}

std::expected<std::string, std::string> handle_gank_settings_form(const FormPairs& form) {
  std::optional<std::vector<int64_t>> pilots = stored_pilot_ids();
  // The area is worked out from the settings as they are saved, inside the same change, so a
  // failure answer stores nothing.
  std::optional<GankArea> area;
  auto saved = update_gank_cfg([&](domain::Cfg& cfg) -> std::expected<void, std::string> {
    apply_gank_settings_form(cfg, form, pilots);
    auto worked = gank_compute_area(cfg);
    if (!worked) return std::unexpected(worked.error());
    // Kept outside the change for the answer, which needs the system count and the center's name.
    area = std::move(*worked);
    return {};
  });
  if (!saved) return std::unexpected(saved.error());
  if (!run_gank_sweep_thread()) return std::unexpected(std::string(THREAD_REFUSED));
  return fmt::format("Saved. Watching {} within {} of {}.",
                     base::format_count(static_cast<int64_t>(area->systems.size()), "high-sec system"),
                     base::format_count(area->jumps, "jump"), area->center);
}

std::expected<std::string, std::string> handle_gank_never_toggle(int64_t id, bool keep_off) {
  auto saved = update_gank_cfg([&](domain::Cfg& cfg) -> std::expected<void, std::string> {
    // Erasing first removes every copy of the id, so switching it on twice still leaves one entry.
    std::erase(cfg.never, id);
    if (keep_off) cfg.never.push_back(id);
    return {};
  });
  if (!saved) return std::unexpected(saved.error());
  if (!run_gank_apply_thread()) return std::unexpected(std::string(THREAD_REFUSED));
  return std::string(keep_off ? "Kept off the list. Its contact is being removed." : "Back on the list.");
}

// Tells whether the thread started, not how the marking went, whose result is dropped.
bool run_gank_apply_thread() {
  return start_in_background([] { (void)gank_apply_contacts(true); });
}

}  // namespace brelvix::app
