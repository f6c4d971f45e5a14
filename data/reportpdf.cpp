/*
 * Renders a ReportPage into a PDF file through QPdfWriter. The file is opened and truncated, and
 * the writer is set to A4 portrait at 600 dpi with zero margins. The page then paints itself into
 * the writer's whole pixel rectangle at that resolution. An empty path, a file that cannot be
 * opened or a painter that cannot begin returns false.
 */
#include "data/reportpdf.h"

#include "app/productinfo.h"
#include "data/exportfiledialog.h"
#include "data/reportpage.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
constexpr int Resolution = 600; // dots per inch of the page's coordinates
} // namespace

QString ReportPdf::withPdfSuffix(const QString &path)
{
    return ExportFileDialog::withSuffix(path, QStringLiteral("pdf"));
}

bool ReportPdf::write(const QString &path, const ReportPage &page, const QString &title)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    QPdfWriter writer(&file);
    writer.setResolution(Resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    // The page draws its own margins.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setTitle(title);
    writer.setCreator(ProductInfo::name());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // The rectangle is in device pixels at 600 dpi, so the 210 mm width is about 4960 pixels, and
    // ReportPage converts its millimetres with the same resolution.
    page.paint(painter, QRectF(0, 0, writer.width(), writer.height()), writer.resolution());
    painter.end();
    file.close();
    return true;
}
