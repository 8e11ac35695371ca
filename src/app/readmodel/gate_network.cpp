/*
 * Keeps one read-only network behind a mutex and hands out shared pointers to it, so a walk
 * already under way keeps its network alive when a newer file replaces it.
 */
#include "app/readmodel/gate_network.hpp"

#include <mutex>
#include <string>

#include "app/readmodel/universe_file.hpp"
#include "app/readmodel/universe_reader.hpp"

namespace brelvix::app {
namespace {

std::shared_ptr<const GateNetwork> load_network() {
  auto db = open_universe_reader();
  if (!db) return nullptr;
  auto network = std::make_shared<GateNetwork>();
  network->graph = load_gate_graph(*db);
  network->highsec = collect_highsec_ids(*db);
  if (network->highsec) network->highsec_graph = filter_graph_to_systems(network->graph, *network->highsec);
  return network;
}

}  // namespace

std::shared_ptr<const GateNetwork> shared_gate_network() {
  static std::mutex mutex;
  static std::optional<UniverseFileIdentity> loaded_from;
  static std::shared_ptr<const GateNetwork> loaded;

  // Taken before the load: if the file is swapped in between, the stored identity is the older one
  // and the next call loads again.
  auto identity = universe_file_identity();
  if (!identity) return nullptr;
  // Held while a new file loads, so that concurrent first callers read it once.
  std::lock_guard lock(mutex);
  if (loaded && loaded_from == identity) return loaded;
  auto network = load_network();
  // A failed load leaves the cached network and its identity untouched, so the next call tries
  // again.
  if (network) {
    loaded = network;
    loaded_from = identity;
  }
  return network;
}

}  // namespace brelvix::app
