#pragma once

#include <QPointer>
#include <QString>

#include <chrono>

class QNetworkAccessManager;

// What the application's requests to servers share: one network access for the model server and
// the web search (connections reused, the system's proxies honoured) and the time limits of the
// model server's exchanges. Tests shorten the limits to see them pass.
class ServerSeam {
public:
    // The seam of the application's thread.
    static ServerSeam &instance();

    // Shared by every request. It lives as long as the application object, longer than any
    // request awaiting it (a reply must never outlive its manager while a coroutine waits).
    QNetworkAccessManager *network();

    // The whole model-list exchange, body included.
    std::chrono::milliseconds modelListLimit() const { return _modelListLimit; }
    void setModelListLimit(std::chrono::milliseconds limit) { _modelListLimit = limit; }

    // The wait for a generation's response head only; the body may take as long as it takes.
    std::chrono::milliseconds generationHeadLimit() const { return _generationHeadLimit; }
    void setGenerationHeadLimit(std::chrono::milliseconds limit) { _generationHeadLimit = limit; }

    // Reading the body of a generation's failed answer, for the server's reason.
    std::chrono::milliseconds errorBodyLimit() const { return _errorBodyLimit; }
    void setErrorBodyLimit(std::chrono::milliseconds limit) { _errorBodyLimit = limit; }

    // The whole of a short exchange of model management: a delete, an unload, the loaded
    // models, the server's version, the detailed list.
    std::chrono::milliseconds managementLimit() const { return _managementLimit; }
    void setManagementLimit(std::chrono::milliseconds limit) { _managementLimit = limit; }

    // The wait for a pull's response head; its stream may take as long as the download.
    std::chrono::milliseconds pullHeadLimit() const { return _pullHeadLimit; }
    void setPullHeadLimit(std::chrono::milliseconds limit) { _pullHeadLimit = limit; }

    // Puts every limit back to its shipped value.
    void resetLimits();

private:
    ServerSeam() = default;

    QPointer<QNetworkAccessManager> _network;
    std::chrono::milliseconds _modelListLimit{std::chrono::seconds(5)};
    std::chrono::milliseconds _generationHeadLimit{std::chrono::seconds(90)};
    std::chrono::milliseconds _errorBodyLimit{std::chrono::seconds(5)};
    std::chrono::milliseconds _managementLimit{std::chrono::seconds(15)};
    std::chrono::milliseconds _pullHeadLimit{std::chrono::seconds(30)};
};
