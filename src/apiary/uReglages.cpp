/*
 * Loads, holds and saves the program's settings as a sectioned INI text. One table describes the
 * keys: LitReglages walks it to fill a TEtatReglages, EcritReglages walks it to build the file,
 * and DefaultConfig takes its default column. Plain keys reach a TS field through a member
 * pointer; the others go through litSpecial and ecritSpecial, or through separate steps for stacks
 * and legends. The working values are globals, and both LoadConfig and DefaultConfig end with
 * PropageReglages, which passes some of them on to other globals. FichierConfig must hold the path
 * before InitConfig, LoadConfig or SaveConfig runs.
 */
#include "uReglages.h"

#include "uDatesOutils.h"

#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uFichierIni.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uPartage.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <limits>
#include <variant>
#include <vector>

TS Reglages;
TReglagesFenetres ReglagesFenetres;
// Entry i is the text of key Haus<i>. An empty entry holds its place, so the indexes stay aligned
// with the key numbers.
QStringList PilesDeHausses;
// This count and the next are derived from the legends by PropageReglages and are not saved; a
// legend changed elsewhere leaves them stale until that runs again.
quint8 NbCouleursRemplissage = 0;
quint8 NbCouleursContour = 0;
QString FichierConfig;

namespace {
// Set when an existing file could not be read: its copy is kept before it is first overwritten.
bool g_garderCopie = false;

// Puts back the starting state of the unit. A new mutable global here needs its line too, or its
// value survives a reset.
void reset()
{
    Reglages = TS();
    ReglagesFenetres = TReglagesFenetres();
    PilesDeHausses.clear();
    NbCouleursRemplissage = 0;
    NbCouleursContour = 0;
    FichierConfig.clear();
    g_garderCopie = false;
}
const ProcessState::Registration registration(reset);

// The public weather page offered until the user picks another.
constexpr const char *kMeteo = "https://meteofrance.com/";
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxLignesLegende = 256;

// Keys whose value is not one field of TS.
enum class Special : quint8 {
    // The value goes to or from the field named by Desc::champ, with no code of its own.
    Aucun,
    Fenetre,
    // Four flags in one number: 1 bulTranspar, 2 bulPosAuto, 4 bulAge, 8 bulBouton.
    BulleInfo,
    LargeurVolet,
    // Two flags in one number: 1 recharger, 2 SaveFen.
    Demarrage,
    Sauvegarde1,
    Sauvegarde2,
    Piles,          // Haus0 .. Haus<nPilHaus>
    ListeRecherche, // items joined by "£"
    Criteres,       // three numbers separated by blanks
    PortVox,        // 1..65535, anything else the phone's own port
    Legendes,       // the two sections of legend lines
};

// How line breaks of a text travel in the file.
enum class Lignes : quint8 {
    Brut,  // none expected; the INI writer turns a stray one into "£"
    Barre, // "|" stands for CR LF
    Livre, // "£" stands for CR LF
};

using Champ = std::variant<std::monostate, bool TS::*, quint8 TS::*, quint16 TS::*, qint32 TS::*,
    quint32 TS::*, QString TS::*>;

// A value of the "missing" or "Default" column; garde = "—" (left unchanged by DefaultConfig).
struct Val {
    // Only one of n and t counts: the type of the field decides, t for a QString and n for the
    // rest.
    qint64 n = 0;
    const char *t = "";
    bool garde = false;
};
constexpr Val N(qint64 n) { return {n, "", false}; }
// Only the pointer is kept, so t must outlive the table; a string literal does.
constexpr Val T(const char *t) { return {0, t, false}; }
constexpr Val kGarde{0, "", true};

// One key of the file. manque applies when an existing file lacks the key or holds no number where
// one is due; defaut applies when DefaultConfig runs. They may differ: TailleTextes gives 0 when
// missing from a file but 12 by default.
struct Desc {
    const char *section;
    const char *cle; // nullptr for Special::Legendes
    Champ champ;
    Val manque;
    Val defaut;
    Special special = Special::Aucun;
    Lignes lignes = Lignes::Brut;
};

// A key handled by its own code: it has no field, and its missing and default values are set in
// litSpecial, LitReglages and DefaultConfig, not in the table.
Desc S(const char *section, const char *cle, Special sp)
{
    return {section, cle, std::monostate{}, {}, kGarde, sp, Lignes::Brut};
}

// The file, in the order it is written.
const std::vector<Desc> &table()
{
    // The order matters. Entries of one section must stay together, since EcritReglages opens a
    // section whenever the name changes. When two keys set the same field the later one wins on
    // reading: ChargerDernierRucher follows Demarrage and so has the last word on recharger, even
    // when absent, with its missing value 1.
    static const std::vector<Desc> t = {
        S("General", "Fenetre", Special::Fenetre),
        {"General", "VersionCFG", &TS::VersionCFG, N(0), N(VersionProgramme)},
        {"General", "NomExploitation", &TS::ExploitNam, T(""), T("")},
        {"Intervenants", "Apiculteur", &TS::Apicult, T(""), kGarde, Special::Aucun, Lignes::Barre},
        {"Intervenants", "Veterinaire", &TS::VetCons, T(""), kGarde, Special::Aucun, Lignes::Barre},
        {"Intervenants", "AgentSanitaire", &TS::AgSan, T(""), kGarde, Special::Aucun, Lignes::Barre},
        {"Affichage", "Gras", &TS::Gras, N(0), N(0)},
        {"Affichage", "Grille", &TS::Grille, N(1), N(1)},
        {"Affichage", "ZoomVisite", &TS::ScaledVisit, N(0), N(0)},
        {"Affichage", "DeplacerSiHorsPage", &TS::rePlacer, N(0), N(0)},
        {"Affichage", "DiapoSurFond", &TS::Diapo, N(1), kGarde},
        {"Affichage", "ClicSurRuche", &TS::Clic, N(0), N(0)},
        {"Affichage", "TailleTextes", &TS::TextSize, N(0), N(12)},
        S("Affichage", "BulleInfo", Special::BulleInfo),
        {"Affichage", "PositionVoletExp", &TS::VoletExp, N(2), N(2)},
        {"Affichage", "PoidsSuffisant", &TS::PoidsSuf, N(35), N(35)},
        {"Affichage", "PoidsMinimum", &TS::PoidsMin, N(25), N(25)},
        {"Affichage", "OptionsGraphiques", &TS::cbGraph, N(385), N(385)},
        S("Affichage", "LargeurVoletExp", Special::LargeurVolet),
        {"Affichage", "ExpansionRuchers", &TS::RRState, N(0), N(0)},
        {"Affichage", "MontrerReines", &TS::Rn, N(1), N(1)},
        {"Affichage", "AutoChangerRuche", &TS::AutoChange, N(14), N(14)},
        {"Affichage", "SensDatesArbre", &TS::SensDatArbre, N(-1), N(-1)},
        {"Affichage", "DatesVisitesCroissantes", &TS::DatVisCroissantes, N(0), N(0)},
        {"Affichage", "TextesSurFondNoir", &TS::FondNoir, N(0), N(0)},
        {"Affichage", "AutresMiels", &TS::AutresMiels, T(""), T(""), Special::Aucun, Lignes::Livre},
        {"Affichage", "RuchesEnTest", &TS::RSurv, T(""), T("?")},
        {"Donnees", "Cave", &TS::Cave, N(0), N(1)},
        {"Donnees", "DemDateEclos", &TS::DemDatEclos, N(1), kGarde},
        S("Donnees", "Demarrage", Special::Demarrage),
        {"Donnees", "MiseAJour", &TS::msjMode, N(1), N(1)},
        {"Donnees", "DureeIncubation", &TS::DureeIncub, N(0), N(15)},
        {"Donnees", "IgnoreWeb", &TS::IgnoreWeb, N(0), N(0)},
        {"Donnees", "NombreSauvegardes", &TS::SCount, N(1), N(1)},
        S("Donnees", "Sauvegardes", Special::Sauvegarde1),
        S("Donnees", "Sauvegardes2", Special::Sauvegarde2),
        {"Donnees", "ChargerDernierRucher", &TS::recharger, N(1), N(1)},
        {"Donnees", "DernierRucher", &TS::dernFich, T(""), T("")},
        {"Donnees", "DernierAgenda", &TS::lastAgenda, T(""), T("")},
        {"Donnees", "DernierAgendaGlobal", &TS::lastAgGlob, T(""), T("")},
        {"Donnees", "JoursDivisionReine", &TS::divReine, T("30"), T("30")},
        {"Donnees", "DivLastFile", &TS::divLastFile, T("Courant"), T("Courant")},
        {"Donnees", "JoursDivisionOrpheline", &TS::divOrph, T("60"), T("60")},
        S("Donnees", "Haus", Special::Piles),
        {"Donnees", "ColonnesDeHaussses", &TS::nPilHaus, N(5), N(5)},
        {"Donnees", "GestionHausses", &TS::GestHaus, N(1), N(1)},
        {"Donnees", "ReinesEnBlanc", &TS::RnBlanc, N(0), N(0)},
        {"Donnees", "SansRac", &TS::noRac, N(0), N(0)},
        {"Donnees", "PrefixeNomHausses", &TS::pxHaus, T("H9"), T("H9")},
        {"Donnees", "ModelesRuches", &TS::RModels, T(""), T("")},
        {"Donnees", "ModelesRuchettes", &TS::TModels, T(""), T("")},
        {"Donnees", "Encagement", &TS::encag, T(""), T("")},
        {"Donnees", "SourcePoids", &TS::SrcPoids, T(""), T("")},
        S("Donnees", "ListeRecherche", Special::ListeRecherche),
        {"Donnees", "VersionCamionCave", &TS::VersCamCav, N(0), N(0)},
        {"Donnees", "DebutHiver", &TS::debHiver, N(353), N(353)},
        {"Donnees", "FinHiver", &TS::finHiver, N(111), N(111)},
        {"Donnees", "SaisonSur2ans", &TS::anDouble, N(0), N(0)},
        {"Alertes", "Conditions", &TS::Alertes, N(0), N(255)},
        {"Alertes", "AncienneComposition", &TS::archivOldCompos, N(0), N(0)},
        S("Selection", "Criteres", Special::Criteres),
        {"Mail", "Adresse", &TS::mail, T(""), kGarde},
        {"Photo", "Camera", &TS::WebCam, T(""), T("")},
        {"Photo", "Dossier", &TS::PhotoPath, T(""), kGarde},
        {"Photo", "Numero", &TS::PhotoNum, N(0), kGarde},
        {"Mobil", "UseMobil", &TS::useMobil, N(0), N(0)},
        {"Mobil", "Dictarel", &TS::Dictarel, N(1013), N(2933)},
        {"Mobil", "Options", &TS::optionPopup, N(0), N(0)},
        {"Mobil", "IPvox", &TS::ipVox, T(""), T("")},
        S("Mobil", "Port", Special::PortVox),
        {"Internet", "Meteo", &TS::urlMeteo, T(kMeteo), T(kMeteo)},
        {"Internet", "SiteEditeur", &TS::siteEditeur, T(kSiteEditeurDefaut), T(kSiteEditeurDefaut)},
        S("RempliCadre", nullptr, Special::Legendes),
        {"Remarques", "Conserver", &TS::ConservRemarq, N(0), N(0)},
    };
    return t;
}


// The form of a text in the file. With Barre, "a CR LF b" becomes "a|b"; a "|" typed in such a
// text therefore comes back as a line break.
QString versFichier(const QString &s, Lignes l)
{
    if (l != Lignes::Barre)
        return s; // "£" is what the INI writer puts for a line break
    // The pair goes first: replacing CR and LF singly from the start would turn each CR LF into
    // two bars, and the text would gain an empty line at every save and load.
    QString out = s;
    out.replace(kCrLf, QStringLiteral("|"));
    out.replace(u'\r', u'|');
    out.replace(u'\n', u'|');
    return out;
}

// The reverse of versFichier: every break comes back as CR LF, whichever kind it was before. A
// Brut text is returned as read, a "£" included.
QString depuisFichier(const QString &s, Lignes l)
{
    QString out = s;
    if (l == Lignes::Barre)
        out.replace(u'|', kCrLf);
    else if (l == Lignes::Livre)
        out.replace(u'£', kCrLf);
    return out;
}

// An integer field takes v cut to its width; a Boolean is True for any integer other than 0.
void poseNombre(TS &ts, const Champ &c, qint64 v)
{
    // The visitor is compiled once for each type Champ can hold and picks the cast for it. An
    // 8-bit field given 300 gets 44 (300 - 256). An empty champ or a QString field matches no
    // branch and is left alone, so poseVal and litChamp deal with texts before they call this.
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, bool TS::*>)
                ts.*m = v != 0;
            else if constexpr (std::is_same_v<M, quint8 TS::*>)
                ts.*m = static_cast<quint8>(v);
            else if constexpr (std::is_same_v<M, quint16 TS::*>)
                ts.*m = static_cast<quint16>(v);
            else if constexpr (std::is_same_v<M, qint32 TS::*>)
                ts.*m = static_cast<qint32>(static_cast<quint32>(v));
            else if constexpr (std::is_same_v<M, quint32 TS::*>)
                ts.*m = static_cast<quint32>(v);
        },
        c);
}

