// What the previews page's controls change: the settings form, one preview shown or hidden,
// the pilots' order. Each change is one read-change-write of the stored record; when the
// previews thread runs, it is told to reload and given up to 2 s to do so before the answer,
// so the answer can say which hotkeys another program holds.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/previews/previews_shared.hpp"
#include "base/form_encoding.hpp"

namespace brelvix::app {

struct PreviewsAnswer {
  bool ok = false;
  std::string message;
  friend bool operator==(const PreviewsAnswer&, const PreviewsAnswer&) = default;
};

PreviewsAnswer handle_preview_settings_form(const base::QueryPairs& pairs, PreviewsShared& shared = previews_shared());

// Removes every `key` from the hidden list, and appends it once when `show` is false.
std::expected<void, std::string> handle_preview_list_edit(std::string_view key, bool show,
                                                          PreviewsShared& shared = previews_shared());

// The pilots' full order with the wanted names swapped into wanted order in their places.
std::expected<void, std::string> preview_move_in_order(const std::vector<std::string>& names,
                                                       PreviewsShared& shared = previews_shared());

// When the previews thread runs: posts Reload and waits, polling every 20 ms on the clock
// seam, until it was taken, 2 s at most.
void reload_previews_and_wait(PreviewsShared& shared);

// The posted lines: split at line feeds, a carriage return before one dropped, empty lines
// left out, nothing trimmed.
std::vector<std::string> order_form_lines(std::string_view names);

}  // namespace brelvix::app
