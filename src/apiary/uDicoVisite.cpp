/*
 * Gives the meaning of stored visit codes: item texts by position, day counts, honey kinds,
 * rearing fields and frame plans. The constexpr arrays hold the texts, and liste wraps them in
 * TListeItems objects that keep only a pointer and a count. CorpsItem and JoursVarroa accept both
 * codes marked by bit 7 and older ones without it. Plan strings take another path: actOldFormat
 * rewrites the old form in place, and PlanValide tells whether a string holds anything.
 */
#include "uDicoVisite.h"

#include "uDiversOutils.h"

#include <algorithm>

QString TListeItems::Item(int index) const
{
    // A stored byte can be out of range, such as 255 for a value not written, so the index is
    // checked here and gives an empty text.
    return Contient(index) ? m_items[index].toString() : QString();
}

QStringList TListeItems::Items() const
{
    QStringList out;
    out.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        out.append(m_items[i].toString());
    return out;
}

namespace {
// The blanks inside and after some items are part of them: stored indexes point here.
constexpr QStringView kCCvus[] = {u"Aucun", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9",
                                  u"10", u"11", u"12", u"1/4", u"2 x 1/4", u"1/2", u"2 x 1/2",
                                  u"3 x 1/4", u"3 x 1/2"};
constexpr QStringView kCPvus[] = {u"Aucun", u"1", u"2", u"3", u"4", u"5", u"6",
                                  u"7", u"8", u"9", u"10", u"11", u"12"};
constexpr QStringView kNourSuc[] = {
    u"l de sirop léger (Ex. 1:1)", u"kg de candi", u"kg de fondant", u"kg de miel, pollen",
    u"kg de miel, levure de bière", u"kg de miel, farine de soja", u"l de sirop lourd (Ex. 5:3)",
    u"kg de sucre (sirop)", u"kg de sirop et candi protéiné", u"kg de pâte protéinée"};
constexpr QStringView kMedic[] = {
    u"ml liquide contenant acide formique, flash",
    u"ml liquide contenant acide formique, lent",
    u"g liquide contenant acide oxalique",
    u"g acide oxalique par sublimation",
    u"lanière(s) contenant amitraze",
    u"barquette(s) contenant thymol",
    u"mg chlorhydrate de tétracycline",
    u"mg  fumagilline",
    u"mg oxytétracycline",
    u"g soufre",
    u"g sulfothiazol",
    u"g terramycine",
    u"ml huile essentielle.  ",
    u"gouttes huile essentielle. ",
    u"ml Nozevit",
    u"ml Protofil",
    u"lanière(s) contenant flumétrine",
    u"lanière(s) contenant acide oxalique",
    u"tampon contenant acide oxalique",
    u"ml Varromed",
    u"mg AO en fumigation"};
constexpr QStringView kMaladie[] = {u"Acariose", u"Loque américaine", u"Loque européenne",
                                    u"Nosémose", u"Mal noir des forêts", u"Varroase"};
constexpr QStringView kTraitAction[] = {u"Traitement", u"Arret du traitement"};
constexpr QStringView kHausse[] = {u"1 ajoutée", u"1  retirée", u"2 retirées",
                                   u"3 retirées", u"4 retirées", u"Toutes retirées",
                                   u"2 ajoutées", u"3 ajoutées", u"1 remplacée"};
constexpr QStringView kHaus[] = {u"Hausse", u"Haussette"};
constexpr QStringView kGAR[] = {u"GAR ignorée", u"1 GAR ajoutée", u"1 GAR retirée",
                                u"Toutes GAR retirées"};
constexpr QStringView kCiel[] = {u"dégagé", u"voilé", u"couvert", u"pluvieux", u"neigeux"};
constexpr QStringView kVent[] = {u"nul ", u"léger", u"faible", u"modéré", u"fort", u"violent"};
constexpr QStringView kSol[] = {u"très sec", u"sec", u"humide", u"mouillé", u"verglassé",
                                u"enneigé"};
constexpr QStringView kDirVent[] = {u"", u"nord", u"sud", u"est", u"ouest"};
constexpr QStringView kMouv[] = {
    u"laissée en place", u"déplacée dans le rucher", u"tournée", u"enlevée du rucher",
    u"placée sur le camion", u"encavée", u"déchargée du camion", u"sortie de la cave",
    u"placée en quarantaine", u"dispersée", u"détruite"};
constexpr QStringView kPopu[] = {u"Pas d'abeilles", u"Abeilles rares", u"Peu d'abeilles",
                                 u"Normale", u"Beaucoup d'abeilles", u"Trop d'abeilles"};
constexpr QStringView kComport[] = {u"très calmes", u"calmes", u"excitées", u"agressives",
                                    u"très agressives", u"rentrent du pollen", u"font la barbe"};
constexpr QStringView kMortes[] = {u"sur planche d'envol", u"sur le fond de ruche",
                                   u"nombreuses devant la ruche"};
constexpr QStringView kGrilleEntree[] = {u"", u"placée", u"enlevée"};
constexpr QStringView kIsolation[] = {u"", u"renforcée", u"allégée"};
// Nine items fit bits 4..7 of db[30], which can hold 0 to 15. For example 0x25 is cause 2,
// "Famine", with insulation 1, "renforcée", and grid 1, "placée".
constexpr QStringView kMort[] = {u"", u"Cause inconnue", u"Famine", u"Trop peu d'abeilles",
                                 u"Maladie", u"Trop de neige", u"Trop de vent",
                                 u"Ruche ouverte", u"Vandalisme"};
constexpr QStringView kCouvBox[] = {
    u"Ponte fraiche vue",
    u"CR (cellules royales) vues",
    u"CR enlevées (cassées ou récupérées)",
    u"CR remérage, supersédure (peu nombreuses)",
    u"CR de sauveté (nombreuses, réparties)",
    u"CR d'essaimage (nombreuses, cotés et bas)",
    u"Aucun couvain",
    u"CR grignotée(s)"};
constexpr QStringView kRnTrait[] = {u"ignorée", u"encagée", u"isolée", u"absente"};
// Item n is bit n of a 16-bit word: "encagée" is item 8, hence bitRnEncagee = 0x100. Thirteen
// items leave three bits free.
constexpr QStringView kRnBox[] = {u"non trouvée", u"vue", u"marquée", u"numérotée",
                                  u"introduite", u"enlevée", u"remplacée", u"clipée",
                                  u"encagée", u"filtrée mais absente", u"ne pond plus",
                                  u"née (CR bien ouverte)", u"libérée"};
constexpr QStringView kTailleEN[] = {u"Tout petit", u"Petit", u"Moyen", u"Gros", u"Très gros",
                                     u"Enorme"};
constexpr QStringView kPrimSec[] = {u"primaire", u"secondaire"};
constexpr QStringView kProvEN[] = {u"certaine", u"supposée"};

// N is deduced from the array, so the count follows the texts. No text is copied: the array must
// outlive the list.
template <std::size_t N>
constexpr TListeItems liste(const QStringView (&items)[N])
{
    return TListeItems(items, int(N));
}
} // namespace

