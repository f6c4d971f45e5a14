#ifndef REPORTPDF_H
#define REPORTPDF_H

#include <QImage>
#include <QString>

// Writes a report picture as a one-page A4 PDF.
class ReportPdf
{
public:
    // Offset of the picture on the page, in the picture's own pixels.
    static constexpr int ImageOffset = 10;

    // False when the file cannot be opened for writing (an empty path
    // included) or the page cannot be painted.
    static bool write(const QString &path, const QImage &image);

    // The chosen file name with the ".pdf" suffix (any case) it lacks; an
    // empty name stays empty.
    static QString withPdfSuffix(const QString &path);
};

#endif // REPORTPDF_H
