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
#include "fes/musclebutton.h"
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
    void currentSliderDragged_data();
    void currentSliderDragged();
    void globalTimingGoesToEnabledChannels();
    void pureTreatmentEndsByItself();
    void pagesInBothLanguages();

private:
    // What the hub logged since `from`, the lines containing text.
    QStringList hubLines(int from, const QString &text);
    void tapTile(FesSetting &page, int channel);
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
    QCOMPARE(hubLines(from, QStringLiteral("EVENT adjust")), QStringList{"EVENT adjust box 2 channel 1 off"});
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
}

void TestFesPage::currentSliderDragged_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("slider");
    QTest::newRow("maximum, switch on") << true << "maxCurrent_Slider";
    QTest::newRow("minimum, switch on") << true << "minCurrent_Slider";
    QTest::newRow("maximum, switch off") << false << "maxCurrent_Slider";
}

// A current button tells the box at once; dragged over 60 steps, a current
// slider tells it twice on the way and once on release. Switched off, only
// the release.
void TestFesPage::currentSliderDragged()
{
    connectBoxes();
    QFETCH(bool, switchOn);
    QFETCH(QString, slider);

    FesSetting page;
    page.setMode(FesSetting::ModePureFes);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<MuscleButton>(&page, "channelA2_Widget")->isEnabled(), 10000);
    auto *dialog = page.findChild<ChannelOnlyDialog *>();
    const int from = m_hub->logSize();
    int beforeRelease = -1;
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
        QTest::qWait(300);
        beforeRelease = hubLines(from, QStringLiteral("EVENT current")).size();
        moved->setSliderDown(false);
        press(dialog, "confirm_Btn");
    });
    tapTile(page, 2);
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(hubLines(from, QStringLiteral("EVENT current")).size(), (switchOn ? 3 : 0) + 1, 5000);
    QCOMPARE(beforeRelease, switchOn ? 3 : 0);
    const QStringList currents = hubLines(from, QStringLiteral("EVENT current"));
    if (switchOn)
        QVERIFY2(currents.first().startsWith(QStringLiteral("EVENT current box 1 channel 2 mA 1")),
                 qPrintable(currents.join(QLatin1Char('|'))));
    QVERIFY2(currents.last().startsWith(QStringLiteral("EVENT current box 1 channel 2 mA 61")),
             qPrintable(currents.join(QLatin1Char('|'))));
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
    QCOMPARE(child<QAbstractButton>(&page, "OK_Btn")->text(), QStringLiteral("结束"));
    QCOMPARE(child<QLabel>(child<FesParamBtn>(&page, "trainTime_Widget"), "title_Label")->text(),
             QStringLiteral("剩余时间"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 on"), 5000, from));

    // The treatment's minute passes: it ends by itself.
    m_clock->advance(59000);
    QTest::qWait(200);
    QVERIFY(page.isRunning());
    m_clock->advance(1000);
    QTRY_VERIFY(!page.isRunning());
    QCOMPARE(child<QAbstractButton>(&page, "OK_Btn")->text(), QStringLiteral("开始"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), 5000, from));
    QCOMPARE(hubLines(from, QStringLiteral("EVENT switch")).size(), 2);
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
