/*
 * Finds the current build number and fetches that build's archive over HTTP. A `SdeClient` made
 * once carries the base address, user agent and timeouts into each request through `request_for`.
 * `fetch_sde_build` gives the number that `download_sde_archive` puts into the address and the
 * file name; that function then runs `download_sde_zip` up to twice on the same path. Failures
 * travel back as error texts, and progress goes to the status line.
 */
#include "core/sde/sde_download.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/clock.hpp"
#include "base/status_line.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/sde_log.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"

namespace brelvix::core {
namespace {

constexpr std::chrono::seconds RETRY_PAUSE{5};
constexpr uint64_t MIB = 1024 * 1024;

http::Request request_for(const SdeClient& client, std::string url) {
  http::Request request;
  request.url = std::move(url);
  request.user_agent = client.user_agent;
  request.timeouts = client.timeouts;
  return request;
}

// "brelvix-sde-{build}-{pid}.zip", the name `download_sde_archive` gives its archive.
bool is_archive_name(std::string_view name) {
  // Both parts must be present and cannot overlap, since the ending's dot does not occur in the
  // prefix. A name that passes has at least 12 + 4 characters, so the subtraction below cannot
  // wrap around.
  constexpr std::string_view prefix = "brelvix-sde-";
  constexpr std::string_view ending = ".zip";
  if (!name.starts_with(prefix) || !name.ends_with(ending)) return false;
  // For "brelvix-sde-3000-42.zip" this is 23 - 12 - 4 = 7 characters, "3000-42".
  std::string_view numbers = name.substr(prefix.size(), name.size() - prefix.size() - ending.size());
  auto digits = [](std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  };
  size_t dash = numbers.find('-');
  // Splitting at the first dash leaves any further dash in the second part, where it fails as a
  // non-digit: "3000-4-2" is refused, and so is "3000-" with its empty second part.
  return dash != std::string_view::npos && digits(numbers.substr(0, dash)) && digits(numbers.substr(dash + 1));
}

void show_progress(const http::DownloadProgress& progress) {
  // A server need not announce a length; then only the amount written is shown. The division
  // rounds down, so 7,000,000 bytes reads as 6.
  if (progress.content_length) {
    base::ui_status_set(fmt::format("Downloading the star map: {} of {} MB…", progress.written / MIB,
                                    *progress.content_length / MIB));
  } else {
    base::ui_status_set(fmt::format("Downloading the star map: {} MB…", progress.written / MIB));
  }
}

}  // namespace

std::expected<SdeClient, std::string> sde_client(std::string_view contact) {
  if (base::has_line_break(contact)) return std::unexpected(std::string("EVE_CONTACT must not contain a line break"));
  SdeClient client;
  client.base_url = service_base_url(Service::StaticData);
  client.user_agent = fmt::format("brelvix/{} ({})", PROGRAM_VERSION, contact);
  client.timeouts.connect = std::chrono::seconds(30);
  client.timeouts.read_inactivity = std::chrono::seconds(120);
  return client;
}

std::expected<int64_t, std::string> parse_sde_pointer(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Without a line feed `end` is npos and `substr` takes all that is left, so a last line that
    // is not terminated is read too.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (base::trim(line).empty()) continue;
    auto value = parse_sde_line(line);
    // A malformed line ends the search even if a good "sde" line would follow it.
    if (!value) return std::unexpected(value.error());
    auto key = sde_string(*value, "_key");
    if (key != "sde") continue;
    // The first "sde" line decides, even when it has no usable number.
    if (auto build = sde_integer(*value, "buildNumber")) return *build;
    return std::unexpected(std::string(SDE_NO_BUILD_MESSAGE));
  }
  return std::unexpected(std::string(SDE_NO_BUILD_MESSAGE));
}

std::expected<int64_t, std::string> fetch_sde_build(const SdeClient& client) {
  // A followed redirect could send the pointer request anywhere.
  auto response = http::send(request_for(client, client.base_url + "/tranquility/latest.jsonl"));
  if (!response) return std::unexpected(response.error().message);
  if (auto error = http::status_error(response->status, client.base_url + "/tranquility/latest.jsonl")) {
    return std::unexpected(error->message);
  }
  return parse_sde_pointer(response->body);
}

std::expected<void, std::string> download_sde_zip(const SdeClient& client, const std::string& url,
                                                  const std::filesystem::path& path) {
  std::error_code ignored;
  // The overload with an error code does not throw, and a file that does not exist is no error to
  // it.
  std::filesystem::remove(path, ignored);
  http::Request request = request_for(client, url);
  // The archive may live on a download host; the length check needs the bytes as sent.
  request.follow_redirects = true;
  request.accept_gzip = false;
  uint64_t next_report = SDE_PROGRESS_STEP;
  auto report = [&](const http::DownloadProgress& progress) {
    // Reports are spaced by bytes, counted from the last one shown: a first call at 6 MiB is shown
    // and moves the next to 11 MiB, not 10.
    if (progress.written < next_report) return;
    show_progress(progress);
    next_report = progress.written + SDE_PROGRESS_STEP;
  };
  auto done = http::download_to_file(request, path, SDE_DOWNLOAD_MAX_BYTES, report);
  if (!done) {
    if (done.error().kind == http::HttpErrorKind::Body) return std::unexpected("SDE download: " + done.error().message);
    return std::unexpected(done.error().message);
  }
  // With no announced length there is nothing to compare, and the download counts as complete.
  if (done->content_length && done->written != *done->content_length) {
    return std::unexpected(
        fmt::format("SDE download ended early ({} of {} bytes)", done->written, *done->content_length));
  }
  return {};
}

// Any failure of the first try, a short body included, leads to the second. If that fails too, the
// caller gets the second cause; the first is only in the log.
std::expected<TempFileGuard, std::string> download_sde_archive(const SdeClient& client, int64_t build) {
  std::string url = fmt::format("{}/tranquility/eve-online-static-data-{}-jsonl.zip", client.base_url, build);
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(error.message());
  // A download killed on its way leaves an archive of up to a few hundred megabytes.
  platform::remove_stale_temporaries(folder, is_archive_name);
  // The process id keeps two running programs from writing to the same file. This pattern must
  // stay in step with `is_archive_name`, or leftovers are no longer recognised.
  TempFileGuard guard(folder / fmt::format("brelvix-sde-{}-{}.zip", build, platform::current_process_id()));
  auto first = download_sde_zip(client, url, guard.path());
  if (first) return guard;
  sde_log(spdlog::level::warn, "SDE download failed, retrying once: {}", first.error());
  base::ui_status_set("Download interrupted, trying once more…");
  base::clock().sleep_for(RETRY_PAUSE);
  auto second = download_sde_zip(client, url, guard.path());
  if (!second) return std::unexpected(second.error());
  return guard;
}

}  // namespace brelvix::core
