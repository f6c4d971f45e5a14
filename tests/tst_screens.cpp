// The screens tool renders every page and dialog in both languages: it ends
// with 0 and leaves a picture with content for every page name.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void rendersEveryPageInBothLanguages();
};

namespace {

const char *const Pages[] = {
    "login", "shutdown", "home", "notice",
    "patients", "records", "patient_dialog", "patient_dialog_new", "patient_select", "patient_delete", "record_delete",
    "report_trainreport", "report_twotwo", "report_twothree", "report_threetwo",
    "setup_ordinary", "setup_ordinary_upperlower", "setup_ordinary_vertical", "setup_ordinary_upper",
    "setup_fescycling", "advanced", "prescription", "horizontal_to_vertical", "vertical_to_horizontal",
    "machine_start", "trainparams", "paramtips",
    "run", "emergency_stop", "spasm", "overspeed",
    "fes_pure", "fes_cycling", "fes_boxes", "fes_channel", "fes_channel_only",
    "bci_menu", "ssvep",
    "settings_system", "settings_password", "settings_product", "torque", "oximeter", "sound",
};

// A blank grab is one colour all over.
bool hasContent(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

void TestScreens::rendersEveryPageInBothLanguages()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess screens;
    screens.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    screens.start(QStringLiteral(SCREENS_PATH), {out.path()});
    QVERIFY(screens.waitForFinished(240000));
    QCOMPARE(screens.exitStatus(), QProcess::NormalExit);
    QCOMPARE(screens.exitCode(), 0);

    QStringList missing;
    for (const char *page : Pages) {
        for (const char *language : {"_cn", "_en"}) {
            const QString name = QLatin1String(page) + QLatin1String(language) + QLatin1String(".png");
            const QImage image(QDir(out.path()).filePath(name));
            if (image.isNull() || image.size() != QSize(1920, 1080) || !hasContent(image))
                missing << name;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));

    // In neither language does a text overflow its label or button, and every
    // button can be hit with a finger.
    QFile report(QDir(out.path()).filePath(QStringLiteral("layout-report.txt")));
    QVERIFY(report.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray findings = report.readAll();
    QVERIFY2(findings.trimmed().isEmpty(), findings.constData());
}

QTEST_GUILESS_MAIN(TestScreens)
#include "tst_screens.moc"
