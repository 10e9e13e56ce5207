/*
 * Turns a hive record into French descriptions and into the letters, texts and colours drawn for
 * it. The words of Reine drive the queen side: word 3 holds a state from 0 to 10, and both
 * InfoReine and DisqueReine branch on it. InfoRuche joins an equipment line, the short queen text
 * and the newest recorded value of each kind of visit data, while EtiquetteRuche reduces the same
 * record to one coloured label. The record is only read, but results also depend on globals:
 * InfoPartition needs RucheCourante, and the weight label uses Reglages. Visits are expected
 * oldest first.
 */
#include "uRucheTextes.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uModelesRuches.h"
#include "uReglages.h"
#include "uTextesOutils.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uRacesReine.h"
#include "uRucherOutils.h"

namespace {

// Both 0 and 0xFFFF count as "no number", so callers must not print a word before this test.
bool NumeroPresent(std::uint16_t w) { return w != 0 && w != 0xFFFF; }
QString Numero(std::uint16_t w) { return NumeroPresent(w) ? QString::number(w) : QStringLiteral("?"); }

} // namespace

// The index is the filiation code, the low three bits of queen word 6, so the order must not
// change: code 1 is "P, F0" and code 2 is "F1". Code 7 lies past the end and reads as an empty
// text through value().
const QStringList &ListeFiliations()
{
    static const QStringList l = {QStringLiteral("Inconnue"), QStringLiteral("P, F0"), QStringLiteral("F1"),
                                  QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                                  QStringLiteral("F5")};
    return l;
}

// Word 9 holds the character code of a capital letter and word 10 a number from 1 to 999: 66 and
// 12 give "B12". If either is out of range the result is empty, which InfoReine takes as no stock
// to mention.
QString GetSoucheName(const TFigure &F)
{
    const std::uint16_t l = F.Reine[9];
    const std::uint16_t n = F.Reine[10];
    if (l < 'A' || l > 'Z' || n < 1 || n > 999)
        return QString();
    return QChar(l) + QString::number(n);
}

// Word 2 decides whether there is a number at all; the two words before it may be absent and then
// show as "?". With word 8 at 0, word 7 at 12 and word 2 at 34 the text is "?-12-34".
QString buildNumRn(const TFigure &F)
{
    const std::uint16_t num = F.Reine[2];
    if (num < 1 || num > 9999)
        return QString();
    return Numero(F.Reine[8]) + QLatin1Char('-') + Numero(F.Reine[7]) + QLatin1Char('-') + QString::number(num);
}

// Sep selects the layout as well as separating the items: a carriage return gives the long form
// with indented lines, anything else the abbreviated one. States 5 to 10 return a fixed sentence
// at once, so only 0 to 4 reach the detailed description; a state above 10 gives an empty text.
QString InfoReine(const TFigure &F, const QString &Sep)
{
    const std::uint16_t s = F.Reine[3];
    if (s > 10)
        return QString();
    const bool cr = Sep == QLatin1String("\r");
    const QString i = cr ? QStringLiteral("   ") : QStringLiteral(" ");
    const QString race = RaceDeReine(F.Reine[4]);
    const int codeFil = F.Reine[6] & 7;
    const QString fil = ListeFiliations().value(codeFil);
    switch (s) {
    case 5:
        if (cr)
            return QStringLiteral("Cellule royale de race ") + race + QStringLiteral(", de filiation ") + fil + Sep;
        return QStringLiteral("CR ") + race + QStringLiteral(" ") + QStringLiteral("(") + fil + QStringLiteral(")") + Sep;
    case 6:
        return QStringLiteral("Ruche orpheline");
    case 7:
        return QStringLiteral("Ruche bourdonneuse");
    case 8:
        return QStringLiteral("Elevage royal dans ") + F.NomR;
    case 9:
        return QStringLiteral("Ruche orpheline mais oeufs vus");
    case 10:
        return QStringLiteral("Avec reine. Date de naissance inconnue");
    default:
        break;
    }
    QString r = QStringLiteral("Reine ");
    // The short form keeps only what precedes the first parenthesis of the race name.
    if (F.Reine[4] != 0 && !race.isEmpty())
        r += cr ? QString(QStringLiteral("de race ") + race) : race.section(QLatin1Char('('), 0, 0).trimmed();
    if (codeFil != 0 && !fil.isEmpty())
        r += cr ? QString(QStringLiteral(", de filiation ") + fil) : QString(QStringLiteral("{") + fil + QStringLiteral("}"));
    // The top bit is masked off before the word is used or tested as a date, so a word with only
    // that bit set counts as no birth date.
    const PackedDate ne = F.Reine[0] & 0x7FFF;
    if (ne != 0) {
        if (cr)
            r += Sep;
        r += i;
        // Bit 3 of word 6 marks a virgin queen; the filiation code in the bits below it is
        // unaffected. The mention appears only together with a birth date.
        if (F.Reine[6] & 8)
            r += QStringLiteral("(vierge) ");
        r += QStringLiteral("née le ") + PackedDateToText(ne, 1);
    }
    const QString souche = GetSoucheName(F);
    if (!souche.isEmpty())
        r += Sep + i + QStringLiteral("issue de ") + souche;
    const QString num = buildNumRn(F);
    if (!num.isEmpty())
        r += Sep + i + QStringLiteral("numéro, hérédité: ") + num;
    if (NumeroPresent(F.Reine[1]))
        r += Sep + i;
    // Character 96 is the backquote: only the part of attribRn before the first one is the comment
    // to show.
    const QString comment = F.attribRn.section(QChar(96), 0, 0);
    if (!comment.isEmpty())
        r += Sep + Sep + comment;
    return r;
}

