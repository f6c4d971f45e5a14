// The training run page's form and pictures: every widget the page drives is
// there under its name and type, the captions read as they should, the pictures
// load, and under the console's style sheet nothing in the side panels is cut
// off. With VELMORANT_RENDER_DIR set the page is also rendered there as PNG,
// over a mid-grey backdrop and over a stand-in game picture.

#include "training/trainingtypes.h"
#include "testinstalldir.h"
#include "ui_gamedisplaypage.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Builds the run-page form with setupUi, puts it into the states the page uses, and checks object
// names, types, captions, fixed positions, picture resources and fit. Each test builds its own
// Ui::GameDisplayPage on a fresh widget, so rows share only the resources and application style
// sheet that initTestCase installs and cleanupTestCase clears. The show* setters are reached
// through States by index, so one data-driven fit test covers every state in both languages. Fit
// checks place the form in FormOnBackdrop and show it first, because size hints and style-sheet
// polish only settle once the window is exposed. squeezedOrOutside and noticeFaults collect fault
// strings rather than failing at once, so one failing row reports every problem together.
const QString Pictures = QStringLiteral(":/DependFile/Source/gamedisplay/");

// The page's form on a backdrop that stands in for the game window behind it.
struct FormOnBackdrop
{
    QLabel backdrop;
    // Declared after backdrop, so it is built with a live parent and destroyed first,
    // unregistering from it; in the other order the backdrop would delete a member it never
    // allocated.
    QWidget page{&backdrop};
    // Holds only pointers into page's children, valid while page lives.
    Ui::GameDisplayPage ui;

    FormOnBackdrop()
    {
        // setupUi creates the children inside page and gives it the form's size, which
        // placesThePageMoves expects to be 1920x1080.
        ui.setupUi(&page);
        // Matches the form's size, so the page covers the whole backdrop and every render is
        // 1920x1080.
        backdrop.setFixedSize(1920, 1080);
        // At the origin, backdrop coordinates equal page coordinates, which the pixel positions in
        // middleStaysClear rely on.
        page.move(0, 0);
    }

    bool show()
    {
        backdrop.show();
        // False if the window is not exposed in time; callers QVERIFY it so no geometry is read
        // from an unpolished form.
        return QTest::qWaitForWindowExposed(&backdrop);
    }
};

QPixmap greyBackdrop()
{
    QPixmap pixmap(1920, 1080);
    // This exact grey is what middleStaysClear compares pixels against.
    pixmap.fill(QColor(128, 128, 128));
    return pixmap;
}

// Sky, meadow and a road to the horizon: enough colour and edges to judge how
// much of the game the panels leave visible.
QPixmap sceneBackdrop()
{
    QPixmap pixmap(1920, 1080);
    QPainter painter(&pixmap);
    // The gradient spans only the top half, so the horizon is at y = 540.
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(190, 225, 250));
    painter.fillRect(0, 0, 1920, 540, sky);
    painter.fillRect(0, 540, 1920, 540, QColor(92, 168, 72));
    painter.setBrush(QColor(120, 120, 125));
    painter.setPen(Qt::NoPen);
    // The road is 60 px wide at the horizon (930 to 990) and 880 px wide at the bottom edge (520
    // to 1400).
    painter.drawPolygon(QPolygon({QPoint(930, 540), QPoint(990, 540), QPoint(1400, 1080), QPoint(520, 1080)}));
    painter.setBrush(QColor(250, 250, 250));
    // Dashes every 90 px from y = 560 drift right and widen with depth: at y = 560 x = 955 and
    // width 10 + 20/40 = 10; at y = 1010 x = 955 + 7 = 962 and width 10 + 11 = 21.
    for (int y = 560; y < 1080; y += 90)
        painter.drawRect(955 + (y - 560) / 60, y, 10 + (y - 540) / 40, 40);
    painter.setBrush(QColor(255, 210, 90));
    // The sun is a circle of radius 70 centred at (1200, 180).
    painter.drawEllipse(QPoint(1200, 180), 70, 70);
    return pixmap;
}

