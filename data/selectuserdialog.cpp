#include "data/selectuserdialog.h"
#include "ui_selectuserdialog.h"

#include <QColor>
#include <QEvent>
#include <QPainter>

SelectUserDialog::SelectUserDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SelectUserDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

SelectUserDialog::~SelectUserDialog() = default;

void SelectUserDialog::setUserMessage(const ST_PatientMsg &patient)
{
    m_patient = patient;
    showUserMessage();
}

void SelectUserDialog::showUserMessage()
{
    QString sex;
    if (m_patient.sex == 0)
        sex = tr("男");
    else if (m_patient.sex == 1)
        sex = tr("女");
    ui->userMessage_Label->setText(m_patient.name + QStringLiteral("  ") + sex + QStringLiteral("  ")
                                   + QString::number(m_patient.ID));
}

void SelectUserDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
    QDialog::paintEvent(event);
}

// Every showing asks anew: closing the dialog without a button (Escape)
// answers "no", whatever the previous answer was.
void SelectUserDialog::showEvent(QShowEvent *event)
{
    m_confirmed = false;
    QDialog::showEvent(event);
}

void SelectUserDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showUserMessage();
    }
    QDialog::changeEvent(event);
}

void SelectUserDialog::on_confirm_Btn_clicked()
{
    m_confirmed = true;
    close();
}

void SelectUserDialog::on_cancel_Btn_clicked()
{
    m_confirmed = false;
    close();
}
