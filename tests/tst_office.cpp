// The office's shared ledger: the connection text, and the ledger, the number sequence and the
// outbox against a real PostgreSQL server the test starts itself.
#include "app/LedgerPlaceBox.h"
#include "app/PreferencesDialog.h"
#include "app/ServerSetupDialog.h"
#include "invoice/InvoiceFile.h"
#include "ledger/EntryJson.h"
#include "ledger/IssueLedger.h"
#include "ledger/IssuedInvoicesWindow.h"
#include "ledger/LedgerCopy.h"
#include "ledger/LedgerCsv.h"
#include "ledger/LedgerLocation.h"
#include "ledger/LedgerOutbox.h"
#include "ledger/LedgerRoles.h"
#include "ledger/LedgerSchema.h"
#include "ledger/LedgerSqlSearch.h"
#include "ledger/LedgerStore.h"
#include "ledger/NumberSequence.h"
#include "ledger/PostgresTarget.h"
#include "ledger/RecordingPlace.h"
#include "ledger/SearchFolding.h"
#include "ledger/ServerLedger.h"
#include "ledger/SharedLedger.h"
#include "ledger/SharedNumberHook.h"
#include "sections/FreelancePreferences.h"
#include "sections/SharedNumbers.h"
#include "support/LedgerEntries.h"
#include "support/LedgerIndex.h"
#include "support/OlderLedgers.h"
#include "support/SeikyuRun.h"
#include "support/ServerFixture.h"
#include "support/SqliteFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <future>

using namespace Qt::StringLiterals;

using namespace seikyu;
using seikyu::test::indexOf;
using seikyu::test::issue;
using seikyu::test::LedgerIndex;
using seikyu::test::ResumeAtEnd;
using seikyu::test::runSeikyu;
using seikyu::test::seikyuBinary;
using seikyu::test::TestDatabase;
using test::child;

namespace {

/// The helper role of this executable: takes `count` numbers from the server's sequence and
/// records an issue under each, printing the numbers one a line.
int takeNumbers(const QString &connection, int count, const QString &tag)
{
    ServerReport report;
    std::unique_ptr<LedgerStore> store = openServerLedger(connection, &report);
    if (!store) {
        std::fprintf(stderr, "open: %s %s\n", qPrintable(report.message), qPrintable(report.detail));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const Result<NumberProposal> number =
            takeSharedNumber(store->database(), DefaultNumberPattern, QDate(2026, 12, 7));
        QString error = number.message();
        if (!number || !store->record(issue(tag, i, number->text))) {
            std::fprintf(stderr, "take %d: %s\n", i, qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(number->text));
    }
    return 0;
}

/// Rows for a ledger in a SQLite file and on the server, at each of `schemas` (0: the current one).
void onFileAndServer(const char *column, const QList<int> &schemas)
{
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<int>(column);
    for (const int schema : schemas) {
        for (const bool onServer : {true, false})
            QTest::addRow("%s, schema %d", onServer ? "server" : "sqlite", schema) << onServer << schema;
    }
}

} // namespace

class OfficeTest : public QObject
{
    Q_OBJECT

    test::ServerFixture server{u"ledger"_s};

private Q_SLOTS:
    void initTestCase() { server.start(); }

    // ---- pure rules -------------------------------------------------------------------------

    void connectionTexts_data()
    {
        for (const char *column : {"text", "host", "dbname", "user", "password", "options"})
            QTest::addColumn<QString>(column);
        QTest::addColumn<int>("port");
        const auto row = [](const char *name, const char *text, const char *host, int port, const char *dbname,
                            const char *user = "", const char *password = "", const char *options = "") {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(host) << QString::fromUtf8(dbname)
                                << QString::fromUtf8(user) << QString::fromUtf8(password) << QString::fromUtf8(options)
                                << port;
        };
        row("keywords", "host=db.office port=5432 dbname=seikyu user=taro", "db.office", 5432, "seikyu", "taro");
        row("quoted and escaped", "dbname='請求 書' user = 'o\\'neil' sslmode=require", "", -1, "請求 書", "o'neil", "",
            "sslmode=require");
        row("socket folder", "host=/run/postgresql dbname=seikyu", "/run/postgresql", -1, "seikyu");
        row("uri", "postgresql://taro@db.office/seikyu", "db.office", -1, "seikyu", "taro");
        row("uri with everything",
            "postgres://ta%20ro:p%40ss@db.office:6543/sei%2Fkyu?sslmode=verify-full&application_name=a+b", "db.office",
            6543, "sei/kyu", "ta ro", "p@ss", "sslmode=verify-full;application_name='a b'");
        row("uri socket", "postgresql://%2Fvar%2Frun%2Fpostgresql/seikyu", "/var/run/postgresql", -1, "seikyu");
        row("uri ipv6", "postgresql://[::1]:5433/seikyu", "::1", 5433, "seikyu");
        row("uri host in query", "postgresql:///seikyu?host=/tmp/pg&port=7000", "/tmp/pg", 7000, "seikyu");
        row("service", "service=office", "", -1, "", "", "", "service=office");
    }
    void connectionTexts()
    {
        QFETCH(QString, text);
        const Result<PostgresTarget> target = parsePostgresTarget(text);
        QVERIFY2(target, qPrintable(target.message()));
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, dbname);
        QFETCH(QString, options);
        QCOMPARE(std::tuple(target->host, target->port, target->dbname), std::tuple(host, port, dbname));
        QTEST(target->user, "user");
        QTEST(target->password, "password");
        QCOMPARE(target->connectOptions(), options);
        QVERIFY(!target->display().contains(u"password"_s));
        // What is shown reads back to the same place.
        const Result<PostgresTarget> shown = parsePostgresTarget(target->display());
        QVERIFY(target->display().isEmpty() || shown);
        if (shown)
            QCOMPARE(std::tuple(shown->host, shown->dbname, shown->connectOptions()),
                     std::tuple(host, dbname, options));
    }

