#pragma once
// The status bar's sign that the CSV reading log records, and into which file; hidden
// while it does not.

#include <QLabel>

class CsvReadingLog;

class CsvLogIndicator : public QLabel
{
    Q_OBJECT
public:
    CsvLogIndicator(const CsvReadingLog &log, QWidget *parent = nullptr);

private:
    void showState();

    const CsvReadingLog &log_;
};
