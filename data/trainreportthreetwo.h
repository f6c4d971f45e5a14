/*
 * Declares a report dialog that adds only its generated form to the base, owned through a unique
 * pointer.
 */
#ifndef TRAINREPORTTHREETWO_H
#define TRAINREPORTTHREETWO_H

#include "data/trainreportbase.h"

#include <memory>

namespace Ui {
class TrainReportThreeTwo;
}

// Training report with resistance figures, no balance pie.
class TrainReportThreeTwo : public TrainReportBase
{
    Q_OBJECT
public:
    explicit TrainReportThreeTwo(QWidget *parent = nullptr);
    // It is defined in the source file, where the form class is complete, as unique_ptr requires.
    ~TrainReportThreeTwo() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::TrainReportThreeTwo> ui;
};

#endif // TRAINREPORTTHREETWO_H
