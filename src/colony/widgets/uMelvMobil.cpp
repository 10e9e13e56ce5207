/*
 * Keeps a TCP link with the phone application, lists the visits it holds and stores the one
 * clicked. voxTimer connects and reconnects, testTimer shows a lost link, and pollTimer limits the
 * wait for an answer. toTel sends a request and parks what follows in m_suite; finAttente saves
 * the answer in fromTel and runs it, so a filled m_suite means a request is pending. A decoded
 * list goes to m_liste, and a click leads through ReVoxMouseDown and TraiteVisite to Decoder. Go
 * creates the link and must come first; closing stops the timers and cuts it.
 */
#include "uMelvMobil.h"

#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uHistorique.h"
#include "uLigneTcp.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
const QString kPatienter = QStringLiteral("En cours... Patienter");
// The title is also a state: ReVoxMouseDown looks for its first word in the text shown to tell
// taking a visit over from erasing it.
const QString kAcquerir = QStringLiteral("Acquérir une visite");

// The known addresses of IPvox (each followed by ","), the strict ones only.
QStringList adresses(const QString &ipVox)
{
    // The comma at the end of the setting yields an empty part, which is skipped: "A,B,A," gives A
    // then B, if both are admitted.
    QStringList l;
    for (const QString &a : ipVox.split(u',', Qt::SkipEmptyParts))
        if (TLigneTcp::AdresseAdmise(a) && !l.contains(a))
            l << a;
    return l;
}

// The folders of the current year whose name is exactly nom (a name from the phone never
// becomes a path by itself).
bool rucherDeLAnnee(const QString &nom)
{
    // Whole entries are compared, case included, so a part of a folder name does not match.
    const QStringList ruchers = ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts);
    return ruchers.contains(nom);
}

void couleurBarre(QProgressBar *pb, bool connecte)
{
    pb->setStyleSheet(connecte ? QStringLiteral("QProgressBar { background: lime; }")
                               : QStringLiteral("QProgressBar { background: red; }"));
}
} // namespace