// A text the page writes itself, in the language installed (the page's own context).
QString pageText(const char *text)
{
    // The context must match the page's, or an installed translator finds no entry and the source
    // text comes back unchanged, which is also what the run with no translator shows.
    return QCoreApplication::translate("GameDisplayPage", text);
}

// The states the page puts the form in, set up by hand as the page would.
void showIdleUpperLimb(Ui::GameDisplayPage &ui)
{
    ui.title_Label->setText(pageText("上肢训练"));
    ui.user_Btn->setText(QStringLiteral("张三"));
    ui.wifiSignal_Label->setPixmap(QPixmap(QStringLiteral(":/DependFile/Source/signal/deviceConnected.png")));
    // Hides what the idle page does not show, so only the upper-limb readouts and the start and
    // back buttons are measured.
    ui.warnTips_Label->hide();
    ui.trainerSilent_Frame->hide();
    ui.heart_GroupBox->hide();
    ui.debug_GroupBox->hide();
    ui.downLimp_GroupBox->hide();
    ui.groupBox_6->hide();
    ui.pause_Btn->hide();
    ui.stop_Btn->hide();
    ui.upCurrentStage_Label->setText(pageText("被动"));
    ui.upRemainTime_Label->setText(QStringLiteral("20:00"));
    ui.upSpeed_Label->setText(QStringLiteral("20"));
    ui.upForce_Label->setText(QStringLiteral("5"));
    // Disabled, so the force buttons carry their disabled pictures in this state.
    ui.upForceMinus_Btn->setEnabled(false);
    ui.upForcePlus_Btn->setEnabled(false);
}

// Everything shown at once with the widest values the page can write.
void showRunningWidest(Ui::GameDisplayPage &ui)
{
    ui.title_Label->setText(pageText("上下肢训练"));
    ui.user_Btn->setText(QStringLiteral("欧阳明远"));
    ui.warnTips_Label->setText(pageText("模式切换中"));
    ui.start_Btn->hide();
    ui.back1_Btn->hide();
    ui.back2_Btn->hide();
    // The caption comes from TrainingTypes, so the fit follows whatever that function returns for
    // this mode.
    ui.upCurrentStage_Label->setText(TrainingTypes::trainModeName(E_MODE_UPPER_DRIVES_LOWER));
    // Every readout first gets a three-digit value; the two remaining-time labels are overwritten
    // just below, so this order keeps their wider "120:00".
    for (QLabel *label : {ui.upRemainTime_Label, ui.downRemainTime_Label, ui.upRealSpeed_Label,
                          ui.downRealSpeed_Label, ui.upRealPower_Label, ui.downRealPower_Label})
        label->setText(QStringLiteral("120"));
    ui.upRemainTime_Label->setText(QStringLiteral("120:00"));
    ui.downRemainTime_Label->setText(QStringLiteral("120:00"));
    ui.heartRate_Label->setText(QStringLiteral("180"));
    ui.leftHandAngle_label->setText(QStringLiteral("359"));
    ui.leftFootAngle_label->setText(QStringLiteral("359"));
    for (QLabel *label : {ui.channelB1_Label, ui.channelB2_Label, ui.channelB3_Label, ui.channelB4_Label,
                          ui.channelB5_Label, ui.channelB6_Label, ui.channelB7_Label, ui.channelB8_Label})
        label->setText(QStringLiteral("100"));
    ui.direction_Label->setText(pageText("逆向"));
    ui.backward_Btn->setChecked(true);
    ui.upSpeed_Label->setText(QStringLiteral("55"));
    ui.upForce_Label->setText(QStringLiteral("20"));
    ui.leftBalance_Label->setText(QStringLiteral("100%"));
    ui.rightBalance_Label->setText(QStringLiteral("100%"));
    ui.length_Label->setText(QStringLiteral("39321.0m"));
    // Both limb boxes are shown here, so they are moved higher than the form's 284 and 596 to
    // stack inside the left panel together.
    ui.upLimp_GroupBox->move(20, 135);
    ui.downLimp_GroupBox->move(20, 320);
    // Hidden here; showRunningTrainerSilent calls this first and then shows the notice.
    ui.trainerSilent_Frame->hide();
}

