/*
 * Registers the POST routes of the two syncs and the vault form. The syncs share one shape, a step
 * whose notes sync_note turns into the result for the redirect, while the vault save answers for
 * itself with a redirect or a 400. The handlers hold the server state by shared pointer, so the
 * pool they use lives as long as they do.
 */
#include "app/finance/finance_routes.hpp"

#include "app/finance/finance_actions.hpp"
#include "app/finance/finance_sync.hpp"
#include "app/finance/mining_sync.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view SYNC_FAILED = "Sync failed.";

HttpResponse handle_plex_vault_action(const ServerState& state, const HttpRequest& request) {
  std::expected<void, std::string> saved;
  try {
    // The body is parsed before the job is queued, and get() blocks until the job is done, so the
    // request outlives it. An exception on the way ends in the fixed text below.
    saved = state.pool.submit([fields = read_form_pairs(request.body)] { return handle_plex_vault_post(fields); }).get();
  } catch (...) {
    saved = std::unexpected(std::string("Couldn't save the vault."));
  }
  if (!saved) return HttpResponse::text(400, saved.error());
  return redirect_with_note("/plex", "", true);
}

}  // namespace

void add_finance_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  router.add("POST", "/finances/sync", [state](HttpRequest&) {
    return run_action_then_redirect(
        state->pool, "/finances", [] { return sync_note(sync_finances_step(), "Wallet archive updated."); },
        SYNC_FAILED);
  });
  router.add("POST", "/mining/sync", [state](HttpRequest&) {
    return run_action_then_redirect(
        state->pool, "/mining", [] { return sync_note(sync_mining_step(), "Mining ledger checked."); }, SYNC_FAILED);
  });
  router.add("POST", "/plex/vault", [state](HttpRequest& request) { return handle_plex_vault_action(*state, request); },
             BodyKind::Form);
}

}  // namespace brelvix::app
