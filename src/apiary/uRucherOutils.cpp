/*
 * Builds the paths of the data folder, packs and unpacks Decim numbers, judges typed keys, picks
 * colours and holds the jobs put off for the main window. The path builders all start from
 * DossierDonnees, so it must be set, with its trailing "/", before they are called.
 * FiltreCleDecimal, DecimalAdmis and StrToDecim keep the same ceiling of 254 for the integer part,
 * because 255 in that byte of a Decim means no value. The globals and the g_ variables are shared
 * state, which reset() puts back to its starting values.
 */
#include "uRucherOutils.h"

#include "uDatesOutils.h"

#include "uDesktop.h"
#include "uDialogues.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

QString DossierDonnees;
QString DossierProgramme;
bool ModePortable = false;
QString SiteEditeur = QString::fromLatin1(kSiteEditeurDefaut);
bool MobilAInformer = false;
bool DonneesEnLectureSeule = false;

// Runs parallel to CouleursReine: both are indexed by year mod 5, so 2024 gives index 4, "vert".
// Reordering one without the other would pair names with wrong colours.
const std::array<const char *, 5> NomsCouleursReine = {"bleu", "blanc", "jaune", "rouge", "vert"};
const std::array<const char *, 3> NomsAppMobile = {"l'application", "Dictarel", "Carnelo"};
QList<quint32> CouleursRemplissage;
QList<quint32> CouleursContour;

namespace {
quint32 g_actions = 0;
std::function<void()> g_redemarre;
std::function<void(const QString &)> g_navigateur;

// Mirrors the initial values of the globals above, so a new global or a changed initial value has
// to be repeated here. The palettes end up empty and need ChargePalettes before they can be
// indexed again.
void reset()
{
    DossierDonnees.clear();
    DossierProgramme.clear();
    ModePortable = false;
    SiteEditeur = QString::fromLatin1(kSiteEditeurDefaut);
    g_navigateur = nullptr;
    MobilAInformer = false;
    DonneesEnLectureSeule = false;
    CouleursRemplissage.clear();
    CouleursContour.clear();
    g_actions = 0;
    g_redemarre = nullptr;
}
// Declared after the variables that reset() touches: statics of one source file are constructed
// from top to bottom, so they exist before the function is registered.
const ProcessState::Registration registration(reset);

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One path component from a name that may come from anywhere: it never climbs or splits.
QString composant(const QString &s)
{
    QString out = s;
    // Separators go first, then names made only of dots are caught below: "a/b" becomes "a_b" and
    // ".." becomes "__". A dot inside an ordinary name is kept.
    for (QChar &c : out)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    if (!out.isEmpty() && out.count(u'.') == out.size())
        out.fill(u'_');
    return out;
}

// The first legend line is never read: premiere takes its place, so entry i still matches legend
// line i. An empty legend gives a palette of one colour.
QList<quint32> palette(const QStringList &legende, quint32 premiere)
{
    QList<quint32> out{premiere};
    for (qsizetype i = 1; i < legende.size(); ++i)
        out.append(static_cast<quint32>(StrToIntSouple(ExtractField(1, legende[i], 0, 1))));
    return out;
}
} // namespace

QString CheminRucher(const QString &nom, const QString &annee)
{
    TraceStep("31101");
    QString p = DossierDonnees + QStringLiteral("Ruchers/") + composant(annee.isEmpty() ? CurrentYearText() : annee)
        + u'/';
    if (!nom.isEmpty())
        p += composant(nom) + u'/';
    return p;
}

QString CheminSaisons() { return DossierDonnees + QStringLiteral("Ruchers/"); }

QString CheminAtelier() { return DossierDonnees + QStringLiteral("Atelier/"); }

QString CheminCamion() { return DossierDonnees + QStringLiteral("Camion/"); }

QString CheminCave() { return DossierDonnees + QStringLiteral("Cave/"); }

QString CheminPhotos(const QString &rucher)
{
    TraceStep("31102");
    return DossierDonnees + QStringLiteral("Photos/") + CurrentYearText() + u'/' + composant(rucher) + u'/';
}

