/*
 * Builds the cycling page where the therapist picks a limb, a training mode and a game, then
 * starts training. Limb buttons and mode buttons form two exclusive groups, and some choices are
 * disabled by the both-limbs choice or by the FES-cycling variant. Training values live in m_param
 * and come from the defaults, from slotRecvTrainParamChanged, or from a stored prescription. A
 * start runs from confirm (or slotStartGame) through confirmOrientation and startForAPatient to
 * startTraining, which hands the values to GameControl and IceModule and switches to the game
 * page. m_clickCount and m_starting stop repeated clicks from starting twice.
 */
#include "training/armorleg.h"
#include "ui_armorleg.h"

#include "app/logcategories.h"
#include "app/mainwindowpagecontrol.h"
#include "app/waitms.h"
#include "data/cdatabaseinterface.h"
#include "data/trainparamqueries.h"
#include "data/currentuserdata.h"
#include "data/datarecords.h"
#include "game/gamecontrol.h"
#include "game/protectgamestart.h"
#include "settings/horizontaltoverticaldialog.h"
#include "settings/machinestartdialog.h"
#include "settings/questiondialog.h"
#include "settings/soundprompts.h"
#include "settings/verticaltohorizondialog.h"
#include "training/advanceddialog.h"
#include "training/icemodule.h"
#include "training/prescriptiondialog.h"
#include "training/trainingparamsetting.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// %1 is a picture name inside the setup resource.
const QString PicturePath = QStringLiteral(":/DependFile/Source/setup/%1.png");

