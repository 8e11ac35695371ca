// A read of one pilot's that a scan couldn't make, kept as a value rather than a sentence: the
// page that shows it writes the sentence, and can tell which of its figures rest on the read,
// so that nothing unread is taken for "none". The industry and PI scans keep these.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

struct PilotReadGap {
  enum class Cause {
    needs_login,    // flagged to sign in again: none of the pilot's reads was made
    login_unusable, // no ESI client could be made for the pilot: none of its reads was made
    missing_scope,  // skipped: the pilot's login lacks `scope`
    failed,         // the request failed with `error`
  };

  std::string pilot;
  std::string_view read;  // the read as its sentence names it ("assets"); empty for the login causes
  Cause cause = Cause::failed;
  std::string_view scope;  // missing_scope only
  std::string error;       // failed only: ESI's sentence

  // True when `wanted` wasn't read for this pilot, by itself or with all the pilot's reads.
  bool leaves_out(std::string_view wanted) const { return read.empty() || read == wanted; }
};

}  // namespace brelvix::domain
