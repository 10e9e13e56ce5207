/*
 * Turns a stored visit into the French text lines of its summary. Decode writes the heading that
 * suits the mode, then passes one shared TGroupes through the group functions in display order. A
 * group function reads the bytes, words and tokens of the visit, buffers its lines, and fin closes
 * the group, adding the header only if something was buffered. Unset values, such as 255 in many
 * bytes and 0 in many words, are dropped by range tests, so a group with nothing to say vanishes.
 * The visit is not const here: cadresPartenaires may clear a partner token and decodePlans may
 * rewrite the plan token.
 */
#include "uVisitResume.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uNombresOutils.h"
#include "uPlans.h"
#include "uReglages.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitControles.h"
#include "uVisitHotes.h"
#include "uVisitSaisie.h"
#include "uVisiStack.h"

namespace {
const QString kRetrait = QStringLiteral("    ");

// Lines gathered group by group; a group that wrote something gets its header first.
class TGroupes {
public:
    // Finished output: headings and closed groups. Lines still in m_groupe are not part of it
    // until fin is called.
    QStringList lignes;

    // Blank text is dropped here, so callers can pass a token or a helper's result without testing
    // it first; an empty one adds neither a line nor a reason for a header.
    void ligne(const QString &t)
    {
        if (!TrimText(t).isEmpty())
            m_groupe << kRetrait + t;
    }
    // A line written as it is (its own style character first).
    void brute(const QString &t) { m_groupe << t; }
    // One line a part; parts cut at "£" are indented three blanks more.
    void parties(const QString &t, QChar sep)
    {
        // The separator decides the depth: parts cut at SautJeton start after seven blanks, parts
        // cut at another separator after four. Blank parts are skipped, so doubled separators
        // leave no empty lines.
        const QString plus = sep == SautJeton ? QStringLiteral("   ") : QString();
        for (const QString &p : t.split(sep))
            if (!TrimText(p).isEmpty())
                m_groupe << kRetrait + plus + p;
    }
    // Closes the group and empties the buffer even when nothing was written. A group function that
    // buffered lines without reaching this call would see them appear under the next group's
    // header.
    void fin(const QString &titre)
    {
        if (!m_groupe.isEmpty()) {
            lignes << u':' + titre;
            lignes += m_groupe;
        }
        m_groupe.clear();
    }

private:
    QStringList m_groupe;
};

// Bit i of the mask selects item i, so mask 5 (bits 0 and 2) gives items 0 and 2 joined by a
// comma. The loop stops at 16 because the mask has no more bits.
QString coches(const TListeItems &items, std::uint16_t masque)
{
    QStringList t;
    for (int i = 0; i < items.Count() && i < 16; ++i)
        if (masque & (1u << i))
            t << items.Item(i);
    return t.join(QStringLiteral(", "));
}

// The one date form of the summary. ligneHausses also searches the supers history for this exact
// text, so another format here would make it miss the names of the supers.
QString dateJour(std::uint16_t d)
{
    return WeekdayDateText(d, 0, u'/', false, 0);
}

// Negative counts are raised to 0 before the cast; without that, -1 would become 65535 and take
// the plural.
QString s(int n)
{
    return PluralS(static_cast<std::uint16_t>(std::max(n, 0)));
}

// Visits dated after 21 February 2020 say "none" with a 0.
constexpr std::uint16_t kSeuilAucun = 10325;

// Frames per box, used as the width of a plan row. Without a hive, or when the stored count is 0
// or above 12, a super counts 9 frames and a body 10.
int cadres(const TFigure *f, bool hausse)
{
    if (!f)
        return hausse ? 9 : 10;
    const int c = f->PropRuche[hausse ? ppCadresHausse : ppCadresCorps];
    return (c == 0 || c > 12) ? (hausse ? 9 : 10) : c;
}

// The supers line (the box word goes after the first word of the item).
QString ligneHausses(const TVisData &vd, const TContexteResume &ctx)
{
    // The low seven bits are the item index; the haussette flag shares the byte and is tested
    // further down, when the box word is chosen.
    const int i = vd.db[dbHausse] & 0x7F;
    if (!ItemsHausse.Contient(i))
        return QString();
    const QString item = ItemsHausse.Item(i);
    QString t = item;
    QString r;
    const TFigure *f = ctx.Ruche;
    // The count before the visit is prepared only in entry mode and for items 0 to 4, 6 and 7. It
    // is held in r and appended after the names, giving for instance " (2 avant)" or " (Aucune
    // avant)".
    if (ctx.Saisie && f && (i <= 4 || i == 6 || i == 7)) {
        const int avant = f->getP4(ppHausses, 1);
        r = QStringLiteral(" (") + (avant == 0 ? QStringLiteral("Aucune") : QString::number(avant))
            + QStringLiteral(" avant)");
    }
    if (f) {
        const QString date = dateJour(vd.dw[dwDate]);
        // The history line marks a super put on with "+" and one taken off with "-"; the wording
        // of the item decides which of the two is looked for.
        const QChar signe = item.contains(QStringLiteral("ajoutée")) ? u'+' : u'-';
        QStringList noms;
        QString remplacante;
        for (QString l : SplitLines(f->Hausses)) {
            // An odd number of quotes means one was left open; closing it keeps the extracted name
            // paired when quotes are tidied at the end.
            if (CountChar(u'"', l) % 2 == 1)
                l += u'"';
            // Only history lines bearing the visit's date count. The empty test matters because
            // every string contains the empty string, so without it an undated visit would pick up
            // the whole history.
            if (date.isEmpty() || !l.contains(date))
                continue;
            // Item 8 is a replacement: the text after the first "+" is the new super, and the
            // first such line of the day ends the search. Names already gathered in noms are still
            // written before it.
            if (i == 8 && l.contains(u'+')) {
                remplacante = l.mid(l.indexOf(u'+') + 1);
                break;
            }
            if (l.contains(signe))
                noms << l.mid(l.indexOf(signe) + 1);
        }
        if (!noms.isEmpty())
            t += QStringLiteral(" : \"") + noms.join(u',') + QStringLiteral("\" ");
        if (!remplacante.isEmpty())
            t += QStringLiteral(" => \"") + remplacante + QStringLiteral("\" ");
    }
    t += r;
    const bool toutes = i == 5;
    // The plural follows the number that opens the item. Item 5 opens with "Toutes" instead of a
    // number, so 2 stands in for it.
    const int n = toutes ? 2 : StrToIntSouple(item.section(u' ', 0, 0));
    // The word carries its own blanks on both sides. It goes in at position 2, just past a
    // one-character number and its blank, or at 7, just past "Toutes ". Names and counts were
    // appended at the end of t, so they do not disturb these positions.
    const QString mot = ((vd.db[dbHausse] & bitHaussette) ? QStringLiteral(" haussette") : QStringLiteral(" hausse"))
                        + s(n) + u' ';
    // "Toutes retirées": the word follows "Toutes" instead of cutting it.
    t.insert(toutes ? 7 : 2, mot);
    t.remove(u'*');
    // If a name came from the history with its own quotes, the pair added above doubles them.
    // These two replacements bring ""A"" or " "A"" back to "A".
    t.replace(QStringLiteral("\" \""), QStringLiteral("\""));
    t.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t;
}

// Frames moved to or from partners: the count line, or without a count the partner line.
void cadresPartenaires(TGroupes &g, TVisite &v, const TContexteResume &ctx, int n, QChar lettre,
                       const QString &quoi, bool importe)
{
    QString jeton = v.GetToken(lettre);
    // The local copy is emptied along with the stored token, so the rest of the function acts as
    // if no partner had been given.
    if (jeton.contains(u' ')) {
        v.ClearToken(lettre);
        jeton.clear();
    }
    const QString sens = importe ? QStringLiteral(" de ") : QStringLiteral(" vers ");
    // A count from 1 to 12 gives the full line, with the partner added if there is one. A count of
    // 0 or an unset 255 goes on to the partner line, which is how the caller asks for it by
    // passing 0.
    if (n >= 1 && n <= 12) {
        g.ligne(QString::number(n) + QStringLiteral(" cadre") + s(n) + QStringLiteral(" de ") + quoi
                + (importe ? QStringLiteral(" importé") : QStringLiteral(" exporté")) + s(n)
                + (jeton.isEmpty() ? QString() : sens + jeton));
        return;
    }
    // A token of one character or none is not taken as a partner name.
    if (jeton.size() < 2)
        return;
    QString ligne = QStringLiteral("Cadres(s) de ") + quoi + u' ' + (importe ? QStringLiteral("importé(s) de ") : QStringLiteral("exporté(s) vers "))
                    + jeton;
    // The tilde is taken out only for the lookup; the line itself shows the token as stored.
    const QString nom = QString(jeton).remove(u'~');
    // The apiary is named only when the partner is not among the hives of ctx.Rucher, or when
    // there is no such apiary to search. Without ctx.Espace the bare name is left.
    if (ctx.Espace && (!ctx.Rucher || !ctx.Rucher->Ruches.GetByName(nom)))
        ligne += ctx.Espace->NomRucherDeRuche(nom);
    g.ligne(ligne);
}

// The group "Abeilles".
void decodeAbeilles(TGroupes &g, TVisite &v)
{
    const TVisData &vd = v.VisData;
    const auto &db = vd.db;
    const auto &dw = vd.dw;
    // The queen's number is written only as part of this line, so a number stored without any tick
    // does not show. Both 0 and 0xFFFF mean that no number was given.
    if (dw[dwRnBox] != 0) {
        QString t = QStringLiteral("Reine ") + coches(ItemsRnBox, dw[dwRnBox]);
        if (dw[dwNum] != 0 && dw[dwNum] != 0xFFFF)
            t += QStringLiteral("  n°") + QString::number(dw[dwNum]) + QStringLiteral("    ");
        g.ligne(t);
    }
    // A byte of 255 means the list was not filled in; read as a mask it would show the first eight
    // items as ticked.
    if (db[dbCouvBox] != 0 && db[dbCouvBox] != 255)
        g.ligne(RemoveParens(coches(ItemsCouvBox, db[dbCouvBox])));
    if (ItemsPopu.Contient(db[dbPopu]))
        g.ligne(QStringLiteral("Population: ") + ItemsPopu.Item(db[dbPopu]));
    if (ItemsComport.Contient(db[dbComport]))
        g.ligne(QStringLiteral("Abeilles ") + ItemsComport.Item(db[dbComport]));
    if (db[dbMortes] >= 1 && db[dbMortes] <= 254)
        g.ligne(QStringLiteral("Abeilles mortes: ") + coches(ItemsMortes, db[dbMortes]));
    // The token already holds the whole sentence, composed by essaim in uVisitSaisie.cpp, so it is
    // shown as it stands.
    g.ligne(v.GetToken(tkEssaim));
    g.fin(QStringLiteral("Abeilles"));
}

// The group "Ruche".
void decodeRuche(TGroupes &g, TVisite &v, const TContexteResume &ctx)
{
    const TVisData &vd = v.VisData;
    const auto &db = vd.db;
    const auto &dw = vd.dw;
    if (dw[dwPoids] != 0)
        g.ligne(QStringLiteral("Poids: ") + DecimToStr(dw[dwPoids]) + QStringLiteral(" kg"));
    if (ItemsMouv.Contient(db[dbMouv]))
        g.ligne(QStringLiteral("Ruche ") + ItemsMouv.Item(db[dbMouv]));
    // CorpsItem gives a negative index when the byte names no item, and the line is then left out.
    if (const int c = CorpsItem(db[dbCorps]); c >= 0)
        g.ligne(ItemsCorps().value(c));
    g.ligne(ligneHausses(vd, ctx));
    if (dw[dwRecMiel] != 0) {
        const QStringList miels = ItemsMiels(Reglages.AutresMiels);
        QString sorte;
        // The honey list is built from a user setting, so a stored index may point past its end or
        // at an empty entry; the line then names no kind. Index 0 names none either.
        if (db[dbMiels] >= 1 && db[dbMiels] < miels.size() && !miels[db[dbMiels]].isEmpty()) {
            const QString k = miels[db[dbMiels]];
            // Chooses the French elision from the first letter: "d'acacia", but "de lavande".
            const bool voyelle = QStringLiteral("aeioué").contains(k[0]);
            sorte = u' ' + (voyelle ? QStringLiteral("d'") : QStringLiteral("de ")) + k + u' ';
        }
        g.ligne(QStringLiteral("Miel ") + sorte + QStringLiteral("récolté: ") + DecimToStr(dw[dwRecMiel])
                + QStringLiteral(" kg"));
    }
    if (dw[dwRecPollen] != 0)
        g.ligne(QStringLiteral("Pollen récolté: ") + QString::number(dw[dwRecPollen]) + QStringLiteral(" g"));
    if (dw[dwRecPropo] != 0)
        g.ligne(QStringLiteral("Propolis récoltée: ") + QString::number(dw[dwRecPropo]) + QStringLiteral(" g"));
    if (isOk8(db[dbRecGR]))
        g.ligne(QStringLiteral("Gelée royale récoltée: ") + QString::number(db[dbRecGR]) + QStringLiteral(" g"));
    if (ItemsGAR.Contient(db[dbGAR]))
        g.ligne(ItemsGAR.Item(db[dbGAR]));
    // Three choices share this byte: bits 0-1 hold the entrance grid, bits 2-3 the insulation and
    // bits 4-7 the death. For example 38 (binary 0010 0110) means grid 2, insulation 1 and death
    // 2. 255 has to be excluded first, since it would fill all three.
    if (db[dbHivernage] >= 1 && db[dbHivernage] <= 254) {
        const int h = db[dbHivernage];
        if (h & 0x03)
            g.ligne(QStringLiteral("Grille d'entrée ") + ItemsGrilleEntree.Item(h & 0x03));
        if (h & 0x0C)
            g.ligne(QStringLiteral("Isolation ") + ItemsIsolation.Item((h >> 2) & 0x03));
        // Value 1 states the death alone; from 2 on, the item names the cause as well.
        if (const int c = h >> 4; c != 0)
            g.ligne(QStringLiteral("Mort constatée")
                    + (c >= 2 ? QStringLiteral(", causée par \"") + ItemsMort.Item(c) + u'"' : QString()));
    }
    g.fin(QStringLiteral("Ruche"));
}

// The group "Cadres".
void decodeCadres(TGroupes &g, TVisite &v, const TContexteResume &ctx)
{
    const TVisData &vd = v.VisData;
    const auto &db = vd.db;
    const auto &dw = vd.dw;
    // One stored position serves both kinds of added frame, so the same text ends the foundation
    // line and the drawn-frames line.
    const QString posG = v.GetToken(tkGaufres);
    const QString enPosition = posG.isEmpty() ? QString() : QStringLiteral(" en position ") + posG;
    if (db[dbCadresOccupes] >= 1 && db[dbCadresOccupes] <= 12) {
        const int n = db[dbCadresOccupes];
        g.ligne(QString::number(n) + QStringLiteral(" cadre") + s(n) + QStringLiteral(" occupé") + s(n)
                + QStringLiteral(" par les abeilles"));
    }
    g.ligne(InfoPartition(db[dbGauche], 1));
    g.ligne(InfoPartition(db[dbDroit], 0));
    // 255 must be ruled out before the masks, otherwise an unset byte would show both flags and a
    // count.
    if (db[dbCCgauf] != 255) {
        QString sorte = (db[dbCCgauf] & bitAmorce) ? QStringLiteral(" avec amorce") : QStringLiteral(" de cire gaufrée");
        if (db[dbCCgauf] & bitJambage)
            sorte += QStringLiteral(" et jambage");
        // The flags matter only with a count; starter or wiring ticked with 0 frames writes
        // nothing.
        if (const int n = db[dbCCgauf] & masqueGaufres; n != 0)
            g.ligne(QString::number(n) + QStringLiteral(" cadre") + s(n) + sorte + QStringLiteral(" ajouté") + s(n)
                    + enPosition);
    }
    if (db[dbConstruits] >= 1 && db[dbConstruits] <= 15) {
        const int n = db[dbConstruits];
        g.ligne(QString::number(n) + QStringLiteral(" cadre") + s(n) + QStringLiteral(" construit") + s(n)
                + QStringLiteral(" ajouté") + s(n) + enPosition);
    }
    if (db[dbCCvus] >= 1 && db[dbCCvus] <= 18) {
        const int i = db[dbCCvus];
        const QString item = ItemsCCvus.Item(i);
        // Items 1, 13 and 15 take the singular.
        const QString p = (i == 1 || i == 13 || i == 15) ? QString() : QStringLiteral("s");
        // An item that is a fraction in quarters needs "de" before "cadre"; a whole number does
        // not.
        g.ligne(item + (item.contains(QStringLiteral("/4")) ? QStringLiteral(" de") : QString()) + QStringLiteral(" cadre")
                + p + QStringLiteral(" de couvain vu") + p);
    } else if (db[dbCCvus] == 0 && dw[dwDate] > kSeuilAucun) {
        // Written with brute because the "." has to be the first character to style the line;
        // ligne would push it behind the indent.
        g.brute(QStringLiteral(".   Aucun couvain vu.."));
    }
    cadresPartenaires(g, v, ctx, db[dbCCajout], tkCCsource, QStringLiteral("couvain"), true);
    // The low seven bits are the count and the top one says that the bees went too. An unset 255
    // reads as 127, fails the range and ends in the other branch, so its set top bit never
    // produces the line about the bees.
    if (const int n = db[dbCCenlev] & 0x7F; n >= 1 && n <= 12) {
        cadresPartenaires(g, v, ctx, n, tkCCdest, QStringLiteral("couvain"), false);
        if (db[dbCCenlev] & bitToutesAbeilles)
            g.ligne(QStringLiteral("Toutes les abeilles sont retirées"));
    } else {
        cadresPartenaires(g, v, ctx, 0, tkCCdest, QStringLiteral("couvain"), false);
    }
    if (db[dbCPvus] >= 1 && db[dbCPvus] <= 12) {
        const int n = db[dbCPvus];
        g.ligne(QString::number(n) + QStringLiteral(" cadre") + s(n) + QStringLiteral(" de miel vu") + s(n));
    } else if (db[dbCPvus] == 0 && dw[dwDate] > kSeuilAucun) {
        g.brute(QStringLiteral(".   Aucune provision vue.."));
    }
    cadresPartenaires(g, v, ctx, db[dbCPajout], tkCPsource, QStringLiteral("provision"), true);
    cadresPartenaires(g, v, ctx, db[dbCPenlev], tkCPdest, QStringLiteral("provision"), false);
    g.fin(QStringLiteral("Cadres"));
}

// The group "Plans de ruche".
void decodePlans(TGroupes &g, TVisite &v, const TFigure *f, bool *planConverti)
{
    QString plan = v.GetToken(tkPlans);
    if (PlanValide(plan)) {
        // actOldFormat works on the local copy and needs the hive's frame layout; a default layout
        // is used when no hive is given. The converted text is put back into v, and the loop below
        // reads it too.
        const TFormePlan forme = f ? FormePlan(*f) : TFormePlan();
        if (actOldFormat(plan, forme)) {
            v.SetToken(tkPlans, plan);
            if (planConverti)
                *planConverti = true;
        }
        const int avant = f ? f->getP4(ppHausses, 1) : 0;
        // Segments 1 to 8 are bodies and the later ones supers, as many as the hive has. With 2
        // supers the last segment shown is the 10th; without a hive only bodies are shown.
        const int dernier = 8 + avant;
        const QStringList seg = plan.split(u'+');
        for (int j = 0; j < seg.size() && j < 16; ++j) {
            if (!PlanValide(seg[j]) || j + 1 > dernier)
                continue;
            QString p = seg[j];
            // Padding to the frame count keeps empty places at the end of the box visible between
            // the quotes.
            PadRight(p, static_cast<std::uint8_t>(cadres(f, j >= 8)));
            // The index j starts at 0 and supers are numbered afresh: j = 0 is "Corps 1", j = 8 is
            // "Hausse 1", j = 9 is "Hausse 2".
            g.ligne((j < 8 ? QStringLiteral("   Corps ") + QString::number(j + 1) : QStringLiteral("Hausse ") + QString::number(j - 7))
                    + QStringLiteral(": \"") + p + u'"');
        }
    }
    g.fin(QStringLiteral("Plans de ruche"));
}

// The group "Apport".
void decodeApport(TGroupes &g, TVisite &v)
{
    const TVisData &vd = v.VisData;
    const auto &db = vd.db;
    const auto &dw = vd.dw;
    if (dw[dwNourQuant] != 0 && db[dbNourSuc] != 255)
        g.ligne(DecimToStr(dw[dwNourQuant]) + u' ' + ItemsNourSuc.Item(db[dbNourSuc]));
    {
        QString t = db[dbMaladie] == 255 ? QString() : ItemsMaladie.Item(db[dbMaladie] & 0x7F);
        const bool arret = BitDonne(db[dbMaladie], bitArretTraitement);
        const QString dose = getDoseTrait(dw[dwDoseTrait]);
        const QString m = ItemsMedic.Item(db[dbMedic] & 0x7F);
        // The word for the action goes before the disease, or stands without one when only the end
        // of a treatment is stored.
        if (arret || !t.isEmpty())
            t = ItemsTraitAction.Item(arret ? 1 : 0) + u' ' + t;
        // The sentence is written only when a medicine is named; a disease on its own adds no
        // line.
        if (!m.isEmpty()) {
            if (!dose.isEmpty())
                t += arret ? QString(QStringLiteral(" (") + dose + u' ' + m + u')') : QString(QStringLiteral(" avec ") + dose + u' ' + m);
            if (db[dbRnTrait] >= 1 && db[dbRnTrait] <= 10)
                t += QStringLiteral(". Reine ") + ItemsRnTrait.Item(db[dbRnTrait]);
            g.ligne(t);
        }
    }
    {
        const int jours = JoursVarroa(db[dbJourVar]);
        const bool suite = dw[dwVarroas] & bitSuiteTraitVar;
        const int n = dw[dwVarroas] & masqueVarroas;
        // At least one day is required, which also keeps the division below from dividing by zero.
        // A count of 0 is still reported; 30 mites in 4 days give a rate of 7.5.
        if (n <= 5000 && jours >= 1 && jours <= 126)
            g.ligne(QString::number(n) + QStringLiteral(" varroa") + s(n) + QStringLiteral(" tombé") + s(n)
                    + QStringLiteral(" en ") + QString::number(jours) + QStringLiteral(" jour") + s(jours)
                    + QStringLiteral("  (") + FloatToStrFixe(double(n) / jours, 1) + QStringLiteral(" var. par jour)")
                    + (suite ? QStringLiteral(", suite à traitement") : QString()));
    }
    g.fin(QStringLiteral("Apport"));
}

// The group "Elevage".
void decodeElevage(TGroupes &g, TVisite &v, char mode)
{
    const QString e = v.GetToken(tkElevage);
    if (!e.isEmpty()) {
        // ChampElevage counts the fields from 1, in the order encodeElevage joins them: field 3 is
        // the transfer date and field 7 the incubator mark. "_" stands for an empty field.
        const auto greffe = static_cast<std::uint16_t>(StrToIntSouple(ChampElevage(e, 3)));
        const bool couveuse = ChampElevage(e, 7) != QLatin1String("_");
        const bool dateOk = IsValidPackedDate(greffe);
        if (dateOk) {
            // AddDaysPacked changes its argument, so each call works on a fresh copy and the
            // offsets 5, 10 and 12 all count from the transfer day.
            const auto plus = [greffe](int n) {
                std::uint16_t x = greffe;
                AddDaysPacked(x, n);
                return dateJour(x);
            };
            g.ligne(QStringLiteral("Transfert de larves pour cellules royales") + u' ' + dateJour(greffe));
            g.ligne((couveuse ? QStringLiteral("Placement en incubateur") : QStringLiteral("Protection des CR")) + u' '
                    + plus(5));
            g.ligne((couveuse ? QStringLiteral("Utilisation") : QStringLiteral("Récolte")) + QStringLiteral(" des CR ")
                    + plus(10));
            g.ligne(QStringLiteral("Naissance prévue ") + plus(12));
        }
        if (const QString o = ChampElevage(e, 4); o != QLatin1String("_"))
            g.ligne(QStringLiteral("Souche \"") + o + u'"');
        if (const QString n = ChampElevage(e, 5); n != QLatin1String("_"))
            g.ligne(n + QStringLiteral(" cellules greffées"));
        if (const QString n = ChampElevage(e, 6); n != QLatin1String("_"))
            g.ligne(n + QStringLiteral(" cellules acceptées"));
        if (const QString dest = ChampElevage(e, 8); !dest.startsWith(u'_')) {
            g.ligne(QStringLiteral("Destination des CR :   "));
            // Mode 'r' keeps the destinations in a single list entry with line breaks inside it;
            // other modes give one entry for each destination.
            if (mode == 'r')
                g.ligne(QString(dest).replace(SautJeton, QStringLiteral("\r\n   ")));
            else
                g.parties(dest, SautJeton);
        }
        // The rearing number is added to the header only when the transfer date is valid.
        g.fin(QStringLiteral("Elevage #") + (dateOk ? ChampElevage(e, 2) : QString()));
    }
}

// The group "Météo".
void decodeMeteo(TGroupes &g, TVisite &v)
{
    const TVisData &vd = v.VisData;
    const auto &db = vd.db;
    // The low seven bits are the degrees and the flag the minus sign, so 133 is -5. The value 128
    // would be "-0" and is written without the sign.
    if (db[dbTemp] != 255)
        g.ligne(QStringLiteral("Température ")
                + (((db[dbTemp] & bitSousZero) && db[dbTemp] != 128) ? QStringLiteral(" -") : QString())
                + QString::number(db[dbTemp] & 0x7F) + QStringLiteral(" ° Celsius"));
    if (ItemsCiel.Contient(db[dbCiel]))
        g.ligne(QStringLiteral("Ciel ") + ItemsCiel.Item(db[dbCiel]));
    if (ItemsVent.Contient(db[dbVent])) {
        const QString vent = ItemsVent.Item(db[dbVent]);
        // A direction makes no sense without wind. The comparison includes the trailing blank of
        // the list item, so the two texts must stay identical.
        const bool dir = db[dbDirVent] >= 1 && ItemsDirVent.Contient(db[dbDirVent]) && vent != QLatin1String("nul ");
        g.ligne(QStringLiteral("Vent ") + vent + (dir ? QStringLiteral(" de ") + ItemsDirVent.Item(db[dbDirVent]) : QString()));
    }
    if (ItemsSol.Contient(db[dbSol]))
        g.ligne(QStringLiteral("Sol ") + ItemsSol.Item(db[dbSol]));
    g.fin(QStringLiteral("Météo"));
}
} // namespace

