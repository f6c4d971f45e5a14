/*
 * Builds the report dialog with the balance pie and the resistance figures enabled. Static helpers
 * read or delete a patient's report row by ID and start time.
 */
#include "data/trainreport.h"
#include "ui_trainreport.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"

TrainReport::TrainReport(QWidget *parent)
    : TrainReportBase(TrainReportBase::Features {/*balance*/ true, /*resistance*/ true, /*ageUnit*/ false}, parent)
    , ui(new Ui::TrainReport)
{
    ui->setupUi(this);
    // attachForm finds its widgets by object name, so it must run after setupUi.
    attachForm();
}

TrainReport::~TrainReport() = default;

void TrainReport::retranslateForm()
{
    ui->retranslateUi(this);
}

ST_TrainReport TrainReport::getReportDataByStartTime(qint32 ID, const QString &startTimeStr)
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from TrainReportTable where ID = ? and startTimeStr = ?"),
                  {ID, startTimeStr})) {
        qCWarning(lcData) << "TrainReport::getReportDataByStartTime" << db->getLastError();
        return ST_TrainReport();
    }
    // Every failure returns a default ST_TrainReport. Callers cannot tell a failed query from a
    // missing report except through the log.
    if (db->getValuesSize() <= 0) {
        qCDebug(lcData) << "TrainReport::getReportDataByStartTime:未查到符合要求数据";
        return ST_TrainReport();
    }
    const QList<QVariantMap> rows = db->getValues(0, 1);
    return rows.isEmpty() ? ST_TrainReport() : variantMapToTrainReport(rows.first());
}

bool TrainReport::deleteReportByStartTime(qint32 ID, const QString &startTimeStr)
{
    // The row is matched on both ID and start time, so another patient's report with the same
    // start time is kept.
    return CDatabaseInterface::getInstance()->deleteRowTable(
        QStringLiteral("TrainReportTable"),
        {{QStringLiteral("ID"), ID}, {QStringLiteral("startTimeStr"), startTimeStr}});
}
