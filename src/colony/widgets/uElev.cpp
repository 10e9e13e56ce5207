/*
 * Plans a queen-rearing cycle for one hive from its larva transfer date, showing the phase of a
 * chosen day and a calendar built from a model file. Go reads the stored cycle into the controls,
 * Autoriser switches between a started and a stopped cycle, and bValidClick and bSupprimerClick
 * write to the hive. The first validation, or opening on a dated cycle, also offers to enter the
 * cycle into a visit; accepting to complete it sets m_visite, on which the callers close the
 * planner and hand the visit on. The hive and apiary handles are resolved again after each
 * question, as either may vanish while it waits.
 */
#include "uElev.h"

#include "uApiHote.h"
#include "MoisJour.h"
#include "RadioGroup.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uBoutons.h"
#include "uCouleurs.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

const QString Placeholder = QStringLiteral("Cette zône recevra des exemples de calendriers.");

// The stages of the cycle day by day, laid out so that a pointer at column X is day
// Incub x 0.0035 x X: egg, larva, prepupa, nymph, then the emergence.
QPixmap dessinCycle(int incub)
{
    // Pixels per day, the inverse of the pointer's scale. For 16 days it is 1 / 0.056 = 17.86, and
    // the picture is ceil(17.5 * 17.86) = 313 pixels wide.
    const double parJour = 1.0 / (incub * 0.0035);
    const int largeur = int(std::ceil((incub + 1.5) * parJour));
    QPixmap p(largeur, 40);
    p.fill(Qt::white);
    QPainter g(&p);
    QFont police = g.font();
    police.setPixelSize(10);
    g.setFont(police);
    for (int jour = 1; jour <= incub + 1; ++jour) {
        const int stade = StadeDuJour(jour, incub);
        // The limits are tested in rising order and the first match wins, so a new stage must be
        // inserted at its place in the chain.
        const QColor couleur = stade <= 3    ? QColor(0xFF, 0xF4, 0xB0)  // egg
                               : stade <= 8  ? QColor(0xFF, 0xE0, 0x80)  // larva
                               : stade <= 11 ? QColor(0xF0, 0xB0, 0x60)  // prepupa
                               : stade <= 15 ? QColor(0xC0, 0x80, 0x40)  // nymph
                                             : QColor(0xD0, 0x40, 0x30); // emergence
        // Each box is centred on its day, so that rounding the pointer's position gives the day
        // drawn there. With 16 days, day 4 runs from 62.5 to 80.4: x = 63 gives 3.53 and x = 80
        // gives 4.48, both rounded to 4.
        const QRectF r((jour - 0.5) * parJour, 4, parJour, 24);
        g.fillRect(r, couleur);
        g.setPen(QColor(0x60, 0x40, 0x20));
        g.drawRect(r);
        g.drawText(QRectF(r.left(), 28, r.width(), 12), Qt::AlignCenter, QString::number(jour));
    }
    g.end();
    return p;
}

QLabel *etiquette(QWidget *parent, const char *nom)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nom));
    return l;
}

QString jourEtDate(PackedDate d) { return WeekdayName(d, 2) + PackedDateToText(d, 1); }

// Init gives the control its generic caption back: the planner's goes on again.
const QString TitreDate = QStringLiteral("Date de transfert des larves");

} // namespace

