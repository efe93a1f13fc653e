#pragma once
// The commissioning report as a PDF: the content laid out as a text document of
// headings and tables (A4, paged by the document), the flow log's chart drawn as a
// picture in it.

#include "report/ReportContent.h"

#include <QByteArray>
#include <QImage>

namespace ReportPdf {

QByteArray Render(const ReportContent &content);

// The chart's picture: the samples as a line over their number, with the value
// range written beside the axis.
QImage ChartImage(const ReportContent::Chart &chart);

} // namespace ReportPdf