const TListeItems ItemsCCvus = liste(kCCvus);
const TListeItems ItemsCPvus = liste(kCPvus);
const TListeItems ItemsNourSuc = liste(kNourSuc);
const TListeItems ItemsMedic = liste(kMedic);
const TListeItems ItemsMaladie = liste(kMaladie);
const TListeItems ItemsTraitAction = liste(kTraitAction);
const TListeItems ItemsHausse = liste(kHausse);
const TListeItems ItemsHaus = liste(kHaus);
const TListeItems ItemsGAR = liste(kGAR);
const TListeItems ItemsCiel = liste(kCiel);
const TListeItems ItemsVent = liste(kVent);
const TListeItems ItemsSol = liste(kSol);
const TListeItems ItemsDirVent = liste(kDirVent);
const TListeItems ItemsMouv = liste(kMouv);
const TListeItems ItemsPopu = liste(kPopu);
const TListeItems ItemsComport = liste(kComport);
const TListeItems ItemsMortes = liste(kMortes);
const TListeItems ItemsGrilleEntree = liste(kGrilleEntree);
const TListeItems ItemsIsolation = liste(kIsolation);
const TListeItems ItemsMort = liste(kMort);
const TListeItems ItemsCouvBox = liste(kCouvBox);
const TListeItems ItemsRnTrait = liste(kRnTrait);
const TListeItems ItemsRnBox = liste(kRnBox);
const TListeItems ItemsTailleEN = liste(kTailleEN);
const TListeItems ItemsPrimSec = liste(kPrimSec);
const TListeItems ItemsProvEN = liste(kProvEN);

