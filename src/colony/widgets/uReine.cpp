/*
 * Edits the record of one hive's queen. Go() settles unsaved input, then Ouvre() has
 * remplitDepuis() read the hive and fill the controls. Changes by the user pass through modifie(),
 * which marks the form unsaved, while rgRnStateClick() and changer() refresh what the state shows.
 * Saisie() gathers the controls, and enregistre() validates them before it writes to the hive.
 * Three flags steer this: m_nonSauve for input not stored, m_remplissage while the program fills
 * controls, and m_placeholder while the comment pane holds its guide text.
 */
#include "uReine.h"

#include "MoisJour.h"
#include "RadioGroup.h"
#include "uApiBox.h"
#include "uCouleurs.h"
#include "uRacesReine.h"
#include "uReglages.h"
#include "uRenTransModele.h"
#include "uRucherOutils.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"
#include "uRuchesForm.h"
#include "uPlaceFenetre.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QTextCursor>
#include <QtGui/QPainterPath>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The two captions of bValider: etatSauve() sets the first, modifie() the second, so the button
// tells whether a click will write anything.
const QString Fermer = QStringLiteral("   Fermer");
const QString ValiderFermer = QStringLiteral("Valider/Fermer");

QString questionSauver(const QString &ruche)
{
    return QStringLiteral("Sauver les modifications sur la reine de ") + ruche + QStringLiteral(" ?");
}

// Zero stands for an unknown date throughout the form. Reading gives 0 for a control without a
// valid date, and showing turns an invalid packed date into 0, so a bad stored value never reaches
// the control.
PackedDate dateDe(TMoisJour *d) { return d->DateValide() ? d->GetDate() : 0; }
void montreDate(TMoisJour *d, PackedDate v) { d->Init(v != 0 && IsValidPackedDate(v) ? v : 0, true); }

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    return b;
}
QCheckBox *caseNommee(QWidget *parent, const char *nom, const QString &texte)
{
    auto *c = new QCheckBox(texte, parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}
QLineEdit *edition(QWidget *parent, const char *nom)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    return e;
}

// A queen seen from above, head up: the marking dot of the form lies on her thorax, the 15-pixel
// square at (16, 22).
QPixmap dessinReine()
{
    // Painted from back to front: legs, wings, abdomen, thorax, head. Moving a step changes what
    // covers what.
    QPixmap p(48, 72);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor brun(0x6B, 0x3E, 0x12), noir(0x20, 0x18, 0x10), ambre(0xD9, 0x8E, 0x1E);
    g.setPen(QPen(noir, 1.2));
    for (const int y : {26, 31, 36}) { // legs
        g.drawLine(QPointF(17, y), QPointF(6, y + 6));
        g.drawLine(QPointF(31, y), QPointF(42, y + 6));
    }
    g.setPen(QPen(QColor(0x80, 0x80, 0x90), 0.8));
    g.setBrush(QColor(0xD8, 0xE4, 0xF0, 170)); // wings, shorter than the abdomen
    g.drawEllipse(QRectF(1, 27, 20, 28));
    g.drawEllipse(QRectF(27, 27, 20, 28));
    g.setPen(QPen(noir, 1));
    QPainterPath abdomen;
    abdomen.moveTo(24, 36);
    abdomen.cubicTo(36, 38, 34, 60, 24, 71);
    abdomen.cubicTo(14, 60, 12, 38, 24, 36);
    g.setBrush(ambre);
    g.drawPath(abdomen);
    // The bands are plain rectangles 28 wide; the clip cuts them to the outline of the abdomen. It
    // has to be lifted before the thorax and the head, which lie mostly or wholly outside that
    // outline and would vanish.
    g.setClipPath(abdomen);
    g.setPen(Qt::NoPen);
    g.setBrush(brun);
    for (const int y : {44, 52, 60, 67})
        g.drawRect(QRectF(10, y, 28, 4));
    g.setClipping(false);
    g.setPen(QPen(noir, 1));
    g.setBrush(brun);
    g.drawEllipse(QRectF(15, 21, 18, 17)); // thorax
    g.setBrush(noir);
    g.drawEllipse(QRectF(18, 9, 12, 12)); // head
    g.setPen(QPen(noir, 1.2));
    g.drawLine(QPointF(21, 10), QPointF(16, 2)); // antennae
    g.drawLine(QPointF(27, 10), QPointF(32, 2));
    return p;
}

} // namespace

