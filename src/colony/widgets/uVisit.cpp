/*
 * Runs the window in which a hive visit is typed, corrected or read as history. Building the pages
 * ties inputs to fields of m_modele->Saisie and files in m_montre the functions that show those
 * fields again, which montreSaisie runs to refill the form. Typing leads to SaisieChange, which
 * decodes the working visit into the summary and sets the store buttons; bEnregClick hands it to
 * the model. noEvent is up while code fills controls, so handlers testing it ignore those signals.
 * Openings pass through ouvre, which must not nest: a reopening is posted and runs from the event
 * loop.
 */
#include "uVisit.h"

#include "CheckCombo.h"
#include "UVarrCount.h"
#include "MoisJour.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uPlaceFenetre.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uPlanRuche.h"
#include "uPlans.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitControles.h"
#include "uHistorique.h"
#include "uTransferts.h"
#include "uVisitHotes.h"
#include "uVisitOuverture.h"
#include "uVisitResume.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TMemoVisite::TMemoVisite(QWidget *parent, QStringView refus)
    : TkwRe(parent)
    , m_refus(refus)
{
}

// The order matters: a refused character is dropped first, so it neither wipes the example text
// nor counts as typing. Keys without text, such as the arrows, go straight to the base class.
void TMemoVisite::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // If filtering shortens the key's text, it held a refused character and the whole key is
    // swallowed.
    if (!t.isEmpty() && SansCaracteres(t, m_refus).size() != t.size())
        return;
    // Tag 1 means the memo shows its example. It is cleared before the key is handled, or the
    // character would land inside the example.
    if (Tag == 1 && !t.isEmpty() && OnSouris)
        OnSouris();
    TkwRe::keyPressEvent(e);
    if (!t.isEmpty() && OnTouche)
        OnTouche();
}

// A paste is filtered where a key would be refused: the forbidden characters go and the rest
// stays. Only plain text is passed on, so formatting is lost. It does not come through
// keyPressEvent, hence the same example and touch calls here.
void TMemoVisite::insertFromMimeData(const QMimeData *source)
{
    if (Tag == 1 && OnSouris)
        OnSouris();
    QMimeData filtre;
    filtre.setText(SansCaracteres(source->text(), m_refus));
    TkwRe::insertFromMimeData(&filtre);
    if (OnTouche)
        OnTouche();
}

// The example disappears as soon as the pointer moves over the memo. The handlers set on OnSouris
// test Tag themselves, so calling them again on typed text does nothing.
void TMemoVisite::mouseMoveEvent(QMouseEvent *e)
{
    if (OnSouris)
        OnSouris();
    TkwRe::mouseMoveEvent(e);
}

bool TMemoVisite::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

namespace {
// These hooks belong to the program, not to one form, so they apply to whichever form reads them
// next. The function registered below puts the three back to unset.
TVisitForm::TContenu g_contenu;
std::function<void()> g_meteo;
QSize g_ecran;
const ProcessState::Registration g_reset([] {
    g_contenu = nullptr;
    g_meteo = nullptr;
    g_ecran = QSize();
});

// The trailing values are the same colours with the bytes in the opposite order: F2 FF F0 reads F0
// FF F2.
const QString kCouleurActive = QStringLiteral("#F2FFF0");   // $F0FFF2
const QString kCouleurInactive = QStringLiteral("#FFE8C6"); // $C6E8FF

// Both ends are included, so nombres(0, 12) gives 13 rows, "0" to "12", and a row's index equals
// its number. With a below de the list is empty.
QStringList nombres(int de, int a)
{
    QStringList l;
    for (int i = de; i <= a; ++i)
        l << QString::number(i);
    return l;
}

// Qt selects row 0 when rows are added to an empty combo. The -1 puts it back to "nothing
// entered", which Valider relies on when it counts the filled combos.
QComboBox *combo(const QString &nom, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nom);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(20);
    return c;
}

// The Tag property is read back by filtreTouche, which passes its low byte to the whole-number key
// filter.
QLineEdit *edit(const QString &nom, QWidget *parent, int tag = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setProperty("Tag", tag);
    return e;
}

QCheckBox *coche(const QString &nom, const QString &texte, QWidget *parent)
{
    auto *c = new QCheckBox(texte, parent);
    c->setObjectName(nom);
    return c;
}

TCheckedComboBox *cochesCombo(const QString &nom, const TListeItems &items, QWidget *parent)
{
    auto *c = new TCheckedComboBox(parent);
    c->setObjectName(nom);
    c->setItems(items.Items());
    return c;
}

QLabel *label(const QString &texte, QWidget *parent, const QString &nom = QString())
{
    auto *l = new QLabel(texte, parent);
    if (!nom.isEmpty())
        l->setObjectName(nom);
    return l;
}

// One row of a page: a caption and its controls.
void ligne(QGridLayout *g, const QString &texte, std::initializer_list<QWidget *> w)
{
    // rowCount is the row after the last one in use, so each call opens a new row. Column 0 is
    // left to the caption even when it is empty, which keeps the controls of all rows aligned.
    const int r = g->rowCount();
    if (!texte.isEmpty())
        g->addWidget(new QLabel(texte), r, 0);
    int c = 1;
    for (QWidget *x : w)
        g->addWidget(x, r, c++);
}

QString texteCombo(const QComboBox *c)
{
    return c->currentIndex() >= 0 ? c->currentText() : QString();
}

// The 30 x 32 picture of a frame letter in the plan menu.
QIcon iconeLettre(int k)
{
    QPixmap pm(30, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const std::uint32_t cl = TPlanRuche::CouleurContenu(k);
    const QChar lettre = TPlanRuche::Alphabet[k];
    // A space has nothing to draw in a disc, so the empty place is labelled "esp" instead.
    if (lettre == u' ') {
        QFont f = p.font();
        f.setPointSize(14);
        p.setFont(f);
        p.drawText(0, 7 + 14, QStringLiteral("esp"));
    } else {
        p.setPen(BgrToColor(cl));
        p.setBrush(BgrToColor(cl));
        // A 29 pixel ellipse with a one-pixel outline reaches column 29, the last of the 30; at 30
        // its edge would be cut.
        p.drawEllipse(0, 0, 29, 29);
        QFont f = p.font();
        f.setBold(true);
        f.setPointSize(16);
        p.setFont(f);
        p.setPen(BgrToColor(ContrastTextColor(cl)));
        p.drawText(9, 22, QString(lettre));
    }
    return QIcon(pm);
}
} // namespace

// Once set, this function supplies the lines of the history and list modes in place of the
// built-in ones; see remplitHistorique. An empty function restores those.
void TVisitForm::SetContenuHistorique(TContenu contenu)
{
    g_contenu = std::move(contenu);
}

// The function is looked up when the button is pressed, but Valider enables that button, so a
// change here shows at the next Valider.
void TVisitForm::SetMeteo(std::function<void()> meteo)
{
    g_meteo = std::move(meteo);
}

// A valid size replaces the real screen's in dimensionne and TouchePlusMoins; an invalid one gives
// the real screen back.
void TVisitForm::SetTailleEcran(QSize taille)
{
    g_ecran = taille;
}

// The model must exist before construit, whose page builders read it. Changes of the workspace are
// listened to for the whole life of the form, open or not; changeEspace ignores them while no
// visit is loaded.
TVisitForm::TVisitForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_modele(std::make_unique<TVisitModel>(espace, formes))
    , m_espace(espace)
    , m_formes(formes)
{
    setObjectName(QStringLiteral("VisitForm"));
    construit();
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TVisitForm::changeEspace);
}

TVisitForm::~TVisitForm() = default;

// ---------------------------------------------------------------------------------------------
// Building the form

void TVisitForm::construit()
{
    auto *racine = new QHBoxLayout(this);
    racine->setContentsMargins(2, 2, 2, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Separateur"));
    racine->addWidget(split);

    GPanel = new QFrame(split);
    GPanel->setObjectName(QStringLiteral("GPanel"));
    auto *gl = new QVBoxLayout(GPanel);
    gl->setContentsMargins(0, 0, 0, 0);
    VisitMemo = new TkwRe(GPanel);
    VisitMemo->setObjectName(QStringLiteral("VisitMemo"));
    VisitMemo->setReadOnly(true);
    // A history of hundreds of lines: no undo steps to keep for a pane nobody edits.
    VisitMemo->document()->setUndoRedoEnabled(false);
    gl->addWidget(VisitMemo, 1);
    // The search toolbar of the history modes belongs to the history feature, which fills it.
    SearchBar = new QFrame(GPanel);
    SearchBar->setObjectName(QStringLiteral("SearchBar"));
    new QHBoxLayout(SearchBar);
    SearchBar->hide();
    gl->addWidget(SearchBar);

    RPanel = new QFrame(split);
    RPanel->setObjectName(QStringLiteral("RPanel"));
    auto *rl = new QVBoxLayout(RPanel);
    rl->setContentsMargins(0, 0, 0, 0);
    _Classeur = new QTabWidget(RPanel);
    _Classeur->setObjectName(QStringLiteral("_Classeur"));
    // Other code relies on this order by number: 1 is the Ruche page (corpsChange, hausseChange,
    // dragging) and 5 the Remarques page (bCommentMeteoClick). changePage goes by the captions
    // instead, so renaming a tab must be followed there.
    _Classeur->addTab(pageAbeilles(), QStringLiteral("Abeilles"));
    _Classeur->addTab(pageRuche(), QStringLiteral("Ruche"));
    _Classeur->addTab(pageCadres(), QStringLiteral("Cadres"));
    _Classeur->addTab(pageApport(), QStringLiteral("Apport"));
    _Classeur->addTab(pageElevage(), QStringLiteral("Elevage"));
    _Classeur->addTab(pageRemarques(), QStringLiteral("Remarques"));
    _Classeur->addTab(pageMeteo(), QStringLiteral("Météo"));
    // Kept apart because ouvre shows this tab for a new visit and hides it otherwise.
    m_pageDivision = pageDivision();
    _Classeur->addTab(m_pageDivision, QStringLiteral("Division ou EA"));
    _Classeur->addTab(pagePlans(), QStringLiteral("Plans"));
    // Linked after the tabs are added: the first addTab changes the current page, and the handler
    // would then run on a form half built.
    connect(_Classeur, &QTabWidget::currentChanged, this, [this](int i) { changePage(i); });
    rl->addWidget(_Classeur, 1);

    Panel2 = new QFrame(RPanel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p2 = new QHBoxLayout(Panel2);
    rLab = label(QStringLiteral("Ruche"), Panel2, QStringLiteral("rLab"));
    cboxRuche = combo(QStringLiteral("cboxRuche"), {}, Panel2);
    cboxRuche->setMinimumWidth(90);
    // activated answers the user's choice alone, so selecting the visited hive in code does not
    // reopen the form through changeRuche.
    connect(cboxRuche, &QComboBox::activated, this, [this](int i) { changeRuche(i); });
    mjDate = new TMoisJour(Panel2);
    mjDate->setObjectName(QStringLiteral("mjDate"));
    mjDate->setCaption(QStringLiteral("Date "));
    connect(mjDate, &TMoisJour::OnChange, this, [this] { changeDate(); });
    p2->addWidget(rLab);
    p2->addWidget(cboxRuche);
    p2->addWidget(mjDate, 1);
    rl->addWidget(Panel2);

    rl->addWidget(barreBoutons());

    split->addWidget(GPanel);
    split->addWidget(RPanel);
    split->setStretchFactor(0, 1);
    RPanel->setMinimumWidth(308);
    // The summary on the left, the input panel 308 wide on the right.
    split->setSizes({600, 308});
    // The width the user gives the input panel is kept for the next openings (normal window).
    connect(split, &QSplitter::splitterMoved, this, [this] {
        // Kept only from an entry at normal scale. A panel dragged to 200 or less, or collapsed to
        // 0, is not remembered, so the next opening cannot start with an unusable width.
        if (Tout && !Agrandie && RPanel->width() > 200)
            SaveWidth = RPanel->width();
    });

    Retard = new QTimer(this);
    Retard->setObjectName(QStringLiteral("Retard"));
    // One second, single shot: starting it again restarts the wait, so the decoding happens when
    // typing pauses and not at each character.
    Retard->setInterval(1000);
    Retard->setSingleShot(true);
    connect(Retard, &QTimer::timeout, this, [this] { RetardTimer(); });

    // This must follow the building of the pages and of Panel2, since findChildren sees only what
    // exists. It also catches the date control's own parts, which filtreTouche lets through.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->installEventFilter(this);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->installEventFilter(this);
    // A press on the page control or the Ruche page drags the window.
    _Classeur->installEventFilter(this);
    _Classeur->widget(1)->installEventFilter(this);
    resize(915, 600);
    // The normal height, to which dimensionne and closeEvent return after an enlarged window.
    h0 = height();
    // A font set in pixels reports a point size of -1; 9 then serves as the base that echelle
    // multiplies.
    m_taillePolice = font().pointSize() > 0 ? font().pointSize() : 9;
}

// The buttons under the pages: close, help, store and the other ways to store.
QFrame *TVisitForm::barreBoutons()
{
    auto *barre = new QFrame(RPanel);
    auto *bl = new QHBoxLayout(barre);
    bClose = new QPushButton(QStringLiteral("Fermer"), barre);
    bClose->setObjectName(QStringLiteral("bClose"));
    bClose->setToolTip(QStringLiteral("Valider et fermer"));
    connect(bClose, &QPushButton::clicked, this, [this] { bCloseClick(); });
    bAide = new QPushButton(QStringLiteral("Aide"), barre);
    bAide->setObjectName(QStringLiteral("bAide"));
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Saisiesurpapier"), QStringLiteral("doc"), 0); });
    bEnreg = new QPushButton(QStringLiteral("Enregistrer"), barre);
    bEnreg->setObjectName(QStringLiteral("bEnreg"));
    // The number tells bEnregClick what to store for: 0 this hive, 1 other hives too, 2 the whole
    // apiary.
    connect(bEnreg, &QPushButton::clicked, this, [this] { bEnregClick(0); });
    bAutreAction = new QToolButton(barre);
    bAutreAction->setObjectName(QStringLiteral("bAutreAction"));
    bAutreAction->setText(QStringLiteral("Autre action"));
    bAutreAction->setPopupMode(QToolButton::InstantPopup);
    puAutreAction = new QMenu(bAutreAction);
    puAutreAction->setObjectName(QStringLiteral("puAutreAction"));
    QAction *autres = puAutreAction->addAction(QStringLiteral("Enregistrer aussi pour d'autres ruches"));
    autres->setObjectName(QStringLiteral("EnregAutres"));
    connect(autres, &QAction::triggered, this, [this] { bEnregClick(1); });
    QAction *tout = puAutreAction->addAction(QStringLiteral("Enregistrer pour tout le rucher"));
    tout->setObjectName(QStringLiteral("EnregTout"));
    connect(tout, &QAction::triggered, this, [this] { bEnregClick(2); });
    puAutreAction->addSeparator();
    AjoutePhotos1 = puAutreAction->addAction(QStringLiteral("Ajouter des photos"));
    AjoutePhotos1->setObjectName(QStringLiteral("AjoutePhotos1"));
    connect(AjoutePhotos1, &QAction::triggered, this, [this] { photosClick(0); });
    RetirePhotos1 = puAutreAction->addAction(QStringLiteral("Retirer des photos"));
    RetirePhotos1->setObjectName(QStringLiteral("RetirePhotos1"));
    connect(RetirePhotos1, &QAction::triggered, this, [this] { photosClick(1); });
    // The state of the entries is worked out when the menu opens, so it follows the visit as it
    // stands at that moment.
    connect(puAutreAction, &QMenu::aboutToShow, this, [this, autres, tout] {
        majPhotos();
        TAvantApres l;
        if (Fvis)
            m_modele->ActProps(*Fvis, true, &l);
        // Storing for several hives needs at least two in the apiary and a visit that leaves
        // bodies, supers and queen excluder as they were. Adding one super makes HaussesAv and
        // HaussesAp differ, and both entries go grey.
        const bool ok = Fvis && m_modele->Rucher() && m_modele->Rucher()->Ruches.Count() >= 2 && l.CorpsAv == l.CorpsAp
                        && l.HaussesAv == l.HaussesAp && l.GarAv == l.GarAp;
        autres->setEnabled(ok);
        tout->setEnabled(ok);
    });
    bAutreAction->setMenu(puAutreAction);
    bl->addWidget(bClose);
    bl->addWidget(bAide);
    bl->addStretch(1);
    bl->addWidget(bEnreg);
    bl->addWidget(bAutreAction);
    return barre;
}

// Ties a combo to an integer field both ways: a user's change writes the field and decodes the
// visit, and the function added to m_montre shows the field again. A new plain combo needs only
// this call to take part in refilling.
void TVisitForm::lieIndex(QComboBox *c, int TVisitInput::*champ)
{
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, champ](int i) {
        if (noEvent)
            return;
        m_modele->Saisie.*champ = i;
        SaisieChange();
        (void)c;
    });
    // A stored index beyond the list shows as no choice: 14 in a list of 12 rows gives -1. The
    // field itself keeps its value.
    m_montre.push_back([this, c, champ] { c->setCurrentIndex(m_modele->Saisie.*champ < c->count() ? m_modele->Saisie.*champ : -1); });
}

