// brelvix-fake-base: the one fake of every outside service for the browser tests. Seeds the
// configured home (BRELVIX_HOME, XDG_CONFIG_HOME for the seal key: the same environment the
// server gets) with signed-in pilots and the fixture universe, answers their token refreshes,
// prints its base address on the first line of standard output and "ready" on the second, and
// serves until POST /__fake/stop, SIGTERM or the end of the process that started it. Tests add
// answers through /__fake/routes (support/fake_control.hpp).
//
//   brelvix-fake-base [--pilots JSON | --seeded]
//
// --seeded serves the one seeded home of the whole dashboard (support/seeded_home.hpp) in place
// of the plain signed-in home.
#include <pthread.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <future>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/config.hpp"
#include "support/fake_control.hpp"
#include "support/seeded_home.hpp"
#include "support/signed_in_home.hpp"

namespace {

using namespace brelvix;

int fail(const std::string& message) {
  std::fprintf(stderr, "brelvix-fake-base: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM is taken by a thread below, so that it ends the program the way a stop request does
  // and the seeded universe's scratch folder is removed on the way out. Blocked before any
  // thread starts, so every thread inherits the mask.
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
  // The browser test may end without stopping us; nothing must outlive it.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  nlohmann::json pilot_list = nlohmann::json::array();
  bool whole_home = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--pilots" && i + 1 < argc) {
      pilot_list = nlohmann::json::parse(argv[++i], nullptr, false);
      if (pilot_list.is_discarded()) return fail("--pilots is no JSON");
    } else if (arg == "--seeded") {
      whole_home = true;
    } else {
      return fail("usage: brelvix-fake-base [--pilots JSON | --seeded]");
    }
  }
  std::expected<std::vector<core::Character>, std::string> pilots = testing::seeded_home_pilots();
  if (!whole_home) pilots = testing::home_pilots_from_json(pilot_list);
  if (!pilots) return fail(pilots.error());
  core::config_reload();
  if (auto seeded = testing::seed_signed_in_home(*pilots); !seeded) return fail(seeded.error());

  testing::FakeService fake;
  if (whole_home) {
    testing::answer_for_seeded_home(fake);
  } else {
    testing::answer_for_signed_in_home(fake, *pilots);
  }
  // Static: the signal thread may call it while main returns.
  static std::promise<void> stopped;
  static std::once_flag once;
  auto stop = [] { std::call_once(once, [] { stopped.set_value(); }); };
  testing::serve_fake_control(fake, stop);
  std::thread([terminate, stop] {
    int signal = 0;
    ::sigwait(&terminate, &signal);
    stop();
  }).detach();

  std::printf("%s\nready\n", fake.base_url().c_str());
  std::fflush(stdout);
  stopped.get_future().wait();
  return 0;
}