TVoxForm::TVoxForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent)
    : QWidget(parent), m_espace(espace), m_formes(formes)
{
    setObjectName(QStringLiteral("VoxForm"));
    setWindowTitle(QStringLiteral("Acquisition d'une visite depuis le téléphone"));
    auto *v = new QVBoxLayout(this);
    ReVox = new TkwRe(this);
    ReVox->setObjectName(QStringLiteral("ReVox"));
    ReVox->setReadOnly(true);
    // Mouse events of a text area arrive at its viewport, so the filter has to be installed there
    // and not on ReVox.
    ReVox->viewport()->installEventFilter(this);
    v->addWidget(ReVox, 1);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setMaximumHeight(6);
    pb->setValue(0);
    v->addWidget(pb);

    auto *h = new QHBoxLayout;
    cboxIP = new QComboBox(this);
    cboxIP->setObjectName(QStringLiteral("cboxIP"));
    // Must precede the use of lineEdit() below: a combo box that is not editable has none.
    cboxIP->setEditable(true);
    // Enter does not add the typed text to the list; closeEvent is what records a new address.
    cboxIP->setInsertPolicy(QComboBox::NoInsert);
    cboxIP->setToolTip(QStringLiteral("Adresse IP lue sur le téléphone"));
    cboxIP->setMinimumWidth(140);
    cboxIP->lineEdit()->installEventFilter(this);
    h->addWidget(cboxIP);
    bVisite = new QPushButton(QStringLiteral("Visites"), this);
    bVisite->setObjectName(QStringLiteral("bVisite"));
    bVisite->setToolTip(QStringLiteral("Lister les dates et ruchers visités"));
    h->addWidget(bVisite);

    puMaintenance = new QMenu(this);
    puMaintenance->setObjectName(QStringLiteral("puMaintenance"));
    auto item = [](QMenu *m, const char *nom, const QString &texte) {
        QAction *a = m->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        return a;
    };
    connect(item(puMaintenance, "Voirlaconfig1", QStringLiteral("&Voir la config actuelle")), &QAction::triggered, this,
            [this] { MaintenanceClick(2); });
    Configurer1 = item(puMaintenance, "Configurer1", QStringLiteral("&Configurer "));
    connect(Configurer1, &QAction::triggered, this, [this] { MaintenanceClick(3); });
    puMaintenance->addSeparator();
    connect(item(puMaintenance, "Effacerlaconfig1", QStringLiteral("&Effacer la configuration")), &QAction::triggered,
            this, [this] { MaintenanceClick(0); });
    connect(item(puMaintenance, "GommerUnevisite1", QStringLiteral("&Gommer une visite")), &QAction::triggered, this,
            [this] { GommerUnevisite1Click(); });
    connect(item(puMaintenance, "Supprimertoutesvisites1", QStringLiteral("&Supprimer toutes visites")),
            &QAction::triggered, this, [this] { MaintenanceClick(1); });
    puMaintenance->addSeparator();
    connect(item(puMaintenance, "RelancerAppli1", QStringLiteral("&Re-lancer l'application")), &QAction::triggered, this,
            [this] { RelancerAppli1Click(); });
    puMaintenance->addSeparator();
    Voircodes1 = item(puMaintenance, "Voircodes1", QStringLiteral("&Afficher les codes reçus"));
    connect(Voircodes1, &QAction::triggered, this, [this] { Voircodes1Click(); });
    connect(item(puMaintenance, "EraseIPlist1", QStringLiteral("&Oublier les adresses IP")), &QAction::triggered, this,
            [this] { EraseIPlist1Click(); });
    connect(puMaintenance, &QMenu::aboutToShow, this, [this] { puMaintenancePopup(); });
    bMaintenance = new QToolButton(this);
    bMaintenance->setObjectName(QStringLiteral("bMaintenance"));
    bMaintenance->setText(QStringLiteral("&Maintenance"));
    bMaintenance->setMenu(puMaintenance);
    bMaintenance->setPopupMode(QToolButton::InstantPopup);
    h->addWidget(bMaintenance);

    puOptions = new QMenu(this);
    puOptions->setObjectName(QStringLiteral("puOptions"));
    // The position in this table is the bit in Reglages.optionPopup: Avertir1 is worth 1, Reperer1
    // 2 and Preciser1 4. Inserting an entry or a separator before another would shift the meaning
    // of settings already saved.
    const char *options[][2] = {{"Avertir1", "Avertir avant de créer la visite"},
                                {"Reperer1", "Repérer les hausses ajoutées"},
                                {"Preciser1", "Préciser le mouvement de cadres"}};
    for (const auto &o : options) {
        QAction *a = item(puOptions, o[0], QString::fromUtf8(o[1]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] { OptionMenuClick(); });
    }
    bOptions = new QToolButton(this);
    bOptions->setObjectName(QStringLiteral("bOptions"));
    bOptions->setText(QStringLiteral("Options"));
    bOptions->setMenu(puOptions);
    bOptions->setPopupMode(QToolButton::InstantPopup);
    h->addWidget(bOptions);
    bAide = new QPushButton(QStringLiteral("Aide"), this);
    bAide->setObjectName(QStringLiteral("bAide"));
    h->addWidget(bAide);
    bFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    h->addWidget(bFermer);
    h->addStretch(1);
    v->addLayout(h);
    resize(640, 480);

    // The timers are created stopped and repeat once started: Go starts the first two, toTel the
    // third.
    auto timer = [this](const char *nom, int ms) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(nom));
        t->setInterval(ms);
        return t;
    };
    voxTimer = timer("voxTimer", 1000);
    testTimer = timer("testTimer", 5000);
    pollTimer = timer("pollTimer", PasAttenteTel);
    connect(voxTimer, &QTimer::timeout, this, [this] { voxTimerTimer(); });
    connect(testTimer, &QTimer::timeout, this, [this] { testTimerTimer(); });
    connect(pollTimer, &QTimer::timeout, this, [this] { pollTimerTimer(); });
    connect(bVisite, &QPushButton::clicked, this, [this] { bVisiteClick(); });
    connect(bFermer, &QPushButton::clicked, this, [this] { close(); });
    connect(bAide, &QPushButton::clicked, this, [this] {
        if (Aide)
            Aide();
    });
    // Since the window is the timer's context, the call is dropped if the window is destroyed.
    // Merely closing it does not cancel the call.
    PlusTard = [this](int ms, std::function<void()> suite) { QTimer::singleShot(ms, this, std::move(suite)); };
    Aide = [] { AfficheAide(QStringLiteral("Dmarrer"), QStringLiteral("doc"), Reglages.useMobil); };
    connect(&AvisEspace(), &TAvisEspace::Change, this, [this](const TChangeEspace &c) { changeEspace(c); });
    validConnect(false);
}

