/*
 * Holds the process's one set of shared previews state and queues commands for the previews
 * thread.
 */
#include "app/previews/previews_shared.hpp"

namespace brelvix::app {

PreviewsShared& previews_shared() {
  static PreviewsShared shared;
  return shared;
}

void post_previews_command(PreviewCommand command, PreviewsShared& shared) {
  // Queued before the wake, so the woken thread finds it; with no thread running it simply stays
  // queued.
  shared.commands.change([&](std::vector<PreviewCommand>& queue) { queue.push_back(command); });
  if (shared.ui_thread_id.load() == 0) return;
  if (auto wake = shared.wake.copy()) wake();
}

bool previews_running(const PreviewsShared& shared) { return shared.ui_thread_id.load() != 0; }

}  // namespace brelvix::app
