#pragma once
// Everything the program asks of the operator goes through this seam: message boxes,
// questions, file choosers, the beep and printing. The window uses the widget form;
// tests script the answers.

#include <QString>

class QWidget;

class OperatorDialogs
{
public:
    enum class Icon { None, Information, Exclamation, Question, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    struct Message
    {
        QString text;   // may hold carriage returns; they are shown as line breaks
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // The answer taken by Enter; Ok when the button set has none chosen.
        Answer defaultAnswer = Answer::Ok;
    };

    struct FileRequest
    {
        QString title;
        QString filter;       // "Log Files (*.TLG)|*.tlg|All Files (*.*)|*.*"
        QString proposedPath; // folder and name shown first
    };

    virtual ~OperatorDialogs() = default;

    virtual Answer Ask(const Message &message) = 0;
    // The chosen path, or an empty text when the operator cancelled.
    virtual QString ChooseFileToOpen(const FileRequest &request) = 0;
    virtual QString ChooseFileToSave(const FileRequest &request) = 0;
    // A file the operator chose has been saved whole: the window names it in its
    // Status panel. Nothing to show elsewhere.
    virtual void ShowSaved(const QString &path) { (void)path; }
    virtual void Beep() = 0;
    // Prints the window's image on the default printer; false when printing failed
    // (the operator has been told why).
    virtual bool PrintWindow(QWidget *window) = 0;

    // The program's own messages about the meter: title "System Monitor",
    // information icon, OK.
    void Inform(const QString &text)
    {
        Ask({text, QStringLiteral("System Monitor"), Icon::Information, Buttons::Ok, Answer::Ok});
    }
    // A confirmation before a change to the meter: Yes and No, exclamation icon,
    // No as the default, title "System Monitor".
    bool Confirm(const QString &text)
    {
        return Ask({text, QStringLiteral("System Monitor"), Icon::Exclamation, Buttons::YesNo,
                    Answer::No}) == Answer::Yes;
    }
    // An error reported by the serial component or the file system, with its own
    // description, an exclamation icon and the application title.
    void ReportError(const QString &description)
    {
        Ask({description, ApplicationTitle(), Icon::Exclamation, Buttons::Ok, Answer::Ok});
    }

    static QString ApplicationTitle() { return QStringLiteral("Kavrin Terminal"); }
};
