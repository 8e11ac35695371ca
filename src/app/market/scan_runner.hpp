// The life of a long scan in its process-wide state: a start that runs at most one scan
// thread (a start while one runs changes nothing, not even the status), the end of the
// thread, which always leaves the state idle with a new result or an error, whatever the
// scan did, and asks for the scan's job to run again when it ended with ESI down. The industry,
// invention, PI and LP scans all run through it.
#pragma once

#include <exception>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/jobs/esi_reruns.hpp"
#include "app/market/scan_thread.hpp"
#include "core/esi/esi_client.hpp"
#include "core/log.hpp"
#include "domain/industry/locked_state.hpp"

namespace brelvix::app {

struct ScanRunnerTexts {
  std::string_view name;         // in the log ("PI scan")
  std::string_view log_target;   // "brelvix::pi"
  std::string_view starting;     // the status a start sets, where the state has one
  std::string_view not_started;  // the error when no thread could be started
  std::string_view stopped;      // the error when the scan threw
  std::string_view job = {};     // the background job that runs it again once ESI answers
};

template <class State>
using ScanStateLock = domain::LockedState<State> (*)();

template <class State>
concept ScanStateWithStatus = requires(State& state) { state.status; };

// The scan's outcome; whatever it throws becomes the `stopped` error, logged with its text.
template <class Scan>
auto run_caught(const Scan& scan, const ScanRunnerTexts& texts) -> decltype(scan()) {
  try {
    return scan();
  } catch (const std::exception& error) {
    core::log(texts.log_target)->warn("{}: {}", texts.name, error.what());
  } catch (...) {
    core::log(texts.log_target)->warn("{}: stopped by an unknown failure", texts.name);
  }
  return std::unexpected(std::string(texts.stopped));
}

// Returns at once. `running` is tested and set under one hold of the lock, so of two quick
// starts one runs the scan.
template <class State>
void start_scan(ScanStateLock<State> lock, const ScanRunnerTexts& texts, std::function<void()> thread_body) {
  {
    domain::LockedState<State> state = lock();
    if (state->running) return;
    state->running = true;
    if constexpr (ScanStateWithStatus<State>) state->status = texts.starting;
    state->error.clear();
  }
  // Detached (see start_scan_thread): the scan owns nothing to tear down and reports into a
  // state that lives as long as the process, so ending the process is its only stop.
  if (auto started = start_scan_thread(std::move(thread_body)); !started) {
    // Nothing else would ever clear `running`, and every later start would be dropped.
    core::log(texts.log_target)->warn("{} thread: {}", texts.name, started.error());
    domain::LockedState<State> state = lock();
    state->running = false;
    if constexpr (ScanStateWithStatus<State>) state->status.clear();
    state->error = texts.not_started;
  }
}

// The thread's body: runs the scan, then under one hold of the lock marks the state idle and
// either records the error (the last result stays) or hands the result to `store`.
// A scan that ends while ESI counts as down runs again once ESI answers.
template <class State, class Scan, class Store>
void finish_scan(ScanStateLock<State> lock, const ScanRunnerTexts& texts, const Scan& scan, const Store& store) {
  auto outcome = run_caught(scan, texts);
  {
    domain::LockedState<State> state = lock();
    state->running = false;
    if constexpr (ScanStateWithStatus<State>) state->status.clear();
    if (!outcome) {
      state->error = std::move(outcome.error());
    } else {
      store(*state, std::move(*outcome));
    }
  }
  if (!texts.job.empty()) rerun_if_esi_is_down(texts.job);
}

// The state as a page shows it: after a scan that failed with `esi_down_error`, the error reads
// as ESI's own sentence of the moment while ESI counts as down. Once ESI answers, the scan's
// job runs it again (finish_scan asked for that).
template <class State>
State scan_state_for_page(ScanStateLock<State> lock, std::string_view esi_down_error) {
  State state = *lock();
  if (state.running || state.error != esi_down_error) return state;
  if (auto down = core::esi_down_sentence()) state.error = std::move(*down);
  return state;
}

}  // namespace brelvix::app