TVoxForm::~TVoxForm() = default;

// Starts a run. With justConfig, the first successful connection sends the configuration and ends
// the run; otherwise the window opens and waits for the user. box may be null: the apiary is then
// opened by name when a visit is taken over.
void TVoxForm::Go(bool justConfig, TOBox *box)
{
    TraceStep("1B000");
    ReVox->setFontSize(12);
    ReVox->setBGtext(-1);
    if (Reglages.useMobil == 0) {
        if (OuvrePreferences)
            OuvrePreferences(QStringLiteral("Préciser quelle application est utilisée"));
        return;
    }
    // A run already open is ended first: its link and its waits belong to it.
    if (isVisible() || idTCPclient) {
        voxTimer->stop();
        testTimer->stop();
        pollTimer->stop();
        // Dropped before the link, so a late answer finds no step of the former run to execute.
        m_suite = nullptr;
        idTCPclient.reset();
    }
    F8 = justConfig;
    ipChanged = false;
    fromTel.clear();
    m_liste = TListeTel();
    m_tagVox = 0;
    // Without this reset, an attempt left unfinished by the former run would make voxTimerTimer
    // return before connecting.
    m_enCours = false;
    m_rucher = box;
    idTCPclient = std::make_unique<TLigneTcp>();
    idTCPclient->onPerdue = [this] { validConnect(false); };
    cboxIP->clear();
    cboxIP->addItems(adresses(Reglages.ipVox));
    // closeEvent puts the latest address in front, so the first entry is the last one that worked.
    cboxIP->setCurrentIndex(cboxIP->count() > 0 ? 0 : -1);
    validConnect(false);
    const std::uint16_t o = Reglages.optionPopup;
    const QList<QAction *> items = puOptions->actions();
    // Bit i checks entry i: a setting of 5 checks entries 0 and 2. setChecked does not emit
    // triggered, so OptionMenuClick does not overwrite the setting halfway through the loop.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked((o >> i) & 1);
    const QString app = NomAppMobile(Reglages.useMobil);
    ReVox->clear();
    ReVox->SetText(QStringLiteral("\r\n\r\n;Pour connecter le téléphone:\r\n") + QStringLiteral("  - Lancer ") + app
                   + QStringLiteral("\r\n  - Modifier éventuellement l'adresse IP (en bas, à gauche)\r\n")
                   + QStringLiteral("    pour qu'elle corresponde à celle du téléphone\r\n"));
    // Without an application name no timer is started, so no connection is attempted.
    if (app.isEmpty())
        return;
    voxTimer->start();
    testTimer->start();
    // For a configuration with a known address the window stays hidden; voxTimerTimer shows it if
    // the connection fails, so that the address can be corrected.
    if (!justConfig || Reglages.ipVox.isEmpty())
        show();
}

bool TVoxForm::Connecte() const
{
    return idTCPclient && idTCPclient->Connecte();
}

int TVoxForm::LignesIgnorees() const
{
    return idTCPclient ? idTCPclient->LignesIgnorees() : 0;
}

