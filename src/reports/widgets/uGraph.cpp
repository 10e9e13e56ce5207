/*
 * Draws the weight or varroa curves of a list of hives into one picture, with a text pane beside
 * it and six status panels below. Go picks the source, hive records or a scale file, and fills the
 * list; dessine then rebuilds the model from the names in edRuches, paints grid and curves, and
 * writes the pane. A second picture, m_index, is painted alongside so that a pointer position can
 * be turned back into a curve or a marker. The menu, the list field and the apiary's change
 * notices all end in a redraw, so options, year and list must be set before it.
 */
#include "uGraph.h"

#include "kwRichEdit.h"
#include "uAnsi.h"
#include "uApiBox.h"
#include "uCouleurs.h"
#include "uDialoguesSysteme.h"
#include "uDiversOutils.h"
#include "uHoteFenetres.h"
#include "uPlaceFenetre.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QActionGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Applied to the widget alone: the picture keeps GraphLargeur by GraphHauteur, and VersImage
// undoes the factor for the pointer.
constexpr double FacteurZoom = 1.5;

// Pads to two digits, so that 5 gives "05" and the century put in front makes "2005", not "205".
QString yyTexte(std::uint8_t yy) { return QString::number(yy).rightJustified(2, QLatin1Char('0')); }

// The toolbar and the status panels keep the usual colours on the chart's black: the form's
// palette would give them black text on black.
void CouleursUsuelles(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    for (const QPalette::ColorRole r : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                                        QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        pal.setColor(r, QGuiApplication::palette().color(r));
    w->setPalette(pal);
}

} // namespace

// ---- Form --------------------------------------------------------------------------------------

TGraphForm::TGraphForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GraphForm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);

    col->addWidget(creeBarre());

    auto *liste = new QHBoxLayout;
    auto *lab = new QPushButton(QStringLiteral("Ruches"), this);
    lab->setObjectName(QStringLiteral("RuchesLab"));
    lab->setFlat(true);
    // A push button in a dialog is an automatic default: Return in the list field would press it
    // and open the hive choice on top of the redraw.
    lab->setAutoDefault(false);
    connect(lab, &QPushButton::clicked, this, &TGraphForm::bRuchesClick);
    liste->addWidget(lab);
    edRuches = new QLineEdit(this);
    edRuches->setObjectName(QStringLiteral("edRuches"));
    edRuches->setToolTip(QStringLiteral("Liste des ruches surveillées"));
    edRuches->installEventFilter(this);
    liste->addWidget(edRuches, 1);
    bPlus = new QToolButton(this);
    bPlus->setObjectName(QStringLiteral("bRuches"));
    bPlus->setText(QStringLiteral("+"));
    connect(bPlus, &QToolButton::clicked, this, &TGraphForm::bRuchesClick);
    liste->addWidget(bPlus);
    col->addLayout(liste);

    auto *milieu = new QHBoxLayout;
    Im = new TVarImage(this);
    Im->setObjectName(QStringLiteral("Im"));
    Im->setFixedSize(GraphLargeur, GraphHauteur);
    // Handlers work in picture pixels. Converting here keeps the zoom out of the hit test and of
    // the date and value readouts.
    connect(Im, &TVarImage::souris, this, [this](QPoint p) { ImMouseMove(VersImage(p)); });
    connect(Im, &TVarImage::clic, this, [this] { ImClick(); });
    milieu->addWidget(Im);
    Re = new TkwRe(this);
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setMinimumWidth(170);
    milieu->addWidget(Re);
    col->addLayout(milieu, 1);

    auto *etat = new QHBoxLayout;
    // Panels 0 and 2 are the captions of the readouts in 1 and 3. Panel 5, four times as
    // stretchable, takes the messages and hints; setPanel addresses them by these numbers.
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        CouleursUsuelles(l);
        etat->addWidget(l, i == 5 ? 4 : 1);
        m_panels.append(l);
    }
    m_panels[0]->setText(QStringLiteral("Date"));
    m_panels[2]->setText(QStringLiteral("Poids"));
    col->addLayout(etat);
    // The chart keeps names and a handle, not hives, so it has to hear of renames, removals and
    // closings to stay in step with the apiary.
    connect(&AvisEspace(), &TAvisEspace::Change, this, &TGraphForm::changeEspace);
    // Placing needs the size of the frame, which is known once the window system has put it round
    // the window; hence a callback and not a call here.
    PlaceQuandEncadree(*this, [this] { place(); });
    // The form previews "+" and "-" wherever the focus is.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// The tool bar: the options menu, zoom, hive, copy, print, help and close.
