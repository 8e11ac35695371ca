// The real `brelvix serve` on the seeded home, over loopback sockets:
// - 500 sequential GETs of the fleet overview, each on the one kept connection side by side with
//   each on a new connection: the median time of each and their ratio;
// - the heavy pages with 1, 4 and 8 clients on kept connections at once, once the server is
//   idle: requests a second and the server's CPU time per request, and both against one
//   client's;
// - GETs of the fleet overview with 0 and 200 slow clients connected, each trickling a head a
//   byte a second (and connecting again when it is closed): the median and the p99;
// - GETs of /health on a home whose ESI hangs, with 0 and 200 fleet overviews waiting on it:
//   the median and the p99.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/hung_esi_server.hpp"
#include "support/loopback_home.hpp"
#include "support/raw_http.hpp"
#include "support/scoped_env.hpp"
#include "support/seeded_home.hpp"
#include "support/serve_process.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RawConnection;

constexpr std::array HEAVY_PAGES = {"/", "/finances", "/map", "/gankers", "/fittings", "/character/2112000001/wallet"};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The seeded home and its server, made once for every benchmark of the program.
class SeededServer {
 public:
  static SeededServer& get() {
    static SeededServer server;
    return server;
  }

  uint16_t port() const { return serve_->port(); }

  // One GET on the connection; false unless it answered 200.
  bool fetch(RawConnection& connection, std::string_view path) const {
    if (!connection.send(testing::raw_request("GET", path, port(), serve_->token()))) return false;
    auto answer = connection.read_answer();
    return answer && answer->status == 200;
  }

