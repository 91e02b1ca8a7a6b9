/*
 * Answers a prompt with a fixed Markdown text that quotes the question back. demoReplyPieces()
 * takes the question out of the prompt with questionOf(), sets it above kBody, and has
 * tokenPieces() cut the whole into the pieces the server streams.
 */
#include "demoreply.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The question inside a prompt built by the app: after the last "User: " (plain prompt) or
// "USER'S QUESTION: " (web-search prompt), up to the answer label.
QString questionOf(const QString &prompt) {
    // The web-search label is tried first and wins if both are present. The last occurrence
    // counts, so earlier turns of a conversation in the prompt are passed over.
    for (const QString &label : {u"USER'S QUESTION: "_s, u"\n\nUser: "_s}) {
        const qsizetype at = prompt.lastIndexOf(label);
        if (at < 0)
            continue;
        QString question = prompt.mid(at + label.size());
        // The last paragraph starting with "A" is taken as the answer label, so an earlier such
        // paragraph inside the question stays in it.
        const qsizetype end = question.lastIndexOf(u"\n\nA"_s);
        if (end >= 0)
            question.truncate(end);
        return question.simplified();
    }
    return prompt.simplified();
}

const QString kBody = uR"(Here is what a reply can hold:

1. Prose with **bold**, *italics* and `inline code`.
2. Lists, numbered or not:
   - nested items
   - as deep as needed
3. Tables and fenced code, each code block with its language and a copy control.

| Piece of a reply | How it is shown |
|---|---|
| Text | Markdown |
| Code | A code block with a copy control |
| Table | A grid |

A Python function:

```python
def fibonacci(n: int) -> list[int]:
    """The first n Fibonacci numbers."""
    numbers = [0, 1]
    while len(numbers) < n:
        numbers.append(numbers[-1] + numbers[-2])
    return numbers[:n]
```

The same in C++:

```cpp
#include <cstddef>
#include <vector>

std::vector<long> fibonacci(std::size_t n) {
    std::vector<long> numbers{0, 1};
    while (numbers.size() < n)
        numbers.push_back(numbers[numbers.size() - 1] + numbers[numbers.size() - 2]);
    numbers.resize(n);
    return numbers;
}
```

That is the whole demo answer. Ask again and it streams once more.)"_s;

} // namespace

QStringList tokenPieces(const QString &text) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The separator closes the piece it follows, so the pieces joined give the text back
        // unchanged: "a  b" becomes "a ", " " and "b".
        if (text.at(i) == u' ' || text.at(i) == u'\n') {
            pieces.append(text.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        pieces.append(text.mid(start));
    return pieces;
}

QStringList demoReplyPieces(const QString &prompt) {
    QString question = questionOf(prompt);
    // 120 characters pass whole; from 121 on, 119 are kept and the ellipsis makes 120.
    if (question.size() > 120)
        question = question.left(119) + u'…';
    const QString opening =
        u"This is the **demo model server**. No model runs behind it: it streams the same "
        u"answer to every question, piece by piece, the way a real server does.\n\n"
        u"You asked: *"_s +
        question + u"*\n\n"_s;
    return tokenPieces(opening + kBody);
}