QToolBar *TGraphForm::creeBarre()
{
    auto *barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("ToolBar"));
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CouleursUsuelles(barre);
    auto bouton = [&](const char *nom, const QString &texte, const QString &aide) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        b->setToolTip(aide);
        b->setAutoRaise(false);
        barre->addWidget(b);
        return b;
    };

    // Options
    QToolButton *bOptions = bouton("bOptions", QStringLiteral("Options"), QString());
    auto *menu = new QMenu(bOptions);
    menu->setObjectName(QStringLiteral("puOptions"));
    mAnnee = menu->addMenu(QStringLiteral("Année"));
    mAnnee->setObjectName(QStringLiteral("mAnnee"));
    auto item = [&](QMenu *m, const char *nom, const QString &texte, bool cochable) {
        QAction *a = m->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        a->setCheckable(cochable);
        return a;
    };
    mDemi = item(menu, "mDemi", QStringLiteral("Demie pesée"), true);
    QMenu *poidsMax = menu->addMenu(QStringLiteral("Poids maximum"));
    poidsMax->setObjectName(QStringLiteral("mPoidsMax"));
    // The exclusive group keeps a single maximum checked, which prendOptions relies on when it
    // turns the checked entry back into an index.
    auto *groupe = new QActionGroup(this);
    const char *noms[4] = {"m80", "m40", "m20", "m10"};
    const char *textes[4] = {"80 kg", "40 kg", "20 kg", "10 kg"};
    for (int i = 0; i < 4; ++i) {
        mZoom[std::size_t(i)] = item(poidsMax, noms[i], QString::fromLatin1(textes[i]), true);
        mZoom[std::size_t(i)]->setData(i + 1);
        groupe->addAction(mZoom[std::size_t(i)]);
    }
    mLim = item(menu, "mLim", QStringLiteral("Voir limites"), true);
    mRelier = item(menu, "mRelier", QStringLiteral("Relier les points"), true);
    mZoneTol = item(menu, "mZoneTol", QStringLiteral("Voir limite tolérable"), true);
    mZoneTol->setStatusTip(QStringLiteral(
        "Limite pertinente hors traitement seulement (au moins 2 à 3 semaines après la fin du traitement)"));
    mZoneTol->setToolTip(mZoneTol->statusTip());
    menu->setToolTipsVisible(true);
    QAction *mFond = item(menu, "mFond", QStringLiteral("Couleur de fond"), false);
    bOptions->setMenu(menu);
    bOptions->setPopupMode(QToolButton::InstantPopup);
    // Connected to triggered, not toggled: appliqueOptions can set the check marks without each
    // one coming back through mClick and redrawing.
    for (QAction *a : {mDemi, mLim, mRelier, mZoneTol})
        connect(a, &QAction::triggered, this, [this, a] { mClick(a); });
    for (QAction *a : mZoom)
        connect(a, &QAction::triggered, this, [this, a] { mClick(a); });
    connect(mFond, &QAction::triggered, this, [this] { mFondClick(true); });

    bZoom = bouton("bZoom", QStringLiteral("Agrandir"), QStringLiteral("Zoom 1,5"));
    bZoom->setCheckable(true);
    connect(bZoom, &QToolButton::clicked, this, &TGraphForm::bZoomClick);
    bRuche = bouton("bRuche", QStringLiteral("Ruche identifiée"), QStringLiteral("Cliquer pour voir l'historique"));
    connect(bRuche, &QToolButton::clicked, this, &TGraphForm::bRucheClick);
    // Both change their text; at their widest the buttons after them stay under the pointer.
    bRuche->setMinimumWidth(bRuche->sizeHint().width());
    bZoom->setText(QStringLiteral("Réduire"));
    bZoom->setMinimumWidth(std::max(bZoom->sizeHint().width(), bZoom->minimumSizeHint().width()));
    bZoom->setText(QStringLiteral("Agrandir"));
    bZoom->setMinimumWidth(std::max(bZoom->minimumWidth(), bZoom->sizeHint().width()));
    QToolButton *bCopier = bouton("bCopier", QStringLiteral("Copier"), QStringLiteral("Vers presse-papier"));
    connect(bCopier, &QToolButton::clicked, this, &TGraphForm::bCopierClick);
    QToolButton *bImprimer = bouton("bImprimer", QStringLiteral("Imprimer"), QString());
    auto *puPrint = new QMenu(bImprimer);
    QAction *leGraphe = item(puPrint, "Legraphe1", QStringLiteral("Le graphe"), false);
    QAction *leTexte = item(puPrint, "Legraphe2", QStringLiteral("Le texte"), false);
    connect(leGraphe, &QAction::triggered, this, &TGraphForm::bPrintClick);
    connect(leTexte, &QAction::triggered, this, &TGraphForm::Legraphe2Click);
    bImprimer->setMenu(puPrint);
    bImprimer->setPopupMode(QToolButton::InstantPopup);
    connect(bouton("bAide", QStringLiteral("Aide"), QString()), &QToolButton::clicked, this, &TGraphForm::bAideClick);
    connect(bouton("bFermer", QStringLiteral("Fermer"), QString()), &QToolButton::clicked, this,
            &TGraphForm::bCloseClick);
    return barre;
}

