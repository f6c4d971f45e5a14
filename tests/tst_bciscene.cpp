// The BCI scene page as the console builds it (headless, software scene
// backend): the link program from cmd.txt is eeg-link-sim, the trainer is
// trainer-sim. A target the link program recognises moves the trainer; the
// impedance popup colours the electrodes from its reports; leaving the page
// tells the link program.

#include "bci/bcimanager.h"
#include "app/languagemanager.h"
#include "app/mainwindowpagecontrol.h"
#include "bci/braintrain.h"
#include "bci/eyetrainwidget.h"
#include "comm/ccommunicateapi.h"
#include "simulatorprocess.h"
#include "testinstalldir.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Items made by a repeater hang in the item tree only.
QQuickItem *sceneChild(QQuickItem *root, const char *name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == QLatin1String(name))
            return child;
        if (QQuickItem *found = sceneChild(child, name))
            return found;
    }
    return nullptr;
}

// The link program's log, as BCIManager relays it to the diagnostics, and
// every line of the log (the scene's own lines among them).
QString g_linkLog;
QString g_log;
QtMessageHandler g_previousHandler = nullptr;

void collectLinkLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("velmorant.bci"))
        g_linkLog += message + QLatin1Char('\n');
    g_log += message + QLatin1Char('\n');
    g_previousHandler(type, context, message);
}

} // namespace

class TestBciScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void recognisedTargetMovesTheTrainer();
    void targetFloodCostsOneDecision();
    void impedancePopupColoursTheElectrodes();
    void pagesInBothLanguages();
    void leavingTellsTheLinkProgram();
    void absentLinkProgram_data();
    void absentLinkProgram();

private:
    void endLinkProgram();

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<eyeTrainWidget> m_page;
};

void TestBciScene::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(collectLinkLog);
    m_dir = std::make_unique<TestInstallDir>();
    const QString link = m_dir->filePath(QStringLiteral("ttyBciScene"));
    m_sim = std::make_unique<SimulatorProcess>();
    QVERIFY(m_sim->start({QStringLiteral("--pty"), link, QStringLiteral("--rate"), QStringLiteral("5")}));
    QVERIFY(m_dir->useSerialController(link));
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());

    // The installation's link program: cmd.txt names it relative to the
    // working directory.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("tools"))));
    QVERIFY(QFile::copy(QStringLiteral(EEG_LINK_SIM_PATH), m_dir->filePath(QStringLiteral("tools/eeg-link-sim"))));
    const QString cmd = m_dir->filePath(QStringLiteral("cmd.txt"));
    QFile file(cmd);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\ntools/eeg-link-sim --period 0.5 --targets 1\n");
    file.close();
    BCIManager::getInstance()->setCommandFile(cmd);

    QSignalSpy status(BCIManager::getInstance(), &BCIManager::signalDeviceStatus);
    m_page = std::make_unique<eyeTrainWidget>();
    m_page->show();
    QVERIFY(m_page->scene());
    QCOMPARE(m_page->objectName(), QStringLiteral("eyeTrainWidget"));
    // The scene finds the link program and hears the EEG device is there.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->scene()->property("bConnect").toBool(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && status.last().first().toBool(), 10000);
}

void TestBciScene::cleanupTestCase()
{
    m_page.reset();
    endLinkProgram();
    m_sim.reset();
    m_dir.reset();
}

// The link program ends with the input the console gave it.
void TestBciScene::endLinkProgram()
{
    QProcess *linker = BCIManager::getInstance()->linkProcess();
    if (!linker || linker->state() == QProcess::NotRunning)
        return;
    linker->closeWriteChannel();
    QVERIFY(linker->waitForFinished(5000));
    QCOMPARE(linker->exitCode(), 0);
}

