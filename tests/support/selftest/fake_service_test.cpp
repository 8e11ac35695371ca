/*
 * Drives the fake service through the program's own HTTP client over its base URL, so routing,
 * headers and compression are checked as a caller meets them. Each test builds its own fake,
 * registers answers, sends requests, and then reads the fake's log of what arrived. Counts and log
 * positions are exact because no test shares a fake with another. The last test does the same for
 * the station price answers that FakeFuzzwork puts on top of the fake.
 */
#include "support/fake_service.hpp"

#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/http/http_client.hpp"
#include "support/fake_fuzzwork.hpp"

namespace brelvix::testing {
namespace {

// What the tests compare from one answer. A request that got no answer at all leaves the defaults,
// so status 0 means the send itself failed.
struct Sent {
  long status = 0;
  std::string body;
  std::optional<std::string> content_encoding;
  core::http::Response response;
};

// The target is appended to the base URL as it is, so it must start with a slash and have its
// query already encoded. A failed send is recorded without stopping the test, and the empty result
// then fails the caller's own checks too.
Sent send(const FakeService& fake, const std::string& target, core::http::Headers headers = {},
          std::string method = "GET", std::string body = "", bool accept_gzip = false) {
  core::http::Request request;
  request.method = std::move(method);
  request.url = fake.base_url() + target;
  request.headers = std::move(headers);
  request.body = std::move(body);
  request.accept_gzip = accept_gzip;
  auto answer = core::http::send(request);
  EXPECT_TRUE(answer) << target << ": " << (answer ? "" : answer.error().message);
  if (!answer) return {};
  Sent sent{answer->status, answer->body, std::nullopt, *answer};
  if (auto encoding = answer->header("Content-Encoding")) sent.content_encoding = std::string(*encoding);
  return sent;
}

// A route matches only if the request carries all of its pairs, in any order and with others
// beside them; among matching routes the one with more pairs wins. With action=parse and
// page=Blockade both parse routes match, and two pairs beat one.
TEST(FakeService, ChoosesTheRouteThatMatchesMostOfTheQuery) {
  FakeService fake;
  fake.on("GET", "/aggregates/", json_answer("any station"));
  fake.on_query("GET", "/aggregates/", {{"station", "60003760"}}, json_answer("jita"));
  fake.on_query("GET", "/aggregates/", {{"station", "60008494"}}, json_answer("amarr"));
  fake.on_query("GET", "/api.php", {{"action", "parse"}, {"page", "Blockade"}}, json_answer("the blockade"));
  fake.on_query("GET", "/api.php", {{"action", "parse"}}, json_answer("another page"));
  fake.on_query("GET", "/api.php", {{"list", "prefixsearch"}}, json_answer("suggestions"));
  // Set again for the same pairs, in another order: the new answer replaces the old.
  fake.on_query("GET", "/api.php", {{"page", "Blockade"}, {"action", "parse"}}, json_answer("the blockade, again"));

  struct Case {
    const char* target;
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"/aggregates/?station=60003760&types=34,35", 200, "jita"},
      {"/aggregates/?types=34&station=60008494", 200, "amarr"},
      {"/aggregates/?station=60011866&types=34", 200, "any station"},
      {"/aggregates/", 200, "any station"},
      {"/api.php?action=parse&page=Blockade&format=json", 200, "the blockade, again"},
      {"/api.php?action=parse&page=Other", 200, "another page"},
      {"/api.php?action=query&list=prefixsearch&pssearch=Bl", 200, "suggestions"},
      {"/api.php?action=query&list=search", 404, "no route"},
      {"/aggregates", 404, "no route"},
  };
  for (const Case& c : cases) {
    Sent sent = send(fake, c.target);
    EXPECT_EQ(sent.status, c.status) << c.target;
    EXPECT_EQ(sent.body, c.body) << c.target;
  }
  // Only the first four cases count here: "/aggregates" without the final slash is a different
  // path.
  EXPECT_EQ(fake.count("GET", "/aggregates/"), 4u);
  // A request that got the 404 is still in the ordinary log, here as the last one for its path.
  EXPECT_EQ(fake.requests("GET", "/api.php").back().param("list"), "search");
  // The two no route answered are kept apart, until the log is cleared.
  auto unrouted = fake.unrouted();
  ASSERT_EQ(unrouted.size(), 2u);
  EXPECT_EQ(unrouted[0].query, "action=query&list=search");
  EXPECT_EQ(unrouted[1].path, "/aggregates");
  fake.clear_requests();
  EXPECT_TRUE(fake.unrouted().empty());
}

// Each route keeps its own place in its list. The four plain requests get first, second, third,
// third, undisturbed by the three for pilot 2 sent between them, and the status repeats along with
// the body.
TEST(FakeService, ServesAnswersInTurnThenTheLastAgain) {
  FakeService fake;
  fake.on("GET", "/tick", {json_answer("first"), json_answer("second"), json_answer("third", 503)});
  fake.on_query("GET", "/tick", {{"pilot", "2"}}, std::vector{json_answer("two: first"), json_answer("two: last")});

  std::vector<std::pair<long, std::string>> seen;
  for (const char* target : {"/tick", "/tick?pilot=2", "/tick", "/tick", "/tick?pilot=2", "/tick", "/tick?pilot=2"}) {
    Sent sent = send(fake, target);
    seen.emplace_back(sent.status, sent.body);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<long, std::string>>{{200, "first"},
                                                             {200, "two: first"},
                                                             {200, "second"},
                                                             {503, "third"},
                                                             {200, "two: last"},
                                                             {503, "third"},
                                                             {200, "two: last"}}));
}

