/*
 * Shows messages, file choices and window prints through Qt widgets, translating between the
 * program's own types and Qt's. Ask() maps buttons, icon and default answer onto a QMessageBox,
 * waits for it and maps the clicked button back. Both file choosers go through ChooseFile(), which
 * rewrites the filter with QtFilter() and returns an empty string when nothing is chosen.
 * PrintWindow() finds the default printer and leaves the drawing to PrintImage().
 */
#include "app/WidgetDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

using Answer = OperatorDialogs::Answer;

QMessageBox::StandardButtons ButtonSet(OperatorDialogs::Buttons buttons)
{
    switch (buttons) {
    case OperatorDialogs::Buttons::Ok: return QMessageBox::Ok;
    case OperatorDialogs::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case OperatorDialogs::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case OperatorDialogs::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case OperatorDialogs::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case OperatorDialogs::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enum; the box still gets one button to close it with.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonFor(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

// Inverts ButtonFor() by trying each answer, so the pairs are written down once. *answer stays
// untouched when nothing matches, which lets Ask() keep its default.
bool AnswerFor(QMessageBox::StandardButton button, Answer *answer)
{
    for (Answer candidate : {Answer::Ok, Answer::Cancel, Answer::Yes, Answer::No, Answer::Abort,
                             Answer::Retry, Answer::Ignore}) {
        if (ButtonFor(candidate) == button) {
            *answer = candidate;
            return true;
        }
    }
    return false;
}

QMessageBox::Icon BoxIcon(OperatorDialogs::Icon icon)
{
    switch (icon) {
    case OperatorDialogs::Icon::None: return QMessageBox::NoIcon;
    case OperatorDialogs::Icon::Information: return QMessageBox::Information;
    case OperatorDialogs::Icon::Exclamation: return QMessageBox::Warning;
    case OperatorDialogs::Icon::Question: return QMessageBox::Question;
    case OperatorDialogs::Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Splits on semicolons and drops blank parts: "*.tlg; *.*" gives "*.tlg" and "*". As a wildcard,
// "*.*" would ask for a dot in the name and miss files without one.
QStringList Patterns(const QString &patternText)
{
    QStringList patterns;
    for (const QString &part : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty()) continue;
        patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return patterns;
}

// "epr" for a filter whose first pattern is "*.epr"; empty otherwise.
QString DefaultSuffix(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A filter without a "|" has a description only, so there is no pattern to take a suffix from.
    if (parts.size() < 2) return {};
    const QString first = Patterns(parts.at(1)).value(0);
    // Only one plain extension matches: "*", "*.t?g" and "*.tar.gz" all give no suffix.
    static const QRegularExpression extension(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch match = extension.match(first);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString WidgetDialogs::QtFilter(const QString &filter)
{
    // A description's own "(...)" repeats the patterns, sometimes in another case;
    // it is replaced by the patterns that really apply.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Descriptions stand at even places and their patterns right after: "Data (*.CSV)|*.csv;*.txt"
    // becomes "Data (*.csv *.txt)".
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A last description without patterns is kept as it stands.
        if (i + 1 >= parts.size()) {
            if (!description.isEmpty()) entries << description;
            continue;
        }
        const QStringList patterns = Patterns(parts.at(i + 1));
        QString name = QString(description).remove(shownPatterns).trimmed();
        if (patterns.isEmpty()) {
            if (!description.isEmpty()) entries << description;
            continue;
        }
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // With no name left, as in "(*.csv)|*.csv", the pattern list alone is the entry.
        entries << (name.isEmpty() ? list : name + QLatin1Char(' ') + list);
    }
    return entries.join(QStringLiteral(";;"));
}

QString WidgetDialogs::DisplayText(const QString &text)
{
    QString shown = text;
    // The pairs go first: replacing single carriage returns first would turn "A\r\nB" into two
    // line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

OperatorDialogs::Answer WidgetDialogs::Ask(const Message &message)
{
    QMessageBox box(parent_);
    box.setWindowTitle(message.title.isEmpty() ? ApplicationTitle() : message.title);
    // Plain text keeps Qt from reading a message that contains tags as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(message.text));
    box.setIcon(BoxIcon(message.icon));
    box.setStandardButtons(ButtonSet(message.buttons));
    const QMessageBox::StandardButton defaultButton = ButtonFor(message.defaultAnswer);
    // A default answer the box has no button for, such as Yes in an OK/Cancel box, is not set.
    if (box.standardButtons() & defaultButton) box.setDefaultButton(defaultButton);
    box.exec();

    // Stands as the result when no button can be matched to an answer.
    Answer answer = message.defaultAnswer;
    // Closing the box without a button (its close control) counts as its Escape answer.
    QAbstractButton *clicked = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    if (clicked) AnswerFor(box.standardButton(clicked), &answer);
    return answer;
}

QString WidgetDialogs::ChooseFile(const FileRequest &request, bool save)
{
    QFileDialog dialog(parent_, request.title);
    dialog.setNameFilter(QtFilter(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The log commands "open" a file they then create, so a new name is accepted.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Callers ask "Replace existing file - ...?" themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without an extension gets the first pattern's: "run" becomes "run.epr" under
    // "*.epr".
    if (save) dialog.setDefaultSuffix(DefaultSuffix(request.filter));

    const QFileInfo proposed(request.proposedPath);
    // An existing folder only sets where the dialog starts; "/logs/run.tlg" starts it in "/logs"
    // with "run.tlg" filled in.
    if (!request.proposedPath.isEmpty()) {
        if (proposed.isDir()) {
            dialog.setDirectory(proposed.absoluteFilePath());
        } else {
            dialog.setDirectory(proposed.absolutePath());
            // A proposed "*.mlg" is a filter, not a name to preset.
            const QString name = proposed.fileName();
            if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) dialog.selectFile(name);
        }
    }
    // Callers must take an empty string as a cancelled choice.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString WidgetDialogs::ChooseFileToOpen(const FileRequest &request)
{
    return ChooseFile(request, false);
}

QString WidgetDialogs::ChooseFileToSave(const FileRequest &request)
{
    return ChooseFile(request, true);
}

void WidgetDialogs::Beep()
{
    QApplication::beep();
}

bool WidgetDialogs::PrintWindow(QWidget *window)
{
    if (!window) return false;
    // Print goes straight to the default printer; a system without one is told so,
    // rather than the page going nowhere.
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    // Checked before a QPrinter is made, so that the two failures get their own messages.
    if (defaultPrinter.isNull()) {
        ReportError(QStringLiteral("No default printer is set up: nothing was printed."));
        return false;
    }
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    if (!PrintImage(window, printer)) {
        ReportError(QStringLiteral("The printer %1 could not print the window.").arg(defaultPrinter.printerName()));
        return false;
    }
    return true;
}

bool WidgetDialogs::PrintImage(QWidget *window, QPrinter &printer)
{
    if (!window) return false;
    // The window drawn as it is displayed (grab renders the widget, whatever covers it).
    const QPixmap image = window->grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    // Scales to the tighter side: an 800x600 image on a 4000x6000 page becomes 4000x3000, placed
    // at the top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    // The result of end() is returned too, so a failure in finishing the page is reported by
    // PrintWindow().
    return painter.end();
}