TGraphForm::~TGraphForm() = default;

// Scales a widget point back to the picture: with the widget stretched 1.5 times, x = 300 gives
// 200. A widget without width or height returns the point as it is, which avoids a division by
// zero.
QPoint TGraphForm::VersImage(QPoint p) const
{
    if (Im->width() <= 0 || Im->height() <= 0)
        return p;
    return {p.x() * GraphLargeur / Im->width(), p.y() * GraphHauteur / Im->height()};
}

// QList::value gives a null pointer for an index out of range, so an unknown panel reads as an
// empty string; setPanel ignores one in the same way.
QString TGraphForm::Panel(int n) const { return m_panels.value(n) ? m_panels[n]->text() : QString(); }

void TGraphForm::setPanel(int n, const QString &t)
{
    if (QLabel *l = m_panels.value(n))
        l->setText(t);
}

// Tag 0 is what makes bRucheClick show its hint instead of a hive; ImMouseMove sets it to 1 with
// the name.
void TGraphForm::sansRuche()
{
    m_ruche.clear();
    bRuche->setText(QStringLiteral("Ruche identifiée"));
    bRuche->setStyleSheet(QStringLiteral("color: navy;"));
    bRuche->setProperty("Tag", 0);
}

// Reacts to a change in the apiary. A hidden window or another apiary's change is ignored; a
// closed apiary closes the chart; the cases that leave by break go on to the redraw at the end.
void TGraphForm::changeEspace(const TChangeEspace &c)
{
    if (!isVisible() || !c.Concerne(m_box))
        return;
    switch (c.Genre) {
    case TGenreChange::Fermee:
        // The handle is emptied before closing, so rucher() gives null to whatever still runs
        // during the close.
        m_box = {};
        close();
        return;
    case TGenreChange::Renommee: {
        QStringList noms = NomsDeListe(edRuches->text());
        if (!noms.contains(c.Ruche))
            return;
        // The name is replaced at its own place: renaming B to D turns "A,B,C" into "A,D,C". The
        // position is also the number dessine passes with the hive, so it must not move.
        noms.replace(noms.indexOf(c.Ruche), c.Nouveau);
        edRuches->setText(noms.join(QLatin1Char(',')));
        if (m_ruche == c.Ruche) {
            m_ruche = c.Nouveau;
            bRuche->setText(c.Nouveau);
        }
        SetCaption();
        break;
    }
    case TGenreChange::Retiree:
        // The chart of that hive alone has nothing left to show.
        if (uneRuche && edRuches->text() == c.Ruche) {
            close();
            return;
        }
        break;
    case TGenreChange::Reconstruit:
        break;
    }
    // An undo or a removal may have taken the identified hive away; its name must then leave the
    // button as well.
    if (!rucher() || (!m_ruche.isEmpty() && !rucher()->Ruches.GetByName(m_ruche)))
        sansRuche();
    // Told from inside another command: no box opens meanwhile.
    dessine(false);
}

