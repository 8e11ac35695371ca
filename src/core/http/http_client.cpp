/*
 * Runs blocking HTTP requests through libcurl, either into memory with send or into a new file
 * with download_to_file. Both lease a handle, give a Transfer its on_body function, let configure
 * set the options and then perform the request. During that call curl hands header lines and body
 * chunks to the callbacks on the same thread, and on_body can end the transfer by returning false.
 * The reason it noted is looked at before curl's own result code. Request, Transfer and header
 * list must stay alive until the transfer ends, since curl holds pointers into them.
 */
#include "core/http/http_client.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::core::http {
namespace {

using CurlPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderListPtr = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

CurlPtr new_handle() {
  static std::once_flag once;
  // Global set-up has to finish before the first handle is made, and threads may arrive here
  // together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return CurlPtr(curl_easy_init(), &curl_easy_cleanup);
}

// Each thread keeps one easy handle between requests: its connection cache (and with it the
// TCP and TLS set-up, the DNS answers and the TLS session) serves the next request to a host.
struct ThreadHandle {
  CurlPtr handle{nullptr, &curl_easy_cleanup};
  // Set while a lease holds the handle. It belongs to one thread, so it needs no lock.
  bool busy = false;
};
thread_local ThreadHandle thread_handle;

// The thread's handle for one request, or a handle of its own when the thread's is busy (a
// request made from inside another's callback). Every option is reset when the request ends,
// so no header, body, buffer or rule of one request reaches the next; curl_easy_reset keeps
// the connections. A transfer that was cut off mid-way has already closed its connection.
class HandleLease {
 public:
  // If no handle can be made, get() returns null, which callers must check before using it.
  HandleLease() {
    if (!thread_handle.busy) {
      if (!thread_handle.handle) thread_handle.handle = new_handle();
      if (thread_handle.handle) {
        kept_ = true;
        thread_handle.busy = true;
        handle_ = thread_handle.handle.get();
        return;
      }
    }
    own_ = new_handle();
    handle_ = own_.get();
  }
  HandleLease(const HandleLease&) = delete;
  HandleLease& operator=(const HandleLease&) = delete;
  ~HandleLease() {
    // A handle of the lease's own is freed with own_ and needs no reset.
    if (!kept_) return;
    curl_easy_reset(handle_);
    // Also while idle: the cleanup at thread exit then leaves the process's signals alone.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    thread_handle.busy = false;
  }

  CURL* get() const { return handle_; }

