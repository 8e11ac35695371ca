// A list worked through by a few threads at once: each thread sets itself up once (its own
// ESI client, say), then takes the next index from one shared counter until the list is used
// up, so no thread has a fixed share and a slow item holds up only its own thread.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace brelvix::app {

// Handles one index of the list.
using IndexWork = std::function<void(size_t index)>;
// Runs first on each worker's own thread; an empty result means that worker takes nothing.
using WorkerSetup = std::function<IndexWork()>;

// Starts `threads` workers over the indexes 0 to `count` - 1 and waits until all have ended.
// Fails when a thread can't be started or a worker throws, after every started worker ended.
std::expected<void, std::string> run_shared_workers(size_t threads, size_t count, const WorkerSetup& setup);

}  // namespace brelvix::app