// A scale file is read for the current year, so scale mode ignores the year picked in the menu.
std::uint8_t TGraphForm::anMontre() const { return balance ? CurrentYY() : anSurv; }

// Runs on every Go but fills the menu once. The early return also keeps the year the user picked,
// since anSurv is set to the current year below it.
void TGraphForm::remplitAnnees()
{
    if (!mAnnee->isEmpty())
        return;
    anSurv = CurrentYY();
    // Five years are listed, the current one included: 24 gives 2024 down to 2020, and 4 just
    // reaches 2000. A smaller value would run below zero.
    if (anSurv <= 3)
        return;
    for (int yy = anSurv; yy > anSurv - 5; --yy) {
        QAction *a = mAnnee->addAction(QStringLiteral("20") + yyTexte(std::uint8_t(yy)));
        a->setData(yy);
        connect(a, &QAction::triggered, this, [this, a] { AnneeClick(a); });
    }
}

// Copies the options to the menu for chart Q. options.zoom indexes the four maxima and must lie in
// 0 to 3. Maximum, half weighing and limits are enabled for weights, the tolerable limit for the
// other chart.
void TGraphForm::appliqueOptions()
{
    mZoom[options.zoom]->setChecked(true);
    mDemi->setChecked(options.demi);
    mLim->setChecked(options.limites);
    mRelier->setChecked(options.Relier(Q));
    mZoneTol->setChecked(options.limiteTolerable);
    const bool poids = Q == grPoids;
    for (QAction *a : mZoom)
        a->setEnabled(poids);
    mDemi->setEnabled(poids);
    mLim->setEnabled(poids);
    mZoneTol->setEnabled(!poids);
}

// The reverse of appliqueOptions: reads the check marks back. "Relier" is one menu entry for two
// options, so it is stored for the chart shown and the other chart keeps its own setting. Q must
// not change between the two calls.
void TGraphForm::prendOptions()
{
    for (int i = 0; i < 4; ++i)
        if (mZoom[std::size_t(i)]->isChecked())
            options.zoom = std::uint8_t(i);
    options.demi = mDemi->isChecked();
    options.limites = mLim->isChecked();
    options.limiteTolerable = mZoneTol->isChecked();
    (Q == grVarroas ? options.relierVarroas : options.relierPoids) = mRelier->isChecked();
}

// Opens the chart, or brings forward the one already shown. The same chart of the same apiary
// keeps its list, options and place, and gains fig at the end of the list; otherwise the list and
// options are loaded afresh and the window is placed again.
void TGraphForm::Go(std::uint8_t quoi, TOBox &box, const TFigure *fig)
{
    TraceStep("2F000");
    Re->clear();
    // Compared before m_box takes the new apiary; one line later both sides would be the same.
    const bool autreRucher = box.Id() != m_box.Id();
    m_box = &box;
    // Another chart or another apiary is a new opening, even in a window left open.
    const bool ouverte = isVisible() && quoi == Q && !autreRucher;
    balance = false;
    m_balance = {};
    // Scale mode needs a weight chart and a file that exists and opens. If opening fails, balance
    // stays false and the curves come from the hive records.
    if (quoi == grPoids && !Reglages.SrcPoids.isEmpty() && QFileInfo(Reglages.SrcPoids).isFile()) {
        QFile f(Reglages.SrcPoids);
        if (f.open(QIODevice::ReadOnly)) {
            balance = true;
            m_balance = LitFichierBalance(AnsiToString(f.readAll()), CurrentYear());
        }
    }
    // In scale mode the file decides which hives are drawn and for which year, so the list, its
    // "+" button and the year menu are locked.
    edRuches->setReadOnly(balance);
    bPlus->setEnabled(!balance);
    mAnnee->setEnabled(!balance);
    // Lets dessine warn again about names not found; it does so once per Go.
    lesRuches.clear();
    remplitAnnees();
    sansRuche();

    if (ouverte) {
        HoteFenetres().Statut('t', QString());
        // From here the list can hold more than the one hive: removing that hive must no longer
        // close the window, and closing with the button stores the list.
        uneRuche = false;
        raise();
        QString l = edRuches->text();
        if (!balance && fig && !NomsDeListe(l).contains(fig->NomR)) {
            // A comma is added where the list needs one: "A" becomes "A,B", "A," also becomes
            // "A,B", and an empty list becomes "B".
            if (!l.isEmpty() && !l.endsWith(QLatin1Char(',')))
                l += QLatin1Char(',');
            edRuches->setText(l + fig->NomR);
            SetCaption();
        }
        DrawAll();
        return;
    }

    Re->setBGtext(-1);
    // Placed as it shows, by its frame (place).
    adjustSize();
    HoteFenetres().Statut('c', QStringLiteral("la liste des ruches surveillées"));
    // Set before appliqueOptions, SetCaption and Grille, which all read Q.
    Q = quoi;
    setPanel(2, Q == grVarroas ? QStringLiteral("Var/jour") : QStringLiteral("Poids"));
    // A single hive is a passing view: bCloseClick does not store it as the monitored list, and
    // removing the hive closes the chart.
    uneRuche = fig != nullptr;
    if (fig)
        edRuches->setText(fig->NomR);
    else if (balance)
        edRuches->setText(m_balance.Liste());
    else
        edRuches->setText(Reglages.RSurv);
    options = TOptionsGraphe::DeMot(Reglages.cbGraph);
    appliqueOptions();
    SetCaption();
    setWindowOpacity(alpha / 255.0);
    // Painted before the window shows, so that an empty list still gives a clean grid instead of
    // the previous curves.
    Grille();
    show();
    raise();
    if (edRuches->text().size() > 1)
        DrawAll();
}

