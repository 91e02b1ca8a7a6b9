// Asking the model server which models it offers.
#include "chatscreenstate.h"

QCoro::Task<> ChatScreenState::_loadAvailableModels() {
    co_return;
}
