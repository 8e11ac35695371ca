#include "domain/industry/invention_scan_state.hpp"

namespace brelvix::domain {

LockedInventionScanState lock_invention_scan_state() {
  static std::mutex mutex;
  static InventionScanState state;
  return {mutex, state};
}

}  // namespace brelvix::domain
