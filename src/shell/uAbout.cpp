/*
 * Builds the dialog that shows the program's version, folders, system and sharing state, and
 * supplies the application's exception handler. The constructor only lays out empty labels and
 * connects clicks; each Go fills them from the current globals and then runs the dialog, or a
 * substitute installed with SetExecHandler. The handler uses no dialog instance:
 * InstalleGestionnaire registers it, and it holds the main timer still while it talks to the user.
 * On the path to the details form it first has the modified apiaries written out as copies.
 */
#include "uAbout.h"

#include "MainUnit.h"
#include "uDatesOutils.h"
#include "uExcept.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uEspaceTravail.h"
#include "uExceptions.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uIntro.h"
#include "uPartage.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemeOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QString AdresseContact = QStringLiteral("contact@melvado.example.org");
QString AdresseRapport = QStringLiteral("rapports@melvado.example.org");
QString NomAuteur = QStringLiteral("L'équipe Melvado");
// Run by the donation button; while it is empty, Go shows that button disabled.
std::function<void()> CommandeDon;
// Not an owner: the dialog built last, back to nullptr when that one is destroyed.
TAboutBox *AboutBox = nullptr;

namespace {

// Stands in for the modal loop of Go; empty means the real exec() runs.
ExecHandler g_exec;

// Drops both injected callbacks so that neither stays behind with what it captured. AboutBox is
// left to the dialog's destructor.
void resetAbout()
{
    g_exec = nullptr;
    CommandeDon = nullptr;
}
const ProcessState::Registration r(resetAbout);

// A label that reads as a link: underlined, a pointing hand, a click runs clic.
QLabel *lien(QWidget *parent, const char *nom, std::function<void()> clic)
{
    // The label alone is not clickable: linkActivated fires only for an anchor in its text, so
    // each label made here must get its text through texteLien.
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nom));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label is also the connection's context, so the connection ends with it. The link target
    // is ignored; clic alone decides what happens.
    QObject::connect(l, &QLabel::linkActivated, l, [clic](const QString &) { Protege(clic); });
    return l;
}

// The label's text inside a link so that a click reaches linkActivated.
void texteLien(QLabel *l, const QString &texte)
{
    // Escaping keeps a '<' or '&' in the text from being read as markup. The target "#" is a mere
    // placeholder, there to make the text an anchor.
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:#000080\">") + texte.toHtmlEscaped() + QStringLiteral("</a>"));
    l->setToolTip(texte);
}

QString sansBarre(const QString &dossier) { return WithoutBackslash(dossier); }

// After a fault an apiary may be caught half-way through an edit: its file stays the last
// good one and each modified apiary is kept as a copy beside the data, named with the date.
// After a restore the tabs are older than the files: nothing of them is written.
void CopiesApresException()
{
    if (DonneesRemplacees) {
        InfoBox(QStringLiteral("Les données viennent d'être restaurées :\raucun rucher ouvert n'est enregistré."), ibInformation);
        return;
    }
    QStringList ecrites;
    QStringList manquees;
    for (TOBox *box : Espace().Boxes()) {
        if (!box->Modified())
            continue;
        // An empty path means the copy failed. The loop goes on, so one failure does not deprive
        // the other apiaries of their copies.
        const QString copie = Espace().CopieHorsPartage(*box);
        if (copie.isEmpty())
            manquees << QLatin1Char('"') + box->Nom + QLatin1Char('"');
        else
            ecrites << QLatin1Char('"') + QDir::toNativeSeparators(copie) + QLatin1Char('"');
    }
    if (ecrites.isEmpty() && manquees.isEmpty())
        return;
    // The two parts are independent. With three boxes open, two modified and one copy failing, the
    // message lists one path, then a blank line, then the name of the apiary that failed, and
    // shows as a warning.
    QString texte;
    if (!ecrites.isEmpty())
        texte = QStringLiteral("Les ruchers modifiés sont enregistrés en copie, leurs fichiers restent inchangés :\r")
                + ecrites.join(QLatin1Char('\r'));
    if (!manquees.isEmpty())
        texte += QString(texte.isEmpty() ? QString() : QStringLiteral("\r\r")) + QStringLiteral("La copie de ")
                 + manquees.join(QStringLiteral(", ")) + QStringLiteral(" n'a pas pu être écrite.");
    InfoBox(texte, manquees.isEmpty() ? ibInformation : ibAvertissement);
}

} // namespace

