// The main window's links to the outside: help pages, the publisher's pages, the weather page,
// the phone application's test page, the version check, the update commands and the mails to
// the publisher.
#include "MainUnit.h"
#include "MainLiens.h"

#include <QtCore/QPointer>
#include "uOptions.h"

#include "PageExtControl.h"
#include "uAbout.h"
#include "uApiBox.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uIntro.h"
#include "uMsj.h"
#include "uNombresOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSystemeOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

// Trace ids: 33140 AideEnLigne1Click .. 3314A Contacterlauteur1Click, in the order below.

namespace {
// The update level of this build: 27/03/2025.
constexpr quint16 NiveauMiseAJour = 12923;
// Where problem reports and suggestions go.
const QString AdresseRapport = QStringLiteral("rapports@melvado.example.org");

QString titre()
{
    return QCoreApplication::applicationName();
}

// Percent-encodes the UTF-8 form, so the result is plain ASCII and fromLatin1 loses nothing: "é"
// becomes "%C3%A9".
QString encode(const QString &valeur)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valeur));
}

void AideEnLigne1Click()
{
    TraceStep("33180");
    AfficheAide(QStringLiteral("Fonctiondestouches"), QStringLiteral("doc"), 0);
}

void Licence1Click()
{
    TraceStep("33181");
    AfficheAide(QStringLiteral("Licence"), QStringLiteral("doc"), 0);
}

void SiteInternet1Click()
{
    TraceStep("33183");
    if (!SecuWeb())
        OuvreOuDit(SiteEditeur + QStringLiteral("index.html"));
}

void FichePapier1Click()
{
    TraceStep("33185");
    // A PDF document: the page window shows only HTML, the desktop's viewer takes it.
    OuvreOuDit(SiteEditeur + QStringLiteral("doc/FicheVisite.pdf"));
}

// The phone application's test page for the hives of box (none: nothing opens).
void TesterMelvafon1Click(TmainForm &f, const TOBox *box)
{
    TraceStep("33186");
    if (SecuWeb())
        return;
    // The request carries the user's mail address, so without one the settings open at pgVocal and
    // the user has to start the command again.
    if (MailManquant()) {
        f.Preferences().Go(pgVocal);
        InfoBox(QStringLiteral("Indiquer votre adresse eMail et recommencer\r\rImpossible de continuer"));
        return;
    }
    if (!box)
        return;
    // The hive list goes out as one line, so its line breaks are removed here; spaces in the
    // apiary's name become underscores, "Les Pins" giving "Les_Pins".
    QString ruches = box->ListeModules(0, nullptr).Liste;
    ruches.remove(u'\r');
    ruches.remove(u'\n');
    const QString nom = BaseName(box->Nom, false).replace(u' ', u'_');
    // The values are encoded: a name holding "&" or "#" must not change the request.
    OuvreOuDit(SiteEditeur + QStringLiteral("Melvafon.php?") + QStringLiteral("&r=") + encode(nom)
              + QStringLiteral("&m=") + encode(Reglages.mail) + QStringLiteral("&u=") + encode(ruches));
}

// The version the what's-new page announces ("<b>Version 24.06"), as a number (2406); 0 when none.
quint16 VersionAnnoncee(const QString &page, QString &texte)
{
    // Cuts the text between "<b>Version " and the next "<", then drops the spaces and the first
    // dot: "24.06" stays in texte for display and gives 2406 for comparing. The page must write
    // two digits after the dot, as "24.6" would give 246 and rank below 2406.
    texte = TextBefore(QStringLiteral("<"), TextAfter(QStringLiteral("<b>Version "), page, false));
    QString chiffres = texte;
    chiffres.remove(u' ');
    if (const qsizetype point = chiffres.indexOf(u'.'); point >= 0)
        chiffres.remove(point, 1);
    return quint16(StrToIntSouple(chiffres));
}

// The offer of version v: true to install it.
bool offreVersion(const QString &v)
{
    // Only mrOui accepts; any other result of the box refuses the update.
    return InfoBox(QStringLiteral("Une nouvelle version est disponible.\r\rVersion installée :    ") + VersionStr(VersionProgramme)
                       + QStringLiteral("\r") + QStringLiteral("Version disponible: ") + v + QStringLiteral("\r\r")
                       + QStringLiteral("Installer la nouvelle version ?"),
                   ibOuiNon)
           == mrOui;
}

