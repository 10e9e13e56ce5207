/*
 * Lets the user choose how a box's picture is copied or printed, then passes the choice to the
 * host. Opening the dialog records the target box and its situation, and each tick goes through
 * EtatCopie, whose result sets the check boxes and supplies the flags that OK sends. The box can
 * be closed while the dialog is up, so its closing notice ends the dialog too.
 */
#include "uCopyPrint.h"

#include "uApiBox.h"
#include "uHoteFenetres.h"
#include "uTraceur.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TCopyPrintForm::TCopyPrintForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyPrintForm"));
    auto *col = new QVBoxLayout(this);
    // A row's index is also its index in cases and in the arrays exchanged with EtatCopie, so
    // reordering rows changes what each tick means.
    const struct {
        const char *nom;
        const char *texte;
        const char *aide;
    } def[NbCasesCopie] = {
        {"cbNB", "En noir et blanc", ""},
        {"cbCadres", "Ruches encadrées", "Les cadres peuvent apporter des informations"},
        {"cbReperes", "Repères topographiques", "Chemins, ruisseaux, bois, murs.."},
        {"cbQuadril", "Quadrillage", ""},
        {"cbImg", "Image de fond", ""},
        {"cbComment", "Commentaires", "Ajout d'explications"},
    };
    for (int i = 0; i < NbCasesCopie; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(def[i].texte), this);
        c->setObjectName(QLatin1String(def[i].nom));
        c->setToolTip(QString::fromUtf8(def[i].aide));
        // clicked, unlike toggled, is not emitted by setChecked, so applique can set the boxes
        // without re-entering caseClick.
        connect(c, &QCheckBox::clicked, this, &TCopyPrintForm::caseClick);
        col->addWidget(c);
        cases[std::size_t(i)] = c;
    }
    auto *boutons = new QDialogButtonBox(this);
    QPushButton *bCancel = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    QPushButton *bOk = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &TCopyPrintForm::bOkClick);
    connect(bCancel, &QPushButton::clicked, this, &TCopyPrintForm::bCancelClick);
    col->addWidget(boutons);
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TCopyPrintForm::changeEspace);
}

void TCopyPrintForm::changeEspace(const TChangeEspace &c)
{
    if (c.Genre == TGenreChange::Fermee && c.Concerne(m_box)) {
        m_box = {};
        close();
    }
}

void TCopyPrintForm::applique(const TCochesCopie &voulues)
{
    // The wish and the result may differ: what is shown is what EtatCopie returned, not what was
    // asked.
    m_etat = EtatCopie(m_situation, voulues);
    for (int i = 0; i < NbCasesCopie; ++i) {
        cases[std::size_t(i)]->setEnabled(m_etat.actives[std::size_t(i)]);
        cases[std::size_t(i)]->setChecked(m_etat.cochees[std::size_t(i)]);
    }
}

void TCopyPrintForm::go(std::uint8_t impr, TOBox &box, bool grille)
{
    TraceStep("21000");
    // Only the lowest bit counts: 1 or 3 gives 1 (print), 0 or 2 gives 0 (copy).
    imp = impr & 1;
    m_box = &box;
    // Must be set before applique, which reads it.
    m_situation = {imp == 1, grille, !box.Pbx.ImgFond.isEmpty()};
    setWindowTitle(QStringLiteral("Paramètrage de ") + (imp ? QStringLiteral("l'impression") : QStringLiteral("la copie")));
    applique(CochesCopieInitiales);
    show();
    raise();
}

void TCopyPrintForm::caseClick()
{
    TCochesCopie voulues{};
    for (int i = 0; i < NbCasesCopie; ++i)
        voulues[std::size_t(i)] = cases[std::size_t(i)]->isChecked();
    applique(voulues);
}

void TCopyPrintForm::bOkClick()
{
    TraceStep("21020");
    close();
    // Null once changeEspace has dropped the box: nothing is then copied.
    if (TOBox *box = m_box.get())
        HoteFenetres().CopieImage(*box, m_etat.drapeaux);
}

void TCopyPrintForm::bCancelClick() { close(); }
