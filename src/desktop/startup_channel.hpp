// The one message from the server thread to start-up: how the dashboard server ended. The
// main thread looks at it without waiting while it probes for readiness.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace brelvix::desktop {

// An operating-system error number when the failure carried one, and the display text.
struct ServerFailure {
  std::optional<int> os_error;
  std::string text;
};

struct ServerEnded {};

using ServerOutcome = std::variant<ServerEnded, ServerFailure>;

struct ChannelState;

class OutcomeSender {
 public:
  explicit OutcomeSender(std::shared_ptr<ChannelState> state) : state_(std::move(state)) {}
  OutcomeSender(OutcomeSender&&) noexcept = default;
  // No assignment: the sender it replaced would go without telling its receiver.
  OutcomeSender& operator=(OutcomeSender&&) = delete;
  // A sender that goes without sending tells the receiver so.
  ~OutcomeSender();

  // Only the first outcome counts.
  void send(ServerOutcome outcome);

 private:
  std::shared_ptr<ChannelState> state_;
};

enum class ChannelLook { Empty, Received, SenderGone };

class OutcomeReceiver {
 public:
  explicit OutcomeReceiver(std::shared_ptr<ChannelState> state) : state_(std::move(state)) {}

  // Never waits; `outcome` is filled on Received.
  ChannelLook try_receive(ServerOutcome& outcome) const;

 private:
  std::shared_ptr<ChannelState> state_;
};

std::pair<OutcomeSender, OutcomeReceiver> make_startup_channel();

}  // namespace brelvix::desktop