// Both paths are brought to "/" before they are compared. With the data in "D:/Data/",
// "D:\Data\Ruchers\2023\Nord\Actuel" is cut to "Ruchers/2023/Nord/Actuel", and the component after
// "Ruchers" gives "2023".
QString AnneeDuChemin(const QString &chemin)
{
    TraceStep("31103");
    QString p = chemin;
    p.replace(u'\\', u'/');
    QString racine = DossierDonnees;
    racine.replace(u'\\', u'/');
    QStringList parts;
    qsizetype i = -1;
    if (!racine.isEmpty() && p.startsWith(racine + QStringLiteral("Ruchers/"))) {
        parts = p.mid(racine.size()).split(u'/');
        i = 0;
    } else {
        parts = p.split(u'/');
        // Outside the data folder the search runs backwards, so the last "Ruchers" wins when a
        // parent folder has the same name. It starts at the last component but one, since a year
        // has to follow.
        for (qsizetype k = parts.size() - 2; k >= 0 && i < 0; --k)
            if (parts[k].compare(u"Ruchers", Qt::CaseInsensitive) == 0)
                i = k;
    }
    if (i < 0 || i + 1 >= parts.size())
        return QString();
    const QString &an = parts[i + 1];
    return an.size() == 4 && std::all_of(an.begin(), an.end(), chiffre) ? an : QString();
}

// Any destination other than Camion gives the cellar's folder.
QString CheminCamCav(TDestination ou)
{
    return DossierDonnees + (ou == TDestination::Camion ? QStringLiteral("Camion/") : QStringLiteral("Cave/"));
}

QString FichierCamCav(TDestination ou, const QString &nom)
{
    const QDir d(CheminCamCav(ou));
    const QString cherche = nom + QStringLiteral(".Rue");
    // Comparing against the directory listing finds "a12.rue" for hive "A12" even on a
    // case-sensitive file system. If several names differ only by case, the first in the listing's
    // order is returned.
    for (const QString &n : d.entryList(QDir::Files, QDir::Name))
        if (n.compare(cherche, Qt::CaseInsensitive) == 0)
            return d.filePath(n);
    return QString();
}

void NouvelleAnnee(bool force)
{
    TraceStep("31104");
    if (DonneesEnLectureSeule)
        return;
    const QString prev = CheminRucher(QString(), PreviousYearText());
    const QString cur = CheminRucher(QString(), CurrentYearText());
    // An unforced call works only while this season's folder is missing. The mkpath below creates
    // it, so the next unforced call stops here.
    if (!force && !(QDir(prev).exists() && !QDir(cur).exists()))
        return;
    if (!QDir().mkpath(cur))
        throw EInOutError(QStringLiteral("Impossible de créer le dossier ") + cur);
    int copies = 0;
    const QString liste = ListFolders(prev, QStringLiteral("\r"));
    for (const QString &nom : liste.split(u'\r', Qt::SkipEmptyParts)) {
        const QString dest = cur + nom + u'/';
        if (!QFileInfo(FindNoCase(dest)).isDir() && !MakeFolder(dest))
            throw EInOutError(QStringLiteral("Impossible de créer le dossier ") + dest);
        const QString actuel = dest + QStringLiteral("Actuel");
        // An existing "Actuel" is left alone, which lets a forced call fill in missing apiaries
        // without overwriting work already done this season.
        if (QFileInfo::exists(FindNoCase(actuel)))
            continue;
        // Only the copy is guarded. A folder that cannot be made throws past the loop and ends the
        // rollover, leaving the apiaries handled so far in place.
        try {
            if (CopyFileChecked(prev + nom + QStringLiteral("/Actuel"), actuel, false))
                ++copies;
        } catch (const EInOutError &) {
            // one apiary that cannot be copied does not stop the others
        }
    }
    if (!force && copies > 0)
        InfoBox(QStringLiteral("Nouvelle année civile :") + CurrentYearText() + QStringLiteral("\r\r")
            + QStringLiteral("Les ruchers sont maintenant dans le dossier:\r") + u'"' + WithoutBackslash(cur) + u'"');
}

QString TexteAucuneVisite(bool anterieure)
{
    TraceStep("31105");
    if (anterieure)
        return QStringLiteral("Aucune visite ") + QStringLiteral("antérieure à ") + CurrentYearText() + u' ';
    return QStringLiteral("Aucune visite ") + QStringLiteral("n'a été trouvée ");
}

