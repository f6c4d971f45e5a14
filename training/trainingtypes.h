#ifndef TRAININGTYPES_H
#define TRAININGTYPES_H

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// Run command of a training parameter record (byte 0).
enum E_CONTROL_STATE : quint8 {
    E_CONTROL_STOP = 0,
    E_CONTROL_START = 1,
    E_CONTROL_PAUSE = 2,
    E_CONTROL_CONTINUE = 3
};

// Trained part (byte 1).
enum E_TRAIN_PART : quint8 {
    E_PART_UPPER_HORIZONTAL = 0,
    E_PART_LOWER = 1,
    E_PART_UPPER_AND_LOWER = 2,
    E_PART_UPPER_VERTICAL = 3
};

// Training mode (byte 2).
enum E_TRAIN_MODE : quint8 {
    E_MODE_PASSIVE = 0,
    E_MODE_ACTIVE = 1,
    E_MODE_ASSISTED = 2,
    E_MODE_ISOKINETIC = 3,
    E_MODE_PASSIVE_UPPER_AND_LOWER = 4,
    E_MODE_UPPER_DRIVES_LOWER = 5,
    E_MODE_LOWER_DRIVES_UPPER = 6,
    E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER = 7,
    E_MODE_FES = 8,
    E_MODE_ACTIVE_9 = 9,
    E_MODE_ACTIVE_PASSIVE = 10
};

// What kind of cycling the run page drives.
enum E_TRAIN_KIND : quint8 {
    E_TRAIN_KIND_CYCLING = 1,
    E_TRAIN_KIND_FES_CYCLING = 2
};

// Everything the trainer needs to run a training, one byte per field. Bytes 0
// to 11 go to the controller; the training time (byte 12) never leaves the
// console. Copied as a block and passed by value through signals.
struct ST_BicycleParam
{
    quint8 controlState = E_CONTROL_STOP;
    quint8 trainLimp = E_PART_UPPER_HORIZONTAL;
    quint8 trainMode = E_MODE_PASSIVE;
    quint8 spasmProtect = 0;
    quint8 spasmLevel = 0;
    quint8 torqueLevel = 0;
    quint8 reserved1 = 0;
    quint8 reserved2 = 0;
    quint8 trainDirection = 0;
    quint8 trainSpeed = 0;
    quint8 trainResistance = 0;
    quint8 spasmDirection = 0;
    quint8 trainTime = 0;
};
static_assert(sizeof(ST_BicycleParam) == 13, "the training parameter record is 13 bytes");

// A patient's last training parameters, as stored in TrainParamTable.
struct ST_TrainParam
{
    qint32 ID = 0;
    qint32 trainLimp = 0;
    qint32 trainMode = 0;
    qint32 trainTime = 0;
    qint32 trainResistance = 0;
    qint32 trainSpeed = 0;
    qint32 trainDirection = 0;
    qint32 spasmProtect = 0;
    qint32 spasmLevel = 0;
    qint32 gameID = 0;
};

Q_DECLARE_METATYPE(ST_BicycleParam)
Q_DECLARE_METATYPE(ST_TrainParam)

namespace TrainingTypes {

// The spasm detection level a training gets unless the therapist chooses
// another: the one the settings show (低).
constexpr quint8 DefaultSpasmLevel = 1;

// The names of trained parts and training modes. The set-up page, the run
// page, the report and the records list all show these, so a part or a mode
// reads the same everywhere.

// The name shown for a part code (E_TRAIN_PART); empty for codes without a name.
QString trainPartName(int part);
// The source (Chinese) text of that name.
const char *trainPartSourceName(int part);
// The name shown for a training mode code (E_TRAIN_MODE); empty for codes
// without a name.
QString trainModeName(int mode);
// The source (Chinese) text of that name.
const char *trainModeSourceName(int mode);

// The code of a part or mode name as a report stored it: the Chinese name, or
// one of the English names this console or an older one saved under the
// English interface; -1 for a name these tables do not know.
int trainPartCode(const QString &storedName);
int trainModeCode(const QString &storedName);

// Registers the records for queued connections and signal spies.
void registerMetaTypes();

} // namespace TrainingTypes

#endif // TRAININGTYPES_H
