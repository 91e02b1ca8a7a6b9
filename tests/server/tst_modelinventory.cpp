#include "modelinventory.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

} // namespace

class ModelInventoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The Models sheet's lines for each entry of a model list: what the server told, nothing
    // for what it left out or gave in another type.
    void installed_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("captured list")
            << fixture(u"tags.json"_s) << QStringList{u"deepseek-r1:latest"_s, u"llama3.2:latest"_s}
            << QStringList{u"4.7 GB · qwen2 · 7.6B · Q4_K_M"_s,
                           u"2.0 GB · llama · 3.2B · Q4_K_M"_s};
        QTest::newRow("capabilities of a newer server")
            << QByteArray("{\"models\":[{\"name\":\"llava\",\"size\":4700000000,"
                          "\"capabilities\":[\"completion\",\"vision\",7,\"tools\"]}]}")
            << QStringList{u"llava"_s} << QStringList{u"4.7 GB · vision, tools"_s};
        QTest::newRow("members absent or of other types")
            << QByteArray("{\"models\":[{\"name\":\"bare\"},{\"name\":\"odd\",\"size\":\"big\","
                          "\"details\":[],\"capabilities\":\"vision\",\"modified_at\":3}]}")
            << QStringList{u"bare"_s, u"odd"_s} << QStringList{QString(), QString()};
        QTest::newRow("empty names left out")
            << QByteArray("{\"models\":[{\"name\":\"\"},{\"name\":\"a\",\"details\":"
                          "{\"family\":\"gemma3\"}}]}")
            << QStringList{u"a"_s} << QStringList{u"gemma3"_s};
        QTest::newRow("no models")
            << QByteArray("{\"models\":null}") << QStringList{} << QStringList{};
    }

    void installed() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);

        const auto models = installedModelsFromTags(body);
        QVERIFY(models);
        QStringList gotNames;
        QStringList gotLines;
        for (const InstalledModel &model : *models) {
            gotNames.append(model.name);
            gotLines.append(installedModelText(model));
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotLines, lines);
    }

    void capturedListTimes() {
        const auto models = installedModelsFromTags(fixture(u"tags.json"_s));
        QVERIFY(models);
        // Nanoseconds and an offset, as the server writes them.
        QCOMPARE(models->first().modifiedAt.toUTC(),
                 QDateTime(QDate(2025, 5, 10), QTime(15, 6, 48, 639), Qt::UTC));
        const QDateTime now = models->first().modifiedAt.addDays(3);
        QCOMPARE(changedText(models->first().modifiedAt, now), u"changed 3 days ago"_s);
        QCOMPARE(changedText(QDateTime(), now), QString());
    }

    void loaded_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");

        const QDateTime now = QDateTime::currentDateTime();
        const QString soon = now.addSecs(60).toOffsetFromUtc(0).toString(Qt::ISODateWithMs);
        const QString until = now.addSecs(60).toLocalTime().toString(u"HH:mm"_s);
        const bool sameDay = now.addSecs(60).date() == now.date();

        QTest::newRow("fully on the GPU")
            << (u"{\"models\":[{\"name\":\"mistral:latest\",\"size\":5137025024,"
                "\"size_vram\":5137025024,\"expires_at\":\"%1\",\"context_length\":4096}]}"_s.arg(
                    soon))
                   .toUtf8()
            << QStringList{u"mistral:latest"_s}
            << QStringList{u"5.1 GB · 100% on the GPU · context 4096"_s +
                           (sameDay ? u" · until "_s + until : QString())};
        QTest::newRow("partly on the CPU, older server without context length")
            << QByteArray("{\"models\":[{\"name\":\"big\",\"size\":10000000000,"
                          "\"size_vram\":6000000000}]}")
            << QStringList{u"big"_s} << QStringList{u"10.0 GB · 60% on the GPU"_s};
        QTest::newRow("on the CPU alone")
            << QByteArray("{\"models\":[{\"name\":\"cpu\",\"size\":2000000000}]}")
            << QStringList{u"cpu"_s} << QStringList{u"2.0 GB · on the CPU"_s};
        QTest::newRow("kept loaded for ever")
            << QByteArray("{\"models\":[{\"name\":\"kept\",\"expires_at\":"
                          "\"2318-08-22T10:00:00.123456789Z\"}]}")
            << QStringList{u"kept"_s} << QStringList{u"kept loaded"_s};
        QTest::newRow("nothing loaded")
            << QByteArray("{\"models\":[]}") << QStringList{} << QStringList{};
    }

    void loaded() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);

        const auto models = loadedModelsFromPs(body);
        QVERIFY(models);
        QStringList gotNames;
        QStringList gotLines;
        for (const LoadedModel &model : *models) {
            gotNames.append(model.name);
            gotLines.append(loadedModelText(model, QDateTime::currentDateTime()));
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotLines, lines);
    }

    void capturedLoadedModels() {
        const auto models = loadedModelsFromPs(fixture(u"ps.json"_s));
        QVERIFY(models);
        QCOMPARE(models->size(), 1);
        QCOMPARE(models->first().name, u"mistral:latest"_s);
        QCOMPARE(models->first().sizeVram, 5137025024);
        QCOMPARE(models->first().expiresAt.toUTC(),
                 QDateTime(QDate(2024, 6, 4), QTime(21, 38, 31, 837), Qt::UTC));
        QCOMPARE(models->first().contextLength, 0);
    }

    // Bodies that are no list of models: the sheet says the list could not be read.
    void notLists_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("Ollama is running");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("models not a list") << QByteArray("{\"models\":{}}");
        QTest::newRow("an element without a name") << QByteArray("{\"models\":[{\"size\":1}]}");
        QTest::newRow("a name of another type") << QByteArray("{\"models\":[{\"name\":1}]}");
    }

    void notLists() {
        QFETCH(QByteArray, body);
        QVERIFY(!installedModelsFromTags(body));
        QVERIFY(!loadedModelsFromPs(body));
    }

    void version_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("version");

        QTest::newRow("captured") << fixture(u"version.json"_s) << u"0.5.1"_s;
        QTest::newRow("absent") << QByteArray("{}") << QString();
        QTest::newRow("empty") << QByteArray("{\"version\":\" \"}") << QString();
        QTest::newRow("a number") << QByteArray("{\"version\":12}") << QString();
        QTest::newRow("not JSON") << QByteArray("0.12.6") << QString();
    }

    void version() {
        QFETCH(QByteArray, body);
        QFETCH(QString, version);
        QCOMPARE(serverVersionFrom(body).value_or(QString()), version);
    }
};

QTEST_GUILESS_MAIN(ModelInventoryTest)
#include "tst_modelinventory.moc"