// The text counterpart of lieIndex. Each change of the text is decoded at once, without waiting
// for the timer.
void TVisitForm::lieTexte(QLineEdit *e, QString TVisitInput::*champ)
{
    connect(e, &QLineEdit::textChanged, this, [this, champ](const QString &t) {
        if (noEvent)
            return;
        m_modele->Saisie.*champ = t;
        SaisieChange();
    });
    m_montre.push_back([this, e, champ] { e->setText(m_modele->Saisie.*champ); });
}

// The check box counterpart of lieIndex.
void TVisitForm::lieCoche(QCheckBox *c, bool TVisitInput::*champ)
{
    connect(c, &QCheckBox::toggled, this, [this, champ](bool b) {
        if (noEvent)
            return;
        m_modele->Saisie.*champ = b;
        SaisieChange();
    });
    m_montre.push_back([this, c, champ] { c->setChecked(m_modele->Saisie.*champ); });
}

// T is deduced from the field, so one function serves masks of different widths; the control's
// value is cast to the field's own type.
template <typename T>
void TVisitForm::lieMasque(TCheckedComboBox *c, T TVisitInput::*champ)
{
    connect(c, &TCheckedComboBox::OnChange, this, [this, c, champ] {
        if (noEvent)
            return;
        m_modele->Saisie.*champ = static_cast<T>(c->GetValue());
        SaisieChange();
    });
    m_montre.push_back([this, c, champ] { c->setValue(m_modele->Saisie.*champ); });
}

QWidget *TVisitForm::pageAbeilles()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    ccRnBox = cochesCombo(QStringLiteral("ccRnBox"), ItemsRnBox, p);
    ccRnBox->setColumns(2); // its 13 items in 7 lines: none behind a scroll bar
    lieMasque(ccRnBox, &TVisitInput::RnBox);
    // The number field appears with item 3 of the list. montreSaisie makes the same test as bit
    // 0x08 (1 shifted left by 3), because signals are blocked while it refills the control.
    connect(ccRnBox, &TCheckedComboBox::OnChange, this, [this] {
        const bool num = ccRnBox->IsChecked(3) && Visib;
        NumLab->setVisible(num);
        edNum->setVisible(num);
    });
    NumLab = label(QStringLiteral("N°"), p, QStringLiteral("NumLab"));
    edNum = edit(QStringLiteral("edNum"), p, 16);
    lieTexte(edNum, &TVisitInput::Num);
    ligne(g, QStringLiteral("Reine"), {ccRnBox, NumLab, edNum});
    ccCouvBox = cochesCombo(QStringLiteral("ccCouvBox"), ItemsCouvBox, p);
    ccCouvBox->setDropDownLines(ItemsCouvBox.Count());
    // Not tied with lieMasque: couvChange may correct the ticks before they reach the field.
    connect(ccCouvBox, &TCheckedComboBox::OnChange, this, [this] { couvChange(); });
    m_montre.push_back([this] { ccCouvBox->setValue(m_modele->Saisie.CouvBox); });
    ligne(g, QStringLiteral("Couvain"), {ccCouvBox});
    cboxPopu = combo(QStringLiteral("cboxPopu"), ItemsPopu.Items(), p);
    connect(cboxPopu, &QComboBox::currentIndexChanged, this, [this] { popuChange(); });
    m_montre.push_back([this] { cboxPopu->setCurrentIndex(m_modele->Saisie.Popu); });
    ligne(g, QStringLiteral("Population"), {cboxPopu});
    cboxComport = combo(QStringLiteral("cboxComport"), ItemsComport.Items(), p);
    lieIndex(cboxComport, &TVisitInput::Comport);
    ligne(g, QStringLiteral("Comportement"), {cboxComport});
    ccMortes = cochesCombo(QStringLiteral("ccMortes"), ItemsMortes, p);
    lieMasque(ccMortes, &TVisitInput::Mortes);
    ligne(g, QStringLiteral("Abeilles mortes"), {ccMortes});
    auto *en = new QGroupBox(QStringLiteral(" Essaim naturel enruché "), p);
    auto *eg = new QGridLayout(en);
    cboxTailleEN = combo(QStringLiteral("cboxTailleEN"), ItemsTailleEN.Items(), en);
    lieIndex(cboxTailleEN, &TVisitInput::TailleEN);
    cboxPrimSec = combo(QStringLiteral("cboxPrimSec"), ItemsPrimSec.Items(), en);
    lieIndex(cboxPrimSec, &TVisitInput::PrimSec);
    cboxProvEN = combo(QStringLiteral("cboxProvEN"), ItemsProvEN.Items(), en);
    lieIndex(cboxProvEN, &TVisitInput::ProvEN);
    cboxRucheEN = combo(QStringLiteral("cboxRucheEN"), {}, en);
    // The hive is kept by name, not by row, because the rows change with the apiary. A name no
    // longer listed shows as no choice.
    connect(cboxRucheEN, &QComboBox::currentIndexChanged, this, [this] {
        if (noEvent)
            return;
        m_modele->Saisie.RucheEN = texteCombo(cboxRucheEN);
        SaisieChange();
    });
    m_montre.push_back([this] { cboxRucheEN->setCurrentIndex(cboxRucheEN->findText(m_modele->Saisie.RucheEN)); });
    eg->addWidget(cboxTailleEN, 0, 0);
    eg->addWidget(cboxPrimSec, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("provenance")), 1, 0);
    eg->addWidget(cboxProvEN, 1, 1);
    eg->addWidget(new QLabel(QStringLiteral("de la ruche")), 2, 0);
    eg->addWidget(cboxRucheEN, 2, 1);
    g->addWidget(en, g->rowCount(), 0, 1, 4);
    g->setRowStretch(g->rowCount(), 1);
    return p;
}

QWidget *TVisitForm::pageRuche()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    edPoids = edit(QStringLiteral("edPoids"), p);
    // This property sends the keys and pastes of the field through the decimal checks in
    // filtreTouche.
    edPoids->setProperty("decim", true);
    lieTexte(edPoids, &TVisitInput::Poids);
    ligne(g, QStringLiteral("Poids (kg)"), {edPoids});
    cboxMouv = combo(QStringLiteral("cboxMouv"), ItemsMouv.Items(), p);
    lieIndex(cboxMouv, &TVisitInput::Mouv);
    ligne(g, QStringLiteral("Ruche"), {cboxMouv});
    cboxCorps = combo(QStringLiteral("cboxCorps"), ItemsCorps(), p);
    // Bodies, supers and excluder have handlers of their own, since compteChange may refuse the
    // change and put the combo back.
    connect(cboxCorps, &QComboBox::currentIndexChanged, this, [this] { corpsChange(); });
    m_montre.push_back([this] { cboxCorps->setCurrentIndex(m_modele->Saisie.Corps); });
    CorLabAv = label(QString(), p, QStringLiteral("CorLabAv"));
    CorLabAp = label(QString(), p, QStringLiteral("CorLabAp"));
    ligne(g, QStringLiteral("Corps"), {cboxCorps, CorLabAv, new QLabel(QStringLiteral("→")), CorLabAp});
    cboxHausse = combo(QStringLiteral("cboxHausse"), ItemsHausse.Items(), p);
    connect(cboxHausse, &QComboBox::currentIndexChanged, this, [this] { hausseChange(); });
    m_montre.push_back([this] { cboxHausse->setCurrentIndex(m_modele->Saisie.Hausse); });
    cboxHaus = combo(QStringLiteral("cboxHaus"), ItemsHaus.Items(), p);
    lieIndex(cboxHaus, &TVisitInput::Haus);
    HausLabAv = label(QString(), p, QStringLiteral("HausLabAv"));
    HausLabAp = label(QString(), p, QStringLiteral("HausLabAp"));
    ligne(g, QStringLiteral("Hausses"), {cboxHausse, HausLabAv, new QLabel(QStringLiteral("→")), HausLabAp});
    ligne(g, QString(), {cboxHaus});
    cboxGAR = combo(QStringLiteral("cboxGAR"), ItemsGAR.Items(), p);
    connect(cboxGAR, &QComboBox::currentIndexChanged, this, [this] { garChange(); });
    m_montre.push_back([this] { cboxGAR->setCurrentIndex(m_modele->Saisie.GAR); });
    GarLabAv = label(QString(), p, QStringLiteral("GarLabAv"));
    GarLabAp = label(QString(), p, QStringLiteral("GarLabAp"));
    ligne(g, QStringLiteral("Grille à reine"), {cboxGAR, GarLabAv, new QLabel(QStringLiteral("→")), GarLabAp});
    // The row in force before the list was browsed is noted at the first highlight only; later
    // highlights find oldItemIndex set. compteChange uses it to undo a change and then sets it to
    // -1 for the next one.
    for (QComboBox *c : {cboxCorps, cboxHausse, cboxGAR})
        connect(c, &QComboBox::highlighted, this, [this, c] {
            if (oldItemIndex < 0)
                oldItemIndex = c->currentIndex();
        });
    edRecMiel = edit(QStringLiteral("edRecMiel"), p);
    edRecMiel->setProperty("decim", true);
    lieTexte(edRecMiel, &TVisitInput::RecMiel);
    cboxMiels = combo(QStringLiteral("cboxMiels"), ItemsMiels(Reglages.AutresMiels), p);
    lieIndex(cboxMiels, &TVisitInput::Miels);
    ligne(g, QStringLiteral("Miel récolté (kg)"), {edRecMiel, cboxMiels});
    edRecPollen = edit(QStringLiteral("edRecPollen"), p, 0x100);
    lieTexte(edRecPollen, &TVisitInput::RecPollen);
    edRecPropo = edit(QStringLiteral("edRecPropo"), p, 0x100);
    lieTexte(edRecPropo, &TVisitInput::RecPropo);
    edRecGR = edit(QStringLiteral("edRecGR"), p, 0x100);
    lieTexte(edRecGR, &TVisitInput::RecGR);
    ligne(g, QStringLiteral("Pollen (g)"), {edRecPollen});
    ligne(g, QStringLiteral("Propolis (g)"), {edRecPropo});
    ligne(g, QStringLiteral("Gelée royale (g)"), {edRecGR});
    gbHivernage = new QGroupBox(QStringLiteral(" Hivernage en cours "), p);
    gbHivernage->setObjectName(QStringLiteral("gbHivernage"));
    auto *hg = new QGridLayout(gbHivernage);
    cboxGrilleEntree = combo(QStringLiteral("cboxGrilleEntree"), ItemsGrilleEntree.Items(), gbHivernage);
    lieIndex(cboxGrilleEntree, &TVisitInput::GrilleEntree);
    cboxIsolation = combo(QStringLiteral("cboxIsolation"), ItemsIsolation.Items(), gbHivernage);
    lieIndex(cboxIsolation, &TVisitInput::Isolation);
    cboxMort = combo(QStringLiteral("cboxMort"), ItemsMort.Items(), gbHivernage);
    lieIndex(cboxMort, &TVisitInput::Mort);
    ligne(hg, QStringLiteral("Grille d'entrée"), {cboxGrilleEntree});
    ligne(hg, QStringLiteral("Isolation"), {cboxIsolation});
    ligne(hg, QStringLiteral("Mort"), {cboxMort});
    g->addWidget(gbHivernage, g->rowCount(), 0, 1, 5);
    g->setRowStretch(g->rowCount(), 1);
    return p;
}

QWidget *TVisitForm::pageCadres()
{
    auto *p = new QWidget;
    p->setObjectName(QStringLiteral("PageCadres"));
    auto *g = new QGridLayout(p);
    // Row 0 is the blank, or the "remove" text given by prepareSaisie, so row n holds partition n
    // from 1 to 11.
    cboxGauche = combo(QStringLiteral("cboxGauche"), QStringList{QString()} + nombres(1, 11), p);
    lieIndex(cboxGauche, &TVisitInput::Gauche);
    PartGLab = label(QStringLiteral("Aucune"), p, QStringLiteral("PartGLab"));
    // Two leading rows keep the index equal to the number here too: the list starts at 2, which
    // sits in row 2.
    cboxDroit = combo(QStringLiteral("cboxDroit"), QStringList{QString(), QString()} + nombres(2, 12), p);
    lieIndex(cboxDroit, &TVisitInput::Droit);
    PartDLab = label(QStringLiteral("Aucune"), p, QStringLiteral("PartDLab"));
    // Qt runs slots in the order they were connected, so lieIndex has already written the field
    // when clPlansChange reads the visit.
    for (QComboBox *c : {cboxGauche, cboxDroit})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!noEvent)
                clPlansChange(false);
        });
    ligne(g, QStringLiteral("Partition gauche"), {cboxGauche, PartGLab});
    ligne(g, QStringLiteral("Partition droite"), {cboxDroit, PartDLab});
    cboxCadresOccupes = combo(QStringLiteral("cboxCadresOccupes"), nombres(0, 12), p);
    lieIndex(cboxCadresOccupes, &TVisitInput::CadresOccupes);
    ligne(g, QStringLiteral("Cadres occupés"), {cboxCadresOccupes});
    cboxCCvus = combo(QStringLiteral("cboxCCvus"), ItemsCCvus.Items(), p);
    lieIndex(cboxCCvus, &TVisitInput::CCvus);
    cboxCCajout = combo(QStringLiteral("cboxCCajout"), nombres(0, 12), p);
    lieIndex(cboxCCajout, &TVisitInput::CCajout);
    cboxCCenlev = combo(QStringLiteral("cboxCCenlev"), nombres(0, 12), p);
    lieIndex(cboxCCenlev, &TVisitInput::CCenlev);
    cbRetBees = coche(QStringLiteral("cbRetBees"), TexteRetBees.toString(), p);
    lieCoche(cbRetBees, &TVisitInput::RetBees);
    // Row 0 is the count "0", so the box shows from one frame removed upwards. montreSaisie
    // repeats the test, because this signal is blocked while it refills.
    connect(cboxCCenlev, &QComboBox::currentIndexChanged, this, [this](int i) { cbRetBees->setVisible(i > 0); });
    cboxCPajout = combo(QStringLiteral("cboxCPajout"), nombres(0, 12), p);
    lieIndex(cboxCPajout, &TVisitInput::CPajout);
    cboxCPenlev = combo(QStringLiteral("cboxCPenlev"), nombres(0, 12), p);
    lieIndex(cboxCPenlev, &TVisitInput::CPenlev);
    // The frame-transfer combos: a count of 1 or more asks for the partner hives.
    const struct {
        QComboBox *c;
        char tag;
    } transferts[] = {{cboxCCajout, 'A'}, {cboxCCenlev, 'C'}, {cboxCPajout, 'M'}, {cboxCPenlev, 'B'}};
    // These links come after those of lieIndex, so the count is already stored when the partners
    // are asked for. The letter tells ChoixPartenaires which of the four transfers it is; a true
    // answer means the visit is to be decoded again.
    for (const auto &t : transferts) {
        t.c->setProperty("Tag", int(t.tag));
        connect(t.c, &QComboBox::currentIndexChanged, this, [this, t](int i) {
            if (noEvent || i < 1)
                return;
            if (m_modele->ChoixPartenaires(QChar(t.tag)))
                SaisieChange();
        });
    }
    ligne(g, QStringLiteral("Cadres de couvain vus"), {cboxCCvus});
    ligne(g, QStringLiteral("  ajoutés"), {cboxCCajout});
    ligne(g, QStringLiteral("  enlevés"), {cboxCCenlev, cbRetBees});
    cboxCPvus = combo(QStringLiteral("cboxCPvus"), ItemsCPvus.Items(), p);
    lieIndex(cboxCPvus, &TVisitInput::CPvus);
    ligne(g, QStringLiteral("Cadres de provisions vus"), {cboxCPvus});
    ligne(g, QStringLiteral("  ajoutés"), {cboxCPajout});
    ligne(g, QStringLiteral("  enlevés"), {cboxCPenlev});
    cboxCCgauf = combo(QStringLiteral("cboxCCgauf"), nombres(0, 12), p);
    lieIndex(cboxCCgauf, &TVisitInput::CCgauf);
    cbAmorce = coche(QStringLiteral("cbAmorce"), TexteAmorce.toString(), p);
    lieCoche(cbAmorce, &TVisitInput::Amorce);
    cbJambage = coche(QStringLiteral("cbJambage"), TexteJambage.toString(), p);
    lieCoche(cbJambage, &TVisitInput::Jambage);
    ligne(g, QStringLiteral("Cire gaufrée ajoutée"), {cboxCCgauf, cbAmorce, cbJambage});
    edPosCire = edit(QStringLiteral("edPosCire"), p);
    lieTexte(edPosCire, &TVisitInput::PosCire);
    ligne(g, QStringLiteral("  en position"), {edPosCire});
    cboxConstruits = combo(QStringLiteral("cboxConstruits"), nombres(0, 12), p);
    lieIndex(cboxConstruits, &TVisitInput::Construits);
    ligne(g, QStringLiteral("Cadres bâtis ajoutés"), {cboxConstruits});
    g->setRowStretch(g->rowCount(), 1);
    return p;
}

