#include "data/reportpdf.h"

#include "data/reportfigures.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QString ReportPdf::withPdfSuffix(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".pdf");
}

bool ReportPdf::write(const QString &path, const QImage &image)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    // A4 at the writer's own resolution; the picture is enlarged by a whole
    // factor so that it fills the page's width as far as possible.
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const int scale = ReportFigures::pageScale(writer.width(), image.width());
    painter.scale(scale, scale);
    painter.drawImage(ImageOffset, ImageOffset, image);
    painter.end();
    file.close();
    return true;
}
