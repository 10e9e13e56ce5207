/*
 * Lets the user complete one new nucleus hive, then stores its creation visit and places it. Go
 * loads the controls and the working visit Vst, then blocks in exec; bOkClick reads the controls
 * back, stores the visit and sends the hive to the chosen apiary. Fcible marks a run in progress:
 * while it is set, reject also goes through bOkClick, and clearing it lets the dialog close. The
 * frame count in cboxCadres governs both the plan shown and the plan stored.
 */
#include "uRuchette.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uFichiersOutils.h"
#include "uPlanRuche.h"
#include "uRucherOutils.h"
#include "uRuchetteModele.h"
#include "uTraceur.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TRuchetteForm::TRuchetteForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RuchetteForm"));
    setModal(true);
    auto *l = new QVBoxLayout(this);
    lbNom = new QLabel(this);
    lbNom->setObjectName(QStringLiteral("lbNom"));
    QFont grand = lbNom->font();
    grand.setPointSize(20);
    grand.setBold(true);
    lbNom->setFont(grand);
    lbNom->setStyleSheet(QStringLiteral("color: blue;"));
    l->addWidget(lbNom);
    lbRem = new QLabel(this);
    lbRem->setObjectName(QStringLiteral("lbRem"));
    lbRem->setStyleSheet(QStringLiteral("color: red;"));
    l->addWidget(lbRem);
    lbAlerte = new QLabel(QStringLiteral("Pas de couvain dans la ruchette"), this);
    lbAlerte->setObjectName(QStringLiteral("lbAlerte"));
    lbAlerte->setStyleSheet(QStringLiteral("color: red;"));
    l->addWidget(lbAlerte);

    auto *plan = new QHBoxLayout;
    bGauche = new QPushButton(QStringLiteral("<"), this);
    bGauche->setObjectName(QStringLiteral("bGauche"));
    bGauche->setFixedWidth(24);
    Plan = new TPlanRuche(this);
    Plan->setObjectName(QStringLiteral("Plan"));
    bDroite = new QPushButton(QStringLiteral(">"), this);
    bDroite->setObjectName(QStringLiteral("bDroite"));
    bDroite->setFixedWidth(24);
    plan->addWidget(bGauche);
    plan->addWidget(Plan);
    plan->addWidget(bDroite);
    plan->addStretch(1);
    l->addLayout(plan);
    lbResume = new QLabel(this);
    lbResume->setObjectName(QStringLiteral("lbResume"));
    l->addWidget(lbResume);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Ruchette type             cadres"), this), 0, 0);
    cboxCadres = new QComboBox(this);
    cboxCadres->setObjectName(QStringLiteral("cboxCadres"));
    for (int n = RuchetteCadresMin; n <= RuchetteCadresMax; ++n)
        cboxCadres->addItem(QString::number(n));
    g->addWidget(cboxCadres, 0, 1);
    cbSansPlan = new QCheckBox(QStringLiteral("Pas de Plan de ruche(tte)"), this);
    cbSansPlan->setObjectName(QStringLiteral("cbSansPlan"));
    g->addWidget(cbSansPlan, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dans quel rucher faut-il\nplacer cette ruchette ?"), this), 2, 0);
    cboxRucher = new QComboBox(this);
    cboxRucher->setObjectName(QStringLiteral("cboxRucher"));
    g->addWidget(cboxRucher, 2, 1);
    l->addLayout(g);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(bOk);
    l->addLayout(b);

    connect(bGauche, &QPushButton::clicked, this, [this] { Plan->DecalChars(0); });
    connect(bDroite, &QPushButton::clicked, this, [this] { Plan->DecalChars(1); });
    connect(cboxCadres, &QComboBox::currentIndexChanged, this, &TRuchetteForm::cboxCadresChange);
    connect(cbSansPlan, &QCheckBox::toggled, this, &TRuchetteForm::montrePlan);
    connect(bOk, &QPushButton::clicked, this, &TRuchetteForm::bOkClick);
}

TRuchetteForm::~TRuchetteForm() = default;

// Row 0 of the combo stands for RuchetteCadresMin. With nothing selected the index is -1, which
// the clamp turns into the minimum instead of one frame less.
int TRuchetteForm::nCadres() const { return RuchetteCadresMin + std::max(0, cboxCadres->currentIndex()); }

