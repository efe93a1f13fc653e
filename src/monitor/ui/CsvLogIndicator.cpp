/*
 * Shows the log's path as a status-bar label, read afresh from the log at construction and on each
 * StateChanged, and visible only while the log records.
 */
#include "monitor/ui/CsvLogIndicator.h"

#include "monitor/CsvReadingLog.h"

#include <QDir>

CsvLogIndicator::CsvLogIndicator(const CsvReadingLog &log, QWidget *parent) : QLabel(parent), log_(log)
{
    setObjectName(QStringLiteral("lblCsvLog"));
    connect(&log_, &CsvReadingLog::StateChanged, this, &CsvLogIndicator::showState);
    showState();
}

void CsvLogIndicator::showState()
{
    const QString path = QDir::toNativeSeparators(log_.Path());
    setText(QStringLiteral("\u25CF CSV: ") + path);
    setToolTip(QStringLiteral("Recording readings into ") + path);
    setVisible(log_.Recording());
}
