// Two installed consoles of one clinic sharing its PostgreSQL server, under a
// real X server: two installations laid out by `cmake --install`, both pointed
// at a server the test starts itself, each console run as a program of its own
// (same user, one screen) with the remote hand loaded into it. A patient added
// on one console is listed on the other with the same number, and a patient
// with 500 trainings on the server shows its progress there. Neither console
// writes the server's password anywhere.
//
// The steps build on each other and run in order.

#include "data/cdatabaseinterface.h"
#include "data/databaselocation.h"
#include "data/datarecords.h"
#include "data/patientqueries.h"
#include "data/trainingstore.h"
#include "data/userdialog.h"

#include "messagekeeper.h"
#include "pgserver.h"
#include "trainingparams.h"
#include "installation.h"
#include "remoteconsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Runs one command of the remote hand on that console (brought to the front
// first); a failure ends the test step with its reason.
#define REMOTE(console, command)                                                                                       \
    QVERIFY2(act(console, command), qPrintable(console.lastError()))

namespace {

// A therapist reads what a dialog says before answering it.
constexpr int HumanMs = 2000;
constexpr int SeededTrainings = 500;
const char *const ConsoleUser = "velmo_clinic";
const char *const ConsolePassword = "Clinic-Pw-4417";
const QString SeededName = QStringLiteral("陈建国");
const QString NewName = QStringLiteral("王小明");

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

ST_TrainReport reportFor(qint32 ID, int index)
{
    ST_TrainReport report;
    report.ID = ID;
    report.name = SeededName;
    report.trainMode = 1;
    report.bodyIndex = 1;
    report.trainTime = 600 + index % 7 * 60;
    report.leftBalance = 45 + index % 10;
    report.rightBalance = 100 - report.leftBalance;
    report.downLimpLength = 800.0f + float(index);
    report.activeTime = 300 + index % 5 * 30;
    report.passiveTime = report.trainTime - report.activeTime;
    report.spasmTimes = index % 3;
    report.maxResistance = 6;
    report.averangeResistance = 3.5f;
    report.minResistance = 1;
    // One training a day, the newest yesterday.
    report.startTimeStr = QDateTime(QDate::currentDate().addDays(index - SeededTrainings), QTime(9, 30))
                              .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    report.averageSpeed = 25 + index % 11;
    report.maxSpeed = report.averageSpeed + 12;
    return report;
}

} // namespace

class TestClinicConsoles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void bothConsolesLogIn();
    void patientAddedOnOneIsListedOnTheOther();
    void progressOfSeededPatientOnTheOther();
    void bothConsolesEndInOrderWithoutThePassword();

private:
    QString installPath(const QString &console, const QString &relative = QString()) const
    {
        return m_dir.filePath(console + QLatin1Char('/') + relative);
    }
    bool install(const QString &console);
    bool pointAtServer(const QString &console);
    bool seedServer();
    bool act(RemoteConsole &console, const QString &command);
    bool logIn(RemoteConsole &console);

    QTemporaryDir m_dir;
    PgServer m_server;
    RemoteConsole m_a;
    RemoteConsole m_b;
    RemoteConsole *m_front = nullptr;
    quint32 m_seededID = 0;
    QString m_newID;
    int m_messagesSeen = 0;
    bool m_failed = false;
};

bool TestClinicConsoles::install(const QString &console)
{
    return Installation::install(installPath(console));
}

