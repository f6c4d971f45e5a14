/*
 * A tappable tile for one stimulation channel. setMuscleParam writes frequency, pulse width and
 * currents into label texts with their units, and getMuscleParam parses those texts back, so the
 * labels are the only store of these numbers. A press emits the channel number to the page. A
 * language change saves what the tile shows, reloads the form's captions, then re-applies the
 * channel and the saved values.
 */
#include "fes/musclebutton.h"
#include "ui_musclebutton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

const QString OnStyle = QStringLiteral("QFrame#frame { background-color: #e3f1ff; border: 2px solid #1e88e5; "
                                       "border-radius: 14px; }");
const QString OffStyle = QStringLiteral("QFrame#frame { background-color: #ffffff; border: 2px solid #c9d4df; "
                                        "border-radius: 14px; }");

} // namespace

// The page's pictures are compiled into the static library; their initialiser
// must be called by name (and outside any namespace), or the linker drops it.
static void registerFesPageResources()
{
    Q_INIT_RESOURCE(fespage);
}

MuscleButton::MuscleButton(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MuscleButton)
{
    // The function-local static runs the resource registration once, on the first tile built,
    // before setupUi loads any picture.
    static const bool registered = (registerFesPageResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    setSwitchState(false);
}

MuscleButton::~MuscleButton() = default;

void MuscleButton::setChannel(int channel)
{
    m_channel = channel;
    ui->channel_Label->setText(FesChannel::captionOf(channel));
}

QString MuscleButton::sidePictureOf(int muscleId)
{
    // Ids up to 15 give the left picture and 16 to 30 the right; above 30 the label is cleared.
    if (muscleId <= FesChannel::MusclesPerSide)
        return QStringLiteral(":/DependFile/Source/channel/left.png");
    if (muscleId <= 2 * FesChannel::MusclesPerSide)
        return QStringLiteral(":/DependFile/Source/channel/right.png");
    return QString();
}

void MuscleButton::setMuscleParam(const ST_MuscleParam &param)
{
    m_muscleName = param.muscleName;
    m_muscleId = param.muscleId;
    ui->muscle_Label->setText(param.muscleName);
    const QString picture = sidePictureOf(param.muscleId);
    ui->Image_Label->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));
    // For example, currents 5 and 20 show "5~20mA"; getMuscleParam splits this text on '~' to read
    // them back.
    ui->current_Label->setText(QStringLiteral("%1~%2mA").arg(param.minCurrent).arg(param.maxCurrent));
    ui->plus_Label->setText(QString::number(param.plus) + QStringLiteral("us"));
    ui->frequency_Label->setText(QString::number(param.frequency) + QStringLiteral("Hz"));
}

int MuscleButton::numberIn(QString text, const QString &unit)
{
    // Removes every occurrence of the unit and reads the rest as an integer: "200us" with "us"
    // gives 200, and a text that is not a number gives 0.
    return text.remove(unit).trimmed().toInt();
}

ST_MuscleParam MuscleButton::getMuscleParam() const
{
    ST_MuscleParam param;
    param.muscleName = m_muscleName;
    param.muscleId = m_muscleId;
    param.isSwitch = m_switch;
    param.frequency = numberIn(ui->frequency_Label->text(), QStringLiteral("Hz"));
    param.plus = numberIn(ui->plus_Label->text(), QStringLiteral("us"));
    const QStringList currents = ui->current_Label->text().remove(QStringLiteral("mA")).split(QLatin1Char('~'));
    param.minCurrent = currents.value(0).trimmed().toInt();
    // A text without '~' has no second part, so maxCurrent reads 0.
    param.maxCurrent = currents.value(1).trimmed().toInt();
    return param;
}

void MuscleButton::setSwitchState(bool on)
{
    m_switch = on;
    ui->frame->setStyleSheet(on ? OnStyle : OffStyle);
}

void MuscleButton::setMode(int mode)
{
    ui->muscle_Label->setVisible(mode == 1);
    ui->Image_Label->setVisible(mode == 1);
}

void MuscleButton::setConnectState(bool connected)
{
    ui->connectState_Label->setPixmap(QPixmap(connected ? QStringLiteral(":/DependFile/Source/channel/connected.png")
                                                        : QStringLiteral(":/DependFile/Source/channel/disconnected.png")));
}

QString MuscleButton::batteryPictureOf(int percent)
{
    int level;
    // Rounds up to the next quarter: 1-24 shows battery_25, 60 shows battery_75, 75-100 shows
    // battery_100, and 0 or below shows battery_0.
    if (percent <= 0)
        level = 0;
    else if (percent < 25)
        level = 25;
    else if (percent < 50)
        level = 50;
    else if (percent < 75)
        level = 75;
    else if (percent <= 100)
        level = 100;
    else
        return QString();
    return QStringLiteral(":/DependFile/Source/Fes/battery_%1.png").arg(level);
}

void MuscleButton::setBattery(int percent)
{
    const QString picture = batteryPictureOf(percent);
    ui->BLEBattery_Label->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));
}

void MuscleButton::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere on the tile emits; a disabled widget receives no mouse events, so a
    // disabled tile stays silent.
    emit muscleButtonClicked(m_channel);
    QWidget::mousePressEvent(event);
}

void MuscleButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The captions change; what the tile shows of its channel stays.
        const ST_MuscleParam shown = getMuscleParam();
        ui->retranslateUi(this);
        setChannel(m_channel);
        setMuscleParam(shown);
    }
    QWidget::changeEvent(event);
}