TEST(FakeService, CountsTheRequestsHeldOpenAtOnce) {
  FakeService fake;
  fake.on("GET", "/slow", json_answer("done"));
  fake.hold_answers();
  std::vector<std::future<Sent>> callers;
  // Each call needs a thread of its own, since send blocks while answers are held; a deferred call
  // would not start until get(). The lambdas use the fake by reference, so it is declared before
  // the futures and outlives them.
  for (int i = 0; i < 4; ++i) callers.push_back(std::async(std::launch::async, [&] { return send(fake, "/slow"); }));

  // Waiting for all four before the release makes the peak certain; otherwise an early caller
  // could finish before a late one arrived.
  ASSERT_TRUE(fake.wait_for_in_flight(4));
  EXPECT_EQ(fake.in_flight(), 4u);
  fake.release_answers();
  for (auto& caller : callers) EXPECT_EQ(caller.get().body, "done");

  EXPECT_EQ(fake.in_flight(), 0u);
  EXPECT_EQ(fake.peak_in_flight(), 4u);
  // One request alone brings the number in flight to 1, which must not lower the recorded peak of
  // 4.
  send(fake, "/slow");
  EXPECT_EQ(fake.peak_in_flight(), 4u) << "the peak stays until the log is cleared";
  fake.clear_requests();
  EXPECT_EQ(fake.peak_in_flight(), 0u);
}