// A state above 10 returns before Montre is set. Otherwise the letter is chosen first and the
// colours second, because the plain rendering asked for by bit 1 of CopyPrint replaces the colours
// but still needs the letter.
TDisqueReine DisqueReine(const TFigure &F, std::uint8_t CopyPrint)
{
    TDisqueReine d;
    const std::uint16_t s = F.Reine[3];
    if (s > 10)
        return d;
    d.Montre = true;
    const bool vierge = (F.Reine[6] & 8) != 0;
    const bool blanc = (CopyPrint & 2) != 0;
    switch (s) {
    case 5: d.Lettre = QLatin1Char('C'); break;
    case 6: d.Lettre = QLatin1Char('O'); break;
    case 7: d.Lettre = QLatin1Char('B'); break;
    case 8: d.Lettre = QLatin1Char('E'); break;
    case 9: d.Lettre = QLatin1Char('F'); break;
    default:
        // In the plain rendering a queen of unknown birth date gets V or R even if she has
        // numbers. Otherwise the letter tells which numbers exist: V or R without word 1, M with
        // word 1 alone, N with both words 1 and 2.
        if (blanc && s == 10)
            d.Lettre = QLatin1Char(vierge ? 'V' : 'R');
        else if (!NumeroPresent(F.Reine[1]))
            d.Lettre = QLatin1Char(vierge ? 'V' : 'R');
        else if (!NumeroPresent(F.Reine[2]))
            d.Lettre = QLatin1Char('M');
        else
            d.Lettre = QLatin1Char('N');
        break;
    }
    if (blanc) {
        d.Fond = 0xFFFFFF;
        d.Texte = 0x000000;
        d.Plume = 0x000000;
        return d;
    }
    switch (s) {
    case 5: case 6: case 7: d.Fond = 0x000000; d.Texte = 0xFFFFFF; d.Plume = 0x0000FF; return d;
    case 8: d.Fond = 0x800080; d.Texte = 0xFFFFFF; d.Plume = 0xFF00FF; return d;
    case 9: d.Fond = 0x800000; d.Texte = 0xFFFFFF; d.Plume = 0x0070E0; return d;
    default: break;
    }
    // States 5 to 9 have returned and 10 is tested first, so CouleursReine is indexed only with 0
    // to 4. State 10 also takes precedence over the virgin colour.
    d.Fond = s == 10 ? 0x88C4FF : vierge ? 0x777777 : CouleursReine[s];
    d.Texte = ContrastTextColor(d.Fond);
    d.Plume = 0x000000;
    return d;
}

// Position 0 means the partition was removed, and anything above 15 gives an empty text, which
// covers the 255 of a visit that recorded none. With i = 3 and g = 1 the text is "Partition gauche
// placée en position 3". Without a current hive the result is empty too.
QString InfoPartition(std::uint8_t i, std::uint8_t g)
{
    if (!RucheCourante || i > 15)
        return QString();
    return QStringLiteral("Partition ") + (g != 0 ? QStringLiteral("gauche ") : QStringLiteral("droite "))
           + (i == 0 ? QStringLiteral("enlevée") : QStringLiteral("placée en position ") + QString::number(i));
}