void TGraphForm::place()
{
    const QRect principal = HoteFenetres().CadrePrincipal();
    if (principal.isEmpty())
        return;
    // The frame, title bar included, centred on the main window, 40 pixels above its bottom.
    const QSize cadre = CadreFenetre(*this).size();
    // QRect::bottom() is the last row inside, hence the + 1. With the main window's bottom at 899
    // and a frame 600 high, the top is 260 and the last row 859, 40 above. A frame too tall for
    // that starts at the main window's top.
    PlaceCadre(*this,
               QPoint(principal.left() + (principal.width() - cadre.width()) / 2,
                      std::max(principal.top(), principal.bottom() - 40 - cadre.height() + 1)),
               ZoneEcran(*this));
}

// Takes in chart, apiary, year and list, so it has to be called again after a change to one of
// them. Both printouts use this title as their heading.
void TGraphForm::SetCaption()
{
    TOBox *box = rucher();
    setWindowTitle(CaptionGraphe(Q, box ? box->Nom : QString(), balance, Reglages.SrcPoids, anMontre(), edRuches->text()));
}

// Gathers the options and the weight thresholds from the settings and paints the grid without
// curves. It works on the same two pictures as PeintCourbes, so it must come before the curves.
void TGraphForm::Grille()
{
    TGrilleGraphe g;
    g.q = Q;
    g.fond = couleurFond;
    g.zoom = options.zoom;
    g.limites = options.limites;
    g.limiteTolerable = options.limiteTolerable;
    g.poidsSuffisant = Reglages.PoidsSuf;
    g.poidsMinimum = Reglages.PoidsMin;
    PeintGrille(Im->image, m_index, g);
    Im->update();
}

// The argument is ignored: printing differs only in the background colour, which bPrintClick sets
// itself. Missing hives are reported, unlike in the redraws from changeEspace.
void TGraphForm::DrawAll(bool) { dessine(true); }

