/*
 * Walks the hives of the apiaries to find or change names, and reports on the season folders.
 * ControleDoublons is the core: its mode selects one of six jobs over the same TrrList loop, and
 * its answer comes back in TResDoublons. RucherDeRuche is a thin call of mode 4. The other two
 * functions do not use that walk but go through folders on disk: one counts backup files, the
 * other reads the "Mortes" files of five seasons and sends a text to the host's memo.
 */
#include "uRucherParcours.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uPompe.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace {

const QString kAtelier = QStringLiteral("-Atelier-");

// An apiary read for the walk is written back at once; an open tab's is only marked.
void enregistreOuMarque(TOBox &box, TrrList &liste)
{
    if (&box == liste.NewO.get()) {
        if (!box.opnf.isEmpty())
            box.SaveToFile(box.opnf);
    } else {
        box.Edite(nullptr, TChamp::Visites);
    }
}

} // namespace

// An empty rucher means the name clashes within the current apiary. Dashes are shown as spaces, so
// "-Atelier-" reads " Atelier ".
void AvertitDoublon(const QString &name, const QString &rucher)
{
    if (!rucher.isEmpty())
        InfoBox(QStringLiteral("Le nom ") + name + QStringLiteral(" est aussi utilisé dans :\r") + QLatin1Char('"')
                    + QString(rucher).replace(QLatin1Char('-'), QLatin1Char(' ')) + QStringLiteral("\"\r\r")
                    + QStringLiteral("Pour la traçabilité, il ne faut pas avoir\r")
                    + QStringLiteral("un même nom de ruche à plusieurs endroits."),
                ibAvertissement, QStringLiteral(": Doublons interdits"));
    else
        InfoBox(QStringLiteral("Le nom ") + name + QStringLiteral(" est déjà utilisé pour une autre colonie de ce rucher"),
                ibAvertissement, QStringLiteral(": Doublons interdits"));
}

void RefuseCaisse(const QString &name, const QString &rucher)
{
    InfoBox(QStringLiteral("Impossible de placer cette colonie dans la caisse ") + name + QLatin1Char('\r')
                + QStringLiteral("car elle existe déjà dans \"") + rucher + QLatin1Char('"'),
            ibErreur);
}

bool ProposeCaisse(const QString &name, const QString &ruche)
{
    return InfoBox(QStringLiteral("La caisse \"") + name + QStringLiteral("\" existe à l'atelier.\r\r")
                       + QStringLiteral("L'utiliser maintenant\r") + QStringLiteral("et y ranger la caisse ") + ruche
                       + QStringLiteral(" ?"),
                   ibOuiNon)
           == mrOui;
}

// The meaning of res.count depends on the mode. Modes 0 and 4 set 1 when the name is found; mode 2
// sets 1 for a refusal and 2 when the user accepts the crate. Modes 1, 3 and 5 count changed
// hives, repeated names and removed lines. It is 0 when nothing matched.
void ControleDoublons(std::uint8_t mode, const QString &name, const QString &newName, TResDoublons &res, QString *pane)
{
    TraceStep("31100");
    res = TResDoublons();
    const bool sansAtelier = mode == 1 || mode == 4 || mode == 5;
    TrrList liste;
    QHash<QString, QString> vus; // mode 3: name -> apiary where first met
    QString doublons, changees;
    for (TOBox *box = liste.First(sansAtelier ? 1 : 0); box; box = liste.Next()) {
        bool change = false;
        // The list may change under a save: walk a copy.
        const std::vector<TFigure *> ruches = box->Ruches.Items;
        for (TFigure *f : ruches) {
            switch (mode) {
            case 0:
                if (f->NomR != name)
                    break;
                res.count = 1;
                // An empty apiary name selects the message about the same apiary.
                AvertitDoublon(name, box != RucherCourant ? box->Nom : QString());
                return;
            case 2:
                if (f->NomR != name)
                    break;
                if (box->Nom != kAtelier) {
                    res.count = 1;
                    RefuseCaisse(name, box->Nom);
                } else {
                    res.count = ProposeCaisse(name, RucheCourante ? RucheCourante->NomR : QString()) ? 2 : 1;
                }
                return;
            case 1: {
                TVisite v;
                // Both strings carry the "~", so the mark is still there after a rename and a
                // later rename can find the reference again.
                if (f->Visits.ReplaceRef(QLatin1Char('~') + name, QLatin1Char('~') + newName, v)) {
                    ++res.count;
                    change = true;
                    changees += f->NomR + QLatin1Char(' ');
                }
                Pompe::Traite();
                break;
            }
            case 3: {
                // The first place met is kept and never replaced. A name found in Nord, Sud and
                // Est gives two lines, "Nord" with "Sud" and "Nord" with "Est", and a count of 2.
                auto it = vus.constFind(f->NomR);
                if (it == vus.constEnd())
                    vus.insert(f->NomR, box->Nom);
                else {
                    ++res.count;
                    doublons += f->NomR + QStringLiteral(" dans \"") + *it + QStringLiteral("\" et \"") + box->Nom
                                + QStringLiteral("\"\r");
                }
                break;
            }
            case 4:
                if (f->NomR == name) {
                    res.count = 1;
                    res.texte = box->Nom;
                    return;
                }
                break;
            case 5: {
                if (f->Hausses.isEmpty())
                    break;
                const QString prec = PreviousYearText(), cour = CurrentYearText();
                QStringList gardees;
                int otees = 0;
                for (const QString &l : SplitLines(f->Hausses)) {
                    // A line stays if either year appears anywhere in it. With 2023 and 2024 as
                    // the two years, a line that mentions only 2022 is dropped.
                    if (l.contains(prec) || l.contains(cour))
                        gardees << l;
                    else
                        ++otees;
                }
                // Text without old lines is not rewritten, so its apiary is not saved or marked
                // for nothing.
                if (otees > 0) {
                    res.count += otees;
                    f->Hausses = JoinLinesCRLF(gardees);
                    change = true;
                }
                break;
            }
            default:
                return;
            }
        }
        // Runs once per apiary, after its last hive. The modes that return from inside the loop
        // skip it, which is harmless because only modes 1 and 5 set change.
        if (change)
            enregistreOuMarque(*box, liste);
    }
    // Appends to the caller's text: the names of the changed hives, each followed by a space, or
    // "Aucune".
    if (mode == 1 && pane)
        *pane += changees.isEmpty() ? QStringLiteral("Aucune") : changees;
    if (mode == 3) {
        if (doublons.isEmpty())
            InfoBox(QStringLiteral("Aucun doublon n'a été trouvé"), ibInformation);
        else
            InfoBox(QStringLiteral("Doublons trouvés:\r\r") + doublons, ibAvertissement);
    }
}

