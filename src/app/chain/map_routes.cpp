/*
 * Connects the map page's POST forms to the functions that change the chain, its signatures and
 * its scans. form_route reads the body against a table of fields and answers a bad form itself;
 * otherwise a handler copies the values it needs into a piece of work for the pool. The note from
 * that work goes into a redirect back to the map. The chain sources are asked for inside the work,
 * at each request, and not when the routes are registered.
 */
#include "app/chain/map_routes.hpp"

#include <array>
#include <expected>

#include "app/chain/chain_import.hpp"
#include "app/chain/dscan_save.hpp"
#include "app/chain/link_actions.hpp"
#include "app/chain/signature_actions.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {
namespace {

using Outcome = std::expected<std::string, std::string>;
using SourceFunction = std::function<ChainSources()>;

// The registered routes keep spans over these tables, not copies, so the tables must live as long
// as the program.
constexpr std::array<FormField, 1> CHAIN_IMPORT_FORM = {{{"text"}}};
// A handler dereferences an integer unchecked just where its entry here says true, as for "a" and
// "b". Making such a field optional means changing the handler as well; "system" is optional here
// and falls back to 0.
constexpr std::array<FormField, 5> LINK_ACTION_FORM = {{{"a", FieldKind::Integer, true},
                                                        {"b", FieldKind::Integer, true},
                                                        {"action"},
                                                        {"system", FieldKind::Integer},
                                                        {"sig_id"}}};
// The paste form sends no action; the code and tidy forms name theirs.
constexpr std::string_view SIGNATURE_ACTIONS[] = {"code", "remove_missing"};
constexpr std::array<FormField, 5> SIGNATURES_FORM = {{{"system", FieldKind::Integer, true},
                                                       {"text"},
                                                       {"action", FieldKind::Text, false, SIGNATURE_ACTIONS},
                                                       {"sig_id"},
                                                       {"code"}}};
// The chain's buttons: drop the wormhole side, or remove the whole chain.
constexpr std::string_view CHAIN_ACTIONS[] = {"wh-gone", "delete"};
constexpr std::array<FormField, 3> CHAIN_ACTION_FORM = {
    {{"root", FieldKind::Integer, true}, {"system", FieldKind::Integer}, {"action", FieldKind::Text, true, CHAIN_ACTIONS}}};
constexpr std::array<FormField, 2> DSCAN_FORM = {{{"system", FieldKind::Integer, true}, {"text"}}};

// Takes the outcome by value so that its text can be moved into the note.
NoteResult as_note(Outcome outcome) {
  return outcome ? NoteResult::success(std::move(*outcome)) : NoteResult::failure(std::move(outcome.error()));
}

// The work on the pool, back to the map of `system` with its note or the route's own text.
HttpResponse back_to_map(const ServerState& state, int64_t system, std::string_view fallback,
                         std::function<NoteResult()> work) {
  // The redirect is built from the note, so the work's result has to be there first.
  return redirect_to_map_system(system, run_note_work(state.pool, std::move(work), fallback));
}

using Handler = HttpResponse (*)(const ServerState&, const SourceFunction&, const TypedForm&);

HttpResponse map_import_route(const ServerState& state, const SourceFunction& sources, const TypedForm& form) {
  // The text is captured by value, as in the other handlers, so the work doesn't depend on the
  // form, which is a local of the route's lambda. An import belongs to no single system, hence the
  // 0.
  return back_to_map(state, 0, "Couldn't import that.",
                     [sources, text = form.text("text")] { return as_note(import_chain_text(sources(), text)); });
}

HttpResponse map_link_route(const ServerState& state, const SourceFunction& sources, const TypedForm& form) {
  // With no system sent this is 0, which tie_signature refuses; the other link actions don't use
  // it.
  int64_t system = form.integer("system").value_or(0);
  return back_to_map(state, system, "Couldn't update the link.",
                     [sources, a = *form.integer("a"), b = *form.integer("b"), action = form.text("action"), system,
                      sig_id = form.text("sig_id")] {
                       return apply_link_action(sources(), a, b, action, system, sig_id);
                     });
}

HttpResponse map_sigs_route(const ServerState& state, const SourceFunction& sources, const TypedForm& form) {
  // Filled by position, so the order must follow the members of SignaturesForm.
  SignaturesForm signatures{*form.integer("system"), form.text("text"), form.text("action"), form.text("sig_id"),
                            form.text("code")};
  return back_to_map(state, signatures.system, "Couldn't save the signatures.", [sources, signatures] {
    return as_note(dispatch_signature_form(sources(), signatures));
  });
}

HttpResponse map_chain_route(const ServerState& state, const SourceFunction& sources, const TypedForm& form) {
  // "root" picks the chain to change, while "system" just decides which map the player returns to,
  // so the two may differ.
  return back_to_map(state, form.integer("system").value_or(0), "Couldn't update the chain.",
                     [sources, root = *form.integer("root"), action = form.text("action")] {
                       // Whatever isn't "wh-gone" removes the whole chain. That fits the two
                       // entries of CHAIN_ACTIONS; a third one would need a branch of its own
                       // here.
                       return action == "wh-gone" ? drop_wormhole_keep_kspace(sources(), root)
                                                  : remove_wh_chain(sources(), root);
                     });
}

HttpResponse map_dscan_route(const ServerState& state, const SourceFunction& sources, const TypedForm& form) {
  int64_t system = *form.integer("system");
  return back_to_map(state, system, "Couldn't save that.", [sources, system, text = form.text("text")] {
    return as_note(save_dscan(sources(), system, text));
  });
}

// The returned handler shares ownership of the server state and has its own copy of the source
// function, so it stays usable after registration is over. The fields are held as a span and must
// outlive it.
RouteHandler form_route(std::shared_ptr<const ServerState> state, SourceFunction sources,
                        std::span<const FormField> fields, Handler handler) {
  return [state = std::move(state), sources = std::move(sources), fields, handler](HttpRequest& request) {
    auto form = TypedForm::read(request.body, fields);
    // A body that doesn't fit the fields is answered here, before the handler runs, which is why
    // handlers may rely on the required values.
    if (!form) return form.error();
    return handler(*state, sources, *form);
  };
}

}  // namespace

// Takes the source function as a parameter, so the same routes can be run on other chain sources
// than the process's own.
void add_map_routes_using(Router& router, const std::shared_ptr<const ServerState>& state,
                          std::function<ChainSources()> sources) {
  // The captures by reference are fine because this helper is used just within the function;
  // form_route takes copies of the state and the sources for each route.
  auto add = [&](std::string_view path, std::span<const FormField> fields, Handler handler) {
    router.add("POST", path, form_route(state, sources, fields, handler), BodyKind::Form);
  };
  add("/map/import", CHAIN_IMPORT_FORM, map_import_route);
  add("/map/link", LINK_ACTION_FORM, map_link_route);
  add("/map/sigs", SIGNATURES_FORM, map_sigs_route);
  add("/map/chain", CHAIN_ACTION_FORM, map_chain_route);
  add("/map/dscan", DSCAN_FORM, map_dscan_route);
}

void add_map_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  add_map_routes_using(router, state, process_chain_sources);
}

}  // namespace brelvix::app
