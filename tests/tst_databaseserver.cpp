// The patient database on a clinic's PostgreSQL server, against a real server
// the test starts itself: the same statements on the file and on the server,
// patient numbers from two processes at once, a link that drops and comes
// back, reports kept meanwhile, the start without the server, and the copy of
// a console's file into the server.

#include "data/cdatabaseinterface.h"
#include "data/databasecopy.h"
#include "data/databaselinkbanner.h"
#include "data/fesboxqueries.h"
#include "data/databaselinkwatch.h"
#include "data/databaselocation.h"
#include "data/mysqldatabase.h"
#include "data/databasestartcheck.h"
#include "data/patientqueries.h"
#include "data/pendingreports.h"
#include "data/progressqueries.h"
#include "data/trainparamqueries.h"
#include "data/trainrecordqueries.h"
#include "data/trainingstore.h"
#include "data/trainreport.h"
#include "data/userdialog.h"

#include "messagekeeper.h"
#include "pgserver.h"
#include "trainingparams.h"
#include "testinstalldir.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Login of the role that initTestCase creates on the test server and makes owner of its database.
// Each slot that points the configuration elsewhere points it back at this login before it
// finishes. cleanupTestCase checks that no captured message contains the password text.
const char *const ConsoleUser = "velmo_console";
const char *const ConsolePassword = "Console-Pw-7731";

// Builds a report for patient ID that starts at start, with fixed non-default figures so a
// read-back can be compared field by field. The fractional values 1234.5, 7.5 and 3.25 are exact
// in binary float, so the exact QCOMPARE against the stored float holds on both databases.
ST_TrainReport reportFor(qint32 ID, const QString &name, const QString &start)
{
    ST_TrainReport report;
    report.ID = ID;
    report.name = name;
    report.trainMode = 1;
    report.bodyIndex = 1;
    report.trainTime = 1250;
    report.leftBalance = 48;
    report.rightBalance = 52;
    report.upLimpLength = 0;
    report.downLimpLength = 1234.5f;
    report.activeTime = 700;
    report.passiveTime = 550;
    report.spasmTimes = 2;
    report.maxResistance = 7.5f;
    report.averangeResistance = 3.25f;
    report.minResistance = 1;
    report.startTimeStr = start;
    report.averageSpeed = 31;
    report.maxSpeed = 55;
    report.endReason = E_END_EMERGENCY;
    report.operatorName = QStringLiteral("qtmv");
    report.setSpeed = 28;
    return report;
}
} // namespace

// The slots share one started server (m_server) and one installation directory (m_dir) and run in
// declaration order. Slots that rewrite the configuration or stop the server leave it pointed at
// the main database with the console login, and the server running, because later slots open from
// that configuration.
class TestDatabaseServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameStatementsOnFileAndServer_data();
    void sameStatementsOnFileAndServer();
    void twoProcessesNeverGetTheSameNumber();
    void sessionEndedByTheServerIsReplaced();
    void reportKeptWhileServerIsAwayThenSaved();
    void startWithoutServerRetriesAndCreatesTables();
    void wrongLoginIsToldWithoutThePassword();
    void copyIntoServerOnceAndRenumbered();
    void copyCommandNeedsAServer();

private:
    void pointAt(const QString &database, const QString &user, const QString &password) const;
    bool openServer() const;
    int serverCount(const QString &sql) const;

    // Temporary installation directory. pointAt rewrites its configuration files, and openDatabase
    // opens its local database file.
    TestInstallDir m_dir;
    // The PostgreSQL server process. psql runs single statements against it, and the link-loss
    // slots stop and restart it.
    PgServer m_server;
};

