#pragma once

// A model that reasons, for the screenshots: its reasoning while it streams, folded once the
// answer came, opened again; a reply whose prompt did not fit; the answer figures.
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "generationrequests.h"
#include "scrollcontroller.h"
#include "settings.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace replyscenes {

inline const QString kReasoning = QStringLiteral(
    "The user wants to know why the sky is blue. Rayleigh scattering: shorter wavelengths "
    "scatter more, roughly with the inverse fourth power of the wavelength.\n\n"
    "Blue light scatters about five times more than red. Violet scatters even more, but the "
    "Sun sends less of it and our eyes are less sensitive to it, so the sky looks blue.");

inline ChatMessage reasonedReply(const QString &id) {
    ChatMessage reply{id,
                      QStringLiteral("Sunlight is scattered by the air's molecules, and blue "
                                     "light, with its shorter wavelength, is scattered far more "
                                     "than red: the scattered blue reaches your eyes from every "
                                     "direction of the sky."),
                      false};
    auto details = std::make_shared<ReplyDetails>();
    details->thinking = kReasoning;
    details->thinkingMillis = 12'400;
    details->figures.evalCount = 412;
    details->figures.evalDuration = 10'780'000'000;
    details->figures.totalDuration = 12'950'000'000;
    details->figures.promptEvalCount = 2'050;
    reply.details = std::move(details);
    return reply;
}

// A conversation with one reasoned reply; with `cut`, its prompt did not fit.
inline QList<ChatMessage> reasonedConversation(bool cut) {
    ChatMessage reply = reasonedReply(QStringLiteral("1714999999102"));
    if (cut) {
        auto details = std::make_shared<ReplyDetails>(*reply.details);
        details->contextCut = ContextCut{2'050, 5'870};
        reply.details = std::move(details);
    }
    return {{QStringLiteral("1714999999101"), QStringLiteral("Why is the sky blue?"), true}, reply};
}

inline void showConversation(ChatScreenState &state, bool cut) {
    state.conversations()->setMessages(reasonedConversation(cut));
    state.conversations()->syncMessagesToSession(true);
}

// The model still reasons: the section open and growing, no answer yet.
inline void thinkingStreams(ChatScreenState &state, QQuickWindow &) {
    state.conversations()->setMessages(
        {{QStringLiteral("1714999999101"), QStringLiteral("Why is the sky blue?"), true}});
    const auto request = state.generation()->startRequest();
    state.generation()->receiveThinking(*request, kReasoning);
    state.scrollController()->scrollToEndAfterNextFrame();
}

inline void thinkingFolded(ChatScreenState &state, QQuickWindow &) {
    showConversation(state, false);
}

// Opened by Enter on the reply, as a keyboard user would.
inline void thinkingOpened(ChatScreenState &state, QQuickWindow &window) {
    showConversation(state, false);
    QTest::qWait(200);
    QQuickItem *list = findByType(window.contentItem(), "ChatArea");
    for (int i = 0; list && i < 40 && !list->hasActiveFocus(); ++i)
        QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_End);
    QTest::keyClick(&window, Qt::Key_Return);
}

inline void contextNotice(ChatScreenState &state, QQuickWindow &) {
    showConversation(state, true);
}

inline void figuresShown(ChatScreenState &state, QQuickWindow &) {
    state.settings()->setShowAnswerFigures(true);
    showConversation(state, false);
}

} // namespace replyscenes
