// The previews page's settings form read into the stored record: the hotkey texts checked
// first (nothing changes when one doesn't read), then the choices, boxes and width. A client's
// hotkey posted empty is removed; a client the form doesn't name keeps its hotkey, since the
// page only lists the clients that run; a text, choice or width the form doesn't send or that
// doesn't read (a width outside 160 to 640 included) stays as stored.
#pragma once

#include <expected>
#include <string>

#include "base/form_encoding.hpp"
#include "domain/previews/preview_settings.hpp"

namespace brelvix::domain {

// The changed record, not yet normalised; or "Not a key combination: {} (try Ctrl+Alt+F5 or
// Ctrl+Shift+1)." with the texts that don't read.
std::expected<PreviewSettings, std::string> apply_preview_settings_form(PreviewSettings settings,
                                                                        const base::QueryPairs& pairs);

}  // namespace brelvix::domain
