#pragma once

#include <QString>

// What the user is shown when talking to the loopback model server, as tests and benchmarks
// check it.
namespace shown {
using namespace Qt::Literals::StringLiterals;
// The first model the loopback server offers, and its usual answer.
inline const QString kModel = u"loopback-small:latest"_s;
inline const QString kHello = u"Hello from the loopback server."_s;
// The model list fell back to the built-in model because the server could not be asked.
inline const QString kFallback = u"mistral:latest"_s;
inline const QString kListFailed = u"Using default model (Ollama connection failed)"_s;
// A generation the server refused, or one that broke off.
inline const QString kFailed = u"Failed to connect to Ollama"_s;
inline const QString kConnectionError = u"Connection error: "_s;
} // namespace shown
