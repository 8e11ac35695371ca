/*
 * Takes the waiting release from download to a proved, unpacked folder and turns the result into a
 * note for the player. install_update claims the single install slot, prove_and_stage does the
 * work, and hand_over_to_installer has the last word. The order matters: nothing is written to
 * disk until both the hash and the signature have been checked. A flag behind a mutex, shared by
 * all requests, keeps two installs from using the staging folder at once.
 */
#include "app/support/update_install.hpp"

#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "app/support/support_build_settings.hpp"
#include "app/support/update_feed.hpp"
#include "app/support/private_files.hpp"
#include "app/support/update_staging.hpp"
#include "app/support/update_state.hpp"
#include "app/support/update_unpack.hpp"
#include "base/unicode.hpp"
#include "core/log.hpp"
#include "domain/support/release_signature.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view INSTALLER_UNAVAILABLE = "the installer isn't available on this platform";

// Guards only the flag and is held just long enough to test or change it, so a second request is
// turned away at once instead of waiting for the download.
std::mutex installing_mutex;
bool installing = false;

// Testing and setting happen under one lock; otherwise two requests could both find the flag clear
// and both start.
bool begin_install() {
  std::lock_guard lock(installing_mutex);
  if (installing) return false;
  installing = true;
  return true;
}

void end_install() {
  std::lock_guard lock(installing_mutex);
  installing = false;
}

// Downloads, proves, stages and unpacks; gives the staging folder.
std::expected<std::filesystem::path, std::string> prove_and_stage(const domain::Release& release) {
  auto sha256_file = download_release_file(release.sha256_url, MAX_SHA256_FILE_BYTES);
  if (!sha256_file) return std::unexpected(sha256_file.error());
  auto expected_hash = domain::find_sha256_hex(base::encode_utf8(base::decode_utf8(*sha256_file)));
  if (!expected_hash) return std::unexpected(std::string("The release's .sha256 file has no hash in it."));

  auto archive = download_release_file(release.zip_url, MAX_ARCHIVE_BYTES);
  if (!archive) return std::unexpected(archive.error());
  std::string hash = domain::sha256_hex(*archive);
  auto log = core::log("brelvix::update");
  // The hash file comes from the same origin as the archive, so a match shows only that the
  // download is intact; who made the release is settled by the signature below.
  if (hash != *expected_hash) {
    log->warn("update {}: hash mismatch", release.version);
    return std::unexpected(std::string("The download doesn't match the release's SHA-256, so it wasn't installed."));
  }
  std::string archive_name = domain::release_archive_name(release.version);
  // The signed message is built from the hash computed here, together with the version and the
  // archive name, so a signature for another release or other bytes doesn't fit.
  std::string message = domain::release_signed_message(release.version, archive_name, hash);
  if (!domain::verify_release_signature(release_public_key_hex(), message, release.signature)) {
    log->warn("update {}: signature missing or invalid", release.version);
    return std::unexpected(std::string("This update isn't signed by Brelvix's release key, so it wasn't installed."));
  }

  auto dir = fresh_staging_dir(release.version);
  if (!dir) return std::unexpected(dir.error());
  // write_new_file refuses an existing path, which is why the folder has to be emptied first.
  if (auto written = write_new_file(*dir / archive_name, *archive); !written) return std::unexpected(written.error());
  // From the bytes just proved, not from the file, which could have changed since.
  if (auto unpacked = unpack_update(*archive, *dir / "files"); !unpacked) return std::unexpected(unpacked.error());
  log->info("installing update {}", release.version);
  return *dir;
}

// The installer script runs under Windows PowerShell, which this platform does not have: the
// proved release stays unpacked in its folder and nothing of it is run.
std::expected<std::string, std::string> hand_over_to_installer(const std::filesystem::path&) {
  // The result is an error even after successful staging, so install_update clears its flag and
  // another attempt is possible.
  return std::unexpected(installer_error_text(INSTALLER_UNAVAILABLE));
}

}  // namespace

std::string installer_error_text(std::string_view reason) {
  return fmt::format("Couldn't start the installer: {}", reason);
}

std::expected<std::string, std::string> install_update() {
  auto release = current_update();
  if (!release) return std::unexpected(std::string("No update is waiting. Check again first."));
  // Claimed only after a release was found, so the return above has no flag to clear.
  if (!begin_install()) return std::unexpected(std::string("An update is already being installed."));
  auto staged = prove_and_stage(*release);
  auto outcome = staged ? hand_over_to_installer(*staged) : std::unexpected(staged.error());
  // After a hand-over the flag stays set: the installer is about to close this program.
  if (!outcome) end_install();
  return outcome;
}

}  // namespace brelvix::app
