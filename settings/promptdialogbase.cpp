#include "settings/promptdialogbase.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QSoundEffect>
#include <QUrl>

namespace {
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
const QColor DimColor(0, 0, 0, 100);
} // namespace

// The dialogs' pictures are compiled into the static library; their
// initialiser must be called by name (and outside any namespace), or the
// linker drops it.
static void registerDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
}

PromptDialogBase::PromptDialogBase(QWidget *parent)
    : QDialog(parent)
{
    static const bool registered = (registerDialogResources(), true);
    Q_UNUSED(registered);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(ScreenWidth, ScreenHeight);
}

void PromptDialogBase::finishWith(uint8_t result)
{
    m_result = result;
    close();
}

void PromptDialogBase::answerWith(QAbstractButton *confirm, QAbstractButton *cancel)
{
    connect(confirm, &QAbstractButton::clicked, this, [this] { finishWith(ResultConfirm); });
    if (cancel)
        connect(cancel, &QAbstractButton::clicked, this, [this] { finishWith(ResultCancel); });
}

// The sound object is made on first use, from the file as it is then; without
// the file nothing is made and the dialog stays silent.
bool PromptDialogBase::prepareAlarm()
{
    if (m_alarm)
        return true;
    if (m_alarmPath.isEmpty() || !QFileInfo(m_alarmPath).isFile())
        return false;
    m_alarm = new QSoundEffect(this);
    m_alarm->setSource(QUrl::fromLocalFile(QFileInfo(m_alarmPath).absoluteFilePath()));
    m_alarm->setLoopCount(QSoundEffect::Infinite);
    return true;
}

void PromptDialogBase::startAlarmSound()
{
    if (prepareAlarm())
        m_alarm->play();
}

void PromptDialogBase::stopAlarmSound()
{
    if (m_alarm)
        m_alarm->stop();
}

void PromptDialogBase::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), DimColor);
    QDialog::paintEvent(event);
}

void PromptDialogBase::showEvent(QShowEvent *event)
{
    m_result = ResultCancel;
    QDialog::showEvent(event);
}

// However the dialog goes away, its alarm goes with it.
void PromptDialogBase::hideEvent(QHideEvent *event)
{
    stopAlarmSound();
    QDialog::hideEvent(event);
}

void PromptDialogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateForm();
    QDialog::changeEvent(event);
}
