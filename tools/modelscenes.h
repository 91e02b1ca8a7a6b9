#pragma once

// The Models sheet's states for the screenshots: the lists, a pull under way, a pull that
// failed, the delete's confirmation, and the selector's mark of a pull going on behind.
#include "chatscreenstate.h"
#include "controlharness.h"
#include "loopbackmodelserver.h"
#include "modelmanager.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace modelscenes {

using namespace Qt::Literals::StringLiterals;

inline QByteArray isoIn(qint64 seconds) {
    return QDateTime::currentDateTime()
        .addSecs(seconds)
        .toOffsetFromUtc(0)
        .toString(Qt::ISODate)
        .toUtf8();
}

// The server's models with their details, and two of them in memory.
inline void serveLists(loopback::ModelServer &server) {
    const QByteArray tags =
        "{\"models\":["
        "{\"name\":\"llama3.2:latest\",\"size\":2019393189,\"modified_at\":\"" +
        isoIn(-3 * 86400) +
        "\",\"details\":{\"family\":\"llama\",\"parameter_size\":\"3.2B\",\"quantization_level\":"
        "\"Q4_K_M\"},\"capabilities\":[\"completion\",\"tools\"]},"
        "{\"name\":\"qwen2.5-coder:7b\",\"size\":4683087332,\"modified_at\":\"" +
        isoIn(-40 * 86400) +
        "\",\"details\":{\"family\":\"qwen2\",\"parameter_size\":\"7.6B\",\"quantization_level\":"
        "\"Q4_K_M\"},\"capabilities\":[\"completion\",\"tools\",\"insert\"]},"
        "{\"name\":\"llava:7b\",\"size\":4733363377,\"modified_at\":\"" +
        isoIn(-3600) +
        "\",\"details\":{\"family\":\"llama\",\"parameter_size\":\"7B\",\"quantization_level\":"
        "\"Q4_0\"},\"capabilities\":[\"completion\",\"vision\"]}]}";
    const QByteArray ps =
        "{\"models\":["
        "{\"name\":\"llama3.2:latest\",\"size\":3419000000,\"size_vram\":3419000000,"
        "\"expires_at\":\"" +
        isoIn(240) +
        "\",\"context_length\":4096},"
        "{\"name\":\"qwen2.5-coder:7b\",\"size\":6120000000,\"size_vram\":3900000000,"
        "\"expires_at\":\"" +
        isoIn(120) + "\",\"context_length\":8192}]}";
    // The model list may be asked for again meanwhile (a kept key arriving): it gets the same.
    for (int i = 0; i < 3; ++i)
        server.enqueue("/api/tags", loopback::ModelServer::jsonAnswer(200, tags));
    for (int i = 0; i < 3; ++i)
        server.enqueue("/api/ps", loopback::ModelServer::jsonAnswer(200, ps));
}

inline void openSheet(QQuickWindow &window) {
    if (QObject *sheet = window.findChild<QObject *>(u"modelsSheet"_s))
        QMetaObject::invokeMethod(sheet, "open");
    QTest::qWait(500);
}

// A pull that keeps going: its big layer grows by a few megabytes a quarter second.
inline loopback::Answer growingPull() {
    loopback::Answer answer;
    answer.contentType = "application/x-ndjson";
    answer.pace = std::chrono::milliseconds(250);
    answer.pieces.append("{\"status\":\"pulling manifest\"}\n");
    const QByteArray digest =
        "sha256:dde5aa3fc5ffc17176b5e8bdc82f587b24b2678c6c66101bf7da77af9f7ccdff";
    const qint64 total = 2019377376;
    for (int i = 0; i < 400; ++i)
        answer.pieces.append("{\"status\":\"pulling dde5aa3fc5ff\",\"digest\":\"" + digest +
                             "\",\"total\":" + QByteArray::number(total) + ",\"completed\":" +
                             QByteArray::number(qint64(i) * 9'800'000 + 604'000'000) + "}\n");
    return answer;
}

inline void sheet(loopback::ModelServer &server, QQuickWindow &window) {
    serveLists(server);
    openSheet(window);
}

inline void pulling(loopback::ModelServer &server, QQuickWindow &window) {
    serveLists(server);
    server.enqueue("/api/pull", growingPull());
    openSheet(window);
    typeKeys(&window, u"llama3.2:3b\n"_s);
    // Long enough for the speed to settle and the time left to show.
    QTest::qWait(4000);
}

inline void pullFailed(loopback::ModelServer &server, QQuickWindow &window) {
    serveLists(server);
    server.enqueue("/api/pull",
                   loopback::ModelServer::jsonAnswer(
                       200, "{\"status\":\"pulling manifest\"}\n"
                            "{\"error\":\"pull model manifest: file does not exist\"}\n"));
    openSheet(window);
    typeKeys(&window, u"llama9:70b\n"_s);
    QTest::qWait(500);
}

inline void deleteConfirmation(loopback::ModelServer &server, QQuickWindow &window) {
    serveLists(server);
    openSheet(window);
    QTest::qWait(300);
    if (QQuickItem *remove = findByObjectName(window.contentItem(), u"deleteModel"_s))
        clickItem(remove);
}

// The sheet closed while the pull goes on: the selector keeps a thin bar of it.
inline void pullMark(loopback::ModelServer &server, ChatScreenState &state, QQuickWindow &window) {
    server.enqueue("/api/pull", growingPull());
    state.modelManager()->pull(u"llama3.2:3b"_s);
    QTest::qWait(1500);
    Q_UNUSED(window);
}

// The model selector's list, "Manage models…" at its end.
inline void selectorOpen(QQuickWindow &window) {
    if (QQuickItem *selector = findByType(window.contentItem(), "ModelSelector"))
        clickItem(selector);
}

} // namespace modelscenes
