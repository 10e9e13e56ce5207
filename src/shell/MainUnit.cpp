#include "MainUnit.h"
#include "MainLiens.h"

#include "uArbreExploit.h"

#include "uArbreVisites.h"
#include "uAvantQuitter.h"

#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "kwRichScan.h"
#include "uAbout.h"
#include "uCommandes.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uOBoxVue.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uChoixFichiers.h"
#include "uDiversOutils.h"
#include "uFondsEcran.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uIntro.h"
#include "uLieuxColonies.h"
#include "uOptions.h"
#include "uOuverture.h"
#include "uPartage.h"
#include "uPompe.h"
#include "uPopupListExt.h"
#include "uPosition.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSauvegarde.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

QStringList ListeTravail;
TmainForm *mainForm = nullptr;

namespace {

void resetMainUnit()
{
    ListeTravail.clear();
}
const ProcessState::Registration r(resetMainUnit);

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// What the backup and restore commands need of the window.
class HoteFenetre : public THoteSauvegarde {
public:
    explicit HoteFenetre(TmainForm &f) : m_f(f) {}
    void SauvegarderLesRuchers() override { m_f.SauvegarderLesRuchers1Click(); }
    void SetStatus(char code, const QString &texte) override { m_f.SetStatus(code, texte); }
    void Redemarre() override { m_f.RedemarreSansEcrire(); }
    // The restore replaces the files under every tab: the modified ones are named first.
    bool SauveAvantRestauration() override
    {
        const auto modifies = [] {
            QStringList noms;
            for (TOBox *box : Espace().Boxes())
                if (box->Modified())
                    noms << Guillemets(Espace().Caption(box));
            return noms;
        };
        const QStringList noms = modifies();
        if (noms.isEmpty())
            return true;
        const std::uint8_t r = InfoBox(QStringLiteral("Ces onglets ont des modifications non enregistrées :\r") + noms.join(QLatin1Char('\r'))
                                           + QStringLiteral("\r\rLa restauration va remplacer les fichiers.\rLes enregistrer d'abord ?"),
                                       ibOuiNonAnnuler);
        if (r == mrNon)
            return true;
        if (r != mrOui)
            return false;
        m_f.SauvegarderLesRuchers1Click();
        const QStringList restes = modifies();
        if (restes.isEmpty())
            return true;
        InfoBox(QStringLiteral("Non enregistré : ") + restes.join(QStringLiteral(", ")) + QStringLiteral("\r\rLa restauration est abandonnée."),
                ibAvertissement);
        return false;
    }
    // The window's open dialog for the archive to restore.
    bool ChoisirArchive(const QString &depart, QString &archive) override
    {
        archive = ChoisirFichier({.Titre = QStringLiteral("Restaurer les données"),
                                  .Filtre = QStringLiteral("Migration Melvado|*.mdk"), .Dossier = depart});
        return !archive.isEmpty();
    }
    // The preferences' folder choice answers the backup's "Le choisir maintenant ?".
    bool SetFolder(int niveau, QString &dossier) override
    {
        if (!m_f.Preferences().SetFolder(std::uint8_t(niveau)))
            return false;
        dossier = Reglages.SaveFolder[std::size_t(niveau - 1)];
        return true;
    }

private:
    TmainForm &m_f;
};

} // namespace

// ---- One tab -----------------------------------------------------------------------------

class TOngletRucher : public TTabExtSheet {
public:
    TOngletRucher(QWidget *parent, TOBox &box) : TTabExtSheet(parent), Box(&box)
    {
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        Vue = new TOBoxVue(Box, this);
        lay->addWidget(Vue);
    }
    ~TOngletRucher() override { delete Vue; }
    TOBox *Box; // the workspace's: it outlives the tab
    TOBoxVue *Vue = nullptr;
};

