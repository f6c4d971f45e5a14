#include "data/reportpdf.h"

#include "app/productinfo.h"
#include "data/exportfiledialog.h"
#include "data/reportfigures.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

QString ReportPdf::withPdfSuffix(const QString &path)
{
    return ExportFileDialog::withSuffix(path, QStringLiteral("pdf"));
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
    writer.setPageMargins(QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm), QPageLayout::Millimeter);
    writer.setTitle(title);
    writer.setCreator(ProductInfo::name());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The card as large as the page allows, at the top. It paints itself:
    // texts, panels and pies reach the page as text and shapes.
    const double scale = ReportFigures::pageScale(QSizeF(writer.width(), writer.height()), QSizeF(card->size()));
    painter.scale(scale, scale);
    card->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    file.close();
    return true;
}