QWidget *TVisitForm::pageApport()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    edNourQuant = edit(QStringLiteral("edNourQuant"), p);
    edNourQuant->setProperty("decim", true);
    lieTexte(edNourQuant, &TVisitInput::NourQuant);
    cboxNourSuc = combo(QStringLiteral("cboxNourSuc"), ItemsNourSuc.Items(), p);
    lieIndex(cboxNourSuc, &TVisitInput::NourSuc);
    ligne(g, QStringLiteral("Nourrissement"), {edNourQuant, cboxNourSuc});
    cboxMaladie = combo(QStringLiteral("cboxMaladie"), ItemsMaladie.Items(), p);
    lieIndex(cboxMaladie, &TVisitInput::Maladie);
    cboxTraitAction = combo(QStringLiteral("cboxTraitAction"), ItemsTraitAction.Items(), p);
    connect(cboxTraitAction, &QComboBox::currentIndexChanged, this, [this] { traitActionChange(); });
    // This list has no empty state: a field of -1 is shown as row 0, and traitActionChange applies
    // the same floor when storing.
    m_montre.push_back([this] { cboxTraitAction->setCurrentIndex(std::max(m_modele->Saisie.TraitAction, 0)); });
    ligne(g, QStringLiteral("Maladie"), {cboxMaladie, cboxTraitAction});
    edDoseTrait = edit(QStringLiteral("edDoseTrait"), p, 0x100);
    lieTexte(edDoseTrait, &TVisitInput::DoseTrait);
    cboxMedic = combo(QStringLiteral("cboxMedic"), ItemsMedic.Items(), p);
    lieIndex(cboxMedic, &TVisitInput::Medic);
    ligne(g, QStringLiteral("Dose"), {edDoseTrait, cboxMedic});
    cboxRnTrait = combo(QStringLiteral("cboxRnTrait"), ItemsRnTrait.Items(), p);
    lieIndex(cboxRnTrait, &TVisitInput::RnTrait);
    ligne(g, QStringLiteral("Reine pendant le traitement"), {cboxRnTrait});
    edVarroas = edit(QStringLiteral("edVarroas"), p, 0x120);
    lieTexte(edVarroas, &TVisitInput::Varroas);
    edJourVar = edit(QStringLiteral("edJourVar"), p);
    lieTexte(edJourVar, &TVisitInput::JourVar);
    bVarCount = new QPushButton(QStringLiteral("Compter sur photo"), p);
    bVarCount->setObjectName(QStringLiteral("bVarCount"));
    connect(bVarCount, &QPushButton::clicked, this, [this] { bVarCountClick(); });
    // The days and the count button share the second column (under the treatments' lists):
    // columns of their own would widen the page past the panel and cut the captions.
    auto *jours = new QHBoxLayout;
    jours->setContentsMargins(0, 0, 0, 0);
    jours->addWidget(new QLabel(QStringLiteral("en (jours)")));
    jours->addWidget(edJourVar);
    jours->addWidget(bVarCount, 1);
    ligne(g, QStringLiteral("Varroas tombés"), {edVarroas});
    // rowCount - 1 is the row the call above has just made; columns 0 and 1 hold its caption and
    // edVarroas.
    g->addLayout(jours, g->rowCount() - 1, 2);
    cbSuiteTraitVar = coche(QStringLiteral("cbSuiteTraitVar"), TexteSuiteTraitVar.toString(), p);
    lieCoche(cbSuiteTraitVar, &TVisitInput::SuiteTraitVar);
    // Across the controls' columns: its text would otherwise widen the first one past the panel.
    g->addWidget(cbSuiteTraitVar, g->rowCount(), 1, 1, 2);
    infestVarLab = label(QString(), p, QStringLiteral("infestVarLab"));
    infestVarLab->setAutoFillBackground(true);
    infestVarLab->setWordWrap(true);
    g->addWidget(infestVarLab, g->rowCount(), 0, 1, 3);
    // The verdict follows each keystroke from the controls' own text. During a refill these
    // signals are blocked, and montreSaisie calls montreVerdict itself at the end.
    for (QLineEdit *e : {edVarroas, edJourVar})
        connect(e, &QLineEdit::textChanged, this, [this] { montreVerdict(); });
    connect(cbSuiteTraitVar, &QCheckBox::toggled, this, [this] { montreVerdict(); });
    g->setRowStretch(g->rowCount(), 1);
    return p;
}

QWidget *TVisitForm::pageElevage()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    ElevSesLab = label(QStringLiteral("#"), p, QStringLiteral("ElevSesLab"));
    // A label has no click signal; eventFilter watches for the mouse release on it and calls
    // ElevSesLabClick(true).
    ElevSesLab->installEventFilter(this);
    ligne(g, QStringLiteral("Elevage"), {ElevSesLab});
    edOrig = edit(QStringLiteral("edOrig"), p);
    edOrig->setProperty("orig", true);
    lieTexte(edOrig, &TVisitInput::Orig);
    ligne(g, QStringLiteral("Origine des larves"), {edOrig});
    edNGreff = edit(QStringLiteral("edNGreff"), p);
    lieTexte(edNGreff, &TVisitInput::NGreff);
    ligne(g, QStringLiteral("Cupules garnies"), {edNGreff});
    edNaccept = edit(QStringLiteral("edNaccept"), p);
    lieTexte(edNaccept, &TVisitInput::NAccept);
    ligne(g, QStringLiteral("Acceptées"), {edNaccept});
    RendLab = label(QString(), p, QStringLiteral("RendLab"));
    ligne(g, QString(), {RendLab});
    for (QLineEdit *e : {edNGreff, edNaccept})
        connect(e, &QLineEdit::textChanged, this, [this] { RendLab->setText(RendementElevage(edNGreff->text(), edNaccept->text())); });
    cbCouveuse = coche(QStringLiteral("cbCouveuse"), QStringLiteral("Couveuse"), p);
    lieCoche(cbCouveuse, &TVisitInput::Couveuse);
    ligne(g, QString(), {cbCouveuse});
    DestCRmemo = new TMemoVisite(p, CarsRefusesMemo);
    DestCRmemo->setObjectName(QStringLiteral("DestCRmemo"));
    // The memo is cleared while Tag is still 1, so the textChanged it sends is ignored by the
    // handler below. Clearing Tag first would take the wipe for typing and start the timer.
    DestCRmemo->OnSouris = [this] {
        if (DestCRmemo->Tag != 1)
            return;
        DestCRmemo->clear();
        DestCRmemo->Tag = 0;
        m_modele->Saisie.DestCRExemples = false;
        m_modele->Saisie.DestCR.clear();
    };
    // The field follows at once, but the decoding waits for a pause in the typing.
    connect(DestCRmemo, &QTextEdit::textChanged, this, [this] {
        if (noEvent || DestCRmemo->Tag == 1)
            return;
        m_modele->Saisie.DestCR = DestCRmemo->GetText();
        m_modele->Saisie.DestCRExemples = false;
        Retard->start();
    });
    m_montre.push_back([this] {
        // DestCRExemples, and not the text shown, says that nothing was entered: the example is
        // put in the memo only and does not reach DestCR.
        if (m_modele->Saisie.DestCRExemples) {
            DestCRmemo->SetText(TexteExempleDestCR(), false);
            DestCRmemo->Tag = 1;
        } else {
            DestCRmemo->SetText(m_modele->Saisie.DestCR.isEmpty() ? QStringLiteral(" ") : m_modele->Saisie.DestCR, false);
            if (m_modele->Saisie.DestCR.isEmpty())
                DestCRmemo->clear();
            DestCRmemo->Tag = 0;
        }
    });
    g->addWidget(new QLabel(QStringLiteral("Destination des cellules royales")), g->rowCount(), 0, 1, 3);
    g->addWidget(DestCRmemo, g->rowCount(), 0, 1, 3);
    bNoElev = new QPushButton(QStringLiteral("&Supprimer"), p);
    bNoElev->setObjectName(QStringLiteral("bNoElev"));
    bNoElev->setToolTip(QStringLiteral("Oublier cet élevage"));
    connect(bNoElev, &QPushButton::clicked, this, [this] { bNoElevClick(); });
    ligne(g, QString(), {bNoElev});
    return p;
}

QWidget *TVisitForm::pageRemarques()
{
    auto *p = new QWidget;
    auto *l = new QVBoxLayout(p);
    NoteMemo = new TMemoVisite(p, CarsRefusesMemo);
    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    NoteMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    puRemarq = new QMenu(NoteMemo);
    puRemarq->setObjectName(QStringLiteral("puRemarq"));
    // The menu is read from its file when asked for. If the file is missing the menu may stay
    // empty, and then nothing pops up.
    connect(NoteMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &pt) {
        FillRemarqPopup();
        if (!puRemarq->isEmpty())
            puRemarq->popup(NoteMemo->mapToGlobal(pt));
    });
    // Empties the memo of its example. noEvent is put back to its former value, not to false,
    // since the call may come while it is already raised.
    NoteMemo->OnSouris = [this] {
        if (NoteMemo->Tag != 1)
            return;
        const bool n = noEvent;
        noEvent = true;
        NoteMemo->clear();
        noEvent = n;
        NoteMemo->Tag = 0;
        m_modele->Saisie.RemarqueExemple = false;
        m_modele->Saisie.Remarque.clear();
    };
    // Typing or pasting enables the store button at once, while the decoding waits for the timer.
    // Text put in by code does not come this way, so those places do both themselves.
    NoteMemo->OnTouche = [this] {
        activeEnreg();
        Retard->start();
    };
    connect(NoteMemo, &QTextEdit::textChanged, this, [this] {
        if (noEvent || NoteMemo->Tag == 1)
            return;
        // The model keeps CR LF line ends and the editor gives LF alone; the refill below converts
        // back.
        m_modele->Saisie.Remarque = NoteMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        m_modele->Saisie.RemarqueExemple = false;
    });
    m_montre.push_back([this] {
        if (m_modele->Saisie.RemarqueExemple) {
            NoteMemo->setPlainText(QString(TexteExempleRemarques()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            NoteMemo->Tag = 1;
        } else {
            NoteMemo->setPlainText(QString(m_modele->Saisie.Remarque).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            NoteMemo->Tag = 0;
        }
    });
    l->addWidget(NoteMemo);
    return p;
}

QWidget *TVisitForm::pageMeteo()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    edTemp = edit(QStringLiteral("edTemp"), p, 11);
    lieTexte(edTemp, &TVisitInput::Temp);
    ligne(g, QStringLiteral("Température (°C)"), {edTemp});
    cboxCiel = combo(QStringLiteral("cboxCiel"), ItemsCiel.Items(), p);
    lieIndex(cboxCiel, &TVisitInput::Ciel);
    ligne(g, QStringLiteral("Ciel"), {cboxCiel});
    cboxVent = combo(QStringLiteral("cboxVent"), ItemsVent.Items(), p);
    lieIndex(cboxVent, &TVisitInput::Vent);
    cboxDirVent = combo(QStringLiteral("cboxDirVent"), ItemsDirVent.Items(), p);
    lieIndex(cboxDirVent, &TVisitInput::DirVent);
    ligne(g, QStringLiteral("Vent"), {cboxVent, cboxDirVent});
    cboxSol = combo(QStringLiteral("cboxSol"), ItemsSol.Items(), p);
    lieIndex(cboxSol, &TVisitInput::Sol);
    ligne(g, QStringLiteral("Sol"), {cboxSol});
    bCommentMeteo = new QPushButton(QStringLiteral("Commenter"), p);
    bCommentMeteo->setObjectName(QStringLiteral("bCommentMeteo"));
    connect(bCommentMeteo, &QPushButton::clicked, this, [this] { bCommentMeteoClick(); });
    bMeteo = new QPushButton(QStringLiteral("Prévisions"), p);
    bMeteo->setObjectName(QStringLiteral("bMeteo"));
    connect(bMeteo, &QPushButton::clicked, this, [] {
        if (g_meteo)
            g_meteo();
    });
    ligne(g, QString(), {bCommentMeteo, bMeteo});
    g->setRowStretch(g->rowCount(), 1);
    return p;
}

namespace {
// A frame count of a new nucleus: its arrows stop at 6, up to 12 may be typed.
class TCompteCadres final : public QSpinBox {
public:
    explicit TCompteCadres(QWidget *parent) : QSpinBox(parent) { setRange(0, 12); }
    void stepBy(int steps) override
    {
        // The upward step is capped at 6 without lowering a larger typed value. From 5, a step of
        // 10 gives min(15, 6) = 6; from 9, a step of 1 gives min(10, 9) = 9.
        if (steps > 0)
            setValue(std::min(value() + steps, std::max(value(), kFlechesMax)));
        else
            QSpinBox::stepBy(steps);
    }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled e = QSpinBox::stepEnabled();
        // Greys the up arrow from 6 on, although the range allows 12, to agree with stepBy.
        if (value() >= kFlechesMax)
            e &= ~StepUpEnabled;
        return e;
    }

private:
    static constexpr int kFlechesMax = 6;
};
} // namespace

