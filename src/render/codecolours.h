#pragma once

#include "codecolourthread.h"

#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QTextCharFormat>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Colours the code of a code block's TextEdit by language while `active`. The code is coloured
// off the window's thread (see CodeColourThread); its colours are put on the text a piece at a
// time, and only on the pieces in the window or near it: each frame gives at most
// `applyBudgetMs` to it, pieces in view first, and takes the colours off pieces far from the
// window again. So a block of thousands of lines never holds the window's thread for long, and
// the scene holds no more coloured runs than a few screens show. The text's own characters
// never change, so selecting and copying are as without colours. Spans are kept, so scrolling
// back or a change of palette recolours without reading the code again.
//
// While active it also keeps the TextEdit's text: code that grows at its end (a reply still
// arriving) is added at the end, so that what is laid out and coloured stays; only the new lines
// and the last piece before them are coloured again.
class CodeColours : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // The fence's tag; empty: guessed when sure.
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The language coloured as ("" while none), and whether every piece of the code has its
    // colours on screen.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool coloured READ coloured NOTIFY colouredChanged)

public:
    static constexpr qint64 applyBudgetMs = 3;
    // Longer lines stay plain: laying one out again with colours would hold the window's thread
    // too long, and minified code is not read anyway.
    static constexpr qsizetype longestColouredLine = 2000;

    explicit CodeColours(QQuickItem *parent = nullptr);
    ~CodeColours() override;

    QQuickItem *target() const { return _target; }
    void setTarget(QQuickItem *target);
    QString code() const { return _code; }
    void setCode(const QString &code);
    QString tag() const { return _tag; }
    void setTag(const QString &tag);
    bool active() const { return _active; }
    void setActive(bool active);
    QString language() const { return _language; }
    bool coloured() const { return _coloured; }

    // The spans of the code as coloured so far, whether on screen or not; for tests.
    QList<CodeSpan> colouredSpans() const;
    // Whether the colours of the piece holding `position` are on the text now.
    bool shownAt(qsizetype position) const;

Q_SIGNALS:
    void targetChanged();
    void codeChanged();
    void tagChanged();
    void activeChanged();
    void languageChanged();
    void colouredChanged();

protected:
    void updatePolish() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    struct Slot {
        CodeColourThread::Piece piece;
        bool shown = false; // its colours are on the text
        bool stale = false; // shown, in the palette before
    };
    struct Range {
        qsizetype from = 0;
        qsizetype to = 0;
    };

    QTextDocument *document() const;
    void changed(bool startsOver);
    void takeAllOff();
    void showCode();
    void ask();
    // The code in the window, and a window's height above and below it, in characters.
    bool inWindow(Range &seen, Range &near, Range &kept) const;
    void received(const CodeColourThread::Piece &piece);
    void put(qsizetype from, qsizetype to, const QList<CodeSpan> &spans);
    void paletteChanged();
    void setColoured(bool coloured);
    bool allReceived() const;

    QPointer<QQuickItem> _target;
    QString _code;
    QString _tag;
    bool _active = false;
    QString _language;
    bool _coloured = false;

    QString _shown; // the code the TextEdit holds while active
    quint64 _version = 0;
    quint64 _acceptFrom = 1; // pieces coloured from older code no longer fit the text
    bool _asked = true;      // the thread knows the newest code
    QList<std::pair<quint64, qsizetype>> _cuts; // changes of the code: the version then asked
                                                // for, and how much of the code stayed
    QMap<qsizetype, Slot> _slots;               // the pieces received, by where each begins
    QList<Range> _takeOff;                      // text whose colours are to go
    QList<QTextCharFormat> _formats;            // by style, for the palette in use
    qreal _lastY = 0; // where the text stood in the window at the last frame
    QMetaObject::Connection _frames;
};
