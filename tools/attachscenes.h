#pragma once

// Scenes of attached files that are sent: chips ready, a PDF, problems, a picture with its
// thumbnail, files being read, a picture held for a model that cannot see, files dragged over
// the window, the tooltip of a chip shown only, and a question sent with its files.
#include "attachmentlist.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "settings.h"
#include "workers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace attachscenes {

inline const QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

inline QString write(const QString &name, const QByteArray &content) {
    QFile file(folder().filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return file.fileName();
}

// A one-page PDF; without `text`, a grey box alone, as a scanned page has no text either.
inline QString pdf(const QString &name, const QString &text) {
    const QString path = folder().filePath(name);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    if (text.isEmpty()) {
        painter.fillRect(QRect(200, 200, 4000, 3000), Qt::gray);
    } else {
        QFont font(QStringLiteral("Inter Tight"));
        font.setPointSize(14);
        painter.setFont(font);
        painter.drawText(QPoint(400, 800), text);
    }
    return path;
}

// A small bar chart, as a screenshot of a report would be.
inline QString diagram(const QString &name) {
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf6, 0xfb));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QColor> colours{QColor(0x63, 0x66, 0xf1), QColor(0x8b, 0x5c, 0xf6),
                                QColor(0xec, 0x48, 0x99), QColor(0x10, 0xb9, 0x81)};
    const QList<int> heights{140, 210, 170, 260};
    for (int i = 0; i < heights.size(); ++i)
        painter.fillRect(QRect(50 + i * 105, 290 - heights.at(i), 70, heights.at(i)),
                         colours.at(i));
    painter.fillRect(QRect(30, 290, 420, 4), QColor(0x33, 0x41, 0x55));
    painter.end();
    const QString path = folder().filePath(name);
    image.save(path, "png");
    return path;
}

inline QList<QUrl> sample() {
    QByteArray notes;
    for (int i = 0; i < 120; ++i)
        notes += "- decision " + QByteArray::number(i) + ": keep the parser single-pass\n";
    return {
        QUrl::fromLocalFile(write(QStringLiteral("meeting-notes.md"), notes)),
        QUrl::fromLocalFile(pdf(QStringLiteral("quarterly-report.pdf"),
                                QStringLiteral("Quarterly figures: revenue up 4%"))),
        QUrl::fromLocalFile(pdf(QStringLiteral("scanned-invoice.pdf"), QString())),
        QUrl::fromLocalFile(diagram(QStringLiteral("diagram.png"))),
        // A photo cut short after its first bytes.
        QUrl::fromLocalFile(write(QStringLiteral("holiday.jpg"),
                                  QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0\x01", 13))),
        QUrl::fromLocalFile(write(QStringLiteral("core.bin"), QByteArray("\x7f"
                                                                         "ELF\0\0",
                                                                         6))),
    };
}

inline void typeQuestion(ChatScreenState &state) {
    state.composer()->setText(QStringLiteral("What changed since the last quarter?"));
}

inline void waitForChips(ChatScreenState &state) {
    (void)QTest::qWaitFor(
        [&] { return !state.composer()->attachments()->holdReason().startsWith(u"Reading"); },
        5000);
}

// Sent with the question, to a model that sees: each chip as reading left it, the picture with
// its thumbnail.
inline void sent(ChatScreenState &state, QQuickWindow &) {
    state.models()->setSelectedModel(QStringLiteral("gemma3:12b"));
    state.settings()->setAttachmentsSent(true);
    state.composer()->takePickedFiles(sample());
    typeQuestion(state);
    waitForChips(state);
}

// A picture, and a model the server says cannot see: the question is held, and says why.
inline void cannotSee(ChatScreenState &state, QQuickWindow &) {
    state.models()->setSelectedModel(QStringLiteral("llama3.2:latest"));
    state.settings()->setAttachmentsSent(true);
    state.composer()->takePickedFiles(
        {QUrl::fromLocalFile(diagram(QStringLiteral("sales-chart.png")))});
    state.composer()->setText(QStringLiteral("What does this chart show?"));
    waitForChips(state);
}

// A picture, and a model the server lists without saying what it can do: held, with "Send
// anyway". The model stays in the server's list.
inline void cannotSay(loopback::ModelServer &server, ChatScreenState &state, QQuickWindow &) {
    const QString model = QStringLiteral("llava:7b");
    if (!server.models().contains(model))
        server.setModels(server.models() << model);
    state.models()->load();
    (void)QTest::qWaitFor([&] { return state.models()->availableModels().contains(model); }, 5000);
    state.models()->setSelectedModel(model);
    state.settings()->setAttachmentsSent(true);
    state.composer()->takePickedFiles(
        {QUrl::fromLocalFile(diagram(QStringLiteral("sales-chart.png")))});
    state.composer()->setText(QStringLiteral("What does this chart show?"));
    waitForChips(state);
    QTest::qWait(300);
}

// Files dragged over the window: the dashed frame and its line, over the chat.
inline void dropState(ChatScreenState &state, QQuickWindow &window) {
    state.models()->setSelectedModel(QStringLiteral("gemma3:12b"));
    state.settings()->setAttachmentsSent(true);
    state.composer()->takePickedFiles(
        {QUrl::fromLocalFile(diagram(QStringLiteral("sales-chart.png")))});
    waitForChips(state);
    if (QQuickItem *overlay = findByObjectName(window.contentItem(), QStringLiteral("dropOverlay")))
        overlay->setProperty("shown", true);
}

// The files still being read: every worker is kept busy until the picture is taken.
inline void reading(ChatScreenState &state, QQuickWindow &) {
    state.settings()->setAttachmentsSent(true);
    static QSemaphore release;
    const int busy = workers().maxThreadCount();
    for (int i = 0; i < busy; ++i)
        workers().start([] { release.tryAcquire(1, 3000); });
    state.composer()->takePickedFiles(sample());
    typeQuestion(state);
    QTimer::singleShot(2500, [busy] { release.release(busy); });
}

// Shown only: the pointer on a chip brings up its tooltip.
inline void shownTip(ChatScreenState &state, QQuickWindow &window) {
    state.composer()->takePickedFiles(sample());
    typeQuestion(state);
    QTest::qWait(300);
    QQuickItem *chip = nullptr;
    std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
        if (!chip && QByteArray(item->metaObject()->className()).startsWith("AttachmentChip"))
            chip = item;
        for (QQuickItem *child : item->childItems())
            find(child);
    };
    find(window.contentItem());
    if (!chip)
        return;
    const QPoint centre =
        chip->mapToScene(QPointF(chip->width() / 3, chip->height() / 2)).toPoint();
    QTest::mouseMove(&window, centre - QPoint(5, 0));
    QTest::mouseMove(&window, centre);
    QTest::qWait(900);
}

// The Settings sheet scrolled to "Attached files", "Sent with the question" chosen.
inline void settingsChoice(ChatScreenState &, QQuickWindow &window) {
    if (QQuickItem *settings = findButton(window.contentItem(), QStringLiteral("Settings")))
        clickItem(settings);
    QTest::qWait(500);
    QQuickItem *box = findByObjectName(window.contentItem(), QStringLiteral("attachmentsBox"));
    if (!box)
        return;
    box->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Down);
}

