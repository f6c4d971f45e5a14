#ifndef TRAINPARAMQUERIES_H
#define TRAINPARAMQUERIES_H

#include "training/trainingtypes.h"

#include <QtGlobal>

// The statements on TrainParamTable, the last training parameters of each
// patient, with their values bound. A failed statement returns false and
// leaves its text in the database layer's getLastError().
class TrainParamQueries
{
public:
    // The stored parameters of a patient; found is false when there are none.
    static bool readParam(quint32 ID, ST_TrainParam *param, bool *found);
    // The patient's parameters replace the ones stored before.
    static bool replaceParam(const ST_TrainParam &param);
};

#endif // TRAINPARAMQUERIES_H
