#include "data/reportpdf.h"

#include "app/productinfo.h"
#include "data/reportfigures.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

QString ReportPdf::withPdfSuffix(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".pdf");
}

bool ReportPdf::write(const QString &path, QWidget *card, const QString &title)
{
    if (path.isEmpty() || !card)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    writer.setTitle(title);
    writer.setCreator(ProductInfo::name());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The card with its margin as large as the page allows, at the top.
    const QSizeF framed(card->width() + 2 * CardMargin, card->height() + 2 * CardMargin);
    const double scale = ReportFigures::pageScale(QSizeF(writer.width(), writer.height()), framed);
    painter.scale(scale, scale);
    card->render(&painter, QPoint(CardMargin, CardMargin), QRegion(), QWidget::DrawChildren);
    painter.end();
    file.close();
    return true;
}
