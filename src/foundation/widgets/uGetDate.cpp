#include "uGetDate.h"

#include "MoisJour.h"
#include "uDialogues.h"
#include "uFormesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

TGetDateForm::TGetDateForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GetDateForm"));
    setWindowModality(Qt::ApplicationModal);

    mjDate = new TMoisJour(this);
    mjDate->setObjectName(QStringLiteral("mjDate"));
    mjDate->setCaption(QStringLiteral(" Entrer la date "));
    mjDate->setFixedSize(170, 74);
    connect(mjDate, &TMoisJour::OnChange, this, &TGetDateForm::dateChanged);

    cbSyst = new QCheckBox(QStringLiteral("Remplacera  la date du sytème"), this);
    cbSyst->setObjectName(QStringLiteral("cbSyst"));

    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    connect(bOk, &QPushButton::clicked, this, &TGetDateForm::bOkClick);
    bAnnul = new QPushButton(QStringLiteral("Annuler"), this);
    bAnnul->setObjectName(QStringLiteral("bAnnul"));
    bAnnul->setAutoDefault(false);
    connect(bAnnul, &QPushButton::clicked, this, &TGetDateForm::bAnnulClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bOk);
    buttons->addWidget(bAnnul);
    auto *box = new QVBoxLayout(this);
    // At the left: wider than the date control for its caption, the box keeps its controls in place.
    box->addWidget(mjDate, 0, Qt::AlignLeft);
    box->addWidget(cbSyst);
    box->addLayout(buttons);
    m_titre = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->addSpacerItem(m_titre);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void TGetDateForm::Prepare(std::uint8_t mode)
{
    md = mode;
    setWindowTitle(GetDateCaption(mode));
    // The caption is read whole: the title bar's buttons and margins beside it.
    QFont gras = font();
    gras.setBold(true);
    m_titre->changeSize(QFontMetrics(gras).horizontalAdvance(windowTitle()) + 90, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout()->invalidate();
    bOk->setEnabled(false);
    cbSyst->setChecked(false);
    mjDate->Init(0, true);
    // The hatching date has no year to choose; the others step the year with the button.
    mjDate->AnVisible = mode != gdEclosion;
    mjDate->Refresh();
    cbSyst->setVisible(mode == gdIntervention);
    cbSyst->setToolTip(QStringLiteral("Pour ") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                       QStringLiteral(", cette date se substituera à la date du système"));
    adjustSize();
    if (const QWidget *ref = MainFormOrActive())
        move(ref->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

std::uint16_t TGetDateForm::Date() const
{
    const bool modified = mjDate->Modified;
    const std::uint16_t d = mjDate->GetDate();
    mjDate->Modified = modified;
    return d;
}

void TGetDateForm::dateChanged()
{
    // Only a date the user chose in full: a month and a day, and a date the program accepts.
    const bool chosen = mjDate->MoisIndex >= 0 && mjDate->JourIndex >= 0;
    bOk->setEnabled(chosen && IsValidPackedDate(Date()));
}

void TGetDateForm::bOkClick()
{
    TraceStep("08020");
    if (!bOk->isEnabled())
        return;
    accept();
}

void TGetDateForm::bAnnulClick()
{
    TraceStep("08029");
    reject();
}

namespace {
TGetDateReponse showGetDate(std::uint8_t mode)
{
    // Over the modal window that asked, even when another window is the active one (a new
    // apiary's tab opened under a modal form): a box stacked below it could not be reached.
    QWidget *parent = QApplication::activeModalWidget();
    TGetDateForm form(parent ? parent : QApplication::activeWindow());
    form.Prepare(mode);
    TGetDateReponse r;
    const TSourisLibre libre;
    if (form.exec() == QDialog::Accepted) {
        r.ok = true;
        r.date = form.Date();
        r.remplaceSysteme = mode == gdIntervention && form.cbSyst->isChecked();
    }
    form.mjDate->LaDate = 0; // the control forgets its date when the form closes
    return r;
}
} // namespace

void InstallGetDateForm()
{
    SetGetDateHandler(showGetDate);
}
