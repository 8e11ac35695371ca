#include "core/http/http_client.hpp"

#include <sys/stat.h>

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "support/fake_service.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core::http {
namespace {

using testing::FakeResponse;
using testing::FakeService;

Request get(const FakeService& fake, const std::string& path) {
  Request request;
  request.url = fake.base_url() + path;
  request.user_agent = "brelvix-test/1 (me@example.com)";
  request.timeouts.connect = std::chrono::seconds(5);
  request.timeouts.overall = std::chrono::seconds(10);
  return request;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HttpSend, ReturnsStatusHeadersAndBodyAndSendsWhatTheCallerGave) {
  FakeService fake;
  fake.on("POST", "/things", FakeResponse{.status = 201, .headers = {{"X-Pages", "3"}}, .body = "made"});
  Request request = get(fake, "/things?page=2");
  request.method = "POST";
  request.body = R"({"a":1})";
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};

  auto response = send(request);

  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, "made");
  EXPECT_EQ(response->header("x-pages"), "3");
  EXPECT_EQ(response->header("X-PAGES"), "3");
  EXPECT_FALSE(response->header("ETag"));
  auto seen = fake.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].query, "page=2");
  EXPECT_EQ(seen[0].body, R"({"a":1})");
  EXPECT_EQ(seen[0].header("user-agent"), "brelvix-test/1 (me@example.com)");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer t");
  EXPECT_NE(seen[0].header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

// A gzip member holding the text in one stored (uncompressed) deflate block.
std::string gzip(const std::string& text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  auto le = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff\x01", 11);
  auto size = static_cast<uint32_t>(text.size());
  le(out, size, 2);
  le(out, ~size & 0xFFFF, 2);
  out += text;
  le(out, crc, 4);
  le(out, size, 4);
  return out;
}

TEST(HttpSend, DecodesAGzipBody) {
  FakeService fake;
  fake.on("GET", "/zipped", FakeResponse{.headers = {{"Content-Encoding", "gzip"}}, .body = gzip("hello, capsuleer")});
  auto response = send(get(fake, "/zipped"));
  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->body, "hello, capsuleer");
}

TEST(HttpSend, AnErrorStatusIsAResponseAndStatusErrorNamesIt) {
  FakeService fake;
  fake.on("GET", "/gone", FakeResponse{.status = 404, .body = "nope"});
  auto response = send(get(fake, "/gone?secret=1"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 404);
  auto error = status_error(response->status, get(fake, "/gone?secret=1").url);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, HttpErrorKind::Status);
  EXPECT_EQ(error->message, "HTTP status 404 for " + fake.base_url() + "/gone");
  EXPECT_FALSE(status_error(304, "x"));
}

TEST(HttpSend, FollowsRedirectsOnlyWhenAllowed) {
  FakeService fake;
  fake.on("GET", "/old", FakeResponse{.status = 302, .headers = {{"Location", "/new"}}});
  fake.on("GET", "/new", FakeResponse{.body = "moved here"});
  Request request = get(fake, "/old");

  auto kept = send(request);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 302);
  EXPECT_EQ(fake.count("GET", "/new"), 0u);

  request.follow_redirects = true;
  auto followed = send(request);
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "moved here");
  EXPECT_FALSE(followed->header("Location"));
}

TEST(HttpSend, TransportFailuresAreErrors) {
  std::string refused_url;
  {
    FakeService gone;
    refused_url = gone.base_url() + "/x";
  }
  FakeService fake;
  fake.on("GET", "/slow", FakeResponse{.body = "late", .delay = std::chrono::seconds(5)});
  fake.on("GET", "/broken", FakeResponse{.body = "abc", .break_after = 0});
  Request slow = get(fake, "/slow");
  slow.timeouts.overall = std::chrono::milliseconds(200);
  Request refused = get(fake, "/x");
  refused.url = refused_url;
  Request injected = get(fake, "/x");
  injected.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
  Request bad_scheme = get(fake, "/x");
  bad_scheme.url = "file:///etc/passwd";

  for (const Request& request : {slow, refused, get(fake, "/broken"), injected, bad_scheme}) {
    auto response = send(request);
    ASSERT_FALSE(response) << request.url;
    EXPECT_EQ(response.error().kind, HttpErrorKind::Transport) << request.url;
    EXPECT_FALSE(response.error().message.empty());
  }
  EXPECT_EQ(fake.count("GET", "/x"), 0u);
}

