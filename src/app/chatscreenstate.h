#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AnswerNotice;
class Composer;
class ConversationFiles;
class ConversationList;
class CopyActions;
class Generation;
class MessageListModel;
class ModelCatalogue;
class ModelManager;
class ScrollController;
class Settings;
class StateStore;
class WindowMemory;

// The property types, complete where the meta-object code needs them.
Q_MOC_INCLUDE("answernotice.h")
Q_MOC_INCLUDE("composer.h")
Q_MOC_INCLUDE("conversationfiles.h")
Q_MOC_INCLUDE("conversationlist.h")
Q_MOC_INCLUDE("copyactions.h")
Q_MOC_INCLUDE("generation.h")
Q_MOC_INCLUDE("messagelistmodel.h")
Q_MOC_INCLUDE("modelcatalogue.h")
Q_MOC_INCLUDE("modelmanager.h")
Q_MOC_INCLUDE("scrollcontroller.h")
Q_MOC_INCLUDE("settings.h")
Q_MOC_INCLUDE("statestore.h")
Q_MOC_INCLUDE("windowmemory.h")

// The chat screen's state, made of one object per area: it makes them, connects them, hands
// them to the screen and starts them. Each QML component takes only the objects it uses.
class ChatScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConversationList *conversations READ conversations CONSTANT)
    Q_PROPERTY(ConversationFiles *files READ files CONSTANT)
    Q_PROPERTY(Settings *settings READ settings CONSTANT)
    Q_PROPERTY(StateStore *store READ store CONSTANT)
    Q_PROPERTY(ModelCatalogue *models READ models CONSTANT)
    Q_PROPERTY(ModelManager *modelManager READ modelManager CONSTANT)
    Q_PROPERTY(Generation *generation READ generation CONSTANT)
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
    Q_PROPERTY(MessageListModel *messageModel READ messageModel CONSTANT)
    Q_PROPERTY(ScrollController *scrollController READ scrollController CONSTANT)
    Q_PROPERTY(CopyActions *copyActions READ copyActions CONSTANT)
    Q_PROPERTY(AnswerNotice *answerNotice READ answerNotice CONSTANT)
    Q_PROPERTY(WindowMemory *windowMemory READ windowMemory CONSTANT)

public:
    explicit ChatScreenState(QObject *parent = nullptr);
    ~ChatScreenState() override;

    ConversationList *conversations() const { return _conversations; }
    ConversationFiles *files() const { return _files; }
    Settings *settings() const { return _settings; }
    StateStore *store() const { return _store; }
    ModelCatalogue *models() const { return _models; }
    ModelManager *modelManager() const { return _modelManager; }
    Generation *generation() const { return _generation; }
    Composer *composer() const { return _composer; }
    MessageListModel *messageModel() const { return _messageModel; }
    ScrollController *scrollController() const { return _scrollController; }
    CopyActions *copyActions() const { return _copyActions; }
    AnswerNotice *answerNotice() const { return _answerNotice; }
    WindowMemory *windowMemory() const { return _windowMemory; }

    // Start-up, once the screen is shown. Returns at once; the restore and the first model-list
    // load go on in the background, and the store says restored() when a conversation is on
    // screen.
    Q_INVOKABLE void start();

private:
    Settings *_settings;
    ConversationList *_conversations;
    StateStore *_store;
    ConversationFiles *_files;
    ModelCatalogue *_models;
    ModelManager *_modelManager;
    Generation *_generation;
    Composer *_composer;
    MessageListModel *_messageModel;
    ScrollController *_scrollController;
    CopyActions *_copyActions;
    AnswerNotice *_answerNotice;
    WindowMemory *_windowMemory;
};
