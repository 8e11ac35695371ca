/*
 * Answers the health probe, the status poll and the requests for built-in files. The file handlers
 * share `asset`, which finds the bytes by name through `builtin_asset` and sets the type and the
 * cache rule that each handler chooses.
 */
#include "app/server/static_assets.hpp"

#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/builtin_assets.hpp"
#include "base/status_line.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<std::string_view, 7> FONT_FILES = {
    "barlow-400.woff2", "barlow-500.woff2", "barlow-600.woff2", "bsc-400.woff2",
    "bsc-500.woff2",    "bsc-600.woff2",    "bsc-700.woff2",
};

HttpResponse asset(std::string_view name, std::string_view content_type, std::string_view cache_control) {
  HttpResponse response;
  response.static_body = builtin_asset(name);
  response.set_header("content-type", std::string(content_type));
  // An empty rule sends no cache-control header at all, as for icon.ico and OFL.txt.
  if (!cache_control.empty()) response.set_header("cache-control", std::string(cache_control));
  return response;
}

}  // namespace

std::string_view builtin_asset(std::string_view name) {
  for (const BuiltinAsset& file : builtin_assets()) {
    if (file.name == name) return file.bytes;
  }
  throw std::logic_error("built-in file missing: " + std::string(name));
}

HttpResponse handle_health(HttpRequest&) { return HttpResponse::text(200, "ok"); }

HttpResponse serve_shell_js(HttpRequest&) {
  return asset("shell.js", "text/javascript; charset=utf-8", "no-cache");
}

HttpResponse serve_style_css(HttpRequest&) { return asset("style.css", "text/css; charset=utf-8", "no-cache"); }

HttpResponse serve_icon(HttpRequest&) { return asset("icon.ico", "image/x-icon", ""); }

HttpResponse serve_font(HttpRequest& request) {
  std::string_view name = request.params.at("name");
  if (name == "OFL.txt") return asset("OFL.txt", "text/plain; charset=utf-8", "");
  // The requested name is checked against the list before any lookup: an unknown one ends as 404
  // and never reaches `builtin_asset`, which throws on a missing name.
  for (std::string_view font : FONT_FILES) {
    // 31536000 seconds are 365 days, during which a browser need not ask again, so changed font
    // bytes need a new file name.
    if (name == font) return asset(font, "font/woff2", "public, max-age=31536000, immutable");
  }
  return HttpResponse::empty(404);
}

HttpResponse handle_ui_status(const ServerState& state, HttpRequest&) {
  // An ordered object keeps `note` before `update`.
  nlohmann::ordered_json answer = {{"note", base::ui_status_get()}, {"update", state.shell.sources().update_note()}};
  // Invalid UTF-8 in a note is replaced; the default handler would throw.
  return HttpResponse::text(200, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            "application/json");
}

}  // namespace brelvix::app