TReineForm::TReineForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("ReineForm"));
    auto *l = new QVBoxLayout(this);

    // The index of the item is the state: it is compared with efAvecReine, efCellule and
    // efOrpheline, so these items must keep the order of those constants.
    rgRnState = new TRadioGroup(QString(), {QStringLiteral("Avec reine"), QStringLiteral("Avec cellule royale"),
                                            QStringLiteral("Orpheline"), QStringLiteral("Bourdonneuse")},
                                this, 2);
    rgRnState->setObjectName(QStringLiteral("rgRnState"));
    cbOeufs = caseNommee(this, "cbOeufs", QStringLiteral("Avec oeufs"));
    cbVierge = caseNommee(this, "cbVierge", QStringLiteral("viierge"));
    auto *etat = new QHBoxLayout;
    etat->addWidget(rgRnState, 1);
    auto *etatCases = new QVBoxLayout;
    etatCases->addWidget(cbOeufs);
    etatCases->addWidget(cbVierge);
    etat->addLayout(etatCases);
    l->addLayout(etat);

    // The order matters: creeBoutons() puts filters on edits made by creeFiche(), and
    // connecteControles() uses the controls of all three.
    creeFiche(*l);
    creeCommentaire(*l);
    creeBoutons(*l);
    connecteControles();
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TReineForm::changeEspace);
    // Compared by identifier, so the renaming of another apiary is ignored. presentation() builds
    // the title again with the new name, and gives an empty one when the hive is gone.
    connect(&AvisEspace(), &TAvisEspace::RucherRenomme, this, [this](std::uint64_t id) {
        if (isVisible() && id == m_box.Id())
            if (const QString caption = presentation(); !caption.isEmpty())
                setWindowTitle(caption);
    });
    PlaceQuandEncadree(*this, [this] { place(); });
}

// The queen's record: race, lineage, dates, number and pedigree.
void TReineForm::creeFiche(QVBoxLayout &l)
{
    auto *g = new QGridLayout;
    // The last widget put in each row carries the ligne++, so a widget added after it would land
    // in the next row.
    int ligne = 0;
    cboxRace = new QComboBox(this);
    cboxRace->setObjectName(QStringLiteral("cboxRace"));
    // A race outside the list can be typed. Saisie() then gives the index -1 together with the
    // text.
    cboxRace->setEditable(true);
    cboxRace->addItems(ListeRaces());
    cboxFilia = new QComboBox(this);
    cboxFilia->setObjectName(QStringLiteral("cboxFilia"));
    cboxFilia->addItems(ListeFiliations());
    g->addWidget(new QLabel(QStringLiteral("Race"), this), ligne, 0);
    g->addWidget(cboxRace, ligne, 1);
    g->addWidget(new QLabel(QStringLiteral("Filiation"), this), ligne, 2);
    g->addWidget(cboxFilia, ligne++, 3);

    edSouche = edition(this, "edSouche");
    bSouche = bouton(this, "bSouche", QStringLiteral("<"));
    edMere = edition(this, "edMere");
    edAncetre = edition(this, "edAncetre");
    g->addWidget(new QLabel(QStringLiteral("Ruche souche"), this), ligne, 0);
    auto *souche = new QHBoxLayout;
    souche->addWidget(edSouche);
    souche->addWidget(bSouche);
    g->addLayout(souche, ligne, 1);
    g->addWidget(new QLabel(QStringLiteral("Souche numérotée"), this), ligne, 2);
    g->addWidget(edMere, ligne++, 3);
    g->addWidget(new QLabel(QStringLiteral("Souche ancètre"), this), ligne, 2);
    g->addWidget(edAncetre, ligne++, 3);

    dtNaiss = new TMoisJour(this);
    dtNaiss->setObjectName(QStringLiteral("dtNaiss"));
    dtNaiss->setCaption(QStringLiteral(" Date de naissance "));
    dtMarq = new TMoisJour(this);
    dtMarq->setObjectName(QStringLiteral("dtMarq"));
    dtMarq->setCaption(QStringLiteral(" Date de marquage "));
    bNaissMoins = bouton(this, "bNaissMoins", QStringLiteral("-"));
    bMarqMoins = bouton(this, "bMarqMoins", QStringLiteral("-"));
    bVierge = bouton(this, "bVierge", QStringLiteral("V"));
    bVierge->setToolTip(QStringLiteral("Reine vierge marquée le jour de sa naissance"));
    g->addWidget(dtNaiss, ligne, 0, 1, 2);
    g->addWidget(bNaissMoins, ligne, 2);
    g->addWidget(bVierge, ligne++, 3);
    g->addWidget(dtMarq, ligne, 0, 1, 2);
    g->addWidget(bMarqMoins, ligne, 2);
    // The queen beside her marking date, the dot of its colour on her thorax.
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    // bmp stays without a dot; dessineImage() paints on a copy of it.
    bmp = dessinReine();
    img->setFixedSize(bmp.size());
    g->addWidget(img, ligne++, 3, Qt::AlignCenter);
    cbAnticiper = caseNommee(this, "cbAnticiper", QStringLiteral("Anticiper"));
    cbBlanc = caseNommee(this, "cbBlanc", QStringLiteral("Toujours marquer les reines en blanc"));
    g->addWidget(cbAnticiper, ligne, 0);
    g->addWidget(cbBlanc, ligne++, 1, 1, 3);

    lbNum = new QLabel(QStringLiteral("Numéro"), this);
    edNum = edition(this, "edNum");
    bChercher = bouton(this, "bChercher", QStringLiteral("Chercher\ndans les visites"));
    lbLignee = new QLabel(QStringLiteral("?-?-?"), this);
    lbLignee->setObjectName(QStringLiteral("lbLignee"));
    g->addWidget(lbNum, ligne, 0);
    g->addWidget(edNum, ligne, 1);
    g->addWidget(lbLignee, ligne, 2);
    g->addWidget(bChercher, ligne++, 3);
    lbPedigree = new QLabel(QStringLiteral("Pedigree"), this);
    edPedigree = edition(this, "edPedigree");
    g->addWidget(lbPedigree, ligne, 0);
    g->addWidget(edPedigree, ligne++, 1, 1, 3);
    l.addLayout(g);
}