  // The server's user and system CPU time so far.
  double cpu_ms() const {
    std::ifstream stat("/proc/" + std::to_string(serve_->pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // After the name: the state and ten more fields, then utime and stime.
    for (int i = 0; i < 11; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

 private:
  SeededServer() {
    if (!testing::seed_signed_in_home(testing::seeded_home_pilots())) throw std::runtime_error("the home was not seeded");
    testing::answer_for_seeded_home(loopback_.fake);
    serve_.emplace(loopback_.home.home());
    // Each page once, so that what a first visit fetches and builds is not measured, nor the
    // jobs the start runs.
    RawConnection warm(port());
    for (const char* page : HEAVY_PAGES) fetch(warm, page);
    wait_until_idle();
  }

  // Until the server spends less than a twentieth of a core, for at most a minute.
  void wait_until_idle() const {
    for (int tries = 0; tries < 60; ++tries) {
      double before = cpu_ms();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (cpu_ms() - before < 50) return;
    }
  }

  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", "fixture-client"};
  testing::LoopbackHome loopback_;
  std::optional<testing::ServeProcess> serve_;
};

// Runs `get`, adding its time in milliseconds to `times`; what `get` returned.
template <typename Get>
bool timed(std::vector<double>& times, Get get) {
  auto start = Clock::now();
  bool answered = get();
  times.push_back(ms_since(start));
  return answered;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

void BM_KeptAgainstNewConnections(benchmark::State& state) {
  const SeededServer& server = SeededServer::get();
  constexpr int GETS = 500;
  std::vector<double> kept_ms, new_ms;
  for (auto _ : state) {
    RawConnection kept(server.port());
    for (int i = 0; i < GETS; ++i) {
      if (!timed(kept_ms, [&] { return server.fetch(kept, "/"); })) {
        return state.SkipWithError("a GET on the kept connection failed");
      }
      if (!timed(new_ms, [&] {
            RawConnection fresh(server.port());
            return server.fetch(fresh, "/");
          })) {
        return state.SkipWithError("a GET on a new connection failed");
      }
    }
  }
  state.counters["kept_median_ms"] = percentile(kept_ms, 0.5);
  state.counters["new_median_ms"] = percentile(new_ms, 0.5);
  state.counters["kept_over_new"] = percentile(kept_ms, 0.5) / percentile(new_ms, 0.5);
}
BENCHMARK(BM_KeptAgainstNewConnections)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeavyPagesConcurrently(benchmark::State& state) {
  const SeededServer& server = SeededServer::get();
  const auto clients = static_cast<size_t>(state.range(0));
  constexpr int ROUNDS = 20;
  static double one_client_rate = 0, one_client_cpu = 0;
  double wall_ms = 0, cpu_ms = 0, requests = 0;
  std::atomic<bool> failed = false;
  for (auto _ : state) {
    double cpu_start = server.cpu_ms();
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (size_t c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        RawConnection connection(server.port());
        for (int round = 0; round < ROUNDS; ++round) {
          for (size_t p = 0; p < HEAVY_PAGES.size(); ++p) {
            // Each client starts at another page, so that they don't all wait on the same one.
            if (!server.fetch(connection, HEAVY_PAGES[(p + c) % HEAVY_PAGES.size()])) failed = true;
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    wall_ms += ms_since(start);
    cpu_ms += server.cpu_ms() - cpu_start;
    requests += static_cast<double>(clients * ROUNDS * HEAVY_PAGES.size());
  }
  if (failed) return state.SkipWithError("a page did not answer 200");
  double rate = requests * 1000 / wall_ms;
  double cpu = cpu_ms / requests;
  if (clients == 1) {
    one_client_rate = rate;
    one_client_cpu = cpu;
  }
  state.counters["requests_per_s"] = rate;
  state.counters["cpu_ms_per_request"] = cpu;
  if (one_client_rate > 0) {
    state.counters["rate_over_one_client"] = rate / one_client_rate;
    state.counters["cpu_over_one_client"] = cpu / one_client_cpu;
  }
}
BENCHMARK(BM_HeavyPagesConcurrently)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Keeps `count` connections trickling a head that never ends, a byte a second each, and opens
// a new one for each that the server closes.
class SlowClients {
 public:
  SlowClients(uint16_t port, size_t count) : port_(port), thread_([this, count] { run(count); }) {}
  ~SlowClients() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run(size_t count) {
    std::string head = testing::raw_request("GET", "/", port_);
    head.resize(head.size() - 2);
    head += "X-Slow: " + std::string(4096, 'a');
    std::vector<std::unique_ptr<RawConnection>> open;
    std::vector<size_t> sent;
    while (!stop_) {
      for (size_t i = 0; i < count; ++i) {
        if (i == open.size()) {
          open.push_back(nullptr);
          sent.push_back(0);
        }
        pollfd ready{open[i] ? open[i]->fd() : -1, POLLIN, 0};
        bool closed = open[i] && ::poll(&ready, 1, 0) == 1;
        if (!open[i] || closed || sent[i] == head.size() || !open[i]->send(head.substr(sent[i]++, 1))) {
          open[i] = std::make_unique<RawConnection>(port_);
          sent[i] = 0;
        }
      }
      for (int tenth = 0; tenth < 10 && !stop_; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  uint16_t port_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

void BM_GetsBesideSlowClients(benchmark::State& state) {
  const SeededServer& server = SeededServer::get();
  constexpr int GETS = 300;
  SlowClients slow(server.port(), static_cast<size_t>(state.range(0)));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::vector<double> times;
  for (auto _ : state) {
    RawConnection connection(server.port());
    for (int i = 0; i < GETS; ++i) {
      if (!timed(times, [&] { return server.fetch(connection, "/"); })) return state.SkipWithError("a GET failed");
    }
  }
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(BM_GetsBesideSlowClients)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_HealthBesideRequestsWaitingOnEsi(benchmark::State& state) {
  static testing::HungEsiServer server;
  constexpr int GETS = 1000;
  auto waiting = server.start_waiting(static_cast<size_t>(state.range(0)));
  std::vector<double> times;
  for (auto _ : state) {
    RawConnection connection(server.port());
    for (int i = 0; i < GETS; ++i) {
      if (!timed(times, [&] {
            if (!connection.send(testing::raw_request("GET", "/health", server.port()))) return false;
            auto answer = connection.read_answer();
            return answer && answer->status == 200;
          })) {
        return state.SkipWithError("a GET of /health failed");
      }
    }
  }
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(BM_HealthBesideRequestsWaitingOnEsi)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace brelvix

BENCHMARK_MAIN();
