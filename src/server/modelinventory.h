#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A model the server keeps on disk, as its list tells it. Members the server leaves out are
// empty or zero.
struct InstalledModel {
    QString name;
    qint64 size = 0;
    QString family;
    QString parameterSize;
    QString quantization;
    // What the model can do ("completion", "vision", "thinking", ...), when the server says.
    QStringList capabilities;
    QDateTime modifiedAt;
};

// A model loaded in the server's memory now.
struct LoadedModel {
    QString name;
    qint64 size = 0;
    // How much of it is in the GPU's memory.
    qint64 sizeVram = 0;
    // When the server unloads it unless it is used; invalid when the server does not say.
    QDateTime expiresAt;
    qint64 contextLength = 0;
};

// The models of a model-list answer ("models": a list of objects with a text "name"), with what
// each entry tells of them; entries with an empty name are left out. Nothing when the body is
// not such an answer. Members of other types than expected count as absent.
std::optional<QList<InstalledModel>> installedModelsFromTags(QByteArrayView utf8Body);
// The models of a loaded-models answer, in the same way.
std::optional<QList<LoadedModel>> loadedModelsFromPs(QByteArrayView utf8Body);
// The "version" text of a version answer; nothing when there is none.
std::optional<QString> serverVersionFrom(QByteArrayView utf8Body);

// The marks shown for a model's capabilities: the ones a user chooses a model by, in a fixed
// order ("vision", "thinking", "tools", "embedding"), plain completion left unsaid.
QStringList capabilityMarks(const QStringList &capabilities);

// "2.0 GB · llama · 3.2B · Q4_K_M · vision, thinking", the parts the server told.
QString installedModelText(const InstalledModel &model);
// "5.1 GB · 100% on the GPU · until 14:38"; "· on the CPU" with nothing on the GPU.
QString loadedModelText(const LoadedModel &model, const QDateTime &now);
// "changed 3 days ago", "changed today", or the date.
QString changedText(const QDateTime &modified, const QDateTime &now);
