// Fuzzwork's market aggregates on a FakeService: answers GET /aggregates/?station=&types= with
// the aggregates it was given (as JSON numbers or as numeric texts, the way Fuzzwork sends
// them), for every station or for one, leaves unknown types out, and fails the requests that
// name a chosen type or station. The queries are read back from the fake's request log.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/fake_service.hpp"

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
  // Takes over GET /aggregates/ on the fake; BRELVIX_FUZZWORK_URL points at `fake.base_url()`.
  explicit FakeFuzzwork(FakeService& fake);

  // The member answered for the type whenever a request names it, at any station.
  void set_aggregate(int64_t type_id, nlohmann::json aggregate);
  // The same at one station only, in place of the one for every station.
  void set_aggregate(int64_t station_id, int64_t type_id, nlohmann::json aggregate);
  // A member sent with every answer, asked for or not, under this exact key.
  void add_member(const std::string& key, nlohmann::json value);
  // A request naming the type gets this answer in place of the aggregates.
  void fail_requests_naming(int64_t type_id, FuzzworkFailure failure = {});
  // Every request for the station gets this answer.
  void fail_station(int64_t station_id, FuzzworkFailure failure = {});
  // Waited before each answer.
  void set_delay(std::chrono::milliseconds delay);

  // The aggregate requests the fake received, in the order they came.
  std::vector<FuzzworkQuery> queries() const;

  static constexpr const char* PATH = "/aggregates/";

 private:
  struct Market {
    std::mutex mutex;
    std::map<int64_t, nlohmann::json> aggregates;
    std::map<std::pair<int64_t, int64_t>, nlohmann::json> station_aggregates;
    std::map<std::string, nlohmann::json> extra_members;
    std::map<int64_t, FuzzworkFailure> type_failures;
    std::map<int64_t, FuzzworkFailure> station_failures;
    std::chrono::milliseconds delay{0};

    FakeResponse answer(const ReceivedRequest& request);
  };

  FakeService& fake_;
  // Shared with the fake's handler, which may outlive this object.
  std::shared_ptr<Market> market_ = std::make_shared<Market>();
};

}  // namespace brelvix::testing