// The install, once every tab is closed.
void lanceMiseAJour(TmainForm &f)
{
    // A Cancel at a save question stops the update with the tabs still open.
    f.Toutfermer1Click(true);
    if (f.NbOnglets() > 0)
        return;
    MsjForm().Go(false, false, false);
}

// The "Mise à jour" items: 0 the update dates, 1 the changes page, 2 the update (key J).
void Msj1Click(TmainForm &f, int Tag)
{
    TraceStep("33188");
    if (!InternetAvailable(true))
        return;
    switch (Tag) {
    case 0: {
        // A return of 0 means the date could not be had, and EchecDate then holds the text to
        // show. Otherwise d is compared as a number with NiveauMiseAJour: 12924 would read "n'est
        // pas à jour", 12923 "est à jour".
        const PackedDate d = MsjForm().Go(true, false, true);
        if (d == 0) {
            InfoBox(MsjForm().EchecDate, ibAvertissement, QStringLiteral("de mises à jour"));
            return;
        }
        InfoBox(QStringLiteral("\rDernières mises à jour:\r-   sur  le   serveur : ") + QString::number(d)
                    + QStringLiteral(" du ") + PackedDateToText(d, 0, u'/') + QStringLiteral("\r")
                    + QStringLiteral("- sur cet ordinateur: ") + QString::number(NiveauMiseAJour) + QStringLiteral(" du ")
                    + PackedDateToText(NiveauMiseAJour, 0, u'/') + QStringLiteral("\r\r") + titre() + u' '
                    + (d > NiveauMiseAJour ? QStringLiteral("n'est pas") : QStringLiteral("est"))
                    + QStringLiteral(" à jour."),
                ibInformation, QStringLiteral("de mises à jour"));
        break;
    }
    case 1:
        MsjForm().bVoirClick();
        break;
    case 2:
        // The same rule as in lanceMiseAJour: the update starts only when no tab is left, so a
        // cancelled closing ends the command here.
        f.Toutfermer1Click(true);
        if (f.NbOnglets() == 0)
            MsjForm().Go(true, false, false);
        break;
    default:
        break;
    }
}

// A mail to the publisher: 1 a problem, 2 an idea, else "?".
void ContactAuteur(TmainForm &f, std::uint8_t mode)
{
    TraceStep("33189");
    if (SecuWeb())
        return;
    QString sujet;
    if (mode == 1)
        sujet = QStringLiteral("Problème dans ") + titre() + QStringLiteral(" : Version ") + VersionStr(VersionProgramme)
                + QStringLiteral(", Mise à jour ") + QString::number(NiveauMiseAJour) + QStringLiteral(" sous ")
                + WindowsVersionText();
    else if (mode == 2)
        sujet = QStringLiteral("Une idée pour l'amélioration de ") + titre() + QStringLiteral(" : Version (")
                + VersionStr(VersionProgramme) + QStringLiteral(")");
    else
        sujet = QStringLiteral("?");
    // The subject is encoded because spaces, accents or "&" could break the mailto link. The body
    // is already written in encoded form, %0a being a line break; passing it through encode would
    // turn its "%" signs into "%25". The status changes only when OuvreOuDit returns true, which
    // does not tell whether a mail was sent.
    if (OuvreOuDit(QStringLiteral("mailto:") + AdresseRapport + QStringLiteral("?Subject=") + encode(sujet)
              + QStringLiteral("&Body=Bonjour,%0a-%0a-")))
        f.SetStatus('q');
}

} // namespace

void Meteo1Click()
{
    TraceStep("33182");
    OuvreOuDit(Reglages.urlMeteo);
}

void SoutenirMelvado1Click()
{
    TraceStep("33184");
    OuvreOuDit(SiteEditeur + QStringLiteral("Don.htm"));
}

QString TmainForm::TexteSoutenir()
{
    return QStringLiteral("Soutenir ") + titre();
}

