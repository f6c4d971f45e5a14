#ifndef TRAININGCSV_H
#define TRAININGCSV_H

#include "data/datarecords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QVector>

class QIODevice;

// A patient's trainings as a table for spreadsheet programs: comma-separated
// values (RFC 4180: CRLF line ends, a field holding a comma, a quote, CR or LF
// quoted, its quotes doubled) in UTF-8 behind a byte-order mark, so that the
// Chinese names are read right. One header row in the interface language,
// then one row per training in the order given; numbers with a dot as the
// decimal separator whatever the locale.
class TrainingCsv
{
    Q_DECLARE_TR_FUNCTIONS(TrainingCsv)
public:
    static QStringList header();
    static QStringList row(const ST_TrainReport &report);
    // One record: the fields quoted where needed, joined by commas, CRLF.
    static QByteArray record(const QStringList &fields);
    // The byte-order mark, the header and the rows; false when the device
    // did not take all of it.
    static bool write(QIODevice *device, const QVector<ST_TrainReport> &trainings);
    // name-ID-<"训练记录">-yyyyMMdd, for the save dialog.
    static QString fileName(const QString &name, qint32 ID, const QDate &day);

    // A typed text (a name) as a cell: one that a spreadsheet program would
    // take for a formula (=, +, -, @, a tab or CR first) is marked as text
    // with a leading apostrophe, so that opening the table runs nothing.
    static QString textCell(const QString &text);

private:
    static QByteArray field(const QString &text);
};

#endif // TRAININGCSV_H
