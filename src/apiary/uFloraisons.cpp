/*
 * Turns a plant caption into a line of a season's flowering file, finds and reads such lines back,
 * and splits the plant list text into groups. ConstateFloraison drives the writing: it parses the
 * caption, asks for the dates and hands both to EnregistreFloraison, which rewrites the whole file
 * with one line replaced or added. Both reading and writing find a plant through PlanteDeLigne, so
 * that function must keep undoing what LigneFloraison writes. Nothing is cached: the file is read
 * again on each call.
 */
#include "uFloraisons.h"

#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

// The first two words of s, words separated by runs of blanks or tabs.
void DeuxMots(const QString &s, QString &w1, QString &w2)
{
    static const QRegularExpression sep(QStringLiteral("[ \t]+"));
    const QStringList mots = s.split(sep, Qt::SkipEmptyParts);
    w1 = mots.value(0);
    w2 = mots.value(1);
}

bool EstCodeCouleur(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^\\$[0-9A-Fa-f]{6}$"));
    return re.match(s).hasMatch();
}

} // namespace

TPlanteChoisie PlanteDeLegende(const QString &legende)
{
    TPlanteChoisie p;
    p.nom = legende;
    const qsizetype amp = p.nom.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        p.nom.remove(amp, 1);
    const qsizetype dollar = p.nom.indexOf(QLatin1Char('$'));
    if (dollar >= 0)
        p.couleur = p.nom.mid(dollar, 7);
    const qsizetype par = p.nom.indexOf(QLatin1Char('('));
    // "&Colza (tardif) $00FFFF" gives plante "Colza" and couleur "$00FFFF"; what follows the "("
    // never becomes part of the name that records are searched by.
    p.plante = (par >= 0 ? p.nom.left(par) : p.nom).trimmed();
    return p;
}

QString FichierFloraisons(const QString &annee)
{
    return DossierDonnees + QStringLiteral("Agenda/Floraisons/") + (annee.isEmpty() ? CurrentYearText() : annee)
        + QStringLiteral(".flr");
}

QString FichierPlantes()
{
    return DossierDonnees + QStringLiteral("Modèles/Fleurs.txt");
}

QString LigneFloraison(const TPlanteChoisie &p, const QString &dates)
{
    QString ligne;
    if (!p.couleur.isEmpty())
        ligne = p.couleur + QLatin1Char(' ');
    return ligne + p.plante + QStringLiteral(" : ") + dates;
}

QString PlanteDeLigne(const QString &ligne)
{
    const qsizetype p = ligne.indexOf(QLatin1Char(':'));
    if (p < 0)
        return QString();
    QString plante = ligne.left(p).trimmed();
    const QString premier = plante.section(QLatin1Char(' '), 0, 0);
    // Only "$" with exactly six hexadecimal digits is dropped: "$00FFFF Colza : 15/4" gives
    // "Colza", while any other first word stays part of the name.
    if (EstCodeCouleur(premier))
        plante = plante.mid(premier.size()).trimmed();
    return plante;
}

bool LitLigneFloraison(const QString &ligne, TFloraison &f)
{
    const qsizetype p = ligne.indexOf(QLatin1Char(':'));
    if (p < 0)
        return false;
    QString w1, w2;
    // p + 2 skips the colon and the blank that LigneFloraison puts after it: in "Colza : 15/4
    // 10/5" p is 6 and the words start at 8. When nothing follows, mid gives an empty string and
    // the line is refused with f untouched.
    DeuxMots(ligne.mid(p + 2, 255), w1, w2);
    if (w1.isEmpty())
        return false;
    f.plante = PlanteDeLigne(ligne);
    const QString premier = ligne.left(p).trimmed().section(QLatin1Char(' '), 0, 0);
    f.couleur = EstCodeCouleur(premier) ? premier : QString();
    f.debut = w1;
    f.fin = w2;
    return true;
}

QStringList LignesFloraisons(const QString &annee)
{
    const QString nf = FichierFloraisons(annee);
    if (!QFileInfo::exists(nf))
        return {};
    return SplitLines(ReadTextFile(nf, false));
}

int LigneDePlante(const QStringList &lignes, const QString &plante)
{
    // PlanteDeLigne is empty for a line without ":", so an empty name would match such a line and
    // EnregistreFloraison would overwrite it.
    if (plante.isEmpty())
        return -1;
    for (int i = 0; i < lignes.size(); ++i)
        if (PlanteDeLigne(lignes[i]) == plante)
            return i;
    return -1;
}

bool ChercheFloraison(const QString &annee, const QString &plante, TFloraison &f)
{
    const QStringList lignes = LignesFloraisons(annee);
    const int i = LigneDePlante(lignes, plante);
    return i >= 0 && LitLigneFloraison(lignes[i], f);
}

bool EnregistreFloraison(const QString &annee, const TPlanteChoisie &p, const QString &dates)
{
    const QString nf = FichierFloraisons(annee);
    QDir().mkpath(QFileInfo(nf).path());
    QStringList lignes = LignesFloraisons(annee);
    const QString ligne = LigneFloraison(p, dates);
    // Only the first line of the plant is replaced, the same one ChercheFloraison reads; later
    // duplicates stay as they are.
    const int i = LigneDePlante(lignes, p.plante);
    if (i >= 0)
        lignes[i] = ligne;
    else
        lignes.append(ligne);
    return WriteTextFile(nf, lignes.join(QStringLiteral("\r\n")), false);
}

bool ConstateFloraison(const QString &legende)
{
    const TPlanteChoisie p = PlanteDeLegende(legende);
    // A DateCourante of 0 means that no day is set, so today is proposed.
    const QString auj = PackedDateToText(DateCourante ? DateCourante : TodayPacked(), 4) + QLatin1Char(' ');
    QString dates = auj;
    const QString titre = QStringLiteral("Entrer la ou les dates de floraison de \"") + p.plante + QStringLiteral("\" en ")
        + CurrentYearText();
    const QString explic = QStringLiteral("Exemples:\r\"") + auj + QLatin1Char('"') + QString(14, QLatin1Char(' '))
        + QStringLiteral("(floraison autour du ") + auj + QStringLiteral(")\r\"15/4  10/5\"   (floraison du 15/4 au 10/5)");
    if (!GetStr(titre, dates, explic))
        return false;
    if (!EnregistreFloraison(CurrentYearText(), p, dates)) {
        ErreurEcriture(FichierFloraisons());
        return false;
    }
    return true;
}

QList<TGroupePlantes> GroupesDePlantes(const QString &texteListe)
{
    QList<TGroupePlantes> groupes;
    for (const QString &ligne : SplitLines(texteListe)) {
        if (ligne.trimmed().isEmpty())
            continue;
        // Tested on the untrimmed line, since the leading blank is all that tells a plant from a
        // group.
        if (ligne.startsWith(QLatin1Char(' '))) {
            if (!groupes.isEmpty())
                groupes.last().plantes.append(ligne.trimmed());
        } else if (!ligne.startsWith(QLatin1Char('*'))) {
            groupes.append({ligne.trimmed(), {}});
        }
    }
    return groupes;
}