// The text written for a plain key: booleans as 1 or 0, numbers in decimal (a quint8 too, as it is
// promoted to int), texts with their line breaks turned by versFichier. A special key has no field
// and gives an empty text.
QString texteChamp(const TS &ts, const Desc &d)
{
    return std::visit(
        [&](auto m) -> QString {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<M, QString TS::*>)
                return versFichier(ts.*m, d.lignes);
            else if constexpr (std::is_same_v<M, bool TS::*>)
                return ts.*m ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(ts.*m);
        },
        d.champ);
}

// Sets a field from the table's own value, without the line-break rule that litChamp applies to a
// text read from the file.
void poseVal(TS &ts, const Desc &d, const Val &v)
{
    if (std::holds_alternative<QString TS::*>(d.champ))
        ts.*std::get<QString TS::*>(d.champ) = QString::fromUtf8(v.t);
    else
        poseNombre(ts, d.champ, v.n);
}

// A value read: texts as they stand (after their line-break rule), numbers when they are numbers.
void litChamp(TS &ts, const Desc &d, const std::optional<QString> &v)
{
    // A key that is present but empty counts as a value for a text: the field becomes empty and
    // does not take manque.
    if (std::holds_alternative<QString TS::*>(d.champ)) {
        ts.*std::get<QString TS::*>(d.champ) = v ? depuisFichier(*v, d.lignes) : QString::fromUtf8(d.manque.t);
        return;
    }
    // No key and a key that is not a number end alike, with the missing value; a "0" is a number
    // and is kept.
    const std::optional<qint64> n = v ? EntierIni(*v) : std::nullopt;
    poseNombre(ts, d.champ, n ? *n : d.manque.n);
}

