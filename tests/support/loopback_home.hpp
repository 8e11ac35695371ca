// A temporary home whose every outside service (ESI, the SSO, Fuzzwork, zKillboard, EVE-Scout,
// the wiki, images, static data) is one loopback fake, with the configuration read again on the
// way in and on the way out. The fakes' paths don't overlap, so one server answers
// them all; a test or benchmark adds the answers it needs.
#pragma once

#include <memory>
#include <vector>

#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {

class LoopbackHome {
 public:
  LoopbackHome();
  ~LoopbackHome();
  LoopbackHome(const LoopbackHome&) = delete;
  LoopbackHome& operator=(const LoopbackHome&) = delete;

  TempHome home;
  FakeService fake;

 private:
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

}  // namespace brelvix::testing