void TestBciScene::recognisedTargetMovesTheTrainer()
{
    QQuickItem *scene = m_page->scene();
    const int from = m_sim->logSize();
    QMetaObject::invokeMethod(scene, "onMainButton");
    QVERIFY(scene->property("bStimulate").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(g_linkLog.contains(QStringLiteral("RX START")), 5000);
    // The link program recognises the lower limbs' target.
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 0 part 1 speed 20"), 10000, from));
    QCOMPARE(scene->property("hitIndex").toInt(), 1);
    QVERIFY(!scene->property("bStimulate").toBool());
    // Pausing pauses the trainer too.
    const int paused = m_sim->logSize();
    QMetaObject::invokeMethod(scene, "onMainButton");
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT pause"), 5000, paused));
}

// A link program gone wrong floods the scene with targets: the lines that come
// together cost one decision (the last target of them), and the trainer one
// start.
void TestBciScene::targetFloodCostsOneDecision()
{
    QQuickItem *scene = m_page->scene();
    QMetaObject::invokeMethod(scene, "stopTraining");
    QMetaObject::invokeMethod(scene, "startStimulate");
    QVERIFY(scene->property("bStimulate").toBool());
    const int from = m_sim->logSize();
    QString flood;
    for (int i = 0; i < 5000; ++i)
        flood += QStringLiteral("TARGET %1\n").arg(i % 3);
    QMetaObject::invokeMethod(scene, "takeLines", Q_ARG(QVariant, flood));
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 0 part 1"), 5000, from));
    QTest::qWait(500);
    QCOMPARE(m_sim->log().mid(from).count(QStringLiteral("EVENT start")), 1);
    QCOMPARE(scene->property("hitIndex").toInt(), 1);
    // Paused again, as the pages below expect the scene.
    QMetaObject::invokeMethod(scene, "onMainButton");
    QCOMPARE(scene->property("phase").toInt(), 2);
}

void TestBciScene::impedancePopupColoursTheElectrodes()
{
    QQuickItem *scene = m_page->scene();
    QObject *popup = scene->findChild<QObject *>(QStringLiteral("popimpedance"));
    QVERIFY(popup);
    QObject *overlay = popup->parent();
    QMetaObject::invokeMethod(overlay, "show");
    QVERIFY(overlay->property("visible").toBool());
    // The simulator's values: 2.5 (green), 5.5 (yellow), 6.8 (red) among them.
    const struct {
        const char *dot;
        const char *colour;
    } expected[] = {{"radius1", "#41b962"}, {"radius4", "#f8c434"}, {"radius5", "#ee6352"}};
    for (const auto &dot : expected) {
        QQuickItem *item = sceneChild(scene, dot.dot);
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(item->property("color").value<QColor>().name(), QString::fromLatin1(dot.colour),
                                  5000);
    }
    QMetaObject::invokeMethod(overlay, "close");
    QTRY_VERIFY_WITH_TIMEOUT(g_linkLog.contains(QStringLiteral("RX IMPEDANCE STOP")), 5000);
}

// The menu leads to the scene; both follow the language. With
// VELMORANT_BCI_RENDERS set they are written there as PNG in both languages,
// the scene with its impedance popup open too.
void TestBciScene::pagesInBothLanguages()
{
    brainTrain menu;
    menu.resize(1920, 980);
    menu.show();
    QSignalSpy pages(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    menu.findChild<QAbstractButton *>(QStringLiteral("startTrain"))->click();
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().value<E_PAGENAME>(), VISION_PAGE);

    const QString renders = qEnvironmentVariable("VELMORANT_BCI_RENDERS");
    const auto restore = qScopeGuard([] {
        LanguageManager::getInstance()->switchLanguage(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    });
    QObject *overlay = m_page->scene()->findChild<QObject *>(QStringLiteral("popimpedance"))->parent();
    for (int language : {1, 0}) {
        LanguageManager::getInstance()->switchLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(menu.findChild<QLabel *>(QStringLiteral("label"))->text(),
                 language ? QStringLiteral("Visual BCI training") : QStringLiteral("视觉脑机康复训练"));
        QTRY_COMPARE(m_page->scene()->findChild<QObject *>(QStringLiteral("mainButtonText"))->property("text").toString(),
                     language ? QStringLiteral("Continue") : QStringLiteral("继续"));
        if (renders.isEmpty())
            continue;
        const QString suffix = language ? QStringLiteral("_en.png") : QStringLiteral("_zh.png");
        QTest::qWait(2500);
        menu.grab().save(QDir(renders).filePath(QStringLiteral("braintrain") + suffix));
        m_page->grab().save(QDir(renders).filePath(QStringLiteral("eyetrainwidget") + suffix));
        QMetaObject::invokeMethod(overlay, "show");
        QTest::qWait(1500);
        m_page->grab().save(QDir(renders).filePath(QStringLiteral("popimpedance") + suffix));
        QMetaObject::invokeMethod(overlay, "close");
    }
}

// Destroying the page runs the scene's exit hook: the link program hears the
// stimulation stop and the connection close; the trainer stops.
void TestBciScene::leavingTellsTheLinkProgram()
{
    QMetaObject::invokeMethod(m_page->scene(), "startStimulate");
    QTRY_VERIFY_WITH_TIMEOUT(g_linkLog.count(QStringLiteral("RX START")) == 2, 5000);
    const int from = m_sim->logSize();
    const int linkFrom = g_linkLog.size();
    m_page.reset();
    QTRY_VERIFY_WITH_TIMEOUT(g_linkLog.indexOf(QStringLiteral("EVENT client disconnected"), linkFrom) >= 0, 5000);
    QVERIFY(g_linkLog.indexOf(QStringLiteral("RX STOP"), linkFrom) >= 0);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, from));
}