// The Off state shows the plain picture and the On state the "_checked" one, so a checkable button
// changes its picture when checked.
QIcon choiceIcon(const QString &picture)
{
    QIcon icon;
    icon.addFile(PicturePath.arg(picture), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(PicturePath.arg(picture + QStringLiteral("_checked")), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

QIcon forbiddenIcon(const QString &picture)
{
    return QIcon(PicturePath.arg(picture + QStringLiteral("_forbidden")));
}

// The games' names, shown under their pictures; index = game ID - 1.
const char *const GameNames[] = {
    QT_TRANSLATE_NOOP("ArmOrLeg", "单人自行车赛"),
    QT_TRANSLATE_NOOP("ArmOrLeg", "多人自行车赛"),
    QT_TRANSLATE_NOOP("ArmOrLeg", "多人科幻竞速"),
    QT_TRANSLATE_NOOP("ArmOrLeg", "捕鱼"),
};

// Room the tool buttons' frame and rounded corners take from the text.
constexpr int ChoiceTextMargin = 16;

// The text broken at spaces into lines no wider than the width: two lines of
// about equal length where two are enough, otherwise as many as it takes.
QString wrappedText(const QString &text, const QFontMetrics &metrics, int width)
{
    // Text that already fits, or has no space to break at, is returned unchanged.
    if (metrics.horizontalAdvance(text) <= width || !text.contains(QLatin1Char(' ')))
        return text;
    // Tries a break at each space and keeps the one whose wider half is narrowest. With 10 px per
    // character and width 60, "ab cd efgh" breaks after "ab cd": its halves are 50 and 40, against
    // 20 and 70 for a break after "ab".
    QString best;
    // Starting at width + 1 keeps only breaks whose wider half fits. If none fits, best stays
    // empty and the greedy pass below runs.
    int bestWidth = width + 1;
    for (int space = text.indexOf(QLatin1Char(' ')); space >= 0; space = text.indexOf(QLatin1Char(' '), space + 1)) {
        const int wider = qMax(metrics.horizontalAdvance(text.left(space)),
                               metrics.horizontalAdvance(text.mid(space + 1)));
        if (wider < bestWidth) {
            bestWidth = wider;
            best = text.left(space) + QLatin1Char('\n') + text.mid(space + 1);
        }
    }
    if (bestWidth <= width)
        return best;
    QStringList lines;
    // Greedy fill: each word joins the last line while it fits, otherwise it starts a new line. A
    // word wider than the width gets a line of its own, and repeated spaces are dropped.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

// The speed combo box offers 2 to 55 in steps of one.
constexpr int SpeedMin = 2;
constexpr int SpeedMax = 55;

} // namespace

ArmOrLeg::ArmOrLeg(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ArmOrLeg)
    , m_param(defaultParam())
{
    // Registers the setup resource before setupButtons and the rest of the constructor load
    // pictures from PicturePath.
    Q_INIT_RESOURCE(setup);
    ui->setupUi(this);
    // The dialogs are made after the form: their buttons share names with the
    // page's (confirm_Btn), and the form connects its slots by name to the
    // first child it finds.
    m_advancedDialog = new AdvancedDialog(this);
    m_prescriptionDialog = new PrescriptionDialog(this);
    m_machineStartDialog = new MachineStartDialog(this);
    m_verticalToHorizonDialog = new VerticalToHorizonDialog(this);
    m_horizontalToVerticalDialog = new HorizontalToVerticalDialog(this);
    // This has no parent, so the destructor deletes it.
    m_protectGameStart = new ProtectGameStart;
    ui->stackedWidget->setCurrentWidget(ui->armOrLeg_Page);
    setupButtons();
    addGameNameLabel();
    {
        // Adding the first item to an empty combo box makes it current and emits
        // currentTextChanged, which would run the speed check in
        // on_upSpeed2_ComboBox_currentTextChanged. The blocker keeps filling silent.
        const QSignalBlocker blocker(ui->upSpeed2_ComboBox);
        for (int speed = SpeedMin; speed <= SpeedMax; ++speed)
            ui->upSpeed2_ComboBox->addItem(QString::number(speed));
    }
    ui->advanced1_Btn->hide();
    // next_Btn replaces confirm_Btn only in the FES-cycling variant.
    ui->next_Btn->hide();
    showTexts();
    // The sizes the page's layout took while every button was still shown
    // would make the page wider than the screen when it is first shown.
    ui->armOrLeg_Page->layout()->invalidate();
    // Runs last, so the checked buttons and the game picture need the form, the button groups and
    // the name label to exist.
    selectDefaultChoice();
}

ArmOrLeg::~ArmOrLeg()
{
    delete m_protectGameStart;
}

ST_BicycleParam ArmOrLeg::defaultParam()
{
    ST_BicycleParam param;
    // Defaults: 20 for time, 1 for direction, 10 for speed and 5 for resistance, with spasm
    // protection on at the shared default level.
    param.trainTime = 20;
    param.trainDirection = 1;
    param.trainSpeed = 10;
    param.trainResistance = 5;
    param.spasmProtect = 1;
    param.spasmLevel = TrainingTypes::DefaultSpasmLevel;
    return param;
}

void ArmOrLeg::setupButtons()
{
    // A QButtonGroup is exclusive by default, so at most one limb and one mode are checked at any
    // time.
    auto *parts = new QButtonGroup(this);
    auto *modes = new QButtonGroup(this);
    parts->addButton(ui->upLimp_Button);
    parts->addButton(ui->verticalUpLimp_Button);
    parts->addButton(ui->downLimp_Button);
    parts->addButton(ui->upDownLimp_Button);
    modes->addButton(ui->passive1_Button);
    modes->addButton(ui->active1_Button);
    modes->addButton(ui->assistant1_Button);
    modes->addButton(ui->speedTrain_Button);
    modes->addButton(ui->activePassive1_Button);
    setAllChoicesAllowed();
    ui->forward_Btn->setIcon(QIcon(PicturePath.arg(QStringLiteral("arrowRight"))));
    ui->backward_Btn->setIcon(QIcon(PicturePath.arg(QStringLiteral("arrowLeft"))));
}

// The part buttons carry the names the whole console gives the parts; the
// mode buttons already say the mode, so the captions under them stay hidden.
// Long names are broken into lines that fit the buttons.
void ArmOrLeg::showTexts()
{
    ui->upLimp_Button->setText(TrainingTypes::trainPartName(E_PART_UPPER_HORIZONTAL));
    ui->downLimp_Button->setText(TrainingTypes::trainPartName(E_PART_LOWER));
    ui->upDownLimp_Button->setText(TrainingTypes::trainPartName(E_PART_UPPER_AND_LOWER));
    ui->verticalUpLimp_Button->setText(TrainingTypes::trainPartName(E_PART_UPPER_VERTICAL));
    for (QLabel *caption : {ui->passive_Label, ui->active_Label, ui->assistant_Label, ui->speedTrain_Label,
                            ui->activePassive_Label})
        caption->hide();
    for (QToolButton *button : ui->armOrLeg_Page->findChildren<QToolButton *>()) {
        button->ensurePolished();
        button->setText(wrappedText(button->text(), button->fontMetrics(), button->width() - ChoiceTextMargin));
    }
}

void ArmOrLeg::setButtonAllowed(QAbstractButton *button, const QString &picture, bool allowed)
{
    button->setCheckable(allowed);
    button->setIcon(allowed ? choiceIcon(picture) : forbiddenIcon(picture));
    // The "forbidden" property is read by style-sheet selectors. Unpolishing and polishing makes
    // the style apply the new value now.
    button->setProperty("forbidden", !allowed);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

void ArmOrLeg::setAllChoicesAllowed()
{
    setButtonAllowed(ui->upLimp_Button, QStringLiteral("upLimp"), true);
    setButtonAllowed(ui->verticalUpLimp_Button, QStringLiteral("verticalUpLimp"), true);
    setButtonAllowed(ui->downLimp_Button, QStringLiteral("downLimp"), true);
    setButtonAllowed(ui->upDownLimp_Button, QStringLiteral("upDownLimp"), true);
    setButtonAllowed(ui->passive1_Button, QStringLiteral("passive"), true);
    setButtonAllowed(ui->activePassive1_Button, QStringLiteral("activePassive"), true);
    // With both limbs only passive and active-passive training exist.
    const bool freeModes = !ui->upDownLimp_Button->isChecked();
    setButtonAllowed(ui->active1_Button, QStringLiteral("active"), freeModes);
    setButtonAllowed(ui->assistant1_Button, QStringLiteral("assistant"), freeModes);
    setButtonAllowed(ui->speedTrain_Button, QStringLiteral("speedTrain"), freeModes);
}

void ArmOrLeg::setPageVariant(int variant)
{
    const int previous = m_variant;
    // Any value other than VariantFesCycling is treated as the ordinary variant.
    m_variant = variant == VariantFesCycling ? VariantFesCycling : VariantOrdinary;
    // The more-settings page returns to the variant it was opened from; a
    // change of variant means it was left another way, and its mark is stale.
    if (m_variant != previous)
        isMoreConfgClick = false;
    // FES cycling allows only upper-horizontal or lower limbs and active-passive mode. It swaps
    // confirm for next, which leads on to the FES settings page.
    if (m_variant == VariantFesCycling) {
        emit signalReturnPageChanged(FES_BICYCLE_PARAM_PAGE);
        if (!ui->downLimp_Button->isChecked())
            ui->upLimp_Button->setChecked(true);
        ui->activePassive1_Button->setChecked(true);
        setButtonAllowed(ui->upDownLimp_Button, QStringLiteral("upDownLimp"), false);
        setButtonAllowed(ui->verticalUpLimp_Button, QStringLiteral("verticalUpLimp"), false);
        setButtonAllowed(ui->passive1_Button, QStringLiteral("passive"), false);
        setButtonAllowed(ui->active1_Button, QStringLiteral("active"), false);
        setButtonAllowed(ui->assistant1_Button, QStringLiteral("assistant"), false);
        setButtonAllowed(ui->speedTrain_Button, QStringLiteral("speedTrain"), false);
        ui->confirm_Btn->hide();
        ui->next_Btn->show();
        // Returns early so the ordinary variant's reset below does not re-enable the forbidden
        // choices.
        return;
    }
    emit signalReturnPageChanged(BICYCLE_PARAM_PAGE);
    qCDebug(lcTraining) << "isMoreConfgClick:" << isMoreConfgClick;
    // Coming back from the more-settings page keeps the choices the therapist left.
    if (isMoreConfgClick)
        return;
    setAllChoicesAllowed();
    ui->confirm_Btn->show();
    ui->next_Btn->hide();
}

void ArmOrLeg::showEvent(QShowEvent *event)
{
    // Resets the click guard so confirm works again each time the page is shown.
    m_clickCount = 0;
    // Received values survive a show. m_paramReceived is cleared here, but
    // m_paramReceivedUntilStart stays set until a training starts, so received values are kept
    // over later shows until then. Otherwise the page falls back to the defaults.
    if (m_paramReceived || m_paramReceivedUntilStart)
        m_paramReceived = false;
    else
        m_param = defaultParam();
    // The more-settings mark keeps the choices for one return only.
    if (isMoreConfgClick)
        isMoreConfgClick = false;
    else
        selectDefaultChoice();
    const quint32 userID = CurrentUserData::getInstance()->getCurrentUserMsg().ID;
    // A different user always gets the default choices, whatever the mark says.
    if (userID != m_preparedUserID) {
        selectDefaultChoice();
        m_preparedUserID = userID;
    }
    QWidget::showEvent(event);
}

void ArmOrLeg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the form's own button texts, so showTexts must rerun to restore
        // the shared limb names and the line breaks.
        ui->retranslateUi(this);
        showTexts();
        // The game name label exists only once addGameNameLabel has run.
        if (m_gameNameLabel)
            showGamePicture();
    }
    QWidget::changeEvent(event);
}

void ArmOrLeg::selectDefaultChoice()
{
    // Checking upLimp unchecks the vertical button, so selectGame(0) below is not overridden by
    // VerticalGameIndex.
    ui->upLimp_Button->setChecked(true);
    ui->activePassive1_Button->setChecked(true);
    selectGame(0);
}

void ArmOrLeg::selectGame(int index)
{
    // While vertical upper limbs are chosen, the game is fixed to VerticalGameIndex, whatever
    // index is asked for.
    m_gameIndex = ui->verticalUpLimp_Button->isChecked() ? VerticalGameIndex : index;
    qCDebug(lcTraining) << "游戏ID：" << m_gameIndex + 1;
    showGamePicture();
}

// The chosen game's name goes in a label under its picture: the picture and
// the label share one column of the game group.
void ArmOrLeg::addGameNameLabel()
{
    auto *column = new QWidget(ui->game_GroupBox);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    // replaceWidget returns the layout item that held the button. Only that item is deleted, and
    // the button is re-added inside the new column.
    delete ui->game_GroupBox->layout()->replaceWidget(ui->gameDisplay_Btn, column);
    columnLayout->addStretch();
    columnLayout->addWidget(ui->gameDisplay_Btn, 0, Qt::AlignHCenter);
    m_gameNameLabel = new QLabel(column);
    m_gameNameLabel->setObjectName(QStringLiteral("gameName_Label"));
    m_gameNameLabel->setAlignment(Qt::AlignCenter);
    m_gameNameLabel->setMinimumHeight(48);
    m_gameNameLabel->setStyleSheet(QStringLiteral("font: bold 26px \"WenQuanYi Micro Hei\"; color: #3A7BD5;"));
    m_gameNameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    columnLayout->addWidget(m_gameNameLabel);
    columnLayout->addStretch();
}

void ArmOrLeg::showGamePicture()
{
    // Game pictures are named game1, game2 and so on, so index 0 loads game1.
    ui->gameDisplay_Btn->setIcon(QIcon(PicturePath.arg(QStringLiteral("game%1").arg(m_gameIndex + 1))));
    // tr uses the ArmOrLeg context under which the names were marked with QT_TRANSLATE_NOOP.
    m_gameNameLabel->setText(tr(GameNames[m_gameIndex]));
}

void ArmOrLeg::on_forward_Btn_clicked()
{
    // The vertical game is fixed, so the arrows do nothing while it is chosen.
    if (ui->verticalUpLimp_Button->isChecked())
        return;
    // Wraps from the last game back to index 0.
    selectGame((m_gameIndex + 1) % GameCount);
}

void ArmOrLeg::on_backward_Btn_clicked()
{
    if (ui->verticalUpLimp_Button->isChecked())
        return;
    // Adding GameCount before subtracting keeps the value non-negative, so index 0 goes to
    // GameCount - 1.
    selectGame((m_gameIndex + GameCount - 1) % GameCount);
}

void ArmOrLeg::on_upLimp_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "水平上肢" << checked;
}

void ArmOrLeg::on_verticalUpLimp_Button_toggled(bool checked)
{
    // The arrows show the forbidden pictures while the game is locked.
    const QString suffix = checked ? QStringLiteral("_forbidden") : QString();
    ui->forward_Btn->setIcon(QIcon(PicturePath.arg(QStringLiteral("arrowRight") + suffix)));
    ui->backward_Btn->setIcon(QIcon(PicturePath.arg(QStringLiteral("arrowLeft") + suffix)));
    // Leaving vertical returns to the first game.
    selectGame(checked ? VerticalGameIndex : 0);
}

void ArmOrLeg::on_downLimp_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "下肢" << checked;
}