// The comment pane with its menu of sample phrases.
void TReineForm::creeCommentaire(QVBoxLayout &l)
{
    lbCommentaire = new QLabel(QStringLiteral("Commentaires"), this);
    Re = new QTextEdit(this);
    Re->setObjectName(QStringLiteral("Re"));
    // The comment is stored as plain text, so pasted formatting is refused from the start.
    Re->setAcceptRichText(false);
    // Keys arrive at the edit and mouse events at its viewport, hence two filters. Tracking makes
    // the pointer count even with no button pressed.
    Re->installEventFilter(this);
    Re->viewport()->installEventFilter(this);
    Re->viewport()->setMouseTracking(true);
    Re->setContextMenuPolicy(Qt::CustomContextMenu);
    puRe = new QMenu(this);
    puRe->setObjectName(QStringLiteral("puRe"));
    const struct {
        const char *titre;
        std::initializer_list<const char *> phrases;
    } exemples[] = {
        {"Source", {"Achetée à", "Issue de la ruche", "Issue d'un remèrage naturel", "Issue d'un essaim naturel"}},
        {"Comportement", {"Passe les grilles à reine", "N'a jamais été vue"}},
        {"Encagement", {"Encagée le ", "Libérée le "}},
        {"Aspect", {"Marquée plusieurs fois", "Petite", "Grosse"}},
    };
    for (const auto &groupe : exemples) {
        QMenu *m = puRe->addMenu(QString::fromUtf8(groupe.titre));
        for (const char *p : groupe.phrases) {
            // The action captures its own copy of the phrase, because the table ends with this
            // method while the menu lives on.
            const QString phrase = QString::fromUtf8(p);
            m->addAction(phrase, this, [this, phrase] { AjouteExemple(phrase); });
        }
    }
    connect(Re, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { puRe->popup(Re->mapToGlobal(p)); });
    l.addWidget(lbCommentaire);
    l.addWidget(Re, 1);
}

void TReineForm::creeBoutons(QVBoxLayout &l)
{
    auto *boutons = new QHBoxLayout;
    bInit = bouton(this, "bInit", QStringLiteral("Effacer"));
    bVendre = bouton(this, "bVendre", QStringLiteral("Vendre"));
    bAnnuler = bouton(this, "bAnnuler", QStringLiteral("Annuler"));
    bValider = bouton(this, "bValider", Fermer);
    for (QPushButton *b : {bInit, bVendre, bAnnuler, bValider})
        boutons->addWidget(b);
    l.addLayout(boutons);
    // The number edits leave '+' and '-' to the window, the comment and the pedigree keep them.
    for (QLineEdit *e : {edSouche, edMere, edAncetre, edNum})
        e->installEventFilter(this);
}

