// Naming a conversation by hand.
#include "chatscreenstate.h"

bool ChatScreenState::renameSession(QString id, QString name) {
    // One line, without control or bidirectional formatting characters, at most kLongestName.
    name = oneLineName(name.trimmed()).trimmed();
    if (name.isEmpty())
        return false;
    const auto it = std::find_if(_sessions.begin(), _sessions.end(),
                                 [&](const ChatSession &s) { return s.id == id; });
    if (it == _sessions.end())
        return false;
    if (it->title == name && it->renamed)
        return true;
    // The time stays: a rename does not move the conversation in the list.
    ChatSession renamed = it->copyWith(it->messages, name, it->updatedAt);
    renamed.renamed = true;
    *it = std::move(renamed);
    rebuild(SessionsChange);
    _persistState();
    return true;
}