// No device link; the patient database on the test's server, with the
// console's login in platform.ini.
bool TestClinicConsoles::pointAtServer(const QString &console)
{
    QFile config(installPath(console, QStringLiteral("DependFile/ConfigFile/config.xml")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    config.write(QStringLiteral("<?xml version=\"1.0\"?><config><communicateType type=\"-1\"/>"
                                "<dataBase IP=\"127.0.0.1\" port=\"%1\" name=\"%2\"/></config>")
                     .arg(m_server.port())
                     .arg(QLatin1String(PgServer::DatabaseName))
                     .toUtf8());
    config.close();
    QSettings platform(installPath(console, QStringLiteral("DependFile/conf/platform.ini")), QSettings::IniFormat);
    platform.setValue(QStringLiteral("Database/userName"), QLatin1String(ConsoleUser));
    platform.setValue(QStringLiteral("Database/password"), QLatin1String(ConsolePassword));
    platform.sync();
    return platform.status() == QSettings::NoError;
}

// One patient with 500 trainings, written through the console's own data
// layer as installation A would open the server.
bool TestClinicConsoles::seedServer()
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(installPath(QStringLiteral("a")));
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    const bool opened = db->open(DatabaseLocation::fromConfig()) && db->ensureSchema();
    QDir::setCurrent(previous);
    if (!opened || !db->isServer()) {
        qWarning().noquote() << "server not opened:" << db->getLastError();
        return false;
    }
    ST_PatientMsg patient;
    patient.name = SeededName;
    patient.sex = 0;
    patient.phone = QStringLiteral("13900005678");
    patient.birthday = QDate(1956, 4, 12);
    patient.bodyIndex = 1;
    if (!PatientQueries::addPatient(&patient, UserDialog::FirstPatientID))
        return false;
    m_seededID = patient.ID;
    for (int i = 0; i < SeededTrainings; ++i) {
        QString error;
        const qint32 ID = qint32(patient.ID);
        if (!TrainingStore::write(TrainingStore::trainingOf(TestTrainings::storedParam(ID), reportFor(ID, i)), &error)) {
            qWarning().noquote() << "training not written:" << error;
            return false;
        }
    }
    return true;
}

bool TestClinicConsoles::act(RemoteConsole &console, const QString &command)
{
    if (m_front != &console) {
        if (!console.run(QStringLiteral("front")))
            return false;
        m_front = &console;
    }
    return console.run(command);
}

bool TestClinicConsoles::logIn(RemoteConsole &console)
{
    return act(console, QStringLiteral("shown LoginWidget"))
        && act(console, QStringLiteral("type LoginWidget userName_LineEdit qtmv"))
        && act(console, QStringLiteral("type LoginWidget password_LineEdit 482915"))
        && act(console, QStringLiteral("click LoginWidget confirm_Btn"))
        && act(console, QStringLiteral("gone LoginWidget"))
        && act(console, QStringLiteral("shown TrainManager"));
}

void TestClinicConsoles::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_dir.isValid());
    QVERIFY2(!PgServer::binDirectory().isEmpty(), "PostgreSQL server not installed (scripts/setup.sh installs it)");
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")), "Qt's QPSQL driver missing");
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    bool ok = false;
    m_server.psql(QStringLiteral("create role %1 login password '%2'; alter database %3 owner to %1")
                      .arg(QLatin1String(ConsoleUser), QLatin1String(ConsolePassword),
                           QLatin1String(PgServer::DatabaseName)),
                  &ok);
    QVERIFY2(ok, qPrintable(m_server.errorString()));
    MessageKeeper::install();

    for (const QString &console : {QStringLiteral("a"), QStringLiteral("b")}) {
        QVERIFY(install(console));
        QVERIFY(pointAtServer(console));
    }
    QElapsedTimer seeding;
    seeding.start();
    QVERIFY(seedServer());
    qInfo("seeded %d trainings in %lld ms", SeededTrainings, seeding.elapsed());
    QCOMPARE(m_server.psql(QStringLiteral("select count(*) from TrainReportTable where ID = %1").arg(m_seededID)).trimmed(),
             QString::number(SeededTrainings));

    m_a.setErrorFile(installPath(QStringLiteral("a"), QStringLiteral("stderr.txt")));
    m_b.setErrorFile(installPath(QStringLiteral("b"), QStringLiteral("stderr.txt")));
    QVERIFY(m_a.start(installPath(QStringLiteral("a")), {}));
    QVERIFY(m_b.start(installPath(QStringLiteral("b")), {}));
}

