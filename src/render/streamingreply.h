#pragma once

#include "replycontentmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Generation;
Q_MOC_INCLUDE("generation.h")

// Follows the reply being generated for the streaming bubble. However many pieces arrive between
// two frames, the reply is read once per frame, just before it is drawn, and only what arrived
// since the last frame is read. A flood of text is shown at most `charactersPerFrame` more per
// frame, so that no frame has more new text to lay out than fits in one; the rest follows in the
// next frames.
class StreamingReply : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Generation *generation READ generation WRITE setGeneration NOTIFY generationChanged)
    Q_PROPERTY(ReplyContentModel *content READ content CONSTANT)
    // Follows the model's reasoning rather than its answer.
    Q_PROPERTY(bool followsThinking READ followsThinking WRITE setFollowsThinking NOTIFY
                   followsThinkingChanged)
    // While held (the reasoning folded away), nothing more is laid out: what is shown stays and
    // the rest follows at the usual pace once the hold is let go. Whether there is text is still
    // told.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)
    // The reply so far is not empty (as of the last frame).
    Q_PROPERTY(bool hasText READ hasText NOTIFY hasTextChanged)
    // What a screen reader announces for the bubble, following its state: "Assistant is
    // writing", "Searching the web", the start of the reply so far, or "Error: <text>".
    Q_PROPERTY(QString spokenName READ spokenName NOTIFY spokenNameChanged)

public:
    static constexpr qsizetype charactersPerFrame = 1024;

    explicit StreamingReply(QQuickItem *parent = nullptr);

    Generation *generation() const { return _generation; }
    void setGeneration(Generation *generation);
    ReplyContentModel *content() const { return _content; }
    bool followsThinking() const { return _followsThinking; }
    void setFollowsThinking(bool thinking);
    bool held() const { return _held; }
    void setHeld(bool held);
    // How much of the followed text the last frame showed.
    qsizetype shownLength() const { return _shown; }
    bool hasText() const { return _hasText; }
    QString spokenName() const { return _spokenName; }

Q_SIGNALS:
    void generationChanged();
    void followsThinkingChanged();
    void heldChanged();
    void hasTextChanged();
    void spokenNameChanged();

protected:
    void updatePolish() override;
    void componentComplete() override;

private:
    void textArrived();
    void setHasText(bool hasText);
    QString followed() const;
    void updateSpokenName(QStringView shown);

    QPointer<Generation> _generation;
    bool _followsThinking = false;
    bool _held = false;
    ReplyContentModel *_content;
    bool _hasText = false;
    // Any text shorter than the one read last frame cannot continue it.
    qsizetype _lastLength = 0;
    bool _shrank = false;
    qsizetype _shown = 0; // how much of the reply the last frame showed
    QString _spokenName;
    // How much of the reply the name was made from: it reads only the start, once per frame
    // while that start grows, and not at all after.
    qsizetype _spokenFrom = -1;
};
