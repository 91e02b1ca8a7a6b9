// The sidebar's search: matching runs on a worker; only the newest query's result is shown.
#include "conversationlist.h"
#include "sessionsearch.h"

#include <QCoroFuture>

void ConversationList::setSearchQuery(const QString &query) {
    if (query == _searchQuery)
        return;
    _searchQuery = query;
    Q_EMIT searchQueryChanged();
    runSearch();
}

QCoro::Task<> ConversationList::runSearch() {
    QPointer<ConversationList> self(this);
    if (!_searchIndex) {
        _searchIndex = std::make_shared<SessionSearchIndex>();
        _searchRun = std::make_shared<std::atomic<int>>(0);
        // A conversation that changes while a query stands is matched again.
        connect(this, &ConversationList::sessionsChanged, this, [this] {
            if (!_searchQuery.trimmed().isEmpty())
                runSearch();
        });
    }
    const int run = ++*_searchRun;
    if (_searchQuery.trimmed().isEmpty()) {
        _sessionModel->setMatches(std::nullopt);
        refreshSessionModel();
        Q_EMIT searchApplied();
        co_return;
    }
    // One at a time: queries are matched in the order typed, and one the user has already typed
    // past is skipped.
    QFuture<std::optional<QHash<QString, QString>>> matching =
        _searches.run([index = _searchIndex, latest = _searchRun, run, sessions = _sessions,
                       query = _searchQuery] {
            return latest->load() == run ? searchSessions(*index, sessions, query) : std::nullopt;
        });
    auto rows = co_await matching;
    if (!self || run != _searchRun->load())
        co_return;
    _sessionModel->setMatches(std::move(rows));
    refreshSessionModel();
    Q_EMIT searchApplied();
}
