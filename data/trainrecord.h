#ifndef TRAINRECORD_H
#define TRAINRECORD_H

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace Ui {
class TrainRecord;
}

class DeleteReportDialog;
class MoveTrainingsDialog;
class ProgressDialog;
class QEvent;
class QShowEvent;
class TrainReport;
struct ST_TrainRecord;
struct ST_PatientMsg;
class TrainReportThreeTwo;
class TrainReportTwoThree;
class TrainReportTwoTwo;

// One patient's saved trainings, newest first, eight to a page. A record opens
// as its stored report or is deleted together with it; ticked rows of a page
// are deleted together. The patient's progress over the trainings opens from
// here.
class TrainRecord : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowsPerPage = 8;

    explicit TrainRecord(QWidget *parent = nullptr);
    ~TrainRecord() override;

    // Lists the records of this patient from the first page.
    void updateTableByID(int ID);

public slots:
    void slotCheckUserChanged(int ID);
    void slotCellWidgetClicked(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_allSelect_CheckBox_clicked(bool checked);
    void on_delete_Btn_clicked();
    void on_trainRecordFrontPage_btn_clicked();
    void on_trainRecordBackPage_btn_clicked();
    void on_trainRecordGo_btn_clicked();
    void on_progress_Btn_clicked();
    void on_move_Btn_clicked();

private:
    enum E_COLUMN {
        E_COLUMN_SELECT,
        E_COLUMN_DATE,
        E_COLUMN_TIME,
        E_COLUMN_MODE,
        E_COLUMN_PART,
        E_COLUMN_OPEN,
        E_COLUMN_DELETE,
        E_COLUMN_COUNT
    };

    void initTableWidget();
    void showPatientName(int ID);
    // How many records the patient has; false when the statement failed.
    bool queryRecords(int *count);
    void setTotalPage(int count);
    void setPageIndicator(int page);
    void showPage(int page);
    void fillPage(int start, int count);
    void fillBlankIconCells(int firstRow);
    void clearTable();
    void setCentredText(int row, int column, const QString &text);
    void setModeCell(int row, const ST_TrainRecord &record);
    QList<ST_PatientMsg> movePatients() const;
    void setIconCell(int row, int column, const QString &picture);
    void refreshNames();

    // A record is known by its patient (the one listed) and its start time:
    // other patients' trainings may have started in the same second.
    void openReport(const QString &startTimeStr);
    void deleteOneRecord(const QString &startTimeStr);
    // Deletes the record, then its report; false (and the report kept) when
    // the record stays.
    bool deleteRecord(const QString &startTimeStr);
    void reloadAfterDelete(bool stepBack);
    QString startTimeOfRow(int row) const;
    bool isRowTicked(int row) const;

    std::unique_ptr<Ui::TrainRecord> ui;
    quint16 m_currentPage = 1;
    quint16 m_totalPage = 1;
    quint16 m_currentPageRows = 0;
    qint32 m_currentUserID = 100000;
    QList<QVariantMap> m_recordList; // the records of the page shown

    std::unique_ptr<DeleteReportDialog> m_deleteDialog;
    std::unique_ptr<MoveTrainingsDialog> m_moveDialog;
    // The trainings listed are the unassigned ones (done without a chosen patient).
    bool m_unassigned = false;
    std::unique_ptr<TrainReport> m_trainReport;
    std::unique_ptr<TrainReportThreeTwo> m_reportThreeTwo;
    std::unique_ptr<TrainReportTwoThree> m_reportTwoThree;
    std::unique_ptr<TrainReportTwoTwo> m_reportTwoTwo;
    // Made at its first opening: its charts are not needed before.
    std::unique_ptr<ProgressDialog> m_progressDialog;
};

#endif // TRAINRECORD_H
