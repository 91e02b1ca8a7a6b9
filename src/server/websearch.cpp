// Web search results for a question.
#include "chatscreenstate.h"

QCoro::Task<QString> ChatScreenState::_searchInternet(QString question) {
    Q_UNUSED(question);
    co_return QString();
}
