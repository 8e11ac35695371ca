#include "app/readmodel/gate_network.hpp"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include "app/readmodel/universe_reader.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {
namespace {

// What tells one database file from the next: a swap renames a new file into place, and an
// in-place rewrite changes the size or the modification time.
struct FileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{path, info.st_dev, info.st_ino, info.st_size,
                      int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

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
  static std::optional<FileIdentity> loaded_from;
  static std::shared_ptr<const GateNetwork> loaded;

  auto identity = identity_of(core::universe_db_path().string());
  if (!identity) return nullptr;
  // Held while a new file loads, so that concurrent first callers read it once.
  std::lock_guard lock(mutex);
  if (loaded && loaded_from == identity) return loaded;
  auto network = load_network();
  if (network) {
    loaded = network;
    loaded_from = identity;
  }
  return network;
}

}  // namespace brelvix::app