// Stops at once with a readable message if the server binaries or Qt's QPSQL driver are missing.
// It then starts the server, creates the console role, points the installation at it and opens the
// local file as the default database. The watch's retry interval is shortened so that reconnection
// happens well inside the slots' timeouts. MessageKeeper is installed last, so its list holds what
// the test slots produce.
void TestDatabaseServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!PgServer::binDirectory().isEmpty(), "PostgreSQL server not installed (scripts/setup.sh installs it)");
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")), "Qt's QPSQL driver missing");
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    bool ok = false;
    // psql returns the statement's output and sets ok. Ownership of the database lets the
    // console's own login create the tables through ensureSchema.
    m_server.psql(QStringLiteral("create role %1 login password '%2'; alter database velmo owner to %1")
                      .arg(QLatin1String(ConsoleUser), QLatin1String(ConsolePassword)),
                  &ok);
    QVERIFY2(ok, qPrintable(m_server.errorString()));
    pointAt(QLatin1String(PgServer::DatabaseName), QLatin1String(ConsoleUser), QLatin1String(ConsolePassword));
    QVERIFY(m_dir.openDatabase()); // the local file, as the installation has it
    DatabaseLinkWatch::getInstance()->setRetryInterval(100);
    MessageKeeper::install();
}

// Runs once after every slot. Uninstalling first stops further capture before the list is read.
// Each kept message, including those from the wrong-login and start-check slots, must not contain
// the real password.
void TestDatabaseServer::cleanupTestCase()
{
    MessageKeeper::uninstall();
    for (const QString &message : MessageKeeper::messages())
        QVERIFY2(!message.contains(QLatin1String(ConsolePassword)), qPrintable(message));
}

// The XML entry carries the server's port and the database name but leaves userName and password
// empty. The login goes into platform.ini under the Database group instead.
void TestDatabaseServer::pointAt(const QString &database, const QString &user, const QString &password) const
{
    m_dir.writeConfig(QStringLiteral("<dataBase IP=\"127.0.0.1\" port=\"%1\" name=\"%2\" userName=\"\" password=\"\"/>")
                          .arg(m_server.port())
                          .arg(database));
    const QString path = m_dir.filePath(QStringLiteral("DependFile/conf/platform.ini"));
    {
        // The QSettings object is scoped so its destructor writes the values to disk before the
        // file mode is changed below.
        QSettings platform(path, QSettings::IniFormat);
        platform.setValue(QStringLiteral("Database/userName"), user);
        platform.setValue(QStringLiteral("Database/password"), password);
    }
    // As an editor leaves it: readable by everyone until the console opens the server.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup | QFile::ReadOther);
}

// Opens the location read from the configuration, then ensureSchema creates any missing tables.
// The && skips the schema step when the open fails, so getLastError then describes the open. The
// singleton stays on the server afterwards.
bool TestDatabaseServer::openServer() const
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    return db->open(DatabaseLocation::fromConfig()) && db->ensureSchema();
}

// Parses psql's output as an int. A failed statement gives -1, which never equals a real count, so
// a QCOMPARE on it fails visibly. Output that is not a number gives 0.
int TestDatabaseServer::serverCount(const QString &sql) const
{
    bool ok = false;
    const int count = m_server.psql(sql, &ok).toInt();
    return ok ? count : -1;
}