// Gives the first apiary that mode 4 meets, or an empty string without parentheses when there is
// none, so the result can be appended to a sentence as it is.
QString RucherDeRuche(const QString &name, bool paren)
{
    TResDoublons res;
    ControleDoublons(4, name, QString(), res);
    if (res.count == 0)
        return QString();
    return paren ? QStringLiteral(" (") + res.texte + QStringLiteral(") ") : res.texte;
}

// Looks only at the current season, and counts an apiary once if its folder holds "Actuel.bak".
int NbRuchersAvecBak()
{
    const QString annee = CheminRucher();
    int n = 0;
    for (const QString &d : ListFolders(annee, QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        if (QFileInfo::exists(annee + d + QStringLiteral("/Actuel.bak")))
            ++n;
    return n;
}

void ListeEssaimsVendus()
{
    TraceStep("3111B");
    QString s = QStringLiteral("\tEssaims vendus\r");
    const int an = CurrentYear();
    // Covers five seasons, newest first: from 2024 down to 2020 when the current year is 2024.
    for (int y = an; y > an - 5; --y) {
        const QString annee = QString::number(y);
        s += QStringLiteral("\r //") + annee + QLatin1Char('\r');
        bool trouve = false;
        const QString dossier = CheminRucher(QString(), annee);
        for (const QString &d : ListFolders(dossier, QStringLiteral("\r")).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
            const QString mortes = dossier + d + QStringLiteral("/Mortes");
            if (!QFileInfo::exists(FindNoCase(mortes)))
                continue;
            TOBox box;
            // A file that cannot be read is passed over, and the report goes on with the next
            // apiary.
            if (box.ChargeDiscret(mortes) != TLecture::Reussie)
                continue;
            for (const TFigure *f : box.Ruches.Items)
                for (std::uint16_t i = 0; i < f->Visits.Count(); ++i) {
                    TVisite v;
                    f->Visits.vGet(i, v);
                    for (const QString &l : SplitLines(v.GetRem())) {
                        // The lower-case copy serves only the search; the report shows the line as
                        // written. The words match as parts of longer ones, so "Essaims vendus"
                        // and "colonie vendue" both count. Each matching line gives its own row,
                        // even within one visit.
                        const QString b = l.toLower();
                        if ((b.contains(QStringLiteral("essaim")) || b.contains(QStringLiteral("colonie")))
                            && b.contains(QStringLiteral("vendu"))) {
                            s += PackedDateToText(v.VisData.dw[0], 2) + QStringLiteral(" \t") + f->NomR + QLatin1Char('\t') + l
                                 + QLatin1Char('\r');
                            trouve = true;
                        }
                    }
                }
        }
        // trouve is reset for each year, so every season without a sale gets its own ";Aucun"
        // line.
        if (!trouve)
            s += QStringLiteral(";Aucun") + QLatin1Char(' ') + QLatin1Char('\r');
    }
    Hote().Memo(s, 6);
}