// A running upper-and-lower training whose trainer sends nothing: the readouts
// are stale and the notice lies over the game, next to a mode tip.
void showRunningTrainerSilent(Ui::GameDisplayPage &ui)
{
    // Starts from the widest state, so the notice is checked with every other widget at its
    // widest.
    showRunningWidest(ui);
    ui.pause_Btn->show();
    ui.stop_Btn->show();
    for (QLabel *label : {ui.upRealSpeed_Label, ui.downRealSpeed_Label, ui.upRealPower_Label, ui.downRealPower_Label,
                          ui.leftBalance_Label, ui.rightBalance_Label, ui.leftHandAngle_label, ui.leftFootAngle_label,
                          ui.length_Label}) {
        // The distance keeps its wide value and is only marked stale; every other readout in the
        // list shows "--".
        if (label != ui.length_Label)
            label->setText(QStringLiteral("--"));
        // Set before the form is shown, so style-sheet rules keyed on this property apply at the
        // first polish.
        label->setProperty("stale", true);
    }
    ui.trainerSilent_Frame->show();
}

// Both-limb training with a fixed direction in a mode without speed control.
void showPartThreeActive(Ui::GameDisplayPage &ui)
{
    ui.title_Label->setText(pageText("上肢训练"));
    ui.warnTips_Label->hide();
    ui.trainerSilent_Frame->hide();
    ui.heart_GroupBox->hide();
    ui.debug_GroupBox->hide();
    ui.downLimp_GroupBox->hide();
    ui.groupBox_6->hide();
    ui.start_Btn->hide();
    ui.back1_Btn->hide();
    ui.back2_Btn->hide();
    ui.upCurrentStage_Label->setText(pageText("主动"));
    // The casts give the braced list one element type, since it mixes buttons with a frame; the
    // direction and speed controls are disabled because this mode has no speed control.
    for (QWidget *widget : {static_cast<QWidget *>(ui.upSpeedMinus_Btn), static_cast<QWidget *>(ui.upSpeedPlus_Btn),
                            static_cast<QWidget *>(ui.speed_Frame), static_cast<QWidget *>(ui.forward_Btn),
                            static_cast<QWidget *>(ui.backward_Btn)})
        widget->setEnabled(false);
    // The balance rows are hidden, so squeezedOrOutside skips them through isVisibleTo.
    for (QWidget *widget : {ui.leftBalanceCaption_Label, ui.leftBalance_Label, ui.rightBalanceCaption_Label,
                            ui.rightBalance_Label})
        widget->hide();
    ui.length_Label->setText(QStringLiteral("125.4m"));
}

using StateSetter = void (*)(Ui::GameDisplayPage &);
// The order matches the row names in panelsFitUnderTheConsoleStyle_data, where index 0 to 3
// selects a setter.
const StateSetter States[] = {showIdleUpperLimb, showRunningWidest, showPartThreeActive, showRunningTrainerSilent};

