#ifndef DELETEREPORTDIALOG_H
#define DELETEREPORTDIALOG_H

#include <QDialog>

#include <memory>

namespace Ui {
class DeleteReportDialog;
}

class QEvent;
class QPaintEvent;
class QShowEvent;

// Asks before training records and their reports are deleted. Run it modally,
// then read isConfirmed().
class DeleteReportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DeleteReportDialog(QWidget *parent = nullptr);
    ~DeleteReportDialog() override;

    // True only when the last showing was answered with confirm.
    bool isConfirmed() const { return m_confirmed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_confirm_Btn_clicked();
    void on_cancel_Btn_clicked();

private:
    std::unique_ptr<Ui::DeleteReportDialog> ui;
    bool m_confirmed = false;
};

#endif // DELETEREPORTDIALOG_H
