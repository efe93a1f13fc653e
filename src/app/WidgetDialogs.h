#pragma once
// The operator seen through real widgets: QMessageBox for messages and questions,
// QFileDialog for file choices, the system beep and printing on the default printer.

#include "common/OperatorDialogs.h"

class QPrinter;

class WidgetDialogs : public OperatorDialogs
{
public:
    // 'parent' centres and owns the boxes; may be null.
    explicit WidgetDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    // The window the boxes belong to, once it exists.
    void SetParent(QWidget *parent) { parent_ = parent; }

    Answer Ask(const Message &message) override;
    QString ChooseFileToOpen(const FileRequest &request) override;
    QString ChooseFileToSave(const FileRequest &request) override;
    void Beep() override;
    bool PrintWindow(QWidget *window) override;

    // "Log Files (*.TLG)|*.tlg|All Files (*.*)|*.*" (description|pattern pairs) in
    // Qt's form "Log Files (*.tlg);;All Files (*)": each description shows the
    // patterns that really apply, and "*.*" means every file.
    static QString QtFilter(const QString &filter);
    // A message text for display: a carriage return, alone or before a line feed,
    // becomes one line break.
    static QString DisplayText(const QString &text);
    // Draws the window's image on one page of the printer, as large as the page
    // allows. False when the printer could not start.
    static bool PrintImage(QWidget *window, QPrinter &printer);

private:
    QString ChooseFile(const FileRequest &request, bool save);

    QWidget *parent_;
};