// Every visible widget of a panel lies inside the panel, and no visible label or
// picture button is squeezed below what its text or picture needs. Checked in
// Chinese and in English, whose captions run longer.
QStringList squeezedOrOutside(QWidget *panel)
{
    QStringList faults;
    const QRect inside = panel->rect();
    // findChildren searches recursively, so widgets inside nested group boxes and frames are
    // checked against the outer panel.
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        // Skips widgets that are hidden themselves or lie inside a hidden box, because they take
        // no space when the panel shows.
        if (!widget->isVisibleTo(panel))
            continue;
        // Maps to panel coordinates, so a nested widget's area can be compared with the panel's
        // own rect.
        const QRect area(widget->mapTo(panel, QPoint(0, 0)), widget->size());
        if (!inside.contains(area))
            faults << widget->objectName() + QStringLiteral(" outside its panel");
        // Labels with no text, such as picture labels, are skipped; a label 80x30 whose hint is
        // 96x30 is reported as "name squeezed: 80x30 < 96x30".
        if (qobject_cast<QLabel *>(widget) && !qobject_cast<QLabel *>(widget)->text().isEmpty()
            && (widget->width() < widget->sizeHint().width() || widget->height() < widget->sizeHint().height()))
            faults << QStringLiteral("%1 squeezed: %2x%3 < %4x%5")
                          .arg(widget->objectName())
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(widget->sizeHint().width())
                          .arg(widget->sizeHint().height());
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            // Only text-less picture buttons are compared with their icon size, since their size
            // hint covers no text.
            if (!button->icon().isNull() && button->text().isEmpty()
                && (button->width() < button->iconSize().width() || button->height() < button->iconSize().height()))
                faults << button->objectName() + QStringLiteral(" smaller than its picture");
        }
    }
    return faults;
}

// The silent-trainer notice lies over the game between the panels, below the
// mode tip, and shows its whole text.
QStringList noticeFaults(const Ui::GameDisplayPage &ui)
{
    QStringList faults;
    const QWidget *notice = ui.trainerSilent_Frame;
    // A hidden notice is not checked and yields no faults.
    if (!notice->isVisible())
        return faults;
    const QRect area = notice->geometry();
    // The notice must lie strictly between the left panel's right edge and the right panel's left
    // edge, and start below the mode tip's bottom.
    if (area.left() <= ui.leftPage_GroupBox->geometry().right() || area.right() >= ui.rightPage_GroupBox->x()
        || area.top() <= ui.warnTips_Label->geometry().bottom())
        faults << QStringLiteral("trainerSilent_Frame over a panel or the mode tip");
    for (const QLabel *label : {ui.trainerSilentTitle_Label, ui.trainerSilentText_Label}) {
        // A word-wrapped label needs the height its text takes at its current width; other labels
        // need their size-hint height.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (label->width() < label->minimumSizeHint().width() || label->height() < needed
            || !notice->rect().contains(QRect(label->pos(), label->size())))
            faults << QStringLiteral("%1 squeezed: %2x%3, needs height %4")
                          .arg(label->objectName()).arg(label->width()).arg(label->height()).arg(needed);
    }
    return faults;
}

} // namespace

class TestGameDisplayForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void widgetsOfThePage_data();
    void widgetsOfThePage();
    void placesThePageMoves();
    void picturesLoad_data();
    void picturesLoad();
    void buttonsCarryTheirStatePictures_data();
    void buttonsCarryTheirStatePictures();
    void panelsFitUnderTheConsoleStyle_data();
    void panelsFitUnderTheConsoleStyle();
    void middleStaysClear();

private:
    // Created in initTestCase after the resources are registered and released in cleanupTestCase;
    // initTestCase reads the style sheet from it.
    std::unique_ptr<TestInstallDir> m_dir;
};

void TestGameDisplayForm::initTestCase()
{
    // Registers the resources compiled in as runpage, so the ":/DependFile/..." pictures and icons
    // resolve.
    Q_INIT_RESOURCE(runpage);
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->isValid());
    // The style sheet is read from the install directory and applied to the whole application
    // before any form exists, so every widget is polished with it.
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
}

void TestGameDisplayForm::cleanupTestCase()
{
    // Cleared so the application style sheet does not outlive the test case.
    qApp->setStyleSheet(QString());
    m_dir.reset();
}