// The rule of litChamp for numbers, for the special keys: absent or not a number gives manque.
qint64 entier(const std::optional<QString> &v, qint64 manque)
{
    const std::optional<qint64> n = v ? EntierIni(*v) : std::nullopt;
    return n ? *n : manque;
}

// Legend lines from keys "0", "1", ... up to the first missing or empty one.
QStringList litLegende(const TFichierIni &ini, const QString &section)
{
    // The numbering must have no gap: with keys 0, 1 and 3, only the first two lines are read. An
    // empty value ends the list too, so a legend cannot hold a blank line. kMaxLignesLegende
    // bounds the loop.
    QStringList lignes;
    for (int i = 0; i < kMaxLignesLegende; ++i) {
        const std::optional<QString> v = ini.valeur(section, QString::number(i));
        if (!v || v->isEmpty())
            break;
        lignes.append(*v);
    }
    return lignes;
}

// Writes one legend as a section of its own, numbered from 0 as litLegende expects. An empty
// legend writes not even the section, and LitReglages then puts the default legend back.
void ecritLegende(TFichierIni &ini, const QString &section, const QStringList &lignes)
{
    if (lignes.isEmpty())
        return;
    ini.ajouteSection(section);
    for (qsizetype i = 0; i < lignes.size(); ++i)
        ini.ajouteValeur(QString::number(i), lignes[i]);
}

