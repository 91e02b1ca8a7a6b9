#pragma once

#include "chatrecords.h"
#include "prompt.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ContextCheck;
class ConversationList;
class GenerationRequests;
class ModelCatalogue;
class Settings;
class StateStore;
struct GenerationRequest;

// The questions being answered: at most one request per conversation, each belonging to the
// conversation that asked wherever the user goes. For the conversation on screen: whether a
// reply is under way, its text so far and its error, which the streaming bubble draws.
class Generation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(QString streamingText READ streamingText NOTIFY streamingTextChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    // The model's reasoning so far, for the reply being generated on screen; read at the pace
    // of the streaming text.
    Q_PROPERTY(QString streamingThinking READ streamingThinking NOTIFY streamingTextChanged)
    // How long the model reasoned, in whole seconds, once its answer has begun; 0 before.
    Q_PROPERTY(int thinkingSeconds READ thinkingSeconds NOTIFY streamingTextChanged)

public:
    Generation(ConversationList *conversations, Settings *settings, ModelCatalogue *models,
               StateStore *store, QObject *parent = nullptr);
    ~Generation() override;

    // What the reply being generated shows while the web search runs.
    static QString searchingText();
    // The same in the user's language, as the streaming bubble shows it.
    static QString searchingTextOnScreen();
    // A reply's saved text as the list shows it: an error this class saved in English comes in
    // the user's language; any other text as it is.
    static QString replyTextOnScreen(const QString &saved);

    bool isGenerating() const { return _isGenerating; }
    QString streamingText() const { return _streamingText; }
    QString lastError() const { return _lastError.value_or(QString()); }
    QString streamingThinking() const { return _streamingThinking; }
    int thinkingSeconds() const;
    bool hasLastError() const { return _lastError.has_value(); }
    // Whether the web search runs before each question.
    bool searchesWeb() const { return _searchesWeb; }
    void setSearchesWeb(bool on) { _searchesWeb = on; }

    // Whether a question can go out now: a model is chosen, no reply is under way on screen and
    // the restore is done.
    bool canAsk() const;
    // Adds `question` to the conversation on screen (replacing message `replacing` and every
    // message after it, when given) and asks the model server, with the text of `files` before
    // the question in the prompt and their pictures in "images"; answered() follows. Nothing
    // when a question cannot go out now (canAsk). The files' bytes are kept (keptfiles.h) and
    // the question lists them; an edited question takes the files it was sent with again,
    // before `files`. A kept file that is gone or changed sends nothing: the reply says why.
    void ask(const QString &question, std::optional<int> replacing = std::nullopt,
             QuestionFiles files = {});
    // Removes the last reply and asks its question again, with the same history and the same
    // bytes of the files it was sent with.
    Q_INVOKABLE void regenerate();
    // The Stop control: stops the reply of the conversation on screen. Its connection closes at
    // once and the text received so far becomes the reply, with no error.
    Q_INVOKABLE void stop();
    // Stops the reply of conversation `sessionId`, on screen or not.
    void stopSession(const QString &sessionId);

    // --- a request's course, as the stream reader drives it -------------------------------
    // While its conversation is on screen a request's text and error are the fields above;
    // otherwise they wait in the request until the user comes back to it.
    // A request for the conversation on screen: a reply is under way, with no text yet.
    std::shared_ptr<GenerationRequest> startRequest();
    // The reply so far is `text` (the search notice, or nothing once the answer begins).
    void showText(GenerationRequest &request, const QString &text);
    // One received piece of the answer, as the "response" text has it (reasoning written inline
    // is told apart here).
    void receive(GenerationRequest &request, const QString &piece);
    // One received piece of the reasoning, sent apart from the answer.
    void receiveThinking(GenerationRequest &request, const QString &piece);
    void fail(GenerationRequest &request, const QString &error);
    // The request has ended: its text and error join its conversation as messages, then saved.
    QCoro::Task<> finish(std::shared_ptr<GenerationRequest> request);

Q_SIGNALS:
    void isGeneratingChanged();
    void streamingTextChanged();
    void lastErrorChanged();
    // The reply on screen grew or began: the list follows it to its end.
    void followWanted();
    // The request of conversation `sessionId` has ended (answered, failed, stopped, or dropped
    // with its deleted conversation) and what it brought is saved.
    void answered(const QString &sessionId);

private:
    QCoro::Task<> askThenAnswer(QString question, std::optional<int> replacing,
                                QuestionFiles files);
    QCoro::Task<> regenerateThenAnswer();
    // The conversation on screen takes its messages, which are saved; the list follows them.
    QCoro::Task<> saveMessages();
    QCoro::Task<> answerQuestion(std::shared_ptr<GenerationRequest> request, QString question);
    QCoro::Task<> requestAnswer(std::shared_ptr<GenerationRequest> request, QString question,
                                int window, QString history);
    // The active conversation changed from `previousId`: the request fields now show the
    // request of the conversation on screen, if it has one.
    void moveRequestView(const QString &previousId);
    void setGenerating(bool generating);
    void setStreamingText(const QString &text);
    void setLastError(std::optional<QString> error);
    // The answer's first text after reasoning: the reasoning's time is taken.
    void noteAnswerBegan(GenerationRequest &request);
    // What the request adds to its conversation: its reply (answer, reasoning, figures) and its
    // error.
    QList<ChatMessage> endingMessages(GenerationRequest &request, QString text, QString thinking,
                                      const std::optional<QString> &error);
    // A request ended by a stop: the stop's error, or for the user's stop the reply so far.
    void endStopped(GenerationRequest &request);

    QPointer<ConversationList> _conversations;
    QPointer<Settings> _settings;
    QPointer<ModelCatalogue> _models;
    QPointer<StateStore> _store;
    GenerationRequests *_requests = nullptr;
    bool _isGenerating = false;
    QString _streamingText;
    QString _streamingThinking;
    std::optional<QString> _lastError;
    std::unique_ptr<ContextCheck> _contextCheck;
    bool _searchesWeb = false;
};