// Shows the state of the link and may be called repeatedly with the same value. In a configuration
// run, the first true also sends the configuration and ends the run.
void TVoxForm::validConnect(bool v)
{
    bVisite->setEnabled(v);
    bMaintenance->setEnabled(v);
    couleurBarre(pb, v);
    setWindowTitle(QStringLiteral("Téléphone ") + (v ? QStringLiteral("connecté") : QStringLiteral("déconnecté")));
    if (!v || !F8)
        return;
    TraceStep("1B106");
    voxTimer->stop();
    m_tagVox = 1;
    testTimer->stop();
    // Cleared before sending, so that later calls with true only update the display and the
    // configuration goes out once.
    F8 = false;
    sendConfig(2);
    DelayMsg(2000, NomAppMobile(Reglages.useMobil) + QStringLiteral(" configuré"), QStringLiteral("confirmation"));
    // The link is tested again here because it may have dropped since v was passed. A visible
    // window ends through closeEvent; a hidden one sends its last command, then cuts the link half
    // a second later.
    if (isVisible()) {
        close();
    } else if (Connecte()) {
        relanceVB();
        PlusTard(500, [this] {
            if (idTCPclient)
                idTCPclient->Deconnecte();
            validConnect(false);
        });
    } else {
        show();
    }
}

// The timer stops itself on each tick and every path decides whether to start it again. While
// m_tagVox is 0 it goes on watching the link; once a request has set it to 1, one start gives one
// check.
void TVoxForm::voxTimerTimer()
{
    TraceStep("1B107");
    voxTimer->stop();
    cboxIP->lineEdit()->deselect();
    if (!idTCPclient || m_enCours)
        return;
    const bool connecte = idTCPclient->Connecte();
    // The command goes out on the current link, before the connection to the new address replaces
    // it.
    if (ipChanged && connecte)
        idTCPclient->Envoie(QStringLiteral(">5"));
    if (!ipChanged && connecte) {
        if (m_tagVox != 1)
            voxTimer->start();
        return;
    }
    ipChanged = false;
    // Prevents a second attempt during this one and keeps testTimerTimer from announcing a lost
    // link meanwhile.
    m_enCours = true;
    const QString ip = cboxIP->currentText().trimmed();
    idTCPclient->Connecte(ip, Reglages.portVox, DelaiConnexionTel, [this](bool ok) {
        m_enCours = false;
        validConnect(ok);
        if (!ok && !isVisible())
            show();
        // A key typed in the address field may already have started the timer; starting it again
        // would begin its second anew.
        if (m_tagVox != 1 && !voxTimer->isActive())
            voxTimer->start();
    });
}

// Only updates the display; reconnecting is the task of voxTimerTimer. During an attempt it stays
// silent, since the callback of the attempt sets the state.
void TVoxForm::testTimerTimer()
{
    cboxIP->lineEdit()->deselect();
    if (!Connecte() && !m_enCours)
        validConnect(false);
}

// Sends line a and hands the outcome to suite. Without a link, with a busy one or with a refused
// request, suite receives false at once; otherwise it waits in m_suite for finAttente, unless
// closing or a new Go drops it.
void TVoxForm::toTel(const QString &a, int essais, std::function<void(bool)> suite)
{
    m_tagVox = 1;
    if (!idTCPclient || idTCPclient->Occupee()
        || !idTCPclient->Demande(a, -1, [this](bool recu, const QString &r) { finAttente(recu, r); })) {
        suite(false);
        return;
    }
    m_suite = std::move(suite);
    m_essais = essais;
    // essais counts ticks of pollTimer, so the longest wait is essais times PasAttenteTel
    // milliseconds, and the bar shows the ticks gone by.
    pb->setRange(0, essais);
    pb->setValue(0);
    pollTimer->start();
}

void TVoxForm::pollTimerTimer()
{
    if (!m_suite) {
        pollTimer->stop();
        return;
    }
    // With 10 tries the bar goes from 1 to 10 and the tenth tick abandons the request. The value
    // is capped, so a further tick before finAttente runs leaves the bar full.
    pb->setValue(std::min(pb->value() + 1, m_essais));
    if (pb->value() >= m_essais && idTCPclient)
        idTCPclient->Abandonne();
}

