#include "support/hung_esi_server.hpp"

#include <stdexcept>

#include "support/eventually.hpp"
#include "support/seeded_home.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix::testing {

HungEsiServer::HungEsiServer() {
  std::vector<core::Character> pilots = seeded_home_pilots();
  if (!seed_signed_in_home(pilots)) throw std::runtime_error("the home was not seeded");
  answer_for_signed_in_home(loopback_.fake, pilots);
  esi_url_ = std::make_unique<ScopedEnv>("BRELVIX_ESI_URL", esi_.base_url().c_str());
  server_ = std::make_unique<ServeProcess>(loopback_.home.home());
}

std::vector<std::unique_ptr<RawConnection>> HungEsiServer::start_waiting(size_t count) {
  size_t before = esi_.accepted();
  std::vector<std::unique_ptr<RawConnection>> waiting;
  for (size_t i = 0; i < count; ++i) {
    waiting.push_back(std::make_unique<RawConnection>(port(), std::chrono::seconds(180)));
    waiting.back()->send(raw_request("GET", "/", port(), token()));
  }
  // Each overview first refreshes the pilots' tokens: under the sanitizers on a busy machine the
  // last of them reaches ESI well after ten seconds.
  eventually([&] { return esi_.accepted() >= before + count; }, std::chrono::minutes(2));
  return waiting;
}

}  // namespace brelvix::testing