void TRuchetteForm::montrePlan()
{
    const bool montre = !cbSansPlan->isChecked();
    Plan->setVisible(montre);
    bGauche->setVisible(montre);
    bDroite->setVisible(montre);
    lbResume->setVisible(montre);
}

void TRuchetteForm::cboxCadresChange()
{
    // The letters are read and refitted to the new count before Init prepares the plan again, then
    // put back, so a change of size keeps what was drawn.
    const QString p = PlanAuNombre(Plan->GetPlan(false), nCadres());
    Plan->Init(std::uint8_t(nCadres()), false, 1.0f);
    Plan->SetPlan(p);
}

void TRuchetteForm::Go(TFigure &FSouche, TFigure &F, int nCC, int nCP, int nCV, const QString &Rem, int ord)
{
    TraceStep("16000");
    Fcible = &F;
    Ordre = ord;
    const TOBox *box = F.Box();
    const QString rucher = box ? box->Nom : QString();
    setWindowTitle(QStringLiteral("Compléter la ruchette ") + F.NomR);
    lbNom->setText(F.NomR);
    lbRem->setText(QString(Rem).replace(u'\r', u'\n'));
    lbRem->setVisible(!Rem.isEmpty());
    lbResume->setText(ResumeRuchette(nCP, nCV).replace(u'\r', u'\n'));
    lbAlerte->setVisible(nCC == 0);
    cbSansPlan->setChecked(false);
    // With its signal on, the combo would run cboxCadresChange and refit the plan left by the
    // previous nucleus. The two plan calls below start from this one's frames instead.
    cboxCadres->blockSignals(true);
    cboxCadres->setCurrentIndex(RuchetteCadresDefaut - RuchetteCadresMin);
    cboxCadres->blockSignals(false);
    Plan->Init(std::uint8_t(nCadres()), false, 1.0f);
    Plan->SetPlan(PlanInitialRuchette(nCC, nCadres()));
    // Called by hand because toggled is not sent when the box was already unticked.
    montrePlan();
    cboxRucher->clear();
    cboxRucher->addItems(ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts));
    cboxRucher->addItem(QLatin1String(NouveauRucherTexte));
    // The nucleus's present apiary is the default destination. Found at row 2, row 2 is selected;
    // not found (-1), its name is inserted at row 0 and that row is selected.
    const int ici = cboxRucher->findText(rucher, Qt::MatchFixedString);
    if (ici < 0)
        cboxRucher->insertItem(0, rucher);
    cboxRucher->setCurrentIndex(ici < 0 ? 0 : ici);
    VisiteCreation(Vst, DateCreation, FSouche.NomR, rucher, F, nCC, nCP);
    exec();
    // bOkClick has normally cleared it by now; repeating it here keeps the pointer from outliving
    // the run however exec ended.
    Fcible = nullptr;
    Vst.Clear(true);
}

void TRuchetteForm::reject()
{
    // The nucleus is already in the apiary: Esc or the frame's button store what the form shows
    // rather than leave it without its creation visit.
    if (Fcible)
        bOkClick();
    else
        QDialog::reject();
}

void TRuchetteForm::bOkClick()
{
    TraceStep("16020");
    // With Fcible null, reject goes straight to QDialog::reject, so the two methods cannot call
    // each other in a loop.
    if (!Fcible) {
        reject();
        return;
    }
    TFigure &f = *Fcible;
    TOBox *box = f.Box();
    // The date is taken from the public field at closing time, just before the visit is stored.
    Vst.VisData.dw[dwDate] = DateCreation;
    // Stored before the placement, while f is still in its present apiary; PlaceRuchette is then
    // given the completed visit. The plan is fitted to the count in the combo once more.
    StockeCreation(f, Vst, PlanAuNombre(Plan->GetPlan(false), nCadres()), cbSansPlan->isChecked(), nCadres());
    const QString dest = cboxRucher->currentText();
    // With no apiary, no workspace or an empty destination, the nucleus stays where it is, its
    // visit already stored.
    if (box && m_espace && !dest.isEmpty())
        PlaceRuchette(*m_espace, *box, f, dest, Ordre, Vst);
    // Sent away, it is no longer ours to look at.
    Fcible = nullptr;
    accept();
}
