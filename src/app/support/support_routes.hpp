// The dashboard's routes of updates and support: the Updates page and its three buttons, the
// donate button's action and the problem report page. Each runs its work on the worker pool
// and never answers an error status for a failed task.
#pragma once

#include <memory>

#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

// GET /update, POST /update/check, /update/install, /update/checking, /support/donate, GET /report.
void add_support_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// The problem report panel around the report text (not yet escaped) and the community button.
std::string render_report_panel(std::string_view report, std::string_view community_link);

}  // namespace brelvix::app