// Packs integer part, digits and leading-zero flag: "12,5" gives 0x050C and "1,05" gives 0x8501.
// "0" gives 0, the same code as an empty text, so DecimToStr shows it as empty.
Decim StrToDecim(const QString &texte)
{
    TraceStep("31106");
    if (texte.isEmpty())
        return 0;
    const qsizetype virgule = texte.indexOf(u',');
    const int v = StrToIntSouple(virgule < 0 ? texte : texte.left(virgule));
    if (!Verif254(v))
        return 0;
    Decim r = static_cast<Decim>(v & 0xFF);
    if (virgule < 0)
        return r;
    // Three characters are taken because a leading 0 moves into bit 15 and leaves two digits:
    // "025" is stored as 25 plus the flag. Without that 0 the third digit is dropped, "257"
    // becoming 25. Two digits reach 99 at most and so fit the seven bits.
    QString t = texte.mid(virgule + 1, 3);
    if (t.isEmpty())
        return r;
    if (t.startsWith(u'0')) {
        t.remove(0, 1);
        r |= 0x8000;
    } else {
        t.truncate(2);
    }
    r |= static_cast<Decim>((StrToIntSouple(t) & 0x7F) << 8);
    return r;
}

QString DecimToStr(Decim d)
{
    TraceStep("31107");
    if (d == 0)
        return QString();
    QString s = QString::number(d & 0xFF);
    const int D = (d >> 8) & 0x7F;
    if (D != 0)
        s += u',' + QString((d & 0x8000) ? QStringLiteral("0") : QString()) + QString::number(D);
    return s;
}

// Scales the digits by their count, and ten times more for the leading zero: 0x0501 is 1 + 5/10 =
// 1.5, 0x8501 is 1 + 5/100 = 1.05 and 0x9901 is 1 + 25/1000 = 1.025. A digit field of 127 adds
// nothing to the integer part.
float DecimToFloat(Decim d)
{
    TraceStep("31108");
    const int entier = d & 0xFF;
    if (entier == 255)
        return 0.0f;
    const int D = (d >> 8) & 0x7F;
    float f = static_cast<float>(entier);
    if (D != 0 && D != 127) {
        float diviseur = D < 10 ? 10.0f : D < 100 ? 100.0f : 1000.0f;
        if (d & 0x8000)
            diviseur *= 10.0f;
        f += static_cast<float>(D) / diviseur;
    }
    return f;
}

float AddDecim(float &somme, Decim d)
{
    TraceStep("31109");
    const float f = DecimToFloat(d);
    if (f != 0.0f)
        somme += f;
    return f;
}

// Shows the message itself, so a caller that gets false has nothing more to tell the user.
bool Verif254(int valeur)
{
    TraceStep("3110A");
    if (valeur < 255)
        return true;
    MsgHorsLimites(0, 254);
    return false;
}

bool EstCodeRuche(const QString &nom)
{
    TraceStep("3110B");
    // The size test has to stay first: it keeps begin() + 1 inside the string when the name is
    // empty. The first character is not examined, so "123" passes as well.
    return nom.size() >= 2 && nom.size() <= 4 && std::all_of(nom.begin() + 1, nom.end(), chiffre);
}

QString CodeRuche4(const QString &nom)
{
    TraceStep("3110C");
    // Needs its own test because its second character is not a digit: the padding at the end would
    // turn "RR" into "__RR".
    if (nom == u"RR")
        return nom;
    if (EstCodeRuche(nom))
        return nom.left(1) + QString(4 - nom.size(), u'0') + nom.mid(1);
    // A name read from a file may hold anything: the code goes into photo names.
    const QString sur = ComposantSur(nom);
    if (sur.size() > 3)
        return sur.left(4);
    return QString(4 - sur.size(), u'_') + sur;
}

char TypeRucheCode(int code)
{
    TraceStep("3110D");
    switch (code) {
    case 2:
    case 'T':
        return 'T';
    case 3:
    case 'G':
        return 'G';
    case 4:
    case 'N':
        return 'N';
    case 5:
    case 'D':
        return 'D';
    default:
        return 'R';
    }
}