void ArmOrLeg::on_upDownLimp_Button_toggled(bool checked)
{
    // Only passive and active-passive are allowed with both limbs, so the mode is moved to
    // active-passive before the other three are disabled.
    if (checked)
        ui->activePassive1_Button->setChecked(true);
    setButtonAllowed(ui->active1_Button, QStringLiteral("active"), !checked);
    setButtonAllowed(ui->assistant1_Button, QStringLiteral("assistant"), !checked);
    setButtonAllowed(ui->speedTrain_Button, QStringLiteral("speedTrain"), !checked);
}

void ArmOrLeg::on_passive1_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "被动模式" << checked;
}

void ArmOrLeg::on_active1_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "主动模式" << checked;
}

void ArmOrLeg::on_assistant1_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "助力模式" << checked;
}

void ArmOrLeg::on_speedTrain_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "等速模式" << checked;
}

void ArmOrLeg::on_activePassive1_Button_toggled(bool checked)
{
    qCDebug(lcTraining) << "主被动模式" << checked;
}

quint8 ArmOrLeg::partCode() const
{
    // Checks in a fixed order and falls back to upper horizontal when none of the other three is
    // checked.
    if (ui->verticalUpLimp_Button->isChecked())
        return E_PART_UPPER_VERTICAL;
    if (ui->downLimp_Button->isChecked())
        return E_PART_LOWER;
    if (ui->upDownLimp_Button->isChecked())
        return E_PART_UPPER_AND_LOWER;
    return E_PART_UPPER_HORIZONTAL;
}

