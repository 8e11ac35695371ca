// SQLite's settings for the whole process, made at the start of each program before its first
// connection: once a connection is open they can no longer change.
#pragma once

namespace brelvix::core {

// Turns SQLite's memory statistics off: they keep one global mutex that every allocation of
// every connection takes, so the threads serving pages queued on it. False when it came too
// late.
bool configure_sqlite();

}  // namespace brelvix::core
