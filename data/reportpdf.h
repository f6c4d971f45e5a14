#ifndef REPORTPDF_H
#define REPORTPDF_H

#include <QString>

class QWidget;

// Writes a report card as a one-page A4 PDF. The card paints itself on the
// page: its texts stay text (selectable, searchable, in the fonts the card
// shows them in), its panels, rules and pies stay vector drawings; only the
// pictures it shows are images.
class ReportPdf
{
public:
    // White margin around the card on each side of the page, wide enough for
    // a printer.
    static constexpr int PageMarginMm = 10;

    // False when the file cannot be opened for writing (an empty path
    // included) or the page cannot be painted. `title` is the document's
    // title in its properties.
    static bool write(const QString &path, QWidget *card, const QString &title = QString());

    // The chosen file name with the ".pdf" suffix (any case) it lacks; an
    // empty name stays empty.
    static QString withPdfSuffix(const QString &path);
};

#endif // REPORTPDF_H
