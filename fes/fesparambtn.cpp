/*
 * A clickable tile that shows one number with its title and unit. setValue keeps the number and
 * the label text in step, and every press emits fesButtonClicked before the base class handles the
 * event.
 */
#include "fes/fesparambtn.h"
#include "ui_fesparambtn.h"

#include <QMouseEvent>

FesParamBtn::FesParamBtn(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FesParamBtn)
{
    ui->setupUi(this);
    // The starting value is taken from the label text in the form and replaces the default of 5.
    // Text that is not a number gives 0.
    m_value = ui->data_Label->text().toInt();
}

FesParamBtn::~FesParamBtn() = default;

void FesParamBtn::setTitleAndUnit(const QString &title, const QString &unit)
{
    ui->title_Label->setText(title);
    ui->unit_Label->setText(unit);
}

void FesParamBtn::setTitle(const QString &title)
{
    ui->title_Label->setText(title);
}

QString FesParamBtn::title() const
{
    return ui->title_Label->text();
}

QString FesParamBtn::unit() const
{
    return ui->unit_Label->text();
}

void FesParamBtn::setValue(int value)
{
    m_value = value;
    ui->data_Label->setText(QString::number(value));
}

void FesParamBtn::mousePressEvent(QMouseEvent *event)
{
    // Emitted on press rather than on release, and the event still reaches QWidget.
    emit fesButtonClicked();
    QWidget::mousePressEvent(event);
}