// Each control's change marks the form modified; the buttons run their handlers.
void TReineForm::connecteControles()
{
    // The enabled and visible controls are settled first; modifie() then does nothing if the
    // program made the change during a fill.
    connect(rgRnState, &TRadioGroup::OnClick, this, [this](int) {
        rgRnStateClick();
        modifie();
    });
    // toggled also fires when remplit() sets a box. m_remplissage keeps such a change from marking
    // the form unsaved.
    for (QCheckBox *c : {cbOeufs, cbVierge, cbAnticiper, cbBlanc})
        connect(c, &QCheckBox::toggled, this, [this] {
            changer(false);
            modifie();
        });
    for (QComboBox *c : {cboxRace, cboxFilia})
        connect(c, &QComboBox::currentTextChanged, this, [this] { modifie(); });
    // textEdited comes from typing alone, not from setText(). Code that fills one of these edits
    // for the user must therefore call modifie() itself, as bSouche and bChercher do.
    for (QLineEdit *e : {edSouche, edMere, edAncetre, edNum, edPedigree})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // Handed to the validation as numeroTape, which tells a number entered here from one
            // merely loaded.
            if (e == edNum)
                m_numChanged = true;
            lbLignee->setText(SetAncLab(edAncetre->text(), edMere->text(), edNum->text()));
            modifie();
        });
    // The mother-hive edit takes the hive-name keys only.
    connect(edSouche, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Rewritten only if a character was refused, since setText() sends the cursor to the end.
        // It emits no textEdited, so this handler does not call itself.
        QString filtre;
        for (QChar c : t)
            if (CleNomRuche(c))
                filtre += c;
        if (filtre != t)
            edSouche->setText(filtre);
    });
    // A change of the birth date passes true to changer(), which then puts the queen's age in the
    // title; the marking date passes false.
    for (TMoisJour *d : {dtNaiss, dtMarq})
        connect(d, &TMoisJour::OnChange, this, [this, d] {
            changer(d == dtNaiss);
            modifie();
        });
    // The guide text is no input. Removing it is covered by m_remplissage instead, as
    // m_placeholder is already false by then.
    connect(Re, &QTextEdit::textChanged, this, [this] {
        if (!m_placeholder)
            modifie();
    });
    // The question appears only if there is a marking date to lose. That date goes on a plain No;
    // closing the question keeps it.
    connect(bNaissMoins, &QPushButton::clicked, this, [this] {
        montreDate(dtNaiss, 0);
        if (dateDe(dtMarq) != 0
            && InfoBox(QStringLiteral("La date de naissance sera marquée \"inconnue\"\r\rConserver la date de marquage ?"), ibOuiNon)
                   == mrNon)
            montreDate(dtMarq, 0);
        changer(false);
        modifie();
    });
    connect(bMarqMoins, &QPushButton::clicked, this, [this] {
        montreDate(dtMarq, 0);
        changer(false);
        modifie();
    });
    // Copies the birth date to the marking date; with no birth date the click changes nothing.
    connect(bVierge, &QPushButton::clicked, this, [this] {
        if (const PackedDate n = dateDe(dtNaiss)) {
            montreDate(dtMarq, n);
            changer(false);
            modifie();
        }
    });
    connect(bSouche, &QPushButton::clicked, this, [this] {
        // An empty answer or "_" leaves the edit as it was. Otherwise the part before the first
        // comma is taken: "A3,B7" gives A3.
        const QString r = RucheForm().get(QLatin1Char('X'), m_box.get(), m_f.get(), QString(), QString(), true);
        if (r != QLatin1String("_") && !r.isEmpty()) {
            edSouche->setText(r.section(u',', 0, 0));
            modifie();
        }
    });
    connect(bChercher, &QPushButton::clicked, this, [this] { bChercherClick(); });
    connect(bValider, &QPushButton::clicked, this, [this] { bValiderClick(); });
    connect(bAnnuler, &QPushButton::clicked, this, [this] { bAnnulerClick(); });
    connect(bInit, &QPushButton::clicked, this, [this] { bInitClick(); });
    connect(bVendre, &QPushButton::clicked, this, [this] { bVendreClick(); });
}

TReineForm::~TReineForm() = default;

bool TReineForm::Go(TOBox &box, TFigure &f, bool valider)
{
    TraceStep("28000");
    // Asked even when the form is reopened on the same hive, because opening fills the controls
    // again. Non lets that fill replace the input; with the hive gone there is nothing to save it
    // to, so no question is put.
    if (isVisible() && m_nonSauve) {
        if (TFigure *avant = m_f.get()) {
            const std::uint8_t rep = InfoBox(questionSauver(avant->NomR), ibOuiNon);
            // Refused, or the question closed: what was typed stays on its own hive.
            if (rep == mrFerme || (rep == mrOui && !enregistre()))
                return false;
        }
    }
    Ouvre(box, f, valider);
    return true;
}

void TReineForm::Ouvre(TOBox &box, TFigure &f, bool valider)
{
    // Filled while still hidden on a first opening, so the form appears with the size its state
    // needs.
    remplitDepuis(box, f, valider);
    if (!isVisible())
        show(); // placed as it shows, and again once framed
    raise();
}

void TReineForm::ajuste()
{
    // rgRnStateClick() may just have shown or hidden rows; the layout has to take that in before
    // the size is computed from it.
    if (QLayout *l = layout())
        l->activate();
    adjustSize();
    if (isVisible())
        place();
}

