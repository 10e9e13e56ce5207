/*
 * Shows a legend of outlines or fills in which a click picks one for the current hive, with a
 * small preview, and OK applies the choice to the hives listed. Go must come first: it sets the
 * apiary and creates a new model, which ReClick and bOkClick then use. The apiary is held through
 * m_box and asked for again at each use, because its tab can close while this window is open; the
 * handlers then find null and leave the hives alone.
 */
#include "uChoixEncad.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uCouleurs.h"
#include "uReglages.h"
#include "uTraceur.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TChoixEncadForm *ChoixEncadForm = nullptr;

namespace {

constexpr int kApercuL = 64;
constexpr int kApercuH = 44;

// The colour shows only on a frame with autoFillBackground on, which the constructor sets.
void colore(QFrame *f, const QColor &c)
{
    QPalette p = f->palette();
    p.setColor(QPalette::Window, c);
    f->setPalette(p);
}

} // namespace

TChoixEncadForm::TChoixEncadForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ChoixEncadForm"));
    ChoixEncadForm = this;
    // Its apiary's tab closing closes it; an undo or redo rebuilds the hives it shows.
    connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) {
        // Changes in other apiaries are ignored.
        if (!c.Concerne(m_box))
            return;
        if (c.Genre == TGenreChange::Fermee) {
            // The reference is dropped before closing, so nothing that runs from then on can reach
            // the closed apiary.
            m_box = TRefRucher();
            close();
        } else {
            DrawCadre();
        }
    });
    resize(440, 330);
    auto *lay = new QVBoxLayout(this);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    // In a scroll area the mouse events go to the viewport, so the filter is installed there.
    Re->viewport()->installEventFilter(this);
    lay->addWidget(Re, 1);

    PanelBas = new QFrame(this);
    PanelBas->setObjectName(QStringLiteral("PanelBas"));
    PanelBas->setAutoFillBackground(true);
    auto *bas = new QGridLayout(PanelBas);
    auto *lab = new QLabel(QStringLiteral("Appliquer aux ruches"), PanelBas);
    edRuches = new QLineEdit(PanelBas);
    edRuches->setObjectName(QStringLiteral("edRuches"));
    bRuches = new QPushButton(QStringLiteral("+"), PanelBas);
    bRuches->setObjectName(QStringLiteral("bRuches"));
    bRuches->setToolTip(QStringLiteral("Choisir les ruches"));
    bRuches->setFixedWidth(28);
    bRuches->setEnabled(false);
    bOk = new QPushButton(QStringLiteral("OK"), PanelBas);
    bOk->setObjectName(QStringLiteral("bOk"));
    ContourPanel = new QFrame(PanelBas);
    ContourPanel->setObjectName(QStringLiteral("ContourPanel"));
    ContourPanel->setFixedSize(kApercuL, kApercuH);
    ContourPanel->setAutoFillBackground(true);
    // Has no layout: DrawCadre places it inside the outline by hand.
    RemplissPanel = new QFrame(ContourPanel);
    RemplissPanel->setObjectName(QStringLiteral("RemplissPanel"));
    RemplissPanel->setAutoFillBackground(true);
    bas->addWidget(lab, 0, 0);
    bas->addWidget(edRuches, 1, 0);
    bas->addWidget(bRuches, 1, 1);
    bas->addWidget(ContourPanel, 0, 2, 2, 1);
    bas->addWidget(bOk, 1, 3);
    bas->setColumnStretch(0, 1);
    lay->addWidget(PanelBas);

    connect(edRuches, &QLineEdit::textChanged, this, [this] { bOk->setEnabled(true); });
    connect(bOk, &QPushButton::clicked, this, &TChoixEncadForm::bOkClick);
    connect(bRuches, &QPushButton::clicked, this, &TChoixEncadForm::bRuchesClick);
}

TChoixEncadForm::~TChoixEncadForm()
{
    if (ChoixEncadForm == this)
        ChoixEncadForm = nullptr;
}