// Rebuilds model, picture and pane from the names in edRuches. The hives are looked up again at
// each call, so no pointer to one outlives a drawing. Without an apiary the model stays empty and
// the bare grid remains.
void TGraphForm::dessine(bool avertir)
{
    TraceStep("2F105");
    m_modele.Vide();
    m_modele.q = Q;
    m_modele.an = anMontre();
    m_modele.options = options;
    Grille();
    Re->clear();
    TOBox *box = rucher();
    if (!box)
        return;
    QStringList introuvables;
    const QStringList noms = NomsDeListe(edRuches->text());
    // Numbers follow the position in the list, from 1, and a name not found still uses up its
    // number: in "A,X,C" without X, A is 1 and C is 3.
    for (int n = 1; n <= noms.size(); ++n) {
        const QString &nom = noms[n - 1];
        TFigure *f = box->Ruches.GetByName(nom);
        if (!f) {
            introuvables << nom;
            continue;
        }
        if (balance)
            m_modele.AjouteBalance(*f, n, m_balance);
        else
            m_modele.AjouteRuche(*f, n);
        m_modele.AjouteNom(nom);
    }
    PeintCourbes(Im->image, m_index, m_modele, options.Relier(Q));
    Im->update();
    Re->SetText(m_modele.volet.join(QLatin1Char('\r')));
    // The "-" marks the warning as given until the next Go, so that each option or year change
    // does not bring the box back. It comes last, over a finished chart.
    if (avertir && !introuvables.isEmpty() && lesRuches != QStringLiteral("-")) {
        lesRuches = QStringLiteral("-");
        InfoBox(TexteIntrouvables(introuvables), ibAvertissement);
    }
}

// Fills the message panel: 1 gives the pointer hint, shorter when zoomed because curves are not
// identified then; 2 gives the former names, "A,B" reading "A puis B". With no former name the
// panel is emptied.
void TGraphForm::sbInfo(int q)
{
    QString t;
    if (q == 1) {
        t = QStringLiteral("Pointeur sur grille pour voir coordonnées");
        if (!m_zoom)
            t += QStringLiteral(", traitements ou sur courbe pour identifier la ruche");
    } else if (q == 2) {
        TOBox *box = rucher();
        const TFigure *f = box ? box->Ruches.GetByName(m_ruche) : nullptr;
        if (f && !f->OldNames.isEmpty())
            t = f->NomR + QStringLiteral(" s'est appelée ") + QString(f->OldNames).replace(QLatin1Char(','), QStringLiteral(" puis "));
    }
    setPanel(5, t);
}

// Gives date and value under the pointer, then looks up what is drawn there. Outside the axes the
// readouts are cleared; the axis lines themselves count as inside.
void TGraphForm::ImMouseMove(QPoint p)
{
    const int x = p.x(), y = p.y();
    if (x < GraphX0 || y > GraphY0) {
        sbInfo(1);
        setPanel(1, QString());
        setPanel(3, QString());
        return;
    }
    setPanel(1, TexteDateX(x, anMontre()));
    setPanel(3, TexteValeurY(Q, y, options.zoom));
    // Zoomed, the readouts still work but markers and curves are not looked up, in line with the
    // hint of sbInfo.
    if (m_zoom)
        return;
    const TSousPointeur s = SousPointeur(m_index, x, y);
    if (s.genre == TSousPointeur::Marqueur) {
        if (const TMarqueur *m = m_modele.MarqueurEn(s.x))
            setPanel(5, m->Texte(false));
        return;
    }
    // Leaving a curve for the bare grid keeps the last hive on the button; otherwise the pointer
    // could not travel to the button and click it.
    if (s.genre != TSousPointeur::Ruche)
        return;
    // The index picture yields a number and the model turns it into a name and colour. The hive
    // itself is not needed here.
    const auto it = std::find_if(m_modele.courbes.begin(), m_modele.courbes.end(),
                                 [&s](const TCourbe &c) { return c.index == s.index; });
    TOBox *box = rucher();
    if (it == m_modele.courbes.end() || !box)
        return;
    m_ruche = it->nom;
    bRuche->setProperty("Tag", 1);
    bRuche->setText(it->nom);
    const QColor fond = BgrToColor(it->couleur), texte = BgrToColor(ContrastTextColor(it->couleur));
    bRuche->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(fond.name(), texte.name()));
    HoteFenetres().RendCourante(*box, m_ruche);
    sbInfo(2);
}

void TGraphForm::ImClick()
{
    TraceStep("2F106");
    if (balance)
        return;
    TOBox *box = rucher();
    InfoBox(m_modele.TexteResume(box ? box->Nom : QString()), ibInformation, m_modele.TitreResume());
}

