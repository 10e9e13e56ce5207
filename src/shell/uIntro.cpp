#include "uIntro.h"

#include "uSauvegarde.h"

#include "KW_Show.h"
#include "MainUnit.h"
#include "uArbreExploit.h"
#include "uPompe.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uClock.h"
#include "uCouleurs.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uPartage.h"
#include "uPortab.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemeOutils.h"
#include "uTraceur.h"
#include "uTrash.h"
#include "uWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <cmath>

QString NomUtilisateur;
bool Wine = false;
TIntroForm *IntroForm = nullptr;

namespace {
void reset()
{
    NomUtilisateur.clear();
    Wine = false;
}
const ProcessState::Registration registration(reset);

constexpr int kLargeur = 403;
constexpr int kHauteur = 237;
constexpr int kAgeMaxCave = 3;      // days in the cellar before the alert
constexpr int kFichiersCaveVus = 20;

QString titre()
{
    return QCoreApplication::applicationName();
}

// The splash picture: honeycomb cells fading into the black of the form.
QPixmap imageIntro()
{
    QPixmap pm(kLargeur, kHauteur);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = 22;
    const double w = std::sqrt(3.0) * r;
    for (int ligne = -1; ligne * 1.5 * r < kHauteur + r; ++ligne) {
        for (int col = -1; col * w < kLargeur + w; ++col) {
            const double cx = col * w + ((ligne & 1) ? w / 2 : 0);
            const double cy = ligne * 1.5 * r;
            QPainterPath cell;
            for (int k = 0; k < 6; ++k) {
                const double a = (60.0 * k - 30.0) * M_PI / 180.0;
                const QPointF pt(cx + (r - 2) * std::cos(a), cy + (r - 2) * std::sin(a));
                k == 0 ? cell.moveTo(pt) : cell.lineTo(pt);
            }
            cell.closeSubpath();
            // Brighter towards the bottom right, where the version stands.
            const int a = int(40 + 90 * (cx / kLargeur) * (cy / kHauteur));
            p.fillPath(cell, QColor(200, 140, 20, std::clamp(a, 0, 255)));
            p.setPen(QPen(QColor(90, 60, 10), 1.2));
            p.drawPath(cell);
        }
    }
    return pm;
}

void styleEtiquette(TKWLabel *l, int pixels, bool gras)
{
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    l->setFont(f);
    l->SetTransparent(true);
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::gray);
    l->setPalette(pal);
}

void couleurEtiquette(TKWLabel *l, const QColor &c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// The label shows "\r" as the line break it stands for.
QString texteEtiquette(const QString &s)
{
    QString t = s;
    return t.replace(u'\r', u'\n');
}
} // namespace

QString VersionStr(int version)
{
    return QString::number(version / 100) + u'.' + QStringLiteral("%1").arg(version % 100, 2, 10, QLatin1Char('0'));
}

QString DossierDeBase(const QString &dossierExe)
{
    QString d = WithoutBackslash(dossierExe);
    const QFileInfo fi(d);
    if (fi.fileName() == u"bin" || fi.fileName() == u"Bin")
        d = fi.path();
    AddBackslash(d);
    return d;
}

bool EstCopiePortable(const QString &base)
{
    return QFileInfo(base + QStringLiteral("AppData/")).isDir() || QFileInfo(base + QStringLiteral("Documents/")).isDir();
}

TIntroForm::TIntroForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("IntroForm"));
    setFixedSize(kLargeur, kHauteur);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(imageIntro());

    vsLabel = new TKWLabel(QStringLiteral("?"), this);
    vsLabel->setObjectName(QStringLiteral("vsLabel"));
    styleEtiquette(vsLabel, 96, false);
    vsLabel->setGeometry(0, 8, kLargeur, 170);

    VersionLab = new TKWLabel(this);
    VersionLab->setObjectName(QStringLiteral("VersionLab"));
    styleEtiquette(VersionLab, 19, true);
    VersionLab->setGeometry(0, kHauteur - 50, kLargeur - 16, 34);
    VersionLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    DossierExe = QCoreApplication::applicationDirPath();
    Arguments = QCoreApplication::arguments().mid(1);
}

std::optional<int> TIntroForm::FormActivate()
{
    TraceStep("2C100");
    if (Prepare() && mainForm)
        mainForm->Go();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Before the event loop an end asked for cannot stop a loop: main returns the code.
    const int code = CodeTerminaison();
    return code < 0 ? std::nullopt : std::optional<int>(code);
}

