#pragma once
// The command line beside the terminal pane: a field for a whole line, its terminator,
// a hex mode and Send. Enter (or Send) sends the line; Up and Down walk the lines
// sent before. A line that is not valid in its mode stays in the field, marked, and
// nothing is sent. The pane keeps sending each key typed in it; Tab goes from the
// pane to this field.

#include "monitor/TerminalCommandLine.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TerminalCommandBar : public QWidget
{
    Q_OBJECT
public:
    // `send` puts the bytes on the line as typed keys go; false when it could not.
    using Send = std::function<bool(const QByteArray &)>;
    TerminalCommandBar(TerminalCommandLine &line, Send send, QWidget *parent = nullptr);

    QLineEdit *txtCommand;
    QComboBox *cboTerminator;
    QCheckBox *chkHex;
    QPushButton *cmdSend;

    // Sends what the field holds (Enter, Send).
    void SendLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mark(bool invalid);

    TerminalCommandLine &line_;
    Send send_;
};