void TReineForm::remplitDepuis(TOBox &box, TFigure &f, bool valider)
{
    // The handles come first: remplit() ends by building the caption, which needs both the hive
    // and the apiary.
    m_box = &box;
    m_f = &f;
    // A number loaded from the hive must not count as typed.
    m_numChanged = false;
    m_fermeture = false;
    const TOuvertureReine o = OuvreReine(f, Reglages.RnBlanc);
    remplit(o.saisie);
    // Resets the flags after the fill and before the two calls to modifie() below. Placed later,
    // it would wipe out the unsaved mark set for a message or asked for by valider.
    etatSauve();
    if (!o.message.isEmpty()) {
        InfoBox(o.message);
        modifie();
    }
    if (valider)
        modifie();
    ajuste();
}

void TReineForm::place()
{
    const QWidget *p = parentWidget();
    if (!p)
        return;
    // The form sits at the right, 40 pixels above the window's bottom. For a window from (0, 0) to
    // (1919, 1039) and a framed form of 600 by 500, x is 1919 - 600 + 1 = 1320 and y is 1039 - 40
    // - 500 + 1 = 500. The + 1 is there because right() and bottom() name the last pixel inside.
    const QRect principal = p->window()->frameGeometry();
    const QSize cadre = CadreFenetre(*this).size();
    // Against the window's right edge: the plan's hives, laid from the left, stay in sight; a
    // form taller than the window keeps its top in it.
    PlaceCadre(*this,
               QPoint(std::max(principal.left(), principal.right() - cadre.width() + 1),
                      std::max(principal.top(), principal.bottom() - 40 - cadre.height() + 1)),
               ZoneEcran(*this));
}

void TReineForm::changeEspace(const TChangeEspace &c)
{
    // A hidden form has nothing to update: the next Ouvre() gives it new handles and fills it
    // afresh.
    if (!isVisible() || !c.Concerne(m_f))
        return;
    // Both names are taken now, for the message shown after the form has closed; the hive's comes
    // from the handle, as the hive itself may be gone.
    const QString nom = m_f.Nom();
    TOBox *box = m_box.get();
    const QString rucher = box ? box->Nom : QString();
    if (c.Genre == TGenreChange::Renommee) {
        // The caption names the hive anew; what was typed stays.
        if (const QString caption = presentation(); !caption.isEmpty())
            setWindowTitle(caption);
        return;
    }
    // A closed apiary counts as a lost hive whatever the handle still gives.
    TFigure *f = c.Genre == TGenreChange::Fermee ? nullptr : m_f.get();
    if (f && box) {
        // An undo rebuilt the hive: what was typed stays, what was shown is read again.
        if (!m_nonSauve)
            remplitDepuis(*box, *f, false);
        return;
    }
    // Worked out before etatSauve(), which clears both flags. After a Non in QuestionQuitter() the
    // user knows the input is dropped, so no warning follows.
    const bool perdu = m_nonSauve && !m_abandonne;
    etatSauve();
    ferme();
    if (perdu)
        InfoBox(QStringLiteral("La ruche ") + nom + QStringLiteral(" n'est plus dans le rucher \"") + rucher
                    + QStringLiteral("\".\rLes modifications sur sa reine ne sont pas enregistrées."),
                ibAvertissement);
}

bool TReineForm::QuestionQuitter()
{
    TFigure *f = m_f.get();
    if (!isVisible() || !m_nonSauve || !f)
        return true;
    switch (InfoBox(questionSauver(f->NomR), ibOuiNonAnnuler)) {
    case mrOui:
        // True here also means that the form has closed; a refused validation gives false and
        // leaves it open.
        return bValiderClick();
    case mrNon:
        // The form stays open and still unsaved. The flag only silences the warning of
        // changeEspace(), and the next edit takes it back in modifie().
        m_abandonne = true;
        return true;
    default:
        return false;
    }
}

void TReineForm::remplit(const TSaisieReine &s)
{
    // Setting the controls fires their change signals; until this is cleared modifie() ignores
    // them.
    m_remplissage = true;
    rgRnState->setItemIndex(s.etat);
    cbOeufs->setChecked(s.avecOeufs);
    cbVierge->setChecked(s.vierge);
    cbAnticiper->setChecked(s.anticiper);
    cbBlanc->setChecked(s.blanc);
    if (s.race >= 0)
        cboxRace->setCurrentIndex(s.race);
    else {
        // The index goes first, because choosing none empties the edit line and would erase the
        // race's text.
        cboxRace->setCurrentIndex(-1);
        cboxRace->setEditText(s.raceTexte);
    }
    cboxFilia->setCurrentIndex(s.filiation);
    edSouche->setText(s.souche);
    edMere->setText(s.numMere);
    edAncetre->setText(s.numAncetre);
    edNum->setText(s.numero);
    montreDate(dtNaiss, s.naissance);
    montreDate(dtMarq, s.marquage);
    // A comment made of blanks alone counts as none and gives way to the guide text.
    if (s.commentaire.trimmed().isEmpty())
        placeholder();
    else {
        m_placeholder = false;
        Re->setPlainText(s.commentaire);
    }
    edPedigree->setText(s.pedigree);
    // Set here because the edits filled above emit no textEdited, the signal that normally
    // refreshes this label.
    lbLignee->setText(SetAncLab(s.numAncetre, s.numMere, s.numero));
    m_remplissage = false;
    // Called outright, so controls, title and picture fit the hive even if its state is the one
    // already selected.
    rgRnStateClick();
}