// The same body runs once against the local file and once against the server. Each has its own
// tables, so each row starts from that database's own state.
void TestDatabaseServer::sameStatementsOnFileAndServer_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// What the pages do with patients, trainings, reports and parameters gives the
// same answers on both databases, names and figures as they were written.
void TestDatabaseServer::sameStatementsOnFileAndServer()
{
    // The singleton is reopened for each row, so the queries below reach whichever database the
    // row names.
    QFETCH(bool, server);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (server)
        QVERIFY2(openServer(), qPrintable(db->getLastError()));
    else
        QVERIFY(db->open(DatabaseLocation::localFile()));
    QCOMPARE(db->isServer(), server);
    // The server's password is for the console's user only.
    const QFile::Permissions platform = QFile::permissions(m_dir.filePath(QStringLiteral("DependFile/conf/platform.ini")));
    // pointAt left platform.ini readable by group and others. Only the server row expects those
    // bits cleared once the server is opened; the file row expects them still set.
    QCOMPARE(bool(platform & (QFile::ReadGroup | QFile::ReadOther)), !server);

    // The trainer's own stimulation boxes, from the installation's file also
    // when the patients are on the server (whose box table stays empty).
    QList<ST_BLEDeviceMsg> boxes;
    // Four boxes, and the first MAC, are the installation file's data. The server row also
    // confirms that the server's box table has no rows.
    QVERIFY(FesBoxQueries::readBoxes(&boxes));
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes.first().deviceMac, QStringLiteral("0A0B0C0D0E01"));
    if (server)
        QCOMPARE(serverCount(QStringLiteral("select count(*) from BLEDeviceMsg")), 0);

    ST_PatientMsg first;
    first.name = QStringLiteral("张三");
    first.phone = QStringLiteral("138-0000");
    first.sex = 1;
    first.birthday = QDate(1958, 3, 9);
    first.bodyIndex = 2;
    // The remark mixes a single and a double quote, so it round-trips only if values are bound or
    // escaped rather than pasted into the statement.
    first.markMsg = QStringLiteral("左侧偏瘫, it's \"quoted\"");
    // addPatient takes FirstPatientID as the lowest number it may give and writes the number into
    // first.ID. second copies first with ID reset to 0, so it gets a fresh number. The next number
    // must be exactly one higher on both databases.
    QVERIFY2(PatientQueries::addPatient(&first, UserDialog::FirstPatientID), qPrintable(db->getLastError()));
    ST_PatientMsg second = first;
    second.ID = 0;
    // % and _ are LIKE wildcards. Searching "%_" at the call below returns only this row, so the
    // wildcards are matched literally; unescaped, "%_" would match every name.
    second.name = QStringLiteral("100%_李四");
    QVERIFY(PatientQueries::addPatient(&second, UserDialog::FirstPatientID));
    QVERIFY(first.ID >= UserDialog::FirstPatientID);
    QCOMPARE(second.ID, first.ID + 1);

    ST_PatientMsg found;
    bool exists = false;
    QVERIFY(PatientQueries::findPatient(first.ID, &found, &exists));
    QVERIFY(exists);
    QCOMPARE(found.name, first.name);
    QCOMPARE(found.markMsg, first.markMsg);
    QCOMPARE(found.birthday, first.birthday);
    QCOMPARE(found.bodyIndex, first.bodyIndex);

    QList<QVariantMap> rows;
    QVERIFY(PatientQueries::searchPatients(QStringLiteral("张"), 50, &rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("ID")).toUInt(), first.ID);
    QVERIFY(PatientQueries::searchPatients(QStringLiteral("%_"), 50, &rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("name")).toString(), second.name);
    // A search on the last three digits of the number still finds rows, so numbers are searched as
    // text by part. For example, 100043 is searched as "043".
    QVERIFY(PatientQueries::searchPatients(QString::number(second.ID).right(3), 50, &rows));
    QVERIFY(!rows.isEmpty());
    // With a limit of 1, the newest patient is the one added last.
    QVERIFY(PatientQueries::newestPatients(1, &rows));
    QCOMPARE(rows.first().value(QStringLiteral("ID")).toUInt(), second.ID);

    found.name = QStringLiteral("张三丰");
    // updateRowTable rewrites the row whose ID column matches the map's ID, with every column
    // taken from the map.
    QVERIFY(db->updateRowTable(QStringLiteral("PatientTable"), QStringLiteral("ID"), patientMsgToVariantMap(found)));
    QVERIFY(PatientQueries::findPatient(first.ID, &found, &exists));
    QCOMPARE(found.name, QStringLiteral("张三丰"));

    // save stores the first training and reports Saved while the database answers. writeKept
    // repeats the same training, and write adds a second one with speed 40. A record count of 2,
    // not 3, shows the repeat added nothing. Records are listed newest start first.
    const QString start = QStringLiteral("2026-11-02 09:15:00");
    const TrainingStore::Training training =
        TrainingStore::trainingOf(TestTrainings::storedParam(qint32(first.ID), 30), reportFor(qint32(first.ID), found.name, start));
    QString error;
    QCOMPARE(TrainingStore::save(training, &error), TrainingStore::Outcome::Saved);
    // The same training again (a kept one saved twice) is not stored twice.
    QVERIFY(TrainingStore::writeKept(training, &error));
    QVERIFY(TrainingStore::write(TrainingStore::trainingOf(TestTrainings::storedParam(qint32(first.ID), 40),
                                                           reportFor(qint32(first.ID), found.name,
                                                                     QStringLiteral("2026-11-03 10:00:00"))),
                                 &error));
    int count = 0;
    QVERIFY(TrainRecordQueries::countRecords(qint32(first.ID), &count));
    QCOMPARE(count, 2);
    QVERIFY(TrainRecordQueries::records(qint32(first.ID), 0, 8, &rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().value(QStringLiteral("startTimeStr")).toString(), QStringLiteral("2026-11-03 10:00:00"));
    QCOMPARE(rows.last().value(QStringLiteral("startTimeStr")).toString(), start);

    // The report is found by patient and start time. Floats and the end reason must come back
    // exactly as written.
    const ST_TrainReport report = TrainReport::getReportDataByStartTime(qint32(first.ID), start);
    QCOMPARE(report.name, found.name);
    QCOMPARE(report.downLimpLength, 1234.5f);
    QCOMPARE(report.averangeResistance, 3.25f);
    QCOMPARE(report.spasmTimes, 2);
    QCOMPARE(report.leftBalance, 48);
    QCOMPARE(report.rightBalance, 52);
    QCOMPARE(report.endReason, int(E_END_EMERGENCY));
    QCOMPARE(report.operatorName, QStringLiteral("qtmv"));
    QCOMPARE(report.setSpeed, 28);

    // A training moves to another patient with its report, in one transaction.
    QVERIFY(TrainRecordQueries::moveTrainings(qint32(first.ID), second, {QStringLiteral("2026-11-03 10:00:00")}));
    QVERIFY(TrainRecordQueries::countRecords(qint32(first.ID), &count));
    QCOMPARE(count, 1);
    QVERIFY(TrainRecordQueries::countRecords(qint32(second.ID), &count));
    QCOMPARE(count, 1);
    QCOMPARE(TrainReport::getReportDataByStartTime(qint32(second.ID), QStringLiteral("2026-11-03 10:00:00")).name,
             second.name);

    ST_TrainParam param;
    QVERIFY(TrainParamQueries::readParam(first.ID, &param, &exists));
    QVERIFY(exists);
    QCOMPARE(param.trainSpeed, 40); // the later training's parameters replaced the earlier ones

    // After the report is deleted, a lookup by the same start time returns a default report with
    // an empty start time. Deleting the second patient makes findPatient report that it does not
    // exist.
    QVERIFY(TrainReport::deleteReportByStartTime(qint32(first.ID), start));
    QVERIFY(db->deleteRowTable(QStringLiteral("PatientTable"), QStringLiteral("ID"), QString::number(second.ID)));
    QVERIFY(PatientQueries::findPatient(second.ID, &found, &exists));
    QVERIFY(!exists);
    QCOMPARE(TrainReport::getReportDataByStartTime(qint32(first.ID), start).startTimeStr, QString());
}

