/*
 * Shows the rows of a ConfigCompare in a table and lets the operator start writing the
 * differences. The compare object does the work and its signals drive the dialog: RowsChanged
 * refills the table, WritingChanged switches the buttons and the bar, and Progress moves the bar.
 * Closing passes through done, which during the writes only asks them to stop and sets
 * closeWhenEnded_; showWriting then completes the close when they have ended.
 */
#include "configfile/ui/frmCompare.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The caption takes this many characters from the end of the path, where the file name stands; a
// shorter path appears whole.
constexpr int CaptionPathCharacters = 40;

// Gives the text of the last column, empty for a row that matches. The switch has no default, so a
// compiler that checks enumerations can point out a mark without a case.
QString MarkText(ConfigCompareRow::Mark mark)
{
    switch (mark) {
    case ConfigCompareRow::Mark::Same: return {};
    case ConfigCompareRow::Mark::Differs: return QStringLiteral("differs");
    case ConfigCompareRow::Mark::Kept: return QStringLiteral("differs, kept by the meter");
    }
    return {};
}
} // namespace

frmCompare::frmCompare(ConfigCompare &compare, QWidget *parent) : QDialog(parent), compare_(compare)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare with Table File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    tblCompare = new QTableWidget(ConfigTable::RecordCount, 4);
    tblCompare->setObjectName(QStringLiteral("tblCompare"));
    tblCompare->setHorizontalHeaderLabels(
        {QStringLiteral("Parameter"), QStringLiteral("Meter"), QStringLiteral("File"), QString()});
    tblCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCompare->setSelectionMode(QAbstractItemView::NoSelection);
    // The arrows move through the rows; Tab goes on to the buttons.
    tblCompare->setTabKeyNavigation(false);
    tblCompare->verticalHeader()->hide();
    tblCompare->horizontalHeader()->setStretchLastSection(true);
    // Compact rows, most of the table in view at once.
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.lineSpacing() + 6;
    // The vertical header sets the height of the rows even while it is hidden.
    tblCompare->verticalHeader()->setDefaultSectionSize(rowHeight);
    tblCompare->setMinimumSize(metrics.horizontalAdvance(QString(80, u'0')), rowHeight * 19);

    cmdWrite = new QPushButton(QStringLiteral("Write Differences"));
    cmdWrite->setObjectName(QStringLiteral("cmdWrite"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    ProgBar1 = new QProgressBar;
    ProgBar1->setObjectName(QStringLiteral("ProgBar1"));
    ProgBar1->setFormat(QStringLiteral("%v of %m"));
    ProgBar1->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgBar1);
    buttons->addStretch();
    buttons->addWidget(cmdWrite);
    buttons->addWidget(cmdClose);

    // The widgets were created without a parent; through this layout they become children of the
    // dialog and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tblCompare);
    layout->addLayout(buttons);

    connect(cmdWrite, &QPushButton::clicked, &compare_, &ConfigCompare::WriteDifferences);
    // reject leads to done, so this button, Escape and the window's own close button all meet the
    // check made there.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(&compare_, &ConfigCompare::RowsChanged, this, &frmCompare::showRows);
    connect(&compare_, &ConfigCompare::WritingChanged, this, &frmCompare::showWriting);
    connect(&compare_, &ConfigCompare::Progress, this, [this](int written, int total) {
        // The range comes first, because a progress bar ignores a value outside its current range.
        ProgBar1->setRange(0, total);
        ProgBar1->setValue(written);
    });
}

void frmCompare::showRows()
{
    const QString path = compare_.Path();
    setWindowTitle(QStringLiteral("Compare with Table File ...") + path.right(CaptionPathCharacters));
    const QList<ConfigCompareRow> &rows = compare_.Rows();
    tblCompare->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ConfigCompareRow &row = rows[r];
        // The order must match the header labels and the Column enumeration, since the position in
        // this list is the column number.
        const QStringList texts = {row.parameter, row.meterValue, row.fileValue, MarkText(row.mark)};
        const bool marked = row.mark != ConfigCompareRow::Mark::Same;
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (marked) {
                // Both colours set, so the row stands out on a dark desktop as on a light one.
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(row.mark == ConfigCompareRow::Mark::Differs ? QColor(255, 224, 140)
                                                                                : QColor(215, 215, 215));
                item->setForeground(QColor(Qt::black));
            }
            // The table takes ownership of the item and deletes the one it replaces, so a refill
            // needs no clearing first.
            tblCompare->setItem(r, c, item);
        }
    }
    tblCompare->resizeColumnsToContents();
    cmdWrite->setEnabled(!compare_.ToWrite().isEmpty());
}

void frmCompare::showWriting(bool writing)
{
    ProgBar1->setVisible(writing);
    // After the writes the button comes back only if something is still left to write, for
    // instance when they stopped early.
    cmdWrite->setEnabled(!writing && !compare_.ToWrite().isEmpty());
    cmdClose->setEnabled(!writing);
    // Carries out the close that done put off. Calling the base class directly passes over the
    // check in done, so the close goes through whatever Writing returns at this moment.
    if (!writing && closeWhenEnded_) return QDialog::done(QDialog::Rejected);
    // The differences written, closing is the next step.
    if (!writing) cmdClose->setFocus();
}

void frmCompare::done(int result)
{
    // Closing during the writes asks them to stop; the dialog closes when they have ended.
    if (compare_.Writing()) {
        // Set before Cancel, so that showWriting already finds it if the writes end within that
        // call. Returning without the base call keeps exec running, and with it the caller's
        // compare object alive.
        closeWhenEnded_ = true;
        compare_.Cancel();
        return;
    }
    QDialog::done(result);
}