void TReineForm::placeholder()
{
    // Set before the pane is touched, so the changes below are not taken for input; Saisie()
    // returns an empty comment as long as it holds.
    m_placeholder = true;
    Re->clear();
    Re->setTextColor(BgrToColor(0x0070E0));
    Re->append(QString::fromUtf16(PlaceholderCommentaire));
    Re->setTextColor(BgrToColor(0x008000));
    Re->append(QStringLiteral("Clic droit pour exemples"));
    Re->setTextColor(QColor(Qt::black));
}

void TReineForm::AjouteExemple(const QString &texte)
{
    if (m_placeholder) {
        m_placeholder = false;
        // The earlier value is put back rather than false, in case a fill is under way. Removing
        // the guide text marks nothing; appending the phrase does, through textChanged.
        const bool remplissage = m_remplissage;
        m_remplissage = true;
        Re->clear();
        m_remplissage = remplissage;
    }
    // A phrase already present anywhere in the comment is not added again: with "Petite." there,
    // choosing "Petite" changes nothing.
    if (Re->toPlainText().contains(texte))
        return;
    Re->moveCursor(QTextCursor::End);
    Re->setTextColor(BgrToColor(0x008000));
    Re->append(texte + u'.');
    Re->setTextColor(QColor(Qt::black));
    Re->moveCursor(QTextCursor::End);
    Re->ensureCursorVisible();
}

bool TReineForm::ToucheFenetre(QChar c)
{
    if (c != u'+' && c != u'-')
        return false;
    if (Reglages.ScaledVisit) {
        const int ecran = screen() ? screen()->geometry().height() : 600;
        if (c == u'+' && height() < 2 * ecran)
            resize(size() * 1.1);
        else if (c == u'-' && height() >= ecran)
            resize(size() * 0.9);
        // The key is used up even if the size did not change, so no control receives it as text.
        return true;
    }
    // The old platform's transparency value: 255 opaque, never below 100.
    const int alpha = int(std::lround(windowOpacity() * 255));
    // '+' makes the window more transparent and '-' less, in steps of 10: 255 becomes 245, while
    // 105 would become 95 and is held at 100, an opacity of about 0.39.
    setWindowOpacity(std::clamp(alpha + (c == u'+' ? -10 : 10), 100, 255) / 255.0);
    return true;
}

void TReineForm::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Grown by the lines a state shows: its bottom stays where it was placed.
    if (isVisible())
        place();
}

// Receives the keys that no child accepted. The filtered edits would take '+' and '-' themselves,
// so eventFilter() asks ToucheFenetre() before they do.
void TReineForm::keyPressEvent(QKeyEvent *e)
{
    if (e->text().size() == 1 && ToucheFenetre(e->text().at(0)))
        return;
    QDialog::keyPressEvent(e);
}

bool TReineForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(o)) {
        const QString t = static_cast<QKeyEvent *>(e)->text();
        // True withholds the key from the edit; with false it is typed as usual.
        return t.size() == 1 && ToucheFenetre(t.at(0));
    }
    // The placeholder goes as soon as the pointer or a key reaches the pane.
    if (m_placeholder && (o == Re || o == Re->viewport())
        && (e->type() == QEvent::MouseMove || e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)) {
        // Emptied, it holds nothing the user wrote: the form stays as saved as it was.
        m_placeholder = false;
        // With m_placeholder already false, clearing the pane would otherwise mark the form
        // unsaved. The event itself then goes on to the pane, so a first key is typed into empty
        // text.
        const bool remplissage = m_remplissage;
        m_remplissage = true;
        Re->clear();
        m_remplissage = remplissage;
    }
    return QDialog::eventFilter(o, e);
}

