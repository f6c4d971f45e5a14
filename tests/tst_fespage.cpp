// The FES page and its channel dialogs against fes-hub-sim: what the boxes
// are told when the therapist configures channels, drags currents, changes
// the global timing and runs a pure FES treatment.

#include "settings/noticedialog.h"
#include "app/devices.h"
#include "app/languagemanager.h"
#include "fes/channeldialog.h"
#include "fes/fesboxtipsdialog.h"
#include "fes/festipsdialog.h"
#include "fes/channelonlydialog.h"
#include "fes/fescontroldialog.h"
#include "fes/fesparambtn.h"
#include "fes/fessetting.h"
#include "fes/festotalparamdialog.h"
#include "fes/fesstatuschip.h"
#include "fes/musclebutton.h"
#include "settings/questiondialog.h"
#include "manualclock.h"
#include "simulatorprocess.h"
#include "testinstalldir.h"
#include "training/icemodule.h"
#include "whenmodal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QAbstractButton>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// Dialogs are answered at a person's pace.
constexpr int HumanMs = 1000;

template <typename T>
T *child(QWidget *parent, const char *name)
{
    auto *found = parent->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

void press(QWidget *parent, const char *button)
{
    child<QAbstractButton>(parent, button)->click();
}

} // namespace

class TestFesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesFollowTheBoxes();
    void cyclingChannelConfigured();
    void modesKeepTheirOwnSwitches();
    void leavingWhileStimulating();
    void currentSliderDragged_data();
    void currentSliderDragged();
    void trackTapsReachTheBox();
    void globalTimingGoesToEnabledChannels();
    void pureTreatmentEndsByItself();
    void pagesInBothLanguages();

private:
    // What the hub logged since `from`, the lines containing text.
    QStringList hubLines(int from, const QString &text);
    // The currents (mA) the hub was told for a box's channel since `from`.
    QStringList boxCurrents(int from, int box, int channel);
    void tapTile(FesSetting &page, int channel);
    // Answers the next notice that shows (its confirm button) after seen().
    void whenNotice(std::function<void(NoticeDialog *)> seen);
    // Pure FES on channel A1 for the set time, started with 开始.
    void startPureOnA1(FesSetting &page);
    // Opens the link once and waits for the four boxes.
    void connectBoxes();

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_hub;
    // The device side's time, moved by hand; it lives as long as the device side.
    ManualClock *m_clock = nullptr;
};

void TestFesPage::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->openDatabase());
    const QString hubPath = m_dir->filePath(QStringLiteral("ttyFesPage"));
    m_hub = std::make_unique<SimulatorProcess>(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(m_hub->start({QStringLiteral("--pty"), hubPath}));
    QVERIFY(m_dir->useSerialLinks(QString(), hubPath));
    m_clock = new ManualClock;
    Devices::configure({m_clock, false});
}

void TestFesPage::cleanupTestCase()
{
    delete FesControlDialog::getInstance();
    m_hub.reset();
    m_dir.reset();
}

QStringList TestFesPage::hubLines(int from, const QString &text)
{
    QStringList lines;
    for (const QString &line : m_hub->log().mid(from).split(QLatin1Char('\n'))) {
        if (line.contains(text))
            lines << line.section(QLatin1Char(' '), 1);
    }
    return lines;
}

QStringList TestFesPage::boxCurrents(int from, int box, int channel)
{
    const QString prefix = QStringLiteral("EVENT current box %1 channel %2 mA ").arg(box).arg(channel);
    QStringList currents;
    for (const QString &line : hubLines(from, prefix))
        currents << line.mid(line.indexOf(prefix) + prefix.size()).section(QLatin1Char(' '), 0, 0);
    return currents;
}

void TestFesPage::connectBoxes()
{
    FesControlDialog *fes = FesControlDialog::getInstance();
    if (!fes->isLinkOpen()) {
        fes->setAutoConnectTiming(100, 20);
        QVERIFY(fes->openFesLink());
        fes->hide();
    }
    QTRY_VERIFY_WITH_TIMEOUT((m_clock->advance(100), fes->connectStates() == (QList<uint8_t>{1, 1, 1, 1})), 10000);
}

void TestFesPage::whenNotice(std::function<void(NoticeDialog *)> seen)
{
    auto *poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, [poll, seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<NoticeDialog *>(w);
            if (!notice || !notice->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            seen(notice);
            notice->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
            return;
        }
    });
    poll->start();
}

