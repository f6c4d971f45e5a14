/*
 * Sets up the form with neither pie nor resistance but with the age unit, leaving all behaviour to
 * the base.
 */
#include "data/trainreporttwotwo.h"
#include "ui_trainreporttwotwo.h"

TrainReportTwoTwo::TrainReportTwoTwo(QWidget *parent)
    : TrainReportBase(TrainReportBase::Features {/*balance*/ false, /*resistance*/ false, /*ageUnit*/ true}, parent)
    , ui(new Ui::TrainReportTwoTwo)
{
    ui->setupUi(this);
    // It must follow setupUi.
    attachForm();
}

TrainReportTwoTwo::~TrainReportTwoTwo() = default;

void TrainReportTwoTwo::retranslateForm()
{
    ui->retranslateUi(this);
}