void TestClinicConsoles::cleanup()
{
    // A tap that did not reach its console's button went to whatever lay on
    // top there: the other console.
    const QStringList said = MessageKeeper::messages().mid(m_messagesSeen);
    m_messagesSeen = MessageKeeper::messages().size();
    if (QTest::currentTestFailed())
        m_failed = true;
    for (const QString &message : said) {
        if (message.startsWith(QLatin1String("REMOTE note"))) {
            m_failed = true;
            QFAIL(qPrintable(message));
        }
    }
}

void TestClinicConsoles::cleanupTestCase()
{
    if (m_a.isRunning())
        m_a.terminate();
    if (m_b.isRunning())
        m_b.terminate();
    MessageKeeper::uninstall();
    // What the consoles said, for the one who reads a failure.
    if (m_failed) {
        for (const QString &console : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QString text = fileText(installPath(console, QStringLiteral("stderr.txt")));
            if (!text.contains(QLatin1String(ConsolePassword)))
                qInfo().noquote() << "console" << console << "said:\n" << text.right(20000);
        }
    }
}

void TestClinicConsoles::bothConsolesLogIn()
{
    // Both login dialogs are up before either is tapped: a window that the X
    // server maps later would cover the other console's.
    REMOTE(m_b, "shown LoginWidget");
    REMOTE(m_a, "shown LoginWidget");
    QVERIFY2(logIn(m_a), qPrintable(m_a.lastError()));
    QVERIFY2(logIn(m_b), qPrintable(m_b.lastError()));
    // Both stay up: one console per installation, not per PC.
    QVERIFY(m_a.isRunning());
    QVERIFY(m_b.isRunning());
}

void TestClinicConsoles::patientAddedOnOneIsListedOnTheOther()
{
    // B opens its patient page first, before the patient exists.
    REMOTE(m_b, "click TrainManager user_Btn");
    REMOTE(m_b, "shown UserManager");
    REMOTE(m_b, "click TitleWidget back1_Btn");
    REMOTE(m_b, "shown TrainManager");

    REMOTE(m_a, "click TrainManager user_Btn");
    REMOTE(m_a, "shown UserManager");
    REMOTE(m_a, "click UserManager newUser_Btn");
    REMOTE(m_a, "shown UserDialog");
    REMOTE(m_a, "text UserDialog ID_LineEdit");
    m_newID = m_a.lastText();
    QVERIFY2(m_newID.toUInt() > m_seededID, qPrintable(m_newID));
    REMOTE(m_a, "type UserDialog name_LineEdit " + NewName);
    REMOTE(m_a, "combo UserDialog sex_ComboBox 0");
    REMOTE(m_a, "type UserDialog phone_LineEdit 13700004321");
    REMOTE(m_a, "click UserDialog save_Btn");
    REMOTE(m_a, "expect NoticeDialog noticeMsg_Label 添加成功");
    QTest::qWait(HumanMs);
    REMOTE(m_a, "click NoticeDialog confirm_Btn");
    REMOTE(m_a, "gone UserDialog");
    QCOMPARE(m_server.psql(QStringLiteral("select ID from PatientTable where name = '%1'").arg(NewName)).trimmed(),
             m_newID);

    // B shows its patient page again: the newest patient heads the list, under
    // the number A's form showed.
    REMOTE(m_b, "click TrainManager user_Btn");
    REMOTE(m_b, "shown UserManager");
    REMOTE(m_b, "cell UserManager user_TableWidget 0 0");
    REMOTE(m_b, "expect TrainRecord name_Label " + NewName);
    REMOTE(m_b, "click UserManager selectUser_Btn");
    REMOTE(m_b, "expect SelectUserDialog userMessage_Label " + NewName + "  男  " + m_newID);
    QTest::qWait(HumanMs);
    REMOTE(m_b, "click SelectUserDialog confirm_Btn");
    REMOTE(m_b, "gone SelectUserDialog");
    REMOTE(m_b, "expect TitleWidget user_Btn " + NewName);
}

