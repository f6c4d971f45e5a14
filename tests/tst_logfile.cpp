#include "app/logfile.h"
#include "testinstalldir.h"

#include <QtTest>

class TestLogFile : public QObject
{
    Q_OBJECT
private slots:
    void staysWithinItsLimit();
};

void TestLogFile::staysWithinItsLimit()
{
    TestInstallDir dir;
    const qint64 limit = 4096;
    LogFile log(dir.filePath(QStringLiteral("test.log")), limit);
    const QMessageLogContext context(nullptr, 0, nullptr, "velmorant.comm");
    for (int i = 0; i < 500; ++i)
        log.write(QtDebugMsg, context, QStringLiteral("line %1 串口重新打开失败").arg(i));

    const QFileInfo current(dir.filePath(QStringLiteral("test.log")));
    const QFileInfo previous(dir.filePath(QStringLiteral("test.log.1")));
    QVERIFY(previous.exists());
    QVERIFY(previous.size() >= limit && previous.size() < limit + 200);
    QVERIFY(current.size() < limit);

    QFile file(current.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().contains(QRegularExpression(
                 "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug velmorant.comm: line 499 串口重新打开失败$")),
             qPrintable(lines.last()));
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
