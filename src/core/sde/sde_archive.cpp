/*
 * Opens the ZIP archive and hands an entry's lines to a handler one at a time. A worker thread
 * inflates the entry into a short queue of chunks; the calling thread takes them out, cuts them
 * into lines and runs the handler. Errors from the ZIP library, the splitter or the handler end
 * the read and come back with the entry's name in front.
 */
#include "core/sde/sde_archive.hpp"

#include <zip.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::core {
namespace {

// Inflates one entry on a thread of its own, a few chunks ahead of the line reading, so that
// inflating and parsing run side by side. Each chunk is filled by reads of SDE_READ_BUFFER.
class InflatingReader {
 public:
  explicit InflatingReader(zip_file_t* file) : file_(file), thread_([this] { run(); }) {}
  // The worker may be waiting for room in the queue, so it is told to stop and woken before the
  // join. Without that, leaving early after a handler error would hang here.
  ~InflatingReader() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // The next chunk, empty at the end of the entry; or the ZIP reader's message.
  std::expected<std::string, std::string> next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || done_; });
    // Queued chunks go out before the error is looked at, so the data inflated before a failure is
    // still handled first.
    if (!ready_.empty()) {
      std::string chunk = std::move(ready_.front());
      ready_.pop_front();
      // Wakes the worker, which may be waiting for the queue to shrink.
      changed_.notify_all();
      return chunk;
    }
    if (error_) return std::unexpected(*error_);
    return std::string();
  }

 private:
  static constexpr size_t CHUNK = 32 * SDE_READ_BUFFER;
  // The worker pauses once this many chunks are queued, which bounds memory when parsing is slower
  // than inflating.
  static constexpr size_t CHUNKS_AHEAD = 4;

  void run() {
    while (true) {
      std::string chunk(CHUNK, '\0');
      size_t filled = 0;
      std::optional<std::string> error;
      // One read may return less than asked for, so reads repeat until the chunk is full, the
      // entry ends or an error occurs. This runs without the lock, so the consumer can go on
      // meanwhile.
      while (filled < CHUNK) {
        zip_int64_t got = zip_fread(file_, chunk.data() + filled, std::min(SDE_READ_BUFFER, CHUNK - filled));
        if (got < 0) error = zip_file_strerror(file_);
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
      }
      chunk.resize(filled);
      std::unique_lock lock(mutex_);
      // An empty chunk means the end to the caller of `next`, so it is not queued. An entry that
      // exactly fills its chunks ends with such an empty round, which just sets `done_`.
      if (filled > 0) ready_.push_back(std::move(chunk));
      if (error || filled < CHUNK) {
        error_ = std::move(error);
        done_ = true;
      }
      changed_.notify_all();
      if (done_) return;
      changed_.wait(lock, [&] { return ready_.size() < CHUNKS_AHEAD || stop_; });
      if (stop_) return;
    }
  }

  zip_file_t* file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> ready_;
  std::optional<std::string> error_;
  bool done_ = false;
  bool stop_ = false;
  // Declared last because members are initialised in this order: the mutex, queue and flags must
  // exist before `run` starts.
  std::thread thread_;
};

}  // namespace

std::expected<void, std::string> LineSplitter::emit(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (base::trim(line).empty()) return {};
  // Bytes that are not UTF-8 are left to the JSON parser, which rejects them in and out of strings.
  return handler_(line);
}

std::expected<void, std::string> LineSplitter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      // The line goes on in the next chunk. Feeding "ab" and then "c\nd" emits "abc" and leaves
      // "d" pending.
      pending_.append(bytes);
      return {};
    }
    std::expected<void, std::string> handled;
    // A line that lies wholly inside the chunk is passed as a view without copying. The view holds
    // just during the handler call.
    if (pending_.empty()) {
      handled = emit(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      handled = emit(pending_);
      pending_.clear();
    }
    if (!handled) return handled;
    bytes.remove_prefix(end + 1);
  }
  return {};
}

// Handles a last line that has no newline. If nothing is pending, `emit` sees a blank line and
// skips it.
std::expected<void, std::string> LineSplitter::finish() {
  std::string last = std::move(pending_);
  pending_.clear();
  return emit(last);
}

std::expected<SdeArchive, std::string> SdeArchive::open(const std::filesystem::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(fmt::format("{}: {}", path.filename().string(), message));
  }
  return SdeArchive(archive);
}

SdeArchive::~SdeArchive() {
  if (zip_) zip_discard(zip_);
}

std::expected<void, std::string> SdeArchive::for_each_line(std::string_view name, const LineHandler& handler) const {
  auto fail = [&](std::string_view cause) { return std::unexpected(fmt::format("{}: {}", name, cause)); };
  std::string entry(name);
  zip_int64_t index = zip_name_locate(zip_, entry.c_str(), 0);
  if (index < 0) return fail(SDE_ENTRY_MISSING);
  // Declared before the reader and so destroyed after it: the worker has been joined before the
  // file closes, on early returns as well.
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0),
                                                          &zip_fclose);
  if (!file) return fail(zip_strerror(zip_));
  LineSplitter lines(handler);
  InflatingReader reader(file.get());
  while (true) {
    auto chunk = reader.next();
    if (!chunk) return fail(chunk.error());
    if (chunk->empty()) break;
    if (auto fed = lines.feed(*chunk); !fed) return fail(fed.error());
  }
  if (auto last = lines.finish(); !last) return fail(last.error());
  return {};
}

// Holds all parsed lines in memory at once. A line that does not parse fails the call, and the
// values read so far are dropped.
std::expected<std::vector<Json>, std::string> read_sde_jsonl_file(const SdeArchive& archive, std::string_view name) {
  std::vector<Json> values;
  auto read = archive.for_each_line(name, [&](std::string_view line) -> std::expected<void, std::string> {
    auto value = parse_sde_line(line);
    if (!value) return std::unexpected(value.error());
    values.push_back(std::move(*value));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return values;
}

}  // namespace brelvix::core
