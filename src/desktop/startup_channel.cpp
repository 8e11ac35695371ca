/*
 * Shares one mutex-guarded state between a sender and a receiver. Either end may go first, since
 * each holds a shared pointer to it.
 */
#include "desktop/startup_channel.hpp"

#include <mutex>

namespace brelvix::desktop {

struct ChannelState {
  std::mutex mutex;
  std::optional<ServerOutcome> outcome;
  bool sender_gone = false;
};

OutcomeSender::~OutcomeSender() {
  // A moved-from sender has no state, so only the last owner reports that it is gone.
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->sender_gone = true;
}

void OutcomeSender::send(ServerOutcome outcome) {
  std::lock_guard lock(state_->mutex);
  if (!state_->outcome) state_->outcome = std::move(outcome);
}

ChannelLook OutcomeReceiver::try_receive(ServerOutcome& outcome) const {
  std::lock_guard lock(state_->mutex);
  // Checked before sender_gone, because the sender normally dies right after sending. The outcome
  // is copied and stays, so later looks receive it again.
  if (state_->outcome) {
    outcome = *state_->outcome;
    return ChannelLook::Received;
  }
  return state_->sender_gone ? ChannelLook::SenderGone : ChannelLook::Empty;
}

std::pair<OutcomeSender, OutcomeReceiver> make_startup_channel() {
  auto state = std::make_shared<ChannelState>();
  return {OutcomeSender(state), OutcomeReceiver(state)};
}

}  // namespace brelvix::desktop
