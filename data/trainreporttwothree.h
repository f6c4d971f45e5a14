/*
 * Declares a report dialog that adds only its generated form to the base, owned through a unique
 * pointer.
 */
#ifndef TRAINREPORTTWOTHREE_H
#define TRAINREPORTTWOTHREE_H

#include "data/trainreportbase.h"

#include <memory>

namespace Ui {
class TrainReportTwoThree;
}

// Training report with balance pie, no resistance figures.
class TrainReportTwoThree : public TrainReportBase
{
    Q_OBJECT
public:
    explicit TrainReportTwoThree(QWidget *parent = nullptr);
    // It is defined in the source file, where the form class is complete, as unique_ptr requires.
    ~TrainReportTwoThree() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::TrainReportTwoThree> ui;
};

#endif // TRAINREPORTTWOTHREE_H