quint8 ArmOrLeg::modeCode() const
{
    // With both limbs, passive maps to the both-limbs passive code and every other mode to the
    // both-limbs active-passive code.
    if (ui->upDownLimp_Button->isChecked())
        return ui->passive1_Button->isChecked() ? E_MODE_PASSIVE_UPPER_AND_LOWER
                                                : E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER;
    if (ui->passive1_Button->isChecked())
        return E_MODE_PASSIVE;
    if (ui->active1_Button->isChecked())
        return E_MODE_ACTIVE;
    if (ui->assistant1_Button->isChecked())
        return E_MODE_ASSISTED;
    if (ui->speedTrain_Button->isChecked())
        return E_MODE_ISOKINETIC;
    return E_MODE_ACTIVE_PASSIVE;
}

ST_BicycleParam ArmOrLeg::buildBicycleParam() const
{
    ST_BicycleParam param;
    // Limb and mode come from the buttons at build time, the rest from m_param. The state is
    // always stop.
    param.controlState = E_CONTROL_STOP;
    param.trainLimp = partCode();
    param.trainMode = modeCode();
    param.spasmProtect = m_param.spasmProtect;
    param.spasmLevel = m_param.spasmLevel;
    param.trainDirection = m_param.trainDirection;
    param.trainSpeed = m_param.trainSpeed;
    param.trainResistance = m_param.trainResistance;
    param.trainTime = m_param.trainTime;
    return param;
}

