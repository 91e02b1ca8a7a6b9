/*
 * Runs the model catalogue against a loopback model server and checks which models it offers,
 * which one it selects, the status it shows and what it learns of a model's abilities. Most tests
 * take one path: a ModelServer listens and is given its answers, a StateFixture is restored with
 * that server's base URL, the list is loaded, and the catalogue and the recorded requests are
 * compared. Answers have to be queued before the load that is to receive them. Two tests need no
 * server and hand bodies straight to modelFactsFromShow and modelFactsFromTags. The time limits in
 * ServerSeam and the open preference stores outlive a single test, so cleanup puts them back.
 */
#include "chatscreenstate.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "modelfacts.h"
#include "modelserverrequest.h"
#include "preferencestore.h"
#include "serverseam.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using loopback::Answer;
using loopback::ModelServer;

namespace {

// The single model offered and selected when a load yields no usable name, both for an empty list
// and for a failure.
const QString kFallback = u"mistral:latest"_s;
// Shown for an HTTP error without a message of its own, as in "500 with a list". The "404" row
// carries a message, and the status quotes that instead.
const QString kOtherStatus = u"Failed to connect to Ollama. Using default model."_s;
// Shown when no valid list could be had: connection refused or broken, time limit passed,
// malformed JSON, or JSON of the wrong shape.
const QString kFailed = u"Using default model (Ollama connection failed)"_s;

QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    // Ends the whole run: the "older list" row expects no facts, so an empty body from a missing
    // file could pass there unnoticed.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// A state whose saved base URL is `endpoint`, restored but not started: the only model-list
// loads are the ones a test makes.
bool restoreWithEndpoint(StateFixture &f, const QString &endpoint) {
    // The endpoint has to be in the store before restore() reads it. jsonString makes it a JSON
    // string, so odd text such as "not a url" still leaves a readable store.
    f.writeStore("{\"ollama_endpoint\":" + ModelServer::jsonString(endpoint) + '}');
    return waitFor(f.state->store()->restore());
}

// What a description says, in a few words: "unread" when it is no description; otherwise
// the capabilities ("unknown", or those known of vision and thinking, "none" when neither),
// then family, parameters, quantization and context length, "-" for what is not given.
QString summary(const std::optional<ModelFacts> &facts) {
    // No facts at all ("unread") is kept apart from facts without capabilities ("unknown").
    if (!facts)
        return u"unread"_s;
    // Vision is put first whatever order the server used, so ["thinking","vision","vision"] comes
    // out as "vision+thinking".
    QStringList can;
    if (facts->vision)
        can.append(u"vision"_s);
    if (facts->thinking)
        can.append(u"thinking"_s);
    const auto given = [](const QString &text) { return text.isEmpty() ? u"-"_s : text; };
    return QStringList{
        facts->capabilitiesKnown ? (can.isEmpty() ? u"none"_s : can.join(u'+')) : u"unknown"_s,
        given(facts->family), given(facts->parameterSize), given(facts->quantization),
        facts->contextLength > 0 ? QString::number(facts->contextLength) : u"-"_s}
        .join(u' ');
}

// A description as the server writes it, its long texts cut short.
QByteArray showBody(const QByteArray &capabilities, const QByteArray &architecture = "llama",
                    const QByteArray &contextLength = "8192") {
    // The capabilities and the context length go in as raw JSON, so a row can pass null, a quoted
    // text or a fraction. Empty capabilities leave the member out altogether. The architecture is
    // also the prefix of the length's key: "qwen3" with "40960" writes
    // "qwen3.context_length":40960, while the family stays "llama".
    return "{\"license\":\"...\",\"modelfile\":\"FROM x\",\"parameters\":\"num_keep 24\","
           "\"template\":\"{{ .Prompt }}\",\"details\":{\"parent_model\":\"\",\"format\":"
           "\"gguf\",\"family\":\"llama\",\"families\":[\"llama\"],\"parameter_size\":\"8.0B\","
           "\"quantization_level\":\"Q4_0\"},\"model_info\":{\"general.architecture\":\"" +
           architecture + "\",\"general.parameter_count\":8030261248,\"" + architecture +
           ".context_length\":" + contextLength + ",\"" + architecture +
           ".embedding_length\":4096}" +
           (capabilities.isEmpty() ? QByteArray() : ",\"capabilities\":" + capabilities) +
           ",\"modified_at\":\"2025-05-10T08:06:48.639712648-07:00\"}";
}

// A port nothing listens on.
quint16 closedPort() {
    // The system picks a free port, and the probe gives it up when it goes out of scope on return,
    // so a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name
// ending in _data, and calls cleanup after each of these runs.
class ModelCatalogueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        // Runs after a failed test too. Without it the limits of 400 or 500 ms set by some tests
        // would carry over to the tests after them.
        ServerSeam::instance().resetLimits();
        PreferenceStore::closeAll();
    }