void TestFesPage::startPureOnA1(FesSetting &page)
{
    auto *channel = page.findChild<ChannelOnlyDialog *>();
    whenModal(channel, [&] {
        if (!channel->switchState())
            press(channel, "switch_Btn");
        press(channel, "confirm_Btn");
    });
    tapTile(page, 1);
    QTRY_VERIFY(!channel->isVisible());
    const int from = m_hub->logSize();
    press(&page, "OK_Btn");
    QVERIFY(page.isRunning());
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 on"), 5000, from));
}

void TestFesPage::tapTile(FesSetting &page, int channel)
{
    auto *tile = child<MuscleButton>(&page, qPrintable(QStringLiteral("channelA%1_Widget").arg(channel)));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
}

// Tiles can be tapped only while their box is connected.
void TestFesPage::tilesFollowTheBoxes()
{
    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    auto *tile = child<MuscleButton>(&page, "channelA1_Widget");
    QVERIFY(!tile->isEnabled());
    bool opened = false;
    whenModal(page.findChild<ChannelOnlyDialog *>(), [&] { opened = true; });
    tapTile(page, 1);
    QVERIFY(!opened);
    // Nothing to stimulate with: 开始 says so and starts nothing.
    QString refusal;
    whenNotice([&](NoticeDialog *notice) { refusal = notice->text(); });
    press(&page, "OK_Btn");
    QTRY_VERIFY(!refusal.isEmpty());
    QVERIFY2(refusal.startsWith(QStringLiteral("没有已连接的电刺激盒")), qPrintable(refusal));
    QVERIFY(!page.isRunning());
    QCOMPARE(child<QAbstractButton>(&page, "OK_Btn")->text(), QStringLiteral("开始"));
    page.hide();
    page.setMode(FesSetting::ModeFesCycling);
    page.show();
    QSignalSpy startGame(&page, &FesSetting::signalStartGame);
    refusal.clear();
    whenNotice([&](NoticeDialog *notice) { refusal = notice->text(); });
    press(&page, "OK_Btn");
    QTRY_VERIFY(!refusal.isEmpty());
    QVERIFY2(refusal.startsWith(QStringLiteral("没有已连接的电刺激盒")), qPrintable(refusal));
    QCOMPARE(startGame.size(), 0);

    connectBoxes();
    QTRY_VERIFY_WITH_TIMEOUT(tile->isEnabled() && child<MuscleButton>(&page, "channelA8_Widget")->isEnabled(), 10000);
    QVERIFY(child<MuscleButton>(&page, "channelA2_Widget")->isEnabled());
}