// Two-digit and full years give the same colour because 100 is a multiple of 5: 24 and 2024 both
// leave 4. The value 255 is tested before the modulo, which would otherwise take it for a year.
quint32 CouleurAnnee(quint8 yy)
{
    TraceStep("3110E");
    return CouleursReine[(yy == 255 ? CurrentYY() : yy) % 5];
}

QString CouleurAnneeStr(int annee)
{
    TraceStep("3110F");
    // Adding 5 keeps the index in 0..4 for a negative year. The padding restores leading zeros
    // lost by the hex conversion: 2024 gives "6D00C", shown as "$06D00C".
    const QString c = u'$' + QString::number(CouleursReine[((annee % 5) + 5) % 5], 16).toUpper().rightJustified(6, u'0');
    return c + u' ' + QString::number(annee) + u' ' + c;
}

void ChargePalettes()
{
    TraceStep("31110");
    CouleursRemplissage = palette(ReglagesFenetres.legendeRemplissage, 0xFFFFFF);
    CouleursContour = palette(ReglagesFenetres.legendeContour, 0x000000);
}

void MsgHorsLimites(int a, int b)
{
    TraceStep("31111");
    InfoBox(QStringLiteral("Ce nombre doit être compris entre ") + QString::number(a) + QStringLiteral(" et ")
        + QString::number(b));
}

void AffichePatienter(const QString &texte, int ms)
{
    TraceStep("31112");
    DelayMsg(ms, texte, QStringLiteral("Patienter"));
}

void ErreurEcriture(const QString &fichier, const QString &raison)
{
    TraceStep("31113");
    QString texte = QStringLiteral("Quelques difficultés pour écrire le fichier :\r") + fichier + QStringLiteral("\r\r");
    if (!raison.isEmpty())
        texte += QStringLiteral("Cause : ") + raison + QStringLiteral("\r\r");
#ifdef Q_OS_WIN
    texte += QStringLiteral("Il faudrait peut-être l'autoriser dans les paramètres de \"Windows Defender\"\r\r");
#endif
    texte += QStringLiteral("Consulter l'aide ?");
    if (InfoBox(texte, ibOuiNon, QStringLiteral("système")) == mrOui)
        AfficheAide(QStringLiteral("Utilisateurs"), QStringLiteral("doc"), 0);
}

// Takes a digit as typed at the end of texte; for other keys the text is judged as it stands. With
// 0..12, "1" then "3" makes the candidate "13": the key is refused and texte comes back as "1".
TVerdictCle FiltreCleNombre(const QString &texte, QChar cle, int min, int max)
{
    TraceStep("31114");
    TVerdictCle v;
    v.cle = cle;
    const QString candidat = chiffre(cle) ? texte + cle : texte;
    // A single character passes whatever the limits, so that a longer number can be begun: with a
    // minimum of 10, the "1" of "15" must get in.
    if (candidat.size() < 2)
        return v;
    const int n = StrToIntSouple(candidat);
    if (n >= min && n <= max)
        return v;
    v.cle = QChar();
    v.horsLimites = true;
    v.candidat = candidat;
    v.texte = candidat.chopped(1);
    MsgHorsLimites(min, max);
    return v;
}

TVerdictCle FiltreCleEntier(const QString &texte, QChar cle, int tag)
{
    TraceStep("31115");
    const int b = tag & 0xFF;
    // Refuses without a message: the empty verdict has a null cle and horsLimites false.
    if (!(cle == u'\b' || chiffre(cle) || (cle == u'-' && (b & 1))))
        return {};
    // The order of the tests decides when several bits are set: bits 4 and 5 together give 5000,
    // not 65534. Bit 0 mirrors the maximum, so a low byte of 9 means -50..50.
    const int max = (b & 4) ? 12 : (b & 8) ? 50 : (b & 32) ? 5000 : (b & 16) ? 65534 : 254;
    return FiltreCleNombre(texte, cle, (b & 1) ? -max : 0, max);
}

