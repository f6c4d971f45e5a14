/*
 * Sets up the balance-pie report form and passes its feature flags to the shared base.
 */
#include "data/trainreporttwothree.h"
#include "ui_trainreporttwothree.h"

TrainReportTwoThree::TrainReportTwoThree(QWidget *parent)
    : TrainReportBase(TrainReportBase::Features {/*balance*/ true, /*resistance*/ false, /*ageUnit*/ false}, parent)
    , ui(new Ui::TrainReportTwoThree)
{
    ui->setupUi(this);
    // The widgets it looks up exist only after setupUi.
    attachForm();
}

TrainReportTwoThree::~TrainReportTwoThree() = default;

void TrainReportTwoThree::retranslateForm()
{
    ui->retranslateUi(this);
}