// Ends a wait, answered or not: the bar returns to zero and voxTimer checks the link again a
// second later.
void TVoxForm::finAttente(bool recu, const QString &reponse)
{
    pollTimer->stop();
    pb->setValue(0);
    m_tagVox = 1;
    voxTimer->start();
    // An empty answer does not replace the former one, so fromTel keeps the last text received for
    // the display of the codes.
    if (recu && !reponse.isEmpty())
        fromTel = reponse;
    // The step is taken out of m_suite and the member emptied before the call, because the step
    // may itself send a request and fill m_suite again. The explicit nullptr is needed: a
    // moved-from std::function has no specified content.
    if (auto suite = std::move(m_suite)) {
        m_suite = nullptr;
        suite(recu);
    }
}

void TVoxForm::relanceVB()
{
    if (idTCPclient)
        idTCPclient->Envoie(QStringLiteral(">5"));
}

// Bit 0 of mode shows the configuration in the window instead of sending it; bit 1 is passed on to
// ConfigTel. So 1 only displays and 2 sends without waiting for an answer. voxTimer is left
// stopped.
QString TVoxForm::sendConfig(std::uint8_t mode)
{
    voxTimer->stop();
    const TConfigTel c = ConfigTel(Reglages.Dictarel, mode & 2, RuchersDeLAnnee());
    if (mode & 1) {
        ReVox->clear();
        ReVox->SetText(TexteConfigTel(c));
    } else if (idTCPclient) {
        idTCPclient->Envoie(LigneConfigTel(c));
    }
    return c.Lignes.join(QStringLiteral("\r\n"));
}

void TVoxForm::bVisiteClick()
{
    // Restores the size that TraiteVisite reduces to 8 for the report of a visit.
    ReVox->setFontSize(12);
    ListerVisites(kAcquerir);
}

void TVoxForm::GommerUnevisite1Click()
{
    ListerVisites(QStringLiteral("Effacer une visite"));
}

// Asks the phone for its visits and shows them under titr, which also settles what a click on a
// line will do. Does nothing while another request is pending; each way out of the answer clears
// the waiting status.
void TVoxForm::ListerVisites(const QString &titr)
{
    TraceStep("1B108");
    if (m_suite)
        return;
    m_espace.Status(kPatienter);
    ReVox->clear();
    toTel(QStringLiteral(">3"), EssaisListeTel, [this, titr](bool recu) {
        // Emptied first, so that after a failure no click can match a visit of the former list.
        m_liste = TListeTel();
        if (!recu) {
            ReVox->AddLine(AucuneVisiteTel.toString());
            m_espace.Status(QString());
            return;
        }
        const TListeTel l = DecodeListeTel(fromTel);
        if (!l.Ok) {
            ReVox->AddLine(u'.' + l.Erreur);
            m_espace.Status(QString());
            return;
        }
        // A true result stops here, before the list is installed, so nothing can be taken over
        // from it.
        if (SecuVersion(l.Version, Reglages.useMobil, QCoreApplication::applicationName())) {
            m_espace.Status(QString());
            return;
        }
        m_liste = l;
        ReVox->SetText(TexteListeTel(l, titr, titr.contains(QStringLiteral("Liste des"))));
        m_espace.Status(QString());
    });
}

