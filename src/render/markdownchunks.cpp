#include "markdownchunks.h"

namespace {

bool isLineSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool isBlankLine(QStringView line) {
    for (QChar c : line)
        if (!isLineSpace(c))
            return false;
    return true;
}

qsizetype leadingSpaces(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i;
}

enum class Cut { Yes, No, Wait };

// Whether a run may begin with this line (after a blank one): only a line at the left margin
// that is no list item ("-", "+", "*", or a number with "." or ")", then white space or the end
// of the line), and no reference definition. Decided from the line's first characters where
// they are enough, so that a run ends as soon as the next one has begun.
Cut cutBefore(QStringView line, bool complete) {
    const Cut undecided = complete ? Cut::No : Cut::Wait;
    if (line.isEmpty())
        return undecided;
    const QChar c = line[0];
    if (isLineSpace(c))
        return Cut::No;
    if (c == u'[')
        return complete ? Cut::Yes : Cut::Wait; // definitions are looked for on complete lines
    qsizetype i = 0;
    if (c == u'-' || c == u'+' || c == u'*') {
        i = 1;
    } else {
        while (i < line.size() && i < 10 && line[i].isDigit() && line[i].unicode() < 128)
            ++i;
        if (i == 0 || i > 9)
            return Cut::Yes;
        if (i == line.size())
            return complete ? Cut::Yes : Cut::Wait;
        if (line[i] != u'.' && line[i] != u')')
            return Cut::Yes;
        ++i;
    }
    if (i == line.size())
        return undecided; // a marker at the end of the line: an empty list item
    return isLineSpace(line[i]) ? Cut::No : Cut::Yes;
}

// "[label]:" after at most three spaces.
bool isReferenceDefinition(QStringView line) {
    qsizetype i = leadingSpaces(line);
    if (i > 3 || i >= line.size() || line[i] != u'[')
        return false;
    const qsizetype close = line.indexOf(u']', i + 1);
    return close > i + 1 && close + 1 < line.size() && line[close + 1] == u':';
}

// A fence of CommonMark: at most three spaces, then three or more backticks or tildes; an info
// string after backticks holds no backtick.
bool opensFence(QStringView line, char16_t &fenceChar, qsizetype &length) {
    const qsizetype indent = leadingSpaces(line);
    if (indent > 3 || indent >= line.size())
        return false;
    const QChar c = line[indent];
    if (c != u'`' && c != u'~')
        return false;
    qsizetype end = indent;
    while (end < line.size() && line[end] == c)
        ++end;
    if (end - indent < 3)
        return false;
    if (c == u'`' && line.sliced(end).contains(u'`'))
        return false;
    fenceChar = c.unicode();
    length = end - indent;
    return true;
}

bool closesFence(QStringView line, char16_t fenceChar, qsizetype length) {
    const qsizetype indent = leadingSpaces(line);
    if (indent > 3)
        return false;
    qsizetype end = indent;
    while (end < line.size() && line[end] == QChar(fenceChar))
        ++end;
    return end - indent >= length && isBlankLine(line.sliced(end));
}

} // namespace

MarkdownChunker::MarkdownChunker(qsizetype from)
    : _lineStart(from)
    , _runStart(from) {}

void MarkdownChunker::advance(QStringView text, QList<qsizetype> &runStarts) {
    for (;;) {
        const qsizetype lineEnd = text.indexOf(u'\n', _lineStart);
        if (lineEnd < 0)
            break;
        // A line read whole is cut where it would have been cut while it arrived.
        cutLongLine(text.first(lineEnd), runStarts);
        readLine(text.sliced(_lineStart, lineEnd - _lineStart), _lineStart, runStarts);
        _lineStart = lineEnd + 1;
    }
    cutLongLine(text, runStarts);
    // The line still arriving may already show that a new run begins.
    if (_lineStart < text.size() && _decidedLine != _lineStart && mayCutHere()) {
        const Cut cut = cutBefore(text.sliced(_lineStart), false);
        if (cut != Cut::Wait)
            _decidedLine = _lineStart;
        if (cut == Cut::Yes)
            startRun(_lineStart, runStarts);
    }
}

bool MarkdownChunker::mayCutHere() const {
    return _fenceLength == 0 && !_neverCut && _previousBlank && _runHasContent;
}

void MarkdownChunker::startRun(qsizetype at, QList<qsizetype> &runStarts) {
    runStarts.append(at);
    _runStart = at;
}

void MarkdownChunker::cutLongLine(QStringView text, QList<qsizetype> &runStarts) {
    // A line that alone goes on too long: whatever has arrived of it, the cuts depend only on its
    // first `longestLine` characters after each cut.
    while (_fenceLength == 0 && text.size() - _lineStart > longestLine) {
        // After the last space of the line's second half, or at the limit in a word that long.
        const qsizetype limit = _lineStart + longestLine;
        const qsizetype from = _lineStart + longestLine / 2;
        qsizetype cut = text.sliced(from, limit - from).lastIndexOf(u' ');
        cut = cut < 0 ? limit : from + cut + 1;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        startRun(cut, runStarts);
        // The rest of the line is read as a line of its own, which no cut before it waits for.
        _lineStart = _decidedLine = cut;
        _previousBlank = false;
    }
}

void MarkdownChunker::finish(QStringView text, QList<qsizetype> &runStarts) {
    advance(text, runStarts);
    if (_lineStart < text.size()) {
        readLine(text.sliced(_lineStart), _lineStart, runStarts);
        _lineStart = text.size();
    }
}

void MarkdownChunker::readLine(QStringView line, qsizetype lineStart, QList<qsizetype> &runStarts) {
    if (_fenceLength > 0) {
        if (closesFence(line, _fenceChar, _fenceLength))
            _fenceLength = 0;
        _previousBlank = false;
        return;
    }
    const bool blank = isBlankLine(line);
    if (!blank) {
        if (isReferenceDefinition(line))
            _neverCut = true;
        const qsizetype length = lineStart - _runStart;
        if (_runHasContent && (length > longestRun || (length > longRun && _previousBlank)))
            startRun(lineStart, runStarts);
        else if (_decidedLine != lineStart && mayCutHere() && cutBefore(line, true) == Cut::Yes)
            startRun(lineStart, runStarts);
        _runHasContent = true;
        opensFence(line, _fenceChar, _fenceLength);
    }
    _previousBlank = blank;
}

QList<qsizetype> markdownRunStarts(QStringView text) {
    // A definition below a cut would serve links above it: look for one first.
    MarkdownChunker chunker;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        if (isReferenceDefinition(text.sliced(from, end - from))) {
            chunker.cutOnlyLongRuns();
            break;
        }
        from = end + 1;
    }
    QList<qsizetype> starts;
    chunker.finish(text, starts);
    return starts;
}