TEST(FakeService, RevalidatesCompressesPagesAndComputesAnswers) {
  FakeService fake;
  std::string big(5000, 'x');
  FakeResponse tagged = json_answer("[1,2]");
  // The quotes are part of the ETag value, so the If-None-Match headers below carry them too. A
  // list matches if one of its tags does, as "v0", "v1" shows.
  tagged.headers = {{"ETag", "\"v1\""}, {"Expires", "Thu, 01 Jan 2099 00:00:00 GMT"}};
  fake.on("GET", "/tagged/", tagged);
  FakeResponse zipped = json_answer(big);
  zipped.gzip = true;
  fake.on("GET", "/zipped/", zipped);
  fake.on("GET", "/limited/", FakeResponse{.status = 420,
                                           .headers = {{"Retry-After", "7"},
                                                       {"X-ESI-Error-Limit-Remain", "0"},
                                                       {"X-ESI-Error-Limit-Reset", "33"}},
                                           .body = R"({"error":"limited"})"});
  // A request without a page parameter gets page 1. Page 4 of 3 is answered by this route with its
  // own JSON error, while type_id=35 never reaches the route and gets "no route".
  fake.on_pages("GET", "/markets/10000002/orders/", {"[1]", "[2]", "[3]"}, {{"type_id", "34"}});
  // The answer is computed from the request. The URL has no query here, so param must find
  // refresh_token in the form body; "?" would show that it did not.
  fake.on_request("POST", "/v2/oauth/token", [](const ReceivedRequest& request) {
    return json_answer("{\"for\":\"" + request.param("refresh_token").value_or("?") + "\"}");
  });

  struct Case {
    const char* target;
    core::http::Headers headers;
    long status;
    std::string body;
  };
  const Case cases[] = {
      {"/tagged/", {}, 200, "[1,2]"},
      {"/tagged/", {{"If-None-Match", "\"v1\""}}, 304, ""},
      {"/tagged/", {{"If-None-Match", "\"v0\", \"v1\""}}, 304, ""},
      {"/tagged/", {{"If-None-Match", "\"v2\""}}, 200, "[1,2]"},
      {"/markets/10000002/orders/?type_id=34", {}, 200, "[1]"},
      {"/markets/10000002/orders/?type_id=34&page=3", {}, 200, "[3]"},
      {"/markets/10000002/orders/?type_id=34&page=4", {}, 404, R"({"error":"Requested page does not exist!"})"},
      {"/markets/10000002/orders/?type_id=35", {}, 404, "no route"},
  };
  for (const Case& c : cases) {
    Sent sent = send(fake, c.target, c.headers);
    EXPECT_EQ(sent.status, c.status) << c.target;
    EXPECT_EQ(sent.body, c.body) << c.target;
  }
  // The 304 has no body but still carries its ETag.
  EXPECT_EQ(send(fake, "/tagged/", {{"If-None-Match", "\"v1\""}}).response.header("ETag"), "\"v1\"");
  EXPECT_EQ(send(fake, "/markets/10000002/orders/?type_id=34&page=2").response.header("X-Pages"), "3");

  // The client unpacks the body yet leaves the Content-Encoding header, so the test can see both
  // that gzip was used and that the text survived.
  Sent compressed = send(fake, "/zipped/", {}, "GET", "", true);
  EXPECT_EQ(compressed.content_encoding, "gzip");
  EXPECT_EQ(compressed.body, big);
  // The same route sends plain text when the request does not accept gzip.
  Sent plain = send(fake, "/zipped/");
  EXPECT_EQ(plain.content_encoding, std::nullopt);
  EXPECT_EQ(plain.body, big);

  Sent limited = send(fake, "/limited/");
  EXPECT_EQ(limited.status, 420);
  EXPECT_EQ(limited.response.header("Retry-After"), "7");
  EXPECT_EQ(limited.response.header("X-ESI-Error-Limit-Reset"), "33");

  Sent token = send(fake, "/v2/oauth/token", {{"Content-Type", "application/x-www-form-urlencoded"}}, "POST",
                    "grant_type=refresh_token&refresh_token=r-42");
  EXPECT_EQ(token.body, R"({"for":"r-42"})");
  auto posts = fake.requests("POST", "/v2/oauth/token");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, "grant_type=refresh_token&refresh_token=r-42");
  // Sent as "Content-Type" and looked up in lower case: header names are matched without regard to
  // case.
  EXPECT_EQ(posts[0].header("content-type"), "application/x-www-form-urlencoded");
}

TEST(FakeFuzzwork, AnswersPerStationAndFailsPerStationOrType) {
  FakeService fake;
  FakeFuzzwork fuzzwork(fake);
  // This aggregate serves every station without one of its own; the next line overrides it for
  // 60008494. The first argument comes back as the sell minimum, 5 or 6.
  fuzzwork.set_aggregate(34, fuzzwork_aggregate(5, 1, 4, 1, false));
  fuzzwork.set_aggregate(60008494, 34, fuzzwork_aggregate(6, 1, 5, 1, false));
  fuzzwork.fail_station(60011866);
  // One named type fails the whole request, even though type 34 beside it has an aggregate.
  fuzzwork.fail_requests_naming(666, {.status = 500, .body = "down", .content_type = "text/plain"});

  // Use it only on successful answers: parsing a body such as "down" throws.
  auto sell_min = [](const Sent& sent) {
    return nlohmann::json::parse(sent.body)["34"]["sell"]["min"].get<double>();
  };
  EXPECT_EQ(sell_min(send(fake, "/aggregates/?station=60003760&types=34,35")), 5);
  EXPECT_EQ(sell_min(send(fake, "/aggregates/?station=60008494&types=34")), 6);
  EXPECT_EQ(send(fake, "/aggregates/?station=60011866&types=34").status, 503);
  Sent failed = send(fake, "/aggregates/?station=60003760&types=34,666");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "down");

  // Failed requests are logged as well, so two good and two failed make four, in the order sent.
  auto queries = fuzzwork.queries();
  ASSERT_EQ(queries.size(), 4u);
  EXPECT_EQ(queries[0].station, "60003760");
  EXPECT_EQ(queries[0].types, (std::vector<int64_t>{34, 35}));
  EXPECT_EQ(queries[0].raw_query, "station=60003760&types=34,35");
}

}  // namespace
}  // namespace brelvix::testing