bool ArmOrLeg::confirmOrientation()
{
    // Lower limbs need no orientation change. Vertical asks to turn to vertical, and every other
    // limb asks to turn to horizontal. Only a confirmation lets the start continue.
    if (ui->downLimp_Button->isChecked())
        return true;
    if (ui->verticalUpLimp_Button->isChecked()) {
        m_horizontalToVerticalDialog->exec();
        return m_horizontalToVerticalDialog->getResult() == HorizontalToVerticalDialog::ResultConfirm;
    }
    m_verticalToHorizonDialog->exec();
    return m_verticalToHorizonDialog->getResult() == VerticalToHorizonDialog::ResultConfirm;
}

void ArmOrLeg::handTrainParamToGame()
{
    ST_TrainParam row;
    row.ID = static_cast<qint32>(CurrentUserData::getInstance()->getCurrentUserMsg().ID);
    row.trainLimp = partCode();
    row.trainMode = modeCode();
    row.trainTime = m_param.trainTime;
    row.trainResistance = m_param.trainResistance;
    row.trainSpeed = m_param.trainSpeed;
    row.trainDirection = m_param.trainDirection;
    row.spasmProtect = m_param.spasmProtect;
    row.spasmLevel = m_param.spasmLevel;
    // Game IDs count from 1, so the index is shifted.
    row.gameID = m_gameIndex + 1;
    GameControl::getInstance()->setTrainParam(row);
    qCDebug(lcTraining) << "st_trainParam.trainDirection：" << row.trainDirection;
}

