#ifndef TRAININGSTORE_H
#define TRAININGSTORE_H

#include "data/datarecords.h"

#include <QString>
#include <QVariantMap>

// Saves a finished training: the patient's last parameters, the report and
// the record, written together or not at all, so that a failed save leaves
// nothing behind and a retry writes each once. On a clinic's server whose link
// is lost the training is kept on this PC (PendingReports) and saved when the
// link is back.
class TrainingStore
{
public:
    enum class Outcome {
        Saved,  // in the database
        Kept,   // the server cannot be reached: kept on this PC until it can
        Failed, // not saved (see the error)
    };

    // The rows of one training, each report and record row with its own UUID
    // from the start, so that saving it later cannot save it twice.
    struct Training
    {
        QVariantMap param;
        QVariantMap report;
        QVariantMap record;
    };

    static Training trainingOf(const ST_TrainParam &param, const ST_TrainReport &report);

    static Outcome save(const Training &training, QString *error);
    // One transaction.
    static bool write(const Training &training, QString *error);
    // A training kept on this PC: may have been saved before (another try,
    // another console); one whose report is stored already (by its UUID)
    // counts as written.
    static bool writeKept(const Training &training, QString *error);

private:
    static bool writeTransaction(const Training &training, bool unlessStored, QString *error);
};

#endif // TRAININGSTORE_H