// Positions in kMedic, from 0: 1 is slow formic acid, 4 amitraze strips, 5 thymol trays, 16
// flumethrin strips, 17 and 18 oxalic acid strips and pads. An insertion before them would shift
// these numbers. Other values, -1 and 255 included, give false.
bool EstTraitementLent(int medic)
{
    switch (medic) {
    case 1: case 4: case 5: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

// Gives eight items in the order CorpsItem relies on: 0 is "1 corps ajouté", 3 "4 corps ajoutés",
// 4 "1 corps retiré", 7 "4 corps retirés".
QStringList ItemsCorps()
{
    QStringList out;
    for (QStringView verbe : {QStringView(u" corps ajouté"), QStringView(u" corps retiré")})
        for (int n = 1; n <= 4; ++n)
            out.append(QString::number(n) + verbe + (n >= 2 ? QStringLiteral("s") : QString()));
    return out;
}

int CorpsItem(std::uint8_t db15)
{
    // 255 also has bit 7 set, so it must be tested first, or it would come out as item 127.
    if (db15 == 255)
        return -1;
    if (db15 & bitCorpsCode)
        return db15 & 0x7F;
    // An old 1 gives item 4, "1 corps retiré", and other old values pass through unchanged. With
    // bit 7, 0x85 has already given item 5, "2 corps retirés".
    return db15 == 1 ? 4 : db15;
}

int JoursVarroa(std::uint8_t db28)
{
    // With bit 7 the low bits are the days themselves: 0x8A gives 10. Without it the byte is a
    // code for the switch, where an unlisted value such as 5 counts as 7 days.
    if (db28 & bitJoursVar)
        return db28 & 0x7F;
    switch (db28) {
    case 0: case 1: case 2: case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 15;
    case 7:
        return 30;
    case 8:
        return 61;
    default:
        return 7;
    }
}

QStringList ItemsMiels(const QString &autresMiels)
{
    // MielsIntegres ends with a comma, so the user's first kind becomes an item of its own, right
    // after "trèfle".
    const QString texte = MielsIntegres.toString() + autresMiels;
    QStringList out = texte.split(u',');
    // A closing comma starts no item, as a line list's final line break.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString ChampElevage(const QString &valeur, int n)
{
    if (n < 1)
        return QString();
    // Fields are blank-separated; commas belong to the values.
    if (n < 8)
        return ExtractField(static_cast<std::uint16_t>(n), valeur, efSansPonct);
    QString reste = ExtractField(8, valeur, efSansPonct | efReste);
    reste.chop(1); // the blank the picker appends
    return reste;
}

// An empty string gives false. A "-" counts as content, so a string of the old form goes through
// actOldFormat first.
bool PlanValide(const QString &a)
{
    for (QChar c : a)
        if (c != u' ' && c != u'+' && c != u'|')
            return true;
    return false;
}

// Works in two passes, then changes the separators: long segments are cut to one body or super
// each, then the first super is pushed to segment 9, as segments 1 to 8 are for bodies. Without a
// "-" the string is left untouched, so a second call does nothing.
bool actOldFormat(QString &a, const TFormePlan &forme)
{
    if (!a.contains(u'-'))
        return false;
    // A count outside 1..12 falls back to 10 or 9. This also keeps c at least 1 below, so each cut
    // moves pos forward and the loop ends.
    const auto cadres = [](int c, int defaut) { return c >= 1 && c <= 12 ? c : defaut; };
    const int parCorps = cadres(forme.CadresCorps, 10);
    const int parHausse = cadres(forme.CadresHausse, 9);

    // Over-long segments held the next body (or the supers) without a separator.
    qsizetype pos = 0;
    for (int seg = 1; pos < a.size(); ++seg) {
        const int c = seg <= 8 ? parCorps : parHausse;
        const qsizetype tiret = a.indexOf(u'-', pos);
        const qsizetype fin = tiret < 0 ? a.size() : tiret;
        if (fin - pos < c) {
            if (tiret < 0)
                break;
            pos = tiret + 1;
        } else {
            // With 10 frames, a first segment of 14 characters becomes 10, a "-", then 4; pos
            // moves past the new separator, so the rest is measured as the next segment.
            a.insert(pos + c, u'-');
            pos += c + 1;
        }
    }

    // The first super segment moves to segment 9.
    int seg = 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == u'-') {
            ++seg;
            continue;
        }
        // A hive always has its first body, whatever its count says.
        if (seg > std::max(forme.NbCorps, 1)) {
            // For one body, "abc-def" has its super in segment 2: 9 - 2 = 7 separators go in
            // before "def", which makes 8 in a row and puts it in segment 9.
            if (seg < 9)
                a.insert(i, QString(9 - seg, u'-'));
            break;
        }
        // Skip the rest of this segment.
        while (i + 1 < a.size() && a[i + 1] != u'-')
            ++i;
    }

    a.replace(u'-', u'+');
    // Trailing separators hold no frames; the first pass adds one after a last segment of exactly
    // c characters.
    while (a.endsWith(u'+'))
        a.chop(1);
    return true;
}
