/*
 * Carries a stored, moved or deleted visit over to what depends on it: the partner hives' visits,
 * the honey log and the stock of supers. EcritAutreCote leads: it runs the frame transfers through
 * TEspaceNote, which keeps the other boxes' visits as they were, then updates the log and, for a
 * deleted visit, the supers. The visit and log changes are noted as before-and-after pairs for the
 * visited box's undo step. RemetVisite and RemetHistoMiel apply such a pair, and only if the
 * present state still equals the expected one.
 */
#include "uAutreCote.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uFichiersOutils.h"
#include "uNombresOutils.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"
#include "uVisitOuverture.h"
#include "uVisiStack.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kEnteteHistoMiel = QStringLiteral("\tHistorique des retraits de miel");

// Hands out a copy, so a visit noted before a change keeps its old content when the hive's list is
// altered.
std::optional<TVisData> visiteDuJour(const TFigure &f, std::uint16_t d)
{
    const std::uint16_t i = f.Visits.idFromDate(d);
    if (i == AucunIndex)
        return std::nullopt;
    return f.Visits.Items[i];
}

// The workspace as the partner entries see it, for one visit: the visited box's undo step was
// taken by the caller; another box takes none, but its visits of the days touched are kept
// before its first change, so that what changed in it joins the visited box's step.
class TEspaceNote final : public TEspaceRelais {
public:
    TEspaceNote(TEspaceVisite &e, TOBox &box, std::vector<std::uint16_t> jours) : TEspaceRelais(e), m_box(box), m_jours(std::move(jours))
    {
    }

    // No step of their own: the visited box's step (its caller's) stands for them all.
    TEdition Edition(TOBox &b, TChamp champ, TFigure *f, TPas = TPas::Pris) override
    {
        // Only the first edition of another box takes notes; a later one would record visits
        // already changed. Each hive is noted for each day, days without a visit included: 10
        // hives and 2 days make 20 notes. That is how a visit created by the transfer shows up as
        // a change.
        if (&b != &m_box && std::none_of(m_avant.begin(), m_avant.end(), [&](const TAvant &a) { return a.box == &b; }))
            for (const TFigure *g : b.Ruches.Items)
                for (std::uint16_t d : m_jours)
                    m_avant.push_back({&b, g->NomR, d, visiteDuJour(*g, d)});
        return TEdition(b, champ, f, TPas::Aucun);
    }

    // The visits of the other boxes that changed, as rewrites of the visited box's step.
    std::vector<TOBox::TReecriture> ecrites() const
    {
        std::vector<TOBox::TReecriture> r;
        for (const TAvant &a : m_avant) {
            // Looked up again by name, as no hive pointer is kept. A hive no longer found counts
            // as having no visit.
            const TFigure *f = a.box->Ruches.GetByName(a.ruche);
            const std::optional<TVisData> apres = f ? visiteDuJour(*f, a.date) : std::nullopt;
            if (MemesVisites(a.visite, apres))
                continue;
            TOBox::TReecriture e;
            e.rucher = a.box->Nom;
            e.ruche = a.ruche;
            e.date = a.date;
            e.entiere = true;
            e.visiteAvant = a.visite;
            e.visiteApres = apres;
            r.push_back(std::move(e));
        }
        return r;
    }

private:
    // Keeps a bare pointer to the box, so the boxes must outlive the note; EcritAutreCote uses it
    // within one call.
    struct TAvant {
        TOBox *box;
        QString ruche;
        std::uint16_t date;
        std::optional<TVisData> visite;
    };
    TOBox &m_box;
    std::vector<std::uint16_t> m_jours;
    std::vector<TAvant> m_avant;
};

