#ifndef TRAINREPORT_H
#define TRAINREPORT_H

#include "data/trainreportbase.h"

#include <memory>

namespace Ui {
class TrainReport;
}

// Training report with balance pie and resistance figures.
class TrainReport : public TrainReportBase
{
    Q_OBJECT
public:
    explicit TrainReport(QWidget *parent = nullptr);
    ~TrainReport() override;

    // The patient's stored report with that start time; an empty report when
    // there is none. Other patients' trainings may share the start time.
    static ST_TrainReport getReportDataByStartTime(qint32 ID, const QString &startTimeStr);
    // Deletes the patient's reports with that start time.
    static bool deleteReportByStartTime(qint32 ID, const QString &startTimeStr);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::TrainReport> ui;
};

#endif // TRAINREPORT_H