QWidget *TVisitForm::pageDivision()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);
    cboxAjRuche = combo(QStringLiteral("cboxAjRuche"), {}, p);
    // Not a visit field: no tag, not counted by Valider.
    cboxAjRuche->setProperty("division", true);
    cboxAjRuche->installEventFilter(this);
    ligne(g, QStringLiteral("Nouvel essaim dans"), {cboxAjRuche});
    const auto spin = [p](const QString &nom) {
        auto *s = new TCompteCadres(p);
        s->setObjectName(nom);
        return s;
    };
    edCC = spin(QStringLiteral("edCC"));
    edCP = spin(QStringLiteral("edCP"));
    edCV = spin(QStringLiteral("edCV"));
    ligne(g, QString(), {edCC, new QLabel(QStringLiteral("cadre(s) couvain"))});
    ligne(g, QString(), {edCP, new QLabel(QStringLiteral("cadre(s) provision"))});
    ligne(g, QString(), {edCV, new QLabel(QStringLiteral("cadre(s) vide(s)"))});
    rgReine = new QGroupBox(p);
    rgReine->setObjectName(QStringLiteral("rgReine"));
    new QVBoxLayout(rgReine);
    g->addWidget(rgReine, g->rowCount(), 0, 1, 3);
    bAjout = new QPushButton(QStringLiteral("Ajouter"), p);
    bAjout->setObjectName(QStringLiteral("bAjout"));
    bAnnulEA = new QPushButton(QStringLiteral("Annuler"), p);
    bAnnulEA->setObjectName(QStringLiteral("bAnnulEA"));
    ligne(g, QString(), {bAjout, bAnnulEA});
    // Run at each change of the target or of the counts: "Ajouter" opens only when AjoutPermis
    // accepts the combination, and the queen's group shows once a target is chosen.
    const auto edCChange = [this] {
        const QString cible = texteCombo(cboxAjRuche);
        bAjout->setEnabled(TVisitModel::AjoutPermis(cible, edCC->value(), edCP->value(), edCV->value()));
        rgReine->setTitle(QStringLiteral(" Reine de ") + cible + u' ');
        rgReine->setVisible(!cible.isEmpty());
    };
    connect(cboxAjRuche, &QComboBox::currentIndexChanged, this, edCChange);
    for (QSpinBox *s : {edCC, edCP, edCV})
        connect(s, &QSpinBox::valueChanged, this, edCChange);
    connect(bAjout, &QPushButton::clicked, this, [this] { bAjoutClick(); });
    connect(bAnnulEA, &QPushButton::clicked, this, [this] {
        m_modele->AnnuleDivision();
        edCV->setValue(0);
        montreSaisie();
        Retard->start();
    });
    // The division lines, written by "Ajouter" only.
    DivMemo = new TMemoVisite(p, CarsRefusesMemo);
    DivMemo->setObjectName(QStringLiteral("DivMemo"));
    DivMemo->setReadOnly(true);
    m_montre.push_back([this] {
        DivMemo->setPlainText(QString(m_modele->Saisie.DivText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
    g->addWidget(DivMemo, g->rowCount(), 0, 1, 3);
    return p;
}

// Rebuilds the list of target hives and the queen choices from the model. It is called at the
// opening of a new visit, after each "Ajouter", and when hives have been placed to serve as
// targets.
void TVisitForm::remplitDivision()
{
    // Clearing and filling would run the page's change handler on a half-filled list. Since it is
    // silenced, the group is hidden and the button disabled by hand at the end.
    const QSignalBlocker b(cboxAjRuche);
    cboxAjRuche->clear();
    cboxAjRuche->addItems(m_modele->Cibles());
    cboxAjRuche->setCurrentIndex(-1);
    // Deleted at once and not later, so that bAjoutClick, which finds the buttons by search, sees
    // only those of the present list.
    for (QRadioButton *r : rgReine->findChildren<QRadioButton *>())
        delete r;
    const QStringList reines = m_modele->Reines();
    for (int i = 0; i < reines.size(); ++i) {
        auto *r = new QRadioButton(reines[i], rgReine);
        r->setObjectName(QStringLiteral("rgReine%1").arg(i));
        // None ticked: a nucleus gets a queen state only from the user's choice.
        rgReine->layout()->addWidget(r);
    }
    rgReine->hide();
    bAjout->setEnabled(false);
}

void TVisitForm::bAjoutClick()
{
    int reine = -1;
    // The buttons come back in the order they were created, which is the order of Reines(), so the
    // position is the queen's index. With none ticked, -1 goes to the model.
    const auto boutons = rgReine->findChildren<QRadioButton *>();
    for (int i = 0; i < boutons.size(); ++i)
        if (boutons[i]->isChecked())
            reine = i;
    const QString statut = m_modele->AjoutDivision(texteCombo(cboxAjRuche), edCC->value(), edCP->value(), edCV->value(), reine);
    if (!statut.isEmpty())
        m_espace.Status(statut);
    // The counts go back to 0 so that the next nucleus starts afresh; the lists are then reread
    // and the new division lines shown.
    edCC->setValue(0);
    edCP->setValue(0);
    edCV->setValue(0);
    remplitDivision();
    montreSaisie();
    activeEnreg();
    Retard->start();
}

QWidget *TVisitForm::pagePlans()
{
    auto *p = new QWidget;
    auto *l = new QVBoxLayout(p);
    clPlans = new QTabWidget(p);
    clPlans->setObjectName(QStringLiteral("clPlans"));
    puPlan = new QMenu(this);
    puPlan->setObjectName(QStringLiteral("puPlan"));
    // The menu and its icons both follow the position in TPlanRuche::Alphabet, whose first 16
    // letters are offered.
    for (int k = 0; k < 16; ++k) {
        const QChar lettre = TPlanRuche::Alphabet[k];
        QAction *a = puPlan->addAction(iconeLettre(k), TPlanRuche::LibelleContenu(k).trimmed());
        a->setData(QString(lettre));
        connect(a, &QAction::triggered, this, [this, lettre] { puPlanClick(lettre); });
    }
    // Plans 0 to 7 are the bodies and 8 to 15 the supers, both in pr and in Saisie.Plans. For i =
    // 8 the caption is "Hausse 1".
    for (int i = 0; i < 16; ++i) {
        auto *page = new QWidget;
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(40, 40, 4, 4);
        pr[std::size_t(i)] = new TPlanRuche(i < 8 ? 1 : 3);
        TPlanRuche *c = pr[std::size_t(i)];
        c->setObjectName(QStringLiteral("pr%1").arg(i));
        c->setParent(page);
        c->setFixedHeight(205);
        c->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(c, &QWidget::customContextMenuRequested, this, [this, c](const QPoint &pt) { puPlan->popup(c->mapToGlobal(pt)); });
        // Editing a plan sets waitEnreg to 1. A later change of bodies or supers raises it to 2,
        // and changePage then warns that the plans will follow only once the visit is stored.
        connect(c, &TPlanRuche::Clic, this, [this, i] {
            waitEnreg = 1;
            metAJourPlan(i);
            SaisieChange();
        });
        pl->addWidget(c);
        pl->addStretch(1);
        clPlans->addTab(page, i < 8 ? QStringLiteral("Corps %1").arg(i + 1) : QStringLiteral("Hausse %1").arg(i - 7));
    }
    m_montre.push_back([this] {
        const TFormePlan forme = Fvis ? FormePlan(*Fvis) : TFormePlan();
        for (int i = 0; i < 16; ++i) {
            TPlanRuche *c = pr[std::size_t(i)];
            const QString s = m_modele->Saisie.Plans[std::size_t(i)];
            // The hive's frames first, then the stored letters over them.
            c->Init(std::uint8_t(std::clamp(i < 8 ? forme.CadresCorps : forme.CadresHausse, 2, 12)), i >= 8, Scale);
            // A blank plan stays as Init left it. A plan of a single letter is padded to two
            // characters, "C" becoming "C ", before it is set.
            if (!s.trimmed().isEmpty())
                c->SetPlan(s.size() < 2 ? s + u' ' : s);
        }
    });
    connect(clPlans, &QTabWidget::currentChanged, this, [this] {
        if (!noEvent)
            clPlansChange(true);
    });
    l->addWidget(clPlans, 1);
    auto *b = new QHBoxLayout;
    bPlanG = new QPushButton(QStringLiteral("<"), p);
    bPlanG->setObjectName(QStringLiteral("bPlanG"));
    bPlanG->setToolTip(QStringLiteral("Tout décaler vers la gauche"));
    connect(bPlanG, &QPushButton::clicked, this, [this] { bPlanClick(0); });
    bPlanD = new QPushButton(QStringLiteral(">"), p);
    bPlanD->setObjectName(QStringLiteral("bPlanD"));
    bPlanD->setToolTip(QStringLiteral("Tout décaler vers la droite"));
    connect(bPlanD, &QPushButton::clicked, this, [this] { bPlanClick(1); });
    bVidePlans = new QPushButton(QStringLiteral("#"), p);
    bVidePlans->setObjectName(QStringLiteral("bVidePlans"));
    bVidePlans->setToolTip(QStringLiteral("Initialiser (vider) ce plan"));
    connect(bVidePlans, &QPushButton::clicked, this, [this] { bVidePlansClick(); });
    // Hidden until clPlansChange has a plan to propose; its caption then carries the plan, which
    // bSetPlanClick reads back.
    bSetPlan = new QPushButton(p);
    bSetPlan->setObjectName(QStringLiteral("bSetPlan"));
    bSetPlan->hide();
    connect(bSetPlan, &QPushButton::clicked, this, [this] { bSetPlanClick(); });
    bPlus = new QPushButton(QStringLiteral("+"), p);
    bPlus->setObjectName(QStringLiteral("bPlus"));
    bPlus->setToolTip(QStringLiteral("Agrandir"));
    bMoins = new QPushButton(QStringLiteral("-"), p);
    bMoins->setObjectName(QStringLiteral("bMoins"));
    bMoins->setToolTip(QStringLiteral("Réduire"));
    // The buttons pass their own caption to the method that serves the "+" and "-" keys, so both
    // ways share the same limits.
    for (QPushButton *pm : {bPlus, bMoins}) {
        pm->hide();
        connect(pm, &QPushButton::clicked, this, [this, pm] { TouchePlusMoins(pm->text().at(0)); });
    }
    b->addWidget(bPlanG);
    b->addWidget(bPlanD);
    b->addWidget(bVidePlans);
    b->addWidget(bPlus);
    b->addWidget(bMoins);
    b->addWidget(bSetPlan, 1);
    l->addLayout(b);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Filling and the change hub

void TVisitForm::montreSaisie()
{
    // The former value is restored at the end, so a refill made inside a longer filling does not
    // lower the flag too early.
    const bool n = noEvent;
    noEvent = true;
    // noEvent stops only the handlers that test it. Blocking the signals also silences the others,
    // such as those showing edNum or the yield, which is why their work is repeated below.
    std::vector<std::unique_ptr<QSignalBlocker>> blocs;
    for (QObject *o : findChildren<QWidget *>())
        blocs.push_back(std::make_unique<QSignalBlocker>(o));
    for (const auto &m : m_montre)
        m();
    // Released before the rest, so that the controls send their signals normally again.
    blocs.clear();
    const bool num = (m_modele->Saisie.RnBox & 0x08) && Visib;
    NumLab->setVisible(num);
    edNum->setVisible(num);
    cbRetBees->setVisible(m_modele->Saisie.CCenlev > 0);
    RendLab->setText(RendementElevage(edNGreff->text(), edNaccept->text()));
    noEvent = n;
    // The verdict reads the text of the controls, so it comes after they are filled.
    montreVerdict();
}

void TVisitForm::montreResume(const QStringList &lignes)
{
    // Laid out once at the end, not line after line while shown (a history has thousands).
    const bool montre = VisitMemo->isVisible();
    if (montre)
        VisitMemo->hide();
    VisitMemo->clear();
    VisitMemo->SetText(lignes.join(QStringLiteral("\r\n")));
    // Shown again only if it was visible before; otherwise a pane hidden with its window keeps its
    // state.
    if (montre)
        VisitMemo->show();
}

// Shows bodies, supers and excluder before and after the visit, as computed by the model. Without
// a hive the texts stay empty and the labels are cleared.
void TVisitForm::montreEtiquettes()
{
    TAvantApres l;
    if (Fvis)
        m_modele->ActProps(*Fvis, true, &l);
    CorLabAv->setText(l.CorpsAv);
    CorLabAp->setText(l.CorpsAp);
    HausLabAv->setText(l.HaussesAv);
    HausLabAp->setText(l.HaussesAp);
    GarLabAv->setText(l.GarAv);
    GarLabAp->setText(l.GarAp);
}

void TVisitForm::montreVerdict()
{
    const PackedDate Dat = m_modele->Saisie.Date;
    // The month sits in four bits above the five lowest of the packed date: July is stored as 7 <<
    // 5 = 224, and 224 >> 5 gives 7 again. An invalid date passes 0.
    const TVerdictVarroa v = VerdictVarroa(edVarroas->text(), edJourVar->text(), IsValidPackedDate(Dat) ? (Dat >> 5) & 0x0F : 0,
                                           cbSuiteTraitVar->isChecked(), cMod, PeriodeHiver.Chevauche);
    infestVarLab->setVisible(v.Montre && !edJourVar->text().isEmpty());
    infestVarLab->setText(v.Texte);
    if (v.Montre) {
        infestVarLab->setMinimumHeight(v.Hauteur);
        QPalette pal = infestVarLab->palette();
        // The label is painted by its own palette, so a verdict without a colour must take the
        // parent's palette back or it would keep that of the previous verdict.
        if (v.CouleurParent) {
            pal = infestVarLab->parentWidget()->palette();
        } else {
            pal.setColor(QPalette::Window, BgrToColor(v.Couleur));
            pal.setColor(QPalette::WindowText, BgrToColor(v.CouleurTexte));
        }
        infestVarLab->setPalette(pal);
    }
}

// Opens the two store buttons without decoding anything, for input whose decoding comes later
// through the timer. History and list modes are left alone.
void TVisitForm::activeEnreg()
{
    if (cMod != 'e' && cMod != 'm')
        return;
    bEnreg->setEnabled(true);
    bAutreAction->setEnabled(true);
}

// The meeting point of the edits: decodes the working visit, shows its summary and its
// before-and-after labels, and settles whether it can be stored.
void TVisitForm::SaisieChange()
{
    // This run does the work a pending timer was waiting to do, so the timer is dropped even if
    // the call returns just below.
    Retard->stop();
    if (noEvent || (cMod != 'e' && cMod != 'm') || !m_modele->Ouverte())
        return;
    // A hidden form has nothing to show; the fields are already written by the handlers that led
    // here.
    if (!Visib)
        return;
    TraceStep("2D150");
    const QStringList lignes = m_modele->Decode(cMod);
    montreResume(lignes);
    montreEtiquettes();
    // Valider stands first because it must run whatever the other tests say: besides counting the
    // filled combos it enables the inputs. A remark that is no longer the example, or a valid
    // plan, is enough to allow storing.
    const bool ok = Valider(true) > 0 || !m_modele->Saisie.RemarqueExemple || PlanValide(PlansToStr(m_modele->Saisie.Plans));
    bEnreg->setEnabled(ok);
    if (ok)
        mjDate->Modified = false;
    bAutreAction->setEnabled(bEnreg->isEnabled());
}

void TVisitForm::RetardTimer()
{
    SaisieChange();
}

// Opens or locks the inputs and returns the number of combos holding a choice. The count is taken
// in both cases, so a caller that only wants the inputs locked ignores it. Text fields are
// switched but not counted.
int TVisitForm::Valider(bool b)
{
    ActHivernage();
    const QString fond = b ? kCouleurActive : kCouleurInactive;
    int n = 0;
    for (QComboBox *c : RPanel->findChildren<QComboBox *>()) {
        // The hive list and the date stay as they are: with the inputs locked, they are the way to
        // another hive or another date.
        if (c == cboxRuche || mjDate->isAncestorOf(c))
            continue;
        c->setEnabled(b);
        // Switched with the others, but its choice is a target for a division and not a value of
        // the visit.
        if (c == cboxAjRuche)
            continue;
        // Both tests are needed: the blank row 0 of cboxGauche has index 0 but no text and does
        // not count, while the "0" of a frame count does.
        if (c->currentIndex() >= 0 && !c->currentText().isEmpty())
            ++n;
    }
    for (QLineEdit *e : RPanel->findChildren<QLineEdit *>()) {
        if (mjDate->isAncestorOf(e))
            continue;
        // The tick-list combos' own edits follow their combo.
        if (qobject_cast<TCheckedComboBox *>(e->parentWidget()))
            continue;
        e->setEnabled(b);
    }
    for (QCheckBox *c : RPanel->findChildren<QCheckBox *>())
        c->setEnabled(b);
    for (TCheckedComboBox *c : RPanel->findChildren<TCheckedComboBox *>()) {
        c->setEnabled(b);
        c->setNotFocusColor(QColor(fond));
    }
    for (TMemoVisite *m : {NoteMemo, DestCRmemo, DivMemo})
        m->setEnabled(b);
    clPlans->setEnabled(b);
    bCommentMeteo->setEnabled(b);
    bVarCount->setEnabled(b);
    // Without a function behind it the forecast button stays grey, even in an open entry.
    bMeteo->setEnabled(b && bool(g_meteo));
    bPlanG->setEnabled(b);
    bPlanD->setEnabled(b);
    bVidePlans->setEnabled(b);
    // The enlarged window keeps its rearing "Supprimer" disabled.
    bNoElev->setEnabled(b && !Agrandie);
    return n;
}

// Switches the wintering box by the date of the visit. Disabling the group disables what it
// contains, whatever Valider set on the combos inside, so the two do not conflict.
void TVisitForm::ActHivernage()
{
    const bool dans = DansPeriodeHiver(m_modele->Saisie.Date);
    gbHivernage->setEnabled(dans);
    gbHivernage->setTitle(dans ? QStringLiteral(" Hivernage en cours ") : QStringLiteral(" Hivernage terminé "));
    QPalette p = gbHivernage->palette();
    p.setColor(QPalette::Window, BgrToColor(dans ? 0x87FCB6 : 0xA0A0FF));
    // The title of the disabled box stays readable on its colour (the style's grey is not).
    p.setColor(QPalette::Disabled, QPalette::WindowText, BgrToColor(0x303030));
    gbHivernage->setAutoFillBackground(true);
    gbHivernage->setPalette(p);
}

// Empties the working visit and shows the result; the hive's stored visits are not touched. The
// frame counts are passed so that the plans are emptied at the hive's size, and InitPlans then
// sets the tabs again.
void TVisitForm::Vider()
{
    if (!Fvis)
        return;
    const TFormePlan forme = FormePlan(*Fvis);
    ::Vider(m_modele->Saisie, forme.CadresCorps, forme.CadresHausse);
    montreSaisie();
    InitPlans();
    cboxTraitAction->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TVisitForm::poste(char Mode, PackedDate Dat, const TRefRucher &box, const TRefRuche &f)
{
    // Copied now, because another opening may change Visib before the posted call runs.
    const bool v = Visib;
    // Handles: the box or hive may go before the reopening runs, which then opens nothing.
    QTimer::singleShot(0, this, [this, Mode, Dat, v, box, f] {
        // Two cases are told apart: f.Nul() means that no hive was asked for, while a hive asked
        // for that no longer resolves cancels the opening.
        if (TOBox *b = box.get(); b && (f.Nul() || f.get()))
            Go(Mode, Dat, b, f.get(), v);
    });
}

// The public way in. It passes first as true, so the hive lists are refilled; changeRuche passes
// false to keep the shortened one.
bool TVisitForm::Go(char Mode, PackedDate Dat, TOBox *box, TFigure *f, bool v) { return ouvre(Mode, Dat, box, f, true, v); }

// Checks the request, then loads the model, sizes the window, fills it and shows it. A false
// result can also mean that the opening was postponed, or that SecuDate has already posted another
// one.
bool TVisitForm::ouvre(char Mode, PackedDate Dat, TOBox *box, TFigure *f, bool first, bool v)
{
    if (m_dansGo) {
        // Never nested: the reopening runs once this opening is over.
        poste(Mode, Dat, box, f);
        return false;
    }
    m_dansGo = true;
    // Lowers both flags on whichever return is taken; the many early exits below would otherwise
    // leave the form refusing later openings or ignoring input.
    struct Sortie {
        TVisitForm *f;
        ~Sortie()
        {
            f->m_dansGo = false;
            f->noEvent = false;
        }
    } sortie{this};
    TraceStep("2D000");
    // rCouv names a hive for which SecuDate reopens an existing visit without asking. A form that
    // was closed starts without that leave.
    if (!isVisible())
        m_modele->rCouv.clear();
    waitEnreg = 0;
    // The workshop is refused, by its kind or by its name.
    if (!box || box->rrSorte == TSorte::Atelier || box->Nom == QLatin1String("Atelier"))
        return false;
    const bool entree = Mode == 'e' || Mode == 'm';
    // A hive of another apiary is treated as none given; the modes that need one are then refused
    // below.
    if (f && f->Box() != box)
        f = nullptr;
    // Shown histories and lists are the history window's, with its filter, search and exports.
    if (v && !entree && m_vueHistorique)
        return m_vueHistorique(Mode, *box, f, Dat);
    // A first opening of the dated list without a hive starts from the first one of the apiary.
    if (first && Mode == 'd' && !f && box->Ruches.Count() > 0)
        f = box->Ruches.Items.front();
    // Only the modes 'c', 'd', 'l' and 'o' go on without a hive. Beyond this line f can be
    // dereferenced in an entry and in 'h'.
    if (!f && Mode != 'c' && Mode != 'd' && Mode != 'l' && Mode != 'o')
        return false;
    // A stored visit is found by its date, so 0 cannot name one.
    if (Mode == 'm' && Dat == 0)
        return false;
    // The hidden form (phone links) has no window to enlarge, nor anybody to ask the hive's size.
    const bool agrandie = entree && v && Reglages.ScaledVisit;
    // Asked before the form is touched, since the user may decline to give the hive's size and the
    // opening then stops.
    if (agrandie && !agrandit(*box, *f))
        return false;
    if (Mode == 'h' && f->Visits.Count() == 0) {
        InfoBox(QStringLiteral("Aucune visite ") + QStringLiteral("n'a été trouvée ") + QStringLiteral("pour ") + f->NomR,
                ibAvertissement);
        return false;
    }
    CalcPeriodeHiver();
    if (entree) {
        // The model clears the working visit, asks about a dead colony and finds the stored visit.
        if (!m_modele->Go(Mode, *box, *f, Mode == 'e' ? 0 : Dat))
            return false;
    }
    // From here on the form's own state changes. The refusals above leave Fvis, cMod and m_rucher
    // as they were.
    noEvent = true;
    Visib = v;
    Tout = entree;
    m_rucher = box;
    Fvis = f;
    cMod = Mode;
    m_dat = Dat;
    m_planPropose = false;
    NewDate = false;
    // Set after the model's Go, which clears the working visit.
    m_modele->Saisie.Visible = v;
    RPanel->setVisible(Tout);
    SearchBar->setVisible(!Tout);
    _Classeur->setTabVisible(_Classeur->indexOf(m_pageDivision), Mode == 'e');
    dimensionne(entree, agrandie);
    if (entree)
        prepareSaisie(*box, *f, first);
    QString caption = CaptionVisite(Mode, box->Nom, f ? f->NomR : QString(), Dat);
    // A stored visit keeps the caption the form shows; opened afresh, it is named as a new one.
    if (caption.isEmpty() && Mode == 'm' && f && !isVisible())
        caption = CaptionVisite('e', box->Nom, f->NomR, Dat);
    if (!caption.isEmpty())
        setWindowTitle(caption);

    // SecuDate has then closed the form, so it must not be shown again below.
    if (!montreMode(Mode, Dat, *box, f))
        return false;
    // Filling is not typing: gardeSaisie takes an enabled store button as the sign of unsaved
    // input, so a visit just opened must leave it off.
    bEnreg->setEnabled(false);
    bAutreAction->setEnabled(false);
    if (entree && m_photos.Bandeau && IsValidPackedDate(m_modele->Saisie.Date))
        m_photos.Bandeau(*box, f->NomR, m_modele->Saisie.Date);
    if (!Tout) {
        // 18 pixels a line plus 130 for the rest, up to 900: 10 lines give 310, 43 lines would
        // give 904 and are held at 900.
        const int h = std::min(18 * VisitMemo->document()->blockCount() + 130, 900);
        resize(600, h);
    }
    if (Visib) {
        DevantModale(*this); // opened from a modal window (the search's "Voir la visite")
        show();
        raise();
        activateWindow();
    }
    // A stored visit with an impossible date opens with its inputs locked. NewDate lets changeDate
    // accept a new date, which it otherwise ignores for a stored visit.
    if (Mode == 'm' && !IsValidPackedDate(Dat)) {
        NewDate = true;
        montreResume({QString(), QStringLiteral("Date invalide..."), QString(),
                      QStringLiteral("Corriger la date avant de saisir les modifications")});
        Valider(false);
        mjDate->SetModif(true);
        InfoBox(QStringLiteral("La date est incorrecte, veuillez la modifier"), ibAvertissement);
    }
    noEvent = false;
    if (entree)
        montreEtiquettes();
    ActHivernage();
    return true;
}

// The window's size and scale for an opening: an entry as wide as its pages, enlarged to the
// screen when agrandie; a history or a list narrow.
void TVisitForm::dimensionne(bool entree, bool agrandie)
{
    // Back to the normal scale first: each opening fits the enlarged window to the screen again.
    if (Agrandie || Scale != 1) {
        // echelle multiplies the present scale, so the inverse brings it back: from 1.5, a factor
        // of 1 / 1.5 gives 1.
        Agrandie = false;
        echelle(1 / double(Scale));
    }
    // Qt hides a window whose flags change, so this is done only on a real change; ouvre shows the
    // form afterwards.
    if (bool(windowFlags() & Qt::FramelessWindowHint) != agrandie)
        setWindowFlag(Qt::FramelessWindowHint, agrandie);
    Agrandie = agrandie;
    bPlus->setVisible(agrandie);
    bMoins->setVisible(agrandie);
    // The drag filters stay in place once installed; deplace tests Agrandie itself, so they do no
    // harm at normal scale.
    if (agrandie && !Deplacer)
        installeDeplacement();
    if (entree) {
        // The input panel as wide as its nine tabs and as its widest page needs (no caption cut),
        // the summary beside it.
        const int saisie = std::max({int(SaveWidth), _Classeur->tabBar()->sizeHint().width() + 12,
                                     RPanel->layout()->minimumSize().width()});
        const int resume = 400;
        // The summary gets 400 and the margin 12. An input panel of 308 needs 720, so the window
        // keeps 915; one of 600 makes it 1012.
        resize(std::max(915, saisie + resume + 12), h0);
        if (auto *split = findChild<QSplitter *>(QStringLiteral("Separateur")))
            split->setSizes({resume, saisie});
        if (agrandie) {
            // Scaled to the screen's height, as wide as the screen, at its top left corner.
            const QRect ecran = g_ecran.isValid() ? QRect(QPoint(0, 0), g_ecran)
                                                  : (screen() ? screen()->geometry() : QRect(0, 0, 800, 600));
            // The factor is the height wanted over the present one: 1200 over 600 doubles the
            // scale. The resize that follows sets the exact size, free of rounding.
            echelle(double(ecran.height()) / height());
            resize(ecran.width(), ecran.height());
            move(ecran.topLeft());
            // The input panel as wide as its tabs at that scale.
            const int large = std::max(int(std::lround(308 * double(Scale))), _Classeur->tabBar()->sizeHint().width() + 12);
            // The summary takes what the input panel leaves, at least 200: a width of 1920 with a
            // panel of 700 leaves 1208.
            if (auto *split = findChild<QSplitter *>(QStringLiteral("Separateur")))
                split->setSizes({std::max(200, width() - large - 12), large});
        }
    } else {
        resize(600, height());
    }
}

// The entry of a visit of f: the hive lists (on the first opening), its partitions, the first page.
void TVisitForm::prepareSaisie(TOBox &box, TFigure &f, bool first)
{
    // On a change of hive the list is kept as AutreRuche shortened it, so the hives already dealt
    // with do not come back.
    if (first) {
        cboxRucheEN->clear();
        cboxRuche->clear();
        for (const TFigure *r : box.Ruches.Items) {
            cboxRucheEN->addItem(r->NomR);
            cboxRuche->addItem(r->NomR);
        }
    }
    // Values from 1 to 14 count as a partition in place; others show "Aucune" and leave row 0
    // blank, as there is nothing to remove.
    const bool g = f.PropRuche[ppPartitionG] >= 1 && f.PropRuche[ppPartitionG] <= 14;
    const bool d = f.PropRuche[ppPartitionD] >= 1 && f.PropRuche[ppPartitionD] <= 14;
    cboxGauche->setItemText(0, g ? TexteEnlever.toString() : QString());
    cboxDroit->setItemText(0, d ? TexteEnlever.toString() : QString());
    PartGLab->setText(g ? QString::number(f.PropRuche[ppPartitionG]) : QStringLiteral("Aucune"));
    PartDLab->setText(d ? QString::number(f.PropRuche[ppPartitionD]) : QStringLiteral("Aucune"));
    cboxRuche->setCurrentIndex(cboxRuche->findText(f.NomR));
    // The hive is fixed during an entry. AutreRuche opens the list again once the visit is stored.
    cboxRuche->setEnabled(false);
    cboxRuche->setStyleSheet(QStringLiteral("QComboBox { background: %1 }").arg(kCouleurInactive));
    rLab->setText(QStringLiteral("Ruche visitée"));
    // noEvent is up at this point, so changePage does not act on the return to the first page.
    _Classeur->setCurrentIndex(0);
}

// The content of the mode: the entry of a new visit or of a stored one, else the history or
// the list. False when the date check of a new visit gave up.
bool TVisitForm::montreMode(char Mode, PackedDate Dat, TOBox &box, TFigure *f)
{
    if (Mode == 'e') {
        bEnreg->setText(QStringLiteral("Enregistrer"));
        // Given after the model has cleared the working visit and before montreSaisie shows it, so
        // 7 days stand as the default count.
        m_modele->Saisie.JourVar = QStringLiteral("7");
        mjDate->Init(Dat, true);
        m_modele->Saisie.Date = Dat;
        InitPlans();
        montreSaisie();
        ElevSesLab->setText(NumeroElevage(box, Dat, 'e'));
        // mid(1) drops the first character of the label, so the visit keeps the number without its
        // mark.
        m_modele->Saisie.ElevNum = ElevSesLab->text().mid(1);
        remplitDivision();
        montreResume({u'\t' + QStringLiteral("Visite de ") + f->NomR + QStringLiteral(" ..")});
        // A date of 0 means that none is set yet, so there is nothing to compare with the stored
        // visits. Otherwise SecuDate may ask the user, and may close this form and post another
        // opening.
        const TSecuDate s = Dat != 0 ? SecuDate(Dat) : TSecuDate::Libre;
        if (s == TSecuDate::Modifier || s == TSecuDate::Abandon)
            return false;
        // The inputs open once the visit has a date of its own.
        Valider(s != TSecuDate::AutreDate && IsValidPackedDate(Dat));
    } else if (Mode == 'm') {
        bEnreg->setText(QStringLiteral("Enr/Fermer"));
        // The visit was loaded by the model's Go, so it only has to be shown; no date check is
        // made, as its own date is the one stored.
        mjDate->Init(Dat, false);
        InitPlans();
        montreSaisie();
        ElevSesLab->setText(NumeroElevage(box, Dat, 'm'));
        montreResume(m_modele->Decode('m'));
        Valider(true);
    } else {
        remplitHistorique(Mode, Dat);
    }
    return true;
}

// Looks for a visit of this hive already stored at Dat and, if there is one, lets the user settle
// the clash. After Modifier or Abandon the form is closed, and the caller must stop there.
TSecuDate TVisitForm::SecuDate(PackedDate Dat)
{
    TraceStep("2D151");
    if (!Fvis)
        return TSecuDate::Libre;
    // Libre is also the answer for an invalid date: it means that no visit clashes, not that the
    // date is good. The callers test the validity themselves before opening the inputs.
    if (!IsValidPackedDate(Dat, true)) {
        // Its box closed, the user is back on this form, not on the main window under it.
        if (Dat != 0 && isVisible()) {
            raise();
            activateWindow();
        }
        return TSecuDate::Libre;
    }
    if (Fvis->Visits.idFromDate(Dat) == AucunIndex)
        return TSecuDate::Libre;
    // The reopening is on this form's apiary and hive, whatever tab is active when it runs.
    const TRefRucher box = m_rucher;
    const TRefRuche f = Fvis;
    // For the hive named in rCouv the stored visit is opened without a question. Otherwise the
    // leave is withdrawn just below and the user chooses.
    if (m_modele->rCouv == Fvis->NomR) {
        ferme();
        poste('m', Dat, box, f);
        return TSecuDate::Modifier;
    }
    m_modele->rCouv.clear();
    const TChoix &c = Choisir(TexteVisiteExistante(Fvis->NomR, Dat),
                              QStringLiteral("Ecraser la visite existante|Modifier cette visite|Autre date|Abandonner|"), false,
                              QStringLiteral("Choisir la rubrique désirée"));
    // Closed without a click: "Autre date", which overwrites nothing and keeps what was typed.
    switch (c.Clic ? c.Quoi : 2) {
    case 0:
        // The new visit goes on in this form; what the stored one did to the supers that day is
        // dealt with by the model first.
        m_modele->EcraseHaussesDuJour(Dat);
        return TSecuDate::Ecraser;
    case 1:
        // ferme closes without asking to store, so what was typed for the new visit is given up in
        // favour of the stored one.
        ferme();
        poste('m', Dat, box, f);
        return TSecuDate::Modifier;
    case 2:
        // The form stays with what was typed, its inputs locked until another date is set.
        mjDate->Modified = false;
        Valider(false);
        return TSecuDate::AutreDate;
    default:
        ferme();
        return TSecuDate::Abandon;
    }
}

// Fills the summary for the modes that only read. A function given through SetContenuHistorique
// takes precedence; with neither it nor an apiary left, the summary is emptied.
void TVisitForm::remplitHistorique(char Mode, PackedDate Dat)
{
    QStringList lignes;
    TOBox *box = m_rucher.get();
    if (g_contenu) {
        lignes = g_contenu(*this, Mode, Dat);
    } else if (box) {
        const bool croissant = Reglages.DatVisCroissantes;
        switch (Mode) {
        case 'h': lignes = HistRuche(*Fvis, box, &m_espace, croissant); break;
        // 'f' and 'd' use the same function for one date: the first passes the hive, the second
        // none.
        case 'f': lignes = HistDate(*box, Dat, Fvis, &m_espace); break;
        case 'd': lignes = HistDate(*box, Dat, nullptr, &m_espace); break;
        // In mode 'c' Dat does not carry a date: its low 8 bits are handed on as a small number.
        case 'c': lignes = HistComplet(*box, std::uint8_t(Dat), &m_espace, croissant); break;
        case 'l': lignes = ListeInfos(*box); break;
        case 'o': lignes = MouvCadres(*box); break;
        default: break;
        }
    }
    montreResume(lignes);
}

// Drops the visit when its apiary or hive has gone. It hides the window instead of closing it,
// because closeEvent could ask to store, and replaces the model so that nothing of the old visit
// remains. With cMod at 0, changeEspace ignores later changes.
void TVisitForm::Oublie()
{
    const bool n = noEvent;
    noEvent = true;
    bEnreg->setEnabled(false);
    hide();
    m_modele = std::make_unique<TVisitModel>(m_espace, m_formes);
    Fvis = nullptr;
    m_rucher = nullptr;
    cMod = 0;
    VisitMemo->clear();
    noEvent = n;
}

// Keeps an open form in step with its apiary when that is closed, renamed in part, thinned out or
// rebuilt elsewhere in the program.
void TVisitForm::changeEspace(const TChangeEspace &c)
{
    if (cMod == 0 || !c.Concerne(m_rucher))
        return;
    switch (c.Genre) {
    case TGenreChange::Fermee:
        Oublie();
        return;
    case TGenreChange::Renommee:
        // Renaming the row in place keeps its position, and with it the selected hive.
        if (const int i = cboxRuche->findText(c.Ruche); i >= 0)
            cboxRuche->setItemText(i, c.Nouveau);
        if (Fvis.Nom() == c.Nouveau || (Fvis && Fvis->NomR == c.Nouveau))
            setWindowTitle(CaptionVisite(cMod, m_rucher->Nom, c.Nouveau, m_dat));
        return;
    case TGenreChange::Retiree:
    case TGenreChange::Reconstruit:
        break;
    }
    // The names offered are the hives still in the apiary.
    TOBox *box = m_rucher.get();
    // Walked from the end, so that removing a row does not shift those still to be tested. The
    // closed apiary has returned above, so box is the one the change concerns.
    for (int i = cboxRuche->count() - 1; i >= 0; --i)
        if (!box->Ruches.GetByName(cboxRuche->itemText(i)))
            cboxRuche->removeItem(i);
    const bool entree = cMod == 'e' || cMod == 'm';
    const bool sansRuche = cMod == 'c' || cMod == 'd' || cMod == 'l' || cMod == 'o';
    // Fvis no longer resolves. An entry or the history of one hive cannot go on, while the modes
    // on the whole apiary can.
    if (!Fvis && (entree || !sansRuche)) {
        // The hive went: what was typed has nowhere to go, and the form says so.
        const QString nom = Fvis.Nom();
        const bool montree = isVisible();
        Oublie();
        if (montree)
            InfoBox(QStringLiteral("La ruche ") + nom + QStringLiteral(" n'est plus dans le rucher \"") + box->Nom
                        + QStringLiteral("\".\rLa fiche de visite est fermée."),
                    ibAvertissement);
        return;
    }
    // An entry keeps what was typed and refreshes its labels; after a rebuild the model is told
    // first, so that the labels come from the new state. A history in view is computed again.
    if (entree) {
        if (c.Genre == TGenreChange::Reconstruit)
            m_modele->Reconstruite();
        montreEtiquettes();
    } else if (isVisible()) {
        remplitHistorique(cMod, m_dat);
    }
}

// Closes without a question: with the store button off, gardeSaisie finds nothing to save. noEvent
// covers the changes that closeEvent makes to the controls.
void TVisitForm::ferme()
{
    const bool n = noEvent;
    noEvent = true;
    bEnreg->setEnabled(false);
    close();
    noEvent = n;
}

// Tells whether the form may close, storing first if the user wants it. Nothing is asked when the
// store button is off, in a reading mode or without an open visit.
bool TVisitForm::gardeSaisie()
{
    if (!bEnreg->isEnabled() || !Tout || !m_modele->Ouverte())
        return true;
    const std::uint8_t rep = InfoBox(QStringLiteral("Enregistrer les modifications ?"), ibOuiNon);
    // Closed without an answer: the form stays open with what was typed.
    if (rep != mrOui)
        return rep == mrNon;
    const TEnreg r = bEnregClick(0);
    // A refused store keeps the form open with what was typed.
    return r != TEnreg::TropLongue && r != TEnreg::Annulee && r != TEnreg::Refusee;
}

// A hidden form does not hold up the end of the program, and the question is then not even asked.
bool TVisitForm::QuestionFin() { return !isVisible() || gardeSaisie(); }

// Closing leaves the object alive for the next opening, so the summary, the hive choice and the
// scale are put back here.
void TVisitForm::closeEvent(QCloseEvent *e)
{
    TraceStep("2D00C");
    if (!gardeSaisie()) {
        e->ignore();
        return;
    }
    VisitMemo->clear();
    cboxRuche->setCurrentIndex(-1);
    bEnreg->setEnabled(false);
    m_espace.Differe(4 | 8 | 16);
    // Back to normal scale before the window goes; the height is then set to h0, since scaling
    // down a window that filled the screen would not give it.
    if (Agrandie || Scale != 1) {
        Agrandie = false;
        echelle(1 / double(Scale));
        resize(width(), h0);
    }
    e->accept();
}

void TVisitForm::bCloseClick()
{
    TraceStep("2D004");
    // The caging cycle of the hives noted for it belongs to the caging form (not built here).
    close();
}

// After a store, offers the hives still to be visited: the one just done and those the store was
// extended to leave the list. From 4 hives, storing one and extending to another leaves 2. Returns
// false when none remains.
bool TVisitForm::AutreRuche()
{
    if (Fvis)
        if (const int i = cboxRuche->findText(Fvis->NomR); i >= 0)
            cboxRuche->removeItem(i);
    for (const QString &n : m_modele->RuchesEtendues())
        if (const int i = cboxRuche->findText(n); i >= 0)
            cboxRuche->removeItem(i);
    // Without a current row, the user has to pick one, and that pick starts the next visit through
    // changeRuche.
    cboxRuche->setCurrentIndex(-1);
    VisitMemo->clear();
    const bool reste = cboxRuche->count() > 0;
    if (reste) {
        cboxRuche->setEnabled(true);
        rLab->setText(QStringLiteral("Autre ruche ?"));
        cboxRuche->setStyleSheet(QStringLiteral("QComboBox { background: %1 }").arg(kCouleurActive));
    }
    return reste;
}

// Stores the visit for the hive, or for several according to Tag, and brings the form to its next
// state: ready for another hive, closed, or left open for correction. The result lets gardeSaisie
// decide whether a close may go on.
TEnreg TVisitForm::bEnregClick(int Tag)
{
    TraceStep("2D103");
    if (!m_modele->Ouverte())
        return TEnreg::PasOuverte;
    // A decoding still pending must not run on a visit that has just been stored, where it could
    // enable the store button again.
    Retard->stop();
    // Noted before the store, since the choice of what follows depends on the mode the visit was
    // opened in.
    const char mode = cMod;
    const QString nom = Fvis ? Fvis->NomR : QString();
    const TSourceEnreg source = Tag == 1 ? TSourceEnreg::AutresRuches : Tag == 2 ? TSourceEnreg::ToutLeRucher : TSourceEnreg::Bouton;
    // A date after today is most often a slip of the year: stored only when the user says so.
    const PackedDate Dat = m_modele->Saisie.Date;
    // The question comes last in the condition, so it appears only for a valid date after today.
    // An answer other than yes stores nothing and sends the user to the date.
    if (Dat != 0 && IsValidPackedDate(Dat) && Dat > TodayPacked()
        && InfoBox(QStringLiteral("La visite de ") + nom + QStringLiteral(" est datée du ")
                       + PackedDateToText(Dat, 0, QLatin1Char('/'), true) + QStringLiteral(", après aujourd'hui (")
                       + PackedDateToText(TodayPacked(), 0, QLatin1Char('/'), true) + QStringLiteral(").\r\r")
                       + QStringLiteral("L'enregistrer à cette date ?"),
                   ibOuiNon)
               != mrOui) {
        mjDate->setFocus();
        return TEnreg::Annulee;
    }
    const TEnreg r = m_modele->store(source);
    if (r == TEnreg::Enregistree || r == TEnreg::Vide) {
        bEnreg->setEnabled(false);
        bAutreAction->setEnabled(false);
        // A new visit, or one found empty, leaves the form open to go on with another hive; a
        // corrected visit ends with the form closed.
        if (Visib && (mode == 'e' || r == TEnreg::Vide)) {
            const bool reste = AutreRuche();
            QString texte;
            if (!reste) {
                texte = QStringLiteral("Toutes les ruches ont été traitées.");
                rLab->setText(QStringLiteral("Terminé"));
            } else {
                texte = Tag == 1 ? QStringLiteral("Choisir les ruches-cible...") : QStringLiteral("Vous pouvez fermer ou passer à une autre ruche.");
            }
            QStringList l = m_modele->Message();
            l << texte << QString() << QString();
            montreResume(l);
            // The inputs stay locked until another hive is chosen.
            Valider(false);
        } else if (Visib && mode == 'm') {
            ferme();
        }
    } else if (r == TEnreg::Videe) {
        // The store button goes off before the close, so that no question is asked about a visit
        // already dealt with.
        bEnreg->setEnabled(false);
        if (Visib)
            ferme();
    }
    (void)nom;
    return r;
}

// Starts a visit of another hive from the list left by AutreRuche, with the same date and, if the
// setting asks for it, the same remark.
void TVisitForm::changeRuche(int index)
{
    TOBox *box = m_rucher.get();
    if (noEvent || index < 0 || !box)
        return;
    // The hive is the visited apiary's, not the active tab's.
    TFigure *f = box->Ruches.GetByName(cboxRuche->itemText(index));
    if (!f)
        return;
    m_espace.Designe(*box, *f);
    Fvis = f;
    // Copied before ouvre, because the model clears the working visit there.
    const QString remarque = m_modele->Saisie.Remarque;
    const bool exemple = m_modele->Saisie.RemarqueExemple;
    const PackedDate Dat = mjDate->LaDate ? mjDate->GetDate() : 0;
    // After a correction the next hive gets a new visit, so 'm' becomes 'e'. With first false the
    // shortened hive list is kept.
    ouvre(cMod == 'm' ? 'e' : cMod, Dat, box, f, false, true);
    // The temperature is not carried over to the next hive, unlike the remark. The controls are
    // refilled below because these fields changed after ouvre had shown them.
    m_modele->Saisie.Temp.clear();
    if (Reglages.ConservRemarq) {
        m_modele->Saisie.Remarque = remarque;
        m_modele->Saisie.RemarqueExemple = exemple;
    }
    montreSaisie();
    mjDate->Modified = true;
}

// Takes a date set by the user into the working visit and checks it against the stored ones before
// the inputs open.
void TVisitForm::changeDate()
{
    if (noEvent || (cMod != 'e' && cMod != 'm'))
        return;
    const PackedDate Dat = mjDate->GetDate();
    // The date of a stored visit is fixed, as it identifies that visit; NewDate makes the
    // exception for one stored with an invalid date.
    if (cMod == 'm' && !NewDate)
        return;
    m_modele->Saisie.Date = Dat;
    if (cMod == 'e') {
        const TSecuDate s = SecuDate(Dat);
        // After the first two results the form is closed. After AutreDate, SecuDate has already
        // locked the inputs, and going on would open them again.
        if (s == TSecuDate::Modifier || s == TSecuDate::Abandon || s == TSecuDate::AutreDate)
            return;
        if (TOBox *box = m_rucher.get())
            ElevSesLab->setText(NumeroElevage(*box, Dat, 'e'));
        m_modele->Saisie.ElevNum = ElevSesLab->text().mid(1);
    }
    // The inputs open once a valid date is set (what the main timer's upkeep does for the form).
    Valider(IsValidPackedDate(Dat));
    ActHivernage();
    SaisieChange();
}

void TVisitForm::changePage(int index)
{
    if (noEvent || !Tout)
        return;
    // The page is known by its caption, so this works whether or not the division tab is visible.
    const QString t = _Classeur->tabText(index);
    if (t == QLatin1String("Elevage")) {
        ElevSesLabClick(false);
    } else if (t == QLatin1String("Division ou EA") && _Classeur->isTabVisible(index) && cboxAjRuche->count() == 0) {
        // Without an empty hive to receive it there is no target for a division. A press on the
        // target list then places some; see eventFilter.
        InfoBox(QStringLiteral("Avant de pouvoir diviser une ruche(tte),\ril faut placer dans le rucher au moins une ruchette vide\rqui recevra le nouvel essaim artificiel.\r\rSinon, des ruchettes seront automatiquement placées."),
                ibAvertissement);
    } else if (t == QLatin1String("Plans")) {
        clPlansChange(true);
        // Above 1 means that a plan was edited and bodies or supers were changed after that. The
        // reset to 0 gives the warning once.
        if (waitEnreg > 1) {
            InfoBox(QStringLiteral("Corps et hausses ne seront actualisés\rque lorsque la visite sera enregistrée"),
                    ibAvertissement);
            waitEnreg = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Input checks

bool TVisitForm::compteChange(QComboBox *c, int TVisitInput::*champ, const QString &quoi, int retour, const QString &refus)
{
    // Shared by the three counts. It ends in one of three ways: the change is undone, refused with
    // a message, or stored in champ and decoded; only the last returns true.
    if (noEvent)
        return false;
    const int i = c->currentIndex();
    // True when no later visit is stored: with 5 visits, index 4 gives 5 >= 5, while index 3 gives
    // 4 and is an older visit.
    const bool plusRecente = !Fvis || m_modele->Idx() + 1 >= Fvis->Visits.Count();
    if (Fvis && SecuEvol(cMod, plusRecente, Fvis->NomR, quoi)) {
        const QSignalBlocker b(c);
        // The former row comes back only if it was retour; from another one the combo is emptied.
        // With retour at 1, an old row 1 is restored and an old row 2 becomes -1. The field then
        // follows the combo.
        c->setCurrentIndex(oldItemIndex == retour ? retour : -1);
        m_modele->Saisie.*champ = c->currentIndex();
        oldItemIndex = -1;
        return false;
    }
    oldItemIndex = -1;
    if (!refus.isEmpty()) {
        InfoBox(refus, ibErreur);
        // The signal is blocked, or emptying the combo would bring the code back into this method.
        const QSignalBlocker b(c);
        c->setCurrentIndex(-1);
        m_modele->Saisie.*champ = -1;
        SaisieChange();
        return false;
    }
    m_modele->Saisie.*champ = i;
    SaisieChange();
    return true;
}

// The refusal text is worked out by the caller and passed in, empty when the choice is allowed. An
// accepted change brings the Ruche page forward, where the labels show its effect.
void TVisitForm::corpsChange()
{
    const int i = cboxCorps->currentIndex();
    if (!compteChange(cboxCorps, &TVisitInput::Corps, QStringLiteral("corps"), 1, Fvis ? RefusCorps(*Fvis, i) : QString()))
        return;
    _Classeur->setCurrentIndex(1);
    // Counts only after a plan has been edited: from 1 it goes to 2, which triggers the warning of
    // changePage.
    if (waitEnreg != 0)
        ++waitEnreg;
}

void TVisitForm::hausseChange()
{
    const int i = cboxHausse->currentIndex();
    if (!compteChange(cboxHausse, &TVisitInput::Hausse, QStringLiteral("hausses"), 0,
                      Fvis && i >= 0 ? RefusHausse(*Fvis, i, m_modele->Saisie.Haus) : QString()))
        return;
    if (waitEnreg != 0)
        ++waitEnreg;
    _Classeur->setCurrentIndex(1);
}

// The excluder changes no plan, so waitEnreg is not raised here.
void TVisitForm::garChange()
{
    const int i = cboxGAR->currentIndex();
    compteChange(cboxGAR, &TVisitInput::GAR, QStringLiteral("grilles à reine"), 1,
                 Fvis && i >= 0 ? RefusGAR(*Fvis, i) : QString());
}

// Some populations point to a cause: it may add a remark, open the queen's form or drop down the
// list of dead bees, so that the user completes the record at once.
void TVisitForm::popuChange()
{
    if (noEvent)
        return;
    m_modele->Saisie.Popu = cboxPopu->currentIndex();
    const TCausePopulation c = CausePopulation(m_modele->Saisie.Popu);
    if (!c.Remarque.isEmpty()) {
        // The remark goes into the working visit first and the memo is then rewritten from it.
        // noEvent keeps the memo's handler from writing it back, and Tag 0 makes it count as real
        // text, not as the example.
        AjouteRemarque(m_modele->Saisie, c.Remarque);
        const bool n = noEvent;
        noEvent = true;
        NoteMemo->setPlainText(QString(m_modele->Saisie.Remarque).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        NoteMemo->Tag = 0;
        noEvent = n;
    }
    if (c.OuvrirReine && Fvis)
        m_formes.Reine(*Fvis, false);
    if (c.MontrerMortes)
        ccMortes->ShowCheckList();
    SaisieChange();
}

void TVisitForm::couvChange()
{
    if (noEvent)
        return;
    bool change = false;
    // RegleCouvain returns the ticks as they may stand together and says whether it altered them.
    // The control is corrected with its signal blocked, and the field receives the corrected
    // value.
    const std::uint8_t v = RegleCouvain(static_cast<std::uint8_t>(ccCouvBox->GetValue()), change);
    if (change) {
        const QSignalBlocker b(ccCouvBox);
        ccCouvBox->setValue(v);
    }
    m_modele->Saisie.CouvBox = v;
    SaisieChange();
}

void TVisitForm::traitActionChange()
{
    if (noEvent)
        return;
    m_modele->Saisie.TraitAction = std::max(cboxTraitAction->currentIndex(), 0);
    // Row 1 ends a treatment: the one it closes is searched in the hive's visits, its details are
    // copied into the working visit and the controls are refilled from it.
    if (m_modele->Saisie.TraitAction == 1 && Fvis) {
        const TFinTraitement t = ChercheFinTraitement(*Fvis);
        if (t.Trouve) {
            AppliqueFinTraitement(t, m_modele->Saisie);
            montreSaisie();
            if (t.Decolorer) {
                if (InfoBox(t.Texte, ibOuiNon) == mrOui) {
                    // The hive's mark is removed only if the user agrees, and it is redrawn at
                    // once. This changes the hive itself, not the visit being typed.
                    Fvis->idRempliss = 0;
                    m_espace.RedessineRuche(*Fvis);
                }
            } else {
                InfoBox(t.Texte, ibInformation);
            }
        }
    }
    SaisieChange();
}

// Recomputes the rearing number, on a click or when the page opens. Only a click counts as input
// and enables the store button; opening the page follows the decoding alone.
void TVisitForm::ElevSesLabClick(bool clic)
{
    TOBox *box = m_rucher.get();
    if (!box || (cMod != 'e' && cMod != 'm'))
        return;
    ElevSesLab->setText(NumeroElevage(*box, m_modele->Saisie.Date, cMod));
    m_modele->Saisie.ElevNum = ElevSesLab->text().mid(1);
    SaisieChange();
    if (clic)
        activeEnreg();
}

void TVisitForm::bNoElevClick()
{
    if (!Fvis || !m_modele->Rucher())
        return;
    // The edition is opened before the hive is changed and validated after, so the change lies
    // between the two. It acts on the hive straight away and does not wait for the visit to be
    // stored.
    TEdition edition = m_espace.Edition(*m_modele->Rucher(), TChamp::Elevage, Fvis);
    Fvis->Reine[5] = 0;
    edition.Valide();
    m_modele->Saisie.Orig.clear();
    m_modele->Saisie.NGreff.clear();
    m_modele->Saisie.NAccept.clear();
    m_modele->Saisie.DestCR.clear();
    m_modele->Saisie.DestCRExemples = false;
    // The rearing's part of the visit is removed along with the fields typed for it; the controls
    // are then refilled from the emptied fields.
    m_modele->ClearJeton(QChar(tkElevage));
    montreSaisie();
    activeEnreg();
    bNoElev->setEnabled(false);
    SaisieChange();
}

// ---------------------------------------------------------------------------------------------
// Remarks

void TVisitForm::FillRemarqPopup()
{
    const QString chemin = FindNoCase(CheminRemarques());
    const QFileInfo fi(chemin);
    if (!fi.exists()) {
        InfoBox(QStringLiteral("Le fichier\r") + CheminRemarques() + QStringLiteral("\rn'a pas été trouvé\r\r")
                    + QStringLiteral("\r\rImpossible de continuer"),
                ibErreur);
        return;
    }
    // The file's age: its time and size, so that a rewrite within the same second counts too.
    const qint64 age = fi.lastModified().toMSecsSinceEpoch() ^ (fi.size() << 40);
    // An unchanged file keeps the menu already built. An empty menu is filled in spite of an equal
    // age.
    if (age == AgeRemarq && !puRemarq->isEmpty())
        return;
    AgeRemarq = age;
    puRemarq->clear();
    const TMenuRemarques m = LitMenuRemarques(ReadTextFile(chemin, false));
    for (const auto &r : m.rubriques) {
        // A heading without texts is shown greyed as a plain title; one with texts becomes a
        // submenu.
        if (r.textes.isEmpty()) {
            puRemarq->addAction(r.titre)->setEnabled(false);
            continue;
        }
        QMenu *sous = puRemarq->addMenu(r.titre);
        for (const QString &t : r.textes) {
            QAction *a = sous->addAction(t);
            connect(a, &QAction::triggered, this, [this, t] { RemPopupClick(t); });
        }
    }
    puRemarq->addSeparator();
    // The memo window that edits the file is not built here: the item shows disabled.
    puRemarq->addAction(QStringLiteral("Modifier ce menu"))->setEnabled(false);
}

// Inserting by code passes through neither the key nor the paste handler of the memo, so the
// example is cleared, the forbidden characters removed and the store button and timer set here.
void TVisitForm::RemPopupClick(const QString &texte)
{
    NoteMemo->OnSouris();
    QString t = texte;
    // In a menu text "&" marks the shortcut letter; it must not reach the remark.
    t.remove(u'&');
    NoteMemo->insertPlainText(SansCaracteres(t, CarsRefusesMemo));
    activeEnreg();
    Retard->start();
}

void TVisitForm::bCommentMeteoClick()
{
    // Row 5 is the Remarques tab. The example is cleared next, so that the mark is not added after
    // it.
    _Classeur->setCurrentIndex(5);
    NoteMemo->OnSouris();
    const QString marque = QStringLiteral("Commentaire Meteo : ");
    // The mark is added once; a second press just puts the cursor back at the end of the remark.
    if (!NoteMemo->toPlainText().contains(marque)) {
        QString t = NoteMemo->toPlainText();
        if (!t.isEmpty())
            t += u'\n';
        NoteMemo->setPlainText(t + marque);
    }
    NoteMemo->moveCursor(QTextCursor::End);
    NoteMemo->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Plans

TPlanRuche *TVisitForm::planActif() const
{
    // With no tab selected the index is -1 and the answer is null, which the callers test.
    const int i = clPlans->currentIndex();
    return i >= 0 && i < 16 ? pr[std::size_t(i)] : nullptr;
}

// The position of a plan among the 16, or -1 for one that is not the form's.
int TVisitForm::planIndex(const TPlanRuche *p) const
{
    for (int i = 0; i < 16; ++i)
        if (pr[std::size_t(i)] == p)
            return i;
    return -1;
}

// Copies a plan from its control into the working visit. It must follow each change made to a
// control, because decoding and storing read Saisie.Plans.
void TVisitForm::metAJourPlan(int i)
{
    if (i >= 0 && i < 16)
        m_modele->Saisie.Plans[std::size_t(i)] = pr[std::size_t(i)]->GetPlan(false);
}

// Shows the tabs that match the hive's bodies and supers, gives them their titles and selects the
// one to start with. The letters themselves are set by montreSaisie.
void TVisitForm::InitPlans()
{
    if (!Fvis)
        return;
    const TOngletsPlans o = ::InitPlans(*Fvis);
    const TFormePlan forme = FormePlan(*Fvis);
    // Hiding tabs can change the current one, and the proposal would then be worked out on tabs
    // not yet settled.
    const QSignalBlocker b(clPlans);
    for (int i = 0; i < 16; ++i) {
        clPlans->setTabVisible(i, o.Visible[std::size_t(i)]);
        if (o.Visible[std::size_t(i)])
            clPlans->setTabText(i, o.Titre[std::size_t(i)]);
        // A super shown without letters gets its empty frames at the hive's size; one with letters
        // is left to montreSaisie.
        if (i >= 8 && o.Visible[std::size_t(i)] && m_modele->Saisie.Plans[std::size_t(i)].trimmed().isEmpty())
            pr[std::size_t(i)]->Init(std::uint8_t(forme.CadresHausse), true, Scale);
    }
    clPlans->setCurrentIndex(o.Actif);
}

// Decides whether bSetPlan offers a ready plan for the current tab. Only a new visit gets one.
// m_planPropose and waitEnreg are passed on so that a proposal already taken or a plan already
// edited can be weighed.
void TVisitForm::clPlansChange(bool changementOnglet)
{
    if (cMod != 'e' || !Fvis) {
        bSetPlan->hide();
        return;
    }
    const TPropositionPlan p = PropositionPlan(*Fvis, m_modele->Saisie, cMod, m_planPropose, clPlans->currentIndex(),
                                               changementOnglet, waitEnreg);
    bSetPlan->setVisible(p.Montre);
    if (p.Montre) {
        bSetPlan->setText(p.Titre);
        bSetPlan->setToolTip(p.Aide);
    }
}

void TVisitForm::bSetPlanClick()
{
    TPlanRuche *c = planActif();
    const QString t = bSetPlan->text();
    // The plan is the part of the caption between its first two quotes. In 'Plan "CCPP"' they
    // stand at 5 and 10, so 4 characters are taken from 6. The caption set in clPlansChange must
    // keep this form.
    const qsizetype a = t.indexOf(u'"');
    const qsizetype b = a >= 0 ? t.indexOf(u'"', a + 1) : -1;
    if (!c || b < 0)
        return;
    c->SetPlan(t.mid(a + 1, b - a - 1));
    metAJourPlan(clPlans->currentIndex());
    m_planPropose = true;
    bSetPlan->hide();
    SaisieChange();
}

void TVisitForm::puPlanClick(QChar lettre)
{
    TPlanRuche *c = planActif();
    if (!c)
        return;
    QString s = c->GetPlan(false);
    // Frames are numbered from 1, and 0 means that none is selected, so the first one is used.
    const int pos = std::max<int>(c->cdrCour, 1);
    // The text is padded so that the position exists: "CC" on a plan of 10 with frame 5 selected
    // becomes 10 characters, and the letter goes to index 4.
    while (s.size() < std::max<int>(pos, c->nCadres))
        s += u' ';
    s[pos - 1] = lettre;
    c->SetPlan(s);
    // Same marking as a click on a frame, so that a later change of bodies or supers brings the
    // warning.
    waitEnreg = 1;
    metAJourPlan(clPlans->currentIndex());
    SaisieChange();
}

void TVisitForm::bPlanClick(int Tag)
{
    TPlanRuche *c = planActif();
    // When nothing could be shifted the visit has not changed, and the store button is left as it
    // is.
    if (!c || !c->DecalChars(std::uint8_t(Tag)))
        return;
    metAJourPlan(clPlans->currentIndex());
    SaisieChange();
    activeEnreg();
}

void TVisitForm::bVidePlansClick()
{
    TPlanRuche *c = planActif();
    if (!c || InfoBox(QStringLiteral("Vider complètement ce plan ?"), ibOuiNon) != mrOui)
        return;
    // Init at the same size and kind leaves a plan without letters, which is then copied to the
    // visit.
    c->Init(c->nCadres, c->Hausse, Scale);
    metAJourPlan(clPlans->currentIndex());
    SaisieChange();
}

// ---------------------------------------------------------------------------------------------
// Keys

void TVisitForm::keyPressEvent(QKeyEvent *e)
{
    // In the remarks and the temperature "+" and "-" are text to type, so they must not scale the
    // window.
    QWidget *focus = focusWidget();
    if (focus == NoteMemo || focus == edTemp) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (e->text().size() == 1 && TouchePlusMoins(e->text().at(0)))
        return;
    QWidget::keyPressEvent(e);
}

// Serves the keys and the two buttons. In the enlarged window it changes the scale, otherwise the
// transparency. True means that the character was "+" or "-", even if a limit kept anything from
// changing.
bool TVisitForm::TouchePlusMoins(QChar c)
{
    if (c != u'+' && c != u'-')
        return false;
    if (Agrandie) {
        const int ecran = g_ecran.isValid() ? g_ecran.height() : (screen() ? screen()->geometry().height() : 600);
        // Growth stops once the height has reached twice the screen's, and shrinking stops once it
        // is below the screen's.
        if (c == u'+' && height() < 2 * ecran)
            echelle(1.1);
        else if (c == u'-' && height() >= ecran)
            echelle(0.9);
        return true;
    }
    // Here "+" makes the window more transparent, by 10 in 255. From 255 it goes down to about 95,
    // the step from 105 being the last allowed; "-" goes back the same way.
    if (c == u'+' && windowOpacity() * 255 > 100)
        setWindowOpacity(std::max(0.0, windowOpacity() - 10.0 / 255));
    else if (c == u'-' && windowOpacity() * 255 < 246)
        setWindowOpacity(std::min(1.0, windowOpacity() + 10.0 / 255));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The enlarged window

bool TVisitForm::agrandit(TOBox &box, TFigure &f)
{
    // A frame count from 1 to 12 is known and needs no question.
    const int cadres = f.PropRuche[ppCadresCorps];
    if (cadres >= 1 && cadres <= 12)
        return true;
    const TChoix &c = Choisir(QStringLiteral("Taille de cette ruche ?\r\r\rIndiquer le nombre maximum de cadres\r\rque peut contenir "
                                             "cette ruche(tte)\r\r\rIl sera inscrit dans les propriétés\rde la ruche ")
                                  + f.NomR,
                              QStringLiteral("2|3|5|6|10|12|Annuler|"), false, QStringLiteral("Choisir la rubrique désirée"));
    // Closing the box without a choice counts as "Annuler".
    const int n = c.Clic ? c.ValChoix() : 0;
    // A value outside 1 to 12 counts as declined: the hive is not changed and ouvre gives up the
    // opening.
    if (n < 1 || n > 12) {
        InfoBox(QStringLiteral("La fenêtre de visite agrandie ne peut être ouverte\rque si la taille de la ruche(tte) est connue"),
                ibAvertissement);
        return false;
    }
    f.PropRuche[ppCadresCorps] = std::uint8_t(n);
    m_espace.Edition(box, TChamp::Proprietes, &f, TPas::Aucun).Valide();
    return true;
}

// Multiplies the present scale by k and resizes fonts, plans, date control and window together.
// Since k is relative, 1.1 followed by 0.9 gives 0.99 and not 1.
void TVisitForm::echelle(double k)
{
    if (k <= 0)
        return;
    Scale = float(Scale * k);
    // Going back by an inverse factor leaves a rounding remainder; without this snap, the tests
    // for Scale != 1 would find the form still enlarged.
    if (std::abs(Scale - 1.0F) < 1e-4F)
        Scale = 1;
    QFont police = font();
    // Computed from the base size and not from the current font, so repeated changes do not add up
    // their rounding.
    police.setPointSizeF(m_taillePolice * double(Scale));
    setFont(police);
    for (TPlanRuche *c : pr) {
        c->SetWidth(255, Scale);
        c->setFixedHeight(int(std::lround(205 * double(Scale))));
    }
    // The date control places its parts itself: they follow the scale from their designed places.
    const auto r = [this](int v) { return int(std::lround(v * double(Scale))); };
    for (QWidget *w : mjDate->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The designed place is noted at the first scaling and reused by the later ones, so the
        // parts return exactly to it at scale 1.
        if (!w->property("geo0").isValid())
            w->setProperty("geo0", w->geometry());
        const QRect g = w->property("geo0").toRect();
        w->setGeometry(r(g.x()), r(g.y()), r(g.width()), r(g.height()));
    }
    mjDate->lab->adjustSize();
    mjDate->setMinimumSize(r(164), r(72));
    resize(int(std::lround(width() * k)), int(std::lround(height() * k)));
}

void TVisitForm::installeDeplacement()
{
    // Every panel and rich-text pane of the form, not the frame plans' own parts.
    for (QFrame *p : findChildren<QFrame *>()) {
        // An exact class test: labels and text panes also derive from QFrame and would otherwise
        // be taken as panels.
        if (p->metaObject() != &QFrame::staticMetaObject)
            continue;
        bool dansPlan = false;
        // Climbs the parents up to the form; a panel inside a frame plan is left out, so that a
        // press there still reaches the plan.
        for (QWidget *w = p->parentWidget(); w && w != this; w = w->parentWidget())
            dansPlan = dansPlan || qobject_cast<TPlanRuche *>(w) != nullptr;
        if (!dansPlan) {
            p->setProperty("deplace", true);
            p->installEventFilter(this);
        }
    }
    for (TkwRe *r : findChildren<TkwRe *>()) {
        // A scrolling pane receives its mouse events on its viewport, so the mark and the filter
        // go there.
        r->viewport()->setProperty("deplace", true);
        r->viewport()->installEventFilter(this);
    }
    Deplacer = true;
}

// Moves the window from a press on its surface. A true answer means that the press ends here;
// moves and releases return false and go on to their target. The cast holds because the callers
// pass mouse press, move and release events only.
bool TVisitForm::deplace(QObject *o, QEvent *e)
{
    auto *me = static_cast<QMouseEvent *>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (me->button() != Qt::LeftButton || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        // The form and the page control drag from their own area only; the Ruche page always;
        // the enlarged window from every panel and pane too.
        const bool propre = (o == this || o == _Classeur) && !w->childAt(me->position().toPoint());
        const bool panneau = o == _Classeur->widget(1) || (Agrandie && o->property("deplace").toBool());
        if (!propre && !panneau)
            return false;
        // The window system moves the window; where it cannot, the form follows the mouse.
        m_glisse = !(windowHandle() && windowHandle()->startSystemMove());
        // Both starting points are noted so that the moves are measured from the press and do not
        // drift.
        m_pressGlobal = me->globalPosition().toPoint();
        m_pressPos = pos();
        // A pane keeps its press (focus, cursor); a panel's ends here.
        return qobject_cast<TkwRe *>(w->parentWidget()) == nullptr;
    }
    case QEvent::MouseMove:
        // With the form at (100, 100) pressed at (150, 120), a mouse at (170, 130) puts it at
        // (120, 110).
        if (m_glisse && (me->buttons() & Qt::LeftButton))
            move(m_pressPos + me->globalPosition().toPoint() - m_pressGlobal);
        return false;
    case QEvent::MouseButtonRelease:
        m_glisse = false;
        return false;
    default:
        return false;
    }
}

// The form's own events do not pass through its event filter, so the three mouse handlers call
// deplace themselves. A press taken for a drag is not passed on.
void TVisitForm::mousePressEvent(QMouseEvent *e)
{
    if (!deplace(this, e))
        QWidget::mousePressEvent(e);
}

void TVisitForm::mouseMoveEvent(QMouseEvent *e)
{
    deplace(this, e);
    QWidget::mouseMoveEvent(e);
}

void TVisitForm::mouseReleaseEvent(QMouseEvent *e)
{
    deplace(this, e);
    QWidget::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Photos of the visit

void TVisitForm::majPhotos()
{
    // Adding photos needs a dated visit and a chooser; removing them also needs photos already
    // there for that hive and date.
    const PackedDate Dat = m_modele->Saisie.Date;
    const bool ok = bool(m_photos.Choisir) && Fvis && Tout;
    AjoutePhotos1->setEnabled(ok && Dat != 0);
    RetirePhotos1->setEnabled(ok && Dat != 0 && m_photos.Existe && m_modele->Rucher()
                              && m_photos.Existe(*m_modele->Rucher(), Fvis->NomR, Dat));
}

void TVisitForm::bVarCountClick()
{
    if (!Fvis)
        return;
    // The callback may run long after this click, so it holds a guarded pointer and plain copies
    // that identify the visit, not pointers to the hive or its apiary.
    const QPointer<TVisitForm> moi(this);
    const QString nom = Fvis.Nom();
    const std::uint64_t rucher = Fvis.IdRucher();
    const PackedDate Dat = m_modele->Saisie.Date;
    // The count is typed in at close, as the user would, only into this hive's visit of that date.
    VarForm().Go(edVarroas, [moi, nom, rucher, Dat] {
        return moi && moi->Fvis && moi->Fvis.IdRucher() == rucher && moi->Fvis.Nom() == nom
               && moi->Modele().Saisie.Date == Dat && moi->edVarroas->isEnabled();
    });
}

void TVisitForm::photosClick(int Tag)
{
    TOBox *box = m_modele->Rucher();
    if (!m_photos.Choisir || !Fvis || !box)
        return;
    const PackedDate Dat = m_modele->Saisie.Date;
    const QString titre = (Tag == 0 ? QStringLiteral("Ajouter") : QStringLiteral("Retirer"))
                          + QStringLiteral(" des photos de la visite du rucher \"") + box->Nom + u'"';
    // The strip of photos is refreshed only when the chooser reports a change.
    if (m_photos.Choisir(*box, titre, Fvis->NomR, Dat) && m_photos.Bandeau)
        m_photos.Bandeau(*box, Fvis->NomR, Dat);
}

// Receives the events of the combos, text fields, drag surfaces and rearing label. Keys go to
// filtreTouche, mouse events first to deplace; a true answer keeps the event from its target.
bool TVisitForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress)
        return filtreTouche(o, static_cast<QKeyEvent *>(e));
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)
        if (deplace(o, e))
            return true;
    if (o == ElevSesLab && e->type() == QEvent::MouseButtonRelease)
        ElevSesLabClick(true);
    // A press on the empty target list places hives to receive a division and fills it. With rows
    // now present the press goes on and opens the list; otherwise it stops here.
    if (o == cboxAjRuche && e->type() == QEvent::MouseButtonPress && cboxAjRuche->count() == 0) {
        if (m_modele->PlaceRuchettesCibles() > 0)
            remplitDivision();
        return cboxAjRuche->count() == 0;
    }
    return QWidget::eventFilter(o, e);
}

// Judges a key before its control sees it. True swallows the key, either refused or already
// handled here; false lets the control treat it as usual.
bool TVisitForm::filtreTouche(QObject *o, QKeyEvent *ke)
{
    const QString t = ke->text();
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        if (c == cboxRuche || mjDate->isAncestorOf(c))
            return false;
        // Keys without text, such as the arrows, and the keys that leave a field keep their normal
        // effect.
        if (t.isEmpty() || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            return false;
        if (cMod != 'e' && cMod != 'm')
            return true;
        // Backspace is the way to return a list to "nothing entered".
        if (ke->key() == Qt::Key_Backspace) {
            c->setCurrentIndex(-1);
            return true;
        }
        // "+" and "-" are the form's keys, as from any control but the remarks and the temperature.
        if (t == QLatin1String("+") || t == QLatin1String("-"))
            return TouchePlusMoins(t[0]);
        if (c->parentWidget() && c->parentWidget()->objectName() == QLatin1String("PageCadres") && t[0].isDigit()) {
            // Digits build a number across key presses: with "1" shown, "2" finds "12"; with "3"
            // shown, "5" finds no "35" and selects "5". A digit matching no row changes nothing.
            int i = c->findText(texteCombo(c) + t);
            if (i < 0)
                i = c->findText(t);
            if (i >= 0)
                c->setCurrentIndex(i);
            return true;
        }
        InfoBox(QStringLiteral("Impossible d'écrire directement ici\rChoisir dans la liste\r\rSeule la touche <-- est utilisable (pour effacer)"),
                ibAvertissement);
        return true;
    }
    auto *ed = qobject_cast<QLineEdit *>(o);
    if (!ed || t.isEmpty() || mjDate->isAncestorOf(ed) || qobject_cast<TCheckedComboBox *>(ed->parentWidget()))
        return false;
    if (ed->property("decim").toBool() && ke->matches(QKeySequence::Paste)) {
        // A paste goes through the same check as the keys.
        QString colle = QGuiApplication::clipboard()->text().trimmed();
        colle.replace(u'.', u',');
        // The text is first composed as it would stand after the paste, with the selection
        // replaced or the clipboard put in at the cursor, and the whole result is judged, not the
        // pasted part alone.
        QString candidat = ed->text();
        if (ed->hasSelectedText())
            candidat.replace(ed->selectionStart(), ed->selectedText().size(), colle);
        else
            candidat.insert(ed->cursorPosition(), colle);
        bool horsLimites = false;
        if (!DecimalAdmis(candidat, &horsLimites)) {
            if (horsLimites)
                MsgHorsLimites(0, 254);
            return true;
        }
        // insert replaces the selection just as the trial text did. The paste is then swallowed,
        // or the field would insert it a second time.
        ed->insert(colle);
        activeEnreg();
        return true;
    }
    // Backspace is given one fixed character, so that the filters below can compare with it.
    const QChar k = ke->key() == Qt::Key_Backspace ? QChar(u'\b') : t[0];
    // Other control characters, such as those of copy and undo, go to the field unchecked.
    if (k.unicode() < 32 && k != u'\b')
        return false;
    TVerdictCle v;
    if (ed == edJourVar) {
        // Two digits at most and no leading 0, so the days stay between 1 and 99.
        if (k == u'\b')
            return false;
        if (!k.isDigit() || ed->text().size() >= 2 || (ed->text().isEmpty() && k == u'0'))
            return true;
        return false;
    }
    if (ed == edOrig) {
        if (CarsRefusesOrig.contains(k))
            return true;
        activeEnreg();
        return false;
    }
    // These fields take what is typed; their text goes to the visit through lieTexte.
    if (ed == edPosCire || ed == edNGreff || ed == edNaccept)
        return false;
    // The temperature is the one checked field where a sign belongs to the value; elsewhere the
    // two keys act on the window.
    if (ed != edTemp && (k == u'+' || k == u'-'))
        return TouchePlusMoins(k);
    if (ed->property("decim").toBool()) {
        v = FiltreCleDecimal(ed->text(), ed->cursorPosition(), k);
    } else if (ed == edNum) {
        v = FiltreCleNombre(ed->text(), k, 1, 65534);
        if (!(k == u'\b' || k.isDigit()))
            v = {};
    } else {
        // Only the low byte of Tag reaches the filter: 0x120 passes 0x20, and 0x100 passes 0.
        v = FiltreCleEntier(ed->text(), k, ed->property("Tag").toInt() & 0xFF);
    }
    if (v.horsLimites) {
        // A value out of range is replaced by the text the filter gives back, with the cursor put
        // at its end.
        ed->setText(v.texte);
        ed->setCursorPosition(int(v.texte.size()));
        return true;
    }
    if (!v.passe())
        return true;
    activeEnreg();
    // The filter may answer with another character than the one typed; that one is inserted and
    // the original key swallowed.
    if (v.cle != k) {
        ed->insert(QString(v.cle));
        return true;
    }
    return false;
}
