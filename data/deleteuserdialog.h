#ifndef DELETEUSERDIALOG_H
#define DELETEUSERDIALOG_H

#include <QDialog>

#include <memory>

class QEvent;
class QPaintEvent;
class QShowEvent;

namespace Ui {
class DeleteUserDialog;
}

// Asks whether the chosen patient is to be deleted. Frameless and full-screen,
// it dims the page behind its card; isConfirmed() tells the caller the answer
// after the modal loop.
class DeleteUserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DeleteUserDialog(QWidget *parent = nullptr);
    ~DeleteUserDialog() override;

    bool isConfirmed() const { return m_confirmed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_confirm_Btn_clicked();
    void on_cancel_Btn_clicked();

private:
    std::unique_ptr<Ui::DeleteUserDialog> ui;
    bool m_confirmed = false;
};

#endif // DELETEUSERDIALOG_H
