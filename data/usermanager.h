#ifndef USERMANAGER_H
#define USERMANAGER_H

#include "data/currentuserdata.h"
#include "data/datarecords.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QCompleter;
class QEvent;
class QShowEvent;
class QStringListModel;
class DeleteUserDialog;
class SelectUserDialog;
class UserDialog;

namespace Ui {
class UserManager;
}

// The patient page: the 20 patients with the highest numbers (older ones
// through the search), new / edit / select / delete, and the training records
// of the patient clicked last.
class UserManager : public QWidget
{
    Q_OBJECT
public:
    // The default patient's number; no new patient gets it (UserDialog).
    static constexpr quint32 DefaultUserID = CurrentUserData::DefaultPatientID;
    // How long after construction the default patient is installed.
    static constexpr int DefaultUserDelayMs = 500;
    static constexpr int MaxListRows = 20;
    static constexpr int MaxSearchRows = 8;

    explicit UserManager(QWidget *parent = nullptr);
    ~UserManager() override;

    // The sex as the list shows it in the interface language; empty for
    // values other than 0 (male) and 1 (female).
    static QString sexText(quint32 sex);

    // Installs the default patient ms after this call instead, while it is
    // still to come; later calls change nothing.
    void setDefaultUserDelayMs(int ms);

    // The holder of the trainings done without a chosen patient, named
    // "unassigned" in the interface language.
    static ST_PatientMsg unassignedPatient();

signals:
    // A patient row was clicked; carries the patient number.
    void signalCheckUserChanged(int ID);

public slots:
    // Makes patient 100000 the current patient: the stored patient with that
    // number when there is one (a patient made before the number was kept
    // for the default patient), otherwise the unassigned trainings' holder.
    void setDefaultUser();
    void slotUpdateUserTable();
    void editComplete();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_newUser_Btn_clicked();
    void on_EditUser_Btn_clicked();
    void on_selectUser_Btn_clicked();
    void on_deleteUser_Btn_clicked();
    void on_searchUser_Btn_clicked();
    void slotUserCellClicked(int row, int column);
    void slotSearchTextChanged(const QString &text);

private:
    void initTableWidget();
    void initCompleter();
    void updateUserTableWidget();
    void addUnassignedRow(QList<QVariantMap> *rows);
    void fillUserTable(const QList<QVariantMap> &rows);
    void retranslateSexColumn();
    bool findClickedUser(ST_PatientMsg &patient);

    std::unique_ptr<Ui::UserManager> ui;
    std::unique_ptr<UserDialog> m_userDialog;
    std::unique_ptr<SelectUserDialog> m_selectUserDialog;
    std::unique_ptr<DeleteUserDialog> m_deleteUserDialog;
    int m_currentRows = 0;
    quint32 m_currentID = 0;
    QStringList m_completerWords;
    QStringListModel *m_completerModel; // the completer's words, filled by the listing
    QCompleter *m_completer = nullptr;
    QTimer m_defaultUserTimer;
};

#endif // USERMANAGER_H