// A channel bound to a muscle in FES cycling: the first opening has the switch
// off (nothing is sent until it is switched on and confirmed), the second is
// in adjustment mode from the start; the box gets the muscle's windows.
void TestFesPage::cyclingChannelConfigured()
{
    connectBoxes();
    FesSetting page;
    page.setMode(FesSetting::ModeFesCycling);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA3_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<ChannelDialog *>();
    const int from = m_hub->logSize();

    // Confirming without a muscle keeps the dialog open.
    whenModal(dialog, [&] {
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *notice = qobject_cast<NoticeDialog *>(w); notice && notice->isVisible()) {
                    QCOMPARE(notice->title(), QStringLiteral("警告"));
                    QCOMPARE(notice->text(), QStringLiteral("未选择肌肉！"));
                    notice->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
                }
        });
        press(dialog, "confirm_Btn");
        QVERIFY(dialog->isVisible());
        press(dialog, "switch_Btn");
        press(dialog, "guSiTouR_Btn");
        QCOMPARE(child<QLabel>(dialog, "muscle_Label")->text(), QStringLiteral("股四头肌"));
        dialog->setMaxCurrent(30);
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 3);
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT crank box 2 ch 1"), 5000, from));
    // Switched on in the open dialog, the box enters its adjustment mode.
    QCOMPARE(hubLines(from, QStringLiteral("EVENT adjust")),
             (QStringList{"EVENT adjust box 2 channel 1 on", "EVENT adjust box 2 channel 1 off"}));
    // Right quadriceps: entry 14 of the recipes, lower limb, right side.
    const QString crank = hubLines(from, QStringLiteral("EVENT crank")).value(0);
    QVERIFY2(crank.contains(QStringLiteral("fwd start 300 stop 80 rev start 60 stop 280")), qPrintable(crank));
    QVERIFY2(crank.contains(QStringLiteral("max 30 limb 2 side 2")), qPrintable(crank));
    QCOMPARE(IceModule::getInstance()->channelCurrent(2), 30);
    QVERIFY(FesControlDialog::getInstance()->isMuscleOpen(2));
    auto *tile = child<MuscleButton>(&page, "channelA3_Widget");
    QCOMPARE(tile->getMuscleParam().muscleId, 30);
    QVERIFY(tile->switchState());

    // Opened again: adjustment mode on at once, off on confirm.
    const int again = m_hub->logSize();
    whenModal(dialog, [&] { press(dialog, "confirm_Btn"); });
    tapTile(page, 3);
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT crank box 2 ch 1"), 5000, again));
    QCOMPARE(hubLines(again, QStringLiteral("EVENT adjust")),
             (QStringList{"EVENT adjust box 2 channel 1 on", "EVENT adjust box 2 channel 1 off"}));
    QCOMPARE(tile->getMuscleParam().muscleId, 30);

    // Another channel does not inherit the muscle: it opens with none and
    // cannot be confirmed without one. Confirmed switched off, its box takes
    // no trainer records.
    whenModal(dialog, [&] {
        QCOMPARE(dialog->muscleId(), 0);
        QCOMPARE(child<QLabel>(dialog, "muscle_Label")->text(), QStringLiteral("请选择肌肉"));
        whenNotice([](NoticeDialog *) {});
        press(dialog, "confirm_Btn");
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->switchState());
        press(dialog, "tunDaL_Btn");
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 5);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(child<MuscleButton>(&page, "channelA5_Widget")->getMuscleParam().muscleId, 10);
    QVERIFY(!FesControlDialog::getInstance()->isMuscleOpen(3));
    QVERIFY(FesControlDialog::getInstance()->isMuscleOpen(2));
}

// Each mode keeps its own channels: a channel switched on for cycling is off
// in pure FES, which then refuses to start with nothing switched on; back in
// cycling the channel is on again.
void TestFesPage::modesKeepTheirOwnSwitches()
{
    connectBoxes();
    FesSetting page;
    page.setMode(FesSetting::ModeFesCycling);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA1_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<ChannelDialog *>();
    whenModal(dialog, [&] {
        press(dialog, "switch_Btn");
        press(dialog, "gongErL_Btn");
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 1);
    QTRY_VERIFY(!dialog->isVisible());
    auto *tile = child<MuscleButton>(&page, "channelA1_Widget");
    QVERIFY(tile->switchState());

    page.hide();
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QVERIFY(!tile->switchState());
    const int from = m_hub->logSize();
    QString refusal;
    whenNotice([&](NoticeDialog *notice) { refusal = notice->text(); });
    press(&page, "OK_Btn");
    QTRY_VERIFY(!refusal.isEmpty());
    QVERIFY2(refusal.startsWith(QStringLiteral("没有可用的通道")), qPrintable(refusal));
    QVERIFY(!page.isRunning());
    QTest::qWait(300);
    QCOMPARE(hubLines(from, QStringLiteral("EVENT switch")), QStringList());

    page.hide();
    page.setMode(FesSetting::ModeFesCycling);
    page.show();
    QVERIFY(tile->switchState());
    QCOMPARE(tile->getMuscleParam().muscleId, 1);
}

void TestFesPage::currentSliderDragged_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QStringList>("currents");
    // The plus button (1), the drag's 21st and 42nd change (22, 43), the
    // release (61), and the confirm: minimum, then maximum.
    QTest::newRow("maximum, switch on") << true << "maxCurrent_Slider"
                                        << QStringList{"1", "22", "43", "61", "0", "61"};
    // Raising the maximum to 90 with the dialog open is sent first.
    QTest::newRow("minimum, switch on") << true << "minCurrent_Slider"
                                        << QStringList{"90", "1", "22", "43", "61", "61", "90"};
    // Switched off only the release is sent.
    QTest::newRow("maximum, switch off") << false << "maxCurrent_Slider" << QStringList{"61"};
}

