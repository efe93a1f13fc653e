/*
 * Lays out a fixed-size modal box with the emblem on the left, the texts on the right and an OK
 * button below. The constructor does all the work: it creates the widgets, nests them in layouts
 * and connects the button. The widgets are children of the dialog and go with it.
 */
#include "program/ui/frmAbout.h"

#include "program/ui/Icons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Kavrin Terminal"));
    setModal(true);

    auto *emblem = new QLabel(this);
    // Drawn at this size directly: 72 pixels on the 32-unit grid is a scale of 2.25.
    emblem->setPixmap(Icons::ProgramImage(72));
    emblem->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *name = new QLabel(QStringLiteral("Kavrin Terminal"), this);
    name->setObjectName(QStringLiteral("lblName"));
    // A widget's font is changed through a copy that has to be set again; changing the copy alone
    // has no effect.
    QFont nameFont = name->font();
    nameFont.setPixelSize(22);
    nameFont.setBold(true);
    name->setFont(nameFont);

    auto *version = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(KAVRIN_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *purpose = new QLabel(QStringLiteral("Control terminal for frequency-output flow meters"), this);
    purpose->setObjectName(QStringLiteral("lblPurpose"));

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto *maker = new QLabel(QStringLiteral("Kavrin Instruments"), this);
    maker->setObjectName(QStringLiteral("lblMaker"));
    QFont makerFont = maker->font();
    makerFont.setBold(true);
    maker->setFont(makerFont);
    // qVersion gives the version of the Qt library in use at run time, which can differ from the
    // one the program was built against.
    auto *toolkit = new QLabel(QStringLiteral("Built with Qt %1").arg(QString::fromLatin1(qVersion())), this);
    toolkit->setObjectName(QStringLiteral("lblQt"));
    toolkit->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(6);
    texts->addWidget(purpose);
    texts->addSpacing(8);
    texts->addWidget(rule);
    texts->addSpacing(4);
    texts->addWidget(maker);
    texts->addWidget(toolkit);

    auto *body = new QHBoxLayout;
    body->setSpacing(18);
    body->addWidget(emblem);
    // The stretch gives the texts, not the emblem, any width left over.
    body->addLayout(texts, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
