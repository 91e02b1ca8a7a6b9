#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AttachmentList;
class ConversationList;
class Generation;
class ModelCatalogue;
class Settings;
class StateStore;

// The question being written: the prompt's text, the attached files, the edit of an earlier
// question in progress and the web-search toggle; sending it.
class Composer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    // The prompt field binds to it both ways.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList attachedFiles READ attachedFiles NOTIFY attachedFilesChanged)
    // The chips of the attached files, with what reading each one found.
    Q_PROPERTY(AttachmentList *attachments READ attachments CONSTANT)
    // The message being edited, or -1.
    Q_PROPERTY(int editingIndex READ editingIndex NOTIFY editingIndexChanged)
    // The names of the files the question being edited was sent with: they go with it again.
    Q_PROPERTY(QStringList editingFiles READ editingFiles NOTIFY editingIndexChanged)
    Q_PROPERTY(bool internetEnabled READ internetEnabled WRITE setInternetEnabled NOTIFY
                   internetEnabledChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    // Why pictures hold the question: the chosen model cannot see them, or the server has not
    // said whether it can. Empty when nothing holds it so.
    Q_PROPERTY(QString imageHold READ imageHold NOTIFY imageHoldChanged)
    // The server has not said whether the chosen model can see: the user may send anyway.
    Q_PROPERTY(bool canSendAnyway READ canSendAnyway NOTIFY imageHoldChanged)

public:
    // Without `models` nothing is known of what a model can see, and pictures never hold the
    // question.
    Composer(ConversationList *conversations, Generation *generation, StateStore *store,
             Settings *settings, QObject *parent = nullptr, ModelCatalogue *models = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    QStringList attachedFiles() const;
    AttachmentList *attachments() const { return _attachments; }
    int editingIndex() const { return _edit ? _edit->index : -1; }
    QStringList editingFiles() const;
    bool internetEnabled() const { return _internetEnabled; }
    void setInternetEnabled(bool enabled);
    bool canSend() const { return _canSend; }
    QString imageHold() const { return _imageHold; }
    bool canSendAnyway() const { return _canSendAnyway; }

    // Sends the prompt's text as the next question (replacing the edited one and every message
    // after it, in edit mode); the prompt empties. When the attached files are sent, their
    // text goes with it and the chips go; shown only, they stay.
    Q_INVOKABLE void send();
    // Sends as send() does, with the pictures, to a model the server has not said can see them.
    // Only when canSendAnyway.
    Q_INVOKABLE void sendAnyway();
    // Puts user message `index` back in the prompt; the next send replaces it and drops every
    // message after it. Not while a reply is under way.
    Q_INVOKABLE void beginEdit(int index);
    // Leaves edit mode without change; the prompt gets back what it held before.
    Q_INVOKABLE void cancelEdit();
    // Esc: leaves edit mode, else stops the reply on screen. False when there was neither.
    Q_INVOKABLE bool leaveEditOrStop();

    // Asks the screen for its file dialog (filePickRequested); a completed pick comes back
    // through takePickedFiles, a cancelled one not at all.
    Q_INVOKABLE void pickFiles();
    Q_INVOKABLE void takePickedFiles(const QList<QUrl> &files);
    Q_INVOKABLE void removeAttachedFile(int index);
    // Files dropped on the window: added to the chips; what has no local path is left out.
    Q_INVOKABLE void addDroppedFiles(const QList<QUrl> &files);
    // Ctrl+V in the prompt: when the clipboard holds a picture and no text, the picture becomes
    // a chip, "Pasted image.png", and true is returned; otherwise the paste is left to the field.
    Q_INVOKABLE bool pastePicture();

Q_SIGNALS:
    void textChanged();
    void attachedFilesChanged();
    void editingIndexChanged();
    void internetEnabledChanged();
    void canSendChanged();
    void imageHoldChanged();
    // The Files button was pressed: the screen opens its file dialog.
    void filePickRequested();
    // The user's next keys belong in the prompt: a question was sent, another conversation was
    // opened, or a message is being edited.
    void promptFocusWanted();

private:
    struct MessageEdit {
        QString sessionId;
        QString messageId;
        int index = -1;
        QString draft; // what the prompt held before
    };
    void updateCanSend();
    void updateImageHold();
    void sendHeld(bool anyway);
    // Another conversation is on screen, or its messages changed: an edit of a message that is
    // gone or left ends.
    void followConversation();
    bool editStillHolds() const;
    void endEdit(bool restoreDraft);
    // The edited message's place for the send that is starting, which ends edit mode.
    std::optional<int> takeEditForSend();

    QPointer<ConversationList> _conversations;
    QPointer<Generation> _generation;
    QPointer<StateStore> _store;
    QPointer<Settings> _settings;
    QPointer<ModelCatalogue> _models;
    AttachmentList *_attachments = nullptr;
    QString _text;
    bool _internetEnabled = false;
    bool _canSend = false;
    QString _imageHold;
    bool _canSendAnyway = false;
    std::optional<MessageEdit> _edit;
    // The conversation last on screen: opening another one gives the prompt the focus.
    std::optional<QString> _shownSessionId;
};
