/*
 * Lets the therapist pick the muscle that one FES cycling channel stimulates, on top of the shared
 * channel controls of ChannelDialogBase. The muscle buttons are found by object name, built from
 * MuscleStems plus a side suffix, and placed in one exclusive QButtonGroup. A click records the id
 * through idClicked, and the name, label and picture through buttonClicked. Confirming is refused
 * until an id is chosen. Only then are the id and name copied into m_confirmedMuscle, which
 * getMuscleParam reports.
 */
#include "fes/channeldialog.h"
#include "ui_channeldialog.h"

#include "settings/noticedialog.h"

#include <QButtonGroup>
#include <QPixmap>

// Button object names are these stems followed by "L_Btn" or "R_Btn"; musclePicturePathOf relies
// on the one side letter standing right before the underscore.
const char *const ChannelDialog::MuscleStems[FesChannel::MusclesPerSide] = {
    "gongEr", "gongSan", "qianSanJiao", "houSanJiao", "quWan", "shenWan", "jianJia", "gangShang",
    "guoSheng", "tunDa", "jingQian", "feiChang", "fuJi", "shuJi", "guSiTou"};

namespace {

// The captions of the muscle buttons, in muscle order 1-15.
const char *const MuscleNames[FesChannel::MusclesPerSide] = {
    QT_TRANSLATE_NOOP("ChannelDialog", "肱二头肌"), QT_TRANSLATE_NOOP("ChannelDialog", "肱三头肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "前三角肌"), QT_TRANSLATE_NOOP("ChannelDialog", "后三角肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "屈腕肌"),   QT_TRANSLATE_NOOP("ChannelDialog", "伸腕肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "肩胛肌"),   QT_TRANSLATE_NOOP("ChannelDialog", "冈上肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "腘绳肌"),   QT_TRANSLATE_NOOP("ChannelDialog", "臀大肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "胫前肌"),   QT_TRANSLATE_NOOP("ChannelDialog", "腓肠肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "腹肌"),     QT_TRANSLATE_NOOP("ChannelDialog", "竖脊肌"),
    QT_TRANSLATE_NOOP("ChannelDialog", "股四头肌")};

} // namespace

QString ChannelDialog::muscleNameOf(int muscleId)
{
    // The range check comes first, so only ids from 1 to twice MusclesPerSide reach
    // FesChannel::recipeEntryOf and the table index.
    if (muscleId < 1 || muscleId > 2 * FesChannel::MusclesPerSide)
        return QString();
    // tr uses the "ChannelDialog" context, which matches the QT_TRANSLATE_NOOP entries, so the
    // marked names are found in the translation.
    return tr(MuscleNames[FesChannel::recipeEntryOf(muscleId)]);
}

ChannelDialog::ChannelDialog(QWidget *parent)
    : ChannelDialogBase(parent)
    , ui(new Ui::ChannelDialog)
    , m_muscles(new QButtonGroup(this))
{
    ui->setupUi(this);
    // Must follow setupUi, which creates these widgets; the base then sets the maximum current's
    // range and draws the switch and the channel name.
    bindControls({ui->channelName_Label, ui->switch_Btn, ui->frequent_Slider, ui->frequent_Label, ui->plus_Slider,
                  ui->plus_Label, ui->minCurrent_Slider, ui->minCurrent_Label, ui->maxCurrent_Slider,
                  ui->maxCurrent_Label});
    // Also relies on setupUi having run, since it looks the buttons up with findChild.
    buildMuscleGroup();
}

ChannelDialog::~ChannelDialog() = default;

// Left buttons are muscles 1-15, right buttons 16-30, in the same order.
void ChannelDialog::buildMuscleGroup()
{
    m_muscles->setExclusive(true);
    for (int row = 0; row < FesChannel::MusclesPerSide; ++row) {
        const QString stem = QLatin1String(MuscleStems[row]);
        const int sides[] = {0, FesChannel::MusclesPerSide};
        const char *suffixes[] = {"L_Btn", "R_Btn"};
        for (int side = 0; side < 2; ++side) {
            auto *button = findChild<QAbstractButton *>(stem + QLatin1String(suffixes[side]));
            // A missing button is skipped, so its id maps to no button, and selectMuscle with that
            // id clears the choice.
            if (!button)
                continue;
            button->setCheckable(true);
            // Example: the first stem's left button gets id 1 and its right button id 1 +
            // MusclesPerSide.
            m_muscles->addButton(button, row + 1 + sides[side]);
        }
    }
    // One tap emits both signals: the id overload stores m_muscleId, and the button overload
    // updates the name, label and picture.
    connect(m_muscles, &QButtonGroup::idClicked, this,
            qOverload<int>(&ChannelDialog::slotButtonClicked));
    connect(m_muscles, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this,
            qOverload<QAbstractButton *>(&ChannelDialog::slotButtonClicked));
}