void TVoxForm::ReVoxMouseDown(int ligne)
{
    TraceStep("1B109");
    const QString texte = ReVox->document()->findBlockByNumber(ligne).text();
    const QString mot = texte.trimmed().section(u' ', 0, 0);
    if (mot.isEmpty() || m_suite)
        return;
    bool nombre = false;
    const int n = mot.toInt(&nombre);
    // Only a line of the list shown counts: its number and its apiary.
    if (!nombre || n < 1 || n > int(m_liste.Visites.size()))
        return;
    const TVisiteTel &v = m_liste.Visites[std::size_t(n - 1)];
    if (texte.section(u'"', 1, 1) != v.Rucher)
        return;
    // Without the word of the acquiring title, a click erases the visit on the phone.
    if (!ReVox->toPlainText().contains(QStringLiteral("Acquérir"))) {
        if (idTCPclient)
            idTCPclient->Envoie(QStringLiteral(">2 ") + QString::number(n));
        // Emptied at once, so a second click cannot send a number of the old list during the two
        // seconds before the new one is requested.
        m_liste = TListeTel();
        PlusTard(2000, [this] { ListerVisites(QStringLiteral("Liste des visites")); });
        return;
    }
    if (!v.Refus.isEmpty()) {
        // Only this visit: the others of the list stay to be taken over.
        InfoBox(QStringLiteral("Visite du ") + v.DateTexte + QStringLiteral(" non reprise : ") + v.Refus, ibAvertissement);
        return;
    }
    // The handle is empty if the apiary was closed meanwhile; the visit's own apiary is then
    // opened, as it is when the name differs.
    TOBox *box = m_rucher.get();
    if (!box || box->Nom != v.Rucher) {
        // The name comes from the phone, so it must match a folder of the year before it is used
        // to open anything.
        if (!rucherDeLAnnee(v.Rucher)) {
            InfoBox(QStringLiteral("Le rucher \"") + v.Rucher + QStringLiteral("\" n'existe pas cette année"), ibAvertissement);
            return;
        }
        box = m_espace.OuvreRucher(v.Rucher);
        if (!box)
            return;
        m_rucher = box;
    }
    TraiteVisite(n);
}

// Repeats the checks on the number and the apiary, so it does not rely on the caller having made
// them.
void TVoxForm::TraiteVisite(int n)
{
    TraceStep("1B10A");
    m_espace.Status(kPatienter);
    TOBox *box = m_rucher.get();
    if (!box || n < 1 || n > int(m_liste.Visites.size()) || m_liste.Visites[std::size_t(n - 1)].Rucher != box->Nom) {
        m_espace.Status(QString());
        InfoBox(QStringLiteral("Visite de \"") + (box ? box->Nom : QString()) + QStringLiteral("\" non accessible"),
                ibAvertissement);
        return;
    }
    if (SecuVersion(m_liste.Version, Reglages.useMobil, QCoreApplication::applicationName())) {
        ReVox->AddLine(QStringLiteral("\r\n{ Abandon suite à versions différentes }"));
        m_espace.Status(QString());
        return;
    }
    // A copy, so that the work in Decoder does not depend on m_liste staying unchanged.
    const TVisiteTel v = m_liste.Visites[std::size_t(n - 1)];
    ReVox->setFontSize(8);
    Decoder(v);
}

// Decodes the code of one visit against the hives of the apiary, stores it and reports the
// outcome. A partly readable code can still store some hives, so an error message does not always
// end the work.
void TVoxForm::Decoder(const TVisiteTel &v)
{
    TraceStep("1B10B");
    TOBox *box = m_rucher.get();
    if (!box || v.Code.isEmpty())
        return;
    m_espace.Status(kPatienter);
    const TCodeTel code = DecodeCodeTel(v.Code, RuchesTel(*box));
    if (!code.Ok) {
        m_espace.Status(QString());
        InfoBox(code.Erreur, ibErreur);
        // The hives named before an unknown one are stored all the same; the unknown one and
        // the hives after it are named.
        if (code.Ruches.empty() && code.Inconnue.isEmpty())
            return;
    }
    // The visit is stored at the phone's date, the one the final status names.
    const TBilanTel bilan = EnregistreCodeTel(m_espace, m_formes, *box, v.Date, code, Options());
    const QStringList lignes = LignesBilanTel(bilan);
    // Nothing was stored: the reasons are added below the text already there, and the status names
    // what is missing.
    if (!bilan.Enregistree) {
        for (const QString &l : lignes)
            ReVox->AddLine(l);
        m_espace.Status(bilan.NonEnregistrees.join(u' '));
        return;
    }
    // The window is rebuilt from the history of the apiary at that date, so the user sees what it
    // now holds rather than what the phone sent.
    ReVox->clear();
    ReVox->AddLine(QStringLiteral("\tRucher \"") + box->Nom + u'"');
    for (const QString &l : HistDate(*box, v.Date, nullptr, &m_espace))
        ReVox->AddLine(l);
    for (const QString &l : lignes)
        ReVox->AddLine(l);
    m_espace.ActPanel();
    QString status = QStringLiteral("Visite de \"") + box->Nom + QStringLiteral("\" le ") + PackedDateToText(v.Date, 1);
    // A stored visit may still lack some hives; the status then gives the lines of the report
    // instead of inviting the user to close.
    if (bilan.NonEnregistrees.isEmpty())
        status += QStringLiteral(" enregistrée. Vous pouvez fermer cette fenêtre.");
    else
        status += QStringLiteral(" : ") + lignes.join(u' ');
    m_espace.Status(status);
}

