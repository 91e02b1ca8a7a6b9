// Sending a question and streaming the reply.
#include "chatscreenstate.h"

QCoro::Task<> ChatScreenState::_sendMessage() {
    co_return;
}
