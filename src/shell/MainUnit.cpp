#include "MainUnit.h"

#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "uAbout.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uOBoxVue.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uFondsEcran.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uIntro.h"
#include "uOptions.h"
#include "uPartage.h"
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
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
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
TDWordString CouleursRuches;
TmainForm *mainForm = nullptr;

namespace {

TerminaisonHandler g_terminaison;
int g_codeTerminaison = -1;

void resetMainUnit()
{
    ListeTravail.clear();
    CouleursRuches._clear();
    g_terminaison = nullptr;
    g_codeTerminaison = -1;
}
const ProcessState::Registration r(resetMainUnit);

const QString kAtelierNom = QStringLiteral("Atelier");
const QString kMortes = QStringLiteral("Mortes");

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// What the backup and restore commands need of the window.
class HoteFenetre : public THoteSauvegarde {
public:
    explicit HoteFenetre(TmainForm &f) : m_f(f) {}
    void SauvegarderLesRuchers() override { m_f.SauvegarderLesRuchers1Click(); }
    void SetStatus(char code, const QString &texte) override { m_f.SetStatus(code, texte); }
    void Redemarre() override { m_f.RedemarreSansEcrire(); }
    // The preferences' folder choice answers the backup's "Le choisir maintenant ?".
    bool SetFolder(int niveau, QString &dossier) override
    {
        if (!OptionForm || !OptionForm->SetFolder(std::uint8_t(niveau)))
            return false;
        dossier = Reglages.SaveFolder[std::size_t(niveau - 1)];
        return true;
    }

private:
    TmainForm &m_f;
};

} // namespace

TerminaisonHandler SetTerminaisonHandler(TerminaisonHandler handler)
{
    TerminaisonHandler old = std::move(g_terminaison);
    g_terminaison = std::move(handler);
    return old;
}

void TermineApplication(int code)
{
    g_codeTerminaison = code;
    if (g_terminaison)
        g_terminaison(code);
    else
        QCoreApplication::exit(code);
}

int CodeTerminaison() { return g_codeTerminaison; }

// ---- One tab -----------------------------------------------------------------------------

class TOngletRucher : public TTabExtSheet {
public:
    explicit TOngletRucher(QWidget *parent) : TTabExtSheet(parent), Box(std::make_unique<TOBox>())
    {
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        Vue = new TOBoxVue(Box.get(), this);
        lay->addWidget(Vue);
    }
    // The view reads the box: it goes first.
    ~TOngletRucher() override { delete Vue; }
    std::unique_ptr<TOBox> Box;
    TOBoxVue *Vue = nullptr;
};

// ---- Creation ----------------------------------------------------------------------------

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent)
{
    TraceStep("33100");
    mainForm = this;
    setObjectName(QStringLiteral("mainForm"));
    TAboutBox::InstalleGestionnaire();
    creeComposants();
    nfACharger.clear();
    ListeTravail.clear();
    CouleursRuches._clear();
    m_hotePrecedent = SetHote(this);
    OutilsPlan.BulLab = BulLab;
    OutilsPlan.PrendMenuState = [this] {
        const bool vient = MenuState == 1;
        MenuState = 0;
        return vient;
    };
    m_hoteSauvegarde = std::make_unique<HoteFenetre>(*this);
    m_hoteSauvegardePrecedent = SetHoteSauvegarde(m_hoteSauvegarde.get());
    bBackup->setToolTip(QStringLiteral("Sauver toutes les données dans une archive"));
    connect(bBackup, &QAction::triggered, this, [] { Exporter2Click(1); });
    connect(bBulle, &QAction::toggled, this, [](bool v) { OutilsPlan.BoutonBulle = v; });
    connect(&TPopupListEx::Instance(), &TPopupListEx::MenuClosed, this, [this](QWidget *form, QMenu *) {
        if (form == this)
            MenuState = 1;
    });
    SetRedemarrageMinuterie([this] { redemarreMinuterie(); });
}