// Object name, type and, for captions, the text (group boxes: their title).
void TestGameDisplayForm::widgetsOfThePage_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    // The row tag is the object name, read back through currentDataTag; an empty caption means the
    // text is not compared.
    const auto row = [](const QByteArray &name, const char *type, const QString &caption = QString()) {
        QTest::newRow(name.constData()) << QString::fromLatin1(type) << caption;
    };
    // Title area
    row("title_Label", "QLabel");
    row("user_Btn", "QPushButton");
    row("back1_Btn", "QPushButton");
    row("back2_Btn", "QPushButton", QStringLiteral("返回"));
    row("sound_Button", "QPushButton");
    row("wifiSignal_Label", "QLabel");
    row("warnTips_Label", "QLabel");
    row("trainerSilent_Frame", "QFrame");
    row("trainerSilentTitle_Label", "QLabel", QStringLiteral("训练器没有响应"));
    row("trainerSilentText_Label", "QLabel");
    // Left panel
    row("leftPage_GroupBox", "QGroupBox");
    row("currentStageCaption_Label", "QLabel", QStringLiteral("当前模式"));
    row("upCurrentStage_Label", "QLabel");
    row("upLimp_GroupBox", "QGroupBox", QStringLiteral("上肢"));
    row("downLimp_GroupBox", "QGroupBox", QStringLiteral("下肢"));
    // Each limb has three readouts of three labels each, giving 18 rows; "up" with "RemainTime"
    // gives upRemainTime_Label, upRemainTimeCaption_Label and upRemainTimeUnit_Label with the
    // caption and "min".
    for (const char *limb : {"up", "down"}) {
        const QByteArray prefix(limb);
        for (const auto &readout : {std::make_tuple("RemainTime", "剩余时间", "min"),
                                    std::make_tuple("RealSpeed", "实时速度", "r/min"),
                                    std::make_tuple("RealPower", "实时功率", "w")}) {
            const QByteArray what = prefix + std::get<0>(readout);
            row(what + "_Label", "QLabel");
            row(what + "Caption_Label", "QLabel", QString::fromUtf8(std::get<1>(readout)));
            row(what + "Unit_Label", "QLabel", QString::fromUtf8(std::get<2>(readout)));
        }
    }
    row("heart_GroupBox", "QGroupBox");
    row("debug_GroupBox", "QGroupBox");
    row("leftHandAngle_label", "QLabel");
    row("leftFootAngle_label", "QLabel");
    // Right panel
    row("rightPage_GroupBox", "QGroupBox");
    row("groupBox_6", "QGroupBox", QStringLiteral("FES"));
    const char *const channels[] = {"A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2"};
    // Value labels are named channelB1 to channelB8 and captions channel1 to channel8; i = 3 gives
    // channelB3_Label and channel3Caption_Label with caption "通道B1:".
    for (int i = 1; i <= 8; ++i) {
        row(QByteArray("channelB") + QByteArray::number(i) + "_Label", "QLabel");
        row(QByteArray("channel") + QByteArray::number(i) + "Caption_Label", "QLabel",
            QStringLiteral("通道%1:").arg(QLatin1String(channels[i - 1])));
    }
    row("directionCaption_Label", "QLabel", QStringLiteral("转向"));
    row("direction_Label", "QLabel");
    row("forward_Btn", "QPushButton");
    row("backward_Btn", "QPushButton");
    row("speedCaption_Label", "QLabel", QStringLiteral("速度"));
    row("upSpeedMinus_Btn", "QPushButton");
    row("upSpeed_Label", "QLabel");
    row("upSpeedPlus_Btn", "QPushButton");
    row("speedUnit_Label", "QLabel", QStringLiteral("r/min"));
    row("forceCaption_Label", "QLabel", QStringLiteral("阻力"));
    row("upForceMinus_Btn", "QPushButton");
    row("upForce_Label", "QLabel");
    row("upForcePlus_Btn", "QPushButton");
    row("forceUnit_Label", "QLabel", QStringLiteral("档"));
    row("leftBalanceCaption_Label", "QLabel", QStringLiteral("左平衡:"));
    row("leftBalance_Label", "QLabel");
    row("rightBalanceCaption_Label", "QLabel", QStringLiteral("右平衡:"));
    row("rightBalance_Label", "QLabel");
    row("lengthCaption_Label", "QLabel", QStringLiteral("运动距离"));
    row("length_Label", "QLabel");
    row("start_Btn", "QPushButton");
    row("pause_Btn", "QPushButton");
    row("stop_Btn", "QPushButton");
}

