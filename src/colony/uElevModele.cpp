/*
 * Works out a queen-rearing cycle from its transfer date and an incubation length: day stages and
 * tasks, progress against a date, options, calendar lines and the visit token. The cycle is held
 * in the hive's Reine words, word 5 for the transfer date and word 6 for the options, with one
 * PropRuche byte telling whether the queen was kept. ValideElevage writes these and ArreteElevage
 * relies on that byte, so the two must agree on it. IntegreElevage records the cycle in the visits
 * and leaves the Reine words alone. RendCalendrier passes a model text through the marker and
 * abbreviation steps before cutting it into styled lines.
 */
#include "uElevModele.h"

#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"
#include "uReglages.h"
#include "uTraceur.h"
#include "uVisiStack.h"

#include <array>

namespace {

// Word 6 holds the options in bits the queen does not use, under a marker (high nibble):
// incubator bit 5, objective bits 6-7.
constexpr std::uint16_t MarqueOptions = 0xA000;
// The whole nibble is compared, so a word 6 starting with 0xB, for instance, does not count as
// marked.
constexpr std::uint16_t MasqueMarque = 0xF000;
// Bits 5 to 7, that is 0x20 for the incubator and 0xC0 for the objective. EcritOptions clears them
// together with the marker before setting new values.
constexpr std::uint16_t BitsOptions = 0x00E0;
// Earlier builds kept them in word 11 under the same marker: incubator bit 0, objective bits 1-2.
constexpr int JoursEnCours = 16;

bool lettreOuChiffre(QChar c) { return c.isLetterOrNumber(); }

// Replaces the whole-word occurrences of mot in t.
void remplaceMot(QString &t, const QString &mot, const QString &par)
{
    // The search is case-sensitive, and a letter or digit on either side blocks the replacement:
    // "RV" changes in "2 RV," but not in "RVs".
    qsizetype p = 0;
    while ((p = t.indexOf(mot, p)) >= 0) {
        const qsizetype fin = p + mot.size();
        const bool debutLibre = p == 0 || !lettreOuChiffre(t[p - 1]);
        const bool finLibre = fin >= t.size() || !lettreOuChiffre(t[fin]);
        if (debutLibre && finLibre) {
            t.replace(p, mot.size(), par);
            // Resuming after the inserted text keeps it from being searched again, so a
            // replacement that held mot could not loop for ever.
            p += par.size();
        } else {
            p = fin;
        }
    }
}

} // namespace

const QStringList &ObjectifsElevage()
{
    // The position in this list is the stored objective, so the order is part of the data format,
    // and the two bits kept in word 6 leave room for four entries. JetonElevage also recognises an
    // objective by its exact label, so a reworded label would no longer match in tokens already
    // saved.
    static const QStringList l = {QStringLiteral("Agrandir le rucher"), QStringLiteral("Remérer des colonies"),
                                  QStringLiteral("Agrandir et remérer"), QStringLiteral("A vendre")};
    return l;
}