// Capped before the cast: 256 lines, which litLegende can return, would otherwise count as 0.
quint8 compteLignes(const QStringList &l)
{
    return static_cast<quint8>(std::min<qsizetype>(l.size(), 255));
}

// Reads one special key into e; v is empty when the key is absent, and each case supplies its own
// missing value.
void litSpecial(const Desc &d, const std::optional<QString> &v, QSize ecran,
    TEtatReglages &e)
{
    TS &ts = e.ts;
    switch (d.special) {
    case Special::Aucun:
    // These wait until the table has been walked. The stacks need nPilHaus, whose key
    // ColonnesDeHaussses comes after them in the table.
    case Special::Piles:
    case Special::ListeRecherche:
    case Special::Legendes:
        break; // read after the record's keys
    case Special::Fenetre:
        LitFenetre(v.value_or(QString()), ecran, e.fenetres);
        break;
    // Bit by bit: 6 = 2 + 4 sets bulPosAuto and bulAge and clears the two others. An absent key
    // clears all four, whereas DefaultConfig sets the equivalent of 6. ecritSpecial must keep the
    // same weights.
    case Special::BulleInfo: {
        const qint64 b = entier(v, 0);
        ts.bulTranspar = b & 1;
        ts.bulPosAuto = b & 2;
        ts.bulAge = b & 4;
        ts.bulBouton = b & 8;
        break;
    }
    case Special::LargeurVolet:
        e.fenetres.largeurVoletExp = static_cast<qint32>(entier(v, 50));
        break;
    // An absent key reads as 1: recharger on, SaveFen off.
    case Special::Demarrage: {
        const qint64 b = entier(v, 1);
        ts.recharger = b & 1;
        ts.SaveFen = b & 2;
        break;
    }
    case Special::Sauvegarde1:
        ts.SaveFolder[0] = v.value_or(QString());
        break;
    case Special::Sauvegarde2:
        ts.SaveFolder[1] = v.value_or(QString());
        break;
    // ExtractField counts its fields from 1, CritSel from 0.
    case Special::Criteres: {
        const QString s = v.value_or(QString());
        for (int i = 0; i < 3; ++i)
            ts.CritSel[i] = static_cast<quint8>(StrToIntSouple(ExtractField(i + 1, s, 0, 1)));
        break;
    }
    case Special::PortVox: {
        // Never cut to 16 bits: 70000 would name another port than the one typed.
        const qint64 p = entier(v, PortTelephone);
        ts.portVox = p >= 1 && p <= 65535 ? static_cast<quint16>(p) : PortTelephone;
        break;
    }
    }
}

