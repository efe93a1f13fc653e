#pragma once
// The About box: program name, version and maker, shown modal from Help > About.

#include <QDialog>

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
};