 private:
  CurlPtr own_{nullptr, &curl_easy_cleanup};
  // Points into thread_handle or own_ and owns nothing itself.
  CURL* handle_ = nullptr;
  bool kept_ = false;
};

// What one transfer collects; `on_body` stores a chunk and says whether to go on.
struct Transfer {
  CURL* handle = nullptr;
  Headers headers;
  std::function<bool(std::string_view)> on_body;
  // Tells a failure while the body was arriving (Body) from one before it (Transport).
  bool body_started = false;
  // curl writes its message here during the transfer, so the buffer must live as long.
  char error_buffer[CURL_ERROR_SIZE] = {};
};

size_t on_header_line(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // Each response of a redirect chain starts with its status line; keep only the last one's.
  if (line.starts_with("HTTP/")) {
    transfer.headers.clear();
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon splits, so a value may hold colons itself. Trimming also takes off the
    // line's CR LF; the blank line that ends the headers has no colon and is passed over.
    transfer.headers.push_back(
        {std::string(base::trim_ascii(line.substr(0, colon))), std::string(base::trim_ascii(line.substr(colon + 1)))});
  }
  // Any other count would make curl abort the transfer.
  return size * count;
}

size_t on_body_chunk(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.body_started = true;
  // Returning 0 for a chunk with bytes in it makes curl stop with a write error; the functions
  // that set on_body note the real reason first.
  return transfer.on_body(std::string_view(data, size * count)) ? size * count : 0;
}

// A kept connection outlives its request, so a program started meanwhile (a browser that
// lives on) must not inherit it.
curl_socket_t open_socket(void*, curlsocktype, curl_sockaddr* address) {
  // Set as the socket is made, the flag leaves no moment in which another thread could start a
  // program that inherits it.
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// A line break inside a name or value would end the header early and make the rest a header line
// of its own.
bool has_line_break_in_headers(const Request& request) {
  if (base::has_line_break(request.user_agent)) return true;
  for (const Header& header : request.headers) {
    if (base::has_line_break(header.name) || base::has_line_break(header.value)) return true;
  }
  return false;
}

// Keeps query values out of error texts: "/a/b?c=1" becomes "/a/b". Without a '?' the whole text
// stays.
std::string without_query(std::string_view url) { return std::string(url.substr(0, url.find('?'))); }

// Sets every option of the request on the handle; the header list must outlive the transfer.
std::expected<HeaderListPtr, HttpError> configure(Transfer& transfer, const Request& request) {
  if (has_line_break_in_headers(request)) {
    return std::unexpected(HttpError{HttpErrorKind::Transport, "a request header holds a line break"});
  }
  CURL* handle = transfer.handle;
  HeaderListPtr list(nullptr, &curl_slist_free_all);
  // An empty Expect keeps curl from waiting on "100 Continue" before sending a body.
  std::vector<std::string> lines{"Expect:"};
  for (const Header& header : request.headers) lines.push_back(header.name + ": " + header.value);
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    // On failure curl leaves the old list as it was, and `list` still owns and frees it.
    if (!grown) return std::unexpected(HttpError{HttpErrorKind::Transport, "out of memory"});
    (void)list.release();
    // Append usually returns the same head pointer, so without the release above this reset would
    // free the very list it is given.
    list.reset(grown);
  }
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  if (request.method == "GET") {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    // Tells curl that no body follows, so it doesn't wait for one that the headers announce.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  // POST and PUT set a body even when it is empty, so that a length of 0 is sent.
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    // curl keeps this pointer and doesn't copy the bytes. The explicit size lets a body hold zero
    // bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.get());
  if (!request.user_agent.empty()) curl_easy_setopt(handle, CURLOPT_USERAGENT, request.user_agent.c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeouts.connect.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeouts.overall.count()));
  if (request.timeouts.read_inactivity.count() > 0) {
    // Gives up once the speed has stayed under 1 byte per second for the time set next; with no
    // time set the check is off.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.timeouts.read_inactivity.count()));
  }
  // curl unpacks the body itself, so on_body and the size limits see unpacked bytes, while the
  // announced length counts the packed ones.
  if (request.accept_gzip) curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
  if (!request.ca_file.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, request.ca_file.c_str());
  if (request.own_connection) {
    // The first option keeps the request off a kept connection, the second closes its connection
    // afterwards.
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  // A redirect never leaves https once the request started there.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, request.url.starts_with("https:") ? "https" : "http,https");
  // Keeps curl from using signals for its timeouts, which would disturb the other threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &open_socket);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.error_buffer);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &on_header_line);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &on_body_chunk);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  return list;
}

std::string curl_message(CURLcode code, const Transfer& transfer) {
  // Not every failure fills the buffer; it starts out zeroed, so an empty one falls back to the
  // general text for the code.
  if (transfer.error_buffer[0] != '\0') return transfer.error_buffer;
  return curl_easy_strerror(code);
}

long response_status(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::optional<uint64_t> announced_length(CURL* handle) {
  // curl reports -1 when the response gives no length, as with a chunked body.
  curl_off_t length = -1;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length < 0) return std::nullopt;
  return static_cast<uint64_t>(length);
}

std::string errno_text() { return std::strerror(errno); }

HttpError too_large_error(uint64_t max_bytes) {
  return HttpError{HttpErrorKind::Body, fmt::format("the response is larger than {} bytes", max_bytes)};
}

// write may take fewer bytes than offered: if 4 of 10 go out, the loop offers the other 6. An
// interrupted call is repeated, and a result of 0 counts as failure so the loop can't spin.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The download's file, opened once the status allows it and removed again on failure.
class DownloadFile {
 public:
  explicit DownloadFile(std::filesystem::path path) : path_(std::move(path)) {}
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;
  ~DownloadFile() {
    if (fd_ >= 0) ::close(fd_);
    // Only a file made by this object is removed; one that was already at the path made open fail
    // and stays.
    if (!kept_ && created_) ::unlink(path_.c_str());
  }

  std::expected<void, std::string> open() {
    // A second call does nothing, so the end of a download can call this whether or not a chunk
    // already has.
    if (fd_ >= 0) return {};
    // O_EXCL refuses a path that exists, and 0600 lets only the owner read or write the new file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return std::unexpected(fmt::format("{}: {}", path_.string(), errno_text()));
    created_ = true;
    return {};
  }

  bool write(std::string_view bytes) { return write_all(fd_, bytes); }

  std::expected<void, std::string> sync_and_keep() {
    if (::fsync(fd_) != 0) return std::unexpected(fmt::format("{}: {}", path_.string(), errno_text()));
    int fd = fd_;
    // Cleared before the close so that the destructor can't close the same number again, even if
    // this close fails. Until kept_ is set, the destructor removes the file.
    fd_ = -1;
    if (::close(fd) != 0) return std::unexpected(fmt::format("{}: {}", path_.string(), errno_text()));
    kept_ = true;
    return {};
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

std::optional<std::string_view> Response::header(std::string_view name) const {
  for (const Header& header : headers) {
    // The first match wins. The view points into this Response and is valid only as long as its
    // headers are.
    if (base::equals_ignore_ascii_case(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::optional<HttpError> status_error(long status, std::string_view url) {
  if (status < 400 || status > 599) return std::nullopt;
  return HttpError{HttpErrorKind::Status, fmt::format("HTTP status {} for {}", status, without_query(url)), status};
}

// A 404 or 500 is returned as an ordinary Response; only a transfer that fails or grows too large
// is an error.
std::expected<Response, HttpError> send(const Request& request) {
  HandleLease handle;
  if (!handle.get()) return std::unexpected(HttpError{HttpErrorKind::Transport, "could not start an HTTP request"});
  Response response;
  Transfer transfer;
  transfer.handle = handle.get();
  bool too_large = false;
  transfer.on_body = [&](std::string_view chunk) {
    // The stored body never exceeds the limit, so the subtraction can't wrap, where adding the
    // sizes could. With a limit of 100 and 90 bytes stored, a chunk of 10 fits and one of 11 ends
    // the transfer.
    if (chunk.size() > request.max_body_bytes - response.body.size()) {
      too_large = true;
      return false;
    }
    response.body.append(chunk);
    return true;
  };
  auto headers = configure(transfer, request);
  if (!headers) return std::unexpected(headers.error());
  CURLcode code = curl_easy_perform(handle.get());
  // Checked before the code, which would just report a write error.
  if (too_large) return std::unexpected(too_large_error(request.max_body_bytes));
  if (code != CURLE_OK) {
    auto kind = transfer.body_started ? HttpErrorKind::Body : HttpErrorKind::Transport;
    return std::unexpected(HttpError{kind, curl_message(code, transfer)});
  }
  response.status = response_status(handle.get());
  response.headers = std::move(transfer.headers);
  return response;
}

std::expected<DownloadResult, HttpError> download_to_file(const Request& request, const std::filesystem::path& path,
                                                          uint64_t max_bytes, const ProgressCallback& progress) {
  HandleLease handle;
  if (!handle.get()) return std::unexpected(HttpError{HttpErrorKind::Transport, "could not start an HTTP request"});
  DownloadFile file(path);
  DownloadProgress done;
  std::optional<HttpError> stopped;
  Transfer transfer;
  transfer.handle = handle.get();
  transfer.on_body = [&](std::string_view chunk) {
    // Before anything is written the status is judged, so an error page ends the transfer without
    // creating the file.
    if (done.written == 0) {
      if (auto error = status_error(response_status(handle.get()), request.url)) {
        stopped = error;
        return false;
      }
      if (auto opened = file.open(); !opened) {
        stopped = HttpError{HttpErrorKind::File, opened.error()};
        return false;
      }
      done.content_length = announced_length(handle.get());
    }
    // Checked before the write, so the file never grows past max_bytes.
    if (chunk.size() > max_bytes - done.written) {
      stopped = too_large_error(max_bytes);
      return false;
    }
    if (!file.write(chunk)) {
      stopped = HttpError{HttpErrorKind::Body, errno_text()};
      return false;
    }
    done.written += chunk.size();
    // Runs inside curl's callback while the thread's handle is busy; a request made from here gets
    // a handle of its own.
    if (progress) progress(done);
    return true;
  };
  auto headers = configure(transfer, request);
  if (!headers) return std::unexpected(headers.error());
  CURLcode code = curl_easy_perform(handle.get());
  if (stopped) return std::unexpected(*stopped);
  long status = response_status(handle.get());
  std::optional<uint64_t> length = announced_length(handle.get());
  // A body that stops short of its announced length is the caller's to judge; any other
  // broken transfer is an error.
  bool ended_short = code == CURLE_PARTIAL_FILE && length.has_value();
  if (code != CURLE_OK && !ended_short) {
    auto kind = transfer.body_started ? HttpErrorKind::Body : HttpErrorKind::Transport;
    return std::unexpected(HttpError{kind, curl_message(code, transfer)});
  }
  // Catches an error status that came without a body, for which on_body never ran.
  if (auto error = status_error(status, request.url)) return std::unexpected(*error);
  // A successful response without a body has opened nothing yet and still leaves an empty file.
  if (auto opened = file.open(); !opened) return std::unexpected(HttpError{HttpErrorKind::File, opened.error()});
  if (auto synced = file.sync_and_keep(); !synced) {
    return std::unexpected(HttpError{HttpErrorKind::File, synced.error()});
  }
  // If 1000 bytes were announced and 600 arrived, the file is kept and the caller sees both
  // numbers.
  return DownloadResult{status, std::move(transfer.headers), done.written, length};
}

}  // namespace brelvix::core::http