// The reverse of the loop in Go: with entries 0 and 2 checked, the result is 1 + 4 = 5.
std::uint16_t TVoxForm::Options() const
{
    std::uint16_t o = 0;
    const QList<QAction *> items = puOptions->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            o |= std::uint16_t(1u << i);
    return o;
}

void TVoxForm::OptionMenuClick()
{
    Reglages.optionPopup = Options();
}

void TVoxForm::puMaintenancePopup()
{
    Configurer1->setText(QStringLiteral("&Configurer ") + NomAppMobile(Reglages.useMobil));
    TOBox *box = m_rucher.get();
    // The codes can be shown only if the last answer kept contains the apiary's name directly
    // followed by a brace.
    Voircodes1->setEnabled(box && fromTel.contains(box->Nom + u'{'));
}

// tag selects the command: 0 erases the configuration, 1 removes all visits, 2 shows the
// configuration and 3 sends it. Other values are not allowed, as tag indexes the legends.
void TVoxForm::MaintenanceClick(int tag)
{
    TraceStep("1B10C");
    if (m_suite)
        return;
    if (tag == 2) {
        // Showing the configuration needs no answer from the phone, so it does not go through
        // toTel.
        sendConfig(1);
        return;
    }
    // Only the first two texts are read: tag 2 has already returned and tag 3 builds its own. The
    // empty ones keep the table as long as the range of tag.
    static const char *legendes[] = {"Effacer la configuration", "Supprimer toutes visites", "", ""};
    const QString commande = tag == 3 ? QString(QStringLiteral("Configurer ") + NomAppMobile(Reglages.useMobil))
                                      : QString::fromUtf8(legendes[tag]);
    if (tag == 1 && !ConfirmIrreversible(QStringLiteral("L'effacement des visites")))
        return;
    QString ligne;
    if (tag == 3) {
        const TConfigTel c = ConfigTel(Reglages.Dictarel, true, RuchersDeLAnnee());
        ligne = LigneConfigTel(c);
        // Keeps voxTimer from reconnecting while the configuration is sent; finAttente starts it
        // again.
        voxTimer->stop();
    } else {
        ligne = tag == 0 ? QStringLiteral(">0") : QStringLiteral(">1");
    }
    ReVox->clear();
    // A setting above 2 falls back to entry 0, so the table is not read past the names it is
    // expected to hold.
    ReVox->SetText(QStringLiteral(":Maintenance de ") + QString::fromUtf8(NomsAppMobile[Reglages.useMobil <= 2 ? Reglages.useMobil : 0])
                   + QStringLiteral("\r\n\r\nCommande: \"") + commande + u'"');
    toTel(ligne, tag == 3 ? EssaisConfigTel : EssaisEffaceTel, [this, tag](bool recu) {
        if (recu) {
            QString r = fromTel;
            // Only the first "ee" gets an accent: "effacee" becomes "effacée".
            const qsizetype ee = r.indexOf(QStringLiteral("ee"));
            if (ee >= 0)
                r.replace(ee, 2, QStringLiteral("ée"));
            ReVox->AddLine(QStringLiteral(" Vérification: ") + (r.contains(u'"') ? r : QString(QStringLiteral("\"") + r + QStringLiteral("\""))));
        }
        // After a configuration the window restarts three seconds later, whether or not an answer
        // came.
        if (tag == 3)
            PlusTard(3000, [this] {
                // The mode and the apiary are read before closing and handed to Go, which sets
                // both anew.
                const bool f8 = F8;
                TOBox *box = m_rucher.get();
                close();
                Go(f8, box);
            });
    });
}

