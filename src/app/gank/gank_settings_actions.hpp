// The gank watch page's two forms: the settings (area, windows, managed pilots, live alert),
// which start a sweep of the new area on a thread of their own, and the never-list toggle,
// which keeps a pilot, corporation or alliance from being marked (or puts it back) and starts
// a contact apply. Both change the stored settings in one read-change-write, so two quick posts
// never lose one another.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "app/server/form_reader.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::app {

// The form's values over the stored settings, as the table of the settings form reads them:
// each value trimmed, the first of a repeated key counting, a center or number that isn't sent
// or doesn't read keeping the stored value, every number held within its bounds. `stored_pilots` are the character
// store's pilot ids, none when it couldn't be read.
void apply_gank_settings_form(domain::Cfg& cfg, const FormPairs& form,
                              const std::optional<std::vector<int64_t>>& stored_pilots);

// "Saved. Watching {n} high-sec systems within {jumps} jumps of {center}.", or the failure;
// settings whose area can't be worked out are not stored.
std::expected<std::string, std::string> handle_gank_settings_form(const FormPairs& form);

// "Kept off the list. Its contact is being removed." or "Back on the list.".
std::expected<std::string, std::string> handle_gank_never_toggle(int64_t id, bool keep_off);

// One quiet contact apply on a thread of its own; false when the thread couldn't start.
bool run_gank_apply_thread();

}  // namespace brelvix::app