// Returns the previous handler so that a caller can put it back afterwards; passing an empty one
// brings back the real modal loop.
ExecHandler SetExecHandler(ExecHandler handler)
{
    ExecHandler old = std::move(g_exec);
    g_exec = std::move(handler);
    return old;
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    auto *lay = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lay->addWidget(panel);
    auto *g = new QGridLayout(panel);
    auto titre = [panel](const QString &t) {
        auto *l = new QLabel(t, panel);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    Icone = new QLabel(panel);
    Icone->setObjectName(QStringLiteral("ProgramIcon"));
    Icone->setFixedSize(40, 40);
    // The icon spans rows 0 to 2 of column 0, which is why the titles start in column 1 and the
    // values in column 2.
    g->addWidget(Icone, 0, 0, 3, 1, Qt::AlignTop);
    NomPrg = lien(panel, "NomPrg", [this] { NomPrgClick(); });
    VersionLab = lien(panel, "VersionLab", [this] { msjLabClick(); });
    msjLab = lien(panel, "msjLab", [this] { msjLabClick(); });
    mailLab = lien(panel, "mailLab", [this] { mailLabClick(); });
    AuteurLab = new QLabel(panel);
    AuteurLab->setObjectName(QStringLiteral("AuteurLab"));
    DataLab = new QLabel(panel);
    DataLab->setObjectName(QStringLiteral("DataLab"));
    // Next free grid row. The four titled fields take rows 0 to 3, so the mail label lands on row
    // 4, the data label on row 5, and the full-width lines follow from row 6.
    int ligne = 0;
    const std::pair<const char *, QLabel *> champs[] = {{"Produit", NomPrg}, {"Version", VersionLab}, {"MSJ", msjLab}, {"Auteur", AuteurLab}};
    for (auto [t, w] : champs) {
        g->addWidget(titre(QString::fromUtf8(t)), ligne, 1);
        g->addWidget(w, ligne++, 2);
    }
    g->addWidget(mailLab, ligne++, 2);
    g->addWidget(DataLab, ligne++, 2);
    auto *gratuit = new QLabel(QStringLiteral("Cette application est entièrement gratuite, non limitée et sans publicité"), panel);
    g->addWidget(gratuit, ligne++, 0, 1, 3);
    g->addWidget(titre(QStringLiteral("Emplacement du programme :")), ligne++, 0, 1, 3);
    ProgDirLab = new QLabel(panel);
    ProgDirLab->setObjectName(QStringLiteral("ProgDirLab"));
    g->addWidget(ProgDirLab, ligne++, 0, 1, 3);
    g->addWidget(titre(QStringLiteral("Emplacement des données et ressources :")), ligne++, 0, 1, 3);
    BaseDirLab = new QLabel(panel);
    BaseDirLab->setObjectName(QStringLiteral("BaseDirLab"));
    g->addWidget(BaseDirLab, ligne++, 0, 1, 3);
    partagLab = new QLabel(panel);
    partagLab->setObjectName(QStringLiteral("partagLab"));
    // Without this the label would not paint its own background and the palette colour set below
    // would not show.
    partagLab->setAutoFillBackground(true);
    QPalette pal = partagLab->palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192)); // money green
    partagLab->setPalette(pal);
    partagLab->setMargin(4);
    g->addWidget(partagLab, ligne++, 0, 1, 3);
    osLab = new QLabel(panel);
    osLab->setObjectName(QStringLiteral("osLab"));
    osLab->setWordWrap(true);
    g->addWidget(osLab, ligne++, 0, 1, 3);
    auto *boutons = new QHBoxLayout;
    bDon = new QPushButton(QStringLiteral("Faire un don"), this);
    bDon->setObjectName(QStringLiteral("bDon"));
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    boutons->addWidget(bDon);
    boutons->addStretch();
    boutons->addWidget(bOk);
    lay->addLayout(boutons);
    ConnectProtege(bDon, &QPushButton::clicked, this, [this] { bDonClick(); });
    ConnectProtege(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
}

TAboutBox::~TAboutBox()
{
    // A newer dialog may have taken the pointer over; only the one it still names may clear it.
    if (AboutBox == this)
        AboutBox = nullptr;
}

QString TAboutBox::VersionStr(int v)
{
    if (v == 0)
        return QString();
    // The :: is needed: the bare name would find this member again and recurse without end.
    return ::VersionStr(v);
}