    // An empty selectedBefore means that no model is chosen before the load. An empty expected
    // status means the load counts as a success, even where the fallback model stands in.
    void answers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("status");

        const auto ok = [](const QByteArray &body) { return ModelServer::jsonAnswer(200, body); };
        // The entry with the empty name is well formed but cannot be chosen, so this body offers
        // just "a" and "b".
        const QByteArray abc =
            "{\"models\":[{\"name\":\"a\"},{\"name\":\"\",\"size\":1},{\"name\":\"b\"}]}";

        // With nothing chosen before, the first model of the list becomes the selected one.
        QTest::newRow("real list") << ok(fixture(u"tags.json"_s)) << QString()
                                   << QStringList{u"deepseek-r1:latest"_s, u"llama3.2:latest"_s}
                                   << u"deepseek-r1:latest"_s << QString();
        QTest::newRow("long list goes out chunked")
            << ModelServer::tagsAnswer(
                   {u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, u"m5"_s, u"m6"_s, u"m7"_s, u"m8"_s})
            << QString()
            << QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, u"m5"_s, u"m6"_s, u"m7"_s, u"m8"_s}
            << u"m1"_s << QString();
        QTest::newRow("empty names left out, chosen one kept")
            << ok(abc) << u"b"_s << QStringList{u"a"_s, u"b"_s} << u"b"_s << QString();
        // "c" is not in the list, so the selection moves to its first entry, "a".
        QTest::newRow("chosen one not offered")
            << ok(abc) << u"c"_s << QStringList{u"a"_s, u"b"_s} << u"a"_s << QString();
        QTest::newRow("duplicates kept, order kept")
            << ok("{\"models\":[{\"name\":\"z\"},{\"name\":\"a\"},{\"name\":\"z\"}]}") << QString()
            << QStringList{u"z"_s, u"a"_s, u"z"_s} << u"z"_s << QString();
        // A server without models is no failure: the fallback is offered, but the status stays
        // empty.
        QTest::newRow("empty list") << ok("{\"models\":[]}") << QString() << QStringList{kFallback}
                                    << kFallback << QString();
        QTest::newRow("only empty names") << ok("{\"models\":[{\"name\":\"\"}]}") << u"x"_s
                                          << QStringList{kFallback} << kFallback << QString();
        // A null or absent list is read as an empty one. Another type in its place, as in "models
        // not a list", fails the load.
        QTest::newRow("models null") << ok("{\"models\":null}") << QString()
                                     << QStringList{kFallback} << kFallback << QString();
        QTest::newRow("models absent")
            << ok("{\"other\":1}") << QString() << QStringList{kFallback} << kFallback << QString();
        // The server's message is appended to the status, and the model chosen before gives way to
        // the fallback although it was "a".
        QTest::newRow("404") << ModelServer::errorAnswer(404, u"not found"_s) << u"a"_s
                             << QStringList{kFallback} << kFallback
                             << u"Failed to connect to Ollama: not found"_s;
        // The HTTP status decides before the body does: the list in it is well formed, yet none of
        // it is offered.
        QTest::newRow("500 with a list") << ModelServer::jsonAnswer(500, abc) << QString()
                                         << QStringList{kFallback} << kFallback << kOtherStatus;
        // One malformed entry fails the whole list, so even the valid "a" is not offered. An empty
        // name, by contrast, is merely left out.
        QTest::newRow("element without name")
            << ok("{\"models\":[{\"name\":\"a\"},{\"model\":\"b\"}]}") << u"a"_s
            << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("number as name") << ok("{\"models\":[{\"name\":7}]}") << QString()
                                        << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("element not an object") << ok("{\"models\":[\"a\"]}") << QString()
                                               << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("models not a list") << ok("{\"models\":{\"name\":\"a\"}}") << QString()
                                           << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("root is a list") << ok("[{\"name\":\"a\"}]") << QString()
                                        << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("not JSON") << ok("Model server is running") << QString()
                                  << QStringList{kFallback} << kFallback << kFailed;
        // The byte 0xFF cannot occur in UTF-8. The load fails rather than offer a name with a
        // replacement character, which the server would not know.
        QTest::newRow("malformed UTF-8") << ok("{\"models\":[{\"name\":\"a\xff\"}]}") << QString()
                                         << QStringList{kFallback} << kFallback << kFailed;
        Answer broken = ModelServer::tagsAnswer({u"a"_s, u"b"_s});
        // Both parts are cut from the old first piece before the assignment replaces it. The break
        // after one piece leaves the client with 20 bytes of the body.
        broken.pieces = {broken.pieces.first().left(20), broken.pieces.first().mid(20)};
        broken.breakAfter = 1;
        QTest::newRow("connection breaks in the body")
            << broken << QString() << QStringList{kFallback} << kFallback << kFailed;
    }

    void answers() {
        QFETCH(Answer, answer);
        QFETCH(QString, selectedBefore);
        QFETCH(QStringList, models);
        QFETCH(QString, selected);
        QFETCH(QString, status);

        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/tags", answer);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        if (!selectedBefore.isEmpty())
            f.state->models()->setSelectedModel(selectedBefore);
        // Attached after the selection is set, so that it counts the signals of the load alone.
        QSignalSpy changed(f.state->models(), &ModelCatalogue::availableModelsChanged);

        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->availableModels(), models);
        QCOMPARE(f.state->models()->selectedModel(), selected);
        QCOMPARE(f.state->models()->status(), status);
        // The list is replaced in one step: success and failure alike announce it once, with no
        // passing empty list in between.
        QCOMPARE(changed.count(), 1);
    }

    // What is read of a model's description, whatever the server writes.
    void descriptionFacts_data() {
        // The expected facts are written in the form summary() gives: capabilities, family,
        // parameters, quantization, context length.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("facts");

        QTest::newRow("sees images")
            << showBody("[\"completion\",\"vision\"]") << u"vision llama 8.0B Q4_0 8192"_s;
        QTest::newRow("thinks") << showBody("[\"completion\",\"tools\",\"thinking\"]", "qwen3",
                                            "40960")
                                << u"thinking llama 8.0B Q4_0 40960"_s;
        QTest::newRow("does both, repeated") << showBody("[\"thinking\",\"vision\",\"vision\"]")
                                             << u"vision+thinking llama 8.0B Q4_0 8192"_s;
        // A list that names neither ability, or is empty, is still an answer: "none" says the
        // model can do neither, "unknown" that the server did not tell.
        QTest::newRow("neither") << showBody("[\"completion\"]") << u"none llama 8.0B Q4_0 8192"_s;
        QTest::newRow("empty list") << showBody("[]") << u"none llama 8.0B Q4_0 8192"_s;
        // Servers before capabilities were listed: what the model is, not what it can do.
        QTest::newRow("capabilities absent") << showBody({}) << u"unknown llama 8.0B Q4_0 8192"_s;
        QTest::newRow("capabilities null") << showBody("null") << u"unknown llama 8.0B Q4_0 8192"_s;
        QTest::newRow("capabilities a text")
            << showBody("\"vision\"") << u"unknown llama 8.0B Q4_0 8192"_s;
        // Entries are judged one by one: those that are not texts are skipped and the valid
        // "vision" after them still counts. The objects and lists are not searched for names
        // inside them.
        QTest::newRow("entries of other types passed over")
            << showBody("[1,null,{\"vision\":true},[\"thinking\"],\"vision\"]")
            << u"vision llama 8.0B Q4_0 8192"_s;
        // Neither the capital letter nor the trailing space is forgiven. The list itself was
        // readable, so the result is "none" and not "unknown".
        QTest::newRow("names compare exactly")
            << showBody("[\"Vision\",\"thinking \"]") << u"none llama 8.0B Q4_0 8192"_s;
        // The length is looked up under the model's own architecture, here "qwen3.context_length".
        // The 8192 stored for "llama" is not taken in its place.
        QTest::newRow("context length of another architecture")
            << QByteArray("{\"model_info\":{\"general.architecture\":\"qwen3\","
                          "\"llama.context_length\":8192}}")
            << u"unknown - - - -"_s;
        // A quoted number is not converted. The length counts as not given, and the other facts of
        // the same description are kept.
        QTest::newRow("context length a text")
            << showBody("[]", "llama", "\"8192\"") << u"none llama 8.0B Q4_0 -"_s;
        QTest::newRow("context length negative")
            << showBody("[]", "llama", "-1") << u"none llama 8.0B Q4_0 -"_s;
        // Not rounded to 8192: a length that is no whole number counts as not given.
        QTest::newRow("context length a fraction")
            << showBody("[]", "llama", "8192.5") << u"none llama 8.0B Q4_0 -"_s;
        // 99999999999999 does not fit an int and is held at the largest one, 2147483647, instead
        // of wrapping round to some other number.
        QTest::newRow("context length past an int")
            << showBody("[]", "llama", "99999999999999") << u"none llama 8.0B Q4_0 2147483647"_s;
        // The body does hold ".context_length":8192, the key an empty prefix would lead to. An
        // empty architecture must not find it.
        QTest::newRow("architecture empty") << showBody("[]", "") << u"none llama 8.0B Q4_0 -"_s;
        // Each member of the wrong type is treated as absent. The body is still a JSON object, so
        // this is a description without facts, not an unread one.
        QTest::newRow("members of other types")
            << QByteArray("{\"details\":[\"llama\"],\"model_info\":{\"general.architecture\":5},"
                          "\"capabilities\":{\"0\":\"vision\"}}")
            << u"unknown - - - -"_s;
        QTest::newRow("detail texts of other types")
            << QByteArray("{\"details\":{\"family\":1,\"parameter_size\":null,"
                          "\"quantization_level\":[]},\"model_info\":[]}")
            << u"unknown - - - -"_s;
        // When a member is repeated the later one replaces the earlier: the result is "thinking",
        // not both abilities together.
        QTest::newRow("last of repeated members")
            << QByteArray("{\"capabilities\":[\"vision\"],\"capabilities\":[\"thinking\"]}")
            << u"thinking - - - -"_s;
        // An error body is an object too, so by itself it reads as a description that says
        // nothing. Telling it from a real one is left to the HTTP status.
        QTest::newRow("error body")
            << QByteArray("{\"error\":\"model 'x' not found\"}") << u"unknown - - - -"_s;
        // The capabilities come after 100000 arrays nested in one another and must still be found,
        // so neither the call stack nor a nesting limit may stop the reading.
        QTest::newRow("deep nesting read without recursion")
            << "{\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') +
                   ",\"capabilities\":[\"vision\"]}"
            << u"vision - - - -"_s;
        // The same depth without the closing brackets is malformed JSON, which has to end as
        // "unread" and not in a crash.
        QTest::newRow("deep nesting unclosed")
            << "{\"x\":" + QByteArray(100000, '[') << u"unread"_s;
        QTest::newRow("not JSON") << QByteArray("404 page not found") << u"unread"_s;
        QTest::newRow("empty") << QByteArray() << u"unread"_s;
        // Only an object at the root is a description; the one inside this list is not looked at.
        QTest::newRow("root a list")
            << QByteArray("[{\"capabilities\":[\"vision\"]}]") << u"unread"_s;
    }

    void descriptionFacts() {
        QFETCH(QByteArray, body);
        QFETCH(QString, facts);
        // Comparing one line of text shows all the facts of a failing row at once.
        QCOMPARE(summary(modelFactsFromShow(body)), facts);
    }

    // Newer servers list the capabilities with each model; older ones do not.
    void listFacts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("facts");

        // Models listed without capabilities get no entry at all, rather than an entry marked
        // "unknown". The catalogue can thus tell which models it still has to ask about.
        QTest::newRow("older list") << fixture(u"tags.json"_s) << QStringList();
        // "b" is given no description and so is missing from the result. For "a" only the
        // capabilities are given, and its other values are the test server's defaults.
        QTest::newRow("newer list")
            << ModelServer::tagsAnswer({u"a"_s, u"b"_s, u"c"_s},
                                       {{u"a"_s, {{u"completion"_s, u"vision"_s}}},
                                        {u"c"_s, {{u"thinking"_s}, "qwen3", "8B", "Q8_0", 40960}}})
                   .pieces.first()
            << QStringList{u"a: vision llama 7.6B Q4_K_M 131072"_s,
                           u"c: thinking qwen3 8B Q8_0 40960"_s};
        // Just "d" has both a name and capabilities. The bad entries before it are skipped without
        // spoiling the rest, unlike in the list of names, where one of them fails the load. Its
        // context length is a text and counts as not given.
        QTest::newRow("entries without a name or of other types")
            << QByteArray("{\"models\":[{\"capabilities\":[\"vision\"]},7,{\"name\":\"\","
                          "\"capabilities\":[]},{\"name\":\"d\",\"capabilities\":[],"
                          "\"details\":{\"context_length\":\"big\"}}]}")
            << QStringList{u"d: none - - - -"_s};
        QTest::newRow("not a list") << QByteArray("{\"models\":{\"name\":\"a\"}}") << QStringList();
    }

    void listFacts() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, facts);
        const QHash<QString, ModelFacts> read = modelFactsFromTags(body);
        QStringList seen;
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            seen.append(it.key() + u": "_s + summary(*it));
        // A QHash has no fixed order, so the lines are sorted before they are compared.
        seen.sort();
        QCOMPARE(seen, facts);
    }

    // A list with the capabilities: the marks and the chosen model's details come with it, and
    // no model is described on its own.
    void capabilitiesInTheList() {
        ModelServer server;
        QVERIFY(server.listen());
        // "plain:1b" gets no description below, so the list names it without capabilities and a
        // request to describe it finds nothing.
        server.setModels({u"seer:latest"_s, u"thinker:8b"_s, u"plain:1b"_s});
        server.describe(u"seer:latest"_s,
                        {{u"completion"_s, u"vision"_s}, "gemma3", "4.3B", "Q4_K_M", 131072});
        server.describe(u"thinker:8b"_s,
                        {{u"completion"_s, u"thinking"_s}, "qwen3", "8.2B", "Q4_K_M", 40960});
        server.setCapabilitiesInList(true);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        ModelCatalogue &models = *f.state->models();

        QVERIFY(loadModels(models));
        // Both marks are there as soon as the load ends, with no wait for a description.
        QCOMPARE(models.visionModels(), QStringList{u"seer:latest"_s});
        QCOMPARE(models.thinkingModels(), QStringList{u"thinker:8b"_s});
        QVERIFY(models.selectedCanSee());
        QVERIFY(!models.selectedCanThink());
        QCOMPARE(models.selectedFamily(), u"gemma3"_s);
        QCOMPARE(models.selectedParameterSize(), u"4.3B"_s);
        QCOMPARE(models.selectedQuantization(), u"Q4_K_M"_s);
        QCOMPARE(models.selectedContextLength(), 131072);

        QSignalSpy facts(&models, &ModelCatalogue::selectedFactsChanged);
        models.setSelectedModel(u"thinker:8b"_s);
        // Abilities, family, sizes and context length all change with the model, but they are
        // announced together in one signal.
        QCOMPARE(facts.count(), 1);
        QVERIFY(models.selectedCanThink());
        QVERIFY(models.thinkLevelsAccepted());
        QVERIFY(!models.selectedCanSee());
        QCOMPARE(models.selectedContextLength(), 40960);
        // A model the list names without capabilities is asked about.
        QSignalSpy ended(&models, &ModelCatalogue::describeEnded);
        models.setSelectedModel(u"plain:1b"_s);
        // The description ends even when the server has none to give, so waiting for the signal
        // works for failures too.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        // The total for the whole test: the two models whose capabilities came with the list
        // caused no request.
        QCOMPARE(server.requestsFor("/api/show").size(), 1);
        QVERIFY(!models.selectedHasDetails());
        // Zero stands for a context length that is not known.
        QCOMPARE(models.selectedContextLength(), 0);
    }

    // Without them in the list, each model chosen is described once per server and list.
    void describedOncePerModelAndServer() {
        ModelServer server;
        QVERIFY(server.listen());
        server.setModels({u"seer:latest"_s, u"thinker:8b"_s});
        server.describe(u"seer:latest"_s,
                        {{u"completion"_s, u"vision"_s}, "gemma3", "4.3B", "Q4_K_M", 131072});
        server.describe(u"thinker:8b"_s,
                        {{u"completion"_s, u"thinking"_s}, "qwen3", "8.2B", "Q4_K_M", 40960});
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        ModelCatalogue &models = *f.state->models();
        QSignalSpy ended(&models, &ModelCatalogue::describeEnded);
        // Gives the bodies of the description requests in the order they reached the first server.
        // The second server further down keeps its own record.
        const auto described = [&] {
            QStringList asked;
            for (const loopback::RecordedRequest &r : server.requestsFor("/api/show"))
                asked.append(QString::fromUtf8(r.body));
            return asked;
        };

        QVERIFY(loadModels(models));
        // The description starts by itself after the load and ends later, so it has to be waited
        // for separately.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QCOMPARE(described(), QStringList{u"{\"model\":\"seer:latest\"}"_s});
        const loopback::RecordedRequest asked = server.requestsFor("/api/show").first();
        QCOMPARE(asked.method, QByteArray("POST"));
        QCOMPARE(asked.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(models.visionModels(), QStringList{u"seer:latest"_s});
        QVERIFY(models.thinkingModels().isEmpty()); // not described yet
        QVERIFY(models.selectedCanSee());

        models.setSelectedModel(u"thinker:8b"_s);
        // Checked before the answer can arrive: the details of the former model must not be shown
        // for the new one in the meantime.
        QVERIFY(!models.selectedHasDetails());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 10000);
        QVERIFY(models.selectedCanThink());
        QCOMPARE(models.thinkingModels(), QStringList{u"thinker:8b"_s});
        models.setSelectedModel(u"seer:latest"_s);
        models.setSelectedModel(u"thinker:8b"_s);
        // Both models are known by now, so switching between them asks nothing. A request sent
        // late would still be caught by the count of 3 further down.
        QCOMPARE(described().size(), 2);

        // The list loaded again: what was known is asked again.
        QVERIFY(loadModels(models));
        // The marks are dropped with the old list, before the new description has come.
        QVERIFY(models.visionModels().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 3, 10000);
        // One more, not two: only the selected model is described again, although "seer:latest"
        // was forgotten as well.
        QCOMPARE(described().size(), 3);
        QCOMPARE(described().last(), u"{\"model\":\"thinker:8b\"}"_s);
        QVERIFY(models.selectedCanThink());

        // Another server: nothing of the former one is kept, and the new one is asked.
        ModelServer other;
        QVERIFY(other.listen());
        other.setModels({u"thinker:8b"_s});
        f.state->settings()->setEndpoint(other.baseUrl());
        // Changing the endpoint is enough to drop the marks; this is checked before anything is
        // loaded from the new server.
        QVERIFY(!models.selectedCanThink());
        QVERIFY(models.thinkingModels().isEmpty());
        QVERIFY(loadModels(models));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 4, 10000);
        QCOMPARE(other.requestsFor("/api/show").size(), 1);
        // The former server gets no further request after the change.
        QCOMPARE(described().size(), 3);
        QVERIFY(!models.selectedHasDetails()); // the other server does not know it
    }

    // A description that cannot be had leaves no marks, and the list as it was.
    void descriptionFails_data() {
        QTest::addColumn<Answer>("answer");
        // The capabilities stand at the very start, so a reader that kept just the beginning of an
        // oversized body would wrongly find them.
        const auto huge = [](qsizetype size) {
            QByteArray body = "{\"capabilities\":[\"vision\",\"thinking\"],\"license\":\"";
            body += QByteArray(size, 'l') + "\"}";
            Answer answer = ModelServer::jsonAnswer(200, body);
            // A chunked answer has no Content-Length, so its size shows only while the body is
            // arriving.
            answer.chunked = true;
            answer.pieces.clear();
            for (qsizetype at = 0; at < body.size(); at += 256 * 1024)
                answer.pieces.append(body.mid(at, 256 * 1024));
            return answer;
        };
        QTest::newRow("404") << ModelServer::errorAnswer(404, u"model 'm' not found"_s);
        // A usable description under an error status must be ignored, as a model list is.
        QTest::newRow("500 with a description")
            << ModelServer::jsonAnswer(500, showBody("[\"vision\"]"));
        QTest::newRow("not JSON") << ModelServer::jsonAnswer(200, "404 page not found");
        // The exchange succeeds and the JSON is valid, yet without capabilities there is still
        // nothing to mark.
        QTest::newRow("capabilities absent") << ModelServer::jsonAnswer(200, "{\"license\":\"\"}");
        QTest::newRow("deep nesting")
            << ModelServer::jsonAnswer(200, "{\"capabilities\":" + QByteArray(100000, '['));
        QTest::newRow("over 8 MiB") << huge(9 * 1024 * 1024);
        Answer slow = ModelServer::jsonAnswer(200, showBody("[\"vision\"]"));
        // Four times the 500 ms the test allows, so the limit has passed before the head arrives.
        slow.headDelay = std::chrono::milliseconds(2000);
        QTest::newRow("late") << slow;
        // A body this small stays below 256 KiB and is thus a single piece, so first() in the next
        // line is the whole of it.
        Answer trickle = huge(1024);
        trickle.pieces = {trickle.pieces.first().left(20), trickle.pieces.first().mid(20)};
        // The head and the first 20 bytes come in time and the rest after the limit: a started
        // body must not lift the limit.
        trickle.pace = std::chrono::milliseconds(2000);
        QTest::newRow("body late") << trickle;
        Answer broken = ModelServer::jsonAnswer(200, showBody("[\"vision\"]"));
        broken.chunked = true;
        broken.pieces = {broken.pieces.first().left(40), broken.pieces.first().mid(40)};
        broken.breakAfter = 1;
        QTest::newRow("connection breaks") << broken;
    }

    void descriptionFails() {
        QFETCH(Answer, answer);
        // The limit for the model list governs descriptions as well, which is what makes the two
        // late rows fail.
        ServerSeam::instance().setModelListLimit(std::chrono::milliseconds(500));
        ModelServer server;
        QVERIFY(server.listen());
        server.setModels({u"m"_s, u"n"_s});
        // Queued once, for "m", which is first in the list and so the one described after the
        // load. The later request for "n" gets the server's ordinary reply.
        server.enqueue("/api/show", answer);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        ModelCatalogue &models = *f.state->models();
        QSignalSpy ended(&models, &ModelCatalogue::describeEnded);
        QSignalSpy changed(&models, &ModelCatalogue::selectedFactsChanged);

        QVERIFY(loadModels(models));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QCOMPARE(models.availableModels(), (QStringList{u"m"_s, u"n"_s}));
        QCOMPARE(models.selectedModel(), u"m"_s);
        // A failed description does not touch the status, which speaks of the list alone.
        QCOMPARE(models.status(), QString());
        QVERIFY(models.visionModels().isEmpty());
        QVERIFY(models.thinkingModels().isEmpty());
        QVERIFY(!models.selectedCanSee());
        QVERIFY(!models.selectedCanThink());
        // Nothing was known before and nothing is known after the failure, so no change is
        // announced.
        QCOMPARE(changed.count(), 0);
        // Not asked again until the list is loaded again.
        models.setSelectedModel(u"n"_s);
        models.setSelectedModel(u"m"_s);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 10000);
        // One request for "m" and one for "n". Returning to "m" does not ask again, as its failure
        // is remembered.
        QCOMPARE(server.requestsFor("/api/show").size(), 2);
    }

    // A refusal of the server about thinking holds for its model until the list is loaded again.
    void thinkingRefused() {
        ModelServer server;
        QVERIFY(server.listen());
        server.setModels({u"thinker:8b"_s, u"other:8b"_s});
        server.describe(u"thinker:8b"_s, {{u"thinking"_s}});
        server.describe(u"other:8b"_s, {{u"thinking"_s}});
        server.setCapabilitiesInList(true);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        ModelCatalogue &models = *f.state->models();
        QVERIFY(loadModels(models));
        QVERIFY(models.selectedCanThink());
        QVERIFY(models.thinkLevelsAccepted());

        // With true the server refuses only the levels: the model can still think, but no level
        // may be chosen. With false it refuses thinking itself.
        models.thinkingRefused(u"thinker:8b"_s, true);
        QVERIFY(models.selectedCanThink());
        QVERIFY(!models.thinkLevelsAccepted());
        models.thinkingRefused(u"thinker:8b"_s, false);
        QVERIFY(!models.selectedCanThink());
        models.thinkingRefused(u"thinker:8b"_s, true); // the wider refusal stays
        QVERIFY(!models.selectedCanThink());
        // The refusals do not take the mark away: the list of thinking models still holds both,
        // here in alphabetical and not in server order.
        QCOMPARE(models.thinkingModels(), (QStringList{u"other:8b"_s, u"thinker:8b"_s}));

        models.setSelectedModel(u"other:8b"_s);
        // The refusal belongs to "thinker:8b" alone and leaves other models as they were.
        QVERIFY(models.selectedCanThink());
        QVERIFY(models.thinkLevelsAccepted());

        // A new load clears what was refused, so both thinking and its levels are open again for
        // the same model.
        QVERIFY(loadModels(models));
        models.setSelectedModel(u"thinker:8b"_s);
        QVERIFY(models.selectedCanThink());
        QVERIFY(models.thinkLevelsAccepted());
    }

    void unreachableServer() {
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, u"http://127.0.0.1:%1"_s.arg(closedPort())));
        // Chosen beforehand to show that a failed load replaces even a model the user picked.
        f.state->models()->setSelectedModel(u"chosen"_s);
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->availableModels(), QStringList{kFallback});
        QCOMPARE(f.state->models()->selectedModel(), kFallback);
        QCOMPARE(f.state->models()->status(), kFailed);
    }

    void baseUrlThatIsNoUrl() {
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, u"not a url"_s));
        QVERIFY(loadModels(*f.state->models()));
        // The load still ends and reports the same status as a failed connection, so a caller
        // waiting for its end is not left hanging.
        QCOMPARE(f.state->models()->status(), kFailed);
    }

    // The limit covers the whole exchange: a head in time with a body that is late fails too.
    void wholeExchangeLimit_data() {
        QTest::addColumn<int>("headDelayMs");
        QTest::addColumn<int>("bodyPaceMs");
        QTest::addColumn<QString>("status");
        QTest::newRow("head late") << 1500 << 0 << kFailed;
        // The head arrives at once and the second piece 1500 ms later, past the 400 ms allowed. A
        // limit that covered the head alone would let this pass.
        QTest::newRow("body late") << 0 << 1500 << kFailed;
        QTest::newRow("both in time") << 50 << 50 << QString();
    }

    void wholeExchangeLimit() {
        QFETCH(int, headDelayMs);
        QFETCH(int, bodyPaceMs);
        QFETCH(QString, status);
        // Set before the load starts. The late rows exceed it by more than a second, and the
        // timely row stays well below it.
        ServerSeam::instance().setModelListLimit(std::chrono::milliseconds(400));
        ModelServer server;
        QVERIFY(server.listen());
        Answer answer = ModelServer::tagsAnswer({u"a"_s});
        // Copied first, because the next line replaces the pieces it comes from.
        const QByteArray body = answer.pieces.first();
        answer.pieces = {body.left(10), body.mid(10)};
        answer.headDelay = std::chrono::milliseconds(headDelayMs);
        answer.pace = std::chrono::milliseconds(bodyPaceMs);
        server.enqueue("/api/tags", answer);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->status(), status);
    }

    void requestIsAPlainGet_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("base URL") << QString() << QByteArray("/api/tags");
        // Exactly one "/" between the base URL and the path.
        QTest::newRow("base URL ending in a slash") << u"/"_s << QByteArray("/api/tags");
        // The path of the base URL stays in front, so a server behind a proxy path can be reached.
        QTest::newRow("base URL with a path") << u"/proxy"_s << QByteArray("/proxy/api/tags");
    }

    void requestIsAPlainGet() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, target);
        ModelServer server;
        QVERIFY(server.listen());
        // Queued under the expected target, so a request to another path would not get this list
        // and the check of the models would fail as well.
        server.enqueue(target, ModelServer::tagsAnswer({u"a"_s}));
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl() + suffix));
        QVERIFY(loadModels(*f.state->models()));
        // Counted as soon as the load ends: the list gives no capabilities, so a request to
        // describe "a" comes after it.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().target, target);
        QCOMPARE(f.state->models()->availableModels(), QStringList{u"a"_s});
        const loopback::RecordedRequest &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, target);
        QVERIFY(request.body.isEmpty());
        // The port is part of the header because it is not the default port of HTTP.
        QCOMPARE(request.header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
        QCOMPARE(request.header("User-Agent"), appUserAgent());
        QVERIFY(request.header("Authorization").isEmpty());
    }

    // Nothing cancels a load: each applies its own answer and the last to finish decides.
    void overlappingLoadsEachApply() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = ModelServer::tagsAnswer({u"slow"_s});
        slow.headDelay = std::chrono::milliseconds(400);
        server.enqueue("/api/tags", slow);
        server.enqueue("/api/tags", ModelServer::tagsAnswer({u"fast"_s}));
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        QStringList seen;
        // Records the list at each change, since the final state alone would not show that the
        // fast answer was applied too.
        connect(f.state->models(), &ModelCatalogue::availableModelsChanged, this,
                [&] { seen.append(f.state->models()->availableModels().join(u',')); });

        QSignalSpy loaded(f.state->models(), &ModelCatalogue::loaded);
        f.state->models()->load();
        // The first request has to reach the server before the second load starts, or the second
        // could be given the slow answer from the queue.
        QTRY_COMPARE(server.requests().size(), 1);
        f.state->models()->load();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        // In the order of the answers, not of the loads: the load started first finishes last and
        // replaces the newer list.
        QCOMPARE(seen, (QStringList{u"fast"_s, u"slow"_s}));
        QCOMPARE(f.state->models()->selectedModel(), u"slow"_s);
    }

    void nothingAppliedOnceTheStateIsGone() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = ModelServer::tagsAnswer({u"late"_s});
        slow.headDelay = std::chrono::milliseconds(200);
        server.enqueue("/api/tags", slow);
        // Held by pointer so that the whole state can be destroyed while its load is still
        // running.
        auto f = std::make_unique<StateFixture>();
        QVERIFY(restoreWithEndpoint(*f, server.baseUrl()));
        f->state->models()->load();
        // Without this wait the state could be gone before the request was sent, and there would
        // be no late answer to test.
        QTRY_COMPARE(server.requests().size(), 1);
        f.reset();
        // The answer comes to a load whose catalogue is gone.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().first().answered, 10000);
        // Gives the event loop time to deliver the answer on the client's side. Nothing is
        // compared: the test passes if nothing reaches for the destroyed catalogue.
        QTest::qWait(50);
    }
};

// Supplies main() with the application object that sockets and timers need. The class is declared
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(ModelCatalogueTest)
#include "tst_modelcatalogue.moc"