void TChoixEncadForm::SetChoixRuches(TChoixRuches choix)
{
    ChoixRuches = std::move(choix);
    bRuches->setEnabled(bool(ChoixRuches));
}

// Looked up at each call and never stored, since an undo or redo rebuilds the hives. Null without
// an apiary or a current hive.
TFigure *TChoixEncadForm::courante() const
{
    TOBox *box = m_box.get();
    return box ? box->Courante() : nullptr;
}

void TChoixEncadForm::Go(TOBox &box, std::uint8_t quoi)
{
    TraceStep("29000");
    m_box = &box;
    // Any quoi other than 1 counts as 0. The new model drops what was chosen at the previous
    // opening.
    m_modele = std::make_unique<TChoixEncadModele>(quoi == 1 ? 1 : 0);
    m_modele->lgn = 0;
    TFigure *f = courante();
    edRuches->setText(f ? f->NomR : QString());
    DrawCadre();
    const QString titre = TitreChoixEncad(quoi);
    setWindowTitle(titre);
    Re->setToolTip(titre);
    const QStringList &legende = m_modele->Contour() ? ReglagesFenetres.legendeContour : ReglagesFenetres.legendeRemplissage;
    Re->clear();
    const QStringList lignes = LignesChoixEncad(legende);
    // ReClick accepts only lines below this count.
    m_nbLignes = int(lignes.size());
    Re->SetText(lignes.join(QLatin1Char('\r')));
    // Must follow the setText above, whose textChanged signal enables the button.
    bOk->setEnabled(false);
    show();
    raise();
}

void TChoixEncadForm::DrawCadre()
{
    TraceStep("29101");
    const TFigure *f = courante();
    if (!f)
        return;
    const TApercuEncad a = ApercuEncad(*f);
    colore(ContourPanel, BgrToColor(a.contour));
    // With marge 3 and reduction 6, the fill is 58 by 38 at (3, 3), which leaves an even border of
    // 3.
    RemplissPanel->setGeometry(a.marge, a.marge, kApercuL - a.reduction, kApercuH - a.reduction);
    // Without a fill, idRempliss 0 shows the background of the bottom panel; otherwise the colour
    // already there stays.
    if (a.remplissage)
        colore(RemplissPanel, BgrToColor(a.couleurRemplissage));
    else if (f->idRempliss == 0)
        colore(RemplissPanel, PanelBas->palette().color(QPalette::Window));
}

// Ignores clicks outside the legend's lines or without a current hive. The preview is redrawn
// after the model has handled the choice.
void TChoixEncadForm::ReClick(int ligne)
{
    TraceStep("29102");
    TOBox *box = m_box.get();
    TFigure *f = courante();
    if (!m_modele || !box || !f || ligne < 0 || ligne >= m_nbLignes)
        return;
    bOk->setEnabled(true);
    m_modele->Choisit(ligne, *box, *f);
    DrawCadre();
}

// The window closes even when the apiary is gone and nothing was applied.
void TChoixEncadForm::bOkClick()
{
    TraceStep("29020");
    if (TOBox *box = m_box.get(); m_modele && box)
        m_modele->Applique(edRuches->text(), *box);
    close();
}

void TChoixEncadForm::bRuchesClick()
{
    TraceStep("29103");
    TOBox *box = m_box.get();
    if (!ChoixRuches || !box)
        return;
    const QString r = ChoixRuches(u'X', *box);
    // "_" leaves the typed list untouched; any other answer, even an empty one, replaces it.
    if (r != QStringLiteral("_"))
        edRuches->setText(r);
}

bool TChoixEncadForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Re->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // The result returned is that of the base filter, so ReClick does not by itself stop the
        // release from reaching the text. The line comes from the caret, not from the mouse
        // position.
        const bool r = QWidget::eventFilter(o, e);
        ReClick(Re->CaretY());
        return r;
    }
    return QWidget::eventFilter(o, e);
}
