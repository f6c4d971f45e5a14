#include "testinstalldir.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>

namespace {

struct Run
{
    int exitCode = -100;
    bool finished = false;
    QString out;
    QString err;
};

QProcessEnvironment consoleEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env; // TMPDIR already points into the test's installation directory
}

Run runToEnd(const QString &program, const QProcessEnvironment &env = consoleEnvironment(), int timeoutMs = 20000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, QStringList());
    Run run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -100;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Starts the console and waits until its start-up reaches the login.
bool startConsole(QProcess &process)
{
    process.setProcessEnvironment(consoleEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELMORANT_EXE_PATH), QStringList());
    QString output;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAll());
        // It holds the single-instance guard from here on, and waits for a login.
        if (output.contains(QLatin1String("showing the login dialog")))
            return true;
    }
    qWarning().noquote() << output;
    return false;
}

// Asks the console to end, as the system does at shutdown; it quits in order.
void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

const QByteArray NoLink = "<?xml version=\"1.0\"?><config><communicateType type=\"-1\"/></config>";

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void unreadableConfigEndsWithMinusOne_data();
    void unreadableConfigEndsWithMinusOne();
    void secondInstanceRefused_data();
    void secondInstanceRefused();
    void otherInstallationStartsBeside();
    void startAfterKilledInstance();
    void missingStyleSheetWarnsOnce();
    void logFileKept();
    void storedEnglishInForceAtStart();
    void databaseProblemsTold_data();
    void databaseProblemsTold();
    void lockedDatabaseToldAndUsedOnceFree();
    void damagedInstallationFilesStillStart_data();
    void damagedInstallationFilesStillStart();
};

void TestStartUp::unreadableConfigEndsWithMinusOne_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("readerMessage");

    QTest::newRow("missing") << false << QByteArray() << "配置文件打开失败";
    QTest::newRow("empty") << true << QByteArray() << "错误信息：";
    QTest::newRow("truncated") << true << QByteArray("<config><serialPort portName=\"x\"") << "错误信息：";
    QTest::newRow("binary") << true << QByteArray("\x7f" "ELF\x02\x01\x01\x00\xff\xfe", 10) << "错误信息：";
}

void TestStartUp::unreadableConfigEndsWithMinusOne()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, readerMessage);

    TestInstallDir dir;
    if (present)
        dir.writeConfigBytes(content);
    else
        dir.removeFile(TestInstallDir::configPath());

    // Ends on its own, before any window (a box would block the offscreen run).
    const Run run = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(!run.out.contains(QLatin1String("BOX ")), qPrintable(run.out));
    QVERIFY2(run.err.contains(QStringLiteral("配置文件读取失败")), qPrintable(run.err));
    QVERIFY2(run.err.contains(readerMessage), qPrintable(run.err));

    // The real executable ends the same way, after the database was opened
    // (and its tables created).
    dir.removeFile(QStringLiteral("DependFile/DBFile/Velmo.db"));
    QCOMPARE(runToEnd(QStringLiteral(VELMORANT_EXE_PATH)).exitCode, 255);
    QStringList tables;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        check.setDatabaseName(dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db")));
        QVERIFY(check.open());
        tables = check.tables();
        check.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    tables.sort();
    QCOMPARE(tables, (QStringList{"BLEDeviceMsg", "PatientTable", "TrainParamTable", "TrainRecordTable",
                                  "TrainReportTable"}));
}

void TestStartUp::secondInstanceRefused_data()
{
    QTest::addColumn<bool>("otherTemporaryDir");
    QTest::addColumn<bool>("temporaryFilesRemoved");

    QTest::newRow("same temporary directory") << false << false;
    QTest::newRow("other temporary directory") << true << false;
    // A temporary-file cleaner went through while the first copy runs.
    QTest::newRow("temporary files removed") << false << true;
    QTest::newRow("other directory, files removed") << true << true;
}

