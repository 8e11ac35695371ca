// How actions answer: a form action redirects back to a page with a short note in the query,
// a fetch action answers a small JSON reply that the page script shows as a notice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/jobs/worker_pool.hpp"
#include "app/server/http.hpp"

namespace brelvix::app {

// What the work of a form action returns: success or failure, each with a note (may be empty).
struct NoteResult {
  bool ok = true;
  std::string note;
  static NoteResult success(std::string note) { return {true, std::move(note)}; }
  static NoteResult failure(std::string note) { return {false, std::move(note)}; }
};

// 303 to `path` with "note=" and the trimmed note (600 characters at most, percent-encoded),
// "&bad=1" after it on failure; an empty note leaves the path alone.
HttpResponse redirect_with_note(std::string_view path, std::string_view note, bool ok);

// Runs `work` on the pool and waits; work that throws gives `fallback` as a failure.
NoteResult run_note_work(WorkerPool& pool, std::function<NoteResult()> work, std::string_view fallback);

// Runs `work` on the pool, waits, and redirects with its note; work that throws gives
// `broken_note` as a failure.
HttpResponse run_action_then_redirect(WorkerPool& pool, std::string path, std::function<NoteResult()> work,
                                      std::string_view broken_note = "Couldn't save that.");

// The same, back to the industry page's tab (the forms send their own tab ids).
HttpResponse industry_action_redirect(WorkerPool& pool, std::string_view tab, std::function<NoteResult()> work);

// Back to the chain map, centred on the system when it is a real id.
HttpResponse redirect_to_map_system(int64_t system, const NoteResult& result);

// The JSON reply of a fetch action: `ok` and `message`, plus the sign-in link on request.
struct ActionReply {
  bool ok = false;
  std::string message;
  bool sign_in_link = false;
  // Only the market-opening action says whether it put the price on the clipboard itself.
  std::optional<bool> copied = std::nullopt;

  // Compact JSON with the keys in ascending order: copied, href, label, message, ok.
  std::string json() const;
  // Always 200 application/json: the page script reads `ok`, not the status.
  HttpResponse response() const;
};

ActionReply json_action_reply(bool ok, std::string message, bool needs_sign_in);

}  // namespace brelvix::app
