#ifndef TRAINREPORTTWOTWO_H
#define TRAINREPORTTWOTWO_H

#include "data/trainreportbase.h"

#include <memory>

namespace Ui {
class TrainReportTwoTwo;
}

// Training report with neither balance pie nor resistance figures; the age with its unit.
class TrainReportTwoTwo : public TrainReportBase
{
    Q_OBJECT
public:
    explicit TrainReportTwoTwo(QWidget *parent = nullptr);
    ~TrainReportTwoTwo() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::TrainReportTwoTwo> ui;
};

#endif // TRAINREPORTTWOTWO_H