bool TIntroForm::Prepare()
{
    TraceStep("2C101");
    // Nothing may be spoken before the settings are read.
    Reglages.CaptionVoix = false;
    Reglages.StatusVoix = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vsLabel->setText(titre());
    Pompe::Traite();

    NomUtilisateur = UserName();
    Wine = RunningUnderWine();
    if (Wine) {
        InfoBox(titre() + QStringLiteral(" ne fonctionne pas avec Wine\r\rUtliser plutôt \"Meltorra\"\r\r\r\rImpossible de continuer"),
                ibAvertissement);
        TermineApplication(0);
        return false;
    }

    DossierProgramme = DossierDeBase(DossierExe);
    ModePortable = EstCopiePortable(DossierProgramme);

    const QColor reine = BgrToColor(CouleurAnnee(255));
    couleurEtiquette(vsLabel, reine);
    if (ModePortable) {
        vsLabel->setText(texteEtiquette(titre() + QStringLiteral("\rportable")));
        QFont f = vsLabel->font();
        f.setPixelSize(48);
        vsLabel->setFont(f);
    }
    VersionLab->setText(QStringLiteral("Version ") + VersionStr(VersionProgramme));
    couleurEtiquette(VersionLab, reine);

    show();
    // A window manager maps the window a little later: the splash must be painted before the
    // pause holds the thread, or it stays black for the whole pause.
    const std::int64_t limite = Clock::TickCountMs() + 1000;
    while (!(windowHandle() && windowHandle()->isExposed()) && Clock::TickCountMs() < limite) {
        Pompe::Traite();
        Wait::Pause(10);
    }
    repaint();
    Pompe::Traite();
    // Scripted sessions leave the pause out; the splash still shows until the third tick.
    if (!qEnvironmentVariableIsSet("MELVADO_SANS_PAUSE"))
        Wait::Pause(2000);

    if (!choisitDossierDonnees()) {
        TermineApplication(0);
        return false;
    }
    FichierConfig = DossierDonnees + titre() + QStringLiteral(".ini");
    // A save killed half-way left its temporary file beside the data; while another computer
    // holds the shared data, what lies there may be its save in progress.
    if (partageForm)
        RetireTemporairesEcriture(QFileInfo(partageForm->nfConf).path(), false);
    if (!PartageLectureSeule(false)) {
        RetireTemporairesEcriture(DossierDonnees, true);
        // A restore killed while it staged the archive; one killed while it moved files in
        // still holds the files it took away, which are the user's to put back.
        const QStringList gardes = RetireEtapesRestauration(DossierDonnees);
        if (!gardes.isEmpty())
            InfoBox(QStringLiteral("Une restauration interrompue a mis de côté des fichiers des données dans :\r")
                        + QDir::toNativeSeparators(gardes.join(QLatin1Char('\r')))
                        + QStringLiteral("\r\rIls y restent : les remettre à leur place, ou restaurer à nouveau la sauvegarde."),
                    ibAvertissement);
    }

    if (InitConfig()) {
        // The folder's line is one run (":"): no part of a path is read as a date or a hive name.
        InfoBox(QStringLiteral("Première utilisation de la version ") + VersionStr(VersionProgramme)
                    + QStringLiteral("\ravec les données dans le dossier\r:") + DossierDonnees,
                ibInformation);
        // The settings' panel width is a sliver: the first tree opens it to its names.
        if (mainForm)
            mainForm->ArbreExploit().VoletAuxNoms = true;
    }

    Pompe::Traite();
    if (ModePortable)
        AjoutIcone();

    const QString param1 = Arguments.value(0);
    if (mainForm)
        mainForm->Param1 = param1;
    if (param1 == QLatin1String(JetonReinit))
        reinitialisation();

    for (const char *sous : {"", "Ruchers/", "Atelier/", "Camion/", "Cave/", "Agenda/Floraisons/", "Agenda/Actions/"})
        QDir().mkpath(DossierDonnees + QString::fromUtf8(sous));
    return true;
}

bool TIntroForm::choisitDossierDonnees()
{
    if (ModePortable) {
        DossierDonnees = DossierProgramme + QStringLiteral("AppData/");
        return true;
    }
    if (!partageForm || !partageForm->start())
        return false;
    QString dossier;
    switch (partageForm->mode) {
    case 1:
        dossier = SpecialFolder(u'c', true);
        break;
    case 2:
        if (!partageForm->repli && !partageForm->path.isEmpty()) {
            dossier = partageForm->path;
            AddBackslash(dossier);
            break;
        }
        // A folder out of reach was already announced by the sharing component.
        if (!partageForm->repli) {
            partageForm->mode = 0;
            InfoBox(QStringLiteral("Dossier partagé non trouvé..\r\rTravail en local"), ibAvertissement);
        }
        dossier = SpecialFolder(u'a', true);
        break;
    default:
        dossier = SpecialFolder(u'a', true);
        break;
    }
    AppendIfMissing(titre() + u'/', dossier);
    DossierDonnees = dossier;
    return true;
}