// Reads the word under the caret in the pane: with a slash it is taken as a date and shown with
// its weekday, otherwise as a hive whose history is opened.
void TGraphForm::ReClick()
{
    QString mot = Re->getWordUnderCaret(1 | 4);
    TOBox *box = rucher();
    if (mot.isEmpty() || !box)
        return;
    if (mot.contains(QLatin1Char('/'))) {
        const QString an = balance ? QString::number(CurrentYear()) : QStringLiteral("20") + yyTexte(anSurv);
        // Day and month are kept and the chart's year is added: "12/5" with year 24 becomes
        // "12/5/2024". A year already in the word is dropped. Text that gives no date shows
        // nothing.
        const PackedDate d = TextToPackedDate(mot.section(QLatin1Char('/'), 0, 1) + QLatin1Char('/') + an);
        if (d)
            InfoBox(WeekdayDateText(d, 1, QLatin1Char('/'), false, 0), ibInformation, QStringLiteral("date"));
        return;
    }
    // Cuts the word at its first comma. What remains must begin with a capital A to Z and be the
    // name of a hive in the apiary, so ordinary words do nothing.
    mot = mot.section(QLatin1Char(','), 0, 0);
    if (!mot.isEmpty() && mot.front() >= QLatin1Char('A') && mot.front() <= QLatin1Char('Z')
        && box->Ruches.GetByName(mot)) {
        HoteFenetres().RendCourante(*box, mot);
        HoteFenetres().Historique(*box, mot);
    }
}

// The name is checked against the apiary again, as the hive may be gone since the pointer
// identified it. The hint is left out when zoomed, because pointing would identify nothing.
void TGraphForm::bRucheClick()
{
    TraceStep("2F107");
    TOBox *box = rucher();
    if (bRuche->property("Tag").toInt() > 0 && box && box->Ruches.GetByName(m_ruche)) {
        HoteFenetres().RendCourante(*box, m_ruche);
        if (box->rrSorte == TSorte::Saison)
            HoteFenetres().Historique(*box, m_ruche);
    } else if (!m_zoom) {
        InfoBox(QStringLiteral("Placer le pointeur sur un point ou\rune courbe pour identifier la ruche"));
    }
}

// Stretches the widget without painting the chart again. sbInfo comes last because its hint
// depends on the new m_zoom.
void TGraphForm::bZoomClick()
{
    m_zoom = !m_zoom;
    const double f = m_zoom ? FacteurZoom : 1.0;
    Im->setFixedSize(int(GraphLargeur * f), int(GraphHauteur * f));
    bZoom->setChecked(m_zoom);
    bZoom->setText(m_zoom ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
    adjustSize();
    sbInfo(1);
}

void TGraphForm::bCopierClick()
{
    // The picture itself, so the copy has the same size whether the view is zoomed or not.
    QGuiApplication::clipboard()->setImage(Im->image);
    setPanel(5, QStringLiteral("Image copiée dans le presse papier"));
}

void TGraphForm::bPrintClick()
{
    TraceStep("2F057");
    // The chart is redrawn on white for paper. A cancelled dialog or a printer that fails to start
    // must still reach the two last lines, which bring the screen's colour back; hence no early
    // return.
    const std::uint32_t ancienne = couleurFond;
    couleurFond = 0xFFFFFF;
    DrawAll(true);
    QPrinter printer(QPrinter::HighResolution);
    if (ChoisirImprimante(printer)) {
        QPainter p;
        if (p.begin(&printer)) {
            p.drawText(100, 120, windowTitle());
            // Four fifths of the printable width, in printer pixels: 4800 gives 3840. The height
            // follows from the picture's proportions.
            const int largeur = printer.pageLayout().paintRectPixels(printer.resolution()).width() * 4 / 5;
            p.drawImage(QRect(100, 300, largeur, largeur * GraphHauteur / GraphLargeur), Im->image);
            p.end();
            setPanel(5, QStringLiteral("Image envoyée vers l'imprimante"));
        } else {
            setPanel(5, QStringLiteral("Impression impossible"));
        }
    }
    couleurFond = ancienne;
    DrawAll();
}

void TGraphForm::Legraphe2Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoisirImprimante(printer))
        return;
    QTextDocument doc;
    doc.setPlainText(windowTitle() + QStringLiteral("\n\n") + Re->toPlainText());
    doc.print(&printer);
}

