#pragma once
// The keyed panels of the main window's two status bars. The program writes panels
// by key here; the window shows them. Design texts stand until a panel is written.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class StatusPanels : public QObject
{
    Q_OBJECT
public:
    enum class Bar { Status, Status1 }; // sbrStatus, sbrStatus1

    struct Panel
    {
        Bar bar;
        QString key;
        QString designText;
        QString toolTip;
    };

    explicit StatusPanels(QObject *parent = nullptr);

    // The panels in their bars' order, with their design texts and tool tips.
    static const QList<Panel> &Layout();

    QString Text(const QString &key) const { return texts_.value(key); }
    void SetText(const QString &key, const QString &text);

signals:
    void PanelChanged(const QString &key, const QString &text);

private:
    QMap<QString, QString> texts_;
};
