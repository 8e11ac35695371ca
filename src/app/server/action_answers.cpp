/*
 * Turns the outcome of an action into an HTTP answer. Form actions run their work on the pool
 * while the caller waits, and the resulting note travels in the query of a 303 redirect, where the
 * page's banner picks it up. The redirect helpers differ only in how they build the path and all
 * end in the same function. Fetch actions skip the redirect and answer with JSON.
 */
#include "app/server/action_answers.hpp"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "base/form_encoding.hpp"
#include "base/text.hpp"

namespace brelvix::app {
namespace {

constexpr size_t NOTE_MAX_CHARS = 600;

// What a header value may hold: visible bytes, blanks, tabs and bytes above ASCII.
bool valid_header_value(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
  });
}

}  // namespace

// The failure mark goes out only together with a note, so a failure with an empty note redirects
// just like a success.
HttpResponse redirect_with_note(std::string_view path, std::string_view note, bool ok) {
  std::string location(path);
  std::string_view trimmed = base::trim(note);
  if (!trimmed.empty()) {
    // A path that already has a query is extended: "/industry?tab=jobs" with the note "Saved"
    // becomes "/industry?tab=jobs&note=Saved".
    location += path.find('?') == std::string_view::npos ? "?note=" : "&note=";
    // Cut before encoding, so the limit counts the note's own characters and no percent escape is
    // split.
    location += base::percent_encode(base::utf8_prefix(trimmed, NOTE_MAX_CHARS));
    if (!ok) location += "&bad=1";
  }
  // The path is used as given, so a line break in it has to be stopped before it reaches the
  // header.
  if (!valid_header_value(location)) return HttpResponse::text(500, "failed to parse header value");
  HttpResponse response = HttpResponse::empty(303);
  response.set_header("location", std::move(location));
  return response;
}

NoteResult run_note_work(WorkerPool& pool, std::function<NoteResult()> work, std::string_view fallback) {
  try {
    // Blocks until the work is done. The get call rethrows what the work threw, which leads to the
    // fallback.
    return pool.submit(std::move(work)).get();
  } catch (...) {
    // A task that broke down answers with the action's failure note; nothing is logged.
    return NoteResult::failure(std::string(fallback));
  }
}

HttpResponse run_action_then_redirect(WorkerPool& pool, std::string path, std::function<NoteResult()> work,
                                      std::string_view broken_note) {
  NoteResult result = run_note_work(pool, std::move(work), broken_note);
  return redirect_with_note(path, result.note, result.ok);
}

HttpResponse industry_action_redirect(WorkerPool& pool, std::string_view tab, std::function<NoteResult()> work) {
  return run_action_then_redirect(pool, "/industry?tab=" + std::string(tab), std::move(work));
}

// System 12 gives "/map?sys=12", while zero or a negative id gives the plain map.
HttpResponse redirect_to_map_system(int64_t system, const NoteResult& result) {
  std::string path = system > 0 ? "/map?sys=" + std::to_string(system) : std::string("/map");
  return redirect_with_note(path, result.note, result.ok);
}

std::string ActionReply::json() const {
  // nlohmann::json keeps object keys sorted, which is the order the reply needs.
  nlohmann::json reply = {{"ok", ok}, {"message", message}};
  if (sign_in_link) {
    reply["href"] = "/access";
    reply["label"] = "EVE access";
  }
  if (copied) reply["copied"] = *copied;
  // By default the library throws on text that isn't valid UTF-8. The replace handler writes the
  // replacement character instead, so a damaged message still gets its reply.
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse ActionReply::response() const { return HttpResponse::text(200, json(), "application/json"); }

// Leaves the copied field unset, which keeps its key out of the JSON.
ActionReply json_action_reply(bool ok, std::string message, bool needs_sign_in) {
  return {ok, std::move(message), needs_sign_in};
}

}  // namespace brelvix::app