namespace {

// Frames per body as the readers take them (10 when unset), without storing anything.
int cadresParCorps(const TFigure &F)
{
    const int c = F.PropRuche[ppCadresCorps];
    return (c == 0 || c > 12) ? 10 : c;
}

QString pluriel(int n) { return n >= 2 ? QStringLiteral("s") : QString(); }

// The supers on the hive: names laid with "+" in the history and never taken off with "-".
QString haussesPosees(const QString &histo)
{
    QString r;
    // Histories stored with quoted names read as the bare ones.
    QString sans = histo;
    sans.remove(QLatin1Char('"'));
    for (QString l : SplitLines(sans)) {
        const qsizetype p = l.indexOf(QLatin1Char('+'));
        if (p < 0)
            continue;
        // A half super's name follows its mark "*".
        const bool haussette = l.mid(p + 1).startsWith(QLatin1Char('*'));
        const QString nom = l.mid(p + (haussette ? 2 : 1)).trimmed().section(QLatin1Char(' '), 0, 0);
        // The removal is looked for with the same mark as the laying, so taking off a full super
        // "-A2" does not remove the half super "*A2" from the list.
        const QString depose = (haussette ? QStringLiteral("-*") : QStringLiteral("-")) + nom;
        if (!nom.isEmpty() && !sans.contains(depose))
            r += nom + QLatin1Char(',');
    }
    return r;
}

// Gives an empty text unless the figure is of type 'R' with a model from 1 to 30; InfoRuche relies
// on that to avoid starting with a blank line.
QString ligneEquipement(const TFigure &F)
{
    QString r;
    const int modele = F.PropRuche[ppModele];
    if (F.cTyp == 'R' && modele >= 1 && modele <= 30) {
        r = QStringLiteral("Ruche ") + ModelesRuches().value(modele);
        const int corps = F.getP4(ppCorps, 0);
        if (corps >= 1 && corps <= 8)
            r += QStringLiteral(", ") + QString::number(corps) + QStringLiteral(" corps");
        const int cadres = F.PropRuche[ppCadresCorps];
        // 255 means the count is not known and is left out. The stored value is used here, without
        // the fallback to 10 of cadresParCorps.
        if (cadres < 255)
            r += QStringLiteral(", ") + QString::number(cadres) + QStringLiteral(" cadre") + pluriel(cadres) + QLatin1Char(' ');
        const int pg = F.PropRuche[ppPartitionG], pd = F.PropRuche[ppPartitionD];
        if (pg != 0 || pd != 0) {
            QStringList pos;
            if (pg != 0)
                pos << QString::number(pg);
            if (pd != 0)
                pos << QString::number(pd);
            r += QStringLiteral(", partition en position ") + pos.join(QStringLiteral(" et "));
        }
        const int hausses = F.getP4(ppHausses, 0);
        if (hausses >= 1 && hausses <= 14) {
            r += QStringLiteral(", ") + QString::number(hausses) + QStringLiteral(" hausse") + pluriel(hausses) + QLatin1Char(' ');
            if (!F.Hausses.isEmpty()) {
                r += QStringLiteral(": \"") + haussesPosees(F.Hausses);
                // haussesPosees ends each name with a comma; the last one is overwritten to close
                // the quotation, so "A1,A2," ends as "A1,A2" inside the quotes.
                r[r.size() - 1] = QLatin1Char('"');
            }
        }
        static const char *nourrisseurs[] = {"", "N.C", "NCC", "N.E"};
        const int nour = F.PropRuche[ppNourrisseur];
        // The range test keeps the index within the four entries of the table; other values yield
        // no feeder code.
        const QString codeNour = (nour >= 1 && nour <= 3) ? QString::fromLatin1(nourrisseurs[nour]) : QString();
        const int grilles = F.getP4(ppGrilles, 0);
        if (grilles > 0) {
            r += QStringLiteral(" avec ") + QString::number(grilles) + QStringLiteral(" GAR");
            if (!codeNour.isEmpty())
                r += QStringLiteral(" et ") + codeNour;
        } else if (!codeNour.isEmpty()) {
            r += QStringLiteral(" avec ") + codeNour;
        }
    }
    return r;
}

// The result starts with its own space so that it can follow a phrase directly. An empty AgeText
// is worded as today; modes other than 1 and 2 add nothing.
QString agePart(const TVisData &v, std::uint8_t ageOp)
{
    switch (ageOp) {
    case 1: {
        const QString a = AgeText(false, PackedToDate(v.dw[dwDate]));
        return a.isEmpty() ? QStringLiteral(" aujourd'hui") : QStringLiteral(" il y a ") + a;
    }
    case 2:
        return QStringLiteral(" le ") + PackedDateToText(v.dw[dwDate], 4);
    default:
        return QString();
    }
}

} // namespace

