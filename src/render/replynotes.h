#pragma once

#include "chatrecords.h"

#include <QString>

// The small lines under a finished reply, made from what the reply carries.
namespace ReplyNotes {

// "412 tokens · 38.2 tokens/s · 10.8 s": each figure only when the server sent what it is made
// from (a speed only from a count and a time that are not zero); empty when none can be shown.
QString figuresLine(const AnswerFigures &figures);

// The notice of a prompt that did not fit the model's context; empty when it fitted.
QString contextCutNotice(const std::optional<ContextCut> &cut);

} // namespace ReplyNotes