void TestGameDisplayForm::widgetsOfThePage()
{
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QWidget page;
    Ui::GameDisplayPage ui;
    ui.setupUi(&page);
    // The data tag doubles as the object name to look up.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QWidget *> found = page.findChildren<QWidget *>(name);
    // Exactly one match is required, so a missing name or a name used twice fails.
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    // inherits accepts subclasses; on failure the message shows the actual class name.
    QVERIFY2(widget->inherits(qPrintable(type)), widget->metaObject()->className());
    if (caption.isEmpty())
        return;
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto *box = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(box->title(), caption);
    else
        QCOMPARE(qobject_cast<QPushButton *>(widget)->text(), caption);
}

// The page slides the panels by their position and places the limb boxes itself;
// the form has to start where the page expects them.
void TestGameDisplayForm::placesThePageMoves()
{
    QWidget page;
    Ui::GameDisplayPage ui;
    ui.setupUi(&page);
    QCOMPARE(page.size(), QSize(1920, 1080));
    QCOMPARE(ui.leftPage_GroupBox->geometry().topLeft(), QPoint(0, 120));
    QCOMPARE(ui.leftPage_GroupBox->width(), 430);
    QCOMPARE(ui.rightPage_GroupBox->geometry().topLeft(), QPoint(1490, 120));
    QCOMPARE(ui.rightPage_GroupBox->width(), 430);
    QVERIFY(ui.rightPage_GroupBox->geometry().bottom() < 1080);
    QCOMPARE(ui.upLimp_GroupBox->parentWidget(), ui.leftPage_GroupBox);
    QCOMPARE(ui.downLimp_GroupBox->parentWidget(), ui.leftPage_GroupBox);
    // The up box sits at y = 284 and the down box at y = 596, so the up box's bottom must stay
    // above 596, which limits its height to at most 312.
    QCOMPARE(ui.upLimp_GroupBox->pos(), QPoint(20, 284));
    QCOMPARE(ui.downLimp_GroupBox->pos(), QPoint(20, 596));
    // Either box alone sits at (20,284) and must not run into the other's place.
    QVERIFY(ui.upLimp_GroupBox->geometry().bottom() < 596);
    // Mode and spasms, then the session's progress, above the limb boxes.
    QVERIFY(ui.currentStage_Frame->geometry().bottom() < ui.progress_Frame->geometry().top());
    QVERIFY(ui.progress_Frame->geometry().bottom() < 284);
    // The down box is no taller than the up box, so wherever the up box fits alone, the down box
    // also fits when it is placed there.
    QVERIFY(ui.downLimp_GroupBox->height() <= ui.upLimp_GroupBox->height());
    // Both panels are positioned by hand, not by a layout of the page.
    QVERIFY(!page.layout());
    QVERIFY(!ui.leftPage_GroupBox->layout());
    QCOMPARE(ui.user_Btn->iconSize(), QSize(40, 40));
    QVERIFY(ui.forward_Btn->isCheckable());
    QVERIFY(ui.backward_Btn->isCheckable());
    // Exactly one direction button starts checked.
    QVERIFY(ui.forward_Btn->isChecked() != ui.backward_Btn->isChecked());
}