TElevForm::TElevForm(TEspaceVisite &espace, QWidget *parent) : QDialog(parent), m_espace(espace)
{
    setObjectName(QStringLiteral("ElevForm"));
    auto *l = new QVBoxLayout(this);

    auto *haut = new QGridLayout;
    dtDate = new TMoisJour(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setCaption(TitreDate);
    cbIncub = new QCheckBox(QStringLiteral("Utiliser un incubateur"), this);
    cbIncub->setObjectName(QStringLiteral("cbIncub"));
    cbConserve = new QCheckBox(QStringLiteral("Ruche éleveuse conservant sa reine"), this);
    cbConserve->setObjectName(QStringLiteral("cbConserve"));
    rgBut = new TRadioGroup(QStringLiteral(" Objectif principal de l'élevage "), ObjectifsElevage(), this);
    rgBut->setObjectName(QStringLiteral("rgBut"));
    haut->addWidget(dtDate, 0, 0, 2, 1);
    haut->addWidget(cbIncub, 0, 1);
    haut->addWidget(cbConserve, 1, 1);
    haut->addWidget(rgBut, 0, 2, 2, 1);
    l->addLayout(haut);

    lbDuree = etiquette(this, "lbDuree");
    lbCycle = etiquette(this, "lbCycle");
    // Without tracking, move events would arrive only while a mouse button is held, and hovering
    // would not move the slider.
    lbCycle->setMouseTracking(true);
    lbCycle->installEventFilter(this);
    lbCycle->setMinimumHeight(40);
    imgMethode = etiquette(this, "imgMethode");
    imgMethode->hide();
    tb = new QSlider(Qt::Horizontal, this);
    tb->setObjectName(QStringLiteral("tb"));
    lbJour = etiquette(this, "lbJour");
    lbPhase = etiquette(this, "lbPhase");
    lbAFaire = etiquette(this, "lbAFaire");
    lbAFaire->setWordWrap(true);
    for (QWidget *w : std::initializer_list<QWidget *>{lbDuree, imgMethode, lbCycle, tb, lbJour, lbPhase, lbAFaire})
        l->addWidget(w);

    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(Re, 1);

    lbEtat = etiquette(this, "lbEtat");
    l->addWidget(lbEtat);

    auto *b = new QHBoxLayout;
    bDemarrer = BoutonDeRangee(this, b, "bDemarrer", QStringLiteral("Démarrer"));
    bValid = BoutonDeRangee(this, b, "bValid", QStringLiteral("Valider"));
    bSupprimer = BoutonDeRangee(this, b, "bSupprimer", QStringLiteral("Supprimer"));
    bAgrandir = BoutonDeRangee(this, b, "bAgrandir", QStringLiteral("Agrandir"));
    bAide = BoutonDeRangee(this, b, "bAide", QStringLiteral("Aide"));
    bFermer = BoutonDeRangee(this, b, "bFermer", QStringLiteral("Fermer"));
    l->addLayout(b);
    resize(640, 600);

    puRe = new QMenu(this);
    puRe->setObjectName(QStringLiteral("puRe"));
    QAction *copier = puRe->addAction(QStringLiteral("&Copier"), this,
                                      [this] { QGuiApplication::clipboard()->setText(Re->GetText()); });
    QAction *imprimer = puRe->addAction(QStringLiteral("&Imprimer"), this,
                                        [this] { Re->Exporter(3, QApplication::applicationName()); });
    QMenu *modele = puRe->addMenu(QStringLiteral("&Modèle"));
    QAction *initialiser = modele->addAction(QStringLiteral("&Initialiser"), this, [this] { InitialiserModele(); });
    QAction *editer = modele->addAction(QStringLiteral("&Editer"), this, [this] {
        // Worked out at the click, since the model's name depends on the options chosen at that
        // moment.
        const QString nf = cheminModele(false);
        if (FileExistsMsg(nf, true))
            OuvreUrl(nf);
    });
    connect(puRe, &QMenu::aboutToShow, this, [this, copier, imprimer, initialiser, editer] {
        // The placeholder is shorter than 100 characters, so the entries stay disabled until a
        // real calendar is shown.
        const bool texte = Re->GetText().size() > 100;
        for (QAction *a : {copier, imprimer, initialiser, editer})
            a->setEnabled(texte);
    });
    connect(Re, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { puRe->popup(Re->mapToGlobal(p)); });

    connect(tb, &QSlider::valueChanged, this, [this] { tbChange(); });
    connect(dtDate, &TMoisJour::OnChange, this, [this] { valideActif(); });
    // clicked is not emitted by setChecked, so filling the boxes from Go or Autoriser writes
    // nothing. A user's click, on the other hand, saves the cycle at once if the date is valid.
    for (QCheckBox *c : {cbIncub, cbConserve})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (transfert() != 0)
                bValidClick();
        });
    connect(rgBut, &TRadioGroup::OnClick, this, [this](int) {
        // While m_remplissage is set the index comes from the code, not the user, and the calendar
        // is left alone.
        if (!m_remplissage)
            Calendrier();
    });
    connect(bDemarrer, &QPushButton::clicked, this, [this] { bDemarrerClick(); });
    connect(bValid, &QPushButton::clicked, this, [this] { bValidClick(); });
    connect(bSupprimer, &QPushButton::clicked, this, [this] { bSupprimerClick(); });
    connect(bAgrandir, &QPushButton::clicked, this, [this] {
        if (const QScreen *s = screen()) {
            const QRect r = s->availableGeometry();
            setGeometry(x(), r.top(), width(), r.height() - 25);
        }
    });
    connect(bAide, &QPushButton::clicked, this, [] { AfficheAide(QStringLiteral("Elevagedereines"), QStringLiteral("doc"), 0); });
    connect(bFermer, &QPushButton::clicked, this, [this] { accept(); });
    connect(this, &QDialog::finished, this, [this] { montreDate(0); });
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TElevForm::changeEspace);
}

