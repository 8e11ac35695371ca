// 500 sequential GETs against a loopback TLS server with a certificate made here: each on a
// thread of its own (a new easy handle, so a TCP and TLS handshake per request, as every
// request paid before handles were kept), against all 500 on one thread (its kept handle and
// connection). Reports the time per GET of each and their ratio.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/http/http_client.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int GETS = 500;

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};

// A self-signed P-256 certificate for 127.0.0.1, valid for an hour.
std::pair<std::unique_ptr<X509, CertDeleter>, std::unique_ptr<EVP_PKEY, KeyDeleter>> make_certificate() {
  std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, CertDeleter> cert(X509_new());
  if (!key || !cert) throw std::runtime_error("no key or certificate");
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  X509_EXTENSION* alt_name = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
  if (!alt_name) throw std::runtime_error("no subject alternative name");
  X509_add_ext(cert.get(), alt_name, -1);
  X509_EXTENSION_free(alt_name);
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("the certificate was not signed");
  return {std::move(cert), std::move(key)};
}

void write_pem(const X509* cert, const std::filesystem::path& path) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!file || PEM_write_X509(file.get(), cert) == 0) throw std::runtime_error("the certificate was not written");
}

class TlsServer {
 public:
  explicit TlsServer(size_t body_bytes) {
    auto [cert, key] = make_certificate();
    write_pem(cert.get(), ca_file_);
    auto server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    if (!server->is_valid()) throw std::runtime_error("the TLS server did not start");
    // As a real API keeps a connection for many requests, and sends a small answer at once
    // (Nagle against the client's delayed acknowledgement would add 40 ms to every GET).
    server->set_keep_alive_max_count(GETS * 2);
    server->set_tcp_nodelay(true);
    std::string body(body_bytes, 'e');
    server->Get("/page", [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    server_.emplace(std::move(server));
  }
  ~TlsServer() {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  core::http::Request request() const {
    core::http::Request request;
    request.url = "https://127.0.0.1:" + std::to_string(server_->port()) + "/page";
    request.user_agent = "brelvix-bench/1";
    request.timeouts.connect = std::chrono::seconds(5);
    request.timeouts.overall = std::chrono::seconds(10);
    request.ca_file = ca_file_;
    return request;
  }

 private:
  std::filesystem::path dir_ = testing::make_temp_dir("brelvix-tls-");
  std::filesystem::path ca_file_ = dir_ / "ca.pem";
  std::optional<testing::LoopbackServer> server_;
};

// Runs `work` on a new thread: its handle, and the connection it keeps, go when it ends.
double seconds_on_a_thread(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  std::thread(work).join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SequentialTlsGets(benchmark::State& state) {
  auto body_bytes = static_cast<size_t>(state.range(0));
  TlsServer server(body_bytes);
  core::http::Request request = server.request();
  std::string failure;
  auto get = [&] {
    auto response = core::http::send(request);
    if (!response) {
      failure = response.error().message;
    } else if (response->status != 200 || response->body.size() != body_bytes) {
      failure = "a wrong answer";
    }
  };
  double fresh = 0;
  double reused = 0;
  for (auto _ : state) {
    for (int i = 0; i < GETS; ++i) fresh += seconds_on_a_thread(get);
    reused += seconds_on_a_thread([&] {
      for (int i = 0; i < GETS; ++i) get();
    });
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
  }
  double gets = static_cast<double>(state.iterations()) * GETS;
  state.counters["new_handle_ms_per_get"] = fresh * 1000 / gets;
  state.counters["reused_ms_per_get"] = reused * 1000 / gets;
  state.counters["ratio"] = fresh / reused;
}
BENCHMARK(BM_SequentialTlsGets)->Arg(1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