void TestGameDisplayForm::picturesLoad_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    // The row tag is the resource path itself.
    const auto row = [](const QString &path, int size) { QTest::newRow(qPrintable(path)) << path << size; };
    row(QStringLiteral(":/DependFile/Source/User/user1.png"), 80);
    row(QStringLiteral(":/DependFile/Source/signal/deviceConnected.png"), 48);
    row(QStringLiteral(":/DependFile/Source/signal/deviceDisconnected.png"), 48);
    // Each picture is square, with the given edge length in pixels.
    const QList<QPair<const char *, int>> buttons = {
        {"start", 120}, {"pause", 120}, {"stop", 120}, {"back", 56}, {"sound", 56},
        {"speedMinus", 72}, {"speedPlus", 72}, {"forceMinus", 72}, {"forcePlus", 72}};
    for (const auto &button : buttons) {
        // Each button gets a normal and a disabled picture of the same size; "start" gives
        // start.png and start_disabled.png, both 120x120.
        row(Pictures + QLatin1String(button.first) + QStringLiteral(".png"), button.second);
        row(Pictures + QLatin1String(button.first) + QStringLiteral("_disabled.png"), button.second);
    }
    // Two directions times four states give eight rows, all 72x72.
    for (const char *turn : {"forward", "backward"})
        for (const char *state : {"_checked", "_unchecked", "_disabled", "_checked_disabled"})
            row(Pictures + QLatin1String(turn) + QLatin1String(state) + QStringLiteral(".png"), 72);
}

void TestGameDisplayForm::picturesLoad()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image(path);
    // QImage is null when the resource is missing or cannot be decoded.
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

// Each picture button names a picture for each state it can be in; a missing
// resource would leave the state to Qt's grey fallback or to nothing at all.
void TestGameDisplayForm::buttonsCarryTheirStatePictures_data()
{
    QTest::addColumn<bool>("checkable");
    for (const char *name : {"back1_Btn", "sound_Button", "start_Btn", "pause_Btn", "stop_Btn", "upSpeedMinus_Btn",
                             "upSpeedPlus_Btn", "upForceMinus_Btn", "upForcePlus_Btn"})
        QTest::newRow(name) << false;
    QTest::newRow("forward_Btn") << true;
    QTest::newRow("backward_Btn") << true;
}