// Every piece added is closed by nl, a single character, so that one chop at the end removes the
// last separator. A new piece must end the same way, or the chop would eat a character of its
// text.
QString InfoRuche(const TFigure &F, std::uint8_t ageOp, const TFigure *Rne, QChar nl)
{
    QString r = ligneEquipement(F);
    if (Rne) {
        // The comma separator selects the short layout, which keeps the queen on one line.
        const QString reine = InfoReine(*Rne, QStringLiteral(","));
        if (!reine.isEmpty())
            r += (r.isEmpty() ? QString() : QString(nl)) + reine;
    }
    if (!r.isEmpty())
        r += nl;

    // Each kind once, from the newest visit that records it.
    bool partitions = false, couvain = false, provisions = false, occupes = false, poids = false, miel = false;
    // Walking backwards makes the first recorded value the newest. Its flag then blocks older
    // visits, even when the value itself prints nothing.
    for (auto it = F.Visits.Items.rbegin(); it != F.Visits.Items.rend(); ++it) {
        const TVisData &v = *it;
        const QString age = agePart(v, ageOp) + nl;
        // One recorded side is enough to settle both: the other side's 255 gives an empty text and
        // is skipped, and older visits are not searched for it.
        if (!partitions && (v.db[dbGauche] != 255 || v.db[dbDroit] != 255)) {
            partitions = true;
            // one line a partition
            for (const QString &t : {InfoPartition(v.db[dbGauche], 1), InfoPartition(v.db[dbDroit], 0)})
                if (!t.isEmpty())
                    r += t + age;
        }
        if (!couvain && v.db[dbCCvus] != 255) {
            couvain = true;
            const int n = v.db[dbCCvus];
            // A recorded zero prints no line yet still hides older counts: 0 today after 5 last
            // month shows nothing. The provisions below follow the same rule.
            if (n != 0)
                r += QString::number(n) + QStringLiteral(" cadre") + pluriel(n) + QStringLiteral(" de couvain vu") + pluriel(n)
                     + QLatin1Char(' ') + age;
        }
        if (!provisions && v.db[dbCPvus] != 255) {
            provisions = true;
            const int n = v.db[dbCPvus];
            if (n != 0)
                r += QString::number(n) + QStringLiteral(" cadre") + pluriel(n) + QStringLiteral(" de provisions vu")
                     + pluriel(n) + QLatin1Char(' ') + age;
        }
        if (!occupes && v.db[dbCadresOccupes] != 255) {
            occupes = true;
            const int n = v.db[dbCadresOccupes];
            // Unlike the two counts above, zero is printed here ("0 cadre occupé"); a count over
            // 25 is dropped but still ends the search.
            if (n <= 25)
                r += QString::number(n) + QStringLiteral(" cadre") + pluriel(n) + QStringLiteral(" occupé") + pluriel(n) + age;
        }
        if (!poids && v.dw[dwPoids] >= 1 && v.dw[dwPoids] <= 0xFFFE) {
            poids = true;
            r += QStringLiteral("Pesée") + QStringLiteral(": ") + DecimToStr(v.dw[dwPoids]) + QStringLiteral(" kg") + age;
        }
        if (!miel && v.dw[dwRecMiel] != 0) {
            miel = true;
            r += DecimToStr(v.dw[dwRecMiel]) + QStringLiteral(" kg de miel récolté") + age;
        }
    }

    // The hive's own rearing start (queen word 5).
    const PackedDate elevage = F.Reine[5];
    if (elevage != 0 && IsValidPackedDate(elevage))
        r += QStringLiteral("Elevage de reines (transfert de larves) à patir du ") + PackedDateToText(elevage, 0) + nl;

    // The placeholder's final space stands in for the separator that the chop below removes. When
    // a queen record was passed, an empty result stays empty.
    if (r.isEmpty() && !Rne)
        r = QStringLiteral(";Aucune donnée ");
    r.chop(1);
    return r;
}

