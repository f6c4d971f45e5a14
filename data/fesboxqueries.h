#ifndef FESBOXQUERIES_H
#define FESBOXQUERIES_H

#include "data/datarecords.h"

#include <QList>

// The statement the FES link runs on BLEDeviceMsg, the installation's table of
// stimulation boxes. The link only reads it. The boxes belong to this trainer:
// when the patients live on a clinic's server, they are still read from the
// installation's own file, so that no console connects another trainer's
// boxes.
class FesBoxQueries
{
public:
    static const char *const LocalConnectionName; // "velmorant-local-boxes"

    // Every row of the table; false (and no rows) when the statement fails,
    // its text left in the database layer's getLastError() (or, on a clinic's
    // server, in the log).
    static bool readBoxes(QList<ST_BLEDeviceMsg> *boxes);

private:
    static bool readLocalBoxes(QList<ST_BLEDeviceMsg> *boxes);
};

#endif // FESBOXQUERIES_H