// One console per machine and user, whatever TMPDIR says and whatever is left
// of the temporary files.
void TestStartUp::secondInstanceRefused()
{
    QFETCH(bool, otherTemporaryDir);
    QFETCH(bool, temporaryFilesRemoved);

    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    QProcess first;
    QVERIFY(startConsole(first));

    QTemporaryDir otherTmp;
    QProcessEnvironment env = consoleEnvironment();
    if (otherTemporaryDir)
        env.insert(QStringLiteral("TMPDIR"), otherTmp.path());
    if (temporaryFilesRemoved) {
        QDir tmp(dir.filePath(QStringLiteral("tmp")));
        QVERIFY(tmp.removeRecursively());
        QVERIFY(tmp.mkpath(QStringLiteral(".")));
    }

    const Run second = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH), env);
    QVERIFY(second.finished);
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.out.count(QStringLiteral("BOX ")), 1);
    QVERIFY2(second.out.contains(QStringLiteral("BOX Warning|不可重复开启进程")), qPrintable(second.out));

    QTest::qWait(300);
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);

    // With the first copy gone, a start goes through.
    const Run third = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH), env);
    QCOMPARE(third.exitCode, 0);
    QVERIFY2(!third.out.contains(QLatin1String("BOX ")), qPrintable(third.out));
}

// The guard keeps one console per installation: a second installation on the
// same PC (two consoles trying a clinic's database server) starts beside it.
void TestStartUp::otherInstallationStartsBeside()
{
    TestInstallDir first;
    first.writeConfigBytes(NoLink);
    QProcess one;
    QVERIFY(startConsole(one));
    {
        TestInstallDir second;
        second.writeConfigBytes(NoLink);
        QProcess other;
        QVERIFY(startConsole(other));
        stop(other);
        QCOMPARE(other.exitCode(), 0);
    }
    QCOMPARE(one.state(), QProcess::Running);
    stop(one);
}

void TestStartUp::startAfterKilledInstance()
{
    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    QProcess first;
    QVERIFY(startConsole(first));
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(5000));

    // The guard the killed copy left behind does not block the next start...
    QProcess next;
    QVERIFY(startConsole(next));
    // ...and that copy guards again.
    const Run refused = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH));
    QCOMPARE(refused.exitCode, 0);
    QVERIFY2(refused.out.contains(QStringLiteral("不可重复开启进程")), qPrintable(refused.out));

    // Killed again, and the temporary directory cleaned out afterwards: still
    // no obstacle.
    ::kill(pid_t(next.processId()), SIGKILL);
    QVERIFY(next.waitForFinished(5000));
    QDir tmp(dir.filePath(QStringLiteral("tmp")));
    QVERIFY(tmp.removeRecursively());
    QVERIFY(tmp.mkpath(QStringLiteral(".")));
    QProcess last;
    QVERIFY(startConsole(last));
    stop(last);
}

void TestStartUp::missingStyleSheetWarnsOnce()
{
    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    dir.removeFile(QStringLiteral("DependFile/QSS/app.txt"));
    const Run run = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count(QStringLiteral("BOX ")), 1);
    QVERIFY2(run.out.contains(QStringLiteral("BOX warning|totalqss Open failed")), qPrintable(run.out));
}

