// screens OUTDIR: renders every page and dialog of the console at 1920 x 1080
// in Chinese and in English to OUTDIR/<page>_cn.png and <page>_en.png.
// Run it with QT_QPA_PLATFORM=offscreen.

#include "screenrenderer.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: screens OUTDIR   (run with QT_QPA_PLATFORM=offscreen)\n";
        return 2;
    }
    ScreenRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.prepare()) {
        err << "screens: " << renderer.errors().join(QLatin1String("\nscreens: ")) << '\n';
        return 1;
    }
    renderer.renderAll();
    renderer.finish();
    if (!renderer.writeLayoutReport())
        err << "screens: cannot write the layout report\n";
    err << "screens: " << renderer.layoutFindings().size()
        << " layout findings (texts that do not fit, buttons too small to touch) in layout-report.txt\n";
    for (const QString &error : renderer.errors())
        err << "screens: " << error << '\n';
    return renderer.errors().isEmpty() ? 0 : 1;
}