TElevForm::~TElevForm() = default;

void TElevForm::montreDate(PackedDate d)
{
    dtDate->Init(d, true);
    dtDate->setCaption(TitreDate);
}

// Loads the hive's stored cycle, shows the planner and, for a dated cycle, offers the visit before
// drawing the calendar. The controls are filled under m_remplissage so that their signals do not
// rebuild the calendar halfway.
bool TElevForm::Go(TOBox &box, TFigure &f)
{
    TraceStep("20000");
    m_box = &box;
    m_f = &f;
    m_visite = 0;
    m_firstValid = true;
    m_incub = Reglages.DureeIncub;
    m_remplissage = true;
    // The range comes before the value, because a slider clamps its value to the current range.
    // The extra step beyond m_incub matches the last box of the drawn cycle.
    tb->setRange(1, m_incub + 1);
    tb->setValue(4);
    lbDuree->setText(QStringLiteral("Durée de cycle choisie: ") + QString::number(m_incub) + QStringLiteral(" jours"));
    const QString image = FindNoCase(DossierProgramme + QStringLiteral("Doc/Images/CycleReine") + QString::number(m_incub)
                                     + QStringLiteral(".jpg"));
    // The program's picture of this cycle length, else the one drawn here.
    const QPixmap cycle = QFileInfo::exists(image) ? QPixmap(image) : QPixmap();
    lbCycle->setPixmap(cycle.isNull() ? dessinCycle(m_incub) : cycle);
    cbConserve->setChecked(f.PropRuche[ppContourVert] == 1);
    setWindowTitle(QStringLiteral("Elevage de reine sur ") + f.NomR);
    const PackedDate t = retrouveDate(f);
    const bool datee = t != ElevageSansDate && t != 0 && IsValidPackedDate(t);
    // Three cases: a dated cycle fills the date and options, a cycle started without a date opens
    // the controls with an empty date, and otherwise just "Démarrer" is offered.
    if (datee || t == ElevageSansDate) {
        Autoriser(true);
        montreDate(datee ? t : 0);
        const TOptionsElevage o = LitOptions(f);
        cbIncub->setChecked(o.incubateur);
        rgBut->setItemIndex(o.objectif);
    } else {
        Autoriser(false);
    }
    // The grafting method's picture beside a dated cycle, when the program has it.
    const QPixmap methode = datee ? QPixmap(FindNoCase(DossierProgramme + QStringLiteral("Doc/Images/Greffage.jpg"))) : QPixmap();
    imgMethode->setPixmap(methode);
    imgMethode->setVisible(!methode.isNull());
    m_remplissage = false;
    // Autoriser judged the button before the stored date was shown, so it has to be judged again
    // here.
    valideActif();
    // Moving the slider above may have run tbChange with the date of the previous opening; the
    // labels start blank until the next move or validation.
    lbPhase->clear();
    lbAFaire->clear();
    lbJour->clear();
    if (!isVisible())
        show();
    raise();
    Actualiser();
    if (datee) {
        // What is stored is shown as it is: only the visit is offered.
        offreVisite(t);
        if (m_visite == 0)
            Calendrier();
    }
    if (m_visite != 0) {
        completeVisite();
        return false;
    }
    return true;
}

void TElevForm::completeVisite()
{
    // Copied before closing, so that the callback gets this opening's hive and date whatever
    // closing or the callback does to the members.
    const TRefRuche f = m_f;
    const PackedDate d = m_visite;
    close();
    // Closing can run other code, so the hive is looked up once more before it is handed on.
    if (CompleteVisite && f.get())
        CompleteVisite(f, d);
}

void TElevForm::changeEspace(const TChangeEspace &c)
{
    // A hidden planner needs no refresh, as Go reads everything again at the next opening.
    if (!isVisible() || !c.Concerne(m_f))
        return;
    if (c.Genre == TGenreChange::Fermee || !m_f.get()) {
        close();
        return;
    }
    // Rebuilt by an undo, or renamed: the state and the caption read the hive again.
    setWindowTitle(QStringLiteral("Elevage de reine sur ") + m_f->NomR);
    Actualiser();
}

