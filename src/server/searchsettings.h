#pragma once

#include <QString>

#include <chrono>

// Where the search engine is reached and how long each of its exchanges may take. An origin is
// the scheme, host and optional port, without a path; the request paths are appended to it.
struct SearchEngineSettings {
    QString resultsPageOrigin = QStringLiteral("https://html.duckduckgo.com");
    QString instantAnswerOrigin = QStringLiteral("https://api.duckduckgo.com");
    // Each covers the whole exchange, the body included.
    std::chrono::milliseconds resultsPageLimit{std::chrono::seconds(15)};
    std::chrono::milliseconds instantAnswerLimit{std::chrono::seconds(10)};
};

// The settings every search of the process uses. Tests point them at a loopback engine and
// shorten the limits, then assign a default-made value to put them back.
SearchEngineSettings &searchEngineSettings();