// Two processes adding patients at the same moment on one server: every
// patient gets a number of his own.
void TestDatabaseServer::twoProcessesNeverGetTheSameNumber()
{
    // Each adder process adds PerProcess patients and prints one number per line.
    constexpr int PerProcess = 100;
    QVERIFY(openServer());
    const int before = serverCount(QStringLiteral("select count(*) from PatientTable"));
    QProcess adders[2];
    for (QProcess &adder : adders) {
        adder.setWorkingDirectory(m_dir.path());
        adder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The working directory is the installation directory, so the helper reads the same
        // configuration and reaches the same server.
        adder.start(QStringLiteral(PATIENT_ADDER_PATH), {QString::number(PerProcess)});
        QVERIFY(adder.waitForStarted());
    }
    for (QProcess &adder : adders) {
        // Each helper prints READY when it is prepared and then waits for "go". Releasing both
        // only after both are ready makes their inserts overlap.
        QTRY_VERIFY_WITH_TIMEOUT(adder.canReadLine(), 20000);
        QCOMPARE(adder.readLine().trimmed(), QByteArray("READY"));
    }
    for (QProcess &adder : adders)
        adder.write("go\n");
    // Both start now, not each when the test waits for it.
    for (QProcess &adder : adders)
        QVERIFY(adder.waitForBytesWritten(5000));
    QSet<QString> numbers;
    for (QProcess &adder : adders) {
        QVERIFY(adder.waitForFinished(60000));
        const QString output = QString::fromUtf8(adder.readAll());
        QVERIFY2(adder.exitCode() == 0 && !output.contains(QLatin1String("FAIL")), qPrintable(output));
        // Each non-empty output line is one number. A non-zero exit or a FAIL line fails the slot,
        // with the output as the message.
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            numbers.insert(line.trimmed());
    }
    // 200 distinct numbers in the output, then 200 new rows and 200 new distinct IDs in the table,
    // show that no number was handed out twice.
    QCOMPARE(numbers.size(), 2 * PerProcess);
    QCOMPARE(serverCount(QStringLiteral("select count(*) from PatientTable")), before + 2 * PerProcess);
    QCOMPARE(serverCount(QStringLiteral("select count(distinct ID) from PatientTable")), before + 2 * PerProcess);
}