// The reverse of litSpecial. It also gives the text of ListeRecherche, which LitReglages reads
// back by itself; stacks and legends are written elsewhere and get an empty text here.
QString ecritSpecial(const Desc &d, const TEtatReglages &e)
{
    const TS &ts = e.ts;
    switch (d.special) {
    case Special::Fenetre:
        return TexteFenetre(e.fenetres);
    case Special::BulleInfo:
        return QString::number(int(ts.bulTranspar) + 2 * ts.bulPosAuto + 4 * ts.bulAge + 8 * ts.bulBouton);
    case Special::LargeurVolet:
        return QString::number(e.fenetres.largeurVoletExp);
    case Special::Demarrage:
        return QString::number(int(ts.recharger) + 2 * ts.SaveFen);
    case Special::Sauvegarde1:
        return ts.SaveFolder[0];
    case Special::Sauvegarde2:
        return ts.SaveFolder[1];
    // Each item is followed by "£", the last one too: "a" and "b" give "a£b£". Reading drops the
    // empty piece after the last sign. An item that holds a "£" would come back as two.
    case Special::ListeRecherche: {
        QString s;
        for (const QString &item : e.fenetres.listeRecherche)
            s += item + u'£';
        return s;
    }
    case Special::Criteres:
        return QString::number(ts.CritSel[0]) + u' ' + QString::number(ts.CritSel[1]) + u' '
            + QString::number(ts.CritSel[2]);
    case Special::PortVox:
        return QString::number(ts.portVox);
    case Special::Aucun:
    case Special::Piles:
    case Special::Legendes:
        break;
    }
    return QString();
}

// Writes Haus0 to Haus<nPilHaus>, both ends included, as far as there are entries. Trailing commas
// are cut, so "A,B,," is saved as "A,B". A stack left empty gets no key; reading gives an empty
// text at its index, so the later stacks do not shift.
void ecritPiles(TFichierIni &ini, const TEtatReglages &e)
{
    for (int i = 0; i <= e.ts.nPilHaus && i < e.piles.size(); ++i) {
        QString t = e.piles[i];
        while (t.endsWith(u','))
            t.chop(1);
        if (!t.isEmpty())
            ini.ajouteValeur(QStringLiteral("Haus") + QString::number(i), t);
    }
}

// Splits at CR LF, CR or LF. The pair is reduced first, so that it makes one break and not an
// empty line between two.
QStringList lignesDe(const QString &texte)
{
    QString t = texte;
    t.replace(kCrLf, QStringLiteral("\r"));
    t.replace(u'\n', u'\r');
    return t.split(u'\r');
}

// Without a primary screen the size is the invalid QSize, -1 by -1, and LitFenetre then takes an
// ordinary saved window as not fitting.
QSize tailleEcran()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize();
}

QString titre()
{
    return QCoreApplication::applicationName();
}

// Keeps a copy of a file that could not be read before it is overwritten for the first time.
bool garderCopie()
{
    // The flag falls only once the copy is made or the file proves to be gone. After a failed copy
    // it stays up: SaveConfig refuses to write, and the next save tries the copy again.
    if (!g_garderCopie)
        return true;
    const QString copie = FichierConfig + QStringLiteral(".bak");
    try {
        CopyFileChecked(FichierConfig, copie, true); // false when the file is gone: nothing to keep
    } catch (const EInOutError &) {
        ErreurEcriture(copie);
        return false;
    }
    g_garderCopie = false;
    return true;
}
} // namespace

QStringList LegendeRemplissageDefaut()
{
    return lignesDe(QStringLiteral("* Légende des couleurs de remplissage\r$55D0FF Ruche à visiter prochainement\r"
                                   "$68FB98 Source greffage (dynamisme)\r$FEAF8D Source greffage (productivité)\r"
                                   "$8080FF Traitement varroase en cours\r$0000FF Reine encagée"));
}

QStringList LegendeContourDefaut()
{
    return lignesDe(QStringLiteral("* Légende des couleurs de contour\r\n$008000 Production de GR en cours"));
}

// Left, top, height, width: the height comes before the width, and LitFenetre reads them in that
// order. A maximised window is written as four zeros, whose height fails the test there and so
// reads back as maximised.
QString TexteFenetre(const TReglagesFenetres &f)
{
    if (f.maximisee)
        return QStringLiteral("0 0 0 0 ");
    return QString::number(f.gauche) + u' ' + QString::number(f.haut) + u' ' + QString::number(f.hauteur) + u' '
        + QString::number(f.largeur);
}

