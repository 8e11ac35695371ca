// The handlers that need no blocking work: the health probe, the status poll and the
// built-in files, answered from memory.
#pragma once

#include <string>

#include "app/server/http.hpp"
#include "app/server/page_handlers.hpp"

namespace brelvix::app {

HttpResponse handle_health(HttpRequest& request);
HttpResponse serve_shell_js(HttpRequest& request);
HttpResponse serve_style_css(HttpRequest& request);
HttpResponse serve_icon(HttpRequest& request);
HttpResponse serve_font(HttpRequest& request);  // the `name` parameter
// The status note and the newer release the shell's sources know of.
HttpResponse handle_ui_status(const ServerState& state, HttpRequest& request);

// The bytes of a built-in file; a missing name is a defect of the build.
std::string_view builtin_asset(std::string_view name);

}  // namespace brelvix::app