QStringList Decode(TVisite &v, char mode, const TContexteResume &ctx, bool *planConverti)
{
    TraceStep("2D102");
    // Reset first, so that the caller's flag tells only about this call.
    if (planConverti)
        *planConverti = false;
    const auto &dw = v.VisData.dw;
    const TFigure *f = ctx.Ruche;
    const QString nomRef = f ? f->namR() : QString();
    TGroupes g;

    const QString d = IsValidPackedDate(dw[dwDate]) ? QStringLiteral(" le ") + dateJour(dw[dwDate]) : QString();
    // Headings go straight to lignes, since they belong to no group, and an empty line sets them
    // apart. Other modes start directly with the first group.
    if (mode == 'e')
        g.lignes << QStringLiteral("Colonie ") + nomRef + QStringLiteral(" visitée") + d << QString();
    else if (mode == 'm')
        g.lignes << QStringLiteral("Modification de la visite de ") + nomRef + d << QString();

    decodeAbeilles(g, v);
    decodeRuche(g, v, ctx);
    decodeCadres(g, v, ctx);
    decodePlans(g, v, f, planConverti);
    decodeApport(g, v);
    decodeElevage(g, v, mode);
    // Remarques
    g.parties(v.Rem, FinJeton);
    // The remarks are cut at FinJeton, one line a part, unlike the other free texts, which are cut
    // at SautJeton.
    g.fin(QStringLiteral("Remarques"));

    decodeMeteo(g, v);
    // Division ou EA
    g.parties(QString(v.GetToken(tkDivision)).replace(u':', QStringLiteral(" reçoit")), SautJeton);
    // In the division token a colon parts the receiving hive from what it gets: "A: 2 cadres"
    // reads "A reçoit 2 cadres".
    g.fin(QStringLiteral("Division ou EA"));
    return g.lignes;
}