void TAboutBox::remplit(std::uint8_t mode)
{
    const QString titre = QCoreApplication::applicationName();
    setWindowTitle(QStringLiteral("A propos de ") + titre);
    // Only bit 0 counts: modes 1 and 3 show the OK button, 0 and 2 hide it.
    bOk->setVisible(mode & 1);
    Icone->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    osLab->setText(WindowsVersionText());
    ProgDirLab->setText(sansBarre(DossierProgramme));
    BaseDirLab->setText(sansBarre(DossierDonnees));
    texteLien(NomPrg, titre);
    texteLien(VersionLab, VersionStr(VersionProgramme));
    // The update level is itself a packed date, so the same value is printed as a number and then
    // as a readable date.
    texteLien(msjLab, QStringLiteral("MSJ : ") + QString::number(NiveauMiseAJour) + QStringLiteral(" du ")
                          + PackedDateToText(NiveauMiseAJour, 0) + QLatin1Char(' '));
    DataLab->setText(QStringLiteral("Data structure: ") + QString::number(VersionStructureDonnees) + QLatin1Char(' '));
    AuteurLab->setText(NomAuteur);
    texteLien(mailLab, AdresseContact);
    // The sharing text separates lines with '\r', while the label breaks them at '\n'. Without a
    // sharing form the strip is empty.
    partagLab->setText(partageForm ? QString(partageForm->infos()).replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString());
    bDon->setEnabled(bool(CommandeDon));
}

bool TAboutBox::Go(std::uint8_t mode)
{
    TraceStep("39000");
    remplit(mode);
    // True only for an accepted dialog, which the OK button gives; Escape or closing the window
    // gives False. A substitute's result is judged in the same way.
    const int res = g_exec ? g_exec(*this) : exec();
    return res == QDialog::Accepted;
}

void TAboutBox::msjLabClick()
{
    TraceStep("39100");
    // The page name is appended directly, so SiteEditeur must end with its separator.
    OuvreUrl(SiteEditeur + QStringLiteral("QneufMelv.htm"));
}

void TAboutBox::NomPrgClick()
{
    TraceStep("39101");
    OuvreUrl(SiteEditeur);
}

void TAboutBox::mailLabClick()
{
    TraceStep("39102");
    OuvreOuDit(QStringLiteral("mailto:") + AdresseContact);
}

void TAboutBox::bDonClick()
{
    TraceStep("39103");
    if (CommandeDon)
        CommandeDon();
}

void TAboutBox::bOkClick()
{
    TraceStep("39020");
    accept();
}

void TAboutBox::AppException(QObject *, const QString &message)
{
    if (IgnorerExceptions)
        return;
    SetTracePaused(true);
    // A fault can come before the main window exists; then there is no timer to hold.
    QTimer *minuterie = mainForm ? mainForm->MainTimer : nullptr;
    // Given back on every way out: a fault during the question must not stop the ticks for good.
    struct Reprise {
        // The running state is read when reprise is built, before the stop below; read later it
        // would be false and the timer would stay stopped. A timer that was idle is left idle.
        QTimer *t;
        bool actif;
        ~Reprise()
        {
            if (t && actif)
                t->start();
        }
    } reprise{minuterie, minuterie && minuterie->isActive()};
    // The questions below run their own event loop, in which ticks would otherwise start deferred
    // jobs in the middle of a fault.
    if (minuterie)
        minuterie->stop();
    // reprise lives outside this block, so the timer restarts even when an exception is swallowed
    // here.
    try {
        // A stream write error is recognised by its message alone and goes to the write-error
        // report, with '?' in place of a file name; no details are offered for it.
        if (EstErreurEcritureFlux(message)) {
            ErreurEcriture(DossierDonnees + QLatin1Char('?'));
            return;
        }
        if (InfoBox(QStringLiteral("Exception Windows détectée..\r\r") + message + QStringLiteral("\r\r") + QStringLiteral("Voir les détails ?"),
                    ibOuiNon)
            != mrOui)
            return;
        // Written before the details form opens, so the copies do not depend on how that form
        // ends.
        CopiesApresException();
        if (exceptForm)
            exceptForm->go(message);
    } catch (...) {
        // The handler itself never raises.
    }
}

void TAboutBox::InstalleGestionnaire()
{
    IgnorerExceptions = false;
    SetExceptionHandler(&TAboutBox::AppException);
}
