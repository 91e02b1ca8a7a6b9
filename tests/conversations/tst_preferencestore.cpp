/*
 * Checks a JSON-backed preference store from the outside: tests start writes, wait for the
 * coroutines to finish, then compare both the store's answers and the exact bytes on disk. Small
 * helpers turn the asynchronous calls into blocking ones and turn a thrown error into a flag.
 * Stores are shared per path, so a test that wants to read from disk again must close the open
 * handles first. The same executable also serves as a child process that writes without end, which
 * the kill test starts and stops to see what an abrupt death leaves behind.
 */
#include "preferencestore.h"
#include "preferencetesting.h"
#include "testhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

// The path is taken by value because the coroutine can suspend and must own its copy. The two
// pointers are not owned, so their targets have to outlive the task. On a PreferenceError *out
// stays as it was and only the flag is set.
QCoro::Task<> obtainInto(QString path, std::shared_ptr<PreferenceStore> *out, bool *threw) {
    try {
        *out = co_await PreferenceStore::obtain(path);
    } catch (const PreferenceError &) {
        *threw = true;
    }
}

// Blocks until the store is ready. A failed open gives a null pointer, and the flag, when asked
// for, is written on success as well as on failure.
std::shared_ptr<PreferenceStore> open(const QString &path, bool *threw = nullptr) {
    std::shared_ptr<PreferenceStore> store;
    bool failed = false;
    waitFor(obtainInto(path, &store, &failed));
    if (threw)
        *threw = failed;
    return store;
}

// A missing file and an empty one both come back as empty bytes; the kill test relies on this to
// spot that nothing was written yet.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holding the shared pointer by value keeps the store alive while the write is suspended.
QCoro::Task<> setValuesInto(std::shared_ptr<PreferenceStore> store,
                            QList<std::pair<QString, QVariant>> values, StoreWrite *out) {
    *out = co_await store->setValues(std::move(values));
}

StoreWrite setValues(const std::shared_ptr<PreferenceStore> &store,
                     QList<std::pair<QString, QVariant>> values) {
    // Starts out as a failure, so a wait that ends without a result cannot pass for a successful
    // write.
    StoreWrite outcome{false, u"not finished"_s, {}};
    waitFor(setValuesInto(store, std::move(values), &outcome));
    return outcome;
}

// Overrides only utf8(), with plain unescaped text, so the escaping seen in the file is done
// outside this class.
class FixedText : public DeferredText {
public:
    explicit FixedText(QByteArray text)
        : _text(std::move(text)) {}
    QByteArray utf8() const override { return _text; }

private:
    QByteArray _text;
};

// A text that gives itself in the pieces it was made in, already escaped.
class PiecesText : public DeferredText {
public:
    explicit PiecesText(QList<QByteArray> pieces)
        : _pieces(std::move(pieces)) {}
    // Empty on purpose: if a write took its text from here instead of from writeJson(), the file
    // comparison would fail for any non-empty pieces.
    QByteArray utf8() const override { return {}; }
    // Stops at the first piece that put() refuses and reports false. With no pieces put() is never
    // called and the result is true.
    bool writeJson(const PieceSink &put) const override {
        return std::all_of(_pieces.cbegin(), _pieces.cend(),
                           [&](const QByteArray &piece) { return put(piece); });
    }

private:
    QList<QByteArray> _pieces;
};

// Child mode: writes ever larger stores until killed.
int writeForever(const QString &path) {
    auto store = open(path);
    for (int round = 1;; ++round) {
        // The length carries the round number: round 5 gives 200005 characters. Since this is
        // written before the matching round value, a kill between the two writes leaves the text
        // one round ahead of the number.
        const QString big(200000 + round, QChar(u'a' + round % 26));
        waitFor(setString(store, u"big"_s, big));
        waitFor(setInt(store, u"round"_s, round));
    }
}

} // namespace

class PreferenceStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so no open handle is carried
    // over to the next one.
    void cleanup() { PreferenceStore::closeAll(); }

    void typedValuesSurviveARestart() {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so the first write also depends on the store
        // creating it.
        const QString path = dir.filePath(u"sub/preferences.json"_s);
        auto store = open(path);
        QVERIFY(store);
        QVERIFY(!store->getString(u"a"_s));
        QVERIFY(waitFor(setString(store, u"a"_s, u"text ü 😀"_s)));
        QVERIFY(waitFor(setInt(store, u"n"_s, -7)));
        QVERIFY(waitFor(setBool(store, u"b"_s, true)));
        QCOMPARE(open(path), store); // one handle for the whole run

        PreferenceStore::closeAll();
        auto again = open(path);
        // The old handle is still held here, so its address cannot be reused and a differing
        // pointer really means a new store.
        QVERIFY(again != store);
        QCOMPARE(again->getString(u"a"_s), u"text ü 😀"_s);
        QCOMPARE(again->getInt(u"n"_s), qint64(-7));
        QCOMPARE(again->getBool(u"b"_s), true);
    }

    void callersWaitingTogetherShareOneHandle() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        std::shared_ptr<PreferenceStore> first, second;
        bool threw = false;
        // QCoro tasks start running when called, so both requests are under way before either is
        // waited for. They share one flag, which is set if either fails.
        auto a = obtainInto(path, &first, &threw);
        auto b = obtainInto(path, &second, &threw);
        QVERIFY(waitFor(std::move(a)));
        QVERIFY(waitFor(std::move(b)));
        QVERIFY(!threw);
        QVERIFY(first);
        QCOMPARE(first, second);
    }

    void aValueOfAnotherTypeIsAnError() {
        QTemporaryDir dir;
        auto store = open(dir.filePath(u"p.json"_s));
        QVERIFY(waitFor(setBool(store, u"flag"_s, true)));
        QVERIFY(waitFor(setInt(store, u"n"_s, 3)));
        // A wrong type throws, unlike a missing key, which gives no value. The raw text stays
        // readable whatever the type.
        QVERIFY_THROWS_EXCEPTION(PreferenceError, store->getString(u"flag"_s));
        QVERIFY_THROWS_EXCEPTION(PreferenceError, store->getInt(u"flag"_s));
        QVERIFY_THROWS_EXCEPTION(PreferenceError, store->getBool(u"n"_s));
        QCOMPARE(rawText(*store, u"flag"_s), u"true"_s);
    }

    void aValueIsReadableAtOnceAfterTheWriteStarts() {
        QTemporaryDir dir;
        auto store = open(dir.filePath(u"p.json"_s));
        // The task is kept rather than dropped, so the value can be read before the wait and the
        // write still finishes before the folder is removed.
        auto pending = setString(store, u"k"_s, u"v"_s);
        QCOMPARE(store->getString(u"k"_s), u"v"_s);
        QVERIFY(waitFor(std::move(pending)));
    }

    void overlappingWritesEndWithTheLastValue() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        auto store = open(path);
        // All 51 writes are started before the first wait. The file must end with n at 49, the
        // last number set, not with whichever write finished last.
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 50; ++i)
            writes.push_back(setInt(store, u"n"_s, i));
        writes.push_back(setString(store, u"s"_s, u"last"_s));
        for (auto &w : writes)
            QVERIFY(waitFor(std::move(w)));
        QCOMPARE(readFile(path), QByteArray("{\"n\":49,\"s\":\"last\"}"));
    }

    // Strings are read in place from the file's buffer, the longest one without a copy.
    void fileTextsAreReadAsWritten_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("longest first") << QByteArray("{\"a\":\"long \\\"text\\\" ü\",\"b\":\"x\"}")
                                       << u"a"_s << u"long \"text\" ü"_s;
        QTest::newRow("shorter after the longest")
            << QByteArray("{\"a\":\"long text\",\"b\":\"x\\ny\"}") << u"b"_s << u"x\ny"_s;
        QTest::newRow("longest last") << QByteArray("{\"b\":\"x\",\"a\":\"long \\u00fc text\"}")
                                      << u"a"_s << u"long ü text"_s;
        QTest::newRow("a key twice, longest first: the last wins")
            << QByteArray("{\"a\":\"long text\",\"a\":\"x\"}") << u"a"_s << u"x"_s;
        QTest::newRow("a key twice, longest last: the last wins")
            << QByteArray("{\"a\":\"x\",\"a\":\"long text\"}") << u"a"_s << u"long text"_s;
        // A null QString equals an empty one, but a result without a value equals neither, so this
        // row still tells an empty string from a missing key.
        QTest::newRow("empty string") << QByteArray("{\"a\":\"\"}") << u"a"_s << QString();
    }
    void fileTextsAreReadAsWritten() {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        auto store = open(path);
        QVERIFY(store);
        // Nothing moved aside means the file was accepted, so the values below come from its own
        // text.
        QVERIFY(store->movedAside().isEmpty());
        QCOMPARE(store->getString(key), value);
        QCOMPARE(store->getUtf8(key), value.toUtf8());
    }

    void aFileWithTextThatIsNotUtf8IsKeptAside_data() {
        QTest::addColumn<QByteArray>("file");
        // 0xC3 opens a two-byte character, but 0x28 is not a continuation byte.
        QTest::newRow("bytes not UTF-8") << QByteArray("{\"a\":\"\xc3\x28\"}");
        QTest::newRow("cut inside a character") << QByteArray("{\"a\":\"\xf0");
        // Found by fuzzing: a lone low surrogate escape was taken in as bytes that are not
        // UTF-8, and written back as a file that no longer read.
        QTest::newRow("lone low surrogate escape")
            << QByteArray("{\"a\":\"x\\uDDDD\",\"b\":\"longer text\"}");
        // The second key is well formed, yet the test expects no value for it: one bad escape
        // rejects the whole file, not just its own entry.
        QTest::newRow("lone low surrogate escape in a key")
            << QByteArray("{\"a\\udc00\":1,\"a\":\"x\"}");
        // A high surrogate must be followed by a low one; here a plain x follows.
        QTest::newRow("lone high surrogate escape") << QByteArray("{\"a\":\"\\uD800x\"}");
    }
    void aFileWithTextThatIsNotUtf8IsKeptAside() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        auto store = open(path);
        QVERIFY(store);
        QVERIFY(!store->movedAside().isEmpty());
        QVERIFY(!store->getString(u"a"_s));
    }

    void anUnreadableFileIsKeptAsideAndTheStoreStartsEmpty() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"chat_sessions\":\"[...");
        f.close();
        auto store = open(path);
        QVERIFY(store);
        QVERIFY(!store->getString(u"chat_sessions"_s));
        const QStringList kept = QDir(dir.path()).entryList({u"p.json.unread-*"_s});
        // QCOMPARE leaves the function on a mismatch, so first() below is not reached with an
        // empty list.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(dir.filePath(kept.first())), QByteArray("{\"chat_sessions\":\"[..."));
    }

    void severalKeysGoToDiskInOneReplace() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        auto store = open(path);
        // The variable is declared with the base type because QVariant::fromValue records the
        // static type; a pointer to FixedText would be stored as a different type.
        const std::shared_ptr<const DeferredText> big =
            std::make_shared<FixedText>("[\"made \\ late\"] \xc3\xbc");
        const StoreWrite outcome = setValues(store, {{u"s"_s, QVariant::fromValue(big)},
                                                     {u"n"_s, QVariant::fromValue(qint64(3))},
                                                     {u"b"_s, false}});
        QVERIFY(outcome.ok);
        QVERIFY(outcome.keptCopy.isEmpty());
        // Keys come out sorted, not in the order given: s, n, b becomes b, n, s. Quotes and
        // backslashes gain a backslash, while ü stays as its two UTF-8 bytes.
        QCOMPARE(readFile(path),
                 QByteArray("{\"b\":false,\"n\":3,\"s\":\"[\\\"made \\\\ late\\\"] \xc3\xbc\"}"));
        QCOMPARE(store->getString(u"s"_s), u"[\"made \\ late\"] ü"_s);
        QVERIFY_THROWS_EXCEPTION(PreferenceError, store->getInt(u"s"_s));
    }

    // A large text goes to the file as the pieces it was kept in, gathered into larger writes:
    // every piece lands once, in order, whatever its size and wherever a write ends.
    void aTextInPiecesIsWrittenWhole_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        const QByteArray mib(1024 * 1024, 'm');
        QList<QByteArray> small;
        // Each piece is 999 bytes, the last two being an already escaped quote. Together they make
        // 2,997,000 bytes, and 1 MiB is not a multiple of 999, so pieces straddle the write
        // boundaries.
        for (int i = 0; i < 3000; ++i)
            small.append(QByteArray(997, char('a' + i % 26)) + "\\\"");
        QTest::newRow("many small pieces past several writes") << small;
        // The one-byte opening piece shifts the 1 MiB piece off alignment, and the empty piece
        // must add nothing.
        QTest::newRow("pieces of exactly a write, and larger")
            << QList<QByteArray>{"[", mib, ",", mib + "x", "", mib.left(1024 * 1024 - 1), "]"};
        // The first two pieces add up to exactly 1 MiB, then one byte is pending when a 2 MiB
        // piece arrives.
        QTest::newRow("a large piece after a nearly full write")
            << QList<QByteArray>{mib.left(1024 * 1024 - 2), "ab", "c", mib + mib, "\u00fc"};
        QTest::newRow("nothing") << QList<QByteArray>{};
    }
    void aTextInPiecesIsWrittenWhole() {
        QFETCH(QList<QByteArray>, pieces);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        auto store = open(path);
        const std::shared_ptr<const DeferredText> text = std::make_shared<PiecesText>(pieces);
        QVERIFY(setValues(store, {{u"m"_s, QVariant::fromValue(text)},
                                  {u"a"_s, QVariant::fromValue(qint64(1))},
                                  {u"z"_s, true}})
                    .ok);
        // The pieces are joined unescaped, since they were escaped already. Sorting puts the text
        // between a and z, so lost or repeated bytes on either side of it would show.
        QCOMPARE(readFile(path), "{\"a\":1,\"m\":\"" + pieces.join() + "\",\"z\":true}");
    }

    void aCopyIsKeptBeforeTheFileIsReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        // The double space would not survive being written out again, so it proves that the copy
        // holds the original bytes.
        const QByteArray before = "{\"a\":\"x\",  \"b\":true}";
        {
            // The block ends the QFile's life, which flushes and closes it before the store reads
            // the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        auto store = open(path);
        // One request covers one replacement: the first write reports a copy, the second reports
        // none and leaves the single copy alone.
        store->keepCopyBeforeReplacing();
        const StoreWrite first = setValues(store, {{u"a"_s, u"y"_s}});
        QVERIFY(first.ok);
        QVERIFY(first.keptCopy.startsWith(path + u".unread-"_s));
        QCOMPARE(readFile(first.keptCopy), before);
        QCOMPARE(readFile(path), QByteArray("{\"a\":\"y\",\"b\":true}"));
        const StoreWrite second = setValues(store, {{u"a"_s, u"z"_s}});
        QVERIFY(second.ok);
        QVERIFY(second.keptCopy.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList({u"p.json.unread-*"_s}).size(), 1);
    }

    void aFailedWriteGivesItsReasonAndTheNextWriteRetries() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        auto store = open(path);
        // The store is already open when its path becomes a folder with something in it, so the
        // failure falls on the write and not on opening.
        QVERIFY(QDir().mkpath(path + u"/in-the-way"_s));
        const StoreWrite failed = setValues(store, {{u"a"_s, u"1"_s}});
        QVERIFY(!failed.ok);
        QVERIFY(!failed.error.isEmpty());
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(setValues(store, {{u"b"_s, u"2"_s}}).ok);
        // The second call named only b, yet a is there too: the value from the failed write stayed
        // in memory and went out with the next one.
        QCOMPARE(readFile(path), QByteArray("{\"a\":\"1\",\"b\":\"2\"}"));
    }

    void aStoreThatCannotBeOpenedFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        bool threw = false;
        QVERIFY(!open(path, &threw));
        QVERIFY(threw);
    }

    void aKillDuringWritesLeavesAWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.json"_s);
        // The waits run from 150 to 430 ms in steps of 70, so the kills land at different moments.
        // The path is shared, so later children start from the file an earlier one left.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QProcess child;
            auto env = QProcessEnvironment::systemEnvironment();
            // This variable makes main() run the writer instead of the tests.
            env.insert(u"LUMORA_STORE_WRITER"_s, path);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QTest::qWait(150 + attempt * 70);
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            // Waits until the child is gone, so nothing else is writing when the file is read.
            child.waitForFinished();

            // Without this, open() could return the handle from the previous attempt instead of
            // reading the disk.
            PreferenceStore::closeAll();
            const QByteArray bytes = readFile(path);
            if (bytes.isEmpty())
                continue; // killed before the first write
            auto store = open(path);
            QVERIFY(store);
            const auto round = store->getInt(u"round"_s);
            const auto big = store->getString(u"big"_s);
            QVERIFY(big);
            QVERIFY(big->size() > 200000);
            // The number is missing if the kill fell after the first text but before the first
            // round was stored.
            if (round)
                QVERIFY(*round == big->size() - 200000 || *round == big->size() - 200001);
            // A file set aside would mean that the store could not read what the killed child
            // left.
            QVERIFY(QDir(dir.path()).entryList({u"*.unread-*"_s}).isEmpty());
        }
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Checked before the tests are run, but after the application object exists, since waiting on
    // the writes needs it.
    if (const QString path = qEnvironmentVariable("LUMORA_STORE_WRITER"); !path.isEmpty())
        return writeForever(path);
    PreferenceStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferencestore.moc"