// The honey log brought from the line(s) of key ancienne to ligne under key nouvelle (Remplace),
// or with ligne added (Ajoute). The log's text before and after, equal when nothing changed.
std::pair<QString, QString> majHistoMiel(const QString &ancienne, const QString &nouvelle, const QString &ligne, TMiel miel)
{
    const QString chemin = CheminHistoMiel();
    const bool modifiee = miel == TMiel::Remplace;
    // Nothing to add. The two empty texts returned are equal, which the caller takes as no change.
    if (!modifiee && ligne.isEmpty())
        return {};
    const bool existe = QFileInfo::exists(FindNoCase(chemin));
    if (!existe && ligne.isEmpty())
        return {};
    const QString avant = existe ? ReadTextFile(chemin, false) : QString();
    // A new log gets its heading and an empty line before the first entry.
    QStringList lignes = existe ? SplitLines(avant) : QStringList{kEnteteHistoMiel, QString()};
    bool change = false;
    bool place = false;
    if (modifiee) {
        // A visit edited changes its own line: gone with its harvest, moved with its date.
        for (int i = 1; i < lignes.size(); ++i) {
            // After a removal the next line slides into the same place, hence the step back of i.
            // The loop starts at 1 to leave the heading alone.
            if (ancienne != nouvelle && lignes[i].startsWith(ancienne)) {
                lignes.removeAt(i--);
                change = true;
            } else if (lignes[i].startsWith(nouvelle)) {
                // The first line under the new key takes the new text and any further one is
                // dropped as a duplicate. With an empty ligne they all go.
                if (place || ligne.isEmpty()) {
                    lignes.removeAt(i--);
                } else {
                    lignes[i] = ligne;
                    place = true;
                }
                change = true;
            }
        }
    }
    if (!place && !ligne.isEmpty()) {
        lignes << ligne;
        change = true;
    }
    if (!change)
        return {avant, avant};
    // The season's log belongs to the computer holding the data: a visit stored here cannot be
    // saved, so its harvest stays out of the log.
    if (Hote().LectureSeule(true))
        return {avant, avant};
    const QString apres = lignes.join(QStringLiteral("\r\n"));
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QString raison;
    // A failed write is reported and then returned as no change, so the undo step does not claim a
    // log entry that was never made.
    if (!WriteTextFile(chemin, apres, false, &raison)) {
        ErreurEcriture(chemin, raison);
        return {avant, avant};
    }
    // Read back instead of returning apres: RemetHistoMiel later compares its expected text with
    // what it reads from the file, so both must come by the same route.
    return {avant, ReadTextFile(chemin, false)};
}

} // namespace

bool MemesVisites(const std::optional<TVisData> &a, const std::optional<TVisData> &b)
{
    // Two missing visits are equal; a missing one never equals a present one, not even a blank
    // one.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->db == b->db && a->dw == b->dw && a->ds1 == b->ds1 && a->ds2 == b->ds2;
}

// Brings the hive's visit of day d from state de to state vers, either of which may be "no visit".
// Exchanging the two goes the other way. If the hive is gone or its visit is no longer de, nothing
// is touched and the result is False.
bool RemetVisite(TOBox &box, const QString &ruche, std::uint16_t d, const std::optional<TVisData> &de,
                 const std::optional<TVisData> &vers)
{
    TFigure *f = box.Ruches.GetByName(ruche);
    if (!f || !MemesVisites(visiteDuJour(*f, d), de))
        return false;
    const std::uint16_t i = f->Visits.idFromDate(d);
    if (!vers) {
        if (i != AucunIndex)
            f->Visits.Delete(i);
        // Asked after the deletion, so that the visit just removed does not count; the date leaves
        // the box's list only when it is no longer active.
        if (!box.DateActive(d))
            box.DatesVisit.DeleteDate(d);
        return true;
    }
    if (i != AucunIndex) {
        f->Visits.Items[i] = *vers;
    } else {
        // A blank visit carrying only the date opens the place in the ordered list, and the
        // content is then written over it. Its index is known only after the insertion, so it is
        // searched again.
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        if (f->Visits.PlaceEnOrdre(v) == TEcriture::Refusee)
            return false;
        f->Visits.Items[f->Visits.idFromDate(d)] = *vers;
    }
    box.DatesVisit.PlaceEnOrdre(d);
    return true;
}