void TIntroForm::reinitialisation()
{
    if (mainForm)
        mainForm->Param1.clear();
    // What went to the trash and what it refused: a refused one is still in its place.
    // Qt moves into another folder when the home trash is not a folder: where they went is said.
    QStringList places, refuses, ailleurs;
    const auto corbeille = [&places, &refuses, &ailleurs](const QString &chemin) {
        const QString exact = WithoutBackslash(FindNoCase(chemin));
        if (!QFileInfo::exists(exact))
            return true;
        const bool ok = Trash().moveToTrash(exact);
        const QString ou = ok ? Trash().lastTrashedPath() : QString();
        if (!ou.isEmpty() && !EstDansUneCorbeille(ou))
            ailleurs << QDir::toNativeSeparators(ou);
        else
            (ok ? places : refuses) << exact;
        return ok;
    };
    bool oui = false;
    if (InfoBox(QStringLiteral("Supprimer la configuration actuelle ?"), ibOuiNon) == mrOui) {
        oui = true;
        // The settings read from the file just moved away must not come back at exit; a file
        // the trash refused keeps them.
        if (corbeille(DossierDonnees + titre() + QStringLiteral(".ini"))) {
            const bool captionVoix = Reglages.CaptionVoix;
            const quint8 statusVoix = Reglages.StatusVoix;
            Reglages = TS();
            Reglages.CaptionVoix = captionVoix;
            Reglages.StatusVoix = statusVoix;
            ReglagesFenetres = TReglagesFenetres();
            PilesDeHausses.clear();
            DefaultConfig();
        }
    }
    if (InfoBox(QStringLiteral("Supprimer atelier et ruchers ?"), ibOuiNon) == mrOui) {
        oui = true;
        corbeille(DossierDonnees + QStringLiteral("Atelier/contenu"));
        // Every apiary lived in that folder: none is left to reopen, at this start or the next.
        if (corbeille(DossierDonnees + QStringLiteral("Ruchers")) && !Reglages.dernFich.isEmpty()) {
            Reglages.dernFich.clear();
            SaveConfig();
        }
    }
    const QString deplaces = ailleurs.isEmpty() ? QString()
                                                : QStringLiteral("Hors de la corbeille du bureau, qui n'a pas pu les prendre,\r"
                                                                 "ces fichiers et dossiers ont été déplacés ici :\r")
                                                      + ailleurs.join(u'\r');
    if (!refuses.isEmpty())
        InfoBox(QStringLiteral("La corbeille a refusé :\r") + refuses.join(u'\r')
                    + QStringLiteral("\r\rCes fichiers et dossiers n'ont pas été supprimés.")
                    + (places.isEmpty() ? QString()
                                        : QStringLiteral("\r\rPlacés dans la corbeille :\r") + places.join(u'\r'))
                    + (deplaces.isEmpty() ? QString() : QStringLiteral("\r\r") + deplaces),
                ibAvertissement);
    else if (!ailleurs.isEmpty())
        InfoBox(deplaces
                    + (places.isEmpty() ? QString()
                                        : QStringLiteral("\r\rPlacés dans la corbeille :\r") + places.join(u'\r')),
                ibAvertissement);
    else if (oui)
        InfoBox(QStringLiteral("Les fichiers et dossiers supprimés sont dans la corbeille.."), ibInformation);
    if (mainForm)
        mainForm->setWindowState(Qt::WindowMaximized);
}

bool TIntroForm::Alertes(bool Toutes, TOBox *box)
{
    TraceStep("2C102");
    SetSystemBeep((Reglages.Alertes & 0x80) != 0);
    bool trouve = false;
    if (box) {
        trouve = box->Alerter(Toutes);
        if (Toutes || (Reglages.Alertes & 0x08)) {
            const QString texte = box->InfoCave(1);
            trouve = trouve || !texte.isEmpty();
            if (texte.size() > 1)
                InfoBox(texte, ibAvertissement, QStringLiteral("Alertes"));
        }
    }
    if (Toutes || (Reglages.Alertes & 0x10)) {
        const QDir cave(DossierDonnees + QStringLiteral("Cave/"));
        const QFileInfoList fichiers = cave.entryInfoList({QStringLiteral("*.Rue")}, QDir::Files,
                                                          QDir::Name | QDir::IgnoreCase);
        const QDateTime maintenant = CurrentDate();
        QString lignes;
        for (qsizetype i = 0; i < fichiers.size() && i < kFichiersCaveVus; ++i) {
            const qint64 jours = fichiers[i].lastModified().msecsTo(maintenant) / 86400000;
            if (jours > kAgeMaxCave)
                lignes += fichiers[i].completeBaseName() + QStringLiteral(" est confinée en cave depuis ")
                    + QString::number(jours) + QStringLiteral(" jours\r");
        }
        if (!lignes.isEmpty()) {
            trouve = true;
            InfoBox(lignes, ibAvertissement, QStringLiteral("Alertes"));
        }
    }
    if (box) {
        box->OldFCour = nullptr;
        Hote().RedessineRucher(*box);
    }
    return trouve;
}
