// The operating system's secure random generator.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace brelvix::platform {

// Fills the buffer; the error is the operating system's message.
std::expected<void, std::string> fill_secure_random(std::span<std::byte> buffer);

}  // namespace brelvix::platform