TEST(HttpSend, ABodyBeyondTheCallersCapFails) {
  FakeService fake;
  fake.on("GET", "/big", FakeResponse{.body = std::string(5000, 'b')});
  Request request = get(fake, "/big");
  request.max_body_bytes = 4999;
  auto response = send(request);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, HttpErrorKind::Body);
  request.max_body_bytes = 5000;
  EXPECT_TRUE(send(request));
}

class HttpDownload : public ::testing::Test {
 protected:
  std::filesystem::path dir_ = testing::make_temp_dir("brelvix-http-");
  std::filesystem::path target_ = dir_ / "file.bin";
  ~HttpDownload() override { std::filesystem::remove_all(dir_); }
};

TEST_F(HttpDownload, StreamsTheBodyIntoANewPrivateFileWithProgress) {
  FakeService fake;
  std::string body(200000, 'x');
  fake.on("GET", "/big", FakeResponse{.body = body});
  std::vector<DownloadProgress> seen;

  auto done = download_to_file(get(fake, "/big"), target_, 1 << 20, [&](const DownloadProgress& p) { seen.push_back(p); });

  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(done->status, 200);
  EXPECT_EQ(done->written, body.size());
  EXPECT_EQ(done->content_length, body.size());
  EXPECT_EQ(read_file(target_), body);
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().written, body.size());
  EXPECT_EQ(seen.back().content_length, body.size());
}

TEST_F(HttpDownload, ABodyThatEndsBeforeItsLengthIsReportedNotFailed) {
  FakeService fake;
  fake.on("GET", "/short", FakeResponse{.body = std::string(600, 'y'), .announced_length = 1000});
  auto done = download_to_file(get(fake, "/short"), target_, 1 << 20, nullptr);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(done->written, 600u);
  EXPECT_EQ(done->content_length, 1000u);
}

TEST_F(HttpDownload, FailuresLeaveNoFile) {
  struct Case {
    const char* name;
    FakeResponse response;
    uint64_t cap;
    HttpErrorKind kind;
  };
  const Case cases[] = {
      {"error status", FakeResponse{.status = 503, .body = "busy"}, 1 << 20, HttpErrorKind::Status},
      {"broken body", FakeResponse{.body = std::string(100000, 'z'), .break_after = 50000}, 1 << 20,
       HttpErrorKind::Body},
      {"over the cap", FakeResponse{.body = std::string(5000, 'z')}, 4000, HttpErrorKind::Body},
  };
  for (const Case& c : cases) {
    FakeService fake;
    fake.on("GET", "/f", c.response);
    auto done = download_to_file(get(fake, "/f"), target_, c.cap, nullptr);
    ASSERT_FALSE(done) << c.name;
    EXPECT_EQ(done.error().kind, c.kind) << c.name << ": " << done.error().message;
    EXPECT_FALSE(std::filesystem::exists(target_)) << c.name;
  }
}

TEST_F(HttpDownload, NeverWritesThroughAFileOrLinkAlreadyThere) {
  FakeService fake;
  fake.on("GET", "/f", FakeResponse{.body = "new"});
  std::filesystem::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, target_);

  auto done = download_to_file(get(fake, "/f"), target_, 1 << 20, nullptr);

  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().kind, HttpErrorKind::File);
  EXPECT_EQ(read_file(victim), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
}

}  // namespace
}  // namespace brelvix::core::http