    void badConnectionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "   ";
        QTest::newRow("unknown keyword") << "host=a colour=blue";
        QTest::newRow("no value") << "host";
        QTest::newRow("open quote") << "dbname='seikyu";
        QTest::newRow("port not a number") << "port=fifty";
        QTest::newRow("port zero") << "port=0";
        QTest::newRow("port too large") << "postgresql://a:70000/b";
        QTest::newRow("other scheme") << "mysql://a/b";
        QTest::newRow("semicolon") << "options='-c a=1;b'";
        QTest::newRow("sslmode") << "host=a sslmode=bogus";
    }
    void badConnectionTexts()
    {
        QFETCH(QString, text);
        const Result<PostgresTarget> refused = parsePostgresTarget(text);
        QVERIFY(!refused && !refused.message().isEmpty());
        QCOMPARE(refused.fault().kind, FaultKind::BadInput);
    }

    void serverErrorsAreNamed_data()
    {
        // Texts as libpq and the server gave them (English, and Japanese where the catalogues are).
        QTest::addColumn<QString>("text");
        QTest::addColumn<ServerProblem>("problem");
        QTest::addColumn<QString>("denied"); // kind and name
        const auto row = [](const char *name, const QByteArray &text, ServerProblem problem, const char *denied = "") {
            QTest::newRow(name) << QString::fromUtf8(text) << problem << QString::fromUtf8(denied);
        };
        // How libpq begins a failed connection's message, over TCP and over the socket, in either language.
        const QByteArray tcp = "connection to server at \"127.0.0.1\", port 55431 failed: ";
        const QByteArray tcpJa = "\"127.0.0.1\"、ポート55431のサーバーへの接続に失敗しました: ";
        const QByteArray socket = "connection to server on socket \"/tmp/x/.s.PGSQL.55431\" failed: ";
        const QByteArray socketJa = "ソケット\"/tmp/x/.s.PGSQL.55432\"のサーバーへの接続に失敗しました: ";
        using enum ServerProblem;
        row("password", tcp + "FATAL:  password authentication failed for user \"postgres\"", WrongPassword);
        row("password ja", tcpJa + "FATAL:  ユーザー\"postgres\"のパスワード認証に失敗しました", WrongPassword);
        row("no password", tcpJa + "fe_sendauth: no password supplied", WrongPassword);
        row("no role ja", socketJa + "FATAL:  ロール\"nobody\"は存在しません", WrongPassword);
        row("no database", socket + "FATAL:  database \"nosuch\" does not exist", NoSuchDatabase);
        row("no database ja", "FATAL:  データベース\"nosuch\"は存在しません", NoSuchDatabase);
        row("no connect right",
            socket +
                "FATAL:  permission denied for database \"closed\"\nDETAIL:  User does not have CONNECT privilege.",
            PermissionDenied, "database closed");
        row("no connect right ja",
            "FATAL:  データベース\"closed\"へのアクセスが拒否されました\nDETAIL:  ユーザーはCONNECT権限を持ちません。",
            PermissionDenied, "database closed");
        row("table", "ERROR:  permission denied for table ledger_meta\n(42501)", PermissionDenied, "table ledger_meta");
        row("table ja", "ERROR:  テーブル ledger_meta へのアクセスが拒否されました\n(42501)", PermissionDenied,
            "table ledger_meta");
        row("function ja", "ERROR:  関数 next_number へのアクセスが拒否されました\n(42501)", PermissionDenied,
            "function next_number");
        row("schema", "ERROR:  permission denied for schema public\nLINE 1: CREATE TABLE t (a int)\n    ^\n(42501)",
            PermissionDenied, "schema public");
        row("no tls", tcp + "server does not support SSL, but SSL was required", Tls);
        row("no tls ja", tcpJa + "サーバーはSSLをサポートしていませんが、SSLが要求されました", Tls);
        row("no root certificate ja",
            "ルート証明書ファイル\"/tmp/x/none.crt\"が存在しません。\n"
            "ファイルを用意するかサーバー証明書の検証を無効にするようにsslmodeを変更してください",
            Tls);
        row("certificate", tcp + "SSL error: certificate verify failed", Tls);
        row("host name", tcp + "server certificate for \"wronghost.example\" does not match host name \"127.0.0.1\"",
            Tls);
        row("no hba entry",
            "FATAL:  no pg_hba.conf entry for host \"10.0.0.5\", user \"taro\", database \"seikyu\", SSL off", Other);
        row("bad sslmode", "invalid sslmode value: \"bogus\"", BadText);
        row("bad sslmode ja", "sslmode の値が不正: \"bogus\"", BadText);
        row("silent", tcp + "timeout expired", NoServer);
        row("silent ja", socketJa + "タイムアウト期間が過ぎました", NoServer);
        row("refused ja",
            tcpJa + "接続を拒否されました\n\tサーバーはそのホスト上で稼働していてTCP/IP接続を受け付けていますか?",
            NoServer);
        row("unknown host",
            "could not translate host name \"nosuchhost.invalid\" to address: Name or service not known", NoServer);
        row("read only", "ERROR:  cannot execute INSERT in a read-only transaction\n(25006)", Other);
        row("a key like a state",
            "ERROR:  duplicate key value violates unique constraint \"k\"\nDETAIL:  Key (id)=(12345) already "
            "exists.\n(23505)",
            Other);
        row("other language", "Verbindung zum Server fehlgeschlagen: Zeitüberschreitung", None);
    }
    void serverErrorsAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(ServerProblem, problem);
        QFETCH(QString, denied);
        QCOMPARE(classifyServerError(text), problem);
        const DeniedObject object = deniedObject(text);
        QCOMPARE(QString(object.kind + u' ' + object.name).trimmed(), denied);
    }

    void theLedgerIsWhereThePreferenceOrTheEnvironmentSays()
    {
        // (preference, its server, the environment's) → where, which server, from the environment
        const auto chosen = [](const char *preference, const char *saved, const char *environment) {
            const LedgerLocation where = chooseLedgerLocation(preference, saved, environment);
            return std::tuple(where.place, where.server, where.fromEnvironment);
        };
        QCOMPARE(chosen("", "", ""), std::tuple(LedgerPlace::Local, QString(), false));
        QCOMPARE(chosen("server", "dbname=a", ""), std::tuple(LedgerPlace::Shared, QString("dbname=a"), false));
        QCOMPARE(std::get<0>(chosen("server", "  ", "")), LedgerPlace::Local);
        QCOMPARE(chosen("local", "", "postgresql://x/y"),
                 std::tuple(LedgerPlace::Shared, QString("postgresql://x/y"), true));
        // A connection text that keeps a password is refused: neither kept nor tested.
        QSettings().remove(u"ledger"_s);
        LedgerPlaceBox box;
        box.findChild<QRadioButton *>(u"ledgerServer"_s)->setChecked(true);
        box.findChild<QLineEdit *>(u"ledgerConnection"_s)->setText(u"postgresql://taro:secret@127.0.0.1:1/seikyu"_s);
        box.findChild<QPushButton *>(u"ledgerTest"_s)->click();
        const QString said = box.findChild<QLabel *>(u"ledgerResult"_s)->text();
        QVERIFY2(said.contains(LedgerPlaceBox::tr("Nothing was tested.")), qPrintable(said));
        QCOMPARE(QSettings().value(u"ledger/server"_s).toString(), QString());
        QCOMPARE(ledgerLocation(QSettings()).place, LedgerPlace::Local);
    }

    void waitingEntriesRoundTrip()
    {
        LedgerEntry entry = issue(u"株式会社\"引用\""_s, 9007199254740993LL, u"2026-0001"_s);
        entry.taxes = {{10, 1000, 100, false}, {8, 500, 40, true}};
        entry.withholding = 1021;
        entry.dueDate = QDate(2027, 1, 31);
        entry.recordedAt = QDateTime(QDate(2026, 12, 7), QTime(1, 2, 3, 4), Qt::UTC);
        entry.issuedByUser = u"taro"_s;
        entry.issuedByHost = u"desk2"_s;
        entry.origin = u"outbox:1"_s;
        entry.document = DocumentKind::Receipt;
        entry.acknowledges = 12;
        entry.acknowledgesOrigin = u"outbox:0"_s;
        const std::optional<LedgerEntry> back = entryFromJson(entryToJson(entry));
        QVERIFY(back);
        QCOMPARE(canonicalBytes(*back), canonicalBytes(entry));
        QCOMPARE(std::tuple(back->issuedByUser, back->issuedByHost, back->origin, back->acknowledgesOrigin),
                 std::tuple(entry.issuedByUser, entry.issuedByHost, entry.origin, entry.acknowledgesOrigin));
        // Kept by an older version, which knew invoices only.
        QCOMPARE(entryFromJson(R"({"kind":"issue","amount":"5"})")->document, DocumentKind::Invoice);
        for (const char *damaged : {"[1]", R"({"kind":"gift"})", "not json"})
            QVERIFY2(!entryFromJson(damaged), damaged);
        QCOMPARE(waitingText(0), QString());
        QVERIFY(waitingText(3).contains(u'3'));
    }

    // ---- against the server -----------------------------------------------------------------

    void schemaIsSetUpInAnEmptyDatabaseItsEntriesNeverChanged()
    {
        REQUIRE_SERVER(server);
        const TestDatabase made = server.freshDatabase();
        const QString &connection = made.connection, &database = made.name;
        ServerReport report = testServerLedger(connection);
        QCOMPARE(std::pair(report.problem, report.schemaVersion), std::pair(ServerProblem::None, 0));

        std::unique_ptr<LedgerStore> store = openServerLedger(connection, &report);
        QVERIFY2(store, qPrintable(report.message + u' ' + report.detail));
        QCOMPARE(store->schemaVersion(), CurrentSchemaVersion);
        const auto first = store->record(issue(u"ＡＢＣ商事"_s, 11000));
        QVERIFY(first && store->recordPayment(first->id, QDate(2026, 12, 20), 11000));
        QCOMPARE(std::tuple(first->id, first->issuedByUser, first->issuedByHost),
                 std::tuple(qint64(1), recordingUserName(), recordingHostName()));
        const std::optional<LedgerEntry> again = store->entry(1);
        QVERIFY(again);
        QCOMPARE(std::pair(again->customerFolded, again->issuedByUser), std::pair(u"abc商事"_s, recordingUserName()));
        const LedgerIndex copied = indexOf(*store);
        QCOMPARE(std::pair(copied.size(), copied.paid(copied.at(0))), std::pair(1, qint64(11000)));
        report = testServerLedger(connection);
        QCOMPARE(std::tuple(report.problem, report.schemaVersion, report.entries),
                 std::tuple(ServerProblem::None, CurrentSchemaVersion, qint64(2)));

        for (const QString &statement : {u"UPDATE ledger_entries SET amount = 1"_s, u"DELETE FROM ledger_entries"_s,
                                         u"DELETE FROM ledger_entries WHERE id = 2"_s, u"TRUNCATE ledger_entries"_s}) {
            QString error;
            QVERIFY2(!server->sql(database, statement, &error), qPrintable(statement));
            QVERIFY2(error.contains(u"never changed or deleted"_s), qPrintable(error));
        }
        QCOMPARE(server->value(database, u"SELECT sum(amount) FROM ledger_entries"_s), u"22000"_s);
        QVERIFY(store->verify(QString()).value().isEmpty());

        // The database's owner can drop the guards; a deleted newest entry is then reported by
        // every computer that had seen it, each by its own anchor: one recorded it, one read it.
        QTemporaryDir here, there;
        store->setAnchor(here.filePath(u"anchor.json"_s), u"office"_s);
        const auto newest = store->record(issue(u"丙"_s, 300));
        QVERIFY(newest);
        std::unique_ptr<LedgerStore> other = openServerLedger(connection);
        other->setAnchor(there.filePath(u"anchor.json"_s), u"office"_s);
        other->noteHead();
        QVERIFY(server->sql(database, QStringLiteral("DROP TRIGGER ledger_entries_append_only ON ledger_entries; "
                                                     "DELETE FROM ledger_entries WHERE id = 3")));
        const ChainProblem unguarded{ChainProblem::Kind::TriggerMissing, 0, u"ledger_entries_append_only"_s};
        for (LedgerStore *client : {store.get(), other.get()})
            QCOMPARE(client->verify(QString()).value(),
                     (QList<ChainProblem>{{ChainProblem::Kind::AnchorLost, 3, newest->hash}, unguarded}));
        // Recording goes on, and what was seen stays reported.
        QVERIFY(other->record(issue(u"丁"_s, 400)));
        QCOMPARE(store->verify(QString()).value(),
                 (QList<ChainProblem>{{ChainProblem::Kind::AnchorChanged, 3, newest->hash}, unguarded}));
    }

    void olderSchemasAreMigrated_data() { onFileAndServer("version", {1, 4}); }
    void olderSchemasAreMigrated()
    {
        // An issue, its reissue and a payment as the first Seikyu with a ledger left them, and as schema
        // 4 did, which kept who recorded each and what searches derive beside the hashed facts.
        QFETCH(bool, onServer);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data/Seikyu/Seikyu/ledger.sqlite"_s);
        const QString dataHome = dir.filePath(u"data"_s);
        const auto seikyu = [&](const QStringList &arguments) {
            return runSeikyu(arguments, {{u"XDG_DATA_HOME"_s, dataHome}});
        };
        TestDatabase database;
        // Runs statements past the append-only guards, as the database's owner may.
        std::function<bool(const QStringList &)> rewrite;
        if (onServer) {
            REQUIRE_SERVER(server);
            database = server.freshDatabase();
            rewrite = [&](const QStringList &statements) {
                return server->sql(database.name, statements.join(u";\n"_s));
            };
            QVERIFY(rewrite(test::olderLedger(postgresDialect(), version, test::firstFormChain())));
            QCOMPARE(testServerLedger(database.connection).schemaVersion, version);
        } else {
            // Where there is no ledger, reading makes none: it is empty and whole.
            QCOMPARE(seikyu({u"--ledger"_s, u"--verify"_s}).exitCode, 0);
            QVERIFY(!QFileInfo::exists(path));
            rewrite = [&](const QStringList &statements) { return test::onSqliteFile(path, statements).isEmpty(); };
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(rewrite(test::olderLedger(sqliteDialect(), version, test::firstFormChain())));
            // Read as it is, through an up-to-date copy, and left as the older Seikyu wrote it.
            const QByteArray older = test::readAll(path);
            const test::SeikyuRun listed = seikyu({u"--ledger"_s});
            QVERIFY2(listed.exitCode == 0 && listed.out.contains(u"ＡＢＣ商店"_s), qPrintable(listed.out + listed.err));
            QCOMPARE(seikyu({u"--ledger"_s, u"--verify"_s}).exitCode, 0);
            QCOMPARE(test::readAll(path), older);
        }
        const auto open = [&] {
            return onServer ? openServerLedger(database.connection) : LedgerStore::openSqlite(path).value_or(nullptr);
        };
        std::unique_ptr<LedgerStore> store = open();
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), CurrentSchemaVersion);
        QVERIFY(store->verify(dir.path()).value().isEmpty()); // nothing recorded changed
        // Re-anchored once: a seal over every column of the entries before it, told once.
        const QList<LedgerEntry> entries = store->entries().value();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.at(3).kind, EntryKind::Seal);
        QCOMPARE(std::pair(entries.at(1).invoiceId, entries.at(2).invoiceId), std::pair(qint64(1), qint64(1)));
        QCOMPARE(entries.at(0).customerFolded, u"abc商店"_s);
        if (!onServer) {
            QCOMPARE(store->takeSeal()->id, 4);
            QVERIFY(!store->takeSeal() && !open()->takeSeal());
        }
        // The payment finds its invoice through the reissue; the number is found as folded by the migration.
        for (const LedgerFilter &filter : {LedgerFilter{}, LedgerFilter{.customer = u"abc"_s, .number = u"inv-9"_s}}) {
            const LedgerPage page = searchLedger(store->database(), filter, LedgerSlice{}).value();
            QCOMPARE(page.rows.size(), 2);
            QCOMPARE(page.paid, (QList<qint64>{2000, 2000}));
        }
        // Still append-only, and new entries continue the chain.
        QVERIFY(!rewrite({u"DELETE FROM ledger_entries"_s}));
        QCOMPARE(store->record(issue(u"次"_s, 1))->id, 5);
        QVERIFY(store->verify(dir.path()).value().isEmpty());
        // What the older entries' hashes leave out is the seal's to cover.
        QVERIFY(rewrite((onServer ? postgresDialect() : sqliteDialect()).dropAppendOnlyGuards +
                        QStringList{version == 4 ? u"UPDATE ledger_entries SET issued_by_host = 'x' WHERE id = 1"_s
                                                 : u"UPDATE ledger_entries SET invoice_id = 7 WHERE id = 3"_s}));
        const QList<ChainProblem> problems = store->verify(dir.path()).value();
        QVERIFY(problems.contains(ChainProblem{ChainProblem::Kind::SealBroken, 4, {}}));
        for (const ChainProblem &problem : problems) // on the server, the guards' absence too
            QVERIFY(problem.kind == ChainProblem::Kind::SealBroken ||
                    (onServer && problem.kind == ChainProblem::Kind::TriggerMissing));
    }

    void numbersTakenAtOnceAreDistinctWithoutGaps()
    {
        REQUIRE_SERVER(server);
        const QString connection = server.freshDatabase().connection;
        QVERIFY(openServerLedger(connection)); // set up once, so the helpers only record
        const int processes = 6;
        const int each = 25;
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int i = 0; i < processes; ++i) {
            auto helper = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"SEIKYU_NUMBER_TAKER"_s, u"%1|%2|taker%3"_s.arg(connection).arg(each).arg(i));
            helper->setProcessEnvironment(environment);
            helper->start(QApplication::applicationFilePath(), {});
            helpers.push_back(std::move(helper));
        }
        QStringList numbers;
        for (auto &helper : helpers) {
            QVERIFY(helper->waitForFinished(120000));
            QVERIFY2(helper->exitCode() == 0, helper->readAllStandardError().constData());
            numbers += QString::fromUtf8(helper->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(numbers.size(), processes * each);
        QSet<QString> expected;
        for (int n = 1; n <= processes * each; ++n)
            expected.insert(u"2026-%1"_s.arg(n, 4, 10, QChar(u'0')));
        QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()), expected);

        std::unique_ptr<LedgerStore> store = openServerLedger(connection);
        QVERIFY(store);
        QCOMPARE(store->entries().value().size(), processes * each);
        QVERIFY(store->verify(QString()).value().isEmpty());
        // A new year counts from one again; a pattern without the year goes on in its own sequence.
        const auto taken = [&](const QString &pattern, const QDate &date) {
            return takeSharedNumber(store->database(), pattern, date).value_or(NumberProposal()).text;
        };
        QCOMPARE(taken(DefaultNumberPattern, QDate(2027, 1, 4)), u"2027-0001"_s);
        QCOMPARE(taken(u"INV-{000}"_s, QDate(2026, 1, 4)), u"INV-001"_s);
    }

    void aNumberTypedByHandIsCheckedAgainstTheLedger()
    {
        REQUIRE_SERVER(server);
        std::unique_ptr<LedgerStore> store = server.freshLedger();
        QVERIFY(store);
        const auto typed = store->record(issue(u"株式会社A"_s, 1000, u"2026-0002"_s));
        QVERIFY(typed);
        const std::optional<LedgerEntry> holder =
            holderOfNumber(store->database(), u"2026-0002"_s, u"株式会社B"_s).value();
        QVERIFY(holder);
        QCOMPARE(holder->id, typed->id);
        QCOMPARE(holder->customer, u"株式会社A"_s);
        const QString refusal = numberTakenText(u"2026-0002"_s, *holder);
        QVERIFY(refusal.contains(u"株式会社A"_s) && refusal.contains(QString::number(typed->id)));
        // The same invoice issued again keeps its number; an unused number is free.
        QVERIFY(!holderOfNumber(store->database(), u"2026-0002"_s, u"株式会社A"_s).value());
        QVERIFY(!holderOfNumber(store->database(), u"2026-0003"_s, u"株式会社B"_s).value());
        // An invoice without a customer yet is another invoice too.
        QVERIFY(holderOfNumber(store->database(), u"2026-0002"_s, QString()).value());
        // The sequence passes over the number typed by hand.
        QStringList taken;
        for (int i = 0; i < 3; ++i)
            taken.append(takeSharedNumber(store->database(), DefaultNumberPattern, QDate(2026, 5, 1)).value().text);
        QCOMPARE(taken, (QStringList{u"2026-0001"_s, u"2026-0003"_s, u"2026-0004"_s}));
        // A voided invoice keeps its number too.
        QVERIFY(store->recordVoid(typed->id, u"間違い"_s));
        QVERIFY(holderOfNumber(store->database(), u"2026-0002"_s, u"株式会社B"_s).value());
    }

    void outboxSurvivesAServerStoppedMidBatch()
    {
        REQUIRE_SERVER(server);
        const QString connection = server.freshDatabase().connection;
        QTemporaryDir folder;
        const QString outboxFile = folder.filePath(u"outbox.sqlite"_s);
        const int total = 400;
        {
            std::unique_ptr<LedgerOutbox> away = LedgerOutbox::open(outboxFile).value();
            for (int i = 0; i < total; ++i)
                QVERIFY(away->add(issue(u"待ち%1"_s.arg(i), 100 + i)));
        } // as if Seikyu were killed: only the file remains
        std::unique_ptr<LedgerOutbox> outbox = LedgerOutbox::open(outboxFile).value();
        QVERIFY(outbox);
        QCOMPARE(outbox->count(), total);
        // One entry reached the server before a crash kept it from leaving the outbox.
        std::unique_ptr<LedgerStore> store = openServerLedger(connection);
        QVERIFY(store && store->record(outbox->waiting().at(0)));

        // The server goes away in the middle of sending.
        QProcess stopping;
        server->stopInBackground(stopping);
        const OutboxSending first = outbox->send(*store);
        QVERIFY(stopping.waitForFinished(60000) && first.sent < total);
        QCOMPARE(first.waiting, total - first.sent);
        QVERIFY(!first.error.isEmpty());
        store.reset();

        QVERIFY(server->start());
        SharedLedger shared(connection, std::move(outbox));
        const OutboxSending second = shared.sendWaiting();
        QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
        QCOMPARE(std::pair(second.waiting, shared.waitingCount()), std::pair(0, 0));

        store = openServerLedger(connection);
        QVERIFY(store);
        const QList<LedgerEntry> entries = store->entries().value();
        QSet<QString> customers;
        for (const LedgerEntry &entry : entries)
            customers.insert(entry.customer);
        // Nothing twice, nothing lost, in the order they waited.
        QCOMPARE(std::pair(entries.size(), customers.size()), std::pair(qsizetype(total), qsizetype(total)));
        QCOMPARE(std::pair(entries.at(0).customer, entries.at(1).customer), std::pair(u"待ち0"_s, u"待ち1"_s));
        QVERIFY(store->verify(QString()).value().isEmpty());
    }

    void aNumberTypedWhileAwayIsReportedWhenSent()
    {
        REQUIRE_SERVER(server);
        std::unique_ptr<LedgerStore> store = server.freshLedger();
        QVERIFY(store && store->record(issue(u"先客"_s, 10, u"2026-0010"_s)));
        QTemporaryDir folder;
        std::unique_ptr<LedgerOutbox> outbox = LedgerOutbox::open(folder.filePath(u"o.sqlite"_s)).value();
        QVERIFY(outbox->add(issue(u"後客"_s, 20, u"2026-0010"_s)));
        const OutboxSending sending = outbox->send(*store);
        QCOMPARE(sending.sent, 1);
        QCOMPARE(sending.numberClashes.size(), 1);
        QVERIFY(sending.numberClashes.at(0).contains(u"先客"_s));
        // Recorded as it happened, hiding neither: both owed, each naming the other, and Verify says so.
        const QList<LedgerEntry> entries = store->entries().value();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).refersTo, 0);
        const LedgerPage found = searchLedger(store->database(), LedgerFilter(), LedgerSlice{}).value();
        QCOMPARE(found.totals.count, 2);
        QCOMPARE(found.totals.outstanding, 30);
        for (const IssuedInvoice &row : found.rows) {
            QVERIFY(!row.superseded);
            QCOMPARE(row.clashesWith, entries.at(row.issue.id == entries.at(0).id ? 1 : 0).id);
            QVERIFY(ledgerRowCells(row, 0).at(9).contains(QString::number(row.clashesWith)));
        }
        const QList<ChainProblem> problems = store->check(QString(), QString()).value().problems;
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.at(0).kind, ChainProblem::Kind::NumberClash);
        QCOMPARE(std::pair(problems.at(0).otherEntryId, problems.at(0).entryId),
                 std::pair(entries.at(0).id, entries.at(1).id));
    }

    void twoMonthlyInvoicesOfOneMonthAreNeverBothRecordedUnseen()
    {
        // Two computers issue a statement of one customer's month at the same moment: one is refused,
        // or, checked in the same instant, both are recorded as they went out and Verify names them.
        REQUIRE_SERVER(server);
        if (seikyuBinary().isEmpty())
            QSKIP("SEIKYU_BINARY names no seikyu binary");
        TestDatabase made;
        std::unique_ptr<LedgerStore> store = server.freshLedger(&made);
        QVERIFY(store);
        QTemporaryDir folder;
        const auto statementFile = [&](const QString &number, int month) {
            QJsonObject file =
                QJsonDocument::fromJson(
                    test::invoiceBytes(u"千代田商事"_s, 2200, number, u"2026-%1-28"_s.arg(month, 2, 10, QChar(u'0'))))
                    .object();
            file.insert(InvoiceFileKey::Statement,
                        QJsonObject{{u"from"_s, u"2026-%1-01"_s.arg(month, 2, 10, QChar(u'0'))},
                                    {u"to"_s, u"2026-%1-28"_s.arg(month, 2, 10, QChar(u'0'))},
                                    {u"previous"_s, 0},
                                    {u"paid"_s, 0},
                                    {u"slips"_s, QJsonArray{u"D-%1"_s.arg(month)}}});
            return test::writeFile(folder.filePath(number + u".seikyu"_s), QJsonDocument(file).toJson());
        };
        int both = 0;
        for (const int month : {9, 10, 11}) {
            const auto exportPdf = [&](const QString &number) {
                return std::async(std::launch::async, [&, number, file = statementFile(number, month)] {
                    return runSeikyu({u"--export-pdf"_s, folder.filePath(number + u".pdf"_s), file},
                                     {{u"XDG_DATA_HOME"_s, folder.filePath(u"data-"_s + number)},
                                      {u"SEIKYU_LEDGER"_s, made.connection}});
                });
            };
            std::future<test::SeikyuRun> first = exportPdf(u"S%1-A"_s.arg(month));
            std::future<test::SeikyuRun> second = exportPdf(u"S%1-B"_s.arg(month));
            const test::SeikyuRun runs[] = {first.get(), second.get()};
            QStringList recorded; // this month's statements in the ledger, in the order recorded
            for (const LedgerEntry &entry : store->entries().value()) {
                if (entry.invoiceDate.month() == month)
                    recorded.append(entry.number);
            }
            const int exported = int(std::count_if(std::begin(runs), std::end(runs),
                                                   [](const test::SeikyuRun &run) { return run.exitCode == 0; }));
            QCOMPARE(recorded.size(), exported);
            // Refused, a run names the statement recorded; both recorded, the later one is named to be told
            // (in the language of the test's locale, so by its number).
            const QString named = u"No. "_s + recorded.constLast();
            const bool told = std::any_of(std::begin(runs), std::end(runs), [&](const test::SeikyuRun &run) {
                return (recorded.size() == 2 || run.exitCode == 1) && run.err.contains(named);
            });
            QVERIFY2(told, qPrintable(runs[0].err + runs[1].err));
            if (recorded.size() == 2)
                ++both;
        }
        QList<ChainProblem> overlaps = store->check(QString(), QString()).value().problems;
        overlaps.removeIf(
            [](const ChainProblem &problem) { return problem.kind != ChainProblem::Kind::StatementOverlap; });
        QCOMPARE(overlaps.size(), both);
    }

    void aBatchIsRecordedButForANumberHeldUnlessAReissue()
    {
        // A batch on the command line records each PDF with its one entry, as one export does; the
        // invoice whose number another invoice holds is refused, naming it, unless a reissue.
        REQUIRE_SERVER(server);
        if (seikyuBinary().isEmpty())
            QSKIP("SEIKYU_BINARY names no seikyu binary");
        TestDatabase made;
        std::unique_ptr<LedgerStore> store = server.freshLedger(&made);
        QVERIFY(store);
        const auto held = store->record(issue(u"株式会社B"_s, 33000, u"2026-0002"_s));
        QVERIFY(held);
        QTemporaryDir folder;
        const QDir out(folder.filePath(u"out"_s));
        QStringList files;
        for (int n = 1; n <= 3; ++n)
            files.append(
                test::writeFile(folder.filePath(u"S-%1.seikyu"_s.arg(n)),
                                test::invoiceBytes(u"顧客%1"_s.arg(n), 1100 * n, u"S-%1"_s.arg(n), u"2026-03-10"_s)));
        const QString file = test::writeFile(
            folder.filePath(u"a.seikyu"_s), test::invoiceBytes(u"株式会社A"_s, 11000, u"2026-0002"_s, u"2026-12-07"_s));
        const auto exportPdf = [&](const QStringList &arguments) {
            return runSeikyu(QStringList{u"--export-pdf"_s, out.path()} + arguments,
                             {{u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s)}, {u"SEIKYU_LEDGER"_s, made.connection}});
        };
        const test::SeikyuRun refused = exportPdf(files + QStringList{file});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.count(u'\n'), 1);
        QVERIFY2(refused.err.contains(u"株式会社B"_s) && refused.err.contains(QString::number(held->id)),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(out.filePath(u"a.pdf"_s)));
        QList<LedgerEntry> entries = store->entries().value();
        QCOMPARE(entries.size(), 4);
        for (const LedgerEntry &entry : entries.mid(1))
            QCOMPARE(entry.pdfSha256, test::sha256Hex(test::readAll(out.filePath(entry.number + u".pdf"_s))));
        QCOMPARE(exportPdf({u"--reissue"_s, file}).exitCode, 0);
        entries = store->entries().value();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(std::pair(entries.at(4).kind, entries.at(4).refersTo), std::pair(EntryKind::Issue, held->id));
    }

    void aNumberNotUsedIsGivenBackOrRecordedUnused()
    {
        REQUIRE_SERVER(server);
        const QString connection = server.freshDatabase().connection;
        QTemporaryDir folder;
        SharedLedger shared(connection, LedgerOutbox::open(folder.filePath(u"o.sqlite"_s)).value());
        const QDate day(2026, 12, 7);
        // A number typed while away goes to the ledger before the sequence counts on, and is passed over.
        QVERIFY(shared.outbox().add(issue(u"乙"_s, 1, u"2026-0001"_s)));
        const NumberProposal first = shared.takeNumber(DefaultNumberPattern, day).value();
        QCOMPARE(first.text, u"2026-0002"_s);
        const NumberProposal second = shared.takeNumber(DefaultNumberPattern, day).value();
        // One taken before the last stays taken and is recorded with why; the last one goes back.
        shared.release(first, u"取消"_s);
        QCOMPARE(shared.peekNumber(DefaultNumberPattern, day)->text, u"2026-0004"_s);
        shared.release(second, u"取消"_s);
        QCOMPARE(shared.peekNumber(DefaultNumberPattern, day)->text, second.text);
        std::unique_ptr<LedgerStore> store = openServerLedger(connection);
        QVERIFY(store);
        const QList<LedgerEntry> entries = store->entries().value();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).kind, EntryKind::Unused);
        QCOMPARE(std::pair(entries.at(1).number, entries.at(1).note), std::pair(first.text, u"取消"_s));
        // The listing and its CSV show it; an issued number is never given back.
        const LedgerPage found = searchLedger(store->database(), LedgerFilter(), LedgerSlice{}).value();
        QCOMPARE(found.unused.size(), 1);
        QVERIFY(QString::fromUtf8(ledgerCsv(found)).contains(first.text + u",,,,,,,"_s));
        const NumberProposal issued = shared.takeNumber(DefaultNumberPattern, day).value();
        QVERIFY(shared.record(issue(u"甲"_s, 1, issued.text)).entry);
        shared.release(issued, u"取消"_s);
        QCOMPARE(store->entries().value().size(), 3);
        QVERIFY(store->verify(QString()).value().isEmpty());
    }

    void localLedgerIsCopiedOnce()
    {
        REQUIRE_SERVER(server);
        QTemporaryDir folder;
        std::unique_ptr<LedgerStore> local =
            LedgerStore::openSqlite(folder.filePath(u"ledger.sqlite"_s)).value_or(nullptr);
        QVERIFY(local);
        const auto a = local->record(issue(u"A社"_s, 1000, u"L-1"_s));
        const auto b = local->record(issue(u"B社"_s, 2000, u"L-2"_s));
        QVERIFY(a && b);
        LedgerEntry correction = issue(u"A社"_s, 1100, u"L-1"_s);
        correction.reissue = true;
        const auto reissue = local->record(correction);
        QVERIFY(reissue && reissue->refersTo == a->id && local->recordPayment(a->id, QDate(2026, 12, 10), 400));
        QVERIFY(local->recordVoid(b->id, u"重複"_s));

        std::unique_ptr<LedgerStore> shared = server.freshLedger();
        QVERIFY(shared);
        // Someone else's entry is there already, so the copies get other ids.
        QVERIFY(shared->record(issue(u"同僚の客"_s, 5)));

        const LedgerCopying first = copyLedger(*local, *shared);
        QVERIFY2(first.complete, qPrintable(first.error));
        QCOMPARE(std::pair(first.copied, first.alreadyThere), std::pair(5, 0));
        const LedgerCopying second = copyLedger(*local, *shared);
        QVERIFY(second.complete);
        QCOMPARE(std::pair(second.copied, second.alreadyThere), std::pair(0, 5));

        const QList<LedgerEntry> entries = shared->entries().value();
        QCOMPARE(entries.size(), 6);
        QVERIFY(shared->verify(QString()).value().isEmpty());
        const LedgerIndex index = indexOf(*shared);
        const int positionOfA = index.positionOfIssue(entries.at(3).id); // the reissue of A
        QVERIFY(positionOfA >= 0);
        QCOMPARE(index.paid(index.at(positionOfA)), 400);
        QVERIFY(index.at(index.positionOfIssue(entries.at(2).id)).voided);
        QCOMPARE(entries.at(1).recordedAt, a->recordedAt);
    }

    void problemsAreToldAsSuch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ServerProblem>("problem");
        QTest::addColumn<QStringList>("words"); // what the message names
        if (!server.available()) {
            QTest::newRow("no server") << QString() << ServerProblem::None << QStringList(); // skipped
            return;
        }
        // A ledger of the superuser's, an empty database, one of other things, a ledger a newer
        // Seikyu set up (all made by the test), and a role that was granted nothing.
        const auto row = [](const char *name, const QString &text, ServerProblem problem, const QStringList &words) {
            QTest::newRow(name) << text << problem << words;
        };
        const QString clerk = test::ServerFixture::asRole(server->socketConnection(u"rights"_s), u"clerk"_s);
        const QString tcp = server->tcpConnection(u"rights_empty"_s, u"postgres"_s) + u"?passfile="_s;
        using enum ServerProblem;
        row("role without rights", clerk, PermissionDenied, {"clerk", "ledger_meta"});
        row("role without rights, empty database", QString(clerk).replace(u"rights"_s, u"rights_empty"_s),
            PermissionDenied, {"clerk", "public"});
        row("tls required", server->tcpConnection(u"rights"_s, u"postgres"_s, u"seikyu-test"_s) + u"?sslmode=require"_s,
            Tls, {"TLS"});
        row("bad sslmode", server->socketConnection(u"rights"_s) + u" sslmode=bogus"_s, BadText, {"bogus", "sslmode"});
        row("wrong password", server->tcpConnection(u"rights"_s, u"postgres"_s, u"wrong"_s), WrongPassword,
            {"password"});
        // Over TCP the server asks for the password, which only libpq's password file supplies.
        row("password file", tcp + server->socketFolder() + u"/pgpass"_s, None, {});
        row("no password file", tcp + server->socketFolder() + u"/none"_s, WrongPassword, {"password"});
        row("no database", server->socketConnection(u"no_such_ledger"_s), NoSuchDatabase, {"database"});
        row("nothing listens", u"host=%1 port=5999 dbname=x"_s.arg(server->socketFolder()), NoServer, {"answers"});
        row("silent server", server->tcpConnection(u"rights"_s, u"postgres"_s) + u"?connect_timeout=2"_s, NoServer,
            {"answers"});
        row("a database of other things", server->socketConnection(u"rights_other"_s), NotLedger, {"other data"});
        row("a ledger a newer Seikyu set up", server->socketConnection(u"rights_newer"_s), NewerSchema, {"newer"});
    }
    void problemsAreToldAsSuch()
    {
        QFETCH(QString, text);
        QFETCH(ServerProblem, problem);
        QFETCH(QStringList, words);
        REQUIRE_SERVER(server);
        if (server->value(u"rights"_s, u"SELECT 1"_s) != u"1"_s) {
            for (const char *name : {"rights", "rights_empty", "rights_other", "rights_newer"})
                QVERIFY(server->createDatabase(QString::fromLatin1(name)));
            QVERIFY(openServerLedger(server->socketConnection(u"rights"_s)));
            QVERIFY(server->sql(u"rights_other"_s, u"CREATE TABLE customers (name text)"_s));
            QVERIFY(openServerLedger(server->socketConnection(u"rights_newer"_s)));
            QVERIFY(server->sql(
                u"rights_newer"_s,
                u"UPDATE ledger_meta SET value = '%1' WHERE key = 'schema_version'"_s.arg(CurrentSchemaVersion + 1)));
            QVERIFY(server.createRole(u"clerk"_s));
            const QString passfile =
                test::writeFile(server->socketFolder() + u"/pgpass"_s,
                                u"127.0.0.1:%1:*:postgres:seikyu-test\n"_s.arg(server->port()).toUtf8());
            QFile(passfile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        const bool silent = QTest::currentDataTag() == "silent server"_L1;
        // A server whose processes are all stopped takes the connection in and then says nothing.
        if (silent)
            QVERIFY(server->silence());
        ResumeAtEnd resume{server.server()};

        // Test Connection, and opening the ledger as recording and `seikyu --ledger` do.
        // (Both go through the same connecting: a silent server is waited for once.)
        const ServerReport tested = testServerLedger(text);
        ServerReport opened = tested;
        if (!silent)
            QCOMPARE(openServerLedger(text, &opened) != nullptr, problem == ServerProblem::None);
        server->resume();
        for (const ServerReport &report : {tested, opened}) {
            QCOMPARE(report.problem, problem);
            for (const QString &word : words)
                QVERIFY2(report.message.contains(word, Qt::CaseInsensitive), qPrintable(report.message));
        }
        // Opening sets up no ledger among other things.
        QCOMPARE(server->value(u"rights_other"_s, u"SELECT count(*) FROM pg_tables WHERE tablename LIKE 'ledger%'"_s),
                 u"0"_s);
        if (!seikyuBinary().isEmpty() && !silent && problem != ServerProblem::None) {
            QTemporaryDir home;
            const test::SeikyuRun listed = runSeikyu({u"--ledger"_s}, {{u"XDG_DATA_HOME"_s, home.path()},
                                                                       {u"SEIKYU_LEDGER"_s, text},
                                                                       {u"LC_ALL"_s, u"C"_s},
                                                                       {u"LANG"_s, u"C"_s}});
            QCOMPARE(listed.exitCode, 1);
            QVERIFY2(listed.err.contains(opened.message.simplified()), qPrintable(listed.err));
        }
    }

    void databaseSearchFindsWhatTheIndexFinds_data()
    {
        onFileAndServer("keptBy", {0, 3, 5, 6}); // the schema the ledger is brought up from, or 0
    }
    void databaseSearchFindsWhatTheIndexFinds()
    {
        QFETCH(bool, onServer);
        QFETCH(int, keptBy);
        QTemporaryDir folder;
        std::unique_ptr<LedgerStore> store;
        QString connection;
        auto open = [&] {
            store = onServer ? openServerLedger(connection)
                             : LedgerStore::openSqlite(folder.filePath(u"l.sqlite"_s)).value_or(nullptr);
        };
        if (onServer) {
            REQUIRE_SERVER(server);
            connection = server.freshDatabase().connection;
        }
        open();
        QVERIFY(store);
        const QStringList customers = {u"ＡＢＣ商事"_s, u"abc 工業"_s, u"ｶﾌﾞｼｷ会社"_s, u"100%_商店"_s};
        for (int i = 0; i < 48; ++i) {
            // Numbers in full-width and mixed-width forms too: found by the number typed either way.
            const QStringList numbers = {u"2026-%1"_s, u"２０２６－%1"_s, u"２０２６-%1"_s};
            LedgerEntry entry = issue(customers.at(i % 4), 1000 * (i % 7), numbers.at(i % 3).arg(i % 40));
            entry.invoiceDate = i % 11 == 0 ? QDate() : QDate(2026, 1 + i % 12, 1 + i % 28);
            if (i % 11 == 0) // undated: dated 31 May, the UTC day recorded, though 1 June in Tokyo
                entry.recordedAt = QDateTime(QDate(2026, 5, 31), QTime(15 + i / 11, 30), Qt::UTC);
            entry.dueDate = QDate(2026, 1 + i % 12, 28);
            // Documents beside the invoices, before schema 7 none; a payment is refused on each.
            const bool notOwed = keptBy == 0 && i % 3 != 0 && i % 5 != 0 && i % 4 != 0;
            if (notOwed)
                entry.document =
                    std::array{DocumentKind::Quote, DocumentKind::Delivery, DocumentKind::Receipt}[i % 7 % 3];
            const auto recorded = store->record(entry);
            QVERIFY(recorded);
            if (notOwed)
                QCOMPARE(store->recordPayment(recorded->id, QDate(2026, 6, 1), 1).fault().kind, FaultKind::Refused);
            if (i % 3 == 0)
                QVERIFY(store->recordPayment(recorded->id, QDate(2026, 6, 1), 500 * (i % 4)));
            if (i % 5 == 0) {
                const auto payment = store->recordPayment(recorded->id, QDate(2026, 6, 2), 600);
                QVERIFY(payment);
                if (i % 10 == 0)
                    QVERIFY(store->recordVoid(payment->id, u"誤入金"_s));
            }
            if (i % 13 == 0)
                QVERIFY(store->recordVoid(recorded->id, u"取消"_s));
        }
        if (keptBy != 0) {
            // Schema 5 kept no folded number: the migration folds the entries' numbers in, their
            // hashes untouched. Schema 3 kept no table of issues either, which the migration fills
            // in from the entries.
            QStringList statements = {u"UPDATE ledger_meta SET value = '%1' WHERE key = 'schema_version'"_s.arg(keptBy),
                                      u"DROP INDEX ledger_entries_acknowledges"_s,
                                      u"ALTER TABLE ledger_entries DROP COLUMN acknowledges"_s,
                                      u"ALTER TABLE ledger_entries DROP COLUMN document_kind"_s};
            // Schema 6's table of issues had no kinds, and its status no word for a document not owed.
            if (keptBy >= 4)
                statements << u"DROP INDEX ledger_issues_document_kind"_s << u"DROP INDEX ledger_issues_status"_s
                           << u"DROP INDEX ledger_issues_status_newest"_s
                           << u"ALTER TABLE ledger_issues DROP COLUMN status"_s
                           << u"ALTER TABLE ledger_issues DROP COLUMN document_kind"_s
                           << u"ALTER TABLE ledger_issues ADD COLUMN status INTEGER GENERATED ALWAYS AS (CASE WHEN "
                              "voided <> 0 THEN 3 WHEN paid >= amount THEN 2 WHEN paid > 0 THEN 1 ELSE 0 END) %1"_s.arg(
                                  onServer ? u"STORED"_s : u"VIRTUAL"_s);
            if (keptBy == 5)
                statements << u"ALTER TABLE ledger_issues DROP COLUMN number_folded"_s;
            else if (keptBy == 3)
                statements << u"DROP TABLE ledger_issues"_s;
            if (onServer && keptBy == 3)
                statements << u"DROP TRIGGER ledger_issues_follow ON ledger_entries"_s
                           << u"DROP FUNCTION ledger_issues_follow()"_s;
            if (!onServer)
                statements.prepend(u"DROP TRIGGER ledger_issues_on_issue"_s);
            if (!onServer && keptBy == 3)
                statements << u"DROP TRIGGER ledger_issues_on_payment"_s << u"DROP TRIGGER ledger_issues_on_void"_s;
            if (keptBy == 3)
                statements << u"ALTER TABLE ledger_entries DROP COLUMN hash_form"_s;
            if (keptBy < 6)
                statements << u"ALTER TABLE ledger_entries DROP COLUMN number_folded"_s;
            QSqlQuery downgrade(store->database());
            for (const QString &statement : statements)
                QVERIFY2(downgrade.exec(statement), qPrintable(downgrade.lastError().text()));
            downgrade.finish();
            store.reset();
            open();
            QVERIFY(store);
            QCOMPARE(store->schemaVersion(), CurrentSchemaVersion);
        }
        if (keptBy == 6) {
            // Every entry before is an invoice's, hashed as before; a quotation after is no receivable.
            QCOMPARE(store->verify(QString()).value(), QList<ChainProblem>());
            for (const LedgerEntry &entry : store->entries().value())
                QVERIFY(entry.document == DocumentKind::Invoice && entry.acknowledges == 0);
            LedgerEntry quote = issue(u"ＡＢＣ商事"_s, 9000, u"2026-1"_s);
            quote.document = DocumentKind::Quote;
            const auto quoted = store->record(quote);
            QVERIFY(quoted && !store->recordPayment(quoted->id, QDate(2026, 12, 8), 9000));
            QCOMPARE(store->verify(QString()).value(), QList<ChainProblem>());
        }
        if (keptBy == 5) {
            QCOMPARE(store->verify(QString()).value(), QList<ChainProblem>());
            QVERIFY(store->record(issue(u"ＡＢＣ商事"_s, 9000, u"２０２６－1"_s)));
        }
        if (keptBy == 3) {
            // What is recorded after the migration is followed as before it.
            const auto late = store->record(issue(u"ＡＢＣ商事"_s, 9000));
            QVERIFY(late);
            const auto paid = store->recordPayment(late->id, QDate(2026, 12, 8), 4000);
            QVERIFY(paid && store->recordPayment(late->id, QDate(2026, 12, 9), 1000));
            QVERIFY(store->recordVoid(paid->id, u"誤入金"_s) &&
                    store->record(issue(u"ＡＢＣ商事"_s, 9000, u"2026-3"_s)));
        }
        const LedgerIndex index = indexOf(*store);
        const QList<LedgerFilter> filters{
            {},
            {.customer = "abc"},
            {.customer = "カブシキ"},
            {.customer = "%_"},
            {.from = QDate(2026, 3, 1), .to = QDate(2026, 6, 30)},
            {.minAmount = 2000, .maxAmount = 4000},
            {.statuses = LedgerFilter::outstanding()},
            {.statuses = {PaymentStatus::Paid}},
            {.statuses = {PaymentStatus::Voided}},
            {.pastDueOnly = true, .today = QDate(2026, 7, 1)},
            {.number = "2026-1"},
            {.from = QDate(2026, 2, 1),
             .customer = "商",
             .statuses = {PaymentStatus::PartlyPaid, PaymentStatus::Unpaid}},
            {.from = QDate(2026, 3, 1), .to = QDate(2026, 4, 30), .minAmount = 1000, .maxAmount = 5000},
            {.issueId = index.at(index.size() / 2).issue.id},
            {.from = QDate(2026, 5, 31), .to = QDate(2026, 5, 31)},
            {.number = "２０２６－１"},
            {.customer = "ａｂｃ　工業 "},                        // spaces count for nothing, either side
            {.from = QDate(2026, 6, 1), .to = QDate(2026, 3, 1)}, // a range the wrong way round finds nothing
            {.statuses = {PaymentStatus::NotOwed}},
            {.document = DocumentKind::Quote},
            {.statuses = LedgerFilter::outstanding(), .document = DocumentKind::Invoice},
            {.customer = "abc", .document = DocumentKind::Receipt},
        };
        for (int f = 0; f < filters.size(); ++f) {
            const QList<int> positions = index.search(filters.at(f));
            QList<qint64> expected;
            QList<qint64> expectedPaid;
            for (int position : positions) {
                expected.append(index.at(position).issue.id);
                expectedPaid.append(index.paid(index.at(position)));
            }
            const Result<LedgerPage> page =
                searchLedger(store->database(), filters.at(f), {LedgerOrder::Recorded, true, 0, 1000});
            QVERIFY2(page, qPrintable(page.message()));
            QList<qint64> ids;
            for (const IssuedInvoice &row : page->rows) {
                ids.append(row.issue.id);
                const IssuedInvoice &same = index.at(index.positionOfIssue(row.issue.id));
                QCOMPARE(std::tuple(row.voided, row.superseded, row.voidReason, canonicalBytes(row.issue)),
                         std::tuple(same.voided, same.superseded, same.voidReason, canonicalBytes(same.issue)));
            }
            QVERIFY2(f == 3 || f > 17 || ids.isEmpty() == (f == 17), qPrintable(QString::number(f)));
            // Before schema 7 there were invoices only; after, every kind is found.
            QVERIFY2(f < 18 || f == 20 || ids.isEmpty() == (keptBy != 0 && (keptBy != 6 || f == 21)),
                     qPrintable(QString::number(f)));
            QCOMPARE(ids, expected);
            QCOMPARE(page->paid, expectedPaid);
            const LedgerTotals totals = index.totals(positions, filters.at(f).document.has_value());
            QCOMPARE(std::tuple(page->totals.count, page->totals.amount, page->totals.outstanding),
                     std::tuple(totals.count, totals.amount, totals.outstanding));
            // A page holds no more than asked, the sums still count everything found.
            const Result<LedgerPage> short_ =
                searchLedger(store->database(), filters.at(f), {LedgerOrder::Recorded, true, 0, 2});
            QVERIFY(short_);
            QCOMPARE(short_->rows.size(), std::min<qsizetype>(2, ids.size()));
            QCOMPARE(short_->totals.count, totals.count);
            // Every column sorts both ways, ties newest first, and a slice further on is the
            // same rows the whole list has there.
            for (int order = int(LedgerOrder::Date); order <= int(LedgerOrder::Document); ++order) {
                // The row's value in the column, the columns in the order LedgerOrder names them.
                auto key = [&](qint64 id) {
                    const IssuedInvoice &row = index.at(index.positionOfIssue(id));
                    return QVariantList{row.date.toString(Qt::ISODate),
                                        row.issue.number,
                                        row.issue.customer,
                                        row.issue.amount,
                                        row.issue.dueDate.toString(Qt::ISODate),
                                        index.paid(row),
                                        int(index.status(row)),
                                        documentKindText(row.issue.document)}
                        .at(order - int(LedgerOrder::Date));
                };
                for (const bool descending : {false, true}) {
                    QList<qint64> sorted = expected;
                    std::stable_sort(sorted.begin(), sorted.end(), [&](qint64 a, qint64 b) {
                        return QVariant::compare(key(a), key(b)) ==
                               (descending ? QPartialOrdering::Greater : QPartialOrdering::Less);
                    });
                    const Result<LedgerPage> all =
                        searchLedger(store->database(), filters.at(f), {LedgerOrder(order), descending, 0, 1000});
                    QVERIFY(all);
                    QList<qint64> got;
                    for (const IssuedInvoice &row : all->rows)
                        got.append(row.issue.id);
                    QVERIFY2(got == sorted, qPrintable(u"filter %1, order %2"_s.arg(f).arg(order)));
                    const Result<LedgerPage> slice =
                        searchLedger(store->database(), filters.at(f), {LedgerOrder(order), descending, 1, 2});
                    QVERIFY(slice);
                    QCOMPARE(slice->rows.size(), std::clamp<qsizetype>(sorted.size() - 1, 0, 2));
                    for (qsizetype i = 0; i < slice->rows.size(); ++i)
                        QCOMPARE(slice->rows.at(i).issue.id, sorted.at(1 + i));
                }
            }
        }
    }

    void numberPanelTakesNumbersFromTheServer()
    {
        REQUIRE_SERVER(server);
        TestDatabase made;
        std::unique_ptr<LedgerStore> store = server.freshLedger(&made);
        QVERIFY(store && store->record(issue(u"株式会社A"_s, 1, u"2026-0002"_s)));
        LedgerStore *via = store.get();
        bool up = true;
        SharedNumbers numbers;
        numbers.active = [] { return true; };
        numbers.take = [&](const QDate &date) -> Result<NumberProposal> {
            if (!up)
                return Fault{FaultKind::Unwritable, u"the server does not answer"_s};
            return takeSharedNumber(via->database(), DefaultNumberPattern, date);
        };
        numbers.refusal = [&](const QString &number, const QString &customer) {
            const std::optional<LedgerEntry> holder =
                holderOfNumber(store->database(), number, customer).value_or(std::nullopt);
            return holder ? numberTakenText(number, *holder) : QString();
        };
        numbers.peek = [&](const QDate &date) {
            return peekSharedNumber(store->database(), DefaultNumberPattern, date);
        };
        QStringList released;
        numbers.release = [&](const NumberProposal &taken, const QString &) {
            released.append(taken.text);
            static_cast<void>(giveBackSharedNumber(store->database(), taken));
        };
        setSharedNumbers(numbers);
        std::unique_ptr<Document> document = test::makeDocument();
        document->setInvoiceDate(QDate(2026, 12, 7));
        auto *said = child<QDialog>(*document, "numbCtrl")->findChild<QLabel *>(u"numbServer"_s);
        QVERIFY(said);

        // The pattern's preview in Preferences is the server's next number, taking nothing, never
        // this computer's own count.
        FreelancePreferences::setNextSequence(QDate::currentDate(), 50);
        {
            PreferencesDialog preferences;
            const QString preview = preferences.findChild<QLabel *>(u"numberPreview"_s)->text();
            QVERIFY2(preview.contains(u"2026-0001"_s), qPrintable(preview));
        }
        // Opening the panel takes nothing; Next Number takes from the server, past the typed 2026-0002.
        document->numbShow();
        auto *hint = child<QDialog>(*document, "numbCtrl")->findChild<QLabel *>(u"numbHint"_s);
        QVERIFY(hint && hint->text() != hint->property("seikyuLocalHint").toString());
        QVERIFY(!child<QLineEdit>(*document, "numbText")->placeholderText().isEmpty());
        QCOMPARE(child<QLineEdit>(*document, "numbText")->text(), QString());
        QCOMPARE(server->value(made.name, u"SELECT count(*) FROM ledger_numbers"_s), u"0"_s);
        // Next Number again takes no second number; Cancel gives the one taken back.
        for (int click = 0; click < 2; ++click)
            document->numbNext();
        QCOMPARE(child<QLineEdit>(*document, "numbText")->text(), u"2026-0001"_s);
        child<QDialog>(*document, "numbCtrl")->reject();
        QCOMPARE(released, QStringList{u"2026-0001"_s});
        QCOMPARE(peekSharedNumber(store->database(), DefaultNumberPattern, QDate(2026, 12, 7))->text, u"2026-0001"_s);
        document->numbShow();
        document->numbNext();
        document->numbCopy();
        document->numbShow();
        document->numbNext();
        QCOMPARE(child<QLineEdit>(*document, "numbText")->text(), u"2026-0003"_s);
        document->numbCopy();
        QCOMPARE(document->invoiceNumber(), u"2026-0003"_s);
        // The window closed unsaved gives back the number it took and did not issue.
        document->releaseTakenNumber();
        QCOMPARE(released.constLast(), u"2026-0003"_s);
        // A quotation counts on this computer: the office's sequence gives invoice numbers only.
        std::unique_ptr<Document> quote = test::makeDocument();
        quote->model()->setKind(DocumentKind::Quote);
        quote->setInvoiceDate(QDate(2026, 12, 7));
        const QString takenSoFar = server->value(made.name, u"SELECT count(*) FROM ledger_numbers"_s);
        quote->numbShow();
        quote->numbNext();
        QCOMPARE(child<QLineEdit>(*quote, "numbText")->text(), u"Q2026-0001"_s);
        QCOMPARE(server->value(made.name, u"SELECT count(*) FROM ledger_numbers"_s), takenSoFar);

        // Two computers duplicating the invoice each get a number of the office's sequence,
        // never this computer's own count.
        std::unique_ptr<LedgerStore> otherComputer = openServerLedger(made.connection);
        QVERIFY(otherComputer);
        const QString ownCount = FreelancePreferences::nextNumber(QDate::currentDate()).text;
        QStringList copies;
        for (LedgerStore *computer : {store.get(), otherComputer.get()}) {
            via = computer;
            std::unique_ptr<Document> copy = test::makeDocument(document->dataOfType());
            QCOMPARE(copy->startAsNextInvoice(false), QString());
            copies.append(copy->invoiceNumber());
        }
        QVERIFY(copies.at(0) != copies.at(1) && !copies.contains(ownCount) && !copies.contains(QString()));
        // Without the server the copy has no number, and says why.
        up = false;
        std::unique_ptr<Document> away = test::makeDocument(document->dataOfType());
        QVERIFY(away->startAsNextInvoice(false).contains(u"does not answer"_s));
        QCOMPARE(away->invoiceNumber(), QString());
        up = true;

        // A typed number another invoice holds is refused, naming that invoice.
        document->numbShow();
        child<QLineEdit>(*document, "numbText")->setText(u"2026-0002"_s);
        document->numbCopy();
        QCOMPARE(document->invoiceNumber(), u"2026-0003"_s);
        QVERIFY(said->text().contains(u"株式会社A"_s));

        // Without the server the panel says so and takes a typed number.
        up = false;
        document->numbNext();
        QVERIFY(said->text().contains(u"does not answer"_s));
        child<QLineEdit>(*document, "numbText")->setText(u"2026-0100"_s);
        document->numbCopy();
        QCOMPARE(document->invoiceNumber(), u"2026-0100"_s);
        setSharedNumbers(SharedNumbers());
        child<QDialog>(*document, "numbCtrl")->reject();
    }

    void aSilentServerHoldsNobodyUp()
    {
        REQUIRE_SERVER(server);
        const QString connection = server.freshDatabase().connection;
        QTemporaryDir folder;
        SharedLedger shared(connection, LedgerOutbox::open(folder.filePath(u"o.sqlite"_s)).value());
        QVERIFY(shared.record(issue(u"前"_s, 1)).entry);
        // The server restarts and then falls silent: the connection in use is gone, a new one waits.
        // Made before the server falls silent, this connection goes on working: it looks on.
        QVERIFY(server->stop() && server->start());
        std::unique_ptr<LedgerStore> store = openServerLedger(connection);
        QVERIFY(store && server->silence());
        ResumeAtEnd resume{server.server()};

        // Recording returns at once, each time, and the entry waits.
        QElapsedTimer clock;
        for (int i = 0; i < 3; ++i) {
            clock.start();
            const SharedRecording recording = shared.record(issue(u"静%1"_s.arg(i), 10 + i));
            QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
            QVERIFY2(recording.entry && recording.waiting, qPrintable(recording.entry.message()));
        }
        // So do the window's look at the ledger, a number, and a retry.
        clock.start();
        ServerReport report;
        QVERIFY(!shared.connect(&report));
        QCOMPARE(report.problem, ServerProblem::NoServer);
        const Result<NumberProposal> unanswered = shared.takeNumber(DefaultNumberPattern, QDate(2026, 12, 7));
        QVERIFY(!unanswered && unanswered.message().contains(serverProblemText(ServerProblem::NoServer)));
        QCOMPARE(shared.sendWaiting().waiting, 3);
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(shared.watch().silent());

        // Once the server answers again, what waited arrives by itself, in order and once.
        QVERIFY(server->resume());
        QTRY_COMPARE_WITH_TIMEOUT(shared.waitingCount(), 0, 30000);
        // And recording goes straight to the server again.
        const SharedRecording direct = shared.record(issue(u"後"_s, 99));
        QVERIFY2(direct.entry && !direct.waiting, qPrintable(direct.entry.message()));
        QStringList customers;
        for (const LedgerEntry &entry : store->entries().value())
            customers.append(entry.customer);
        QCOMPARE(customers, (QStringList{u"前"_s, u"静0"_s, u"静1"_s, u"静2"_s, u"後"_s}));
        QVERIFY(store->verify(QString()).value().isEmpty());
    }

    void theWindowAnswersWhileEveryServerProcessIsStopped()
    {
        REQUIRE_SERVER(server);
        const QString connection = server.freshDatabase().connection;
        QTemporaryDir folder;
        const test::OwnLedger ledger(folder.path(), connection);
        installSharedNumbers();
        const auto noNumbers = qScopeGuard([] { setSharedNumbers(SharedNumbers()); });
        ServerSession *office = ledger->shared();
        QVERIFY(office && office->record(issue(u"先"_s, 1), office->defaultWait()).entry);
        QPointer<IssuedInvoicesWindow> window = IssuedInvoicesWindow::showWindow(QString(), {});
        QVERIFY(window);
        auto *table = window->findChild<QTableView *>();
        QVERIFY(table && table->model());
        QTRY_COMPARE(table->model()->rowCount(), 1);
        // Every process stops, the one serving the open connection too: a query sent now is
        // never answered, and a new connection waits unanswered.
        QVERIFY(server->silenceEveryProcess());
        ResumeAtEnd resume{server.server()};

        // The window's thread beats every 20 ms throughout: a refresh, a recording, a number, a Verify.
        QElapsedTimer sinceBeat;
        qint64 longestPause = 0;
        QTimer beat;
        connect(&beat, &QTimer::timeout, this, [&] { longestPause = std::max(longestPause, sinceBeat.restart()); });
        sinceBeat.start();
        beat.start(20);
        window->refresh();
        auto *problem = window->findChild<QLabel *>(u"problem"_s);
        QVERIFY2(problem && !problem->isHidden() && problem->text().contains(u"answer"_s), qPrintable(problem->text()));
        QVERIFY(office->record(issue(u"後"_s, 2), office->defaultWait()).waiting);
        const Result<NumberProposal> unanswered = activeSharedNumbers()->take(QDate(2026, 12, 7));
        QVERIFY(!unanswered);
        QVERIFY2(unanswered.message().contains(u"answer"_s), qPrintable(unanswered.message()));
        QVERIFY(window->verificationReport().value().contains(u"answer"_s));
        beat.stop();
        QVERIFY2(longestPause < 200, qPrintable(QString::number(longestPause)));
        QCOMPARE(office->waitingCount(), 1);

        // The server answers again: what waited is sent by itself, once, and the window shows it.
        QVERIFY(server->resume());
        QTRY_COMPARE_WITH_TIMEOUT(office->waitingCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 2, 10000);
        QCOMPARE(openServerLedger(connection)->entries().value().size(), 2);
        window->close();
        QTRY_VERIFY(!window);
    }

    void verifyChecksThePdfsThisComputerHolds()
    {
        REQUIRE_SERVER(server);
        TestDatabase made;
        std::unique_ptr<LedgerStore> store = server.freshLedger(&made);
        QVERIFY(store);
        QTemporaryDir folder;
        // Where seikyu, with XDG_DATA_HOME at data/, keeps its ledger folder.
        const test::OwnLedger ledger(folder.filePath(u"data/%1/%2"_s.arg(QCoreApplication::organizationName(),
                                                                         QCoreApplication::applicationName())),
                                     made.connection);
        QDir archive(ledger->archiveFolder());
        QVERIFY(archive.mkpath(u"."_s));
        // An entry whose PDF was archived as `name` with `recorded` bytes, by this computer or another.
        auto archived = [&](const QString &customer, const QString &name, const QByteArray &recorded,
                            const QString &otherHost = QString()) {
            LedgerEntry entry = issue(customer, 1000);
            entry.archiveName = name;
            entry.pdfSha256 = test::sha256Hex(recorded);
            if (!otherHost.isEmpty()) {
                entry.issuedByHost = otherHost;
                entry.issuedByUser = u"hanako"_s;
            }
            return store->record(entry).value_or(LedgerEntry()).id;
        };
        auto keep = [&](const QString &name, const QByteArray &bytes) {
            QFile file(archive.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        QVERIFY(archived(u"甲"_s, u"here.pdf"_s, "%PDF-here") > 0);
        keep(u"here.pdf"_s, "%PDF-here");
        const qint64 gone = archived(u"乙"_s, u"gone.pdf"_s, "%PDF-gone");
        QVERIFY(archived(u"丙"_s, u"there.pdf"_s, "%PDF-there", u"other-pc"_s));
        // Both computers reissued one invoice and archived their copies under the same name.
        QVERIFY(archived(u"丁"_s, u"same.pdf"_s, "%PDF-mine"));
        keep(u"same.pdf"_s, "%PDF-mine");
        QVERIFY(archived(u"丁"_s, u"same.pdf"_s, "%PDF-theirs", u"other-pc"_s));
        // A file here in another computer's name, whose bytes are nobody's: altered.
        const qint64 forged = archived(u"戊"_s, u"forged.pdf"_s, "%PDF-sent", u"OTHER-PC"_s);
        keep(u"forged.pdf"_s, "%PDF-forged");

        const Result<LedgerCheck> checked = ledger->verifyLedger();
        QVERIFY2(checked, qPrintable(checked.message()));
        const LedgerCheck &check = *checked;
        QCOMPARE(check.problems, (QList<ChainProblem>{{ChainProblem::Kind::PdfMissing, gone, u"gone.pdf"_s},
                                                      {ChainProblem::Kind::PdfChanged, forged, u"forged.pdf"_s}}));
        QCOMPARE(check.pdfsCheckedHere, 4);
        QCOMPARE(check.pdfsKeptElsewhere, 2);
        const QString reach = archiveReachText(check);
        QVERIFY2(reach.contains(u'4') && reach.contains(u'2'), qPrintable(reach));
        // seikyu --ledger --verify says the same; which copies another computer holds is left to
        // it, as the archive's own check shows.
        if (!seikyuBinary().isEmpty()) {
            const test::SeikyuRun verified =
                runSeikyu({u"--ledger"_s, u"--verify"_s}, {{u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s)}});
            QCOMPARE(verified.exitCode, 1);
            const QStringList lines = verified.out.split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 5); // and the fingerprint
            QVERIFY2(lines.at(0).contains(u"gone.pdf"_s), qPrintable(lines.at(0)));
            QVERIFY2(lines.at(1).contains(u"forged.pdf"_s), qPrintable(lines.at(1)));
            // The superuser owns the tables (said in the command's language).
            QVERIFY2(lines.at(2).contains(u"--ledger-setup"_s), qPrintable(lines.at(2)));
            QVERIFY2(lines.at(3).contains(u'4') && lines.at(3).contains(u'2'), qPrintable(lines.at(3)));
        }
    }

    void theOfficeRoleCannotRewriteHistory()
    {
        REQUIRE_SERVER(server);
        if (seikyuBinary().isEmpty())
            QSKIP("SEIKYU_BINARY names no seikyu to run");
        const TestDatabase made = server.freshDatabase();
        const QString &database = made.name, &admin = made.connection;
        const QString role = u"office_"_s + database;
        QVERIFY(server->sql(database, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'office-pw'; "
                                                     "GRANT CREATE ON SCHEMA public TO %1")
                                          .arg(role)));
        const QString office = server->tcpConnection(database, role, u"office-pw"_s);

        // As before: the office's login set the ledger up, owns it, and can switch its guard off.
        std::unique_ptr<LedgerStore> store = openServerLedger(office);
        QVERIFY(store);
        const auto first = store->record(issue(u"甲"_s, 1000, u"1"_s));
        QVERIFY(first && store->recordPayment(first->id, QDate(2026, 12, 8), 400));
        QVERIFY(takeSharedNumber(store->database(), DefaultNumberPattern, QDate(2026, 12, 7)));
        QVERIFY(store->loginMayAlter());
        QSqlQuery owner(store->database());
        QVERIFY(owner.exec(u"ALTER TABLE ledger_entries DISABLE TRIGGER ledger_entries_append_only"_s));
        const LedgerCheck warned = store->check(QString(), QString()).value();
        QVERIFY(warned.loginMayAlter);
        QCOMPARE(warned.problems,
                 (QList<ChainProblem>{{ChainProblem::Kind::TriggerDisabled, 0, u"ledger_entries_append_only"_s}}));
        store.reset();

        QStringList said;
        auto setUp = [&](const QStringList &arguments) {
            const test::SeikyuRun run = runSeikyu(QStringList{u"--ledger-setup"_s} + arguments);
            said = run.out.split(u'\n', Qt::SkipEmptyParts);
            return run.exitCode;
        };
        QCOMPARE(setUp({admin}), 2);
        QCOMPARE(setUp({admin, u"nobody"_s}), 1);
        QCOMPARE(setUp({admin, u"postgres"_s}), 1); // the administrator itself
        QCOMPARE(setUp({admin, role}), 0);
        QVERIFY2(said.size() >= 4, qPrintable(said.join(u'\n')));
        // Preferences ▸ Set Up Server… does the same off the window's thread; run again, it changes nothing.
        ServerSetupDialog dialog(role);
        dialog.findChild<QLineEdit *>(u"setupAdmin"_s)->setText(admin);
        dialog.setUp();
        QVERIFY(dialog.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 30000);
        const QString shown = dialog.findChild<QLabel *>(u"setupResult"_s)->text();
        QVERIFY2(shown.count(u'\n') >= 3 && shown.contains(role), qPrintable(shown));

        // The office works on, and its ledger moved whole: the guard is on again.
        store = openServerLedger(office);
        QVERIFY(store && !store->loginMayAlter());
        const LedgerCheck moved = store->check(QString(), QString()).value();
        QVERIFY(moved.problems.isEmpty() && !moved.loginMayAlter);
        const auto second = store->record(issue(u"乙"_s, 2000, u"2"_s));
        QVERIFY(second && store->recordPayment(second->id, QDate(2026, 12, 9), 2000));
        QVERIFY(store->recordVoid(first->id, u"誤り"_s));
        const Result<NumberProposal> number =
            takeSharedNumber(store->database(), DefaultNumberPattern, QDate(2026, 12, 7));
        QVERIFY(number);
        QCOMPARE(number->text, u"2026-0002"_s);
        const Result<LedgerPage> found =
            searchLedger(store->database(), LedgerFilter(), {LedgerOrder::Recorded, true, 0, 10});
        QVERIFY(found);
        QCOMPARE(found->rows.size(), 2);
        QCOMPARE(found->paid, (QList<qint64>{2000, 400}));
        QCOMPARE(store->entries().value().size(), 5);
        // What searches read, changed by someone else, is put right by the office's Verify: each
        // issue misstated (a payment, a void, a row gone) named once, then what the entries say.
        QVERIFY(server->sql(database, QStringLiteral("UPDATE ledger_issues SET paid = 1, voided = 0; "
                                                     "DELETE FROM ledger_issues WHERE id = %1")
                                          .arg(second->id)));
        const QList<ChainProblem> stale = store->check(QString(), QString()).value().problems;
        QCOMPARE(stale, (QList<ChainProblem>{{ChainProblem::Kind::SearchStale, first->id, {}},
                                             {ChainProblem::Kind::SearchStale, second->id, {}}}));
        QVERIFY(describeProblem(stale.at(1)).contains(QString::number(second->id)));
        const Result<LedgerPage> again =
            searchLedger(store->database(), LedgerFilter(), {LedgerOrder::Recorded, true, 0, 10});
        QCOMPARE(std::pair(again->paid, again->rows.at(1).voided), std::pair(found->paid, true));
        QVERIFY(store->check(QString(), QString()).value().problems.isEmpty());

        // PostgreSQL itself refuses the office anything else.
        for (const QString &table : {u"ledger_entries"_s, u"ledger_issues"_s, u"ledger_numbers"_s, u"ledger_meta"_s}) {
            for (const QString &statement : {u"ALTER TABLE %1 DISABLE TRIGGER ALL"_s, u"UPDATE %1 SET %2 = %2"_s,
                                             u"DELETE FROM %1"_s, u"TRUNCATE %1"_s, u"DROP TABLE %1"_s}) {
                const QString column = table == u"ledger_numbers"_s ? u"last_used"_s
                                       : table == u"ledger_meta"_s  ? u"value"_s
                                                                    : u"id"_s;
                const QString sql = QString(statement).replace(u"%1"_s, table).replace(u"%2"_s, column);
                QSqlQuery refused(store->database());
                QVERIFY2(!refused.exec(sql), qPrintable(sql));
                QCOMPARE(refused.lastError().nativeErrorCode(), u"42501"_s);
            }
        }

        // Bringing an older schema up to date is the administrator's.
        store.reset();
        QVERIFY(server->sql(database, u"UPDATE ledger_meta SET value = '4' WHERE key = 'schema_version'"_s));
        ServerReport report;
        QVERIFY(!openServerLedger(office, &report));
        QVERIFY2(report.message.contains(u"--ledger-setup"_s), qPrintable(report.message));
        QVERIFY(server->sql(
            database, u"UPDATE ledger_meta SET value = '%1' WHERE key = 'schema_version'"_s.arg(CurrentSchemaVersion)));
    }

    void entriesTheServerRefusesSayWhy()
    {
        REQUIRE_SERVER(server);
        const TestDatabase made = server.freshDatabase();
        const QString &database = made.name, &owner = made.connection;
        QVERIFY(openServerLedger(owner) && server.createRole(u"clerk"_s) && server.createRole(u"reader"_s));
        QVERIFY(server->sql(database, u"GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"_s));
        const auto as = [&owner](const char *role) {
            return test::ServerFixture::asRole(owner, QString::fromLatin1(role));
        };
        QTemporaryDir folder;
        {
            // A role that may read and not add: Test Connection says so, while reading (a search,
            // `seikyu --ledger`) works; the entry is kept aside at once, saying so, and an export counts
            // it as not recorded.
            const ServerReport tested = testServerLedger(as("reader"));
            QCOMPARE(tested.problem, ServerProblem::PermissionDenied);
            QVERIFY2(tested.message.contains(u"ledger_entries"_s), qPrintable(tested.message));
            QVERIFY(openServerLedger(as("reader")));
            const test::OwnLedger ledger(folder.path(), as("reader"));
            Invoice page;
            page.date = QDate(2026, 12, 7);
            page.customer = u"読者"_s;
            page.honorificShown = u"様"_s;
            const Result<IssueOutcome> issued =
                ledger->issue(page, QString(), IssueChannel::Print, QString(), QByteArray(), [] { return true; });
            QVERIFY2(issued, qPrintable(issued.message()));
            const IssueOutcome &refused = *issued;
            QCOMPARE(refused.recording, IssueRecording::Refused);
            QVERIFY2(refused.message && refused.message->contains(u"“reader”"_s),
                     qPrintable(refused.message.value_or(QString())));
            QCOMPARE(ledger->shared()->waitingCount(), 0);
            QCOMPARE(ledger->shared()->outbox().refusedCount(), 1);
            // And a number is not taken, saying why.
            ServerSession *office = ledger->shared();
            const Result<NumberProposal> notTaken = office->callFallible<NumberProposal>(
                [](SharedLedger &shared) { return shared.takeNumber(DefaultNumberPattern, QDate(2026, 12, 7)); },
                office->defaultWait());
            QVERIFY(!notTaken);
            QVERIFY2(notTaken.message().contains(u"“reader”"_s), qPrintable(notTaken.message()));
            // The window shows it with its reason.
            QPointer<IssuedInvoicesWindow> window = IssuedInvoicesWindow::showWindow(QString(), {});
            QVERIFY(window);
            auto *problem = window->findChild<QLabel *>(u"problem"_s);
            QVERIFY2(problem && problem->text().contains(*refused.message), qPrintable(problem->text()));
            window->close();
            QTRY_VERIFY(!window);
        }

        // A role that may not even read: the entry waits, and why is said, not that the server is silent.
        SharedLedger shared(as("clerk"), LedgerOutbox::open(folder.filePath(u"o.sqlite"_s)).value());
        const SharedRecording waiting = shared.record(issue(u"事務"_s, 6));
        QVERIFY(waiting.waiting);
        QVERIFY2(waiting.why.contains(u"“clerk”"_s) && waiting.why.contains(u"ledger_meta"_s), qPrintable(waiting.why));
        // Nor is a ledger a newer Seikyu took over.
        QVERIFY(server->sql(database, u"UPDATE ledger_meta SET value = '%1' WHERE key = 'schema_version'"_s.arg(
                                          CurrentSchemaVersion + 1)));
        SharedLedger newer(owner, LedgerOutbox::open(folder.filePath(u"n.sqlite"_s)).value());
        const SharedRecording kept = newer.record(issue(u"新"_s, 7));
        QVERIFY(kept.waiting);
        QCOMPARE(kept.why, serverProblemText(ServerProblem::NewerSchema));
    }
};

int main(int argc, char *argv[])
{
    // Started by numbersTakenAtOnceAreDistinctWithoutGaps as one of the clients.
    const QString taker = qEnvironmentVariable("SEIKYU_NUMBER_TAKER");
    QApplication app(argc, argv);
    if (!taker.isEmpty()) {
        const QStringList parts = taker.split(u'|');
        return takeNumbers(parts.value(0), parts.value(1).toInt(), parts.value(2));
    }
    test::initApplication();
    OfficeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_office.moc"