namespace {

TOngletRucher *onglet(const TPageExtControl &classeur, int TabIndex)
{
    if (TabIndex < 0 || TabIndex >= classeur.PageCount())
        return nullptr;
    return static_cast<TOngletRucher *>(classeur.Pages(TabIndex));
}

// Why a name of the reopen list is passed over at start; empty when it is opened. Its
// "Actuel" must be a file: what is missing or is a folder is told, never skipped quietly.
QString refusReouverture(const QString &nom)
{
    const QString n = nom.trimmed();
    if (!NomDeFichierSur(n)) {
        QString vu;
        for (const QChar c : nom)
            vu += c.category() == QChar::Other_Control ? QChar(u'?') : c;
        const QString refus = RefusNomRelatif(n);
        const QString raison = refus.isEmpty() ? QStringLiteral("séparateur \"/\"") : refus;
        return QStringLiteral("Le nom de rucher ") + Guillemets(vu) + QStringLiteral(" n'est pas utilisable (") + raison
               + QStringLiteral(").");
    }
    const TOuvertureRucher o = RegleOuverture(n, QString(), 0);
    const QFileInfo fi(o.fichier);
    if (fi.isDir())
        return QStringLiteral("Le rucher ") + Guillemets(n) + QStringLiteral(" n'a pas pu être lu :\r")
               + Guillemets(QDir::toNativeSeparators(o.fichier)) + QStringLiteral(" est un dossier.");
    if (!fi.isFile())
        return QStringLiteral("Le rucher ") + Guillemets(n) + QStringLiteral(" \rn'a pas été trouvé dans l'exploitation...");
    return QString();
}

// The reopen list less the apiary nom.
QString SansRucher(const QString &liste, const QString &nom)
{
    QStringList noms = liste.split(QStringLiteral("£"), Qt::SkipEmptyParts);
    noms.removeIf([&](const QString &n) { return n.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0; });
    return noms.join(QStringLiteral("£"));
}

// The program is about to end: the other apiaries' changes must not be lost with it. It ends
// whatever the answer, so only Yes and No are offered.
void sauveAvantVersionPosterieure(TmainForm &f)
{
    for (TOBox *box : Espace().Boxes()) {
        if (!box->Modified())
            continue;
        f.MontreBox(*box);
        Espace().SecuSave(*box, QString(), TQuestion::SansAnnuler);
    }
}

// A resize hides the tabs and the visit tree until the next tick has laid them out again.
void FormResize(TmainForm &f)
{
    DiffereAction(JobRedessin | JobMontreClasseur | JobMontreVisitTV, false);
    f.VisitTV->hide();
    f.Classeur->hide();
}

// The tool bars of the window, their buttons the command table's.
void creeBarres(QMainWindow &fenetre, TComposantsFenetre &c)
{
    auto barre = [&fenetre](const char *nom, const QString &titre) {
        auto *t = new QToolBar(titre, &fenetre);
        t->setObjectName(QLatin1String(nom));
        fenetre.addToolBar(Qt::TopToolBarArea, t);
        return t;
    };
    // The buttons are the command table's: disabled while their command is not built.
    auto boutons = [&fenetre](QToolBar *t) {
        for (const TLigneCommande &l : Commandes::Table())
            if (l.genre == TGenre::Bouton && l.menu == t->objectName() && l.objet != u"bDate")
                t->addAction(Commandes::Action(l.objet, &fenetre));
    };
    auto action = [&fenetre](const char *nom) { return Commandes::Action(QLatin1String(nom), &fenetre); };
    c.tbFichier = barre("tbFichier", QStringLiteral("Fichier / Edition"));
    boutons(c.tbFichier);
    c.bSauve = action("bSauve");
    c.bPrint = action("bPrint");
    c.bUndo = action("bUndo");
    c.bRedo = action("bRedo");
    c.bBackup = action("bBackup");
    c.bMiel = action("bMiel");
    c.bBulle = action("bBulle");
    // The drop-down buttons start a row of their own: the first row is full at 1280 pixels.
    fenetre.addToolBarBreak(Qt::TopToolBarArea);
    c.tbMenu = barre("tbMenu", QStringLiteral("Menus"));
    boutons(c.tbMenu);
    c.tbFigures = barre("tbFigures", QStringLiteral("Ruches"));
    boutons(c.tbFigures);
    // The hive kinds as small symbols: the toolbar row keeps its width.
    c.tbFigures->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction *a : c.tbFigures->actions()) {
        const TLigneCommande *l = Commandes::Ligne(a->objectName());
        QPixmap p(22, 22);
        p.fill(Qt::transparent);
        QPainter peintre(&p);
        peintre.setPen(QColor(0, 0, 128));
        peintre.setBrush(QColor(255, 255, 192));
        const int large = l && (l->tag == 2 || l->tag == 4) ? 12 : 18;
        peintre.drawRect(QRect(11 - large / 2, 3, large, 16));
        peintre.drawText(QRect(0, 3, 22, 16), Qt::AlignCenter,
                         QString(QLatin1Char(TypeRucheCode(l ? l->tag : 1))));
        peintre.end();
        a->setIcon(QIcon(p));
    }
    c.tbDraw = barre("tbDraw", QStringLiteral("Dessin"));
    boutons(c.tbDraw);
    c.bFond = action("bFond");
    c.bGrille = action("bGrille");
    c.bCouleur = action("bCouleur");
    c.bPlacer = action("bPlacer");
    c.bGras = action("bGras");
    c.tbHausse = barre("tbHausse", QStringLiteral("Hausses"));
    boutons(c.tbHausse);
    c.tbDate = barre("tbDate", QStringLiteral("Date"));
    c.bDate = new QPushButton(c.tbDate);
    c.bDate->setObjectName(QStringLiteral("bDate"));
    c.bDate->setToolTip(Commandes::Ligne(QStringLiteral("bDate"))->hint);
    c.tbDate->addWidget(c.bDate);
    Commandes::Suit(c.bDate, QStringLiteral("bDate"));
    QObject::connect(c.bDate, &QPushButton::clicked, &fenetre, [] { Commandes::Execute(QStringLiteral("bDate")); });
    c.Elevagesdereines1 = action("Elevagesdereines1");
    c.Elevagesdereines1->setText(Commandes::Ligne(QStringLiteral("Elevagesdereines1"))->caption + CurrentYearText()
                               + QStringLiteral("          F9"));
}