TSaisieReine TReineForm::Saisie() const
{
    TSaisieReine s;
    s.etat = rgRnState->ItemIndex();
    s.avecOeufs = cbOeufs->isChecked();
    s.vierge = cbVierge->isChecked();
    s.anticiper = cbAnticiper->isChecked();
    s.blanc = cbBlanc->isChecked();
    const QString race = cboxRace->currentText();
    // Looked up by text and not by current index: a race typed exactly as in the list gets its
    // index, another one -1. An empty box counts as the first entry.
    s.race = ListeRaces().indexOf(race);
    if (race.isEmpty())
        s.race = 0;
    s.raceTexte = race;
    // No selection is -1 in the combo box and is stored as the first filiation.
    s.filiation = std::max(0, cboxFilia->currentIndex());
    s.souche = edSouche->text();
    s.numMere = edMere->text();
    s.numAncetre = edAncetre->text();
    s.numero = edNum->text();
    s.numeroTape = m_numChanged;
    s.naissance = dateDe(dtNaiss);
    s.marquage = dateDe(dtMarq);
    s.commentaire = m_placeholder ? QString() : Re->toPlainText();
    s.pedigree = edPedigree->text();
    return s;
}

void TReineForm::modifie()
{
    if (m_remplissage)
        return;
    // Comes before the early return: input changed after a Non is again input whose loss must be
    // announced.
    m_abandonne = false;
    if (m_nonSauve)
        return;
    m_nonSauve = true;
    bValider->setText(ValiderFermer);
    bAnnuler->setEnabled(true);
}

// Writes nothing to the hive. It serves after a save and also when input is dropped on purpose, so
// a caller that wants the input stored must do that first.
void TReineForm::etatSauve()
{
    m_nonSauve = false;
    m_abandonne = false;
    bValider->setText(Fermer);
    bAnnuler->setEnabled(false);
}

void TReineForm::rgRnStateClick()
{
    // With a queen both groups are enabled; with a royal cell the lineage alone, since it can
    // already be known; an orphan hive has just the eggs box. The number, comment and pedigree
    // rows are hidden without a queen, which changes the height the form needs.
    const int etat = rgRnState->ItemIndex();
    const bool reine = etat == efAvecReine;
    const bool heredite = reine || etat == efCellule;
    for (QWidget *w : std::initializer_list<QWidget *>{cbVierge, cbAnticiper, cbBlanc, edNum, bChercher, lbLignee, bVendre})
        w->setEnabled(reine);
    for (QWidget *w : std::initializer_list<QWidget *>{cboxRace, cboxFilia, edMere, edAncetre, edSouche, bSouche})
        w->setEnabled(heredite);
    cbOeufs->setEnabled(etat == efOrpheline);
    for (QWidget *w : std::initializer_list<QWidget *>{Re, lbCommentaire, edNum, lbNum, edPedigree, lbPedigree, lbLignee})
        w->setVisible(reine);
    if (const QString caption = presentation(); !caption.isEmpty())
        setWindowTitle(caption);
}

// Besides returning the caption it recolours the panel, renames the birth date and redraws the
// picture. Setting the title is left to the caller, and an empty result means the hive or the
// apiary is gone.
QString TReineForm::presentation()
{
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!f || !box)
        return QString();
    const int etat = rgRnState->ItemIndex();
    const TPresentationReine p = PresentationReine(etat, cbVierge->isChecked(), cbOeufs->isChecked(), box->Nom, f->NomR);
    dtNaiss->setCaption(p.titreNaissance);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrToColor(p.couleur));
    setAutoFillBackground(true);
    setPalette(pal);
    // The index must be ready before the picture is drawn, as dessineImage() takes the dot's
    // colour from it.
    idCol = IdCouleurPoint(dateDe(dtNaiss), dateDe(dtMarq), cbAnticiper->isChecked(), cbBlanc->isChecked());
    dessineImage(etat == efAvecReine ? std::nullopt : std::optional<std::uint32_t>(p.couleur));
    return p.caption;
}

void TReineForm::changer(bool naissance)
{
    // The caption follows the state; a new birth date tells the age until the state changes.
    presentation();
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (naissance && f && box)
        if (const PackedDate n = dateDe(dtNaiss))
            setWindowTitle(CaptionAge(box->Nom, f->NomR, n));
}

void TReineForm::dessineImage(std::optional<std::uint32_t> couverture)
{
    // Painting detaches this copy from bmp, so the dot of an earlier colour never stays behind. An
    // index outside CouleursReine draws no dot.
    QPixmap p = bmp;
    QPainter g(&p);
    if (couverture) // no laying queen: the picture disappears into the panel
        g.fillRect(p.rect(), BgrToColor(*couverture));
    else if (idCol >= 0 && idCol < int(CouleursReine.size())) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(BgrToColor(CouleursReine[std::size_t(idCol)]));
        g.drawEllipse(QRect(16, 22, 15, 15));
    }
    // The painter has to let go of the pixmap before the label receives it.
    g.end();
    img->setPixmap(p);
}

bool TReineForm::bValiderClick()
{
    TraceStep("28106");
    if (!m_f.get() || !m_box.get())
        return false;
    // With nothing unsaved the button just closes: no validation runs and no edition is opened.
    if (!m_nonSauve) {
        ferme();
        return true;
    }
    if (!enregistre())
        return false;
    ferme();
    return true;
}

