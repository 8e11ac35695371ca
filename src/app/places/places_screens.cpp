/*
 * Adapts two page renderers to the dashboard's common screen signature; neither needs the pilots,
 * and only the search reads the request, for `q`.
 */
#include "app/places/places_screens.hpp"

#include "app/places/item_search.hpp"
#include "app/places/places_page.hpp"

namespace brelvix::app {

std::string render_places_screen(const ScreenRequest&, const PilotSource&) { return render_places_page(); }

std::string render_item_search_screen(const ScreenRequest& request, const PilotSource&) {
  return render_item_search(query_value(request.query, "q"));
}

}  // namespace brelvix::app