// A channel without a muscle opens with none chosen: the last channel's
// choice must not carry over.
void ChannelDialog::selectMuscle(int muscleId)
{
    QAbstractButton *button = m_muscles->button(muscleId);
    if (!button) {
        clearMuscle();
        return;
    }
    button->setChecked(true);
    // click() emits the group's signals, so the id, name, label and picture are set the same way a
    // tap sets them; setChecked alone would not run those slots.
    button->click();
}

void ChannelDialog::clearMuscle()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is turned
    // off while the buttons are cleared.
    m_muscles->setExclusive(false);
    for (QAbstractButton *button : m_muscles->buttons())
        button->setChecked(false);
    m_muscles->setExclusive(true);
    m_muscleId = 0;
    m_muscleName.clear();
    ui->muscle_Label->setText(tr("请选择肌肉"));
    ui->muscleImage_Label->clear();
}

void ChannelDialog::setRunning(bool running)
{
    ui->muscle_GroupBox->setEnabled(!running);
    ui->frequent_GroupBox->setEnabled(!running);
    ui->plus_GroupBox->setEnabled(!running);
    ui->minCurrent_GroupBox->setEnabled(!running);
}

void ChannelDialog::slotButtonClicked(int id)
{
    m_muscleId = id;
}

QString ChannelDialog::musclePicturePathOf(const QString &buttonName)
{
    // The stem ends one character before the first "_" (the side letter).
    const int underscore = buttonName.indexOf(QLatin1Char('_'));
    // Example: "tunDaR_Btn" has its underscore at 6, so left(5) gives "tunDa" and the path ends in
    // "leftMuscle/tunDa.png"; a name without an underscore gives index -1, which is clamped to an
    // empty stem.
    const QString stem = buttonName.left(qMax(0, underscore - 1));
    return QStringLiteral("./DependFile/Image/leftMuscle/") + stem + QStringLiteral(".png");
}

void ChannelDialog::slotButtonClicked(QAbstractButton *button)
{
    m_muscleName = button->text();
    ui->muscle_Label->setText(m_muscleName);
    ui->muscleImage_Label->setPixmap(QPixmap(musclePicturePathOf(button->objectName())));
}

bool ChannelDialog::mayConfirm()
{
    // 0 means no muscle. Only a successful confirm copies the working choice, so getMuscleParam
    // keeps the earlier confirmed muscle until then.
    if (m_muscleId != 0) {
        m_confirmedMuscle.muscleId = m_muscleId;
        m_confirmedMuscle.muscleName = m_muscleName;
        return true;
    }
    NoticeDialog::execNotice(tr("警告"), tr("未选择肌肉！"));
    return false;
}

ST_MuscleParam ChannelDialog::getMuscleParam() const
{
    // The base supplies the frequency, pulse width, currents and switch last confirmed; the muscle
    // fields are then laid over them.
    ST_MuscleParam param = ChannelDialogBase::getMuscleParam();
    param.muscleId = m_confirmedMuscle.muscleId;
    param.muscleName = m_confirmedMuscle.muscleName;
    return param;
}

void ChannelDialog::retranslateDialog()
{
    ui->retranslateUi(this);
    // retranslateUi resets the button captions, so the chosen name is read again from its button;
    // id 0 has no button, so the prompt is shown instead.
    if (QAbstractButton *chosen = m_muscles->button(m_muscleId)) {
        m_muscleName = chosen->text();
        ui->muscle_Label->setText(m_muscleName);
    } else {
        ui->muscle_Label->setText(tr("请选择肌肉"));
    }
}