void TGraphForm::bRuchesClick()
{
    TOBox *box = rucher();
    if (balance || !box)
        return;
    // An answer of "_" leaves the list as it was; an empty one empties it. The redraw follows in
    // both cases.
    const QString r = HoteFenetres().ChoixRuches(*box, QStringLiteral("pour tracer le graphe"));
    if (r != QStringLiteral("_"))
        edRuches->setText(r);
    SetCaption();
    DrawAll();
}

// Called from eventFilter before the field handles the key. Typing leaves the chart alone until
// Return or Enter; in scale mode the key brings a warning and the filter then swallows it.
void TGraphForm::edRuchesKeyPress(QKeyEvent *e)
{
    if (balance) {
        InfoBox(QStringLiteral("Impossible de modifier la liste des ruches définie dans\r\"") + Reglages.SrcPoids
                    + QLatin1Char('"'),
                ibAvertissement);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        SetCaption();
        DrawAll();
    }
}

void TGraphForm::mClick(QAction *item)
{
    TraceStep("2F108");
    prendOptions();
    Grille();
    // More than one line in the pane means curves are shown and must be drawn again; otherwise the
    // new grid is enough. A null item forces the drawing.
    if (Re->document()->blockCount() > 1 || item == nullptr)
        DrawAll();
}

void TGraphForm::AnneeClick(QAction *item)
{
    // The year goes first, since mClick may redraw with it; the caption follows because it names
    // the year.
    anSurv = std::uint8_t(item->data().toInt());
    mClick(item);
    SetCaption();
}

// With false, applies couleurFond as it stands without asking. The window's palette takes the same
// colour, so that picture and surroundings match.
void TGraphForm::mFondClick(bool duMenu)
{
    if (duMenu) {
        const std::optional<QColor> c =
            ChoisirCouleur({QStringLiteral("Couleur de fond"), BgrToColor(couleurFond), {}});
        // No colour returned means black, the background the form starts with.
        couleurFond = c ? ColorToBgr(*c) : 0x000000;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrToColor(couleurFond));
    setPalette(pal);
    if (Re->document()->blockCount() < 2)
        Grille();
    else
        DrawAll();
}

void TGraphForm::bAideClick()
{
    TraceStep("2F01B");
    AfficheAide(QStringLiteral("Graphiques"), QStringLiteral("doc"), 0);
}

// The one way of closing that stores options and list in the settings; the closings in
// changeEspace do not. A single hive's name or a scale file's list must not replace the monitored
// list, hence the test.
void TGraphForm::bCloseClick()
{
    TraceStep("2F004");
    prendOptions();
    Reglages.cbGraph = options.Mot(Reglages.cbGraph);
    if (!uneRuche && !balance)
        Reglages.RSurv = edRuches->text();
    close();
}

// "+" makes the window more transparent, "-" more opaque, by about 5 %: 230 goes to 218. From 101
// the last step down gives 95, where it stops; above 242 a step up goes straight to 255, fully
// opaque.
bool TGraphForm::TouchePreview(QKeyEvent *e)
{
    if (e->text() == QStringLiteral("+")) {
        if (alpha > 100)
            alpha = int(alpha * 0.95);
    } else if (e->text() == QStringLiteral("-")) {
        alpha = alpha > 242 ? 255 : int(alpha * 1.05);
    } else {
        return false;
    }
    setWindowOpacity(alpha / 255.0);
    return true;
}

// Sees the keys of the child widgets first. The opacity keys are taken before the list field gets
// them, so "+" and "-" are not typed there. Other keys go on to the field, except in scale mode.
bool TGraphForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (TouchePreview(k))
            return true;
        if (o == edRuches) {
            edRuchesKeyPress(k);
            if (balance)
                return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease && o == Re->viewport()) {
        // The caret moves on the press; the word is read once it stands.
        ReClick();
    }
    return QDialog::eventFilter(o, e);
}

// The filter sits on the children; this covers keys that arrive at the form itself. Those not used
// for opacity keep QDialog's handling, such as Escape to close.
void TGraphForm::keyPressEvent(QKeyEvent *e)
{
    if (!TouchePreview(e))
        QDialog::keyPressEvent(e);
}
