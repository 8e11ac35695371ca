// The sign-in's loopback callback: a listener on 127.0.0.1 at the callback address's port
// that waits up to five minutes for the browser's redirect, accepts only the one that carries
// this attempt's state and a code, exchanges the code and stores the pilot.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "core/pilots/login_attempt.hpp"

namespace brelvix::platform {
class LoopbackConnection;
}

namespace brelvix::core {

inline constexpr std::string_view CALLBACK_MISMATCH = "That login didn't match the one this app started.";

// The pilot's name, or the sentence for the player. With `notify`, a success also sets the
// status line "Logged in {name}." and moves the desktop window to the fleet overview.
std::expected<std::string, std::string> run_loopback_login(LoginAttempt attempt, bool notify);

// The port of a callback address: 80 without one.
std::expected<uint16_t, std::string> callback_port(std::string_view callback_url);

// The query parameters of a request's first line, decoded; the last of a repeated name wins.
std::map<std::string, std::string> callback_parameters(std::string_view request);

// "+" is a blank, "%XX" the byte; a "%" without two hex digits stays; invalid UTF-8 becomes U+FFFD.
std::string percent_decode_component(std::string_view text);

void write_callback_error(platform::LoopbackConnection& connection, std::string_view message);
void write_callback_success(platform::LoopbackConnection& connection);

}  // namespace brelvix::core
