/*
 * Gathers the state of this installation into one text and redacts it as a whole.
 * build_problem_report copies what it needs from the settings, counts characters and accounts,
 * adds the tail of the log, and hands the finished text to redact_report together with the
 * character names and ids, the private words and the home folder. A source that can't be read
 * turns into fixed words or zero counts.
 */
#include "app/support/problem_report.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include <sys/utsname.h>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/status_line.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/support/report_redaction.hpp"
#include "platform/folders.hpp"

namespace brelvix::app {
namespace {

std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  return {std::istreambuf_iterator<char>(in), {}};
}

// Tells whose application id is in use without showing the id itself. A saved id that equals the
// built-in one after trimming still counts as built in.
std::string application_text(std::string_view configured_id) {
  std::string_view configured = base::trim(configured_id);
  std::string_view built_in = base::trim(core::SHARED_SSO_CLIENT_ID);
  if (!configured.empty() && configured != built_in) return "own";
  return built_in.empty() ? "not set" : "built in";
}

// Account labels, the contact and the user's login name, sorted without duplicates.
std::vector<std::string> private_words(const std::vector<core::Character>& pilots, const std::string& contact) {
  std::set<std::string> words;
  for (const core::Character& pilot : pilots) words.insert(pilot.account);
  words.insert(contact);
  // USERNAME is the Windows name; USER and LOGNAME are this platform's.
  for (const char* name : {"USERNAME", "USER", "LOGNAME"}) {
    if (const char* value = std::getenv(name)) words.insert(value);
  }
  return {words.begin(), words.end()};
}

}  // namespace

// Collects views into the log and copies only the last ones. With count 2, "a\nb\nc\n" gives
// "b\nc": the line feed at the very end doesn't start another, empty line.
std::string log_tail(std::string_view log, size_t count) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    std::string_view line = log.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // A carriage return is dropped only when a line feed follows it; one at the very end of the
    // text stays.
    if (line.ends_with('\r') && end != std::string_view::npos) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (lines.empty()) return "(no log yet)";
  size_t first = lines.size() > count ? lines.size() - count : 0;
  std::string tail;
  for (size_t i = first; i < lines.size(); ++i) {
    if (i > first) tail += '\n';
    tail.append(lines[i]);
  }
  return tail;
}

std::string operating_system_text() {
  struct utsname name {};
  if (uname(&name) != 0) return "unknown";
  // The string is built within this statement because the formatted text being trimmed is a
  // temporary that dies at its end.
  std::string text(base::trim(fmt::format("{} {}", name.sysname, name.release)));
  return text.empty() ? "unknown" : text;
}

std::string build_problem_report() {
  std::string contact;
  std::string client_id;
  std::filesystem::path home;
  {
    // The values are copied inside this block so that the config handle is gone before the store
    // and the log are read.
    auto config = core::config_read();
    contact = config->contact;
    client_id = config->client_id;
    home = config->home_dir;
  }
  auto store = core::load_character_store();
  std::vector<core::Character> pilots = store ? store->list() : std::vector<core::Character>();
  std::set<std::string> accounts;
  size_t relogin = 0;
  std::vector<domain::ReportPilot> report_pilots;
  for (const core::Character& pilot : pilots) {
    // The set counts each label once: three characters labelled A, A and B, one of them needing a
    // login, give 3 characters, 2 accounts and 1 login.
    accounts.insert(pilot.account);
    relogin += pilot.needs_relogin ? 1 : 0;
    report_pilots.push_back({pilot.character_id, pilot.name});
  }
  auto build = core::read_sde_build(core::universe_db_path());
  std::string report = fmt::format(
      "Brelvix problem report\nVersion: {}\nESI compatibility date: {}\nOperating system: {}\nEVE application: {}\n"
      "Contact saved: {}\nStar map build: {}\nCharacters: {} on {}, {} {} a new login\nStatus: {}\n\n--- last {} log "
      "lines (names, ids, emails, and tokens removed) ---\n{}\n",
      core::PROGRAM_VERSION, core::ESI_COMPATIBILITY_DATE, operating_system_text(), application_text(client_id),
      core::contact_missing_message(contact) ? "no" : "yes", build ? std::to_string(*build) : "not loaded",
      pilots.size(), base::format_count(static_cast<int64_t>(accounts.size()), "account"), relogin,
      base::noun_for(static_cast<int64_t>(relogin), "needs", "need"), base::ui_status_get(), REPORT_LOG_LINES,
      log_tail(read_text_file(home / "logs" / "app.log"), REPORT_LOG_LINES));
  // Redaction has to come last: run on the finished text, it also covers the status line and the
  // log.
  return domain::redact_report(report, report_pilots, private_words(pilots, contact),
                               platform::user_home_dir().string());
}

}  // namespace brelvix::app
