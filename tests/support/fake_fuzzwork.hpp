// A loopback Fuzzwork for tests and benchmarks: answers GET /aggregates/?station=&types=
// with the aggregates it was given (as JSON numbers or as numeric texts, the way Fuzzwork
// sends them), leaves unknown types out, fails the requests that name a chosen type, can
// delay every answer, and logs each query. Unlike FakeService its answer depends on the query.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace brelvix::testing {

struct FuzzworkQuery {
  std::string raw_query;  // the text after "?", as sent
  std::string station;
  std::vector<int64_t> types;  // in the order sent
};

struct FuzzworkFailure {
  int status = 503;
  std::string body = "<html>busy</html>";
  std::string content_type = "text/html";
};

// A full Fuzzwork aggregate; the figures are texts when `as_text`.
nlohmann::json fuzzwork_aggregate(double sell_min, double sell_orders, double buy_max, double buy_orders,
                                  bool as_text = true);

class FakeFuzzwork {
 public:
  FakeFuzzwork();
  ~FakeFuzzwork();
  FakeFuzzwork(const FakeFuzzwork&) = delete;
  FakeFuzzwork& operator=(const FakeFuzzwork&) = delete;

  // "http://127.0.0.1:PORT", for BRELVIX_FUZZWORK_URL.
  std::string base_url() const;

  // The member answered for the type whenever a request names it.
  void set_aggregate(int64_t type_id, nlohmann::json aggregate);
  // A member sent with every answer, asked for or not, under this exact key.
  void add_member(const std::string& key, nlohmann::json value);
  // A request naming the type gets this answer in place of the aggregates.
  void fail_requests_naming(int64_t type_id, FuzzworkFailure failure = {});
  void set_delay(std::chrono::milliseconds delay);

  std::vector<FuzzworkQuery> queries() const;
  // The most requests that were being answered at one time.
  int peak_concurrency() const;
  void clear_queries();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::map<int64_t, nlohmann::json> aggregates_;
  std::map<std::string, nlohmann::json> extra_members_;
  std::map<int64_t, FuzzworkFailure> failures_;
  std::chrono::milliseconds delay_{0};
  std::vector<FuzzworkQuery> queries_;
  int in_flight_ = 0;
  int peak_ = 0;
};

}  // namespace brelvix::testing
