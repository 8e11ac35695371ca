/*
 * Puts the router together once at the start: static files and the health probe, the navigation
 * pages, the pilot pages, the status route, then whatever the features add. The page handlers
 * share one constant ServerState, made from the services, and the features are given the same
 * pointer. A broken shell template or a route registered twice throws here, before any request is
 * answered.
 */
#include "app/server/route_table.hpp"

#include <memory>
#include <set>
#include <stdexcept>

#include "app/server/nav_table.hpp"
#include "app/server/static_assets.hpp"

namespace brelvix::app {
namespace {

std::shared_ptr<const ServerState> make_state(ServerServices services) {
  auto shell = ShellTemplate::compile(std::string(builtin_asset("shell.html")), services.shell);
  if (!shell) throw std::logic_error("shell template: " + shell.error());
  ScreenFunction screens = services.render_screen;
  if (!screens) {
    // Used only when the caller gave no renderer of its own; otherwise `screens` and `pilot_tabs`
    // have no effect.
    screens = [pilots = services.shell.pilots, features = std::move(services.screens),
               tabs = std::move(services.pilot_tabs)](const ScreenRequest& request) {
      return render_screen(request, pilots, features, tabs);
    };
  }
  return std::make_shared<const ServerState>(
      ServerState{std::move(*shell), services.pool, std::move(screens), std::move(services.scans)});
}

// Each handler keeps its own share of the state, so the state lives as long as a route that uses
// it.
RouteHandler with_state(std::shared_ptr<const ServerState> state,
                        HttpResponse (*handler)(const ServerState&, HttpRequest&)) {
  return [state = std::move(state), handler](HttpRequest& request) { return handler(*state, request); };
}

}  // namespace

Router build_router(ServerServices services) {
  // Taken out first, because `services` is moved away on the next line.
  std::vector<FeatureRoutes> features = std::move(services.features);
  auto state = make_state(std::move(services));
  Router router;
  router.add("GET", "/static/shell.js", serve_shell_js, BodyKind::None, RouteWork::InMemory);
  router.add("GET", "/static/style.css", serve_style_css, BodyKind::None, RouteWork::InMemory);
  router.add("GET", "/static/icon.ico", serve_icon, BodyKind::None, RouteWork::InMemory);
  router.add("GET", "/static/fonts/{name}", serve_font, BodyKind::None, RouteWork::InMemory);
  router.add("GET", "/health", handle_health, BodyKind::None, RouteWork::InMemory);
  std::set<std::string_view> registered;
  for (const NavEntry& entry : NAV_TABLE) {
    // My orders shares the flip finder's route; the `tab` query picks the screen.
    std::string_view path = strip_query(entry.path);
    // The insert fails for a path already seen, so the twenty rows give nineteen routes; adding
    // "/flips" twice would throw.
    if (registered.insert(path).second) router.add("GET", path, with_state(state, handle_nav_page));
  }
  router.add("GET", "/character/{character_id}", with_state(state, handle_character_page));
  router.add("GET", "/character/{character_id}/{tab}", with_state(state, handle_character_tab_page));
  router.add("GET", "/ui/status", with_state(state, handle_ui_status));
  for (const FeatureRoutes& add : features) add(router, state);
  return router;
}

}  // namespace brelvix::app