TmainForm::~TmainForm()
{
    SetHoteSauvegarde(m_hoteSauvegardePrecedent);
    if (m_curseurAttente)
        QApplication::restoreOverrideCursor();
    SetRedemarrageMinuterie(nullptr);
    SetHote(m_hotePrecedent);
    OutilsPlan.BulLab = nullptr;
    OutilsPlan.PrendMenuState = nullptr;
    // The tabs free their boxes; the globals must not outlive them.
    while (Classeur->PageCount() > 0)
        freeOnglet(onglet(0));
    RucherCourant = nullptr;
    if (mainForm == this)
        mainForm = nullptr;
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

    auto barre = [this](const char *nom, const QString &titre) {
        auto *t = new QToolBar(titre, this);
        t->setObjectName(QLatin1String(nom));
        addToolBar(Qt::TopToolBarArea, t);
        return t;
    };
    auto action = [](QToolBar *t, const char *nom, const QString &texte) {
        QAction *a = t->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        return a;
    };
    tbFichier = barre("tbFichier", QStringLiteral("Fichier / Edition"));
    bSauve = action(tbFichier, "bSauve", QStringLiteral("Sauver le rucher"));
    bPrint = action(tbFichier, "bPrint", QStringLiteral("Imprimer"));
    bUndo = action(tbFichier, "bUndo", QStringLiteral("Défaire"));
    bRedo = action(tbFichier, "bRedo", QStringLiteral("Refaire"));
    bBackup = action(tbFichier, "bBackup", QStringLiteral("Archiver"));
    bMiel = action(tbFichier, "bMiel", QStringLiteral("Fleurs et miel"));
    bBulle = action(tbFichier, "bBulle", QStringLiteral("Bulle"));
    bBulle->setCheckable(true);
    tbMenu = barre("tbMenu", QStringLiteral("Menus"));
    for (const char *m : {"Exploitation", "Rucher", "Edition", "Outils", "Aide"})
        tbMenu->addAction(QString::fromUtf8(m));
    tbFigures = barre("tbFigures", QStringLiteral("Ruches"));
    tbDraw = barre("tbDraw", QStringLiteral("Dessin"));
    bFond = action(tbDraw, "bFond", QStringLiteral("Couleur du fond"));
    bGrille = action(tbDraw, "bGrille", QStringLiteral("Grille"));
    bCouleur = action(tbDraw, "bCouleur", QStringLiteral("Couleur de dessin"));
    bPlacer = action(tbDraw, "bPlacer", QStringLiteral("Placer.."));
    bGras = action(tbDraw, "bGras", QStringLiteral("Gras"));
    bGras->setCheckable(true);
    tbHausse = barre("tbHausse", QStringLiteral("Hausses"));
    action(tbHausse, "bMateriel", QStringLiteral("Matériel"));
    tbDate = barre("tbDate", QStringLiteral("Date"));
    bDate = new QPushButton(tbDate);
    bDate->setObjectName(QStringLiteral("bDate"));
    tbDate->addWidget(bDate);
    connect(bDate, &QPushButton::clicked, this, [this] {
        const TGetDateReponse rep = GetDate(gdIntervention);
        if (!rep.ok)
            return;
        DateCourante = rep.date;
        DateSysRemplacee = rep.remplaceSysteme;
        ActBDate();
    });
    Elevagesdereines1 = new QAction(this);
    Elevagesdereines1->setObjectName(QStringLiteral("Elevagesdereines1"));
    Elevagesdereines1->setText(QStringLiteral("&Elevages de reines en ") + CurrentYearText()
                               + QStringLiteral("          F9"));

    auto *centre = new QWidget(this);
    auto *lay = new QHBoxLayout(centre);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    phPanel = new TImagesPanel(centre);
    phPanel->setObjectName(QStringLiteral("phPanel"));
    phPanel->hide();
    lay->addWidget(phPanel);

    Classeur = new TPageExtControl(centre);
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
    lay->addWidget(Classeur, 1);

    SPanel = new QFrame(centre);
    SPanel->setObjectName(QStringLiteral("SPanel"));
    auto *sl = new QVBoxLayout(SPanel);
    sl->setContentsMargins(0, 0, 0, 0);
    ExploitTV = new QTreeWidget(SPanel);
    ExploitTV->setObjectName(QStringLiteral("ExploitTV"));
    ExploitTV->setHeaderHidden(true);
    sl->addWidget(ExploitTV);
    lay->addWidget(SPanel);

    TreePanel = new QFrame(centre);
    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    auto *tl = new QVBoxLayout(TreePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    VisitTV = new QTreeWidget(TreePanel);
    VisitTV->setObjectName(QStringLiteral("VisitTV"));
    VisitTV->setHeaderHidden(true);
    tl->addWidget(VisitTV, 1);
    auto panneau = [this, tl](const char *nom, const char *combo, const QString &titre, QComboBox *&cb, QLabel *&img) {
        auto *p = new QFrame(TreePanel);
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
    CavPanel = panneau("CavPanel", "gboxCav", QStringLiteral("La cave"), gboxCav, imgCav);
    CamPanel = panneau("CamPanel", "gboxCam", QStringLiteral("Le camion"), gboxCam, imgCam);
    TreePanel->hide();
    lay->addWidget(TreePanel);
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
}

// ---- Go ----------------------------------------------------------------------------------

bool TmainForm::Go()
{
    TraceStep("33000");
    SetTracePaused(false);
    show();
    if (DejaInit) {
        TreePanelResize();
        return true;
    }
    DejaInit = true;
    if (auto *lay = centralWidget()->layout()) {
        lay->removeWidget(SPanel);
        static_cast<QHBoxLayout *>(lay)->insertWidget(1, SPanel);
    }
    if (AlreadyRunning() || !CheckSystemDate()) {
        TermineApplication(0);
        return false;
    }
    TAboutBox::InstalleGestionnaire();
    if (partageForm)
        partageForm->fermeFenetre = [this] { close(); };
    ActBDate();
    bBulle->setChecked(Reglages.bulBouton);
    ChangeFond(true);
    const QString images = DossierProgramme + QStringLiteral("Doc/Images/");
    if (QFileInfo::exists(images + QStringLiteral("Camion.jpg")))
        BpCam = QPixmap::fromImage(jpgCam = QImage(images + QStringLiteral("Camion.jpg")));
    if (QFileInfo::exists(images + QStringLiteral("Cave.jpg")))
        bpCav = QPixmap::fromImage(jpgCav = QImage(images + QStringLiteral("Cave.jpg")));
    SetCaption(QString());
    try {
        NouvelleAnnee(false);
    } catch (const std::exception &e) {
        InfoBox(QString::fromUtf8(e.what()), ibErreur);
    }
    // Names from outside become folder names: one that would leave the year folder is refused.
    auto ouvre = [this](const QString &nom) {
        if (!NomDeFichierSur(nom.trimmed())) {
            InfoBox(QStringLiteral("Le nom de rucher ") + Guillemets(nom) + QStringLiteral(" n'est pas utilisable :\r")
                        + QStringLiteral("un nom de rucher ne peut contenir ni \"/\" ni \"\\\",\r")
                        + QStringLiteral("ni être fait uniquement de points."),
                    ibErreur);
            return;
        }
        Charge(nom, QString(), 0, true);
    };
    if (!Param1.isEmpty())
        ouvre(Param1);
    else if (Reglages.recharger && !Reglages.dernFich.isEmpty()) {
        for (const QString &nom : Reglages.dernFich.split(QStringLiteral("£"), Qt::SkipEmptyParts))
            ouvre(nom);
    }
    ActPanel();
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

TOngletRucher *TmainForm::onglet(int TabIndex) const
{
    if (TabIndex < 0 || TabIndex >= Classeur->PageCount())
        return nullptr;
    return static_cast<TOngletRucher *>(Classeur->Pages(TabIndex));
}

int TmainForm::NbOnglets() const { return Classeur->PageCount(); }

TOBox *TmainForm::BoxOnglet(int TabIndex) const
{
    TOngletRucher *o = onglet(TabIndex);
    return o ? o->Box.get() : nullptr;
}

QString TmainForm::CaptionOnglet(int TabIndex) const
{
    TOngletRucher *o = onglet(TabIndex);
    return o ? o->Caption().trimmed() : QString();
}

TOBox *TmainForm::DejaCharge(const QString &Quoi, const QString &Nam, bool Act, bool msg)
{
    TraceStep("33101");
    const QString cherche = Nam.trimmed();
    for (int i = 0; i < Classeur->PageCount(); ++i) {
        if (CaptionOnglet(i).compare(cherche, Qt::CaseInsensitive) != 0)
            continue;
        if (msg && !Quoi.isEmpty())
            InfoBox(Quoi + QStringLiteral(" était déjà chargé."), ibAvertissement);
        if (!Act)
            return BoxOnglet(i);
        Classeur->SetActivePageIndex(i);
        ClasseurChange();
        DiffereAction(JobRedessin, true);
        return RucherCourant;
    }
    return nullptr;
}

TOBox *TmainForm::DejaCharge(const QString &nom) { return DejaCharge(QString(), nom, false, false); }

void TmainForm::NouveauRucher(const QString &rName, std::uint16_t wAnnee)
{
    TraceStep("33102");
    auto *o = new TOngletRucher(Classeur);
    TOBox *box = o->Box.get();
    RucherCourant = box;
    QString caption = rName;
    if (wAnnee != 0 && wAnnee < CurrentYear())
        caption += QLatin1Char(' ') + QString::number(wAnnee);
    o->SetCaption(caption);
    TTabColors &c = o->Colors();
    QColor de = BgrToColor(0x008000), a = BgrToColor(0x00FF00), texte;
    if (caption.startsWith(QLatin1Char('"'))) {
        de = BgrToColor(0x0000FF);
        a = BgrToColor(0x000080);
        texte = Qt::white;
    } else if (caption.left(6) == kMortes) {
        de = BgrToColor(0x808080);
        a = BgrToColor(0x000000);
        texte = Qt::white;
    } else if (wAnnee == 0 && rName == kAtelierNom) {
        de = BgrToColor(0x0070E0);
        a = BgrToColor(0x00FFFF);
    }
    c.SetActiveFill1(de);
    c.SetActiveFill2(a);
    if (texte.isValid())
        c.SetActiveFontColor(texte);
    c.SetInActivefill1(BgrToColor(0xC0C0C0));
    c.SetInActivefill2(BgrToColor(0x808080));
    if (!rName.isEmpty())
        box->Nom = rName.left(128);
    if (wAnnee == 0 && rName == kAtelierNom)
        box->rrSorte = rrAtelier;
    else
        box->rrSorte = wAnnee != 0 ? rrAnnee : rrSaison;
    // A press on the plan makes its tab's apiary the current one.
    connect(o->Vue, &TOBoxVue::OngletActive, this, [this, o] {
        if (Classeur->ActivePage() != o)
            Classeur->SetActivePage(o);
        if (RucherCourant != o->Box.get())
            ClasseurChange();
    });
    o->SetPageExtControl(Classeur);
    o->setAutoFillBackground(true);
    QPalette p = o->palette();
    p.setColor(QPalette::Window, Qt::white);
    o->setPalette(p);
    Classeur->SetActivePage(o);
    RucherCourant = box;
    SetCaption(QString());
    ActPanel();
}

bool TmainForm::Charge(const QString &Nam, const QString &nfDemande, std::uint16_t Annee, bool mess)
{
    TraceStep("33103");
    QString nf = nfDemande;
    if (DejaCharge(QStringLiteral("Le rucher ") + Guillemets(Nam), Nam, true, false) && nf.isEmpty())
        return false;
    if (nf == QStringLiteral("Contenu")) {
        if (!DejaCharge(QStringLiteral("L'atelier"), kAtelierNom, true, false)) {
            NouveauRucher(kAtelierNom, 0);
            TOBox *box = RucherCourant;
            const QString fichier = DossierDonnees + QStringLiteral("Atelier/Contenu");
            const TLecture res = box->LoadFromFile(fichier, 0, 0);
            if (res == TLecture::VersionPosterieure) {
                refuseVersionPosterieure(fichier, static_cast<TOngletRucher *>(Classeur->ActivePage()));
                return false;
            }
            if (res == TLecture::Illisible) {
                freeOnglet(static_cast<TOngletRucher *>(Classeur->ActivePage()));
                ClasseurChange();
                InfoBox(QStringLiteral("L'atelier n'a pas pu être lu :\r") + Guillemets(fichier)
                            + QStringLiteral("\rest endommagé ou incomplet."),
                        ibErreur);
                return false;
            }
            box->DatesVisit.Clear();
            box->Pbx.ImgFond = DossierDonnees + QStringLiteral("Atelier/Atelier.jpg");
            RedessineRucher(*box);
        }
        return false;
    }
    CloseCanceled = false;
    if (nf.isEmpty())
        nf = QStringLiteral("Actuel");
    // A season given by its last two digits is looked for in its four-digit folder.
    std::uint16_t an = Annee;
    if (an >= 1 && an <= 20)
        an = static_cast<std::uint16_t>(2000 + an);
    const QString fichier = FindNoCase((an != 0 ? CheminRucher(Nam, QString::number(an)) : CheminRucher(Nam)) + nf);
    if (!QFileInfo(fichier).isFile()) {
        TraiteMessages();
        if (mess) {
            if (nf != kMortes)
                InfoBox(QStringLiteral("Le rucher ") + Guillemets(Nam)
                            + QStringLiteral(" \rn'a pas été trouvé dans l'exploitation..."),
                        ibErreur);
            else
                InfoBox(QStringLiteral("Aucune colonie morte n'a été trouvée pour le rucher ") + Guillemets(Nam),
                        ibAvertissement);
        }
        return false;
    }
    QString caption;
    if (nf == kMortes)
        caption = nf + QStringLiteral(" ou vendues");
    else if (Annee > 20)
        caption = Guillemets(Nam) + QLatin1Char(' ') + nf;
    else
        caption = Nam;
    NouveauRucher(caption, an);
    auto *o = static_cast<TOngletRucher *>(Classeur->ActivePage());
    TOBox *box = o->Box.get();
    if (nf == kMortes) {
        box->Annee = QString::number(an);
        box->rrSorte = rrMortes;
    }
    switch (box->LoadFromFile(fichier, 0, 0)) {
    case TLecture::Reussie:
        break;
    case TLecture::VersionPosterieure:
        refuseVersionPosterieure(fichier, o);
        return false;
    case TLecture::Manquant:
    case TLecture::Illisible:
        freeOnglet(o);
        ClasseurChange();
        InfoBox(QStringLiteral("Le rucher ") + Guillemets(Nam) + QStringLiteral(" n'a pas pu être lu :\rle fichier ")
                    + Guillemets(fichier) + QStringLiteral("\rest endommagé ou incomplet."),
                ibErreur);
        return false;
    }
    RedessineRucher(*box);
    if (box->rrSorte == rrAnnee)
        box->DatesVisit.RetireAvant(box->DepuisLe);
    else if (box->rrSorte == rrMortes)
        box->Nom = nf;
    ActPanel();
    return true;
}

bool TmainForm::sauveAvantVersionPosterieure(TOBox *sauf)
{
    // The program is about to end: the other apiaries' changes must not be lost with it.
    for (int i = 0; i < Classeur->PageCount(); ++i) {
        TOBox *box = BoxOnglet(i);
        if (box == sauf || !box->Modified)
            continue;
        Classeur->SetActivePageIndex(i);
        ClasseurChange();
        SecuSaveCancel(QString());
    }
    return true;
}

void TmainForm::refuseVersionPosterieure(const QString &fichier, TOngletRucher *o)
{
    MainTimer->stop();
    freeOnglet(o);
    sauveAvantVersionPosterieure(nullptr);
    if (!LectureSeule(false))
        SaveConfig();
    if (InfoBox(TexteVersionPosterieure(QDir::toNativeSeparators(fichier)), ibOuiNon) == mrOui)
        AfficheAide(QStringLiteral("Compatibilitdesversions"), QStringLiteral("doc"), 0);
    TermineApplication(2);
}

// ---- New apiary --------------------------------------------------------------------------

bool TmainForm::NommeRucher(QString &a)
{
    TraceStep("33104");
    const QString titre = a.isEmpty() ? QStringLiteral("Nommer ce nouveau rucher") : QStringLiteral("Renommer ce rucher");
    const QString explic = QStringLiteral("En général, choisir un nom représentatif\rdu lieu d'implantation du rucher.\r")
                           + QStringLiteral("Pour reprendre l'implantation d'un rucher\rde ") + PreviousYearText()
                           + QStringLiteral(", utiliser le même nom\r") + QStringLiteral("Eviter les accents");
    if (!GetStr(titre, a, explic, QString(), 0, gsRefusNoms))
        return false;
    a = a.trimmed();
    if (a.compare(kAtelierNom, Qt::CaseInsensitive) == 0) {
        InfoBox(a + QStringLiteral(" est un mot réservé non utilisable ici."), ibErreur);
        a.clear();
        return false;
    }
    return !a.isEmpty();
}

bool TmainForm::NewRR()
{
    TraceStep("33105");
    QString nom;
    if (!NommeRucher(nom))
        return false;
    nom = RemoveAccents(nom, false, false);
    const QString dossier = DossierDonnees + QStringLiteral("Ruchers/") + CurrentYearText() + QLatin1Char('/') + nom
                            + QLatin1Char('/');
    if (QFileInfo::exists(dossier)
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" existe déjà.\r")
                       + QStringLiteral("Toutes ses données seront perdues.\r\r")
                       + QStringLiteral("Continuer en écrasant l'ancien rucher ?"),
                   ibOuiNon)
               != mrOui)
        return false;
    if (!QDir().mkpath(dossier)) {
        InfoBox(QStringLiteral("Impossible de créer le dossier ") + Guillemets(dossier));
        return false;
    }
    NouveauRucher(nom, 0);
    TOBox *box = RucherCourant;
    box->DCreation = TodayPacked();
    const QString ancien = DossierDonnees + QStringLiteral("Ruchers/") + PreviousYearText() + QLatin1Char('/') + nom
                           + QStringLiteral("/Actuel");
    if (QFileInfo::exists(ancien)
        && InfoBox(QStringLiteral("Le rucher ") + Guillemets(nom) + QStringLiteral(" existait déjà en ")
                       + PreviousYearText() + QStringLiteral(".\r") + QStringLiteral("Voulez-vous reprendre sa configuration pour ")
                       + CurrentYearText() + QStringLiteral(" ?"),
                   ibOuiNon)
               == mrOui) {
        if (box->ChargeDiscret(ancien) == TLecture::Reussie)
            box->Nom = nom;
    }
    SPanel->show();
    if (SPanel->width() < 20)
        SPanel->setMinimumWidth(20);
    DiffereAction(JobExploitTV, false);
    Enregistrer1Click();
    return true;
}

// ---- Saving ------------------------------------------------------------------------------

bool TmainForm::SecuSaveCancel(const QString &a)
{
    TraceStep("33106");
    if (!RucherCourant || !RucherCourant->Modified)
        return false;
    QString q = a.isEmpty() ? QString() : a + QStringLiteral("\r\r");
    q += QStringLiteral("Sauver ") + Guillemets(RucherCourant->Nom) + QStringLiteral(" ?");
    const std::uint8_t rep = InfoBox(q, ibOuiNonAnnuler);
    if (rep == mrOui)
        Enregistrer1Click();
    return rep == mrAnnuler;
}

void TmainForm::SauvegarderLesRuchers1Click()
{
    if (LectureSeule(false))
        return;
    SetStatus('p');
    TOBox *avant = RucherCourant;
    QString liste;
    std::uint8_t n = 0;
    for (int i = 0; i < NbOnglets(); ++i) {
        RucherCourant = BoxOnglet(i);
        if (RucherCourant && RucherCourant->Modified) {
            Enregistrer1Click();
            liste += Guillemets(RucherCourant->Nom) + QStringLiteral(", ");
            ++n;
        }
    }
    SetStatus('q');
    if (n > 0) {
        liste.chop(2);
        const QString s = n > 1 ? QStringLiteral("s") : QString();
        Status(QLatin1Char(' ') + QString::number(n) + QStringLiteral(" rucher") + s + QStringLiteral(" sauvegardé") + s
               + QStringLiteral(": ") + liste);
    } else {
        Status(QStringLiteral(" Aucune modification, aucun rucher sauvegardé"));
    }
    RucherCourant = avant;
}

void TmainForm::SetStatus(char c, const QString &Ajout)
{
    if (c == 'p') {
        Status(QStringLiteral("En cours... Patienter")
               + (Ajout.isEmpty() ? QString() : QStringLiteral(" pendant ") + Ajout));
        if (!m_curseurAttente)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_curseurAttente = true;
    } else if (c == 'q') {
        Status(QString());
        if (m_curseurAttente)
            QApplication::restoreOverrideCursor();
        m_curseurAttente = false;
    }
}

void TmainForm::Enregistrer1Click()
{
    TraceStep("33107");
    TOBox *box = RucherCourant;
    if (!box || LectureSeule(true))
        return;
    switch (box->rrSorte) {
    case rrAtelier:
        box->SaveToFile(DossierDonnees + QStringLiteral("Atelier/Contenu"));
        return;
    case rrMortes:
        box->SaveToFile(CheminRucher(box->DirNam.isEmpty() ? box->Nom : box->DirNam, box->Annee) + kMortes);
        return;
    case rrAnnee:
        if (InfoBox(QStringLiteral("Vous êtes sur le point de restaurer une ancienne composition..\r\r")
                        + QStringLiteral("Elle écrasera la version actuelle !\r\rContinuer ?"),
                    ibOuiNon)
            != mrOui)
            return;
        InfoBox(QStringLiteral("Le fichier\r") + Guillemets(CheminRucher(box->Nom) + QStringLiteral("actuel.bak"))
                + QStringLiteral("\r") + QStringLiteral("contient la composition écrasée"));
        break;
    default:
        break;
    }
    QDir().mkpath(CheminRucher(box->Nom));
    const QString f = CheminRucher(box->Nom) + QStringLiteral("Actuel");
    if (QFileInfo::exists(f))
        box->SaveOldConfig();
    else {
        const TGetDateReponse rep = GetDate(gdCreationRucher);
        if (rep.ok)
            box->DCreation = rep.date;
    }
    if (!box->SaveToFile(f))
        return;
    const QString dossierPrec = CheminRucher(box->Nom, PreviousYearText());
    const QString g = dossierPrec + QStringLiteral("Actuel");
    if (QFileInfo::exists(g)) {
        const QString archive = dossierPrec + QStringLiteral("du ") + PackedDateToText(box->DepuisLe, 4, QLatin1Char('-'))
                                + QStringLiteral(" au 31-12");
        if (QFile::rename(g, archive))
            InfoBox(QStringLiteral("L'Ancien rucher ") + Guillemets(box->Nom) + QStringLiteral(" de ") + PreviousYearText()
                    + QStringLiteral(" est archivé sous:\r") + Guillemets(QDir::toNativeSeparators(archive)));
    }
}

// ---- Closing and changing tabs -----------------------------------------------------------

void TmainForm::freeOnglet(TOngletRucher *o)
{
    if (!o)
        return;
    if (RucherCourant == o->Box.get())
        RucherCourant = nullptr;
    if (PositionForm)
        PositionForm->RucherFerme(o->Box.get());
    // Detached without the change handler: the caller decides which tab follows.
    auto change = std::move(Classeur->OnChange);
    o->SetPageExtControl(nullptr);
    Classeur->OnChange = std::move(change);
    delete o;
}

void TmainForm::Fermer(const QString &Nam)
{
    TraceStep("33108");
    if (DejaCharge(QString(), Nam, true, false))
        Fermer1Click();
}

void TmainForm::Fermer1Click()
{
    TraceStep("33109");
    const int n = Classeur->PageCount();
    if (n == 0)
        return;
    if (SecuSaveCancel(QString())) {
        CloseCanceled = true;
        return;
    }
    auto *o = static_cast<TOngletRucher *>(Classeur->ActivePage());
    if (!o)
        o = onglet(0);
    if (n > 1) {
        const int i = Classeur->ActivePageIndex();
        Classeur->SetActivePageIndex(i > 0 ? i - 1 : 1);
        freeOnglet(o);
        ClasseurChange();
        DiffereAction(JobRedessin, true);
    } else {
        freeOnglet(o);
        TraiteMessages();
        SetCaption(QString());
        RucherCourant = nullptr;
        ActPanel();
    }
}

void TmainForm::Toutfermer1Click(bool menu)
{
    TraceStep("3310A");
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
    // The question must name the apiary of the tab whose glyph was clicked.
    TOBox *box = BoxOnglet(Classeur->BarIndex(TabIndex));
    if (box && box != RucherCourant) {
        TOBox *avant = RucherCourant;
        RucherCourant = box;
        const bool annule = SecuSaveCancel(QString());
        RucherCourant = avant;
        return !annule;
    }
    return !SecuSaveCancel(QString());
}

void TmainForm::ClasseurTabDelete(int TabIndex)
{
    TraceStep("3310C");
    const int n = Classeur->PageCount();
    TOngletRucher *o = onglet(Classeur->BarIndex(TabIndex));
    if (n == 0 || !o)
        return;
    if (n == 1) {
        const bool mortes = o->Box->rrSorte == rrMortes;
        freeOnglet(o);
        if (!mortes)
            SetCaption(QString());
        RucherCourant = nullptr;
        ActPanel();
        return;
    }
    const QString caption = o->Caption().trimmed();
    if (caption.startsWith(QLatin1Char('"'))) {
        nfACharger = caption.section(QLatin1Char('"'), 1, 1);
        DiffereAction(JobExploitTV, true);
    }
    const int i = Classeur->BarIndex(TabIndex);
    Classeur->SetActivePageIndex(i > 0 ? i - 1 : 1);
    freeOnglet(o);
    TraiteMessages();
    if (caption.left(6) == kMortes)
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
    if (o) {
        RucherCourant = o->Box.get();
        RucherCourant->OldFCour = nullptr;
        ActPanel();
    } else
        RucherCourant = nullptr;
    SetCaption(QString());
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
    if (!SecuSaveCancel(QString()))
        close();
}

void TmainForm::OuvrirClick(const QString &Hint) { Charge(Hint, QString(), 0, true); }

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

void TmainForm::ShowHintBar()
{
    Status(QString());
    TraiteMessages();
}

void TmainForm::Nom1Click()
{
    QString nom = Reglages.ExploitNam;
    if (GetStr(QStringLiteral("(re)nommer l'exploitation"), nom,
               QStringLiteral("Lieu-dit,\rraison sociale,\rappellation commerciale,\rmarque\r..."))) {
        Reglages.ExploitNam = nom;
        SetCaption(QString());
    }
}

void TmainForm::ActPanel()
{
    TraceStep("33110");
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
    TreePanelResize();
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

void TmainForm::FormResize()
{
    DiffereAction(JobRedessin | JobMontreClasseur | JobMontreVisitTV, false);
    VisitTV->hide();
    Classeur->hide();
}

void TmainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (DejaInit)
        FormResize();
}

void TmainForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && Splash)
        Splash->setWindowState(Splash->windowState() | Qt::WindowMinimized);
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

void TmainForm::Status(const QString &texte)
{
    OldStatus = texte;
    StatusBar->showMessage(texte);
}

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

bool TmainForm::LectureSeule(bool message)
{
    if (partageForm)
        return message ? partageForm->readOnly() : partageForm->rOnly;
    if (DonneesEnLectureSeule && message)
        InfoBox(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
                ibAvertissement);
    return DonneesEnLectureSeule;
}

void TmainForm::RucherOuvert(TOBox &) { SetCaption(QString()); }

void TmainForm::TraiteMessages() { QCoreApplication::processEvents(); }

// ---- Steps of other commands -------------------------------------------------------------

void TmainForm::Nouvelleversion1Click(std::uint8_t) {}
void TmainForm::SuiviPartage()
{
    if (partageForm)
        partageForm->suivi();
}
void TmainForm::AlertesDemarrage()
{
    if (IntroForm)
        IntroForm->Alertes(false);
}
void TmainForm::BuildExploitTV() {}
