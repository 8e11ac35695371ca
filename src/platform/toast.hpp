// Desktop notifications ("toasts"): a title and a text shown by the desktop's notification
// service through `notify-send`, not waited for.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace brelvix::platform {

// Hands the toast over; the error says why it can't be shown (no display, no notify-send).
// Callers treat that as a debug note, never as a failure of their own work. Both texts are
// plain: markup in the text shows as typed.
std::expected<void, std::string> show_toast(std::string_view title, std::string_view text);

// Replaces the notification service, for tests that read the toasts instead; an empty
// function restores it.
using ToastRecorder = std::function<void(const std::string& title, const std::string& text)>;
void install_toast_recorder(ToastRecorder recorder);

}  // namespace brelvix::platform
