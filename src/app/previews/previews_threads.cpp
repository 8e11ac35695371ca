/*
 * Starts and runs the two previews threads, which exchange their results through PreviewsShared.
 * The previews thread opens the window system, publishes how to wake it and then its id, and stays
 * in the event loop of PreviewsUi. The labels thread repeats a round that takes the published
 * client names and gives back order positions and labels.
 */
#include "app/previews/previews_threads.hpp"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "app/pilot/pilot_snapshot.hpp"
#include "app/previews/client_windows.hpp"
#include "app/previews/focus_switch.hpp"
#include "app/previews/pilot_order.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "app/previews/previews_ui.hpp"
#include "base/clock.hpp"
#include "core/log.hpp"
#include "core/pilots/sign_in_hooks.hpp"

namespace brelvix::app {
namespace {

constexpr auto LABEL_ROUND_PAUSE = std::chrono::seconds(2);

[[noreturn]] void run_preview_labels_thread(CachedQueueLookup snapshots) {
  // Linux allows thread names of at most 15 characters; this one has 14.
  pthread_setname_np(pthread_self(), "preview-labels");
  for (;;) {
    preview_labels_round(previews_shared(), snapshots);
    base::clock().sleep_for(LABEL_ROUND_PAUSE);
  }
}

// Detached: both threads serve until the process ends, which happens when the desktop
// window closes; the system takes their windows and connections with it.
void start_detached(void (*body)()) {
  try {
    std::thread(body).detach();
  } catch (const std::system_error&) {
    // That part of the previews stays absent for the life of the process.
  }
}

}  // namespace

// The settings are loaded afresh each round, so a newly saved order is picked up without a signal.
// Labels are gathered in a local map and swapped in whole: readers never see a half-filled set,
// and names no longer previewed drop out.
void preview_labels_round(PreviewsShared& shared, const CachedQueueLookup& snapshots) {
  domain::PreviewSettings settings = load_preview_settings();
  shared.order_positions.replace(domain::order_positions_of(preview_pilot_order(settings.order)));
  PreviewLabels labels;
  for (const std::string& name : shared.client_names.copy()) labels[name] = preview_label_for(name, snapshots);
  shared.labels.replace(std::move(labels));
}

domain::PreviewLabel preview_label_for(std::string_view name, const CachedQueueLookup& snapshots) {
  auto status = pilot_live_statuses(name, snapshots);
  if (!status) return {};
  // The values go in by position, so they must follow the order of PreviewLabel's fields.
  return {status->security, status->system, status->ship, status->queue};
}

void run_previews_ui_thread() {
  pthread_setname_np(pthread_self(), "previews");
  auto windows = platform::open_preview_window_system();
  if (!windows) {
    core::log("brelvix::previews")->warn("previews: no module handle");
    return;
  }
  PreviewsShared& shared = previews_shared();
  platform::PreviewWindowSystem& desktop = *windows;
  PreviewsUi ui(desktop, shared,
                {.list_clients = [&desktop] { return list_client_windows(desktop, system_process_lookup(), client_exe_cache()); },
                 .focus_client = [](WindowId client) { return focus_client_window(client); },
                 .navigate = core::navigate_desktop_window});
  // The waker must be in place before the id: post_previews_command takes a non-zero id to mean
  // the thread runs, and with the id first it could find no waker and leave its command waiting.
  shared.wake.replace(desktop.waker());
  shared.ui_thread_id.store(static_cast<uint32_t>(::gettid()));
  ui.run();
}

void start_preview_threads() {
  static std::atomic<bool> started{false};
  // The exchange tests and sets in one step, so of two simultaneous callers only one starts the
  // threads.
  if (started.exchange(true)) return;
  start_detached(run_previews_ui_thread);
  // start_detached takes a plain function pointer, so the lookup is named inside a lambda that
  // captures nothing.
  start_detached([] { run_preview_labels_thread(cached_skill_queue_state); });
}

}  // namespace brelvix::app
