#include "app/server/route_table.hpp"

#include "app/server/static_assets.hpp"

namespace brelvix::app {

Router build_router() {
  Router router;
  router.add("GET", "/static/shell.js", serve_shell_js);
  router.add("GET", "/static/style.css", serve_style_css);
  router.add("GET", "/static/icon.ico", serve_icon);
  router.add("GET", "/static/fonts/{name}", serve_font);
  router.add("GET", "/health", handle_health);
  router.add("GET", "/ui/status", handle_ui_status);
  return router;
}

}  // namespace brelvix::app
