// Adds patients to the database the installation's config.xml names, as the
// patient form does, once a line arrives on its standard input (so that two of
// them can be started together). Prints each patient's number on a line;
// "FAIL <reason>" and exit code 1 when an addition fails.

#include "data/cdatabaseinterface.h"
#include "data/databaselocation.h"
#include "data/patientqueries.h"
#include "data/userdialog.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The database layer lives among widgets; nothing is ever shown.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    const int count = app.arguments().value(1, QStringLiteral("10")).toInt();
    QTextStream out(stdout);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->open(DatabaseLocation::fromConfig()) || !db->ensureSchema()) {
        out << "FAIL " << db->getLastError() << '\n';
        return 1;
    }
    out << "READY" << Qt::endl;
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    for (int i = 0; i < count; ++i) {
        ST_PatientMsg patient;
        patient.name = QStringLiteral("并发患者 %1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        patient.birthday = QDate(1960, 1, 1);
        if (!PatientQueries::addPatient(&patient, UserDialog::FirstPatientID)) {
            out << "FAIL " << db->getLastError() << Qt::endl;
            return 1;
        }
        out << patient.ID << Qt::endl;
    }
    return 0;
}