void LitFenetre(const QString &valeur, QSize ecran, TReglagesFenetres &f)
{
    const int gauche = StrToIntSouple(ExtractField(1, valeur, 0, 1));
    const int haut = StrToIntSouple(ExtractField(2, valeur, 0, 1));
    const int hauteur = StrToIntSouple(ExtractField(3, valeur, 0, 1));
    const int largeur = StrToIntSouple(ExtractField(4, valeur, 0, 1));
    // The window must be at least 100 by 100 and end within the screen. On 1920 by 1080, "100 50
    // 800 1200" ends at 1300 and 850 and fits; with a left of 900 it would end at 2100 and open
    // maximised. The sums are made in 64 bits so that huge values in the file cannot overflow.
    const bool tient = hauteur > 99 && largeur > 99 && qint64(gauche) + largeur <= ecran.width()
        && qint64(haut) + hauteur <= ecran.height();
    f.maximisee = !tient;
    // When it does not fit, the four numbers in f keep their earlier values; only maximisee
    // changes.
    if (tient) {
        f.gauche = gauche;
        f.haut = haut;
        f.hauteur = hauteur;
        f.largeur = largeur;
    }
}

// The keys with a fixed name. Stacks and legends are left out because their key names are numbered
// as they are written. The list is built once and kept, so the span stays valid.
std::span<const CleReglage> ClesReglages()
{
    static const std::vector<CleReglage> cles = [] {
        std::vector<CleReglage> out;
        for (const Desc &d : table())
            if (d.cle && d.special != Special::Piles)
                out.push_back({d.section, d.cle});
        return out;
    }();
    return cles;
}

std::span<const char *const> SectionsReglages()
{
    // Kept by hand: a section added to the table must be added here as well. ContourCadre is no
    // section of the table; the Legendes entry writes it together with RempliCadre.
    static const char *const sections[] = {"General", "Intervenants", "Affichage", "Donnees", "Alertes",
        "Selection", "Mail", "Photo", "Mobil", "Internet", "RempliCadre", "ContourCadre", "Remarques"};
    return sections;
}

// Builds the whole file in memory and writes nothing to disk. The comment lines come first, ahead
// of any section.
TFichierIni EcritReglages(const TEtatReglages &e, bool avecCommentaires)
{
    TFichierIni ini;
    if (avecCommentaires) {
        ini.ajouteCommentaire(QStringLiteral(";Ce fichier configure ") + titre());
        ini.ajouteCommentaire(QStringLiteral(";Tout est là : Aucune information dans le registre"));
        ini.ajouteCommentaire(QString());
        ini.ajouteCommentaire(QStringLiteral(";Ne modifier ce texte qu'en toute connaissance de cause."));
        ini.ajouteCommentaire(QStringLiteral(";Utiliser plutôt le menu \"Edition/Préférences\""));
        ini.ajouteCommentaire(QString());
    }
    const char *section = nullptr;
    for (const Desc &d : table()) {
        if (d.special == Special::Legendes) {
            ecritLegende(ini, QStringLiteral("RempliCadre"), e.fenetres.legendeRemplissage);
            ecritLegende(ini, QStringLiteral("ContourCadre"), e.fenetres.legendeContour);
            // The legends have opened sections of their own, so the next entry must open its
            // section again, whatever its name; otherwise its key would land in a legend's
            // section.
            section = nullptr;
            continue;
        }
        if (!section || qstrcmp(section, d.section) != 0) {
            section = d.section;
            ini.ajouteSection(QString::fromLatin1(section));
        }
        if (d.special == Special::Piles)
            ecritPiles(ini, e);
        else if (d.special == Special::PortVox) {
            // Only a port the user gave: the phone's own is no key of the file.
            if (e.ts.portVox != PortTelephone)
                ini.ajouteValeur(QString::fromLatin1(d.cle), ecritSpecial(d, e));
        } else if (d.special != Special::Aucun)
            ini.ajouteValeur(QString::fromLatin1(d.cle), ecritSpecial(d, e));
        else
            ini.ajouteValeur(QString::fromLatin1(d.cle), texteChamp(e.ts, d));
    }
    return ini;
}

