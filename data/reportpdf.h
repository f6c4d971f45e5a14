#ifndef REPORTPDF_H
#define REPORTPDF_H

#include <QString>

class ReportPage;

// Writes a training report as a one-page A4 PDF in portrait. The page is
// drawn as a document: its texts stay text (selectable, searchable), its rules
// and pies are vector drawings.
class ReportPdf
{
public:
    // False when the file cannot be opened for writing (an empty path
    // included) or the page cannot be painted. `title` is the document's
    // title in its properties.
    static bool write(const QString &path, const ReportPage &page, const QString &title = QString());

    // The chosen file name with the ".pdf" suffix (any case) it lacks; an
    // empty name stays empty.
    static QString withPdfSuffix(const QString &path);
};

#endif // REPORTPDF_H