// Switches the planner between a started cycle (oui) and none. "Démarrer" is enabled exactly when
// "Supprimer" is not, and the stopped state also resets the options, the date and the calendar
// pane.
void TElevForm::Autoriser(bool oui)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dtDate, cbIncub, cbConserve, tb, lbCycle, rgBut})
        w->setVisible(oui);
    // Only hidden here: whether the picture appears is decided by Go, which knows if the cycle is
    // dated.
    if (!oui)
        imgMethode->hide();
    bDemarrer->setEnabled(!oui);
    bSupprimer->setEnabled(oui);
    bValid->setEnabled(oui);
    if (!oui) {
        // Go calls this with the flag already set, so the former value is restored rather than
        // false; otherwise the rest of Go's filling would count as user input.
        const bool r = m_remplissage;
        m_remplissage = true;
        cbIncub->setChecked(false);
        rgBut->setItemIndex(1);
        montreDate(0);
        lbJour->clear();
        lbPhase->clear();
        lbAFaire->clear();
        m_remplissage = r;
        Re->clear();
        Re->setPlainText(Placeholder);
    }
    valideActif();
}

// "Supprimer" being enabled marks a started cycle, so Autoriser must set that button before
// calling this. A valid date alone does not allow validation.
void TElevForm::valideActif() { bValid->setEnabled(bSupprimer->isEnabled() && transfert() != 0); }

// Returns 0 for an incomplete or invalid date, which the callers test as "no date".
PackedDate TElevForm::transfert() const { return dtDate->DateValide() ? dtDate->GetDate() : PackedDate(0); }

TOptionsElevage TElevForm::Options() const
{
    TOptionsElevage o;
    o.incubateur = cbIncub->isChecked();
    // A negative index, with no button chosen, becomes objective 0.
    o.objectif = std::max(0, rgBut->ItemIndex());
    return o;
}

// Opens the controls without touching the hive; the cycle is stored at validation.
void TElevForm::bDemarrerClick()
{
    Autoriser(true);
    lbEtat->setText(QStringLiteral("Choisir date et options, puis valider"));
}

void TElevForm::bValidClick()
{
    TraceStep("20001");
    const PackedDate t = transfert();
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f || t == 0)
        return;
    // The edition is opened before the hive changes, as its undo snapshot must hold the former
    // state, and is validated once the cycle is written.
    TEdition edition = m_espace.Edition(*box, TChamp::Elevage, f);
    ValideElevage(*f, t, Options(), cbConserve->isChecked());
    edition.Valide();
    m_espace.RedessineRuche(*f);
    if (m_firstValid)
        offreVisite(t);
    // Set by offreVisite when the user wants to complete the visit now. The planner closes, so
    // refreshing it would be wasted.
    if (m_visite != 0) {
        completeVisite();
        return;
    }
    Actualiser();
    Calendrier();
    // The slider has not moved, but its day label depends on the transfer date just validated.
    tbChange();
}

void TElevForm::offreVisite(PackedDate t)
{
    // Lowered before the question, so a refusal counts too and the offer comes once per opening.
    m_firstValid = false;
    if (InfoBox(QStringLiteral("Cet élevage devrait être intégré dans une visite du ") + jourEtDate(t)
                    + QStringLiteral("\r\r") + QStringLiteral("L'intégrer maintenant ?"),
                ibOuiNon)
        != mrOui)
        return;
    // Resolved after the answer: the hive or the apiary may have gone while the question was open.
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f)
        return;
    TEdition edition = m_espace.Edition(*box, TChamp::Visites, f);
    const QString mot = IntegreElevage(*box, *f, t, Options());
    if (mot.isEmpty())
        return; // the visit list said why
    edition.Valide();
    m_espace.ActPanel();
    m_espace.Differe(16);
    // A yes just records the date. Go and bValidClick test m_visite on return and do the closing
    // themselves.
    if (InfoBox(QStringLiteral("Visite de \"") + f->NomR + QStringLiteral("\" ") + mot + QStringLiteral("\r")
                    + QStringLiteral("Il faudra la compléter\r\r") + QStringLiteral("La compléter maintenant ?"),
                ibOuiNon)
        == mrOui)
        m_visite = t;
}

void TElevForm::bSupprimerClick()
{
    TraceStep("20002");
    if (!m_box.get() || !m_f.get())
        return;
    if (InfoBox(QStringLiteral("Voulez-vous vraiment arrêter\rcet élevage de reines ?"), ibOuiNon) != mrOui)
        return;
    // The check before the question avoids asking for nothing, and this second one covers a hive
    // that vanished while it was open.
    TOBox *box = m_box.get();
    TFigure *f = m_f.get();
    if (!box || !f)
        return;
    TEdition edition = m_espace.Edition(*box, TChamp::Elevage, f);
    ArreteElevage(*f);
    edition.Valide();
    m_espace.RedessineRuche(*f);
    m_remplissage = true;
    // Read back from the hive, since Autoriser(false) resets the other options but leaves this box
    // as it is.
    cbConserve->setChecked(f->PropRuche[ppContourVert] == 1);
    m_remplissage = false;
    Autoriser(false);
    Actualiser();
}