// Fills e from the file. Keys that are absent still set their field, to the missing value, so
// little of what e held before survives; the numbers of a window that does not fit are one such
// case.
void LitReglages(const TFichierIni &ini, QSize ecran, TEtatReglages &e)
{
    for (const Desc &d : table()) {
        if (!d.cle)
            continue;
        const std::optional<QString> v = ini.valeur(QString::fromLatin1(d.section), QString::fromLatin1(d.cle));
        if (d.special == Special::Aucun)
            litChamp(e.ts, d, v);
        else
            litSpecial(d, v, ecran, e);
    }

    // nPilHaus is known only now. The list always gets nPilHaus + 1 entries, empty where the key
    // is absent: 5 gives Haus0 to Haus5.
    e.piles.clear();
    for (int i = 0; i <= e.ts.nPilHaus; ++i)
        e.piles.append(ini.valeur(u"Donnees", QString(QStringLiteral("Haus") + QString::number(i))).value_or(QString()));

    e.fenetres.listeRecherche.clear();
    const QString liste = ini.valeur(u"Donnees", u"ListeRecherche").value_or(QString());
    for (const QString &item : liste.split(u'£'))
        if (!item.isEmpty())
            e.fenetres.listeRecherche.append(item);

    QStringList remplissage = litLegende(ini, QStringLiteral("RempliCadre"));
    // A title broken over two lines, the second being just "remplissage", is joined into one, so
    // that the stray word does not count as a legend line.
    if (remplissage.size() > 1 && remplissage[1] == u"remplissage") {
        remplissage.removeAt(1);
        remplissage[0] = QStringLiteral("*Légende des couleurs de remplissage");
    }
    // A legend from the file that mentions "encagée" nowhere gets that line at its end. An empty
    // legend is passed over, as the default one put in below already has it.
    if (!remplissage.isEmpty()) {
        bool encagee = false;
        for (const QString &l : remplissage)
            encagee = encagee || l.contains(u"encagée");
        if (!encagee)
            remplissage.append(QStringLiteral("$0000FF Reine encagée"));
    }
    e.fenetres.legendeRemplissage = remplissage.isEmpty() ? LegendeRemplissageDefaut() : remplissage;

    const QStringList contour = litLegende(ini, QStringLiteral("ContourCadre"));
    e.fenetres.legendeContour = contour.isEmpty() ? LegendeContourDefaut() : contour;
}

// To be called after any change of Reglages or of the legends: the globals set here are copies and
// do not follow by themselves.
void PropageReglages()
{
    TraceStep("30101");
    DebHiver = Reglages.debHiver;
    FinHiver = Reglages.finHiver;
    FondNoir = Reglages.FondNoir;
    // Every page address is built on the site's final "/"; an empty setting keeps the default.
    Reglages.siteEditeur = Reglages.siteEditeur.trimmed();
    // Tested after trimming, so a setting of blanks alone also takes the default. This must come
    // before the final "/" is added, or an empty setting would become just "/".
    if (Reglages.siteEditeur.isEmpty())
        Reglages.siteEditeur = QString::fromLatin1(kSiteEditeurDefaut);
    if (!Reglages.siteEditeur.endsWith(u'/'))
        Reglages.siteEditeur += u'/';
    SiteEditeur = Reglages.siteEditeur;
    NbCouleursRemplissage = compteLignes(ReglagesFenetres.legendeRemplissage);
    NbCouleursContour = compteLignes(ReglagesFenetres.legendeContour);
    ChargePalettes();
}

// True only when the file was read and applied. On false the settings are untouched, and
// InitConfig then sets the defaults.
bool LoadConfig()
{
    TraceStep("30102");
    QFile f(FindNoCase(FichierConfig));
    if (!f.exists())
        return false;
    QByteArray octets;
    bool lu = f.open(QIODevice::ReadOnly);
    if (lu) {
        octets = f.readAll();
        // readAll returns what it got without reporting a failure, so the error state is checked.
        // A zero byte has no place in a text, and such a file counts as unreadable too.
        lu = f.error() == QFileDevice::NoError && !octets.contains('\0');
    }
    if (!lu) {
        // The file exists but its content is not understood: the next SaveConfig must copy it
        // before writing over it. A file that is simply absent, above, needs no copy.
        g_garderCopie = true;
        return false;
    }
    // Reading works on a copy of the globals, which are replaced together once it is complete.
    TEtatReglages e{Reglages, ReglagesFenetres, PilesDeHausses};
    LitReglages(TFichierIni::depuisOctets(octets), tailleEcran(), e);
    Reglages = e.ts;
    ReglagesFenetres = e.fenetres;
    PilesDeHausses = e.piles;
    PropageReglages();
    return true;
}

// With memo, only hands over the text, without the opening comments, and touches no file. Without
// it, writes FichierConfig and returns false when nothing was saved.
bool SaveConfig(QString *memo)
{
    TraceStep("30103");
    const TEtatReglages e{Reglages, ReglagesFenetres, PilesDeHausses};
    const TFichierIni ini = EcritReglages(e, memo == nullptr);
    if (memo) {
        *memo = ini.texte(false);
        return true;
    }
    // The read-only test comes first, so that no copy is made when the file will not be written
    // anyway.
    if (PartageLectureSeule(false) || !garderCopie())
        return false;
    QString raison;
    if (!WriteTextFile(FichierConfig, ini.texte(), false, &raison)) {
        ErreurEcriture(FichierConfig, raison);
        return false;
    }
    return true;
}