// Display selects the kind of label. A case that finds no usable data leaves Montre untouched, as
// does an unknown Display.
TEtiquette EtiquetteRuche(const TFigure &F, std::uint8_t Display)
{
    TEtiquette e;
    const auto &items = F.Visits.Items;
    switch (Display) {
    case 1: {
        const PackedDate ne = F.Reine[0] & 0x7FFF;
        if (ne == 0 || !IsValidPackedDate(ne))
            break;
        const int fil = F.Reine[6] & 7;
        // Codes 1 to 6 print as F0 to F5, one less than the code, in step with ListeFiliations.
        const bool avecFil = fil >= 1 && fil <= 6;
        e.Texte = AgeShortText(ne, avecFil);
        if (avecFil)
            e.Texte += QStringLiteral(" F") + QString::number(fil - 1);
        // The low nine bits hold month * 32 + day, so the shift leaves the year field, at most 63
        // after the mask.
        e.Fond = CouleurAnnee(static_cast<quint8>(ne >> 9));
        e.Couleur = ContrastTextColor(e.Fond);
        e.Montre = true;
        break;
    }
    case 2:
        if (items.empty())
            break;
        e.Texte = PackedDateToText(items.back().dw[dwDate], 4);
        e.Fond = 0x008000;
        e.Couleur = 0xFFFFFF;
        e.Montre = true;
        break;
    case 3:
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const std::uint16_t w = it->dw[dwPoids];
            const int kg = w & 0xFF;
            // The low byte must be between 1 and 99 for a weighing to be usable; otherwise the
            // search goes on to an older visit.
            if (w == 0 || kg < 1 || kg > 99)
                continue;
            // The first decimal of the weighing is shown (not always ",0").
            const int facteur = (Reglages.cbGraph & 1) ? 2 : 1;
            // The value is held in tenths, and bit 0 of cbGraph doubles it. The small addition
            // keeps a product just under a whole number from losing a tenth when truncated. A
            // weighing of 32.4 gives 324 and "32,4 kg", or 648 and "64,8 kg" when doubled.
            const int dixiemes = int(DecimToFloat(w) * 10.0f + 0.0001f) * facteur;
            e.Texte = QString::number(dixiemes / 10) + QLatin1Char(',') + QString::number(dixiemes % 10) + QStringLiteral(" kg");
            e.Fond = 0x000000;
            if (F.cTyp != 'R')
                e.Couleur = 0xFFFFFF;
            else if (dixiemes / 10 < Reglages.PoidsMin)
                e.Couleur = 0x8080FF;
            else if (dixiemes / 10 < Reglages.PoidsSuf)
                e.Couleur = 0x88C4FF;
            else
                e.Couleur = 0x00FF00;
            e.Montre = true;
            // Leaves the loop only, so the newest usable weighing is the one shown.
            break;
        }
        break;
    case 4:
        e.Texte = F.Visits.RecolteMiel();
        e.Fond = 0x88C4FF;
        e.Couleur = ContrastTextColor(e.Fond);
        e.Montre = !e.Texte.isEmpty();
        break;
    case 5:
        e.Texte = F.OldNames;
        e.Fond = 0xFFFFFF;
        e.Couleur = 0x800000;
        e.Montre = !e.Texte.isEmpty();
        break;
    case 6: {
        const int pd = F.PropRuche[ppPartitionD];
        // Counts the frame places between the partitions. With the right one at 9 and the left one
        // at 2 there are 8 - 2 = 6; without a right partition the body's frame count is the upper
        // limit, so a hive with nothing set gives 10. A result outside 1 to 25 shows as "?".
        const int n = (pd != 0 ? pd - 1 : cadresParCorps(F)) - F.PropRuche[ppPartitionG];
        e.Texte = (n >= 1 && n <= 25) ? QString::number(n) : QStringLiteral("?");
        e.Fond = 0xFF0000;
        e.Couleur = 0x00FFFF;
        e.Montre = true;
        break;
    }
    default:
        break;
    }
    return e;
}
