#include "streamingreply.h"

#include "generation.h"
#include "premiumtheme.h"
#include "spokentext.h"

#include <QAccessible>

using namespace Qt::Literals::StringLiterals;

StreamingReply::StreamingReply(QQuickItem *parent)
    : QQuickItem(parent)
    , _content(new ReplyContentModel(this)) {
    // With code coloured, a code block is coloured as it arrives: shown as a block while open.
    const auto followTheme = [this] {
        _content->setOpenCodeAsBlock(PremiumTheme::instance()->codeColoured());
        polish();
    };
    connect(PremiumTheme::instance(), &PremiumTheme::codeColouredChanged, this, followTheme);
    followTheme();
}

void StreamingReply::setGeneration(Generation *generation) {
    if (_generation == generation)
        return;
    if (_generation)
        disconnect(_generation, nullptr, this, nullptr);
    _generation = generation;
    if (_generation) {
        connect(_generation, &Generation::streamingTextChanged, this, &StreamingReply::textArrived);
        connect(_generation, &Generation::isGeneratingChanged, this, &QQuickItem::polish);
        connect(_generation, &Generation::lastErrorChanged, this, &QQuickItem::polish);
    }
    _shrank = true;
    polish();
    Q_EMIT generationChanged();
}

void StreamingReply::setFollowsThinking(bool thinking) {
    if (_followsThinking == thinking)
        return;
    _followsThinking = thinking;
    _shrank = true;
    polish();
    Q_EMIT followsThinkingChanged();
}

void StreamingReply::setHeld(bool held) {
    if (_held == held)
        return;
    _held = held;
    polish();
    Q_EMIT heldChanged();
}

QString StreamingReply::followed() const {
    if (_followsThinking)
        return _generation->streamingThinking();
    const QString text = _generation->streamingText();
    return text == Generation::searchingText() ? Generation::searchingTextOnScreen() : text;
}

void StreamingReply::componentComplete() {
    QQuickItem::componentComplete();
    // The first frame already shows the reply so far.
    updatePolish();
}

void StreamingReply::textArrived() {
    // Called for every piece: constant work only. The text is not kept, so the state's next
    // append does not have to copy it.
    const qsizetype length = followed().size();
    if (length < _lastLength)
        _shrank = true;
    _lastLength = length;
    polish();
}

void StreamingReply::updatePolish() {
    if (!_generation)
        return;
    const QString text = followed();
    if (_shrank) {
        _content->follow({}); // a text that starts over
        _shown = 0;
        _spokenFrom = -1;
    }
    _shrank = false;
    _lastLength = text.size();
    if (_held) {
        setHasText(!text.isEmpty());
        return;
    }
    qsizetype show = std::min(text.size(), _shown + charactersPerFrame);
    if (show < text.size() && show > 0 && text.at(show - 1).isHighSurrogate())
        --show; // never half a character
    _shown = show;
    _content->follow(QStringView(text).first(show));
    updateSpokenName(QStringView(text).first(show));
    if (show < text.size()) // the rest in the next frame
        QMetaObject::invokeMethod(this, &QQuickItem::polish, Qt::QueuedConnection);
    setHasText(!text.isEmpty());
}

void StreamingReply::setHasText(bool hasText) {
    if (_hasText != hasText) {
        _hasText = hasText;
        Q_EMIT hasTextChanged();
    }
}

void StreamingReply::updateSpokenName(QStringView shown) {
    if (_followsThinking)
        return; // the bubble is named by its answer
    QString name;
    if (_generation->hasLastError()) {
        name = tr("Error: %1").arg(SpokenText::cut(_generation->lastError()));
        _spokenFrom = -1;
    } else if (shown.isEmpty()) {
        name = tr("Assistant is writing");
        _spokenFrom = -1;
    } else if (shown == Generation::searchingTextOnScreen()) {
        name = tr("Searching the web");
        _spokenFrom = -1;
    } else if (!SpokenText::listening()) {
        return; // no one listens: the reply's start is read in the first frame after one does
    } else {
        // The name reads no further than this (one more tells it is cut): past it, more text
        // changes nothing and costs nothing.
        const qsizetype from = std::min(shown.size(), SpokenText::replyReadLength + 1);
        if (from == _spokenFrom)
            return;
        _spokenFrom = from;
        name = SpokenText::ofMessage(shown.first(from), false);
    }
    if (name != _spokenName) {
        _spokenName = name;
        Q_EMIT spokenNameChanged();
    }
}