// The side panel (the operation tree) and the visit tree with the cellar and truck panels,
// in centre after the tabs.
void creePanneaux(QSplitter *centre, TComposantsFenetre &c)
{
    c.SPanel = new QFrame(centre);
    c.SPanel->setObjectName(QStringLiteral("SPanel"));
    auto *sl = new QVBoxLayout(c.SPanel);
    sl->setContentsMargins(0, 0, 0, 0);
    c.ExploitTV = new QTreeWidget(c.SPanel);
    c.ExploitTV->setObjectName(QStringLiteral("ExploitTV"));
    c.ExploitTV->setHeaderHidden(true);
    // The panel opens at the width its setting gives, narrow as it may be: the tree scrolls to
    // show its names rather than the splitter widening it to the tree's own minimum.
    c.ExploitTV->setMinimumWidth(20);
    c.SPanel->setMinimumWidth(20);
    // A name wider than the panel scrolls (and its item's tool tip reads it whole), never cut.
    c.ExploitTV->header()->setStretchLastSection(false);
    c.ExploitTV->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    c.ExploitTV->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sl->addWidget(c.ExploitTV);
    centre->addWidget(c.SPanel);

    c.TreePanel = new QFrame(centre);
    c.TreePanel->setObjectName(QStringLiteral("TreePanel"));
    auto *tl = new QVBoxLayout(c.TreePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    c.VisitTV = new QTreeWidget(c.TreePanel);
    c.VisitTV->setObjectName(QStringLiteral("VisitTV"));
    c.VisitTV->setHeaderHidden(true);
    tl->addWidget(c.VisitTV, 1);
    auto panneau = [&c, tl](const char *nom, const char *combo, const QString &titre, QComboBox *&cb, QLabel *&img) {
        auto *p = new QFrame(c.TreePanel);
        p->setObjectName(QLatin1String(nom));
        auto *pl = new QVBoxLayout(p);
        pl->setContentsMargins(2, 2, 2, 2);
        pl->addWidget(new QLabel(titre, p));
        img = new QLabel(p);
        img->setObjectName(QLatin1String(nom) + QStringLiteral("Image"));
        img->setScaledContents(true);
        pl->addWidget(img, 1);
        cb = new QComboBox(p);
        cb->setObjectName(QLatin1String(combo));
        cb->setFixedWidth(37);
        pl->addWidget(cb);
        tl->addWidget(p);
        return p;
    };
    c.CavPanel = panneau("CavPanel", "gboxCav", QStringLiteral("La cave"), c.gboxCav, c.imgCav);
    c.CamPanel = panneau("CamPanel", "gboxCam", QStringLiteral("Le camion"), c.gboxCam, c.imgCam);
    c.TreePanel->hide();
    centre->addWidget(c.TreePanel);
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent)
{
    TraceStep("33100");
    mainForm = this;
    setObjectName(QStringLiteral("mainForm"));
    Commandes::SetVue({[this] { return tbFigures && !tbFigures->isHidden(); },
                       [this](const QString &objet) {
                           const QMenu *m = Menu(objet);
                           return m && !m->isEmpty();
                       },
                       [this] { return Classeur ? BoxOnglet(Classeur->ActivePageIndex()) : nullptr; }});
    TAboutBox::InstalleGestionnaire();
    creeComposants();
    nfACharger.clear();
    ListeTravail.clear();
    CouleursRuches._clear();
    Espace().SetVue(this);
    m_hotesPrecedents.statut = SetHoteStatut(this);
    m_hotesPrecedents.dessin = SetHoteDessin(this);
    m_hotesPrecedents.onglets = SetHoteOnglets(&Espace());
    m_hotesPrecedents.lectureSeule = SetHoteLectureSeule(&Espace());
    SetHiveColourSource(CouleurDeRuche);
    OutilsPlan.BulLab = BulLab;
    OutilsPlan.SuiviBloque = [this] { return FormesRucheBloquent(); };
    OutilsPlan.PrendMenuState = [this] {
        const bool vient = MenuState == 1;
        MenuState = 0;
        return vient;
    };
    m_hoteSauvegarde = std::make_unique<HoteFenetre>(*this);
    m_hoteSauvegardePrecedent = SetHoteSauvegarde(m_hoteSauvegarde.get());
    LieCommandes();
    // Every edit of an open box, whoever made it: the panels and the toolbars follow.
    connect(&AvisEspace(), &TAvisEspace::Edition, this, [this](TOBox &box, TFigure *, TChamp champ) { suitEdition(box, champ); });
    SuitEtat();
    // A hint of a control shows in the status line (actions send their own).
    qApp->installEventFilter(this);
    connect(&TPopupListEx::Instance(), &TPopupListEx::MenuClosed, this, [this](QWidget *form, QMenu *) {
        if (form == this)
            MenuState = 1;
    });
    // A job posted with restart waits a full interval; a stopped timer stays stopped.
    SetRedemarrageMinuterie([this] {
        if (MainTimer->isActive())
            MainTimer->start();
    });
}

TmainForm::~TmainForm()
{
    // Whatever calls into this window goes while the window is whole.
    qApp->removeEventFilter(this);
    DelieGraphes();
    qDeleteAll(findChildren<TAuxiliaireFenetre *>(Qt::FindDirectChildrenOnly));
    m_arbreVisites = nullptr;
    m_arbreExploit = nullptr;
    SetHoteSauvegarde(m_hoteSauvegardePrecedent);
    if (m_curseurAttente)
        QApplication::restoreOverrideCursor();
    SetRedemarrageMinuterie(nullptr);
    SetHoteStatut(m_hotesPrecedents.statut);
    SetHoteDessin(m_hotesPrecedents.dessin);
    SetHoteOnglets(m_hotesPrecedents.onglets);
    SetHoteLectureSeule(m_hotesPrecedents.lectureSeule);
    SetHiveColourSource(nullptr);
    OutilsPlan.BulLab = nullptr;
    OutilsPlan.SuiviBloque = nullptr;
    OutilsPlan.PrendMenuState = nullptr;
    // The tabs go before the boxes they show.
    Espace().LibereTout();
    Espace().SetVue(nullptr);
    Commandes::DelieTout();
    Commandes::SetVue({});
    if (mainForm == this)
        mainForm = nullptr;
    // QWidget's destructor hides and deletes the children after this window's members went:
    // none of their signals may reach this window any more.
    disconnect(&TPopupListEx::Instance(), nullptr, this, nullptr);
    for (QObject *o : findChildren<QObject *>())
        disconnect(o, nullptr, this, nullptr);
}


void TmainForm::creeComposants()
{
    setWindowTitle(QStringLiteral("Melvado"));
    resize(1204, 625);
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPixelSize(16);
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(pal);

    creeBarres(*this, *this);

    // The side panel's width is the user's: a splitter between it and the tabs.
    auto *centre = new QSplitter(Qt::Horizontal, this);
    centre->setObjectName(QStringLiteral("Centre"));
    centre->setChildrenCollapsible(false);
    auto *lay = centre;
    phPanel = new TImagesPanel(centre);
    phPanel->setObjectName(QStringLiteral("phPanel"));
    phPanel->setMinimumWidth(54); // the splitter would give it no width: room for 50-pixel thumbnails
    phPanel->hide();
    lay->addWidget(phPanel);

    // The tabs sit in a frame of their own: hidden until the next tick after a resize, they
    // must not give their width to the side panel.
    auto *cadre = new QWidget(centre);
    cadre->setObjectName(QStringLiteral("CadreClasseur"));
    auto *cl = new QVBoxLayout(cadre);
    cl->setContentsMargins(0, 0, 0, 0);
    Classeur = new TPageExtControl(cadre);
    cl->addWidget(Classeur);
    Classeur->setObjectName(QStringLiteral("Classeur"));
    Classeur->SetCloseBtn(true);
    Classeur->SetOwnerDraw(true);
    Classeur->SetTabDragDrop(true);
    Classeur->SetTabFillGradient(true);
    Classeur->OnChange = [this](TCustomTabExtControl *) { ClasseurChange(); };
    Classeur->OnTabClose = [this](TPageExtControl *, int TabIndex, bool &CanClose) {
        // The tab is closed here, not by the control, so that the tab that follows is the
        // one the user expects and the box is freed with its tab.
        CanClose = false;
        if (!ClasseurTabClose(TabIndex))
            return;
        ClasseurTabDelete(TabIndex);
    };
    lay->addWidget(cadre);
    centre->setStretchFactor(1, 1);

    creePanneaux(centre, *this);
    setCentralWidget(centre);

    BulLab = new QLabel(this);
    BulLab->setObjectName(QStringLiteral("BulLab"));
    BulLab->hide();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    pbar = new QProgressBar(StatusBar);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #FF00FF; }"));
    pbar->hide();
    StatusBar->addWidget(pbar);
    setStatusBar(StatusBar);

    MainTimer = new QTimer(this);
    MainTimer->setObjectName(QStringLiteral("MainTimer"));
    MainTimer->setInterval(500);
    connect(MainTimer, &QTimer::timeout, this, &TmainForm::Actualiser);
    creeMenus();
}

// ---- Go ----------------------------------------------------------------------------------

namespace {

// The window and its side panel at the size and place they were left.
void appliqueGeometrie(TmainForm &w)
{
    const TReglagesFenetres &f = ReglagesFenetres;
    if (auto *centre = qobject_cast<QSplitter *>(w.centralWidget())) {
        QList<int> tailles = centre->sizes();
        const int i = centre->indexOf(w.SPanel);
        if (i >= 0 && f.largeurVoletExp > 0) {
            // The tabs give or take what the panel takes or gives.
            const int j = centre->indexOf(w.Classeur->parentWidget());
            tailles[j] = std::max(0, tailles[j] + tailles[i] - f.largeurVoletExp);
            tailles[i] = f.largeurVoletExp;
            centre->setSizes(tailles);
        }
    }
    if (f.maximisee) {
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        return;
    }
    w.setWindowState(w.windowState() & ~Qt::WindowMaximized);
    w.move(f.gauche, f.haut);
    w.resize(f.largeur, f.hauteur);
}

} // namespace

// The size and place of the window and its side panel, kept for the next run.
void retientGeometrie(TmainForm &w)
{
    TReglagesFenetres &f = ReglagesFenetres;
    f.maximisee = w.isMaximized();
    if (!f.maximisee) {
        f.gauche = w.pos().x();
        f.haut = w.pos().y();
        f.hauteur = w.height();
        f.largeur = w.width();
    }
    if (auto *centre = qobject_cast<QSplitter *>(w.centralWidget()))
        if (const int i = centre->indexOf(w.SPanel); i >= 0 && centre->sizes()[i] > 0)
            f.largeurVoletExp = centre->sizes()[i];
}

bool TmainForm::Go()
{
    TraceStep("33000");
    SetTracePaused(false);
    if (!DejaInit)
        appliqueGeometrie(*this);
    show();
    if (DejaInit) {
        TreePanelResize();
        return true;
    }
    DejaInit = true;
    if (auto *centre = qobject_cast<QSplitter *>(centralWidget()))
        centre->insertWidget(1, SPanel);
    if (AlreadyRunning() || !CheckSystemDate()) {
        TermineApplication(0);
        return false;
    }
    TAboutBox::InstalleGestionnaire();
    if (partageForm)
        partageForm->fermeFenetre = [this] { FinForcee(); };
    ActBDate();
    bBulle->setChecked(Reglages.bulBouton);
    OutilsPlan.BoutonBulle = Reglages.bulBouton;
    ChangeFond(true);
    ChargeImagesPanneaux();
    SetCaption(QString());
    // Before anything reads an apiary: each colony is in one place.
    ControleLieuxAuDemarrage();
    try {
        NouvelleAnnee(false);
    } catch (const std::exception &e) {
        InfoBox(QString::fromUtf8(e.what()), ibErreur);
    }
    auto retiens = [this](const QString &nom) {
        if (TOBox *box = Espace().Trouve(nom))
            m_ouvertAuDemarrage = box;
    };
    // Names from outside become folder names: one that would leave the year folder is refused.
    auto ouvre = [this, retiens](const QString &nom) {
        if (!NomDeFichierSur(nom.trimmed())) {
            InfoBox(QStringLiteral("Le nom de rucher ") + Guillemets(nom) + QStringLiteral(" n'est pas utilisable :\r")
                        + QStringLiteral("un nom de rucher ne peut contenir ni \"/\" ni \"\\\",\r")
                        + QStringLiteral("ni être fait uniquement de points."),
                    ibErreur);
            return;
        }
        Charge(Espace(), *this, nom, QString(), 0, true);
        retiens(nom);
    };
    if (!Param1.isEmpty())
        ouvre(Param1);
    else if (Reglages.recharger && !Reglages.dernFich.isEmpty()) {
        // The names passed over are told together once the others are open.
        QStringList laisses;
        for (const QString &nom : Reglages.dernFich.split(QStringLiteral("£"), Qt::SkipEmptyParts)) {
            const QString refus = refusReouverture(nom);
            if (!refus.isEmpty()) {
                laisses << refus;
                continue;
            }
            Charge(Espace(), *this, nom, QString(), 0, true, &laisses);
            retiens(nom);
            // A file of a newer program ended the run: nothing more opens, no timer starts.
            if (m_fin)
                break;
        }
        if (!m_fin && !laisses.isEmpty())
            InfoBox(laisses.join(QStringLiteral("\r\r")), ibErreur);
    }
    if (m_fin)
        return false;
    ActPanel();
    ArbreExploit().sTvPlace();
    if (Reglages.IgnoreWeb == 0 && Reglages.msjMode > 0 && InternetAvailable(false))
        toMsj = Reglages.msjMode;
    bGras->setChecked(Reglages.Gras);
    show();
    Tim = 1;
    MainTimer->start();
    QApplication::restoreOverrideCursor();
    return true;
}

// ---- Opening apiaries --------------------------------------------------------------------

int TmainForm::NbOnglets() const { return Classeur->PageCount(); }

TOBox *TmainForm::BoxOnglet(int TabIndex) const
{
    TOngletRucher *o = onglet(*Classeur, TabIndex);
    return o ? o->Box : nullptr;
}

QString TmainForm::CaptionOnglet(int TabIndex) const
{
    TOngletRucher *o = onglet(*Classeur, TabIndex);
    return o ? o->Caption().trimmed() : QString();
}

void TmainForm::BoxOuverte(TOBox &box, const QString &caption)
{
    auto *o = new TOngletRucher(Classeur, box);
    o->SetCaption(caption);
    TTabColors &c = o->Colors();
    QColor de = BgrToColor(0x008000), a = BgrToColor(0x00FF00), texte;
    if (caption.startsWith(QLatin1Char('"'))) {
        de = BgrToColor(0x0000FF);
        a = BgrToColor(0x000080);
        texte = Qt::white;
    } else if (box.rrSorte == TSorte::Mortes) {
        de = BgrToColor(0x808080);
        a = BgrToColor(0x000000);
        texte = Qt::white;
    } else if (box.rrSorte == TSorte::Atelier) {
        de = BgrToColor(0x0070E0);
        a = BgrToColor(0x00FFFF);
    }
    c.SetActiveFill1(de);
    c.SetActiveFill2(a);
    if (texte.isValid())
        c.SetActiveFontColor(texte);
    c.SetInActivefill1(BgrToColor(0xC0C0C0));
    c.SetInActivefill2(BgrToColor(0x808080));
    ConnecteVisite(*this, o->Vue);
    // A new symbol laid down is named at once.
    connect(o->Vue, &TOBoxVue::FigurePlacee, this, [this](TFigure *f) {
        if (f && (f->NomR.isEmpty() || f->NomR.contains(u'?')))
            RucheDesignee(*f, true);
    });
    // A press on the plan makes its tab's apiary the current one.
    connect(o->Vue, &TOBoxVue::OngletActive, this, [this, o] {
        if (Classeur->ActivePage() != o)
            Classeur->SetActivePage(o);
        if (RucherCourant != o->Box)
            ClasseurChange();
    });
    lieMenusVue(o->Vue);
    o->SetPageExtControl(Classeur);
    o->setAutoFillBackground(true);
    QPalette p = o->palette();
    p.setColor(QPalette::Window, Qt::white);
    o->setPalette(p);
    Classeur->SetActivePage(o);
    SuitEtat();
}

void TmainForm::CaptionOnglet(TOBox &box, const QString &caption)
{
    for (int i = 0; i < Classeur->PageCount(); ++i)
        if (TOngletRucher *o = onglet(*Classeur, i); o->Box == &box)
            o->SetCaption(caption);
}

void TmainForm::BoxFermee(TOBox &box)
{
    for (int i = 0; i < Classeur->PageCount(); ++i) {
        TOngletRucher *o = onglet(*Classeur, i);
        if (o->Box != &box)
            continue;
        OublieVisite(*this, box);
        // Detached without the change handler: the caller decides which tab follows.
        auto change = std::move(Classeur->OnChange);
        o->SetPageExtControl(nullptr);
        Classeur->OnChange = std::move(change);
        delete o;
        return;
    }
}

void TmainForm::MontreBox(TOBox &box)
{
    for (int i = 0; i < Classeur->PageCount(); ++i)
        if (BoxOnglet(i) == &box) {
            Classeur->SetActivePageIndex(i);
            ClasseurChange();
            return;
        }
}

std::vector<TOBox *> TmainForm::Ordre() const
{
    std::vector<TOBox *> boxes;
    for (int i = 0; i < Classeur->PageCount(); ++i)
        boxes.push_back(BoxOnglet(i));
    return boxes;
}

void TmainForm::VersionPosterieure(const QString &fichier, TOBox &box)
{
    MainTimer->stop();
    // The next start must not end on it again: it leaves the reopen list the settings keep.
    if (box.rrSorte == TSorte::Saison)
        Reglages.dernFich = SansRucher(Reglages.dernFich, box.Nom);
    Espace().Libere(box);
    sauveAvantVersionPosterieure(*this);
    if (!LectureSeule(false))
        SaveConfig();
    if (InfoBox(TexteVersionPosterieure(QDir::toNativeSeparators(fichier)), ibOuiNon) == mrOui)
        AfficheAide(QStringLiteral("Compatibilitdesversions"), QStringLiteral("doc"), 0);
    m_fin = true;
    TermineApplication(2);
}

// ---- Served to the commands on whole apiaries -----------------------------------------------

void TmainForm::ActCaption() { SetCaption(QString()); }

void TmainForm::SuitOnglet() { ClasseurChange(); }

void TmainForm::ArbreExploitation(bool plusTard)
{
    if (plusTard)
        SToDraw();
    else
        ArbreExploit().BuildExploitTV();
}

void TmainForm::MontrePanneau()
{
    SPanel->show();
    if (SPanel->width() < 20)
        SPanel->setMinimumWidth(20);
}

bool TmainForm::FermeTout()
{
    Toutfermer1Click(false);
    const bool ferme = !CloseCanceled && NbOnglets() == 0;
    CloseCanceled = false;
    return ferme;
}

// ---- Saving ------------------------------------------------------------------------------

bool TmainForm::SecuSaveCancel(const QString &a)
{
    TraceStep("33106");
    if (!RucherCourant)
        return false;
    const TReponseSauve r = Espace().SecuSave(*RucherCourant, a);
    // The hives it brought from the truck or the cellar left their files as it was written.
    ActPanel();
    // A Yes that wrote nothing stops the caller like a Cancel: nothing may be lost.
    return r == TReponseSauve::Annule || r == TReponseSauve::Echec;
}

void TmainForm::SauvegarderLesRuchers1Click()
{
    if (LectureSeule(false))
        return;
    SetStatus('p');
    QString statut;
    Espace().SauvegarderTout(statut);
    SetStatus('q');
    Status(statut);
    ActPanel();
}

void TmainForm::Enregistrer1Click(TOBox &box)
{
    TraceStep("33107");
    Espace().Enregistrer(box);
    ActPanel();
}

// ---- Closing and changing tabs -----------------------------------------------------------

void TmainForm::Fermer(const QString &Nam)
{
    TraceStep("33108");
    if (DejaCharge(Espace(), QString(), Nam, true, false))
        Fermer1Click();
}

void TmainForm::Fermer1Click()
{
    TraceStep("33109");
    const int n = Classeur->PageCount();
    if (n == 0)
        return;
    auto *o = static_cast<TOngletRucher *>(Classeur->ActivePage());
    if (!o)
        o = onglet(*Classeur, 0);
    TOBox *box = o->Box;
    // The forms open on its hives ask first, as at the program's end.
    if (!AvantQuitter::RucherAccepte(*box)) {
        CloseCanceled = true;
        return;
    }
    const TReponseSauve r = Espace().SecuSave(*box);
    if (r == TReponseSauve::Annule || r == TReponseSauve::Echec) {
        CloseCanceled = true;
        return;
    }
    if (n > 1) {
        const int i = Classeur->ActivePageIndex();
        Classeur->SetActivePageIndex(i > 0 ? i - 1 : 1);
        Espace().Libere(*box);
        ClasseurChange();
        DiffereAction(JobRedessin, true);
    } else {
        Espace().Libere(*box);
        TraiteMessages();
        SetCaption(QString());
        Espace().Active(nullptr);
        ActPanel();
    }
}

void TmainForm::Toutfermer1Click(bool menu)
{
    TraceStep("3310A");
    // A Cancel of an earlier single close never stops this one.
    CloseCanceled = false;
    while (!CloseCanceled && Classeur->PageCount() > 0) {
        Fermer1Click();
        TraiteMessages();
    }
    if (menu)
        CloseCanceled = false;
}

bool TmainForm::ClasseurTabClose(int TabIndex)
{
    TraceStep("3310B");
    // The question names the apiary of the tab whose glyph was clicked.
    TOBox *box = BoxOnglet(Classeur->BarIndex(TabIndex));
    if (!box)
        return true;
    // The forms open on its hives ask first, as at the program's end.
    if (!AvantQuitter::RucherAccepte(*box))
        return false;
    const TReponseSauve r = Espace().SecuSave(*box);
    return r != TReponseSauve::Annule && r != TReponseSauve::Echec;
}

void TmainForm::ClasseurTabDelete(int TabIndex)
{
    TraceStep("3310C");
    const int n = Classeur->PageCount();
    TOngletRucher *o = onglet(*Classeur, Classeur->BarIndex(TabIndex));
    if (n == 0 || !o)
        return;
    if (n == 1) {
        const bool mortes = o->Box->rrSorte == TSorte::Mortes;
        Espace().Libere(*o->Box);
        if (!mortes)
            SetCaption(QString());
        Espace().Active(nullptr);
        ActPanel();
        return;
    }
    const QString caption = o->Caption().trimmed();
    const bool mortes = o->Box->rrSorte == TSorte::Mortes;
    if (caption.startsWith(QLatin1Char('"'))) {
        nfACharger = caption.section(QLatin1Char('"'), 1, 1);
        DiffereAction(JobExploitTV, true);
    }
    const int i = Classeur->BarIndex(TabIndex);
    Classeur->SetActivePageIndex(i > 0 ? i - 1 : 1);
    Espace().Libere(*o->Box);
    TraiteMessages();
    if (mortes)
        DiffereAction(JobClasseurChange | JobMontreClasseur, true);
    else {
        ClasseurChange();
        DiffereAction(JobRedessin | JobMontreClasseur | JobMontreVisitTV, true);
    }
}

void TmainForm::ClasseurChange()
{
    TraceStep("3310D");
    auto *o = static_cast<TOngletRucher *>(Classeur->ActivePage());
    Espace().Active(o ? o->Box : nullptr);
    if (o)
        ActPanel();
    SetCaption(QString());
    SuitEtat();
}

void TmainForm::actAllPages()
{
    TraceStep("3310E");
    const int actif = Classeur->ActivePageIndex();
    for (int i = 0; i < Classeur->PageCount(); ++i) {
        Classeur->SetActivePageIndex(i);
        ClasseurChange();
        WaitPumping(500);
        ActPanel();
        if (RucherCourant)
            RedessineRucher(*RucherCourant);
    }
    if (actif >= 0 && actif < Classeur->PageCount()) {
        Classeur->SetActivePageIndex(actif);
        ClasseurChange();
    }
}

void TmainForm::Quitter1Click()
{
    TraceStep("3310F");
    // The open windows first, as the close handler asks them: once, before any tab.
    if (!AvantQuitter::ToutesAcceptent())
        return;
    m_fenetresRepondues = true;
    TOBox *box = RucherCourant;
    if (box) {
        const TReponseSauve r = Espace().SecuSave(*box);
        if (r == TReponseSauve::Annule || r == TReponseSauve::Echec) {
            m_fenetresRepondues = false;
            return;
        }
        // Answered: the close handler asks only about the other tabs.
        if (r == TReponseSauve::NonSauve)
            Espace().MarqueRepondu(*box);
    }
    close();
    m_fenetresRepondues = false;
    Espace().OublieReponses();
}

// ---- Caption, date button, panels --------------------------------------------------------

void TmainForm::SetCaption(const QString &a)
{
    QString c = NomUtilisateur + QStringLiteral(" - ") + QCoreApplication::applicationName();
    if (ModePortable)
        c += QStringLiteral(" portable");
    if (!Reglages.ExploitNam.isEmpty())
        c += QStringLiteral("  - ") + Guillemets(Reglages.ExploitNam);
    if (RucherCourant)
        c += QStringLiteral("  - ") + RucherCourant->Nom;
    if (!a.isEmpty())
        c += QStringLiteral("  - ") + a;
    if (SiteEditeur.size() > 4 && SiteEditeur[4] == QLatin1Char('s'))
        c.prepend(QLatin1Char('>'));
    setWindowTitle(c);
}

void TmainForm::ActBDate()
{
    if (!IsValidPackedDate(DateCourante))
        return;
    bDate->setText(WeekdayName(DateCourante, 3) + PackedDateToText(DateCourante, 1, QLatin1Char('/')));
    const std::uint32_t fond = CouleurAnnee(255);
    bDate->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                             .arg(BgrToColor(fond).name(), BgrToColor(ContrastTextColor(fond)).name()));
}

