#pragma once

#include "chatrecords.h"
#include "inlinethinking.h"
#include "prompt.h"

#include <QElapsedTimer>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

// One question's request to the model server. It belongs to the conversation that asked: its
// answer and error go to that conversation wherever the user has gone since.
struct GenerationRequest {
    QString sessionId;
    // While its conversation is on screen, the answer so far and the error text live in the
    // state's `_streamingText` and `_lastError`, which the screen draws; otherwise they wait here.
    bool onScreen = true;
    // The files that go with the question, in the order they were picked.
    QuestionFiles files;
    QString parkedText;
    QString parkedThinking;
    std::optional<QString> parkedError;
    // The reasoning, told apart from the answer where the model writes it inline.
    InlineThinking inlineThinking;
    // From the first piece of reasoning; the reasoning's time is read when the answer begins.
    QElapsedTimer thinkingClock;
    qint64 thinkingMillis = 0;
    // What the server reported with its last line.
    AnswerFigures figures;
    // The prompt sent, for the check of the context: its length and how much of it an earlier
    // prompt shared.
    qsizetype promptLength = 0;
    qsizetype promptShared = 0;
    // Its conversation was deleted: the request is stopped and nothing of it is kept.
    bool abandoned = false;
    // The reply under way: one of the web search's while it runs, then the model server's.
    QPointer<QNetworkReply> reply;
    // Set when the request was stopped before its answer ended: the reply's error text. The
    // answer received so far stays.
    std::optional<QString> stopText;
    // The answer's text so far, in UTF-8 bytes.
    qint64 answerBytes = 0;

    // Ends the request at once as failed with `error`, closing its connection; the text
    // received so far is kept and comes before the error. The first stop counts.
    void stopWith(const QString &error) {
        if (stopText)
            return;
        stopText = error;
        if (reply)
            reply->abort();
    }
    // The user stopped it: the connection closes at once (which tells the model server to stop
    // generating) and the text received so far becomes the reply, with no error.
    void stop() { stopWith(QString()); }
    bool stoppedByUser() const { return stopText && stopText->isEmpty(); }
};

// The requests under way, at most one per conversation, and the pace of the streaming bubble's
// redraws: however fast pieces arrive, it is redrawn at most once per frame.
class GenerationRequests : public QObject {
    Q_OBJECT

public:
    explicit GenerationRequests(QObject *parent);
    // The state is going away: every request under way is stopped.
    ~GenerationRequests() override;

    std::shared_ptr<GenerationRequest> start(const QString &sessionId);
    std::shared_ptr<GenerationRequest> find(const QString &sessionId) const;
    void remove(const GenerationRequest *request);
    // Stops the requests of a conversation that is being deleted.
    void abandon(const QString &sessionId);

    // The streaming text on screen grew: a redraw is due now or at the end of this frame.
    void streamingTextGrew();

Q_SIGNALS:
    void redrawDue();

private:
    void frameEnded();

    QList<std::shared_ptr<GenerationRequest>> _live;
    QTimer _frame;
    bool _grewInFrame = false;
};
