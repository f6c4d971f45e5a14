#ifndef TRAINREPORTCHOOSER_H
#define TRAINREPORTCHOOSER_H

class TrainReportBase;
class TrainReport;
class TrainReportThreeTwo;
class TrainReportTwoThree;
class TrainReportTwoTwo;

// Which report dialog shows a training: the same rule after a training and
// when a stored report is opened again.
class TrainReportChooser
{
public:
    enum E_REPORT_DIALOG {
        E_DIALOG_TRAIN_REPORT,
        E_DIALOG_THREE_TWO,
        E_DIALOG_TWO_THREE,
        E_DIALOG_TWO_TWO
    };

    // bodyIndex and trainMode are the codes of the report record.
    static E_REPORT_DIALOG choose(int bodyIndex, int trainMode);

    // The one of the caller's four dialogs that the rule picks.
    static TrainReportBase *pick(int bodyIndex, int trainMode, TrainReport *report,
                                 TrainReportThreeTwo *threeTwo, TrainReportTwoThree *twoThree,
                                 TrainReportTwoTwo *twoTwo);
};

#endif // TRAINREPORTCHOOSER_H
