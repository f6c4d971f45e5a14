#ifndef FESBOXQUERIES_H
#define FESBOXQUERIES_H

#include "data/datarecords.h"

#include <QList>

// The statement the FES link runs on BLEDeviceMsg, the installation's table of
// stimulation boxes. The link only reads it.
class FesBoxQueries
{
public:
    // Every row of the table; false (and no rows) when the statement fails,
    // its text left in the database layer's getLastError().
    static bool readBoxes(QList<ST_BLEDeviceMsg> *boxes);
};

#endif // FESBOXQUERIES_H
