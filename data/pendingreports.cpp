/*
 * Keeps trainings as JSON files in Folder, one per report UUID, and writes them back through
 * TrainingStore::writeKept. keep stores the param, report and record maps with QSaveFile. saveKept
 * is connected, queued, to the restored link; it reads the files oldest first, turns whole numbers
 * back into integers through readRow, and removes a file only after its training was written.
 * m_saving keeps saveKept from running inside itself.
 */
#include "data/pendingreports.h"

#include "app/logcategories.h"
#include "data/databaselinkwatch.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

const char *const PendingReports::Folder = "./DependFile/DBFile/pending";

namespace {
const char *const Suffix = ".json";

QJsonObject trainingObject(const TrainingStore::Training &training)
{
    return QJsonObject{{QStringLiteral("param"), QJsonObject::fromVariantMap(training.param)},
                       {QStringLiteral("report"), QJsonObject::fromVariantMap(training.report)},
                       {QStringLiteral("record"), QJsonObject::fromVariantMap(training.record)}};
}
} // namespace

PendingReports *PendingReports::getInstance()
{
    // Made on the first call and never deleted; the function-local static makes sure it is created
    // only once.
    static PendingReports *instance = new PendingReports;
    return instance;
}

PendingReports::PendingReports()
{
    // Saved from the event loop: the link may come back inside another statement.
    connect(DatabaseLinkWatch::getInstance(), &DatabaseLinkWatch::signalLinkRestored, this,
            &PendingReports::saveKept, Qt::QueuedConnection);
}

bool PendingReports::keep(const TrainingStore::Training &training)
{
    // The UUID names the file, so keeping the same training again replaces its file rather than
    // adding a second one.
    const QString uuid = training.report.value(QStringLiteral("UUID")).toString();
    QDir folder(QString::fromLatin1(Folder));
    if (!folder.mkpath(QStringLiteral("."))) {
        m_lastError = tr("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder.path()));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves no half-written JSON for saveKept.
    QSaveFile file(folder.filePath(uuid + QLatin1String(Suffix)));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(trainingObject(training)).toJson()) < 0 || !file.commit()) {
        m_lastError = file.errorString();
        qCWarning(lcData).noquote() << "cannot keep the training on this PC:" << m_lastError;
        return false;
    }
    qCWarning(lcData).noquote() << "training" << uuid << "kept on this PC until the database server is back";
    return true;
}

int PendingReports::keptCount() const
{
    // Files are counted by name alone, without being read, so a file saveKept cannot parse still
    // counts.
    return QDir(QString::fromLatin1(Folder))
        .entryList({QStringLiteral("*") + QLatin1String(Suffix)}, QDir::Files)
        .size();
}

// JSON keeps every number as a double: whole numbers go back as integers, so
// that they bind to the integer columns as they were.
QVariantMap PendingReports::readRow(const QJsonObject &object)
{
    QVariantMap row = object.toVariantMap();
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it->type() != QVariant::Double)
            continue;
        const double value = it->toDouble();
        // Only whole values below 9.0e15 in magnitude, where every whole double is exact, become
        // qint64: 42.0 turns into 42, while 2.5 and 1e16 stay doubles.
        if (value == std::floor(value) && qAbs(value) < 9.0e15)
            *it = qint64(value);
    }
    return row;
}

int PendingReports::saveKept()
{
    // A call made while a save is under way returns 0 and saves nothing.
    if (m_saving)
        return 0;
    m_saving = true;
    const QDir folder(QString::fromLatin1(Folder));
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*") + QLatin1String(Suffix)}, QDir::Files, QDir::Time | QDir::Reversed);
    int saved = 0;
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Text that is not valid JSON gives an empty object, so its report is empty and the file
        // is skipped below and left in place.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        TrainingStore::Training training;
        training.param = readRow(object.value(QStringLiteral("param")).toObject());
        training.report = readRow(object.value(QStringLiteral("report")).toObject());
        training.record = readRow(object.value(QStringLiteral("record")).toObject());
        QString error;
        // The file stays for the next run; error is empty when the report was empty and writeKept
        // was never called.
        if (training.report.isEmpty() || !TrainingStore::writeKept(training, &error)) {
            qCWarning(lcData).noquote() << "kept training" << info.fileName() << "not saved yet:" << error;
            continue;
        }
        // Removed only after writeKept succeeded; the result of remove is not checked, so a file
        // that stays would be read again next time.
        QFile::remove(info.filePath());
        ++saved;
        qCInfo(lcData).noquote() << "kept training" << info.completeBaseName() << "saved";
    }
    m_saving = false;
    // The signal goes out only when at least one training was saved.
    if (saved > 0)
        emit signalKeptSaved(saved);
    return saved;
}
