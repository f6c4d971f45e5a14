#ifndef USERDIALOG_H
#define USERDIALOG_H

#include "data/datarecords.h"

#include <QWidget>

#include <memory>

class QEvent;
class QPaintEvent;

namespace Ui {
class UserDialog;
}

// The patient form, for a new patient or to edit one. A frameless full-screen
// window without parent that dims whatever lies behind its card; it is
// modeless: new and edit open it and return, and a save is reported through
// signalUpdateUserTable.
class UserDialog : public QWidget
{
    Q_OBJECT
public:
    enum E_USER_MSG_TYPE {
        NEW_USER = 0,
        EDIT_USER = 1
    };

    // The default patient's number (UserManager::DefaultUserID) is never
    // given to a new patient: its trainings would show as the new patient's.
    static constexpr quint32 FirstPatientID = 100001;
    // The longest name the form takes.
    static constexpr int NameMaxLength = 50;

    explicit UserDialog(QWidget *parent = nullptr);
    ~UserDialog() override;

    // NEW_USER: an empty form with the next free number; EDIT_USER: the form
    // filled from patient ID (not shown when there is no such patient).
    // Other types do nothing.
    void setUserMsgType(int type, quint32 ID);

signals:
    void signalUpdateUserTable();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_save_Btn_clicked();
    void on_cancel_Btn_clicked();

private:
    void initNewUser();
    void initEditUser(quint32 ID);
    void fillForm(const ST_PatientMsg &patient);
    ST_PatientMsg readForm() const;
    bool writePatient(ST_PatientMsg &patient);
    void showTitle();
    void setUpCalendar();
    void showCalendarLanguage();
    static quint32 nextPatientID();

    std::unique_ptr<Ui::UserDialog> ui;
    int m_type = NEW_USER;
};

#endif // USERDIALOG_H