void TestClinicConsoles::progressOfSeededPatientOnTheOther()
{
    // B finds the seeded patient by name and lists its records.
    REMOTE(m_b, "type UserManager searchUser_LineEdit " + SeededName);
    REMOTE(m_b, "click UserManager searchUser_Btn");
    REMOTE(m_b, "cell UserManager user_TableWidget 0 0");
    REMOTE(m_b, "expect TrainRecord name_Label " + SeededName);
    const int pages = (SeededTrainings + 7) / 8;
    REMOTE(m_b, QStringLiteral("expect TrainRecord trainRecordIndexPage_Label 1/%1").arg(pages));

    // The progress: the last 30 trainings in every chart, then all of them.
    REMOTE(m_b, "click TrainRecord progress_Btn");
    REMOTE(m_b, "shown ProgressDialog");
    REMOTE(m_b, "expect ProgressDialog name_Label " + SeededName);
    REMOTE(m_b, "expect ProgressDialog count_Label 共 30 次训练");
    for (const char *chart : {"trainTime_ChartView", "distance_ChartView", "speed_ChartView", "activeShare_ChartView",
                              "spasm_ChartView", "balance_ChartView"})
        REMOTE(m_b, QStringLiteral("shown ") + QLatin1String(chart));
    QTest::qWait(HumanMs);
    REMOTE(m_b, "click ProgressDialog all_Btn");
    REMOTE(m_b, QStringLiteral("expect ProgressDialog count_Label 共 %1 次训练").arg(SeededTrainings));
    REMOTE(m_b, "shown trainTime_ChartView");
    QTest::qWait(HumanMs);
    REMOTE(m_b, "click ProgressDialog close_Btn");
    REMOTE(m_b, "gone ProgressDialog");
    REMOTE(m_b, "shown UserManager");
}

void TestClinicConsoles::bothConsolesEndInOrderWithoutThePassword()
{
    QCOMPARE(m_a.terminate(), 0);
    QCOMPARE(m_b.terminate(), 0);
    // Nothing the consoles changed was lost: the seeded trainings, both patients.
    QCOMPARE(m_server.psql(QStringLiteral("select count(*) from TrainRecordTable where ID = %1").arg(m_seededID)).trimmed(),
             QString::number(SeededTrainings));
    QCOMPARE(m_server.psql(QStringLiteral("select count(*) from PatientTable where ID in (%1, %2)")
                               .arg(m_seededID)
                               .arg(m_newID))
                 .trimmed(),
             QStringLiteral("2"));

    for (const QString &console : {QStringLiteral("a"), QStringLiteral("b")}) {
        const QString log = fileText(installPath(console, QStringLiteral("Velmorant.log")));
        // Each console wrote its own log, and it names the server it used.
        QVERIFY2(log.contains(QStringLiteral("127.0.0.1:%1").arg(m_server.port())), qPrintable(console));
        QVERIFY2(!log.contains(QLatin1String(ConsolePassword)), qPrintable(console));
        QVERIFY2(!fileText(installPath(console, QStringLiteral("Velmorant.log.1"))).contains(QLatin1String(ConsolePassword)),
                 qPrintable(console));
        QVERIFY2(!fileText(installPath(console, QStringLiteral("stderr.txt"))).contains(QLatin1String(ConsolePassword)),
                 qPrintable(console));
    }
    for (const QString &message : MessageKeeper::messages())
        QVERIFY2(!message.contains(QLatin1String(ConsolePassword)), "the test's own output names the password");
}

QTEST_MAIN(TestClinicConsoles)
#include "tst_clinicconsoles.moc"
