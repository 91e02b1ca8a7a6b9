#include "qmlharness.h"
#include "replycolumn.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A column of plain rectangles, one per row of a list model the test edits: each row's text
// (from which the column estimates its height until it is made) and its real height.
const QByteArray columnOfRows = R"(
import QtQuick
import Lumora
Flickable {
    property alias column: column
    function add(size, length, isCode) {
        rows.append({ body: "x".repeat(length), size: size, isCode: isCode === true })
    }
    function resize(i, size) { rows.setProperty(i, "size", size) }
    function removeAt(i) { rows.remove(i) }
    function insertAt(i, size) { rows.insert(i, { body: "x", size: size, isCode: false }) }
    width: 200
    height: 800
    contentHeight: column.height
    ListModel { id: rows }
    ReplyColumn {
        id: column
        width: 200
        spacing: 6
        model: rows
        textDelegate: Component {
            Rectangle { required property real size; objectName: "text"; width: 200; height: size }
        }
        codeDelegate: Component {
            Rectangle {
                required property real size
                required property string body
                objectName: "code"
                width: 200
                height: size
            }
        }
    }
}
)";

QQuickItem *columnOf(QQuickItem *view) {
    return view->property("column").value<QQuickItem *>();
}

QQuickItem *pieceAt(QQuickItem *view, int row) {
    const auto *column = qobject_cast<ReplyColumn *>(columnOf(view));
    return column ? column->pieceAt(row) : nullptr;
}

QList<qreal> tops(QQuickItem *view, int rows) {
    QList<qreal> y;
    for (int row = 0; row < rows; ++row)
        y.append(pieceAt(view, row) ? pieceAt(view, row)->y() : -1);
    return y;
}

// Calls one of the view's functions above.
void call(QQuickItem *view, const char *function, QVariant a, QVariant b = {}, QVariant c = {}) {
    if (c.isValid())
        QMetaObject::invokeMethod(view, function, Q_ARG(QVariant, a), Q_ARG(QVariant, b),
                                  Q_ARG(QVariant, c));
    else if (b.isValid())
        QMetaObject::invokeMethod(view, function, Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    else
        QMetaObject::invokeMethod(view, function, Q_ARG(QVariant, a));
}

void append(QQuickItem *view, qreal size, int length = 10, bool isCode = false) {
    call(view, "add", size, length, isCode);
}

int madeCount(QQuickItem *view, int rows) {
    int made = 0;
    for (int row = 0; row < rows; ++row)
        made += pieceAt(view, row) ? 1 : 0;
    return made;
}

} // namespace

class ReplyColumnTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesStackTopToBottom() {
        QmlHarness harness;
        QQuickItem *view = harness.load(columnOfRows);
        QVERIFY(view);
        append(view, 10);
        append(view, 0);
        append(view, 20, 10, true);
        append(view, 30);
        // A short reply is made whole as it arrives, each row from its own delegate.
        QCOMPARE(pieceAt(view, 2)->objectName(), u"code"_s);
        QCOMPARE(pieceAt(view, 2)->property("body").toString(), u"xxxxxxxxxx"_s);
        QCOMPARE(pieceAt(view, 3)->objectName(), u"text"_s);
        QVERIFY(harness.frame());
        // A piece of no height takes no space and no spacing.
        QCOMPARE(tops(view, 4), (QList<qreal>{0, 10, 16, 42}));
        QCOMPARE(columnOf(view)->implicitHeight(), 72.0);
        QCOMPARE(columnOf(view)->height(), 72.0);
    }

    void aChangeMovesWhatFollows_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<qreal>>("expected");
        // Pieces of 10, 20, 30 and 40 to begin with: tops 0, 16, 42, 78.
        QTest::newRow("the last grows") << u"set 3 100"_s << QList<qreal>{0, 16, 42, 78};
        QTest::newRow("a middle one grows") << u"set 1 50"_s << QList<qreal>{0, 16, 72, 108};
        QTest::newRow("the first shrinks to nothing") << u"set 0 0"_s << QList<qreal>{0, 0, 26, 62};
        QTest::newRow("one removed") << u"remove 1"_s << QList<qreal>{0, 16, 52};
        QTest::newRow("one inserted") << u"insert 1 5"_s << QList<qreal>{0, 16, 27, 53, 89};
    }

    void aChangeMovesWhatFollows() {
        QFETCH(QString, change);
        QFETCH(QList<qreal>, expected);
        QmlHarness harness;
        QQuickItem *view = harness.load(columnOfRows);
        QVERIFY(view);
        for (qreal size : {10, 20, 30, 40})
            append(view, size);
        QVERIFY(harness.frame());
        QCOMPARE(tops(view, 4), (QList<qreal>{0, 16, 42, 78}));

        const QStringList words = change.split(u' ');
        const char *function = words[0] == u"set"      ? "resize"
                               : words[0] == u"remove" ? "removeAt"
                                                       : "insertAt";
        if (words.size() > 2)
            call(view, function, words[1].toInt(), words[2].toDouble());
        else
            call(view, function, words[1].toInt());
        QVERIFY(harness.frame());
        QCOMPARE(tops(view, int(expected.size())), expected);
        const QQuickItem *last = pieceAt(view, int(expected.size()) - 1);
        QCOMPARE(columnOf(view)->height(), last->y() + last->height());
    }

    // A long reply: 100 pieces of 94 px (one every 100 px), each of 1,000 characters, which the
    // column estimates far taller than they are until it has made them.
    void onlyThePiecesNearTheWindowAreMade() {
        QmlHarness harness;
        QQuickItem *view = harness.load(columnOfRows);
        QVERIFY(view);
        constexpr int rows = 100;
        for (int i = 0; i < rows; ++i)
            append(view, 94, 1000);
        for (int frame = 0; frame < 3; ++frame)
            QVERIFY(harness.frame());
        // Shown: those within a window's height of the view, 0 to 1600 px. Made: no more than
        // those within three (the first rows were made as they came, while the reply was short).
        QList<int> shown;
        for (int row = 0; row < rows; ++row)
            if (pieceAt(view, row) && pieceAt(view, row)->isVisible())
                shown.append(row);
        QCOMPARE(shown.size(), 17);
        QCOMPARE(shown.constLast(), 16);
        QCOMPARE(tops(view, 17).constLast(), 1600.0);
        QVERIFY(madeCount(view, rows) <= 34);
        QVERIFY(!pieceAt(view, 40));
        const qreal estimatedHeight = columnOf(view)->height();
        QVERIFY(estimatedHeight > 100 * rows); // the rest at their estimates

        // Far down: what is in view is made, and the pieces far above are gone.
        view->setProperty("contentY", 20000);
        for (int frame = 0; frame < 5; ++frame)
            QVERIFY(harness.frame());
        QVERIFY(!pieceAt(view, 0));
        // Made: no more than those within three windows' heights; shown: within one.
        QVERIFY(madeCount(view, rows) <= (800 + 2 * 3 * 800) / 100 + 2);
        int shownThere = 0;
        for (int row = 0; row < rows; ++row)
            shownThere += pieceAt(view, row) && pieceAt(view, row)->isVisible() ? 1 : 0;
        QVERIFY(shownThere <= (800 + 2 * 800) / 100 + 2);
        const qreal top = view->property("contentY").toReal();
        QList<QQuickItem *> inView;
        for (int row = 0; row < rows; ++row) {
            QQuickItem *piece = pieceAt(view, row);
            if (piece && piece->y() + piece->height() > top && piece->y() < top + 800)
                inView.append(piece);
        }
        QVERIFY(inView.size() >= 8); // the whole view is covered, a piece every 100 px
        for (qsizetype i = 1; i < inView.size(); ++i)
            QCOMPARE(inView[i]->y() - inView[i - 1]->y(), 100.0);

        // Back at the top: made again at the heights measured.
        view->setProperty("contentY", 0);
        for (int frame = 0; frame < 5; ++frame)
            QVERIFY(harness.frame());
        QCOMPARE(tops(view, 3), (QList<qreal>{0, 100, 200}));
        QVERIFY(columnOf(view)->height() < estimatedHeight);
    }

    // Pieces made above the view that turn out shorter than estimated do not move what is seen.
    void whatIsSeenStaysStillWhenPiecesAboveItAreMade() {
        QmlHarness harness;
        QQuickItem *view = harness.load(columnOfRows);
        QVERIFY(view);
        constexpr int rows = 200;
        for (int i = 0; i < rows; ++i)
            append(view, 94, 1000);
        QVERIFY(harness.frame());
        view->setProperty("contentY", 40000);
        for (int frame = 0; frame < 5; ++frame)
            QVERIFY(harness.frame());

        // The piece at the top of the view, where it is seen.
        const auto seenAtTop = [&]() -> QQuickItem * {
            const qreal top = view->property("contentY").toReal();
            for (int row = 0; row < rows; ++row)
                if (QQuickItem *piece = pieceAt(view, row))
                    if (piece->y() + piece->height() > top)
                        return piece;
            return nullptr;
        };
        QPointer<QQuickItem> seen = seenAtTop();
        QVERIFY(seen);
        const qreal before = seen->mapToItem(view, QPointF(0, 0)).y();

        // Up a window's height, and again: each time the pieces coming near above are made,
        // shorter than their estimates.
        for (int step = 1; step <= 2; ++step) {
            const qreal height = columnOf(view)->height();
            view->setProperty("contentY", view->property("contentY").toReal() - 800);
            for (int frame = 0; frame < 5; ++frame)
                QVERIFY(harness.frame());
            QVERIFY(columnOf(view)->height() < height);
            QVERIFY(seen);
            // The view scrolls by whole pixels.
            const qreal seenAt = seen->mapToItem(view, QPointF(0, 0)).y();
            QVERIFY2(qAbs(seenAt - (before + step * 800)) <= 1,
                     qPrintable(QString::number(seenAt)));
        }
    }
};

QTEST_MAIN(ReplyColumnTest)
#include "tst_replycolumn.moc"
