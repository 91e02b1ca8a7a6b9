#pragma once

#include "modelfacts.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Settings;
struct ModelListAnswer;

// The models the model server offers, the one chosen for the next question, and what the user is
// told when the list could not be had. Also what the server says each model can do, as far as it
// says: from the list itself on newer servers, otherwise from the description of each model
// chosen, asked once per model until the list is loaded again.
class ModelCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(QStringList availableModels READ availableModels NOTIFY availableModelsChanged)
    Q_PROPERTY(
        QString selectedModel READ selectedModel WRITE setSelectedModel NOTIFY selectedModelChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The models known to see images, and to think; a model the server has not described is in
    // neither.
    Q_PROPERTY(QStringList visionModels READ visionModels NOTIFY visionModelsChanged)
    Q_PROPERTY(QStringList thinkingModels READ thinkingModels NOTIFY thinkingModelsChanged)
    // The chosen model, as far as the server described it: texts empty and the context length 0
    // where not known.
    Q_PROPERTY(QString selectedFamily READ selectedFamily NOTIFY selectedFactsChanged)
    Q_PROPERTY(QString selectedParameterSize READ selectedParameterSize NOTIFY selectedFactsChanged)
    Q_PROPERTY(QString selectedQuantization READ selectedQuantization NOTIFY selectedFactsChanged)
    Q_PROPERTY(int selectedContextLength READ selectedContextLength NOTIFY selectedFactsChanged)
    Q_PROPERTY(bool selectedHasDetails READ selectedHasDetails NOTIFY selectedFactsChanged)
    Q_PROPERTY(bool selectedCanSee READ selectedCanSee NOTIFY selectedFactsChanged)
    // The server listed the chosen model's capabilities: what it cannot do is known too.
    Q_PROPERTY(
        bool selectedCapabilitiesKnown READ selectedCapabilitiesKnown NOTIFY selectedFactsChanged)
    // The chosen model thinks, and the server has not refused a choice about its thinking.
    Q_PROPERTY(bool selectedCanThink READ selectedCanThink NOTIFY selectedFactsChanged)
    // The server has refused nothing about the chosen model's thinking: levels may be asked.
    Q_PROPERTY(bool thinkLevelsAccepted READ thinkLevelsAccepted NOTIFY selectedFactsChanged)

public:
    explicit ModelCatalogue(Settings *settings, QObject *parent = nullptr);

    QStringList availableModels() const { return _availableModels; }
    QString selectedModel() const { return _selectedModel.value_or(QString()); }
    bool hasSelectedModel() const { return _selectedModel.has_value(); }
    void setSelectedModel(const QString &model);
    QString status() const { return _status; }
    void clearStatus();

    QStringList visionModels() const { return _visionModels; }
    QStringList thinkingModels() const { return _thinkingModels; }
    QString selectedFamily() const { return _selected.facts.family; }
    QString selectedParameterSize() const { return _selected.facts.parameterSize; }
    QString selectedQuantization() const { return _selected.facts.quantization; }
    int selectedContextLength() const { return _selected.facts.contextLength; }
    bool selectedHasDetails() const { return _selected.facts.hasDetails(); }
    bool selectedCanSee() const { return _selected.facts.vision; }
    bool selectedCapabilitiesKnown() const { return _selected.facts.capabilitiesKnown; }
    bool selectedCanThink() const { return _selected.canThink; }
    bool thinkLevelsAccepted() const { return _selected.levelsAccepted; }

    // The server answered 400 to a request about `model`'s thinking: with `levelsOnly` it
    // refused a level, and only the default and "off" are offered for the model from now on;
    // otherwise it refused thinking, and no choice is offered. Until the list is loaded again.
    Q_INVOKABLE void thinkingRefused(const QString &model, bool levelsOnly);

    // Asks the server of the settings for its list, with the kept API key; loaded() follows.
    Q_INVOKABLE void load();
    // The list from `endpoint`, asked with `apiKey`; applied only while `endpoint` is still the
    // one set. Then loaded().
    void loadFrom(const QString &endpoint, const QString &apiKey);

Q_SIGNALS:
    void availableModelsChanged();
    void selectedModelChanged();
    void statusChanged();
    void visionModelsChanged();
    void thinkingModelsChanged();
    void selectedFactsChanged();
    // The description of `model` asked of the server has come, or will not.
    void describeEnded(const QString &model);
    // A load has ended, whether or not its list was applied.
    void loaded();

private:
    QCoro::Task<> loadFromThenAnnounce(QString endpoint, QString apiKey);
    void setStatus(const QString &status);
    // What the user sees of an answer: its list and a model of it chosen, or the fallback
    // model and why.
    void apply(const ModelListAnswer &answer);

    // What is known of the models is of one server and one list: forgotten with either.
    void forgetFacts();
    // Asks the server to describe the chosen model, unless it is known or asked already.
    void askAboutSelected();
    QCoro::Task<> describe(QString model, QString endpoint, QString apiKey, quint64 era);
    // The marks and the chosen model's facts follow what is known.
    void showFacts();

    QPointer<Settings> _settings;
    QStringList _availableModels;
    std::optional<QString> _selectedModel;
    QString _status;

    // The list came from the server: its models may be described.
    bool _listedByServer = false;
    // The server of the list on screen and the key it was asked with.
    QString _listedAt;
    QString _listedWithKey;
    QHash<QString, ModelFacts> _facts;
    QSet<QString> _described;
    // Whether the server refused only levels (true) or thinking (false), per model.
    QHash<QString, bool> _thinkingRefused;
    // Counts the forgettings: a description asked before the last one is not taken.
    quint64 _era = 0;
    QStringList _visionModels;
    QStringList _thinkingModels;
    struct Selected {
        ModelFacts facts;
        bool canThink = false;
        bool levelsAccepted = true;
        friend bool operator==(const Selected &, const Selected &) = default;
    };
    Selected _selected;
};