void TestStartUp::logFileKept()
{
    TestInstallDir dir;
    dir.writeConfigBytes("<config><communicateType type=\"7\"/><dataBase IP=\"db\" password=\"s3cr3t-pw\"/></config>");
    const Run run = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH));
    QCOMPARE(run.exitCode, 0);
    QFile log(dir.filePath(QStringLiteral("Velmorant.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(QLatin1String("velmorant.comm: no transport for communicateType 7")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("velmorant.app: start-up complete")));
    // The login went through with the installation's default credentials.
    QVERIFY2(text.contains(QLatin1String("velmorant.app: running the event loop")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("s3cr3t-pw")));
}

void TestStartUp::storedEnglishInForceAtStart()
{
    // The language is kept beside the executable, so run a copy installed in
    // the directory: English is in force before the first box.
    TestInstallDir dir;
    const QString harness = dir.installProgram(QStringLiteral(STARTUP_HARNESS_PATH));
    QVERIFY(!harness.isEmpty());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("conf")));
    QSettings(dir.filePath(QStringLiteral("conf/IDconf.ini")), QSettings::IniFormat).setValue("language", 1);
    dir.writeConfig(QStringLiteral("<communicateType type=\"0\"/><serialPort portName=\"%1\" baud=\"9600\"/>")
                        .arg(dir.filePath(QStringLiteral("unplugged"))));

    const Run run = runToEnd(harness);
    QCOMPARE(run.exitCode, 0);
    // The strip that tells the unopened port speaks English from the start.
    QVERIFY2(run.err.contains(QStringLiteral("link notice shown: Failed to open the serial port")), qPrintable(run.err));

    // The first copy runs until it is asked to end, once the second was refused.
    QProcess first;
    QProcessEnvironment env = consoleEnvironment();
    env.insert(QStringLiteral("HARNESS_QUIT_MS"), QStringLiteral("60000"));
    first.setProcessEnvironment(env);
    first.start(harness, QStringList());
    QVERIFY(first.waitForStarted());
    QByteArray firstErr;
    QTRY_VERIFY_WITH_TIMEOUT((firstErr += first.readAllStandardError()).contains("running the event loop"), 10000);
    const Run second = runToEnd(harness);
    QVERIFY2(second.out.contains(QStringLiteral("BOX Warning|The program is already running")), qPrintable(second.out));
    QCOMPARE(second.exitCode, 0);
    stop(first);
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each problem with the patient database is told once, before the login, and
// the console still starts; a damaged file is left as it was for its rescue.
void TestStartUp::databaseProblemsTold_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("box");
    QTest::newRow("intact") << "" << "";
    QTest::newRow("missing") << "missing" << "BOX 提示|未找到患者数据库，已新建一个空数据库。";
    QTest::newRow("not a database") << "garbage" << "BOX 警告|患者数据库已损坏，无法读取。";
    QTest::newRow("broken pages") << "broken" << "BOX 警告|患者数据库已损坏，无法读取。";
    QTest::newRow("no folder") << "nofolder" << "BOX 警告|患者数据库无法打开";
}

void TestStartUp::databaseProblemsTold()
{
    QFETCH(QString, problem);
    QFETCH(QString, box);
    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    const QString dbPath = dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db"));
    if (problem == QLatin1String("missing")) {
        dir.removeFile(QStringLiteral("DependFile/DBFile/Velmo.db"));
    } else if (problem == QLatin1String("garbage")) {
        QFile file(dbPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    } else if (problem == QLatin1String("broken")) {
        // A valid header over pages overwritten in the middle of the file.
        QByteArray bytes = fileBytes(dbPath);
        QVERIFY(bytes.size() > 4096);
        for (int i = 4096; i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
        QFile file(dbPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    } else if (problem == QLatin1String("nofolder")) {
        QVERIFY(QDir(dir.filePath(QStringLiteral("DependFile/DBFile"))).removeRecursively());
    }
    const QByteArray before = fileBytes(dbPath);

    const Run run = runToEnd(QStringLiteral(STARTUP_HARNESS_PATH));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QLatin1String("running the event loop")), qPrintable(run.err));
    if (box.isEmpty()) {
        QVERIFY2(!run.out.contains(QLatin1String("BOX ")), qPrintable(run.out));
        return;
    }
    QCOMPARE(run.out.count(QStringLiteral("BOX ")), 1);
    QVERIFY2(run.out.contains(box), qPrintable(run.out));
    if (problem == QLatin1String("garbage") || problem == QLatin1String("broken"))
        QCOMPARE(fileBytes(dbPath), before);
}

// Another program holds the database: the console says so at once instead of
// waiting on the lock, and uses the database once it is free.
void TestStartUp::lockedDatabaseToldAndUsedOnceFree()
{
    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db")));
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        QProcessEnvironment env = consoleEnvironment();
        // The operator reads the notice for a few seconds before answering it.
        env.insert(QStringLiteral("HARNESS_NOTICE_DELAY_MS"), QStringLiteral("2500"));
        // Late enough for the main window (its FES and BCI pages) to be up on
        // a busy machine after the notice was answered.
        env.insert(QStringLiteral("HARNESS_QUIT_MS"), QStringLiteral("10000"));
        QProcess console;
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(STARTUP_HARNESS_PATH), QStringList());
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(console.readAllStandardOutput()))
                                     .contains(QStringLiteral("BOX 警告|患者数据库正被其他程序占用")),
                                 4000);
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        lock.finish();
        other.close();
        QVERIFY(console.waitForFinished(20000));
        QCOMPARE(console.exitCode(), 0);
        const QString err = QString::fromUtf8(console.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("the patient database is free again")), qPrintable(err));
        // Only the first look met the lock; nothing waited on it afterwards.
        QCOMPARE(err.count(QLatin1String("database is locked")), 1);
        QVERIFY2(err.contains(QLatin1String("running the event loop")), qPrintable(err));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// A damaged or missing file of the installation (the game catalogue, the FES
