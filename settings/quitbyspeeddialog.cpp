/*
 * Counts down from 5 on a repeating timer while shown; only a countdown that reaches 0 emits
 * signalClosed, while stopCountDown stops it silently.
 */
#include "settings/quitbyspeeddialog.h"
#include "ui_quitbyspeeddialog.h"

#include <QTimer>

QuitBySpeedDialog::QuitBySpeedDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::QuitBySpeedDialog)
    , m_downTimer(new QTimer(this))
{
    ui->setupUi(this);
    m_downTimer->setInterval(TickMs);
    connect(m_downTimer, &QTimer::timeout, this, &QuitBySpeedDialog::slotDownTimer);
}

QuitBySpeedDialog::~QuitBySpeedDialog() = default;

void QuitBySpeedDialog::startCountDown()
{
    m_count = CountDownStart;
    // The label shows 5 at once; the first tick shows 5 again before lowering it.
    ui->downTime_Label->setText(QString::number(m_count));
    m_downTimer->start();
    show();
}

void QuitBySpeedDialog::setTickInterval(int ms)
{
    m_downTimer->setInterval(ms);
}

void QuitBySpeedDialog::stopCountDown()
{
    m_downTimer->stop();
    close();
}

// Each tick shows the count, then lowers it; the tick that shows 0 ends it.
void QuitBySpeedDialog::slotDownTimer()
{
    ui->downTime_Label->setText(QString::number(m_count));
    if (m_count > 0) {
        --m_count;
        return;
    }
    // Reached after showing 0: the timer stops before the close so no further tick runs.
    m_downTimer->stop();
    close();
    emit signalClosed();
}

void QuitBySpeedDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