void TestBciScene::absentLinkProgram_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: cmd.txt names a program that is not there
    QTest::newRow("program missing") << QByteArray();
    QTest::newRow("program never listens") << QByteArray("#!/bin/sh\nexec sleep 300\n");
}

// The link program named in cmd.txt is not there, or runs but never listens:
// the scene page is built and keeps looking for it, the therapist is told
// that it is not connected, the controls do not hang, and leaving the page
// still stops the trainer.
void TestBciScene::absentLinkProgram()
{
    QFETCH(QByteArray, script);
    endLinkProgram();
    const QString program = m_dir->filePath(QStringLiteral("tools/absent-linker"));
    QFile::remove(program);
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    const QString cmd = m_dir->filePath(QStringLiteral("cmd.txt"));
    QFile file(cmd);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("tools/absent-linker --port 8099\n");
    file.close();

    QSignalSpy status(BCIManager::getInstance(), &BCIManager::signalDeviceStatus);
    const int logFrom = g_log.size();
    auto page = std::make_unique<eyeTrainWidget>();
    page->show();
    QQuickItem *scene = page->scene();
    QVERIFY(scene);
    QProcess *linker = BCIManager::getInstance()->linkProcess();
    QVERIFY(linker);
    const auto endLinker = qScopeGuard([linker] {
        if (linker->state() != QProcess::NotRunning) {
            linker->kill();
            linker->waitForFinished(5000);
        }
    });
    if (script.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(linker->error(), QProcess::FailedToStart, 5000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(linker->state(), QProcess::Running, 5000);

    // The scene tries again and again, and says what is wrong.
    QTRY_VERIFY_WITH_TIMEOUT(g_log.mid(logFrom).count(QStringLiteral("Client socket error")) >= 3, 10000);
    QVERIFY(!scene->property("bConnect").toBool());
    QObject *notice = scene->findChild<QObject *>(QStringLiteral("linkStateText"));
    QVERIFY(notice);
    QVERIFY(notice->property("visible").toBool());
    QCOMPARE(notice->property("text").toString(), QStringLiteral("未连接脑电连接程序，请检查脑电设备和连接程序"));
    for (const QList<QVariant> &signal : status)
        QVERIFY(!signal.first().toBool());

    // The controls answer; a test target still moves the trainer while the
    // training runs.
    QMetaObject::invokeMethod(scene, "onMainButton");
    QVERIFY(scene->property("bStimulate").toBool());
    const int from = m_sim->logSize();
    QMetaObject::invokeMethod(scene, "ssvepHit", Q_ARG(QVariant, 2));
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 4 part 2"), 5000, from));

    // Leaving the page stops the trainer without the link.
    const int leaving = m_sim->logSize();
    page.reset();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, leaving));
}

QTEST_MAIN(TestBciScene)
#include "tst_bciscene.moc"
