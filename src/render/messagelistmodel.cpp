#include "messagelistmodel.h"

#include "generation.h"
#include "inlinethinking.h"
#include "keptfiles.h"
#include "messagefilesjson.h"
#include "replynotes.h"
#include "spokentext.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {
// The welcome message's own form is English; the list shows it in the user's language.
const char *const kWelcomeSource = QT_TRANSLATE_NOOP(
    "MessageListModel", "👋 Welcome to Lumora AI Chat!\n\nSelect your model, toggle "
                        "internet, and start chatting for a premium experience.");
} // namespace

MessageListModel::MessageListModel(QObject *parent)
    : QAbstractListModel(parent) {
    QAccessible::installActivationObserver(this);
}

MessageListModel::~MessageListModel() {
    QAccessible::removeActivationObserver(this);
}

void MessageListModel::accessibilityActiveChanged(bool active) {
    if (active && rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SpokenNameRole});
}

const ChatMessage &MessageListModel::welcomeMessage() {
    static const ChatMessage welcome{u"welcome"_s, QString::fromUtf8(kWelcomeSource), false};
    return welcome;
}

int MessageListModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(_messages.size()) + welcomeRows() + (_generating ? 1 : 0);
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    Kind kind = Message;
    const ChatMessage *m = nullptr;
    if (_welcome && row == 0) {
        kind = Welcome;
        m = &welcomeMessage();
    } else if (row >= _messages.size() + welcomeRows()) {
        kind = Streaming;
    } else {
        m = &_messages.at(row - welcomeRows());
    }
    // A reply saved before reasoning was told apart may still hold it inline: it is shown
    // apart all the same.
    const auto parts = [m, kind] {
        if (kind == Welcome)
            return ReplyParts{{}, tr(kWelcomeSource)};
        if (!m->isUser && m->thinking().isEmpty() && m->content.contains(u"</think>"))
            return splitInlineThinking(m->content);
        return ReplyParts{m->thinking(), m->content};
    };
    switch (role) {
    case KindRole:
        return kind;
    case IdRole:
        return m ? m->id : QString();
    case ContentRole:
        if (!m)
            return QString();
        return m->isUser ? parts().answer : Generation::replyTextOnScreen(parts().answer);
    case IsUserRole:
        return m && m->isUser;
    case SpokenNameRole:
        // Made when the list asks for it, for the items it builds; the streaming item names
        // itself as the reply arrives.
        return m && SpokenText::listening() ? SpokenText::ofMessage(parts().answer, m->isUser)
                                            : QString();
    case ThinkingRole:
        return m ? parts().thinking : QString();
    case ThinkingSecondsRole:
        return m && m->details ? thoughtSeconds(m->details->thinkingMillis) : 0;
    case FiguresRole:
        return m && m->details ? ReplyNotes::figuresLine(m->details->figures) : QString();
    case ContextNoticeRole:
        return m && m->details ? ReplyNotes::contextCutNotice(m->details->contextCut) : QString();
    case FilesRole: {
        QVariantList files;
        if (!m || m->files.isEmpty())
            return files;
        const QString folder = _keptFolder ? _keptFolder() : QString();
        for (const MessageFile &f : m->files) {
            // Only a picture's own kept file is drawn, never anything the record could point
            // elsewhere: the name is a checked hash.
            const bool drawn = f.isImage() && !folder.isEmpty() && isSha256Hex(f.sha256);
            files.append(QVariantMap{
                {u"name"_s, f.name},
                {u"size"_s, fileSizeText(f.size, 1)},
                {u"isImage"_s, f.isImage()},
                {u"source"_s,
                 drawn ? QUrl::fromLocalFile(QDir(folder).filePath(f.sha256)) : QUrl()}});
        }
        return files;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {{KindRole, "kind"},
            {IdRole, "messageId"},
            {ContentRole, "content"},
            {IsUserRole, "isUser"},
            {SpokenNameRole, "spokenName"},
            {ThinkingRole, "thinking"},
            {ThinkingSecondsRole, "thinkingSeconds"},
            {FiguresRole, "figures"},
            {ContextNoticeRole, "contextNotice"},
            {FilesRole, "files"}};
}

void MessageListModel::resetFrom(const QList<ChatMessage> &messages) {
    // Rows out, rows in, rather than a reset: a list view goes back to its top on a reset, and
    // showing another conversation must not move the list.
    Q_EMIT aboutToBeReplaced();
    const int oldRows = static_cast<int>(_messages.size()) + welcomeRows();
    if (oldRows > 0) {
        beginRemoveRows({}, 0, oldRows - 1);
        _messages.clear();
        _welcome = false;
        endRemoveRows();
    }
    const int newRows = messages.isEmpty() ? 1 : static_cast<int>(messages.size());
    beginInsertRows({}, 0, newRows - 1);
    _messages = messages;
    _welcome = messages.isEmpty();
    endInsertRows();
    Q_EMIT replaced();
}

void MessageListModel::appendFrom(const QList<ChatMessage> &messages) {
    const auto first = _messages.size();
    if (messages.size() <= first) {
        resetFrom(messages);
        return;
    }
    if (_welcome) {
        // The welcome item gives way to the first message.
        beginRemoveRows({}, 0, 0);
        _welcome = false;
        endRemoveRows();
    }
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(messages.size() - 1));
    _messages.append(messages.mid(first));
    endInsertRows();
}

void MessageListModel::setGenerating(bool generating) {
    if (_generating == generating)
        return;
    const int row = static_cast<int>(_messages.size()) + welcomeRows();
    if (generating) {
        beginInsertRows({}, row, row);
        _generating = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        _generating = false;
        endRemoveRows();
    }
}