// The server ends the console's session (a restart, an administrator): the
// next statement opens a new one and the page gets its answer.
void TestDatabaseServer::sessionEndedByTheServerIsReplaced()
{
    QVERIFY(openServer());
    ST_PatientMsg patient;
    patient.name = QStringLiteral("会话患者");
    QVERIFY(PatientQueries::addPatient(&patient, UserDialog::FirstPatientID));
    // Ends every session whose application_name is the console's. A count of exactly 1 shows the
    // console held a single session. psql's own session runs under its own application name, so it
    // is not ended.
    QCOMPARE(serverCount(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                        "where application_name = 'Velmorant'")),
             1);
    ST_PatientMsg found;
    bool exists = false;
    // findPatient still succeeds, and the row still exists, after the session was killed. So the
    // interface opens a new session and runs the statement there.
    QVERIFY2(PatientQueries::findPatient(patient.ID, &found, &exists),
             qPrintable(CDatabaseInterface::getInstance()->getLastError()));
    QVERIFY(exists);
    // A long read, row by row, after the session ended again.
    QString error;
    QVERIFY(TrainingStore::write(TrainingStore::trainingOf(TestTrainings::storedParam(qint32(patient.ID), 30),
                                                           reportFor(qint32(patient.ID), patient.name,
                                                                     QStringLiteral("2026-10-10 10:10:10"))),
                                 &error));
    QCOMPARE(serverCount(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                        "where application_name = 'Velmorant'")),
             1);
    QVector<ST_TrainReport> trainings;
    // The progress read runs after a second termination. The training written before it comes back
    // with its float intact.
    QVERIFY2(ProgressQueries::trainings(qint32(patient.ID), ProgressQueries::Range::all(),
                                        ProgressQueries::E_TABLE_COLUMNS, &trainings),
             qPrintable(CDatabaseInterface::getInstance()->getLastError()));
    QCOMPARE(trainings.size(), 1);
    QCOMPARE(trainings.first().downLimpLength, 1234.5f);
    // A session that was replaced does not leave the link marked as lost.
    QVERIFY(!DatabaseLinkWatch::getInstance()->isLinkLost());
}