// A question sent with a text file, a PDF's text and a picture: its bubble lists them, the
// picture as a thumbnail of its kept copy.
inline void question(ChatScreenState &state, QQuickWindow &) {
    QImage picture(480, 320, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 320);
        sky.setColorAt(0, QColor(0x3b, 0x82, 0xf6));
        sky.setColorAt(1, QColor(0xf5, 0x9e, 0x0b));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(0x16, 0x65, 0x34));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(140, 330), 220, 120);
        painter.drawEllipse(QPoint(380, 340), 200, 110);
        painter.setBrush(QColor(0xfd, 0xe0, 0x47));
        painter.drawEllipse(QPoint(360, 90), 40, 40);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QString notes;
    for (int i = 0; i < 120; ++i)
        notes += QStringLiteral("- decision %1: keep the parser single-pass\n").arg(i);
    QuestionFiles files;
    files.texts = {{QStringLiteral("meeting-notes.md"), notes},
                   {QStringLiteral("quarterly-report.pdf"),
                    QStringLiteral("Quarterly figures: revenue up 4%\n\fOutlook: steady")}};
    files.images = {{QStringLiteral("whiteboard-photo.png"), QStringLiteral("image/png"), png}};
    state.generation()->ask(QStringLiteral("Summarise the notes and the report, and read the "
                                           "whiteboard in the photo."),
                            std::nullopt, files);
    (void)QTest::qWaitFor(
        [&] {
            const QList<ChatMessage> &messages = state.conversations()->messages();
            return !messages.isEmpty() && !messages.last().files.isEmpty();
        },
        5000);
}

// The sample conversations, the question on screen sent with files whose kept copies are gone.
inline QList<ChatSession> notKept(QList<ChatSession> sessions) {
    sessions[1].messages[0].files = {
        {QStringLiteral("meeting-notes.md"), QStringLiteral("text/plain"), 5120,
         QStringLiteral("0123456789abcdef").repeated(4)},
        {QStringLiteral("whiteboard-photo.png"), QStringLiteral("image/png"), 2990,
         QStringLiteral("fedcba9876543210").repeated(4)}};
    return sessions;
}

// Asked again, the question finds its kept files gone: nothing is sent, the reply says why.
inline void askAgainNotKept(ChatScreenState &state, QQuickWindow &) {
    state.generation()->regenerate();
    (void)QTest::qWaitFor([&] { return !state.generation()->isGenerating(); }, 5000);
}

// The question sent with files taken back into the prompt to be edited: the notice names them.
inline void editWithFiles(ChatScreenState &state, QQuickWindow &) {
    state.composer()->beginEdit(0);
}

} // namespace attachscenes
