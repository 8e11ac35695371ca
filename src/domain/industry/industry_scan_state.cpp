/*
 * Keeps the single scan state and its mutex as function-local statics, built on first use, and
 * hands both out together as one locked handle.
 */
#include "domain/industry/industry_scan_state.hpp"

namespace brelvix::domain {
namespace {

std::mutex& state_mutex() {
  static std::mutex mutex;
  return mutex;
}

IndustryScanState& state() {
  static IndustryScanState instance;
  return instance;
}

}  // namespace

LockedIndustryScanState lock_industry_scan_state() { return {state_mutex(), state()}; }

void set_industry_scan_status(std::string_view text) { lock_industry_scan_state()->status.assign(text); }

}  // namespace brelvix::domain