void TVoxForm::RelancerAppli1Click()
{
    TOBox *box = m_rucher.get();
    close();
    Go(false, box);
}

void TVoxForm::Voircodes1Click()
{
    // The first character is dropped, then breaks are inserted: "xNord{F 1}" is shown as Nord, "{"
    // and "F 1}" on three lines, followed by an empty one.
    QString t = fromTel.mid(1);
    t.replace(QStringLiteral("{"), QStringLiteral("\r\n{"));
    t.replace(QStringLiteral("F "), QStringLiteral("\r\nF "));
    t.replace(QStringLiteral("}"), QStringLiteral("}\r\n\r\n"));
    ReVox->clear();
    ReVox->SetText(t, false);
}

void TVoxForm::EraseIPlist1Click()
{
    cboxIP->clear();
    Reglages.ipVox.clear();
}

void TVoxForm::changeEspace(const TChangeEspace &c)
{
    // The receiving apiary closed: the next visit taken over opens it again by its name.
    if (c.Concerne(m_rucher) && c.Genre == TGenreChange::Fermee)
        m_rucher = TRefRucher();
}

// Delete only marks the address as changed; eventFilter still lets the key reach the field.
void TVoxForm::cboxIPKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        ipChanged = true;
}

// Returns true if the character may enter the field. Each key stops voxTimer, so no connection
// starts in the middle of typing.
bool TVoxForm::cboxIPKeyPress(QChar c)
{
    voxTimer->stop();
    if (c == u'\b' || c == u'.' || (c >= u'0' && c <= u'9')) {
        ipChanged = true;
        // The filter runs before the key is inserted, so the count concerns the text without it:
        // typing the third dot starts nothing, the digit after it does. The attempt then comes one
        // second after the last key.
        if (cboxIP->currentText().count(u'.') > 2)
            voxTimer->start();
        return true;
    }
    return false;
}

// Returning true swallows the event, hence the negation: a refused character never reaches the
// address field.
bool TVoxForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == ReVox->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(e);
        ReVoxMouseDown(ReVox->cursorForPosition(m->position().toPoint()).blockNumber());
    } else if (o == cboxIP->lineEdit() && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        cboxIPKeyDown(k->key());
        const QString t = k->text();
        // Backspace has no printable text, so the test below would miss it and the address would
        // not be marked as changed.
        if (k->key() == Qt::Key_Backspace)
            return !cboxIPKeyPress(u'\b');
        if (!t.isEmpty() && t.at(0).isPrint())
            return !cboxIPKeyPress(t.at(0));
    }
    return QWidget::eventFilter(o, e);
}

void TVoxForm::closeEvent(QCloseEvent *e)
{
    TraceStep("1B00C");
    voxTimer->stop();
    testTimer->stop();
    pollTimer->stop();
    // Emptied before the link is cut, so that the end of a pending request does not run its step
    // on a closed window.
    m_suite = nullptr;
    if (idTCPclient) {
        // Sent while the link still stands, before Deconnecte below.
        relanceVB();
        // An address is remembered only if the link is up at closing: with "B,A," stored and A in
        // use, the setting becomes "A,B,".
        if (idTCPclient->Connecte()) {
            // Only an address the link accepts is kept, most recent first, each once.
            const QString ip = cboxIP->currentText().trimmed();
            if (TLigneTcp::AdresseAdmise(ip)) {
                QStringList l = adresses(Reglages.ipVox);
                l.removeAll(ip);
                l.prepend(ip);
                Reglages.ipVox = l.join(u',') + u',';
            }
        }
        // The link is cut but the object stays; the next Go finds it, stops what remains and
        // replaces it.
        idTCPclient->Deconnecte();
    }
    validConnect(false);
    QWidget::closeEvent(e);
}
