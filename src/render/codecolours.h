#pragma once

#include "codecolourthread.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QTextCharFormat>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QTextDocument;

// Colours the code of a code block's TextEdit by language while `active`. The code is coloured
// off the window's thread (see CodeColourThread). The coloured lines are drawn by small items
// made from `piece` (a TextEdit), `linesPerPiece` lines each, over the block's TextEdit, whose own
// text is then hidden (`drawn`) but which still takes the selection, copying and the screen
// reader, so that these are as without colours. The pieces take over in one frame that does
// nothing else, once those in view are made and have their colours: until then the TextEdit draws
// the code as without colours. Pieces are made only in and near the window and dropped far from
// it; each frame gives at most `applyBudgetMs` to making them and putting colours on them, those
// in view first. Putting colours on a few lines lays out and draws anew only their piece, not the
// whole code, so a block of thousands of lines never holds the window's thread for long. Spans are
// kept, so scrolling back or a change of palette recolours without reading the code again.
//
// While active it also keeps the TextEdit's text: code that grows at its end (a reply still
// arriving) is added at the end, so that what is laid out stays; only the new lines and the last
// piece before them are coloured again.
class CodeColours : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // The fence's tag; empty: guessed when sure.
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // What draws a few lines of the code: a TextEdit drawn as the target, its text and colours
    // set here.
    Q_PROPERTY(QQmlComponent *piece READ piece WRITE setPiece NOTIFY pieceChanged)
    // The language coloured as ("" while none), and whether every piece of the code has its
    // colours on screen.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool coloured READ coloured NOTIFY colouredChanged)
    // The pieces draw the code: the target's own text is to be hidden.
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    static constexpr qint64 applyBudgetMs = 1;
    // Until the pieces take over, they are not drawn: a frame has nothing else to do and gives
    // them more.
    static constexpr qint64 prepareBudgetMs = 3;
    static constexpr int linesPerPiece = 8;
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
    QQmlComponent *piece() const { return _piece; }
    void setPiece(QQmlComponent *piece);
    QString language() const { return _language; }
    bool coloured() const { return _coloured; }
    bool drawn() const { return _drawn; }

    // The spans of the code as coloured so far, whether on screen or not; for tests.
    QList<CodeSpan> colouredSpans() const;
    // Whether the piece holding `position` is on screen with all its colours.
    bool shownAt(qsizetype position) const;
    // The colour put on the code at `position`, or an invalid colour where none is; for tests.
    QColor colourShownAt(qsizetype position) const;
    // The pieces made now; for tests.
    int pieceCount() const { return int(_pieces.size()); }

Q_SIGNALS:
    void targetChanged();
    void codeChanged();
    void tagChanged();
    void activeChanged();
    void pieceChanged();
    void languageChanged();
    void colouredChanged();
    void drawnChanged();

protected:
    void updatePolish() override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    // A few lines of the code drawn coloured: [from, to) of the code, without the last line's
    // line feed.
    struct Piece {
        QPointer<QQuickItem> item;
        qsizetype from = 0;
        qsizetype to = 0;
        bool dirty = true;         // colours still to put on
        bool colouredOnce = false; // some of its colours are on (its first line's at least)
    };
    struct Lines {
        int from = 0;
        int to = 0; // past the last
    };

    QTextDocument *document() const;
    static QTextDocument *documentOf(QQuickItem *textEdit);
    void drawOnlyWhatShows();
    void changed(bool startsOver);
    void showCode();
    void ask();
    // The lines in the window, and those a window's height and three above and below it.
    bool inWindow(Lines &seen, Lines &near, Lines &kept) const;
    // Makes and drops pieces, and keeps their text and place up to date: those in view are made
    // at once, those near it while `spent` is within the frame's share (before the pieces take
    // over, only those in view, in the frame's share). False when some are still to be made.
    bool placePieces(const Lines &seen, const Lines &near, const Lines &kept,
                     const QElapsedTimer &spent);
    Piece *makePiece(int index);
    void dropPieces();
    // Puts on its piece of the code's colours so far; true when all of them are on.
    bool putColours(Piece &piece);
    // Whether every piece in view is made and has colours, so that the pieces can take over.
    bool readyInView(const Lines &seen) const;
    qint64 budgetMs() const { return _drawn ? applyBudgetMs : prepareBudgetMs; }
    void received(const CodeColourThread::Piece &piece);
    void paletteChanged();
    void setColoured(bool coloured);
    void setDrawn(bool drawn);
    bool allReceived() const;

    QPointer<QQuickItem> _target;
    QString _code;
    QString _tag;
    bool _active = false;
    QPointer<QQmlComponent> _piece;
    QString _language;
    bool _coloured = false;
    bool _drawn = false;

    QString _shown; // the code the TextEdit holds while active
    quint64 _version = 0;
    quint64 _acceptFrom = 1; // pieces coloured from older code no longer fit the text
    bool _asked = true;      // the thread knows the newest code
    // Changes of the code: the version then asked for, and how much of the code stayed.
    QList<std::pair<quint64, qsizetype>> _cuts;
    // What the thread coloured, by where each of its stretches begins.
    QMap<qsizetype, CodeColourThread::Piece> _slots;
    QMap<int, Piece> _pieces;        // the pieces drawn, by number
    QList<QTextCharFormat> _formats; // by style, for the palette in use
    qreal _lastY = 0;                // where the text stood in the window at the last frame
    QMetaObject::Connection _frames;
};
