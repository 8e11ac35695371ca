// The process-wide status line: one short text of progress or outcome (the sign-in, the
// star-map update) that the shell's status bar and /ui/status show. Any thread may call these.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::base {

void ui_status_set(std::string text);
void ui_status_set_text(std::string_view text);
std::string ui_status_get();

}  // namespace brelvix::base
