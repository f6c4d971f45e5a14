/*
 * Maps a report record's body-part code and training mode code to one of four report dialogs, then
 * hands back the matching dialog from those the caller owns. choose holds the whole rule and pick
 * only turns its answer into a pointer, so the rule lives in one place.
 */
#include "data/trainreportchooser.h"

#include "data/trainreport.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"

TrainReportChooser::E_REPORT_DIALOG TrainReportChooser::choose(int bodyIndex, int trainMode)
{
    // Any pair not matched below falls through to the general dialog. For example, body 3 with
    // mode 4 and body 2 with mode 3 both give E_DIALOG_TRAIN_REPORT, as does any unknown body
    // code.
    switch (bodyIndex) {
    case 3: // vertical upper limb
        if (trainMode == 0 || trainMode == 3)
            return E_DIALOG_TWO_TWO;
        if (trainMode == 1 || trainMode == 2 || trainMode == 10)
            return E_DIALOG_THREE_TWO;
        break;
    case 0: // horizontal upper limb
    case 1: // lower limb
        if (trainMode == 0 || trainMode == 3 || trainMode == 4)
            return E_DIALOG_TWO_THREE;
        break;
    case 2: // upper and lower limb
        if (trainMode == 0 || trainMode == 4)
            return E_DIALOG_TWO_THREE;
        break;
    default:
        break;
    }
    return E_DIALOG_TRAIN_REPORT;
}

TrainReportBase *TrainReportChooser::pick(int bodyIndex, int trainMode, TrainReport *report,
                                          TrainReportThreeTwo *threeTwo, TrainReportTwoThree *twoThree,
                                          TrainReportTwoTwo *twoTwo)
{
    // The general case breaks out, so the final return covers it.
    switch (choose(bodyIndex, trainMode)) {
    case E_DIALOG_THREE_TWO:
        return threeTwo;
    case E_DIALOG_TWO_THREE:
        return twoThree;
    case E_DIALOG_TWO_TWO:
        return twoTwo;
    case E_DIALOG_TRAIN_REPORT:
        break;
    }
    return report;
}