void TestGameDisplayForm::buttonsCarryTheirStatePictures()
{
    QFETCH(bool, checkable);
    QWidget page;
    Ui::GameDisplayPage ui;
    ui.setupUi(&page);
    auto *button = page.findChild<QPushButton *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    const QIcon icon = button->icon();
    // availableSizes is empty when no pixmap was added for that mode and state.
    QVERIFY(!icon.availableSizes(QIcon::Normal, QIcon::Off).isEmpty());
    QVERIFY(!icon.availableSizes(QIcon::Disabled, QIcon::Off).isEmpty());
    if (checkable) {
        QVERIFY(!icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
        QVERIFY(!icon.availableSizes(QIcon::Disabled, QIcon::On).isEmpty());
        // The checked and unchecked pictures must differ, or the direction buttons would not show
        // which way is selected.
        QVERIFY(icon.pixmap(72, QIcon::Normal, QIcon::On).toImage() != icon.pixmap(72, QIcon::Normal, QIcon::Off).toImage());
    }
    // Compared at the button's own icon size, the size at which it is actually drawn.
    QVERIFY(icon.pixmap(button->iconSize(), QIcon::Disabled).toImage()
            != icon.pixmap(button->iconSize(), QIcon::Normal).toImage());
    // Text-less, so squeezedOrOutside compares these buttons with their icon size.
    QVERIFY(button->text().isEmpty());
}

void TestGameDisplayForm::panelsFitUnderTheConsoleStyle_data()
{
    QTest::addColumn<int>("state"); // index into States
    QTest::addColumn<QString>("translation");
    const char *const names[] = {"idle-upper-limb", "running-everything-shown", "part3-active-mode",
                                 "running-trainer-silent"};
    // Two rows per state, for example "idle-upper-limb-cn" with no translation and
    // "idle-upper-limb-en" with the English file, giving eight rows.
    for (int state = 0; state < 4; ++state) {
        QTest::addRow("%s-cn", names[state]) << state << QString();
        QTest::addRow("%s-en", names[state]) << state << QStringLiteral("./Velmorant_EN.qm");
    }
}

void TestGameDisplayForm::panelsFitUnderTheConsoleStyle()
{
    QFETCH(int, state);
    QFETCH(QString, translation);
    QTranslator translator;
    if (!translation.isEmpty()) {
        // The relative path is resolved from the working directory; a failed load ends the row
        // before anything is measured.
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    // Declared after the translator, so it runs first on exit, including early returns from a
    // failed QVERIFY; removing a translator that was never installed only returns false.
    const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    FormOnBackdrop form;
    // The state is applied before showing, so the first layout and polish already see the final
    // texts.
    States[state](form.ui);
    QVERIFY(form.show());
    QStringList faults = squeezedOrOutside(form.ui.leftPage_GroupBox) + squeezedOrOutside(form.ui.rightPage_GroupBox)
                       + squeezedOrOutside(form.ui.title_Frame);
    const QWidget *tip = form.ui.warnTips_Label;
    // The tip lies outside all three containers checked above, so it is checked on its own.
    if (tip->isVisible() && (tip->width() < tip->sizeHint().width() || tip->height() < tip->sizeHint().height()))
        faults << QStringLiteral("warnTips_Label squeezed");
    faults << noticeFaults(form.ui);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The start, pause and stop buttons sit at the foot of the right panel, clear of the readouts.
    const QRect readouts(form.ui.readout_Frame->mapTo(form.ui.rightPage_GroupBox, QPoint(0, 0)),
                         form.ui.readout_Frame->size());
    for (QWidget *button : {form.ui.start_Btn, form.ui.pause_Btn, form.ui.stop_Btn})
        if (button->isVisible())
            QVERIFY(button->mapTo(form.ui.rightPage_GroupBox, QPoint(0, 0)).y() > readouts.bottom());

    const QString renders = qEnvironmentVariable("VELMORANT_RENDER_DIR");
    // Rendering runs only when the render-directory variable is set and not empty.
    if (renders.isEmpty())
        return;
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // The same shown form is grabbed over both backdrops after all checks have passed; file names
    // carry the row tag.
    form.backdrop.setPixmap(greyBackdrop());
    QVERIFY(form.backdrop.grab().save(QDir(renders).filePath(QStringLiteral("gamedisplaypage-%1-grey.png").arg(tag))));
    form.backdrop.setPixmap(sceneBackdrop());
    QVERIFY(form.backdrop.grab().save(QDir(renders).filePath(QStringLiteral("gamedisplaypage-%1-scene.png").arg(tag))));
}

// Between the panels the page paints nothing of its own: the game shows through.
void TestGameDisplayForm::middleStaysClear()
{
    FormOnBackdrop form;
    showIdleUpperLimb(form.ui);
    form.backdrop.setPixmap(greyBackdrop());
    QVERIFY(form.show());
    const QImage image = form.backdrop.grab().toImage();
    // Points in the centre, to the right of the left panel (which ends at x = 429), to the left of
    // the right panel (which starts at 1490), and near the bottom must stay exactly grey, so even
    // semi-transparent painting there fails.
    for (const QPoint &point : {QPoint(960, 540), QPoint(500, 900), QPoint(1400, 300), QPoint(960, 1070)})
        QCOMPARE(image.pixelColor(point), QColor(128, 128, 128));
    // The panels are cards the game can be seen through, not opaque walls.
    const QColor onLeftPanel = image.pixelColor(200, 700);
    // A point inside the left panel must differ from the grey, so the panel paints something, and
    // its red below 255 rules out a plain white fill.
    QVERIFY(onLeftPanel != QColor(128, 128, 128));
    QVERIFY(onLeftPanel.red() < 255);
}

QTEST_MAIN(TestGameDisplayForm)
#include "tst_gamedisplayform.moc"
