#include "qmlharness.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A column of plain rectangles whose heights come from a list model the test edits.
const QByteArray columnOfHeights = R"(
import QtQuick
import Lumora
ReplyColumn {
    id: column
    function add(size) { heights.append({ size: size }) }
    function resize(i, size) { heights.setProperty(i, "size", size) }
    function removeAt(i) { heights.remove(i) }
    function insertAt(i, size) { heights.insert(i, { size: size }) }
    width: 200
    spacing: 6
    ListModel { id: heights }
    Repeater {
        model: heights
        Rectangle { required property real size; objectName: "piece"; width: 200; height: size }
    }
}
)";

QList<QQuickItem *> pieces(QQuickItem *column) {
    QList<QQuickItem *> found;
    for (QQuickItem *child : column->childItems())
        if (child->objectName() == u"piece"_s)
            found.append(child);
    return found;
}

QList<qreal> tops(QQuickItem *column) {
    QList<qreal> y;
    for (QQuickItem *piece : pieces(column))
        y.append(piece->y());
    return y;
}

// Calls one of the column's functions above.
void call(QQuickItem *column, const char *function, QVariant a, QVariant b = {}) {
    if (b.isValid())
        QMetaObject::invokeMethod(column, function, Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    else
        QMetaObject::invokeMethod(column, function, Q_ARG(QVariant, a));
}

void append(QQuickItem *column, qreal size) {
    call(column, "add", size);
}

} // namespace

class ReplyColumnTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesStackTopToBottom() {
        QmlHarness harness;
        QQuickItem *column = harness.load(columnOfHeights);
        QVERIFY(column);
        for (qreal size : {10, 0, 20, 30})
            append(column, size);
        QVERIFY(harness.frame());
        // A piece of no height takes no space and no spacing.
        QCOMPARE(tops(column), (QList<qreal>{0, 10, 16, 42}));
        QCOMPARE(column->implicitHeight(), 72.0);
        QCOMPARE(column->height(), 72.0);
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
        QQuickItem *column = harness.load(columnOfHeights);
        QVERIFY(column);
        for (qreal size : {10, 20, 30, 40})
            append(column, size);
        QVERIFY(harness.frame());
        QCOMPARE(tops(column), (QList<qreal>{0, 16, 42, 78}));

        const QStringList words = change.split(u' ');
        const char *function = words[0] == u"set"      ? "resize"
                               : words[0] == u"remove" ? "removeAt"
                                                       : "insertAt";
        if (words.size() > 2)
            call(column, function, words[1].toInt(), words[2].toDouble());
        else
            call(column, function, words[1].toInt());
        QVERIFY(harness.frame());
        QCOMPARE(tops(column), expected);
        const QQuickItem *last = pieces(column).constLast();
        QCOMPARE(column->height(), last->y() + last->height());
    }

    void piecesFarOutsideTheWindowAreHidden() {
        QmlHarness harness; // a window 800 high
        QQuickItem *column = harness.load(columnOfHeights);
        QVERIFY(column);
        for (int i = 0; i < 100; ++i)
            append(column, 94); // a piece every 100 px: 10,000 px in all
        QVERIFY(harness.frame());
        const QList<QQuickItem *> all = pieces(column);
        QCOMPARE(all.size(), 100);
        // Shown: those within a window's height of the window, 800 px above to 1600 below.
        auto shownRange = [&] {
            QList<int> shown;
            for (int i = 0; i < all.size(); ++i)
                if (all[i]->isVisible())
                    shown.append(i);
            return shown.isEmpty() ? QPair<int, int>{-1, -1}
                                   : QPair<int, int>{shown.first(), shown.last()};
        };
        QCOMPARE(shownRange(), (QPair<int, int>{0, 16}));

        // Scrolled down by 5,000 px: the column moves up against the window.
        column->setY(-5000);
        QVERIFY(harness.frame());
        QCOMPARE(shownRange(), (QPair<int, int>{42, 66}));
        int shown = 0;
        for (QQuickItem *piece : all)
            shown += piece->isVisible() ? 1 : 0;
        QCOMPARE(shown, 66 - 42 + 1); // nothing hidden between

        // Hidden pieces keep their place, and the column its height.
        QCOMPARE(all[99]->y(), 9900.0);
        QCOMPARE(column->height(), 9994.0);

        // A piece far away that grows still moves the ones after it.
        call(column, "resize", 0, 194.0);
        QVERIFY(harness.frame());
        QCOMPARE(all[99]->y(), 10000.0);
    }
};

QTEST_MAIN(ReplyColumnTest)
#include "tst_replycolumn.moc"
