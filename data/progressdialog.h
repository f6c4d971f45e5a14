#ifndef PROGRESSDIALOG_H
#define PROGRESSDIALOG_H

#include "data/datarecords.h"
#include "data/progressqueries.h"

#include <QDialog>
#include <QVector>
#include <functional>
#include <memory>

namespace Ui {
class ProgressDialog;
}

class ProgressChart;
class QDateEdit;
class QEvent;
class QPaintEvent;

// One patient's progress over the trainings: a chart per figure of the report
// (training time, distance, average and highest speed, active share of the
// time, spasms, left/right balance) for the last 10 or 30 trainings, all of
// them, or those of a date range, and the chosen trainings exported as a
// table for spreadsheet programs. A dimmed full-screen window with a card,
// like the training report.
class ProgressDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FewTrainings = 10;
    static constexpr int SomeTrainings = 30;

    // Asks for the table's file: gets the proposed name, returns the chosen
    // path (empty when cancelled).
    using ExportFileChooser = std::function<QString(const QString &defaultName)>;

    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    // Shows the patient's last 30 trainings, raised and active over the
    // screen, and returns when the dialog closes.
    void showProgress(qint32 ID, const QString &name);
    // Shows the patient's trainings of the range without running the dialog.
    void setPatient(qint32 ID, const QString &name, const ProgressQueries::Range &range);
    void setExportFileChooser(ExportFileChooser chooser);

    const QVector<ST_TrainReport> &trainings() const { return m_trainings; }
    ProgressChart *chart(int index) const;
    static int chartCount();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_last10_Btn_clicked();
    void on_last30_Btn_clicked();
    void on_all_Btn_clicked();
    void on_dates_Btn_clicked();
    void on_close_Btn_clicked();
    void on_export_Btn_clicked();
    void slotDatesChanged();

private:
    static QString askExportFile(const QString &defaultName);
    void createCharts();
    void setUpCalendars();
    void setUpCalendar(QDateEdit *edit);
    void showCalendarLanguage();
    void applyTexts();
    void showRange(const ProgressQueries::Range &range);
    void offerDatesShown();
    QString emptyText() const;
    void reload();
    void showTrainings();
    bool writeTable(const QString &path) const;

    std::unique_ptr<Ui::ProgressDialog> ui;
    std::vector<std::unique_ptr<ProgressChart>> m_charts;
    qint32 m_ID = 0;
    QString m_name;
    ProgressQueries::Range m_range = ProgressQueries::Range::last(SomeTrainings);
    QVector<ST_TrainReport> m_trainings;
    ExportFileChooser m_chooseExportFile;
    bool m_calendarsReady = false;
};

#endif // PROGRESSDIALOG_H