bool RemetHistoMiel(const QString &de, const QString &vers)
{
    const QString chemin = CheminHistoMiel();
    const bool existe = QFileInfo::exists(FindNoCase(chemin));
    // A missing file counts as an empty text. A log changed in the meantime is left as it is.
    if ((existe ? ReadTextFile(chemin, false) : QString()) != de)
        return false;
    // An empty vers stands for a log that did not exist, so the file is removed rather than
    // emptied; with no file there is nothing left to do.
    if (vers.isEmpty())
        return !existe || QFile::remove(FindNoCase(chemin));
    QString raison;
    if (!WriteTextFile(chemin, vers, false, &raison)) {
        ErreurEcriture(chemin, raison);
        return false;
    }
    return true;
}

QString CheminHistoMiel() { return CheminRucher() + QStringLiteral("histoMiel.txt"); }

QString CleHistoMiel(std::uint16_t d, const QString &ruche, const QString &rucher)
{
    // The bracket after the hive name matters, since lines are matched by their beginning: the key
    // of hive R1 must not also catch the line of R10.
    return PackedDateToText(d, 0) + u' ' + ruche + QStringLiteral(" (") + rucher + QStringLiteral("):");
}

QString LigneHistoMiel(const TVisite &v, const QString &ruche, const QString &rucher)
{
    const auto &vd = v.VisData;
    // No harvest gives no line, and under TMiel::Remplace an empty line makes majHistoMiel remove
    // the entry.
    if (vd.dw[dwRecMiel] == 0)
        return QString();
    const QStringList miels = ItemsMiels(Reglages.AutresMiels);
    // A kind beyond the present list falls back to its first entry.
    const QString sorte = vd.db[dbMiels] < miels.size() ? miels[vd.db[dbMiels]] : miels.value(0);
    return CleHistoMiel(vd.dw[dwDate], ruche, rucher) + u' ' + DecimToStr(vd.dw[dwRecMiel]) + QStringLiteral(" kg ") + sorte;
}

TBilanTransferts EcritAutreCote(TEspaceVisite &espace, TOBox &box, TFigure &f, const TVisite *ancienne,
                                const TVisite *nouvelle, const TChoixPartenaires &choix, TMiel miel, bool pasPris)
{
    TraceStep("2D136");
    const std::uint16_t dOld = ancienne ? ancienne->VisData.dw[dwDate] : 0;
    // For a deleted visit both dates are the old one, so a single day is watched and both log keys
    // are the same. A visit moved from the 3rd to the 5th watches both days.
    const std::uint16_t dNew = nouvelle ? nouvelle->VisData.dw[dwDate] : dOld;
    std::vector<std::uint16_t> jours{dNew};
    if (dOld != 0 && dOld != dNew)
        jours.push_back(dOld);
    TEspaceNote note(espace, box, jours);

    TBilanTransferts bilan;
    if (nouvelle) {
        bilan = AppliqueTransferts(note, box, f, ancienne, *nouvelle, choix);
    } else if (ancienne) {
        // Gone: every direction counts as chosen again, with no partner.
        TVisite vide;
        vide.Clear(true);
        vide.VisData.dw[dwDate] = dOld;
        TChoixPartenaires aucun;
        aucun.Choisi.fill(true);
        bilan = AppliqueTransferts(note, box, f, ancienne, vide, aucun);
    }
    std::vector<TOBox::TReecriture> faites = note.ecrites();

    const QString ligne = nouvelle ? LigneHistoMiel(*nouvelle, f.NomR, box.Nom) : QString();
    const auto [avant, apres] = majHistoMiel(CleHistoMiel(dOld != 0 ? dOld : dNew, f.NomR, box.Nom),
                                             CleHistoMiel(dNew, f.NomR, box.Nom), ligne, miel);
    if (avant != apres) {
        TOBox::TReecriture e;
        e.miel = true;
        e.avant = avant;
        e.apres = apres;
        faites.push_back(std::move(e));
    }
    if (!nouvelle && ancienne) {
        // The supers its day put on go back to the stock, those it took off leave it again.
        const QString reste = RetireHaussesDuJour(f.Hausses, dOld);
        QStringList gardees = SplitLines(reste), rendues, reprises;
        // Finds the lines that RetireHaussesDuJour took out, duplicates counted: from A, B, B, C
        // with A, B kept, the second B and C remain.
        for (QString l : SplitLines(f.Hausses)) {
            if (const qsizetype i = gardees.indexOf(l); i >= 0) {
                gardees.removeAt(i);
                continue;
            }
            // The super's code follows the tab: "+*H7 neuve" puts H7 among those given back, "-H3"
            // puts H3 among those taken again. Lines without a tab or a sign are passed over, and
            // so are supers noted as SansNom.
            l.remove(u'"');
            const qsizetype p = l.indexOf(u'\t');
            const QString code = l.mid(p + 1).trimmed();
            const bool pose = code.startsWith(u'+');
            if (p < 0 || !(pose || code.startsWith(u'-')))
                continue;
            const QString nom = code.mid(code.startsWith(QLatin1String(pose ? "+*" : "-*")) ? 2 : 1).section(u' ', 0, 0);
            if (!nom.isEmpty() && nom != QLatin1String("SansNom"))
                (pose ? rendues : reprises) << nom;
        }
        if (reste != f.Hausses)
            EcritHausses(nullptr, nullptr, f, reste, rendues, reprises);
    }
    // Without pasPris there is no step for the changes to join, and their record is dropped here.
    if (pasPris)
        box.NoteReecritures(faites);
    return bilan;
}

