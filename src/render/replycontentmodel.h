#pragma once

#include "markdownchunks.h"
#include "segments.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// A reply as a column of pieces: code blocks, and its Markdown text in runs of whole blocks (see
// MarkdownChunker). A finished reply is set once through `text`. A reply that is still arriving
// is followed with follow(): pieces that are finished stay untouched, so only the last, open run
// of text is laid out again when more text comes.
class ReplyContentModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // A reply followed shows a code block still open as a code block that grows, rather than as
    // part of its text; taken from the next follow() on.
    Q_PROPERTY(bool openCodeAsBlock READ openCodeAsBlock WRITE setOpenCodeAsBlock NOTIFY
                   openCodeAsBlockChanged)

public:
    enum Role {
        IsCodeRole = Qt::UserRole + 1, /**< true for a code block */
        BodyRole,                      /**< Markdown text, or the code */
        LanguageRole,                  /**< a code block's language tag, or "" */
        HasLanguageRole,               /**< a code block has a language tag */
        LengthRole,                    /**< the body's length in characters */
        LineBreaksRole,                /**< how many line breaks the body holds */
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return _finishedText; }
    // A finished reply: every piece anew.
    void setText(const QString &text);

    // The reply so far. When it continues the text of the last call, only what arrived since then
    // is read and only the open run changes; any other text starts over.
    void follow(QStringView text);

    bool openCodeAsBlock() const { return _openCodeAsBlock; }
    void setOpenCodeAsBlock(bool asBlock);

Q_SIGNALS:
    void textChanged();
    void openCodeAsBlockChanged();

private:
    struct Piece {
        bool isCode = false;
        qsizetype start = 0; // where the piece's text stands in the reply
        qsizetype end = 0;
        qsizetype bodyStart = 0; // and its body (the code of a code block)
        qsizetype bodyEnd = 0;
        QString body; // of a reply followed; a finished one's are read from its text
        QString language;
        bool hasLanguage = false;
        bool open = false; // a code block whose closing fence has not come yet
    };
    struct Range {
        qsizetype start;
        qsizetype end;
    };

    bool continuesFollowedText(QStringView text) const;
    void startOver();
    void read(QStringView text);
    // The text since the last code block turned out to end at `end`: its runs as a whole.
    void closeOpenText(QStringView text, qsizetype end);
    // Makes the pieces from `_openTextFirstRow` on show `wanted`, keeping those that match.
    void showOpenText(QStringView text, const QList<Range> &wanted);
    // The run that is still open now spans [_openRunStart, end).
    void setOpenRun(QStringView text, qsizetype end);
    void appendPiece(Piece piece);
    // The body of a piece: kept while a reply is followed, since its text changes.
    QString keptBody(QStringView text, qsizetype from, qsizetype to) const;
    void removePiecesFrom(int row);
    void rememberFollowed(QStringView text);
    // The code block still open, shown as a code piece; false when there is none.
    bool showOpenCode(QStringView text);
    void setCodeBody(int row, QStringView text, qsizetype bodyEnd, qsizetype end);

    QList<Piece> _pieces;
    QString _finishedText;
    bool _resetting = false;
    bool _finished = false; // the pieces are read from `_finishedText`
    bool _openCodeAsBlock = false;
    bool _startOver = false; // the next follow() reads the text anew

    // Reading a reply that is arriving.
    FenceScanner _fences;
    MarkdownChunker _chunker;
    qsizetype _openTextStart = 0; // the text after the last code block
    int _openTextFirstRow = 0;
    qsizetype _openRunStart = 0;
    qsizetype _followedLength = 0;
    QString _followedHead; // a few characters of each end of the text read, to tell whether a
    QString _followedTail; // new text continues it without holding (and so copying) all of it
};