// With the switch on the box gets every current the dialog shows: a button
// at once, a dragged slider twice over 60 steps and once on release, and the
// confirmed minimum and maximum.
void TestFesPage::currentSliderDragged()
{
    connectBoxes();
    QFETCH(bool, switchOn);
    QFETCH(QString, slider);
    QFETCH(QStringList, currents);

    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA2_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<ChannelOnlyDialog *>();
    const int from = m_hub->logSize();
    whenModal(dialog, [&] {
        if (switchOn != dialog->switchState())
            press(dialog, "switch_Btn");
        if (slider == QLatin1String("minCurrent_Slider"))
            dialog->setMaxCurrent(90);
        auto *moved = child<QSlider>(dialog, qPrintable(slider));
        // A step of the current's plus button first.
        const QString plus = slider.left(slider.indexOf(QLatin1Char('_'))) + QStringLiteral("Plus_Btn");
        press(dialog, qPrintable(plus));
        moved->setSliderDown(true);
        for (int i = 0; i < 60; ++i)
            moved->setValue(moved->value() + 1);
        moved->setSliderDown(false);
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 2);
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(boxCurrents(from, 1, 2), currents, 5000);
}

// What the box is told is what the tile shows: a drag to 60, four taps on the
// track down to 20, confirm; the box's last current and the tile agree, and
// the dialog opens again with the tile's currents.
void TestFesPage::trackTapsReachTheBox()
{
    connectBoxes();
    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA4_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<ChannelOnlyDialog *>();
    const int from = m_hub->logSize();
    whenModal(dialog, [&] {
        if (!dialog->switchState())
            press(dialog, "switch_Btn");
        auto *maximum = child<QSlider>(dialog, "maxCurrent_Slider");
        maximum->setSliderDown(true);
        maximum->setValue(60);
        maximum->setSliderDown(false);
        // A tap on the track below the handle moves a page (10 mA) down.
        for (int i = 0; i < 4; ++i)
            maximum->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(child<QLabel>(dialog, "maxCurrent_Label")->text(), QStringLiteral("20"));
        press(dialog, "minCurrentPlus_Btn");
        press(dialog, "minCurrentPlus_Btn");
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 4);
    QTRY_VERIFY(!dialog->isVisible());
    auto *tile = child<MuscleButton>(&page, "channelA4_Widget");
    QCOMPARE(child<QLabel>(tile, "current_Label")->text(), QStringLiteral("2~20mA"));
    QTRY_COMPARE_WITH_TIMEOUT(boxCurrents(from, 2, 2),
                              (QStringList{"60", "50", "40", "30", "20", "1", "2", "2", "20"}), 5000);

    // Opened again: the tile's currents, not zero.
    whenModal(dialog, [&] {
        QCOMPARE(child<QLabel>(dialog, "maxCurrent_Label")->text(), QStringLiteral("20"));
        QCOMPARE(child<QLabel>(dialog, "minCurrent_Label")->text(), QStringLiteral("2"));
        press(dialog, "confirm_Btn");
    });
    const int reopened = m_hub->logSize();
    tapTile(page, 4);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(child<QLabel>(tile, "current_Label")->text(), QStringLiteral("2~20mA"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT param box 2 channel 2"), 5000, reopened));
    QCOMPARE(boxCurrents(from, 2, 2).constLast(), QStringLiteral("20"));
}

// A changed global time goes to every channel of a connected box (even a
// cancelled change); the treatment time goes nowhere.
void TestFesPage::globalTimingGoesToEnabledChannels()
{
    connectBoxes();
    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA8_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<FesTotalParamDialog *>();

    int from = m_hub->logSize();
    whenModal(dialog, [&] {
        press(dialog, "plus_Btn");
        press(dialog, "confirm_Btn");
    });
    QTest::mouseClick(child<FesParamBtn>(&page, "upTime_Widget"), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(child<FesParamBtn>(&page, "upTime_Widget")->getValue(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(hubLines(from, QStringLiteral("EVENT param")).size(), 8, 5000);
    QVERIFY2(hubLines(from, QStringLiteral("EVENT param")).contains(
                 QStringLiteral("EVENT param box 4 channel 2 Hz 10 us 200 rise 3000 open 10000 fall 2000 close 10000")),
             qPrintable(hubLines(from, QStringLiteral("EVENT param")).join(QLatin1Char('|'))));

    from = m_hub->logSize();
    whenModal(dialog, [&] {
        press(dialog, "plus_Btn");
        press(dialog, "cancel_Btn");
    });
    QTest::mouseClick(child<FesParamBtn>(&page, "openTime_Widget"), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(child<FesParamBtn>(&page, "openTime_Widget")->getValue(), 10);
    QTRY_COMPARE_WITH_TIMEOUT(hubLines(from, QStringLiteral("EVENT param")).size(), 8, 5000);

    from = m_hub->logSize();
    whenModal(dialog, [&] {
        press(dialog, "minus_Btn");
        press(dialog, "confirm_Btn");
    });
    QTest::mouseClick(child<FesParamBtn>(&page, "trainTime_Widget"), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(child<FesParamBtn>(&page, "trainTime_Widget")->getValue(), 19);
    QTest::qWait(300);
    QCOMPARE(hubLines(from, QStringLiteral("EVENT")), QStringList());
}

// One minute of pure FES on channel A1: on at the start, off by itself after
// one period of the treatment timer.
void TestFesPage::pureTreatmentEndsByItself()
{
    connectBoxes();
    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA1_Widget")->isEnabled(), 10000);
    auto *total = page.findChild<FesTotalParamDialog *>();
    whenModal(total, [&] {
        total->setValue(1);
        press(total, "confirm_Btn");
    });
    QTest::mouseClick(child<FesParamBtn>(&page, "trainTime_Widget"), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(child<FesParamBtn>(&page, "trainTime_Widget")->getValue(), 1);

    const int from = m_hub->logSize();
    startPureOnA1(page);
    QCOMPARE(child<QAbstractButton>(&page, "OK_Btn")->text(), QStringLiteral("结束"));
    QCOMPARE(child<QLabel>(child<FesParamBtn>(&page, "trainTime_Widget"), "title_Label")->text(),
             QStringLiteral("剩余时间"));

    // The treatment's minute passes: it ends by itself.
    m_clock->advance(59000);
    QTest::qWait(200);
    QVERIFY(page.isRunning());
    m_clock->advance(1000);
    QTRY_VERIFY(!page.isRunning());
    QCOMPARE(child<QAbstractButton>(&page, "OK_Btn")->text(), QStringLiteral("开始"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), 5000, from));
    QCOMPARE(hubLines(from, QStringLiteral("EVENT switch")).size(), 2);
    // The set time is back for the next treatment, which runs its minute again.
    QCOMPARE(child<FesParamBtn>(&page, "trainTime_Widget")->getValue(), 1);
    QCOMPARE(child<QLabel>(child<FesParamBtn>(&page, "trainTime_Widget"), "title_Label")->text(),
             QStringLiteral("治疗时间"));
    const int again = m_hub->logSize();
    press(&page, "OK_Btn");
    QVERIFY(page.isRunning());
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 on"), 5000, again));
    m_clock->advance(60000);
    QTRY_VERIFY(!page.isRunning());
    QCOMPARE(child<FesParamBtn>(&page, "trainTime_Widget")->getValue(), 1);
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), 5000, again));
}

// Leaving while the treatment runs asks first. Kept running, it goes on off
// the page, the status chip shows it and stops it; stopped, the boxes are
// switched off before the page goes.
void TestFesPage::leavingWhileStimulating()
{
    connectBoxes();
    FesStatusChip chip;
    chip.show();
    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA1_Widget")->isEnabled(), 10000);
    startPureOnA1(page);
    QTRY_VERIFY(chip.isStimulating());
    QVERIFY2(chip.stateText().contains(QStringLiteral("剩余 20 min")), qPrintable(chip.stateText()));

    for (const bool keep : {true, false}) {
        const int from = m_hub->logSize();
        bool left = false;
        QVERIFY(page.askBeforeLeaving([&] {
            left = true;
            page.hide();
        }));
        QuestionDialog *question = nullptr;
        QTRY_VERIFY((question = qobject_cast<QuestionDialog *>(QApplication::activeModalWidget())));
        QVERIFY2(question->text().contains(QStringLiteral("电刺激仍在进行")), qPrintable(question->text()));
        QTest::qWait(HumanMs);
        press(question, keep ? "cancel_Btn" : "confirm_Btn");
        QTRY_VERIFY(left);
        if (keep) {
            QTest::qWait(300);
            QCOMPARE(hubLines(from, QStringLiteral("EVENT switch")), QStringList());
            QVERIFY(chip.isStimulating());
            // Left once more while kept: nothing to ask.
            QVERIFY(!page.askBeforeLeaving([] {}));
            QTest::qWait(HumanMs);
            press(&chip, "stop_Btn");
        }
        QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), 5000, from));
        QTRY_VERIFY(!chip.isStimulating());
        QTRY_VERIFY(!page.isRunning());
        if (keep) {
            page.show();
            startPureOnA1(page);
        }
    }
}

// The page follows the language (the English titles of the global tiles as
// the therapists know them), and no caption is cut. With VELMORANT_FES_RENDERS
// set the page and its dialogs are also written there as PNG in both
// languages.
void TestFesPage::pagesInBothLanguages()
{
    connectBoxes();
    QFile styleSheet(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const auto restore = qScopeGuard([] {
        qApp->setStyleSheet(QString());
        LanguageManager::getInstance()->switchLanguage(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    });
    FesSetting page;
    page.resize(1920, 980);
    page.setMode(FesSetting::ModeFesCycling);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA1_Widget")->isEnabled(), 10000);
    auto *channel = page.findChild<ChannelDialog *>();
    whenModal(channel, [&] {
        press(channel, "gongErL_Btn");
        channel->setMaxCurrent(25);
        press(channel, "confirm_Btn");
    });
    tapTile(page, 1);
    QTRY_VERIFY(!channel->isVisible());

    const QString renders = qEnvironmentVariable("VELMORANT_FES_RENDERS");
    auto render = [&renders](QWidget *widget, const QString &name, int language) {
        if (renders.isEmpty())
            return;
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        widget->grab().save(QDir(renders).filePath(name + (language ? QStringLiteral("_en.png") : QStringLiteral("_zh.png"))));
    };
    const QStringList englishTitles = {"Global Frequency", "Global pulse duration"};
    for (int language : {1, 0}) {
        LanguageManager::getInstance()->switchLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(child<QLabel>(child<FesParamBtn>(&page, "frequent_Widget"), "title_Label")->text(),
                 language ? englishTitles.at(0) : QStringLiteral("全局频率"));
        QCOMPARE(child<QLabel>(child<FesParamBtn>(&page, "plus_Widget"), "title_Label")->text(),
                 language ? englishTitles.at(1) : QStringLiteral("全局脉宽"));
        // The configured tile keeps its muscle through the change, named in the language.
        QCOMPARE(child<MuscleButton>(&page, "channelA1_Widget")->getMuscleParam().muscleId, 1);
        QCOMPARE(child<QLabel>(child<MuscleButton>(&page, "channelA1_Widget"), "muscle_Label")->text(),
                 language ? QStringLiteral("Biceps brachii") : QStringLiteral("肱二头肌"));
        QStringList cut;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (!label->isVisibleTo(&page) || label->wordWrap() || label->text().isEmpty())
                continue;
            if (label->fontMetrics().horizontalAdvance(label->text()) > label->width())
                cut << label->objectName() + QLatin1String(": ") + label->text() + QLatin1Char(' ') + QString::number(label->fontMetrics().horizontalAdvance(label->text())) + QLatin1Char('/') + QString::number(label->width());
        }
        render(&page, QStringLiteral("fessetting_cycling"), language);
        page.setMode(FesSetting::ModePureFes);
        page.hide();
        page.show();
        render(&page, QStringLiteral("fessetting_pure"), language);
        // Back in FES cycling the bound channels show again.
        page.setMode(FesSetting::ModeFesCycling);
        page.hide();
        page.show();

        channel->setChannel(1);
        channel->selectMuscle(24);
        render(channel, QStringLiteral("channeldialog"), language);
        channel->hide();
        auto *only = page.findChild<ChannelOnlyDialog *>();
        render(only, QStringLiteral("channelonlydialog"), language);
        only->hide();
        auto *total = page.findChild<FesTotalParamDialog *>();
        total->setTitleAndUnit(child<FesParamBtn>(&page, "frequent_Widget")->title(), QStringLiteral("Hz"));
        total->setRange(10, 100);
        total->setValue(100);
        render(total, QStringLiteral("festotalparamdialog"), language);
        total->hide();
        FesTipsDialog tips;
        render(&tips, QStringLiteral("festipsdialog"), language);
        FesBoxTipsDialog boxTips;
        render(&boxTips, QStringLiteral("fesboxtipsdialog"), language);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
    }
}

QTEST_MAIN(TestFesPage)
#include "tst_fespage.moc"
