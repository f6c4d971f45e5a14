/*
 * Presses the height buttons of the training parameter page against a simulator process reached
 * over a pseudo-terminal, then checks the simulator's log for the frames that arrived.
 * initTestCase starts the simulator once and switches the serial controller to its link. Each data
 * row presses one button twice: first with the emergency flag set, then with it cleared.
 */
#include "comm/ccommunicateapi.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "training/icemodule.h"
#include "training/trainingparamsetting.h"

#include <QAbstractButton>
#include <QtTest>

#include <memory>

// The crank height buttons of the training parameter page against the
// simulated controller: the commands go out only while no emergency stop is
// reported.
class TestSetUpHeight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void heightCommandsGatedByEmergency_data();
    void heightCommandsGatedByEmergency();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
};

void TestSetUpHeight::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    const QString link = m_dir->filePath(QStringLiteral("ttyHeight"));
    m_sim = std::make_unique<SimulatorProcess>();
    // The link path lies inside the test directory. The controller is switched to it only after
    // the simulator has started.
    QVERIFY(m_sim->start({"--pty", link, "--rate", "0"}));
    QVERIFY(m_dir->useSerialController(link));
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
}

void TestSetUpHeight::heightCommandsGatedByEmergency_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::newRow("up") << "upSpeedPlus_Btn" << "RX AB 04 02 11 01 00 00 CD";
    QTest::newRow("down") << "upSpeedMinus_Btn" << "RX AB 04 02 11 02 00 00 CD";
}

void TestSetUpHeight::heightCommandsGatedByEmergency()
{
    QFETCH(QString, button);
    QFETCH(QString, frame);
    SimulatorProcess *sim = m_sim.get();
    TrainingParamSetting page;
    auto *height = page.findChild<QAbstractButton *>(button);
    QVERIFY(height);

    // While the controller reports its emergency button, nothing is sent.
    IceModule::getInstance()->setEmergency(1);
    // Each search starts at the log size taken just before the press, so only frames that followed
    // it count.
    int from = sim->logSize();
    emit height->pressed();
    // The heartbeat gives a later frame to wait for, so the absence check runs only once the log
    // has moved past the press.
    CCommunicateAPI::getInstance()->sendHeartBeat();
    QVERIFY(sim->waitForLog(QStringLiteral("RX AB 04 05 00 00 00 00 CD"), 5000, from));
    QVERIFY(sim->log().indexOf(frame, from) < 0);

    IceModule::getInstance()->setEmergency(0);
    from = sim->logSize();
    emit height->pressed();
    QVERIFY2(sim->waitForLog(frame, 5000, from), qPrintable(sim->log().mid(from)));
}

QTEST_MAIN(TestSetUpHeight)
#include "tst_setupheight.moc"