// Fetches the what's-new page, waits for it, then offers the update. A higher announced version is
// offered directly; otherwise niveau 2 asks msj.NewExe() as well. lanceMiseAJour runs only after a
// yes. VersionAuDemarrage takes the same decisions without waiting, so a change of rule belongs in
// both.
void TmainForm::Nouvelleversion1Click(std::uint8_t niveau)
{
    TraceStep("33187");
    if (SecuWeb() || !InternetAvailable(true))
        return;
    TMsjForm &msj = MsjForm();
    QString page;
    HttpGetText(*msj.IdHTTP1, SiteEditeur + QStringLiteral("QneufMelv.htm"), hgHourglass, page);
    // A failed request reads "-" + the error: it announces nothing.
    if (page.startsWith(u'-'))
        return;
    QString v;
    // With no version on the page n is 0, which counts as not newer rather than as an error. With
    // 2406 installed, "24.07" gives 2407 and is offered.
    const quint16 n = VersionAnnoncee(page, v);
    bool installe = false;
    if (n <= VersionProgramme) {
        if (niveau == 2 && msj.NewExe())
            installe = InfoBox(QStringLiteral("Mise à jour disponible\r\rL'installer maintenant ?"), ibOuiNon) == mrOui;
    } else {
        installe = offreVersion(v);
    }
    if (installe)
        lanceMiseAJour(*this);
}

// Checks without holding up the start: the lambda runs when the answer arrives. It captures moi
// and niveau by value because this call may have ended by then, and moi becomes null if the window
// is destroyed meanwhile.
void TmainForm::VersionAuDemarrage(std::uint8_t niveau)
{
    TraceStep("3315A");
    QPointer<TmainForm> moi(this);
    MsjForm().IdHTTP1->getAsync(SiteEditeur + QStringLiteral("QneufMelv.htm"), THttpClient::Texte,
                                [moi, niveau](const THttpClient::Result &r) {
                                    // A failed request ends the check without a message.
                                    if (!moi || !r.ok)
                                        return;
                                    QString v;
                                    const quint16 n = VersionAnnoncee(TexteHttp(r), v);
                                    if (n > VersionProgramme) {
                                        if (offreVersion(v))
                                            lanceMiseAJour(*moi);
                                        // Whatever the answer to the offer, the check ends here;
                                        // the second request below is only for an announced
                                        // version that is not newer.
                                        return;
                                    }
                                    if (niveau != 2)
                                        return;
                                    // A second wait begins here, so the window may have gone since
                                    // the first test and moi is tested again before the question.
                                    MsjForm().NewExeAsync([moi](bool nouveau) {
                                        if (moi && nouveau
                                            && InfoBox(QStringLiteral("Mise à jour disponible\r\rL'installer maintenant ?"), ibOuiNon)
                                                   == mrOui)
                                            lanceMiseAJour(*moi);
                                    });
                                });
}


// Ties command names to their handlers. Those that need the window hold f by reference, so f must
// outlive these bindings; the tag or the apiary comes with the TAppel of the call.
void LieCommandesAide(TmainForm &f)
{
    using Commandes::Lie;
    CommandeDon = [] { SoutenirMelvado1Click(); };
    Lie(QStringLiteral("AideEnLigne1Click"), [](const TAppel &) { AideEnLigne1Click(); });
    Lie(QStringLiteral("Meteo1Click"), [](const TAppel &) { Meteo1Click(); });
    Lie(QStringLiteral("SiteInternet1Click"), [](const TAppel &) { SiteInternet1Click(); });
    Lie(QStringLiteral("SoutenirMelvado1Click"), [](const TAppel &) { SoutenirMelvado1Click(); });
    Lie(QStringLiteral("Licence1Click"), [](const TAppel &) { Licence1Click(); });
    Lie(QStringLiteral("Msj1Click"), [&f](const TAppel &a) { Msj1Click(f, a.tag); });
    Lie(QStringLiteral("Contacterlauteur1Click"), [&f](const TAppel &a) {
        TraceStep("3318A");
        ContactAuteur(f, std::uint8_t(a.tag));
    });
    Lie(QStringLiteral("FichePapier1Click"), [](const TAppel &) { FichePapier1Click(); });
    Lie(QStringLiteral("TesterMelvafon1Click"), [&f](const TAppel &a) { TesterMelvafon1Click(f, a.rucher); });
}
