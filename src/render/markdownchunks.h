#pragma once

#include <QList>
#include <QStringView>

// Cuts Markdown text into runs of whole blocks that render the same apart as together, so that a
// reply can be laid out one finished run at a time. A run ends before a blank line followed by a
// line at the left margin that continues nothing: not a list item (a later item would join the
// list), not inside a fenced block. A reference definition anywhere may serve links in any run,
// so text that has one is never cut.
//
// A run is also kept short, whatever its Markdown, so that no piece of text costs more than a
// bounded share of a frame to lay out and draw: past `longRun` characters it ends at the next
// line after a blank one; past `longestRun` at the next line; a line that goes on past
// `longestLine` is cut after a space (a model repeating itself sends one endless line). Such cuts
// may part a paragraph, a list or a table, and a link from its definition, which only very long
// text ever meets.
//
// Fed a growing text, it reads each complete line once.
class MarkdownChunker {
public:
    static constexpr qsizetype longRun = 4 * 1024;
    static constexpr qsizetype longestRun = 2 * longRun;
    static constexpr qsizetype longestLine = 2 * 1024;

    // Starts reading at `from` of the texts given to advance().
    explicit MarkdownChunker(qsizetype from = 0);
    // Only the cuts that keep runs short: for text with a reference definition.
    void cutOnlyLongRuns() { _neverCut = true; }

    // Reads the lines of `text` completed since the last call and appends the positions at which
    // a new run begins.
    void advance(QStringView text, QList<qsizetype> &runStarts);
    // As advance(), and the last line counts as complete even without a line feed.
    void finish(QStringView text, QList<qsizetype> &runStarts);

    // Where the run that is still open begins.
    qsizetype openRunStart() const { return _runStart; }

private:
    void readLine(QStringView line, qsizetype lineStart, QList<qsizetype> &runStarts);
    void cutLongLine(QStringView text, QList<qsizetype> &runStarts);
    bool mayCutHere() const;
    void startRun(qsizetype at, QList<qsizetype> &runStarts);

    qsizetype _lineStart;
    qsizetype _runStart;
    bool _runHasContent = false;
    bool _previousBlank = false;
    bool _neverCut = false;
    qsizetype _decidedLine = -1; // a line still arriving whose cut was already decided
    char16_t _fenceChar = 0;
    qsizetype _fenceLength = 0;
};

// The run starts of a complete text (after its first run), with every line of it known.
QList<qsizetype> markdownRunStarts(QStringView text);
