// Links of replies: what their confirmation shows and allows, and that only a confirmed web or
// mail address reaches the desktop's handler.
#include "chatscreenstate.h"
#include "copyactions.h"
#include "linkactions.h"
#include "qmlharness.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the desktop: records what would have been opened.
class Desktop : public QObject {
    Q_OBJECT
public:
    // Registers the slot by its name, so open() must stay a slot with exactly this name. From here
    // on QDesktopServices::openUrl() calls it for these schemes, anywhere in the process.
    Desktop() {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The registration is process-wide while each row builds its own Desktop, so it is undone here
    // and does not outlive the object.
    ~Desktop() override {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

private:
    // Includes schemes that must be refused: if one were opened after all, it would show up in
    // opened instead of reaching the real desktop. The list is initialised before the
    // constructor's body loops over it.
    const QStringList schemes{u"http"_s,       u"https"_s, u"mailto"_s,
                              u"javascript"_s, u"file"_s,  u"data"_s};
};

} // namespace

class LinksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void describedAsTheyLead_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("writtenHost");
        QTest::addColumn<bool>("canOpen");
        // The address is the encoded form: the blank becomes %20 and ü its two UTF-8 bytes,
        // %C3%BC.
        QTest::newRow("http") << u"http://example.com/a b?q=ü"_s
                              << u"http://example.com/a%20b?q=%C3%BC"_s << u"example.com"_s
                              << QString() << true;
        // Scheme and host ignore case and become small letters, while the path keeps its capitals.
        // Capitals alone do not make the written host a different one, so writtenHost stays empty.
        QTest::newRow("https, capitals")
            << u"HTTPS://Example.COM/Path#top"_s << u"https://example.com/Path#top"_s
            << u"example.com"_s << QString() << true;
        // Mail has no host and can still be opened, so an empty host alone is no reason to refuse.
        QTest::newRow("mailto") << u"mailto:someone@example.com?subject=Hi"_s
                                << u"mailto:someone@example.com?subject=Hi"_s << QString()
                                << QString() << true;
        QTest::newRow("javascript:") << u"javascript:alert(1)"_s << u"javascript:alert(1)"_s
                                     << QString() << QString() << false;
        QTest::newRow("file:") << u"file:///etc/passwd"_s << u"file:///etc/passwd"_s << QString()
                               << QString() << false;
        QTest::newRow("data:") << u"data:text/html,<b>x</b>"_s
                               << u"data:text/html,%3Cb%3Ex%3C/b%3E"_s << QString() << QString()
                               << false;
        // A Cyrillic "а" in place of the Latin one: the real host shows in punycode.
        QTest::newRow("look-alike host")
            << u"https://\u0430pple.com/login"_s << u"https://xn--pple-43d.com/login"_s
            << u"xn--pple-43d.com"_s << u"\u0430pple.com"_s << true;
        // What stands before the @ is user information, not the destination. The host shown must
        // be the part after it, though the address keeps both.
        QTest::newRow("a name before the host")
            << u"https://example.com@evil.test/"_s << u"https://example.com@evil.test/"_s
            << u"evil.test"_s << QString() << true;
        QTest::newRow("relative") << u"/docs/start"_s << u"/docs/start"_s << QString() << QString()
                                  << false;
        // Without the two slashes the rest is a path. A web scheme is therefore not enough for
        // canOpen: it needs a host too.
        QTest::newRow("web without a host")
            << u"http:only-a-path"_s << u"http:only-a-path"_s << QString() << QString() << false;
    }
    void describedAsTheyLead() {
        QFETCH(QString, link);
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(QString, writtenHost);
        QFETCH(bool, canOpen);
        const LinkDescription d = describeLink(link);
        QCOMPARE(d.address, address);
        QCOMPARE(d.host, host);
        QCOMPARE(d.writtenHost, writtenHost);
        QCOMPARE(d.canOpen, canOpen);

        // The handlers must be in place before open() is called, so Desktop comes first. Both the
        // returned value and what arrives are checked against canOpen, which keeps the description
        // and the action in step.
        Desktop desktop;
        LinkActions actions;
        QCOMPARE(actions.open(link), canOpen);
        QCOMPARE(desktop.opened.size(), canOpen ? 1 : 0);
        // What reaches the desktop must equal the address shown. The encoded form is pure ASCII,
        // so fromLatin1() loses nothing, and the size check above makes first() valid.
        if (canOpen)
            QCOMPARE(QString::fromLatin1(desktop.opened.first().toEncoded()), address);
    }

    // A click on a link in a reply opens nothing by itself: it asks. Open hands a web address
    // to the desktop; an address of another kind offers only its copy.
    void aClickAsksFirst_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("web") << u"https://example.com/docs"_s << true;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    }
    void aClickAsksFirst() {
        QFETCH(QString, link);
        QFETCH(bool, canOpen);
        // Objects go in reverse order: the harness with its scene first, then the state whose
        // CopyActions the scene uses, and the desktop last, so its handlers stand through the
        // whole test.
        Desktop desktop;
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        QmlHarness harness;
        // Both properties are required, so they must be given when the item is loaded. Nothing in
        // this QML connects the block with the confirmation: the click has to find its way there
        // without help from the root item.
        QQuickItem *root = harness.load(
            "import QtQuick\nimport Lumora\nItem {\n id: root\n width: 800; height: 600\n"
            " required property CopyActions copyActions\n required property string link\n"
            " MarkdownBlock { objectName: \"block\"; availableWidth: 600;"
            " markdown: \"[the docs](\" + root.link + \") and more\" }\n"
            " LinkConfirmation { objectName: \"confirmation\"; copyActions: root.copyActions }\n}",
            {{u"copyActions"_s, QVariant::fromValue(state.copyActions())}, {u"link"_s, link}});
        QVERIFY(root);
        QVERIFY(harness.frame());
        auto *confirmation = root->findChild<QObject *>(u"confirmation"_s);
        QVERIFY(confirmation);
        QVERIFY(!confirmation->property("visible").toBool());

        // The block sits at the window's top left corner and begins with the link's words, so this
        // point hits "the docs". Text put before the link would move it away from the click.
        QTest::mouseClick(&harness.window, Qt::LeftButton, {}, QPoint(12, 10));
        // The confirmation may take some frames to open, so its parts are read and clicked only
        // after this wait.
        QTRY_VERIFY(confirmation->property("opened").toBool());
        QVERIFY(desktop.opened.isEmpty());
        auto *content = confirmation->property("contentItem").value<QQuickItem *>();
        QCOMPARE(QmlHarness::findIn(content, "linkAddress")->property("text").toString(),
                 describeLink(link).address);
        // Exactly one of the two is visible: Open for an address that may be opened, the copy-only
        // part for the others.
        QCOMPARE(QmlHarness::findIn(content, "linkOpen")->isVisible(), canOpen);
        QCOMPARE(QmlHarness::findIn(content, "linkCopyOnly")->isVisible(), !canOpen);

        QQuickItem *choice = QmlHarness::findIn(content, canOpen ? "linkOpen" : "linkCopy");
        // The click needs window coordinates, so the button's centre is mapped to the scene,
        // wherever the confirmation was placed.
        QTest::mouseClick(
            &harness.window, Qt::LeftButton, {},
            choice->mapToScene(QPointF(choice->width() / 2, choice->height() / 2)).toPoint());
        // Either choice must close the confirmation. After that, opening leaves no copy notice,
        // and copying leaves the desktop untouched.
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        if (canOpen) {
            QCOMPARE(desktop.opened, QList<QUrl>{QUrl(link)});
            QCOMPARE(notices.size(), 0);
        } else {
            QVERIFY(desktop.opened.isEmpty());
            QCOMPARE(QGuiApplication::clipboard()->text(), link);
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().first().toString(), u"Link copied"_s);
        }
    }
};

// The window, the mouse clicks and the clipboard need a GUI application.
QTEST_MAIN(LinksTest)
#include "tst_links.moc"