void TElevForm::tbChange()
{
    const int jour = tb->value();
    lbPhase->setText(GetPhase(jour, m_incub));
    const PackedDate t = transfert();
    lbJour->setText(t != 0 ? LibelleJour(t, jour) : QString());
    const bool enCours = m_f && GetActuel(*m_f, DateCourante) == 2;
    // The task is shown only when GetActuel gives 2 for the current date. The text's first
    // character is dropped and its carriage returns become line feeds for the label.
    lbAFaire->setText(enCours ? GetAFaire(jour, m_incub, cbIncub->isChecked()).mid(1).replace(u'\r', u'\n') : QString());
}

void TElevForm::Actualiser()
{
    if (TFigure *f = m_f.get())
        lbEtat->setText(TexteActuel(GetActuel(*f, DateCourante)) + QStringLiteral(" dans ") + f->NomR);
}

// Both folders use the same file name, which follows the current options, so a change of objective
// or incubator can lead to another model.
QString TElevForm::cheminModele(bool programme) const
{
    return FindNoCase((programme ? DossierProgramme : DossierDonnees) + QStringLiteral("Modèles/") + NomModele(Options()));
}

void TElevForm::Calendrier()
{
    TraceStep("20003");
    Re->clear();
    const PackedDate t = transfert();
    if (t == 0) {
        Re->setPlainText(Placeholder);
        return;
    }
    const QString nf = cheminModele(false);
    // The pane was cleared above, so a missing model leaves it empty rather than showing the
    // calendar of other options.
    if (!FileExistsMsg(nf, true))
        return;
    const std::vector<TLigneCalendrier> lignes = RendCalendrier(ReadTextFile(nf, false), t, m_incub);
    QTextCursor c(Re->document());
    QTextCharFormat normal;
    // The scheme's own text colour: the pane's silver at creation would hardly read on it.
    normal.setForeground(Re->dark() ? QColor(Qt::white) : QColor(Qt::black));
    QTextCharFormat titre = normal;
    titre.setFontWeight(QFont::Bold);
    // The colour values hold blue in the high byte: 0xFF0000 is blue for titles and 0x0000FF
    // further down is red.
    titre.setForeground(BgrToColor(0xFF0000));
    titre.setFontPointSize(14);
    QTextCharFormat rouge = normal;
    rouge.setFontWeight(QFont::Bold);
    rouge.setForeground(BgrToColor(0x0000FF));
    bool premiere = true;
    for (const TLigneCalendrier &l : lignes) {
        // A new block goes before each line except the first, so three lines take two breaks and
        // no blank line appears at the top or the end.
        if (!premiere)
            c.insertBlock();
        premiere = false;
        if (l.style == TLigneCalendrier::Titre) {
            c.insertText(l.texte, titre);
        } else if (l.style == TLigneCalendrier::Normal && l.gras > 0) {
            // gras counts the leading characters to stress: with 5 in a line of 20, the first 5
            // are bold red and the other 15 normal.
            c.insertText(l.texte.left(l.gras), rouge);
            c.insertText(l.texte.mid(l.gras), normal);
        } else {
            c.insertText(l.texte, normal);
        }
    }
    Re->moveCursor(QTextCursor::Start);
}

// Overwrites the user's model with the program's one for the current options. The read-only check,
// the confirmation and the test for the source all come before the target is touched.
void TElevForm::InitialiserModele()
{
    if (Hote().LectureSeule(true))
        return;
    if (InfoBox(QStringLiteral("Vos modifications personnelles seront écrasées.\r\rContinuer ?"), ibOuiNon) != mrOui)
        return;
    const QString source = cheminModele(true);
    if (!FileExistsMsg(source, true))
        return;
    QFile f(source);
    const QString cible = cheminModele(false);
    QString raison;
    // If the source cannot be opened, the write is not attempted and raison stays empty in the
    // message.
    if (!f.open(QIODevice::ReadOnly) || !WriteWholeFile(cible, f.readAll(), &raison)) {
        InfoBox(TexteEcritureImpossible(cible, raison, QStringLiteral(" ")), ibErreur);
        return;
    }
    // The pane is built from the data folder's copy, which has just been replaced.
    Calendrier();
}

bool TElevForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == lbCycle && e->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent *>(e)->position().toPoint().x();
        // The inverse of the scale in dessinCycle: with 16 days, x = 100 gives 5.6, hence day 6.
        // The slider clamps the ends, so x = 0 gives day 1.
        tb->setValue(int(std::lround(m_incub * 0.0035 * x)));
    }
    // The move is passed on after use, so the label still handles it normally.
    return QDialog::eventFilter(o, e);
}