// Fills in the backup folders that are empty in the file and rewrites it only if one was filled. A
// folder already named there is kept: with the first set and the second empty, only dossiers[1] is
// taken. The globals do not change. A missing file is no failure and gives true.
bool GardeDossiersSauvegarde(const std::array<QString, 2> &dossiers)
{
    QFile f(FindNoCase(FichierConfig));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray octets = f.readAll();
    f.close();
    TEtatReglages e{Reglages, ReglagesFenetres, PilesDeHausses};
    LitReglages(TFichierIni::depuisOctets(octets), tailleEcran(), e);
    bool change = false;
    for (std::size_t i = 0; i < dossiers.size(); ++i)
        if (e.ts.SaveFolder[i].isEmpty() && !dossiers[i].isEmpty()) {
            e.ts.SaveFolder[i] = dossiers[i];
            change = true;
        }
    if (!change)
        return true;
    if (WriteTextFile(FichierConfig, EcritReglages(e, true).texte(), false))
        return true;
    ErreurEcriture(FichierConfig);
    return false;
}

// Fields whose default is kGarde, such as the photo folder, keep their present value.
void DefaultConfig()
{
    TraceStep("30104");
    for (const Desc &d : table())
        if (d.special == Special::Aucun && !d.defaut.garde)
            poseVal(Reglages, d, d.defaut);
    // The loop passes over the special keys, so their defaults are given here by hand. Stacks,
    // backup folders, search list and phone port are not reset.
    Reglages.bulTranspar = false;
    Reglages.bulPosAuto = true;
    Reglages.bulAge = true;
    Reglages.bulBouton = false;
    Reglages.SaveFen = true;
    Reglages.CritSel = {3, 2, 1};
    ReglagesFenetres.largeurVoletExp = 50;
    ReglagesFenetres.legendeRemplissage = LegendeRemplissageDefaut();
    ReglagesFenetres.legendeContour = LegendeContourDefaut();
    PropageReglages();
}

// Returns true when the defaults were used: no file, or one that could not be read. VersionCFG
// needs an update only for an older file, as DefaultConfig has already set it to VersionProgramme.
bool InitConfig()
{
    TraceStep("30105");
    const bool premiere = !LoadConfig();
    // A file without VersionCFG reads as 0 and so counts as older.
    const bool ancienne = !premiere && Reglages.VersionCFG < VersionProgramme;
    if (premiere)
        DefaultConfig();
    // The number holds both parts: 1205 splits into 12 and 5, the second shown on two digits.
    if (ancienne)
        DelayMsg(3000, QStringLiteral("Nouvelle version: ") + QString::number(VersionProgramme / 100) + u'.'
                + IntToStrZeros(VersionProgramme % 100, 2));
    // The models also come at a first use: a fresh data folder has none.
    if (premiere || ancienne)
        CopyFolder(DossierProgramme + QStringLiteral("Modèles/"), DossierDonnees + QStringLiteral("Modèles/"), false);
    // Changed in memory only; the file keeps its old number until the settings are next saved, and
    // until then each start announces the new version again.
    if (ancienne)
        Reglages.VersionCFG = VersionProgramme;
    return premiere;
}

bool MailManquant()
{
    TraceStep("30106");
    const QString &m = Reglages.mail;
    // "x@y" counts as no address although it has an "@". Beyond that, the form of the address is
    // not checked.
    return m.isEmpty() || m == u"x@y" || !m.contains(u'@');
}

// True means stop: the user has been told that the web is ignored, and the caller should give up
// its action.
bool SecuWeb()
{
    TraceStep("30108");
    if (Reglages.IgnoreWeb == 0)
        return false;
    InfoBox(QStringLiteral("Action impossible maintenant car internet est ignoré\r\rRevoir les préférences (Touche ")
                + QStringLiteral("\"=\", onglet \"Internet\")"),
            ibAvertissement);
    return true;
}

bool IntervenantsDeclares()
{
    TraceStep("30107");
    // Only the line breaks are counted, not the words. False needs exactly 7 CR in Apicult and 3
    // in each of the two others; one differing count gives true. A "|" read from the file has
    // become CR LF and counts once.
    return !(Reglages.Apicult.count(u'\r') == 7 && Reglages.VetCons.count(u'\r') == 3
        && Reglages.AgSan.count(u'\r') == 3);
}
