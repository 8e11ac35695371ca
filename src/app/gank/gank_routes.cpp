#include "app/gank/gank_routes.hpp"

#include <exception>
#include <expected>
#include <string>

#include <fmt/format.h>

#include "app/gank/contact_marking.hpp"
#include "app/server/action_answers.hpp"
#include "core/log.hpp"

namespace brelvix::app {

HttpResponse gankers_apply_route(const ServerState& state, HttpRequest&) {
  std::expected<std::string, std::string> outcome;
  try {
    outcome = state.pool.submit([] { return gank_apply_contacts(true); }).get();
  } catch (const std::exception& error) {
    core::log("brelvix::gankers")->warn("contact sync task failed: {}", error.what());
    outcome = std::unexpected(fmt::format("The contact sync task aborted: {}", error.what()));
  }
  if (outcome) return json_action_reply(true, std::move(*outcome), false).response();
  return json_action_reply(false, std::move(outcome.error()), true).response();
}

void add_gank_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // The button posts no body, so none is read or refused.
  router.add("POST", "/gankers/apply", [state](HttpRequest& request) { return gankers_apply_route(*state, request); });
}

}  // namespace brelvix::app