TVerdictCle FiltreCleDecimal(const QString &texte, int caret, QChar cle)
{
    TraceStep("31116");
    TVerdictCle v;
    if (cle == u'\b') {
        v.cle = cle;
    } else if (cle == u',' || cle == u'.') {
        if (!texte.contains(u','))
            v.cle = u',';
    } else if (cle == u'0') {
        if (caret == texte.size() && !texte.endsWith(u",0"))
            v.cle = cle;
    } else if (chiffre(cle)) {
        const qsizetype virgule = texte.indexOf(u',');
        const int limite = texte.contains(u",0") ? 3 : 2;
        // Counts the decimals before the caret, two allowed, or three after ",0": "1,5" takes a 2
        // at its end, "1,52" takes no further 3. A caret before the comma gives a negative count,
        // leaving only the 254 check below.
        if (virgule < 0 || caret - (virgule + 1) < limite)
            v.cle = cle;
    }
    if (v.passe() && v.cle != u'\b') {
        // The integer part holds 0..254: what the field shows is what is stored.
        QString candidat = texte;
        candidat.insert(std::clamp<qsizetype>(caret, 0, texte.size()), v.cle);
        const qsizetype virgule = candidat.indexOf(u',');
        // Tests the text as it would be after insertion: a 5 typed at caret 2 of "25,5" makes
        // "255,5" and is refused. horsLimites stays false here, unlike in FiltreCleNombre.
        if (StrToIntSouple(virgule < 0 ? candidat : candidat.left(virgule)) > 254) {
            v.cle = QChar();
            MsgHorsLimites(0, 254);
        }
    }
    return v;
}

bool DecimalAdmis(const QString &texte, bool *horsLimites)
{
    if (horsLimites)
        *horsLimites = false;
    static const QRegularExpression forme(QStringLiteral("^([0-9]*)(,([0-9]{0,2}|0[0-9]{0,2}))?$"));
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch())
        return false;
    const QString entier = m.captured(1);
    // The length is tested first so that a long run of digits is never converted: nine digits
    // always fit an int, ten may not.
    if (entier.size() > 9 || StrToIntSouple(entier) > 254) {
        if (horsLimites)
            *horsLimites = true;
        return false;
    }
    return true;
}

void AfficheAide(const QString &topic, const QString &section, int index)
{
    TraceStep("31117");
    QString url = SiteEditeur + section + u'/';
    // Only the two applications with a help folder add one (index 3 has none).
    if (index > 0 && index < int(NomsAppMobile.size()))
        url += QString::fromUtf8(NomsAppMobile[index]) + u'/';
    if (topic == QCoreApplication::applicationName())
        url += topic + QStringLiteral(".htm");
    else
        url += QStringLiteral("files/") + topic + QStringLiteral(".html");
    OuvreUrl(url);
}

void OuvreUrl(const QString &url)
{
    TraceStep("31118");
    if (g_navigateur)
        g_navigateur(url);
    else
        Desktop().openUrl(QUrl(url));
}

void SetNavigateurInterne(std::function<void(const QString &url)> navigateur)
{
    g_navigateur = std::move(navigateur);
}

void DiffereAction(quint32 bits, bool restart)
{
    TraceStep("31119");
    // Bits accumulate, so a job posted twice before the next collection is taken once: 4, then 1,
    // then 4 gives 5.
    g_actions |= bits;
    if (restart && g_redemarre)
        g_redemarre();
}

quint32 PrendActionsDifferees()
{
    const quint32 a = g_actions;
    // Cleared before the caller runs the jobs, so a job posted while they run is kept for the next
    // call.
    g_actions = 0;
    return a;
}

void SetRedemarrageMinuterie(std::function<void()> redemarre)
{
    g_redemarre = std::move(redemarre);
}

QString CoupeLignesRapport(const QString &sep)
{
    TraceStep("3111A");
    // The "G" counts in the first 50 characters. A text of 120 is cut into 50, 50 and 20; the
    // third piece has no limit of its own.
    const QString t = u'G' + QString::fromLatin1(TraceTrail());
    if (t.size() <= 50)
        return t;
    if (t.size() <= 100)
        return t.left(50) + sep + t.mid(50);
    return t.left(50) + sep + t.mid(50, 50) + sep + t.mid(100);
}