// The server goes away after a training: the title strip says so, the report
// is kept on this PC, and once the server is back it is saved, once.
void TestDatabaseServer::reportKeptWhileServerIsAwayThenSaved()
{
    // The watch follows the configured host and port. The banner is a child of the shown window
    // and stays hidden while the link holds.
    QVERIFY(openServer());
    DatabaseLinkWatch *watch = DatabaseLinkWatch::getInstance();
    const DatabaseLocation location = DatabaseLocation::fromConfig();
    watch->watchServer(location.host, location.port);
    QWidget window;
    window.resize(1920, 1080);
    auto *banner = new DatabaseLinkBanner(&window);
    window.show();
    QVERIFY(banner->isHidden());

    ST_PatientMsg patient;
    patient.name = QStringLiteral("暂存患者");
    QVERIFY(PatientQueries::addPatient(&patient, UserDialog::FirstPatientID));
    // Once the server stops, the watch must notice within 10 s and the banner must show text
    // naming the database server.
    QVERIFY(m_server.stop());
    QTRY_VERIFY_WITH_TIMEOUT(watch->isLinkLost(), 10000);
    QVERIFY(banner->isVisible());
    QVERIFY(banner->text().contains(QStringLiteral("数据库服务器")));

    const TrainingStore::Training training = TrainingStore::trainingOf(
        TestTrainings::storedParam(qint32(patient.ID), 25), reportFor(qint32(patient.ID), patient.name, QStringLiteral("2026-12-01 08:00:00")));
    QString error;
    // With the server away, save returns Kept and holds the training on this PC, as one kept item.
    QCOMPARE(TrainingStore::save(training, &error), TrainingStore::Outcome::Kept);
    QCOMPARE(PendingReports::getInstance()->keptCount(), 1);

    // The spy is attached before the restart so that a save emitted right after reconnection is
    // counted. Exactly one emission is expected.
    QSignalSpy saved(PendingReports::getInstance(), &PendingReports::signalKeptSaved);
    QVERIFY(m_server.restart());
    QTRY_VERIFY_WITH_TIMEOUT(!watch->isLinkLost(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
    QVERIFY(banner->isHidden());
    QCOMPARE(PendingReports::getInstance()->keptCount(), 0);
    const QString where = QStringLiteral(" where ID = %1").arg(patient.ID);
    // One row each in the report, record and parameter tables for this patient means the kept
    // training was written whole and only once.
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainReportTable") + where), 1);
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainRecordTable") + where), 1);
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainParamTable") + where), 1);
    // Kept again (a second console, a failed delete): still one report.
    QVERIFY(PendingReports::getInstance()->keep(training));
    QCOMPARE(PendingReports::getInstance()->saveKept(), 1);
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainReportTable") + where), 1);
}

// The console starts while its server is down: the operator is told, the
// watch retries, and once the server answers the tables are made.
void TestDatabaseServer::startWithoutServerRetriesAndCreatesTables()
{
    // velmo_late is a new, empty database owned by the console. The server is stopped before the
    // start check, so the check finds it unreachable and the watch marks the link lost.
    bool ok = false;
    m_server.psql(QStringLiteral("create database velmo_late owner %1").arg(QLatin1String(ConsoleUser)), &ok);
    QVERIFY(ok);
    pointAt(QStringLiteral("velmo_late"), QLatin1String(ConsoleUser), QLatin1String(ConsolePassword));
    QVERIFY(m_server.stop());
    DatabaseStartCheck check;
    QCOMPARE(check.open(DatabaseLocation::fromConfig()), DatabaseStartCheck::Finding::ServerUnreachable);
    QVERIFY(DatabaseLinkWatch::getInstance()->isLinkLost());
    QVERIFY(m_server.restart());
    // After the restart, the watch reconnects without any further call. The tables must then exist
    // in the late database.
    QTRY_VERIFY_WITH_TIMEOUT(!DatabaseLinkWatch::getInstance()->isLinkLost(), 30000);
    // A separate QPSQL connection checks the tables. Their names are lower case because PostgreSQL
    // folds unquoted identifiers.
    QSqlDatabase late = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("late-check"));
    late.setHostName(QStringLiteral("127.0.0.1"));
    late.setPort(m_server.port());
    late.setDatabaseName(QStringLiteral("velmo_late"));
    late.setUserName(QLatin1String(ConsoleUser));
    late.setPassword(QLatin1String(ConsolePassword));
    QVERIFY(late.open());
    const QStringList made = late.tables();
    for (const char *table : {"patienttable", "trainrecordtable", "trainreporttable", "trainparamtable"})
        QVERIFY2(made.contains(QLatin1String(table)), table);
    late.close();
    // Restores the main database for the slots that follow.
    pointAt(QLatin1String(PgServer::DatabaseName), QLatin1String(ConsoleUser), QLatin1String(ConsolePassword));
}

// A wrong password keeps the console off the server; what the operator and
// the log are told names the server, never the password.
void TestDatabaseServer::wrongLoginIsToldWithoutThePassword()
{
    const QString wrong = QStringLiteral("Wrong-Pw-4410");
    pointAt(QLatin1String(PgServer::DatabaseName), QLatin1String(ConsoleUser), wrong);
    // Only the messages added after this point are examined.
    const int before = MessageKeeper::messages().size();
    DatabaseStartCheck check;
    const DatabaseStartCheck::Finding finding = check.open(DatabaseLocation::fromConfig());
    // A refused login yields the same ServerUnreachable finding as a stopped server. The server's
    // authentication error must reach the messages, and the wrong password text must not.
    QCOMPARE(finding, DatabaseStartCheck::Finding::ServerUnreachable);
    const QStringList told = MessageKeeper::messages().mid(before);
    QVERIFY(told.join(QLatin1Char('\n')).contains(QLatin1String("password authentication failed")));
    for (const QString &message : told)
        QVERIFY2(!message.contains(wrong), qPrintable(message));
    // Restores the real login and opens the server again. The watch is then told the link is back
    // after the failed check, before the next slot runs.
    pointAt(QLatin1String(PgServer::DatabaseName), QLatin1String(ConsoleUser), QLatin1String(ConsolePassword));
    QVERIFY(openServer());
    DatabaseLinkWatch::getInstance()->reportRestored();
}

// A console's file goes into the server in one piece; a number the server
// gives to someone else is changed, with the patient's trainings; a second
// run copies nothing twice.
void TestDatabaseServer::copyIntoServerOnceAndRenumbered()
{
    // The server gives the resident a number. The site file then uses that same number for a
    // different patient, forcing a clash, and resident.ID + 1000 for a second patient. For
    // example, if the resident gets 100050, site 100050 must move to a number above 100050, while
    // 101050 keeps its own.
    QVERIFY(openServer());
    ST_PatientMsg resident;
    resident.name = QStringLiteral("服务器患者");
    QVERIFY(PatientQueries::addPatient(&resident, UserDialog::FirstPatientID));

    // The console's own file: a patient under the number the server gives to
    // "服务器患者", one under a free number, each with a training.
    const QString sourcePath = m_dir.filePath(QStringLiteral("site.db"));
    {
        // The site file is built through its own SQLite connection from the same schema statements
        // the application uses. The block closes before removeDatabase, so no QSqlDatabase handle
        // to "site" is still alive when the connection is removed.
        QSqlDatabase site = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("site"));
        site.setDatabaseName(sourcePath);
        QVERIFY(site.open());
        QSqlQuery query(site);
        for (const QString &statement : MySqlDataBase::schemaStatements())
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        const quint32 free = resident.ID + 1000;
        const QList<QPair<quint32, QString>> patients{{resident.ID, QStringLiteral("站点患者")},
                                                      {free, QStringLiteral("王五")}};
        for (const auto &patient : patients) {
            QVERIFY(query.exec(QStringLiteral("insert into PatientTable (ID, name, birthday) values (%1, '%2', "
                                              "'1970-01-01')")
                                   .arg(patient.first)
                                   .arg(patient.second)));
            QVERIFY(query.exec(QStringLiteral("insert into TrainReportTable (UUID, ID, name, startTimeStr, "
                                              "downLimpLength) values ('r%1', %1, '%2', '2026-10-01 10:00:00', 99.5)")
                                   .arg(patient.first)
                                   .arg(patient.second)));
            QVERIFY(query.exec(QStringLiteral("insert into TrainRecordTable (UUID, ID, startTime, startTimeStr) "
                                              "values ('t%1', %1, '2026-10-01T10:00:00.000', '2026-10-01 10:00:00')")
                                   .arg(patient.first)));
        }
        site.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("site"));

    DatabaseCopy copy;
    // The expected summary is 2 patients, 2 reports and 2 records copied, and one entry in
    // renumbered, which maps the site's old number to its new one.
    QVERIFY2(copy.copyFrom(sourcePath), qPrintable(copy.errorString()));
    QCOMPARE(copy.summary().patients, 2);
    QCOMPARE(copy.summary().reports, 2);
    QCOMPARE(copy.summary().records, 2);
    QCOMPARE(copy.summary().renumbered.size(), 1);
    const qint64 moved = copy.summary().renumbered.value(resident.ID);
    QVERIFY(moved > resident.ID);
    QCOMPARE(m_server.psql(QStringLiteral("select name from PatientTable where ID = %1").arg(resident.ID)),
             QStringLiteral("服务器患者"));
    QCOMPARE(m_server.psql(QStringLiteral("select name from PatientTable where ID = %1").arg(moved)),
             QStringLiteral("站点患者"));
    // Concatenating in SQL checks the moved report's name and its distance in one psql value. 99.5
    // is exact, so its text form is stable.
    QCOMPARE(m_server.psql(QStringLiteral("select name || ' ' || downLimpLength from TrainReportTable where ID = %1")
                               .arg(moved)),
             QStringLiteral("站点患者 99.5"));
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainRecordTable where ID = %1").arg(moved)), 1);
    QVERIFY(copy.report().join(QLatin1Char('\n')).contains(QString::number(moved)));

    // The command, run again in the installation directory: nothing twice.
    const int patients = serverCount(QStringLiteral("select count(*) from PatientTable"));
    QProcess command;
    command.setWorkingDirectory(m_dir.path());
    command.start(QStringLiteral(DBCOPY_PATH), {sourcePath});
    QVERIFY(command.waitForFinished(60000));
    const QString output = QString::fromUtf8(command.readAllStandardOutput());
    QVERIFY2(command.exitCode() == 0, qPrintable(output + QString::fromUtf8(command.readAllStandardError())));
    QVERIFY(output.contains(QString::number(moved)));
    QCOMPARE(serverCount(QStringLiteral("select count(*) from PatientTable")), patients);
    QCOMPARE(serverCount(QStringLiteral("select count(*) from TrainReportTable where UUID in ('r%1', 'r%2')")
                             .arg(resident.ID)
                             .arg(resident.ID + 1000)),
             2);
}

void TestDatabaseServer::copyCommandNeedsAServer()
{
    // An empty configuration leaves no server to copy into. The command must exit with code 2 and
    // name config.xml on standard error, and pointAt then restores the configuration.
    m_dir.writeConfig(QString());
    QProcess command;
    command.setWorkingDirectory(m_dir.path());
    command.start(QStringLiteral(DBCOPY_PATH), QStringList());
    QVERIFY(command.waitForFinished(30000));
    QCOMPARE(command.exitCode(), 2);
    QVERIFY(command.readAllStandardError().contains("config.xml"));
    pointAt(QLatin1String(PgServer::DatabaseName), QLatin1String(ConsoleUser), QLatin1String(ConsolePassword));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestDatabaseServer)
#include "tst_databaseserver.moc"
