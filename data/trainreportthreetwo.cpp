/*
 * Sets up the resistance-only report form and passes its feature flags to the shared base.
 */
#include "data/trainreportthreetwo.h"
#include "ui_trainreportthreetwo.h"

TrainReportThreeTwo::TrainReportThreeTwo(QWidget *parent)
    : TrainReportBase(TrainReportBase::Features {/*balance*/ false, /*resistance*/ true, /*ageUnit*/ false}, parent)
    , ui(new Ui::TrainReportThreeTwo)
{
    ui->setupUi(this);
    // The widgets it looks up exist only after setupUi.
    attachForm();
}

TrainReportThreeTwo::~TrainReportThreeTwo() = default;

void TrainReportThreeTwo::retranslateForm()
{
    ui->retranslateUi(this);
}
