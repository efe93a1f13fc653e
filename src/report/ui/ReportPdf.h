#pragma once
// The commissioning report as a PDF: the content laid out in blocks (headings,
// labelled fields, tables, the flow log's figure, the sign-off) that PageFlow puts
// onto pages of the content's paper, with a footer naming the meter, the date and
// "page n of m" on each. The text is drawn as text in an embedded font, so that it
// can be searched and copied; the figure is drawn as lines, not as a picture.

#include "report/ReportContent.h"

#include <QByteArray>

namespace ReportPdf {

QByteArray Render(const ReportContent &content);

} // namespace ReportPdf