void TmainForm::ShowHintBar(const QString &hint)
{
    Status(hint);
}

void TmainForm::ActPanel()
{
    TraceStep("33110");
    // The box's toolbars with its panels, not a tick later: a row that comes afterwards moves
    // the plan away from under a pointer already on a hive.
    SuitEtat();
    TreePanel->setVisible(RucherCourant && RucherCourant->DatesVisit.Count() > 0);
    auto remplit = [this](QFrame *panneau, QComboBox *cb, const QString &dossier) {
        const QStringList noms = RucherCourant
                                     ? QDir(DossierDonnees + dossier).entryList({QStringLiteral("*.Rue")}, QDir::Files,
                                                                               QDir::Name | QDir::IgnoreCase)
                                     : QStringList();
        if (noms.isEmpty()) {
            panneau->hide();
            return;
        }
        TreePanel->show();
        panneau->show();
        cb->clear();
        for (const QString &n : noms)
            cb->addItem(QFileInfo(n).completeBaseName().toUpper());
        cb->setEditable(true);
        cb->setEditText(QString::number(cb->count()));
    };
    remplit(CamPanel, gboxCam, QStringLiteral("Camion/"));
    remplit(CavPanel, gboxCav, QStringLiteral("Cave/"));
    if (!TreePanel->isHidden()) {
        ArbreVisites().FillTree();
        ElargitPanneauVisites();
    }
    TreePanelResize();
}