bool TReineForm::enregistre()
{
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f)
        return false;
    const TValidationReine v = ValideReine(*f, Saisie(), IndexNumeros ? IndexNumeros() : QString());
    // Shown before the verdict is looked at, so a refused input gives its status as well.
    if (!v.statut.isEmpty())
        m_espace.Status(v.statut);
    if (!v.ok) {
        InfoBox(v.erreur, ibErreur);
        return false;
    }
    // Opened before the hive is changed and validated after, so that it encloses the whole write.
    // A refusal above returns before any edition exists.
    TEdition edition = m_espace.Edition(*box, TChamp::Reine, f);
    AppliqueReine(*f, v);
    edition.Valide();
    m_espace.RedessineRuche(*f);
    m_espace.Differe(1);
    etatSauve();
    return true;
}

void TReineForm::bVendreClick()
{
    TraceStep("28107");
    if (!m_f.get() || !m_box.get())
        return;
    // What was typed is stored first: a refused validation sells nothing.
    if (m_nonSauve && !enregistre())
        return;
    // Read again, as the save may have run in between. From here an answer other than Oui cancels
    // the sale, but input already stored stays stored.
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f || InfoBox(f->NomR + QStringLiteral(" sera orpheline.\r\rContinuer ?"), ibOuiNon) != mrOui)
        return;
    // Taken from the edit before the sale, because the refill at the end overwrites it.
    const QString pedigree = edPedigree->text().trimmed();
    TEdition edition = m_espace.Edition(*box, TChamp::Reine, f);
    VendReine(*f, pedigree, TodayPacked());
    edition.Valide();
    m_espace.RedessineRuche(*f);
    m_espace.Differe(1);
    // Refilled where it stands: the record of queens sold the sale opened stays in front.
    remplitDepuis(*box, *f, false);
}

void TReineForm::bAnnulerClick()
{
    // Drops the input without a question; cleared first, the unsaved mark is gone by the time the
    // form closes.
    etatSauve();
    ferme();
}

void TReineForm::bInitClick()
{
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!f || !box)
        return;
    if (InfoBox(QStringLiteral("Toutes les données de cette reine seront\rsupprimées de façon irréversible\r\rContinuer ?"), ibOuiNon)
        != mrOui)
        return;
    // Erases what the hive holds, whether or not the form has unsaved input; the refill then
    // replaces that input and leaves the form saved.
    TEdition edition = m_espace.Edition(*box, TChamp::Reine, f);
    EffaceReine(*f);
    edition.Valide();
    m_espace.RedessineRuche(*f);
    m_espace.Differe(1);
    remplitDepuis(*box, *f, false);
}

void TReineForm::bChercherClick()
{
    TFigure *f = m_f.get();
    if (!f)
        return;
    const PackedDate marq = dateDe(dtMarq);
    const PackedDate naiss = dateDe(dtNaiss);
    // The search is told whether the number is missing and which dates are already there. An empty
    // message means there is nothing to report, and the form is left untouched.
    const TTrouvailles t = ChercheHistorique(f->Visits, f->NomR, edNum->text().trimmed().isEmpty(), marq != 0, naiss != 0);
    if (t.message.isEmpty())
        return;
    // A value of 0 was not found and leaves its control alone. What was found goes into the
    // controls only, and reaches the hive when the form is validated.
    if (t.marquage)
        montreDate(dtMarq, t.marquage);
    if (t.naissance)
        montreDate(dtNaiss, t.naissance);
    if (t.numero) {
        edNum->setText(QString::number(t.numero));
        // setText() does not count as typing, so the number is marked as entered by hand here.
        m_numChanged = true;
    }
    changer(t.naissance != 0);
    modifie();
    InfoBox(t.message);
}

void TReineForm::ferme()
{
    // Keeps reject() from asking about input while the form is closing by its own decision. It is
    // cleared at the end, ready for the next opening.
    m_fermeture = true;
    if (isVisible())
        done(QDialog::Accepted);
    montreDate(dtNaiss, 0);
    montreDate(dtMarq, 0);
    m_fermeture = false;
}

void TReineForm::reject()
{
    // Esc and the frame's button both come here (a dialog closes without its close event):
    // unsaved, the question of a reopening.
    if (!m_fermeture && m_nonSauve && m_f.get()) {
        const std::uint8_t rep = InfoBox(questionSauver(m_f->NomR), ibOuiNon);
        if (rep == mrOui) {
            bValiderClick(); // closes the form, or leaves it open on a refusal
            return;
        }
        if (rep == mrFerme)
            return; // the form stays open with what was typed
        // Reached on Non: the input is given up, and the buttons return to their saved state
        // before the form hides.
        etatSauve();
    }
    QDialog::reject();
}
