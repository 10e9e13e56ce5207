/*
 * Searches the visits of the listed hives of one apiary and lets the user open a visit from its
 * result line. Prepare binds the form to the apiary and wipes the last search; bChercherClick
 * fills m_resultat and, in step with it, m_finsLignes. A click in the pane passes through
 * eventFilter to FindMemoClick, which uses both to set Fig and DateVis, and bVoirClick hands these
 * to OuvreVisite. ChoisirRuches must be set before Prepare, which reads it to enable the "+"
 * button.
 */
#include "uRecherche.h"

#include "kwBox.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uRechercheVisites.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TChercheForm *ChercheForm = nullptr;

TChercheForm::TChercheForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChercheForm"));
    setWindowTitle(QStringLiteral("Rechercher"));
    auto *lay = new QVBoxLayout(this);
    auto *haut = new QGridLayout;
    lay->addLayout(haut);

    kwCBoxOu = new TkwComboBox(this);
    kwCBoxOu->setObjectName(QStringLiteral("kwCBoxOu"));
    // The index in this list is passed to the search as its kind and compared with the rv
    // constants, so the order of the items must match them.
    kwCBoxOu->addItems(ItemsSorteRecherche());
    kwCBoxOu->SetPositionTexte(Centre);
    kwCBoxOu->SetPositionTitre(GaucheP);
    kwCBoxOu->ComboBoxTitre()->setText(QStringLiteral("Chercher"));
    kwCBoxOu->setMaxVisibleItems(15);
    kwCBoxOu->setMinimumWidth(260);
    haut->addWidget(kwCBoxOu, 0, 1, 1, 2);

    qLab = new QLabel(QStringLiteral("les mots"), this);
    qLab->setObjectName(QStringLiteral("qLab"));
    edQuoi = new QLineEdit(QStringLiteral("Abeilles calmes"), this);
    edQuoi->setObjectName(QStringLiteral("edQuoi"));
    haut->addWidget(qLab, 1, 0);
    haut->addWidget(edQuoi, 1, 1, 1, 2);

    auto *rLab = new QLabel(QStringLiteral("dans les ruches"), this);
    edRuches = new QLineEdit(this);
    edRuches->setObjectName(QStringLiteral("edRuches"));
    edRuches->setToolTip(QStringLiteral("Liste des ruches scrutées. Ruches séparées par des virgules"));
    bRuches = new QPushButton(QStringLiteral("+"), this);
    bRuches->setObjectName(QStringLiteral("bRuches"));
    bRuches->setFixedWidth(28);
    haut->addWidget(rLab, 2, 0);
    haut->addWidget(edRuches, 2, 1);
    haut->addWidget(bRuches, 2, 2);

    auto *opts = new QHBoxLayout;
    cbMotsEntiers = new QCheckBox(QStringLiteral("Mots entiers"), this);
    cbMotsEntiers->setObjectName(QStringLiteral("cbMotsEntiers"));
    cbChainEntiere = new QCheckBox(QStringLiteral("Chaine entière"), this);
    cbChainEntiere->setObjectName(QStringLiteral("cbChainEntiere"));
    cbChainEntiere->setToolTip(QStringLiteral("Tous les mots en ordre"));
    cbCasse = new QCheckBox(QStringLiteral("Respecter la casse"), this);
    cbCasse->setObjectName(QStringLiteral("cbCasse"));
    cbAccents = new QCheckBox(QStringLiteral("Respecter les accents"), this);
    cbAccents->setObjectName(QStringLiteral("cbAccents"));
    for (QCheckBox *c : {cbMotsEntiers, cbChainEntiere, cbCasse, cbAccents})
        opts->addWidget(c);
    lay->addLayout(opts);

    FindMemo = new TkwRe(this);
    FindMemo->setObjectName(QStringLiteral("FindMemo"));
    FindMemo->setReadOnly(true);
    FindMemo->setMinimumSize(560, 300);
    // A text edit receives its mouse events on its viewport, so the filter goes there and not on
    // FindMemo itself.
    FindMemo->viewport()->installEventFilter(this);
    lay->addWidget(FindMemo, 1);

    auto *bas = new QHBoxLayout;
    bChercher = new QPushButton(QStringLiteral("&Chercher"), this);
    bChercher->setObjectName(QStringLiteral("bChercher"));
    bChercher->setDefault(true);
    bVoir = new QPushButton(QStringLiteral("&Voir la visite"), this);
    bVoir->setObjectName(QStringLiteral("bVoir"));
    bAide = new QPushButton(QStringLiteral("Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));
    bFermer = new QPushButton(QStringLiteral("Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    for (QPushButton *b : {bChercher, bVoir, bAide, bFermer})
        bas->addWidget(b);
    lay->addLayout(bas);

    // Connected after the list was filled: adding the first items already changes the index, and
    // kwCBoxOuChange needs qLab and edQuoi to exist.
    connect(kwCBoxOu, &QComboBox::currentIndexChanged, this, [this] { kwCBoxOuChange(); });
    connect(bRuches, &QPushButton::clicked, this, [this] { bRuchesClick(); });
    connect(bChercher, &QPushButton::clicked, this, [this] { bChercherClick(); });
    connect(bVoir, &QPushButton::clicked, this, [this] { bVoirClick(); });
    connect(bAide, &QPushButton::clicked, this, [this] { bAideClick(); });
    connect(bFermer, &QPushButton::clicked, this, &QDialog::reject);
    if (!ChercheForm)
        ChercheForm = this;
}

TChercheForm::~TChercheForm()
{
    if (ChercheForm == this)
        ChercheForm = nullptr;
}

void TChercheForm::Prepare(TOBox &box)
{
    TraceStep("12000");
    m_box = &box;
    FindMemo->setBGtext(-1);
    FindMemo->clear();
    m_resultat = {};
    m_finsLignes.clear();
    // With no current hive, the list of the previous opening stays in the field.
    if (const TFigure *f = box.Courante())
        edRuches->setText(f->NomR);
    bVoir->setEnabled(false);
    bRuches->setEnabled(bool(ChoisirRuches));
    Fig = nullptr;
    DateVis = 0;
    // Called directly, because opening again with the same kind selected sends no change signal.
    // It also puts the sample text back.
    kwCBoxOuChange();
}

int TChercheForm::Go(TOBox &box)
{
    Prepare(box);
    return exec();
}

// Fits the text field to the kind of search: words for the remarks, a number for rvSouche, hidden
// for the other kinds. Each change to one of the first two replaces what was typed with a sample,
// selected so that typing overwrites it.
void TChercheForm::kwCBoxOuChange()
{
    const int k = kwCBoxOu->currentIndex();
    const bool mots = k == rvRemarques || k == rvSouche;
    qLab->setVisible(mots);
    edQuoi->setVisible(mots);
    if (!mots)
        return;
    qLab->setText(k == rvRemarques ? QStringLiteral("les mots") : QStringLiteral("Numéro :"));
    edQuoi->setText(k == rvRemarques ? QStringLiteral("Abeilles calmes") : QStringLiteral("12345"));
    if (!edQuoi->text().isEmpty()) {
        edQuoi->setFocus();
        edQuoi->selectAll();
    }
}

void TChercheForm::bRuchesClick()
{
    if (!ChoisirRuches)
        return;
    const QString r = ChoisirRuches();
    // "_" means cancelled and keeps the list; an empty answer is taken and empties the field.
    if (r != QStringLiteral("_"))
        edRuches->setText(r);
}

void TChercheForm::bChercherClick()
{
    TraceStep("12100");
    FindMemo->clear();
    // Emptied before the test of m_box, so that with a freed apiary no old result line can still
    // be resolved by a click.
    m_resultat = {};
    m_finsLignes.clear();
    if (!m_box)
        return;
    TOptionsRecherche o;
    o.MotsEntiers = cbMotsEntiers->isChecked();
    o.ChaineEntiere = cbChainEntiere->isChecked();
    o.Casse = cbCasse->isChecked();
    o.Accents = cbAccents->isChecked();
    m_resultat = ChercheVisites(*m_box, edRuches->text(), std::uint8_t(kwCBoxOu->currentIndex()), edQuoi->text(), o);
    m_finsLignes.clear();
    for (const QString &l : m_resultat.Lignes) {
        FindMemo->AddLine(l);
        // A result line may take several blocks. The last block is the empty one after the text,
        // so its number is where the next line will start: lines of one and two blocks give 1,
        // then 3.
        m_finsLignes.push_back(FindMemo->document()->blockCount() - 1);
    }
    bVoir->setEnabled(false);
}

// Finds the hive and date behind a clicked block and enables "Voir la visite" when they lead to a
// visit. Both the date and the button are reset first, so a click that leads nowhere leaves
// nothing to open.
void TChercheForm::FindMemoClick(int ligne)
{
    DateVis = 0;
    bVoir->setEnabled(false);
    if (!m_box)
        return;
    // The result line the clicked block belongs to.
    const auto fin = std::upper_bound(m_finsLignes.begin(), m_finsLignes.end(), ligne);
    const TCibleResultat c = CibleResultat(*m_box, m_resultat, fin - m_finsLignes.begin());
    if (c.Ruche)
        Fig = c.Ruche;
    DateVis = c.Ruche ? c.Date : 0;
    bVoir->setEnabled(OuvreVisite && c.Ruche && IsValidPackedDate(DateVis)
                      && SorteOuvreVisite(std::uint8_t(kwCBoxOu->currentIndex())));
}

void TChercheForm::bVoirClick()
{
    if (!Fig || !m_box || !OuvreVisite)
        return;
    if (IsValidPackedDate(DateVis))
        OuvreVisite(*Fig, DateVis);
    // One opening for each click on a result: the line must be clicked again to enable the button.
    bVoir->setEnabled(false);
}

void TChercheForm::bAideClick() { AfficheAide(QStringLiteral("OutilDeRecherche"), QStringLiteral("doc"), 0); }

bool TChercheForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == FindMemo->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(e);
        // The position of the event is relative to the viewport, as cursorForPosition expects.
        FindMemoClick(FindMemo->cursorForPosition(m->position().toPoint()).blockNumber());
    }
    return QDialog::eventFilter(o, e);
}
