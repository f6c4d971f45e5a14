#include "data/deleteuserdialog.h"
#include "ui_deleteuserdialog.h"

#include <QColor>
#include <QEvent>
#include <QPainter>

DeleteUserDialog::DeleteUserDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DeleteUserDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

DeleteUserDialog::~DeleteUserDialog() = default;

void DeleteUserDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
    QDialog::paintEvent(event);
}

// Every showing asks anew: closing the dialog without a button (Escape) keeps
// the patient, whatever the previous answer was.
void DeleteUserDialog::showEvent(QShowEvent *event)
{
    m_confirmed = false;
    QDialog::showEvent(event);
}

void DeleteUserDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void DeleteUserDialog::on_confirm_Btn_clicked()
{
    m_confirmed = true;
    close();
}

void DeleteUserDialog::on_cancel_Btn_clicked()
{
    m_confirmed = false;
    close();
}