QString RefusElevage(bool aRuche, int incub)
{
    // The missing hive is reported before a wrong duration, so one message comes back even when
    // both conditions fail.
    if (!aRuche)
        return QStringLiteral("Aucune ruche n'est sélectionnée pour l'élevage\r\rImpossible de continuer");
    if (incub < IncubMin || incub > IncubMax)
        return QStringLiteral("La durée d'incubation est incorrecte: ") + QString::number(incub) + QStringLiteral(" jour")
               + (incub >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral("\r") + QStringLiteral("Revoir les préférences")
               + QStringLiteral("\r\rImpossible de continuer");
    return QString();
}

int StadeDuJour(int jour, int incub)
{
    // Integer division rounds down: day 10 of a 12-day incubation gives 150 / 12 = 12, while on 15
    // days the stage equals the day. A zero or negative incub gives stage 0 instead of a division
    // by zero.
    return incub > 0 ? jour * 15 / incub : 0;
}

QString GetPhase(int jour, int incub)
{
    TraceStep("20100");
    const int s = StadeDuJour(jour, incub);
    if (s == 16)
        return QStringLiteral("Emergence : Naissance de la reine");
    // Both parts stay empty for a stage outside 1 to 16, such as day 0, and the result is then
    // just the fixed words around them.
    QString phase, detail;
    if (s == 1) {
        phase = QStringLiteral("embryonnaire");
        detail = QStringLiteral("Ponte de l'oeuf");
    } else if (s >= 2 && s <= 3) {
        phase = QStringLiteral("embryonnaire");
        detail = QStringLiteral("Incubation de l'oeuf");
    } else if (s >= 4 && s <= 8) {
        phase = QStringLiteral("larvaire");
        detail = QStringLiteral("Nourrissement des larves");
    } else if (s == 9) {
        phase = QStringLiteral("de prépupe (nymphose)");
        detail = QStringLiteral("Filage du cocon");
    } else if (s >= 10 && s <= 11) {
        phase = QStringLiteral("de prépupe (nymphose)");
        detail = QStringLiteral("Repos");
    } else if (s == 12) {
        phase = QStringLiteral("nymphal");
        detail = QStringLiteral("Transformation larve -> nymphe");
    } else if (s >= 13 && s <= 15) {
        phase = QStringLiteral("nymphal");
        detail = QStringLiteral("Nymphe");
    }
    return QStringLiteral("Stade ") + phase + QStringLiteral(" : ") + detail;
}

QString GetAFaire(int jour, int incub, bool incubateur)
{
    TraceStep("20101");
    // The task follows the scaled stage rather than the calendar day, so it moves with the
    // incubation length. The incubateur flag changes the text at stage 9 alone.
    const int s = StadeDuJour(jour, incub);
    QString t = QStringLiteral("\r");
    if (s == 3)
        t += QStringLiteral("Insérer barette et cupules pour familiarisation");
    else if (s == 4)
        t += QStringLiteral("Transfert de larves");
    else if (s == 7)
        t += QStringLiteral("Récolte possible de C3J");
    else if (s == 8)
        t += QStringLiteral("Vérifier l'absence d'operculation,\rgarantie d'avoir greffé une larve de moins de 24h");
    else if (s == 9)
        t += QStringLiteral("Vérifier l'operculation\r")
             + (incubateur ? QStringLiteral("Placer la cellule en couveuse") : QStringLiteral("Poser éventuellement les cages (bigoudis)"));
    else if (s >= 10 && s <= 13)
        t += QStringLiteral("Cellule fragile, éviter tout déplacement");
    else if (s >= 14 && s <= 15)
        t += QStringLiteral("Les cellules sont mûres: \rRécolte C10J ou C11J possible");
    return t;
}

PackedDate DateDuJour(PackedDate transfert, int jour)
{
    PackedDate d = transfert;
    // Day 1 falls three days before the transfer and day 16 twelve days after it.
    AddDaysPacked(d, jour - 4);
    return d;
}

QString LibelleJour(PackedDate transfert, int jour)
{
    const int decalage = jour - 4;
    // A negative number brings its own minus sign, so the plus is added by hand; day 4 shows no
    // number at all.
    const QString j = decalage == 0 ? QString() : (decalage > 0 ? u'+' + QString::number(decalage) : QString::number(decalage));
    const PackedDate d = DateDuJour(transfert, jour);
    return u'J' + j + QStringLiteral(" : ") + WeekdayName(d, 2) + PackedDateToText(d, 1);
}

std::uint8_t GetActuel(const TFigure &f, PackedDate courante)
{
    TraceStep("20102");
    const PackedDate t = f.Reine[5];
    // An erased block ($FFFF) holds no date: no rearing rather than one to come.
    if (t == 0 || t == ElevageSansDate || !IsValidPackedDate(t))
        return 0;
    // Packed dates hold the year above the month above the day, so comparing them as integers
    // compares them in time.
    if (courante < t)
        return 1;
    PackedDate fin = t;
    AddDaysPacked(fin, JoursEnCours);
    // With a transfer on 1 June, the cycle is in progress up to and including 17 June and finished
    // from the 18th.
    return courante <= fin ? 2 : 3;
}

PackedDate retrouveDate(const TFigure &f)
{
    // The word comes back raw: it may be 0, ElevageSansDate or an erased block, which GetActuel
    // filters out but this does not.
    return f.Reine[5];
}

QString TexteActuel(std::uint8_t actuel)
{
    static const std::array<const char *, 4> textes = {"Aucun élevage n'est planifié", "Elevage à venir", "Elevage en cours",
                                                       "Elevage terminé"};
    // The state is the index into the table, so the texts must keep the order of GetActuel's
    // results; a value above 3 gives an empty string.
    return actuel < textes.size() ? QString::fromUtf8(textes[actuel]) : QString();
}

TOptionsElevage LitOptions(const TFigure &f)
{
    TOptionsElevage o;
    const std::uint16_t w6 = f.Reine[6];
    const std::uint16_t w11 = f.Reine[11];
    // The marker in word 6 is tested first, so once EcritOptions has run, whatever word 11 still
    // holds is ignored. Example: 0xA060 reads as incubator on (0x20) and objective 1 (0x40 >> 6).
    if ((w6 & MasqueMarque) == MarqueOptions) {
        o.incubateur = (w6 & 0x20) != 0;
        o.objectif = (w6 >> 6) & 3;
    } else if ((w11 & MasqueMarque) == MarqueOptions) {
        o.incubateur = (w11 & 1) != 0;
        o.objectif = (w11 >> 1) & 3;
    } else {
        o.incubateur = (f.Reine[6] & 2) != 0;
        // This layout has a single objective bit, so it can yield only objective 0 or 1.
        o.objectif = (f.Reine[6] >> 2) & 1;
    }
    return o;
}

void EcritOptions(TFigure &f, const TOptionsElevage &o)
{
    // Bits 0 to 4 and 8 to 11 pass through unchanged. Word 6 at 0x0006, written with the incubator
    // and objective 2, becomes 0xA000 | 0x20 | 0x80 | 0x06 = 0xA0A6. An objective above 3 is cut
    // to its two low bits.
    const std::uint16_t reine = f.Reine[6] & ~(MasqueMarque | BitsOptions);
    f.Reine[6] = static_cast<std::uint16_t>(reine | MarqueOptions | (o.incubateur ? 0x20 : 0) | ((o.objectif & 3) << 6));
}

void ValideElevage(TFigure &f, PackedDate transfert, const TOptionsElevage &o, bool conserve)
{
    TraceStep("20103");
    f.Reine[5] = transfert;
    EcritOptions(f, o);
    if (!conserve)
        f.Reine[3] = etOrpheline;
    // ArreteElevage later reads this byte to decide whether the hive still has its queen, so it is
    // written in both cases and a 1 from an earlier cycle cannot linger.
    f.PropRuche[ppContourVert] = conserve ? 1 : 0;
}

void ArreteElevage(TFigure &f)
{
    TraceStep("20104");
    // Clearing the date is enough for GetActuel to report no rearing; the options stay in word 6.
    f.Reine[5] = 0;
    // A value of 1 means the queen was kept, so her state in word 3 is left as it is and just the
    // flag goes.
    if (f.PropRuche[ppContourVert] == 1)
        f.PropRuche[ppContourVert] = 0;
    else
        f.Reine[3] = etOrpheline;
}

QString NomModele(const TOptionsElevage &o)
{
    QString suffixe;
    // Objectives 2 and 3 leave the suffix empty and share "G.txt"; the incubator matters for
    // objective 1 alone.
    if (o.objectif == 0)
        suffixe = QStringLiteral("A");
    else if (o.objectif == 1)
        suffixe = o.incubateur ? QStringLiteral("RC") : QStringLiteral("R");
    return u'G' + suffixe + QStringLiteral(".txt");
}

QString RemplaceMarqueurs(const QString &texte, PackedDate transfert, int incub)
{
    QString t = texte;
    // The text is walked once per sign, so all "J-" markers are handled before the "J+" ones.
    for (const QChar signe : {QLatin1Char('-'), QLatin1Char('+')}) {
        const QString debut = u'J' + QString(signe);
        qsizetype p = 0;
        while ((p = t.indexOf(debut, p)) >= 0) {
            qsizetype q = p + 2;
            // At most two digits are read as the day number.
            while (q < t.size() && q < p + 4 && t[q].isDigit())
                ++q;
            // A "J-" or "J+" without a digit is ordinary text; stepping over it keeps the loop
            // moving.
            if (q == p + 2) {
                p += 2;
                continue;
            }
            int n = t.mid(p + 2, q - p - 2).toInt();
            if (signe == u'-')
                n = -n;
            // Offsets below incub shrink in proportion and later ones shift by the days saved.
            // With incub 12, J+10 becomes 120 / 15 = 8, J+12 becomes 12 + 12 - 15 = 9, and J-3
            // becomes -36 / 15 = -2, since the division truncates toward zero.
            if (incub < 15)
                n = n < incub ? n * incub / 15 : n + incub - 15;
            if (q < t.size())
                ++q; // the character after the marker, normally a blank
            PackedDate d = transfert;
            AddDaysPacked(d, n);
            // An unusable date ends the walk for this sign: this marker and the later ones of the
            // same sign stay as typed.
            if (!IsValidPackedDate(d))
                break;
            const QString date = WeekdayName(d, 2) + PackedDateToText(d, 2);
            t.replace(p, q - p, date);
            p += date.size();
        }
    }
    return t;
}

QString DevelopperAbreviations(const QString &texte)
{
    static const std::array<std::pair<const char *, const char *>, 8> abreviations = {{
        {"RV", "reines vierges"},
        {"5C", "5 cadres"},
        {"C1", "cadre(s) de couvain"},
        {"GR", "gelée royale"},
        {"GAR", "grille à reine"},
        {"CRs", "cellules royales"},
        {"EAs", "essaims artificiels"},
        {"RP", "reine en ponte"},
    }};
    QString t = texte;
    // None of the expansions contains another abbreviation of the table, so the order of the
    // entries does not affect the result.
    for (const auto &[mot, par] : abreviations)
        remplaceMot(t, QString::fromUtf8(mot), QString::fromUtf8(par));
    return t;
}

std::vector<TLigneCalendrier> RendCalendrier(const QString &modele, PackedDate transfert, int incub)
{
    TraceStep("20105");
    QString t = DevelopperAbreviations(RemplaceMarqueurs(modele, transfert, incub));
    // The pairs must go first; replacing the lone "\r" earlier would turn each "\r\n" into two
    // line breaks and add blank lines.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lignes = t.split(u'\n');
    // A final line break leaves an empty last piece, which is not a line of the calendar. An empty
    // model ends up with no lines for the same reason.
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    std::vector<TLigneCalendrier> out;
    for (const QString &l : lignes) {
        if (l.startsWith(u'*'))
            continue;
        TLigneCalendrier c;
        if (l.isEmpty()) {
            c.style = TLigneCalendrier::Vide;
            c.texte = QStringLiteral(" ");
        } else if (l.startsWith(u' ')) {
            c.style = TLigneCalendrier::Titre;
            c.texte = QStringLiteral("\t\t\t") + l;
        } else {
            c.texte = l;
            // Measured after markers and abbreviations are expanded, so it counts characters of
            // the text as shown. A line without a colon gives -1, raised to 0, and nothing is
            // bold.
            c.gras = std::max<qsizetype>(0, l.indexOf(u':'));
        }
        out.push_back(c);
    }
    return out;
}

QString JetonElevage(const QString &existant, std::uint16_t numero, PackedDate transfert, const TOptionsElevage &o)
{
    const QString incub = o.incubateur ? QStringLiteral("X") : QStringLiteral("_");
    const QString objectif = ObjectifsElevage().value(o.objectif);
    if (existant.trimmed().isEmpty())
        return QStringLiteral("0 ") + QString::number(numero) + u' ' + QString::number(transfert) + QStringLiteral(" _ _ _ ")
               + incub + u' ' + objectif;
    QStringList champs;
    for (int i = 1; i <= 8; ++i) {
        const QString c = ChampElevage(existant, i);
        // The underscore holds the place of an empty field; without it, joining on blanks would
        // shift the fields that follow.
        champs << (c.isEmpty() ? QStringLiteral("_") : c);
    }
    champs[2] = QString::number(transfert);
    champs[6] = incub;
    // The last field is overwritten only when it is a placeholder or one of the known objectives;
    // other text there is kept.
    if (champs[7] == u'_' || ObjectifsElevage().contains(champs[7]))
        champs[7] = objectif;
    return champs.join(u' ');
}

QString IntegreElevage(TOBox &box, TFigure &f, PackedDate transfert, const TOptionsElevage &o)
{
    TraceStep("20106");
    TVisite v;
    // AucunIndex means no visit on that date; the fresh one must be cleared and dated before the
    // token is set.
    const bool creee = f.Visits.vGet(transfert, v) == AucunIndex;
    if (creee) {
        v.Clear(true);
        v.VisData.dw[dwDate] = transfert;
    }
    const QString existant = v.GetToken(tkElevage);
    const std::uint16_t numero = static_cast<std::uint16_t>(box.getNumElev(transfert) + 1);
    v.SetToken(tkElevage, JetonElevage(existant, numero, transfert, o));
    // The token was set on the local visit, so nothing is recorded until vSet accepts it; an empty
    // result tells the caller it was refused.
    if (f.Visits.vSet(transfert, v) == TEcriture::Refusee)
        return QString();
    return creee ? QStringLiteral("créée") : QStringLiteral("complétée");
}

std::uint8_t THotePlanningElevage::EtatElevage(const TFigure &f)
{
    return GetActuel(f, DateCourante);
}

QString THotePlanningElevage::TacheElevage(std::uint8_t jour)
{
    const int incub = Reglages.DureeIncub >= IncubMin && Reglages.DureeIncub <= IncubMax ? Reglages.DureeIncub : IncubMax;
    // The incubator flag is fixed to false here, so stage 9 gives the cage advice whatever the
    // hive's own options say.
    return GetAFaire(jour, incub, false);
}
