#include "app/screens/pilot_summaries.hpp"

namespace brelvix::app {

PilotList list_pilot_summaries() {
  // The character store is not part of this build yet; until it is, no pilot is signed in.
  return std::vector<PilotSummary>{};
}

}  // namespace brelvix::app
