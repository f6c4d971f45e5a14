#include "data/deletereportdialog.h"
#include "ui_deletereportdialog.h"

#include <QColor>
#include <QEvent>
#include <QPainter>

namespace {
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
const QColor DimColor(0, 0, 0, 100);
} // namespace

DeleteReportDialog::DeleteReportDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DeleteReportDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(ScreenWidth, ScreenHeight);
}

DeleteReportDialog::~DeleteReportDialog() = default;

void DeleteReportDialog::on_confirm_Btn_clicked()
{
    m_confirmed = true;
    close();
}

void DeleteReportDialog::on_cancel_Btn_clicked()
{
    m_confirmed = false;
    close();
}

// Each showing asks anew: closing it any other way than by confirm (Esc, the
// window going away) must not reuse an earlier confirm.
void DeleteReportDialog::showEvent(QShowEvent *event)
{
    m_confirmed = false;
    QDialog::showEvent(event);
}

void DeleteReportDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), DimColor);
    QDialog::paintEvent(event);
}

void DeleteReportDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
