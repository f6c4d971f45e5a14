#include "data/fesboxqueries.h"

#include "data/cdatabaseinterface.h"

bool FesBoxQueries::readBoxes(QList<ST_BLEDeviceMsg> *boxes)
{
    boxes->clear();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from  BLEDeviceMsg")))
        return false;
    const int count = db->getValuesSize();
    if (count <= 0)
        return true;
    const QList<QVariantMap> rows = db->getValues(0, count);
    for (const QVariantMap &row : rows)
        boxes->append(variantMapToBLEDeviceMsg(row));
    return true;
}