void EcritHausses(TEspaceVisite *espace, TOBox *box, TFigure &f, const QString &histoire, const QStringList &rendues,
                  const QStringList &reprises)
{
    TraceStep("2D138");
    // The edition is opened only when both a workspace and a box are given. EcritAutreCote passes
    // neither when it takes back a day's supers.
    std::optional<TEdition> edition;
    if (espace && box)
        edition.emplace(espace->Edition(*box, TChamp::Hausses, &f));
    f.Hausses = histoire;
    if (edition)
        edition->Valide();
    if (rendues.isEmpty() && reprises.isEmpty())
        return;
    TPilesHausses &piles = PilesHausses();
    // Removals go before additions, so a name found in both lists is still added to the stock at
    // the end.
    for (const QString &n : reprises)
        piles.Enlever(n);
    if (!rendues.isEmpty())
        piles.AjoutePasRangee(rendues.join(u','));
    EnregistrePiles();
}

void DitBilanTransferts(const TBilanTransferts &b)
{
    if (!b.TropLongues.isEmpty())
        InfoBox(QStringLiteral("Le texte de la visite de ") + b.TropLongues.join(QStringLiteral(", ")) + QStringLiteral(" dépasserait ")
                    + QString::number(LongueurTexteVisite) + QStringLiteral(" caractères :\rle mouvement de cadres n'y est pas inscrit."),
                ibAvertissement);
    if (!b.Douteuses.isEmpty())
        InfoBox(QStringLiteral("Le mouvement de cadres reste inscrit chez ") + b.Douteuses.join(QStringLiteral(", "))
                    + QStringLiteral(" :\rplusieurs ruches de ce nom l'inscrivent ce jour-là, rien ne dit laquelle était le partenaire."),
                ibAvertissement);
}

void SuitCorrectionDate(TEspaceVisite &espace, TOBox &box, TFigure &f, const TVisite &ancienne, std::uint16_t d1)
{
    TraceStep("2D137");
    // A copy that differs only by its date, leaving the caller's visit alone. With d1 = 0 it is
    // not used: the null visit passed instead makes EcritAutreCote treat the visit as deleted.
    TVisite deplacee = ancienne;
    deplacee.VisData.dw[dwDate] = d1;
    DitBilanTransferts(EcritAutreCote(espace, box, f, &ancienne, d1 != 0 ? &deplacee : nullptr, TChoixPartenaires(),
                                      TMiel::Remplace, true));
}