bool ArmOrLeg::beginStart()
{
    if (m_starting)
        return false;
    m_starting = true;
    // The flag clears itself after StartBlockMs. Passing this as the timer's context means the
    // lambda is dropped if the page is destroyed first.
    QTimer::singleShot(StartBlockMs, this, [this] { m_starting = false; });
    return true;
}

void ArmOrLeg::on_confirm_Btn_clicked()
{
    // Only the first click proceeds. Later clicks are ignored until the count is reset by a
    // refused orientation, by choosing a patient, by the end of startTraining or by the page being
    // shown.
    if (++m_clickCount > 1)
        return;
    if (!confirmOrientation()) {
        m_clickCount = 0;
        return;
    }
    startForAPatient(false);
}

// Without a chosen patient the training would be kept as unassigned: the
// therapist is told so and may choose the patient first.
void ArmOrLeg::startForAPatient(bool fesCycling)
{
    // With a patient already chosen, the training starts at once without asking.
    if (!CurrentUserData::getInstance()->isUnassigned()) {
        startTraining(fesCycling);
        return;
    }
    QuestionDialog::ask(tr("提示"),
                        tr("还没有选择患者。\n这次训练将记在“未分配”下，以后可以在用户管理页移到患者名下。"),
                        tr("选择患者"), tr("继续训练"), [page = QPointer<ArmOrLeg>(this), fesCycling](bool choose) {
                            // The QPointer turns to null if the page is destroyed before the
                            // question is answered.
                            if (!page)
                                return;
                            if (!choose) {
                                page->startTraining(fesCycling);
                                return;
                            }
                            // Resets the click guard so the page can start again after the patient
                            // is chosen.
                            page->m_clickCount = 0;
                            MainWindowPageControl::getInstance()->switchPage(USER_PAGE);
                        });
}

void ArmOrLeg::slotStartGame()
{
    // The train kind is set before the click guard, so even ignored clicks set it. For the
    // ordinary start, startTraining sets the kind instead.
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_FES_CYCLING);
    if (++m_clickCount >= 2)
        return;
    if (!confirmOrientation()) {
        m_clickCount = 0;
        return;
    }
    startForAPatient(true);
}

void ArmOrLeg::startTraining(bool fesCycling)
{
    // After this start, the next show falls back to the defaults unless new values arrive.
    m_paramReceivedUntilStart = false;
    // Runs before the start block, so a blocked start still hands the current values to
    // GameControl.
    handTrainParamToGame();
    if (!beginStart())
        return;
    if (!fesCycling)
        IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
    SoundPrompts::play(QString::fromLatin1(SoundPrompts::SitDown));

    emit signalGetBicycleParam();
    // Built after signalGetBicycleParam is emitted, from whatever m_param holds at that point.
    const ST_BicycleParam param = buildBicycleParam();
    GameControl::getInstance()->setCurrentGameID(m_gameIndex + 1);
    IceModule::getInstance()->setBicycleParam(param);
    qCDebug(lcTraining) << "游戏方向：" << param.trainDirection;
    qCDebug(lcTraining) << "训练时间：" << param.trainTime;
    qCDebug(lcTraining) << "训练阻力：" << param.trainResistance;
    if (fesCycling)
        IceModule::getInstance()->emitChannelCurrents();

    m_protectGameStart->show();
    MainWindowPageControl::getInstance()->switchPage(GAME_START);
    // The protection screen stays up while the page waits m_startWaitMs after switching to the
    // game page.
    waitMs(m_startWaitMs);
    m_protectGameStart->close();
    // A game that did not start brings this page back as it was left: its
    // confirm must work again without the page being shown afresh.
    m_clickCount = 0;
}

void ArmOrLeg::slotRecvTrainParamChanged(ST_BicycleParam param)
{
    qCDebug(lcTraining) << "时间、阻力、速度、转向、等级、是否保护" << param.trainTime << param.trainResistance
                        << param.trainSpeed << param.trainDirection << param.spasmLevel << param.spasmProtect;
    // Sets both marks: m_paramReceived is consumed by the next show, while
    // m_paramReceivedUntilStart keeps the values until a training starts.
    m_param = param;
    m_paramReceived = true;
    m_paramReceivedUntilStart = true;
}

