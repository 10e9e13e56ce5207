/*
 * Creates a numbered run of new hives and writes each to its own file in the chosen folder. The
 * choices in TSerieRuches give the names and the folder, and SerieRefusee checks them.
 * NomsDejaUtilises and NomsDejaLa look for clashes, in the season's apiaries and in the folder
 * respectively. EcritSerie applies the check and the folder test itself but does not consult the
 * season, so a caller who cares about names used there must ask first.
 */
#include "uSerieModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRenTransModele.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

char TSerieRuches::Genre() const
{
    switch (nature) {
    case 0:
        return 'R';
    case 1:
        return 'T';
    case 2:
        return 'N';
    default:
        // A null character, not the digit: Noms and SerieRefusee test it as "no kind chosen".
        return 0;
    }
}

QString TSerieRuches::Dossier() const
{
    if (lieu == 0)
        return DossierDonnees + QStringLiteral("Cave/");
    if (lieu == 1)
        return DossierDonnees + QStringLiteral("Camion/");
    return QString();
}

QStringList TSerieRuches::Noms() const
{
    QStringList l;
    const char g = Genre();
    if (!g)
        return l;
    // With nature 1, premier 5 and nombre 3, Dernier is 7 and the names are T5, T6 and T7.
    for (int i = premier; i <= Dernier(); ++i)
        l << QLatin1Char(g) + QString::number(i);
    return l;
}

QString SerieRefusee(const TSerieRuches &s)
{
    if (!s.Genre())
        return QStringLiteral("Choisir le genre des ruches");
    if (s.Dossier().isEmpty())
        return QStringLiteral("Choisir où les placer");
    if (s.nombre < 2 || s.premier < 1)
        return QStringLiteral("Une série compte au moins 2 ruches, d'indices 1 et plus");
    // The limit applies to the last index, not the count: 3 hives from 997 end at 999 and pass, 3
    // from 998 end at 1000 and are refused.
    if (s.Dernier() > SerieIndexMax)
        return QStringLiteral("Le dernier indice ne peut pas dépasser ") + QString::number(SerieIndexMax);
    if (Hote().LectureSeule(false))
        return QStringLiteral("Données en lecture seule : rien ne peut être écrit");
    return QString();
}

std::unique_ptr<TFigure> RucheDeSerie(const TSerieRuches &s, int i)
{
    auto f = std::make_unique<TFigure>();
    const char g = s.Genre();
    f->NomR = QLatin1Char(g) + QString::number(i);
    f->cTyp = g;
    f->SetDessin(g);
    f->ColRuche = 0xFFFFFF;
    // Without a valid date the queen words are left untouched, even when the queen is ticked.
    if (s.reine && IsValidPackedDate(s.date)) {
        f->Reine[0] = s.date;
        // As the queen form marks it: the colour of the year she was born in.
        f->Reine[3] = s.vaNaitre ? std::uint16_t(etCellule)
                                 : std::uint16_t(Reglages.RnBlanc ? 1 : PackedToDate(s.date).year() % 5);
    }
    return f;
}

QStringList NomsDejaUtilises(const TSerieRuches &s, TOBox *courant, QStringList *illisibles)
{
    const QStringList noms = s.Noms();
    QStringList pris;
    // The callback keeps returning true so that the walk goes on after a match; a name borne in
    // two apiaries is therefore listed twice, once with each.
    const QStringList nonLus = ParcourtSaison(true, courant, [&](TEtapeSaison &e) {
        for (const QString &n : noms)
            if (e.box->Ruches.GetByName(n))
                pris << n + QStringLiteral(" (") + e.nom + u')';
        return true;
    });
    if (illisibles)
        *illisibles = nonLus;
    return pris;
}

QStringList NomsDejaLa(const TSerieRuches &s)
{
    QStringList la;
    for (const QString &n : s.Noms())
        if (QFileInfo::exists(FindNoCase(s.Dossier() + n + QStringLiteral(".Rue"))))
            la << n;
    return la;
}

QString TBilanSerie::Texte() const
{
    QString t;
    if (!ecrits.isEmpty())
        t += QStringLiteral("Ruches écrites : ") + ecrits.join(QStringLiteral(", "));
    if (!existants.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("\r")) + QStringLiteral("Déjà présentes, laissées telles quelles : ")
             + existants.join(QStringLiteral(", "));
    if (!echec.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("\r")) + QStringLiteral("Non écrite, la série s'arrête : ") + echec;
    return t;
}

TBilanSerie EcritSerie(const TSerieRuches &s)
{
    TraceStep("18100");
    TBilanSerie bilan;
    // A refused series yields an empty report, whose Texte is empty too; the reason has to be
    // asked of SerieRefusee.
    if (!SerieRefusee(s).isEmpty())
        return bilan;
    const QString dossier = s.Dossier();
    QDir().mkpath(dossier);
    // The writer of a scratch box: the hive's file image is its own.
    TOBox ecrivain;
    for (int i = s.premier; i <= s.Dernier(); ++i) {
        const std::unique_ptr<TFigure> f = RucheDeSerie(s, i);
        const QString fichier = f->NomR + QStringLiteral(".Rue");
        // The folder is looked at again for each hive, just before its write. A name already there
        // is skipped and the series goes on.
        if (NomsDejaLa(s).contains(f->NomR)) {
            bilan.existants << fichier;
            continue;
        }
        if (!ecrivain.SaveToFile(dossier + fichier, f.get())) {
            bilan.echec = fichier;
            // Files written before the failure stay. For R1 to R4 with R2 present and R3 failing,
            // the report holds R1 as written, R2 as existing and R3 as failed; R4 is not tried.
            break;
        }
        bilan.ecrits << fichier;
    }
    return bilan;
}
