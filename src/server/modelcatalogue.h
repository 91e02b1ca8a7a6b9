#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Settings;
struct ModelListAnswer;

// The models the model server offers, the one chosen for the next question, and what the user is
// told when the list could not be had.
class ModelCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(int selectedContextLength READ selectedContextLength CONSTANT)
    Q_PROPERTY(QStringList availableModels READ availableModels NOTIFY availableModelsChanged)
    Q_PROPERTY(
        QString selectedModel READ selectedModel WRITE setSelectedModel NOTIFY selectedModelChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    explicit ModelCatalogue(Settings *settings, QObject *parent = nullptr);

    QStringList availableModels() const { return _availableModels; }
    QString selectedModel() const { return _selectedModel.value_or(QString()); }
    bool hasSelectedModel() const { return _selectedModel.has_value(); }
    // Whether the chosen model is known to think.
    bool selectedCanThink() const { return false; }
    int selectedContextLength() const { return 0; }
    void setSelectedModel(const QString &model);
    QString status() const { return _status; }
    void clearStatus();

    // Asks the server of the settings for its list, with the kept API key; loaded() follows.
    Q_INVOKABLE void load();
    // The list from `endpoint`, asked with `apiKey`; applied only while `endpoint` is still the
    // one set. Then loaded().
    void loadFrom(const QString &endpoint, const QString &apiKey);

Q_SIGNALS:
    void availableModelsChanged();
    void selectedModelChanged();
    void statusChanged();
    // A load has ended, whether or not its list was applied.
    void loaded();

private:
    QCoro::Task<> loadFromThenAnnounce(QString endpoint, QString apiKey);
    void setStatus(const QString &status);
    // What the user sees of an answer: its list and a model of it chosen, or the fallback
    // model and why.
    void apply(const ModelListAnswer &answer);

    QPointer<Settings> _settings;
    QStringList _availableModels;
    std::optional<QString> _selectedModel;
    QString _status;
};
