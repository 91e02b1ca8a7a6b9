#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SystemTheme;

// What the Settings sheet sets: the model server's base URL, how many messages of history a
// prompt carries, and the theme, which the store saves and restores; and how the screen is laid
// out (the sidebar folded), which lasts as long as the window.
class Settings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(QString endpoint READ endpoint NOTIFY endpointChanged)
    Q_PROPERTY(int contextWindow READ contextWindow NOTIFY contextWindowChanged)
    Q_PROPERTY(bool isDarkTheme READ isDarkTheme NOTIFY isDarkThemeChanged)
    Q_PROPERTY(QList<int> contextWindowOptions READ contextWindowOptions CONSTANT)
    Q_PROPERTY(QString defaultEndpoint READ defaultEndpoint CONSTANT)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed WRITE setSidebarCollapsed NOTIFY
                   sidebarCollapsedChanged)
    // The context the model is loaded with, in tokens; 0 leaves it to the server.
    Q_PROPERTY(int modelContext READ modelContext WRITE setModelContext NOTIFY modelContextChanged)
    Q_PROPERTY(QList<int> modelContextOptions READ modelContextOptions CONSTANT)
    // Tokens, speed and time under each finished reply.
    Q_PROPERTY(bool showAnswerFigures READ showAnswerFigures WRITE setShowAnswerFigures NOTIFY
                   showAnswerFiguresChanged)
    // How much a model that thinks is asked to think: "" for the model's own default, "off",
    // "low", "medium" or "high". Chosen beside the model selector, saved at once.
    Q_PROPERTY(QString thinkMode READ thinkMode WRITE setThinkMode NOTIFY thinkModeChanged)
    // Attached files: false shows them only; true reads them and sends their text with the
    // question.
    Q_PROPERTY(bool attachmentsSent READ attachmentsSent WRITE setAttachmentsSent NOTIFY
                   attachmentsSentChanged)
    // The theme is the system's, light or dark as the desktop says, whatever isDarkTheme holds;
    // isDarkTheme keeps the user's own choice for when this is off.
    Q_PROPERTY(bool themeFollowsSystem READ themeFollowsSystem WRITE setThemeFollowsSystem NOTIFY
                   themeFollowsSystemChanged)
    // What the desktop says now (without a desktop to ask: false).
    Q_PROPERTY(bool systemIsDark READ systemIsDark NOTIFY systemIsDarkChanged)
    // The size of the window's text, in percent of its size as designed: one of
    // textScaleSteps. Changed by the keyboard, saved at once.
    Q_PROPERTY(int textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    // A desktop notice when a reply ends while the window is not the active one.
    Q_PROPERTY(bool notifyWhenAnswered READ notifyWhenAnswered WRITE setNotifyWhenAnswered NOTIFY
                   notifyWhenAnsweredChanged)
    // Code blocks coloured by their language. The theme's codeColoured follows.
    Q_PROPERTY(bool colourCode READ colourCode WRITE setColourCode NOTIFY colourCodeChanged)

public:
    using QObject::QObject;

    static QString defaultEndpoint();
    static inline const QList<int> contextWindowOptionsList{4, 8, 12, 16, 24, 32};
    static inline const QList<int> modelContextOptionsList{4096, 8192, 16384, 32768, 65536, 131072};
    static inline const QList<int> textScaleSteps{80, 90, 100, 110, 125, 150};

    QString endpoint() const { return _endpoint; }
    int contextWindow() const { return _contextWindow; }
    bool isDarkTheme() const { return _isDarkTheme; }
    QList<int> contextWindowOptions() const { return contextWindowOptionsList; }
    int modelContext() const { return _modelContext; }
    QList<int> modelContextOptions() const { return modelContextOptionsList; }
    bool showAnswerFigures() const { return _showAnswerFigures; }
    // A size that is not one of the options, or below zero, is the server's default.
    void setModelContext(int tokens);
    void setShowAnswerFigures(bool show);

    // The sheet's values, as "Save settings" applies them: an empty base URL is the default one.
    // Then applied().
    void apply(const QString &endpointText, int contextWindow, bool dark);

    void setEndpoint(const QString &endpoint);
    void setContextWindow(int window);
    // The palette follows, whether or not the value changes.
    void setDarkTheme(bool dark);

    bool themeFollowsSystem() const { return _themeFollowsSystem; }
    // The palette follows.
    void setThemeFollowsSystem(bool follows);
    bool systemIsDark() const;
    // Where the system's theme comes from; the palette follows its changes while the theme
    // follows the system.
    void setSystemTheme(SystemTheme *system);

    int textScale() const { return _textScale; }
    // A size between the steps is taken as the nearest step; below or above them, as the
    // first or the last. The theme's text scale follows.
    void setTextScale(int percent);
    // One step up or down (none past the ends), or back to 100 %.
    Q_INVOKABLE void enlargeText();
    Q_INVOKABLE void shrinkText();
    Q_INVOKABLE void resetTextScale();

    bool notifyWhenAnswered() const { return _notifyWhenAnswered; }
    void setNotifyWhenAnswered(bool notify);

    bool colourCode() const { return _colourCode; }
    void setColourCode(bool colour);

    // The sidebar folded to its icons.
    bool sidebarCollapsed() const { return _sidebarCollapsed; }
    void setSidebarCollapsed(bool collapsed);

    QString thinkMode() const { return _thinkMode; }
    // A value that is none of the choices is the default.
    void setThinkMode(const QString &mode);
    static bool isThinkMode(const QString &mode);

    bool attachmentsSent() const { return _attachmentsSent; }
    void setAttachmentsSent(bool sent);

Q_SIGNALS:
    void endpointChanged();
    void contextWindowChanged();
    void isDarkThemeChanged();
    void sidebarCollapsedChanged();
    void modelContextChanged();
    void showAnswerFiguresChanged();
    void thinkModeChanged();
    void attachmentsSentChanged();
    void themeFollowsSystemChanged();
    void systemIsDarkChanged();
    void textScaleChanged();
    void notifyWhenAnsweredChanged();
    void colourCodeChanged();
    // The sheet's values were applied; saving them follows.
    void applied();

private:
    // The palette the settings call for now.
    void showTheme();

    QString _endpoint = defaultEndpoint();
    int _contextWindow = 12;
    bool _isDarkTheme = false;
    bool _sidebarCollapsed = false;
    int _modelContext = 0;
    bool _showAnswerFigures = false;
    QString _thinkMode;
    bool _attachmentsSent = false;
    bool _themeFollowsSystem = false;
    int _textScale = 100;
    bool _notifyWhenAnswered = true;
    bool _colourCode = false;
    QPointer<SystemTheme> _systemTheme;
};
