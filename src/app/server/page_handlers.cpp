/*
 * Draws whole pages in two steps: the screen's HTML is made on the worker pool, then the shell is
 * put round it on the calling thread. Navigation pages find their screen through the navigation
 * table, while a pilot's pages always use the "character" screen with an id and a tab from the
 * path. A query that can't be read ends the request with the reader's own error before any screen
 * is drawn.
 */
#include "app/server/page_handlers.hpp"

#include "app/server/form_reader.hpp"
#include "app/server/nav_table.hpp"
#include "base/text.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view LOADER_FAILED = "<p>The page loader failed.</p>";

// Copies the value out, because the handler moves the whole query map into the screen request and
// still needs the tab for the shell.
std::optional<std::string> query_tab(const QueryMap& query) {
  auto found = query.find("tab");
  return found == query.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// The pilot's page, for the overview (no tab in the path) or the path's tab.
HttpResponse pilot_page(const ServerState& state, HttpRequest& request, std::optional<std::string> path_tab) {
  // The router fills `character_id` from the path pattern before the handler runs; on a route
  // without that parameter `at` would throw.
  auto id = base::parse_i64(request.params.at("character_id"));
  if (!id) return HttpResponse::text(400, "Invalid URL: Cannot parse `character_id` to a `i64`");
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  std::string tab = path_tab.value_or("overview");
  std::string body = render_screen_async(state, {"character", *id, tab, std::move(*query)}, request.method == "HEAD");
  std::string path = "/character/" + std::to_string(*id);
  // Stays empty on the overview page, although the renderer and `pilot_tab` are told "overview".
  // The view points into `path_tab`, which lives until the shell is drawn.
  std::optional<std::string_view> current_tab;
  if (path_tab) current_tab = *path_tab;
  return render_shell_page(state.shell, {.page_id = "character",
                                         .current_path = path,
                                         .current_tab = current_tab,
                                         .character_id = *id,
                                         .pilot_tab = tab,
                                         .body_html = body});
}

}  // namespace

std::string render_screen_async(const ServerState& state, ScreenRequest request, bool head) {
  try {
    // The get blocks until the job is done, which is what makes it sound to capture `state` by
    // reference.
    return state.pool
        .submit([&state, request = std::move(request), head] {
          // Made inside the job so that it covers the rendering itself, and it ends when the
          // renderer returns or throws.
          std::optional<core::PrefDryRun> dry_run;
          if (head) dry_run.emplace();
          return state.render_screen(request);
        })
        .get();
  } catch (...) {
    // The failure text becomes the body, so the reader still gets the shell and its navigation
    // round it.
    return std::string(LOADER_FAILED);
  }
}

HttpResponse handle_nav_page(const ServerState& state, HttpRequest& request) {
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  std::optional<std::string> tab = query_tab(*query);
  const NavEntry* entry = nav_entry_for(request.path, tab);
  // A path and tab without a row fall back to the dashboard screen.
  std::string screen_id(entry ? entry->slug : "dashboard");
  std::string body =
      render_screen_async(state, {screen_id, std::nullopt, tab, std::move(*query)}, request.method == "HEAD");
  std::optional<std::string_view> current_tab;
  if (tab) current_tab = *tab;
  return render_shell_page(state.shell, {.page_id = screen_id,
                                         .current_path = request.path,
                                         .current_tab = current_tab,
                                         .body_html = body});
}

HttpResponse handle_character_page(const ServerState& state, HttpRequest& request) {
  return pilot_page(state, request, std::nullopt);
}

HttpResponse handle_character_tab_page(const ServerState& state, HttpRequest& request) {
  return pilot_page(state, request, request.params.at("tab"));
}

}  // namespace brelvix::app
