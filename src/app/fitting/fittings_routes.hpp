// The fittings screen's action: POST /fittings/calc stores the posted fit for the Fit tab and
// opens it. The Fit tab's form posts all five fields; "Open in Fittings" buttons elsewhere post
// only the fit and the pilot.
#pragma once

#include <memory>
#include <string_view>

#include "app/server/http.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

inline constexpr std::string_view FIT_TAB_PATH = "/fittings?tab=fit";
inline constexpr std::string_view FIT_NOT_SAVED = "Couldn't save that fit.";

HttpResponse fittings_calc_route(const ServerState& state, HttpRequest& request);

void add_fittings_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
