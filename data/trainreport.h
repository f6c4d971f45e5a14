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

    // The stored report with that start time; an empty report when there is none.
    static ST_TrainReport getReportDataByStartTime(const QString &startTimeStr);
    static bool deleteReportByStartTime(const QString &startTimeStr);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::TrainReport> ui;
};

#endif // TRAINREPORT_H