void TmainForm::ChargeImagesPanneaux()
{
    const QString images = DossierProgramme + QStringLiteral("Doc/Images/");
    if (QFileInfo::exists(images + QStringLiteral("Camion.jpg")))
        BpCam = QPixmap(images + QStringLiteral("Camion.jpg"));
    if (QFileInfo::exists(images + QStringLiteral("Cave.jpg")))
        bpCav = QPixmap(images + QStringLiteral("Cave.jpg"));
}

void TmainForm::TreePanelResize()
{
    if (CamPanel->isVisible() && !BpCam.isNull())
        imgCam->setPixmap(BpCam);
    if (CavPanel->isVisible() && !bpCav.isNull())
        imgCav->setPixmap(bpCav);
}

void TmainForm::gboxCamDropDown() { gboxCam->setFixedWidth(70); }

void TmainForm::gboxCamCloseUp()
{
    gboxCam->setFixedWidth(37);
    CamPanel->update();
}

void TmainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (DejaInit)
        FormResize(*this);
}

void TmainForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && Splash)
        Splash->setWindowState(Splash->windowState() | Qt::WindowMinimized);
}

bool TmainForm::event(QEvent *e)
{
    // Actions and controls with a status tip send it on entering and an empty one on leaving.
    if (e->type() == QEvent::StatusTip) {
        ShowHintBar(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TmainForm::eventFilter(QObject *o, QEvent *e)
{
    // Key preview: the key table sees every key pressed in this window first.
    if (toucheFenetre(o, e))
        return true;
    // A control of this window with a hint (tool tip) but no status tip of its own.
    if ((e->type() == QEvent::Enter || e->type() == QEvent::Leave) && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        if (w != this && w->window() == this && w->statusTip().isEmpty() && !w->toolTip().isEmpty())
            ShowHintBar(e->type() == QEvent::Enter ? w->toolTip() : QString());
    }
    return QMainWindow::eventFilter(o, e);
}

void TmainForm::closeEvent(QCloseEvent *e)
{
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone)
        e->ignore();
    else
        e->accept();
}

// ---- Host --------------------------------------------------------------------------------

void TmainForm::RedessineRucher(TOBox &box)
{
    if (TOBoxVue *v = TOBoxVue::VueDe(&box))
        v->Redessine();
}

void TmainForm::RedessineRuche(TFigure &f)
{
    if (TOBoxVue *v = f.Box() ? TOBoxVue::VueDe(f.Box()) : nullptr)
        v->RedessineRuche(&f);
}

bool TmainForm::SourisSurPlan() { return ::SourisSurPlan; }

bool TmainForm::LectureSeule(bool message) { return Espace().LectureSeule(message); }

bool TmainForm::TraiteMessages() { return Pompe::Traite(this); }

void TmainForm::FinForcee()
{
    // Nothing may be written to the shared folder from now on; the tabs close once the command
    // running now (a question, a save, a removal holding its apiary) has ended.
    Espace().SetFinForcee(true);
    QPointer<TmainForm> fenetre(this);
    Pompe::Apres([fenetre] {
        if (fenetre)
            fenetre->close();
    });
}

// ---- Steps of other commands -------------------------------------------------------------

void TmainForm::SuiviPartage()
{
    if (partageForm)
        partageForm->suivi();
}
void TmainForm::AlertesDemarrage()
{
    // At start-up, those of the apiary the program opened on, if it is still open.
    if (IntroForm)
        IntroForm->Alertes(false, m_ouvertAuDemarrage.get());
}