void ArmOrLeg::on_importPrescription_Btn_clicked()
{
    const quint32 userID = CurrentUserData::getInstance()->getCurrentUserMsg().ID;
    ST_TrainParam param;
    bool found = false;
    // A failed query only logs. A user with no stored prescription gets the prescription dialog
    // instead.
    if (!TrainParamQueries::readParam(userID, &param, &found)) {
        qCWarning(lcTraining) << "prescription query failed:" << CDatabaseInterface::getInstance()->getLastError();
        return;
    }
    if (!found) {
        m_prescriptionDialog->exec();
        return;
    }
    applyPrescription(param);
}

void ArmOrLeg::checkPart(int part)
{
    // An unknown limb code leaves the current choice.
    switch (part) {
    case E_PART_UPPER_HORIZONTAL: ui->upLimp_Button->setChecked(true); break;
    case E_PART_LOWER: ui->downLimp_Button->setChecked(true); break;
    case E_PART_UPPER_AND_LOWER: ui->upDownLimp_Button->setChecked(true); break;
    case E_PART_UPPER_VERTICAL: ui->verticalUpLimp_Button->setChecked(true); break;
    default: break;
    }
}

void ArmOrLeg::checkMode(int mode)
{
    // The both-limbs mode codes map to the same passive and active-passive buttons as the
    // single-limb ones.
    switch (mode) {
    case E_MODE_PASSIVE:
    case E_MODE_PASSIVE_UPPER_AND_LOWER: ui->passive1_Button->setChecked(true); break;
    case E_MODE_ACTIVE: ui->active1_Button->setChecked(true); break;
    case E_MODE_ASSISTED: ui->assistant1_Button->setChecked(true); break;
    case E_MODE_ISOKINETIC: ui->speedTrain_Button->setChecked(true); break;
    case E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER:
    case E_MODE_ACTIVE_PASSIVE: ui->activePassive1_Button->setChecked(true); break;
    default: break;
    }
}

void ArmOrLeg::applyPrescription(const ST_TrainParam &row)
{
    // The limb is set first because its toggle handler may force active-passive, and checkMode
    // then applies the stored mode.
    checkPart(row.trainLimp);
    checkMode(row.trainMode);
    // Only IDs 1 to VerticalGameIndex + 1 change the game, and selectGame still forces the
    // vertical game when vertical is checked.
    if (row.gameID >= 1 && row.gameID <= VerticalGameIndex + 1)
        selectGame(row.gameID - 1);
    // Stored values are narrowed to quint8 for the page's record.
    m_param.trainTime = static_cast<quint8>(row.trainTime);
    m_param.trainResistance = static_cast<quint8>(row.trainResistance);
    // What the speed question leaves is what the page shows, starts and stores.
    m_param.trainSpeed = static_cast<quint8>(TrainingParamSetting::confirmedSpeed(row.trainSpeed, this));
    m_param.trainDirection = static_cast<quint8>(row.trainDirection);
    m_param.spasmProtect = static_cast<quint8>(row.spasmProtect);
    m_param.spasmLevel = static_cast<quint8>(row.spasmLevel);
    qCDebug(lcTraining) << "速度、阻力：" << m_param.trainSpeed << m_param.trainResistance;
    // Listeners get the applied values, including the speed confirmedSpeed returned.
    emit signalBicycleParamChanged(m_param);
}

void ArmOrLeg::on_moreConfigure_Btn_clicked()
{
    // The mark tells showEvent and setPageVariant to keep the current choices when this page comes
    // back.
    isMoreConfgClick = true;
    MainWindowPageControl::getInstance()->switchPage(TRAIN_PARAM_PAGE);
}

void ArmOrLeg::on_next_Btn_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(FES_BICYCLE_FES_PAGE);
}

void ArmOrLeg::on_YiJianShangJi_Btn_clicked()
{
    m_machineStartDialog->exec();
}

void ArmOrLeg::on_advanced1_Btn_clicked()
{
    m_advancedDialog->exec();
}

void ArmOrLeg::on_upAdvanced2_Btn_clicked()
{
    m_advancedDialog->exec();
}

void ArmOrLeg::on_downAdvanced2_Btn_clicked()
{
    m_advancedDialog->exec();
}

void ArmOrLeg::on_upSpeed2_ComboBox_currentTextChanged(const QString &text)
{
    // Runs for every change of the speed box's text, since filling it was done with signals
    // blocked.
    TrainingParamSetting::confirmHighSpeed(ui->upSpeed2_ComboBox, text, this);
}