// recipes, the link program's command, the style sheet) is logged, and the
// console still starts, runs and ends on its own: no crash, no hang.
void TestStartUp::damagedInstallationFilesStillStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    const QByteArray binary("\x7f" "ELF\x02\x01\x00\xff\xfe<\x00>", 12);
    const QString catalogue = QStringLiteral("DependFile/ConfigFile/gameListConfig.xml");
    const QString recipes = QStringLiteral("DependFile/ConfigFile/FESRecipeList.xml");
    const QString reverse = QStringLiteral("DependFile/ConfigFile/FESRecipeListReverse.xml");
    QTest::newRow("game catalogue missing") << catalogue << false << QByteArray();
    QTest::newRow("game catalogue binary") << catalogue << true << binary;
    QTest::newRow("game catalogue truncated") << catalogue << true << QByteArray("<GameList><Game ID=\"1\" Name=");
    QTest::newRow("game catalogue without games") << catalogue << true << QByteArray("<GameList/>");
    QTest::newRow("recipes missing") << recipes << false << QByteArray();
    QTest::newRow("recipes binary") << recipes << true << binary;
    QTest::newRow("reverse recipes truncated") << reverse << true << QByteArray("<FESRecipe><Muscle start=");
    QTest::newRow("reverse recipes missing") << reverse << false << QByteArray();
    const QString config = TestInstallDir::configPath();
    QTest::newRow("config without any link") << config << true << QByteArray("<?xml version=\"1.0\"?><config/>");
    QTest::newRow("config of another document") << config << true << QByteArray("<html><body>config</body></html>");
    QTest::newRow("config naming a serial port that is not there")
        << config << true
        << QByteArray("<config><communicateType type=\"0\"/><serialPort portName=\"/dev/no-such-tty\" baud=\"0\" "
                      "dataBits=\"99\" parity=\"x\" stopBits=\"-3\" flowControl=\"7\"/></config>");
    QTest::newRow("config naming an unusable UDP link")
        << config << true
        << QByteArray("<config><communicateType type=\"1\"/><udpServerAddress IP=\"no.such.host\" port=\"0\"/>"
                      "<udpClientAddress IP=\"999.1.1.1\" port=\"70000\"/></config>");
    QTest::newRow("config naming an unusable TCP link")
        << config << true
        << QByteArray("<config><communicateType type=\"2\"/><tcpAddress IP=\"no.such.host\" port=\"-1\"/></config>");
    QTest::newRow("link command missing") << QStringLiteral("cmd.txt") << false << QByteArray();
    QTest::newRow("link command empty") << QStringLiteral("cmd.txt") << true << QByteArray("\n\n");
    QTest::newRow("link command names no program") << QStringLiteral("cmd.txt") << true
                                                   << QByteArray("tools/no-such-program --port 8099");
    QTest::newRow("link command binary") << QStringLiteral("cmd.txt") << true << binary;
    QTest::newRow("style sheet binary") << QStringLiteral("DependFile/QSS/app.txt") << true << binary;
    QTest::newRow("style sheet truncated") << QStringLiteral("DependFile/QSS/app.txt") << true
                                           << QByteArray("QPushButton { min-height: 48px; border: 1px solid");
}

void TestStartUp::damagedInstallationFilesStillStart()
{
    QFETCH(QString, file);
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    TestInstallDir dir;
    dir.writeConfigBytes(NoLink);
    // The link program's command is read beside the executable.
    const QString harness = dir.installProgram(QStringLiteral(STARTUP_HARNESS_PATH));
    QVERIFY(!harness.isEmpty());
    if (present) {
        QFile damaged(dir.filePath(file));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(content);
    } else {
        dir.removeFile(file);
    }

    const Run run = runToEnd(harness);
    QVERIFY2(run.finished, qPrintable(run.err.right(2000)));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QLatin1String("running the event loop")), qPrintable(run.err.right(2000)));
}

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
