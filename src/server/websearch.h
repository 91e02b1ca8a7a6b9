#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

struct GenerationRequest;

// Web search results for `question`, folded into the text the web-search prompt carries (or the
// text that says the search failed). With an asker, stopping it ends the search at once, its
// connection closed.
QCoro::Task<QString> searchTheWeb(QString question, std::shared_ptr<GenerationRequest> asker = {});
