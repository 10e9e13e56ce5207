/*
 * Moves a hive's queen between its stored words and the form that edits it. OuvreReine reads the
 * hive into a TSaisieReine; ValideReine checks the edited values against the rules of the chosen
 * state and builds new words in a copy; AppliqueReine writes that copy to the hive, and only if it
 * was accepted. Around this path are the lookup of a queen's number in a text index, the search of
 * past visits for missing data, the sale and erasure of a queen, and the captions and colours of
 * the window. The birth year, the state and the colour are linked: for a queen of known birth, the
 * state word holds the colour.
 */
#include "uReineModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uReglages.h"
#include "uNombresOutils.h"
#include "uRacesReine.h"
#include "uRucheTextes.h"
#include "uTraceur.h"
#include "uVisiStack.h"

#include <algorithm>

namespace {

// Marks a word without a value: race, number or colour. In the race word it also means that the
// race is given by its text.
constexpr std::uint16_t Aucun = 0xFFFF;
// Word 6 is shared: bits 0 to 2 hold the filiation, bit 3 the virgin mark, bit 4 the early colour.
// Each is changed by masking, so the others survive.
constexpr std::uint16_t bitVierge = 0x08;
constexpr std::uint16_t bitAnticiper = 0x10;
// Queen observations of a visit (dw[1]).
constexpr std::uint16_t vuMarquee = 0x04, vuNumerotee = 0x08, vuIntroduite = 0x10, vuRemplacee = 0x40;
constexpr QChar Apostrophe = QChar(0x60); // splits comment and pedigree in attribRn

// Reduces an absent or impossible date to 0, so that callers have a single test for "no date".
PackedDate dateValide(PackedDate d) { return d != 0 && IsValidPackedDate(d) ? d : 0; }

// Both 0 and 65535 show as an empty box.
QString numeroMontre(std::uint16_t w) { return w >= 1 && w <= 65534 ? QString::number(w) : QString(); }

// A typed text never splits attribRn: its backquote becomes an apostrophe.
QString sansApostrophe(QString s) { return s.replace(Apostrophe, QLatin1Char('\'')); }

// The year is stored from bit 9 up, counted from 2000. Callers clear bit 15 or pass a checked
// date.
int anneeDe(PackedDate d) { return 2000 + (d >> 9); }

} // namespace

// The colour follows the year modulo 5: 2023 gives 3, or 4 when the next year's colour is used
// early. White forces 1, the value of years ending in 1 or 6. The result stays within 0 to 4,
// which OuvreReine relies on to recognise a queen.
std::uint16_t CouleurStockee(PackedDate naissance, bool anticiper, bool blanc)
{
    if (blanc)
        return 1;
    return static_cast<std::uint16_t>(((anticiper ? 1 : 0) + anneeDe(naissance)) % 5);
}

int IdCouleurPoint(PackedDate naissance, PackedDate marquage, bool anticiper, bool blanc)
{
    // 5 lies outside the colours 0 to 4: without both a birth and a marking date there is no
    // coloured dot.
    if (dateValide(naissance) == 0 || dateValide(marquage) == 0)
        return 5;
    return CouleurStockee(naissance, anticiper, blanc);
}

// Builds the race letter, then the year and the number: race 1, born in 2023, number "45" gives
// "B2345". The year has no leading zero, so 2005 gives "5". Without a valid birth date the number
// is left out as well; other races give no letter.
QString PedigreeDefaut(std::uint16_t race, PackedDate naissance, const QString &numero)
{
    QString p;
    if (race == 0 || race == 22)
        p = QStringLiteral("H");
    else if (race == 1)
        p = QStringLiteral("B");
    else if (race == 11)
        p = QStringLiteral("N");
    if (dateValide(naissance & 0x7FFF) != 0)
        p += QString::number(anneeDe(naissance & 0x7FFF) - 2000) + numero;
    return p;
}

// Accepts one capital letter followed by one to three digits, blanks around it ignored: "A1",
// "Z999" and "A007" (number 7) pass, "A0", "a1" and "A1234" do not.
std::optional<TSouche> LitSouche(const QString &a)
{
    const QString t = a.trimmed();
    if (t.size() < 2 || t.size() > 4 || t[0] < u'A' || t[0] > u'Z')
        return std::nullopt;
    for (int i = 1; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    const int n = t.mid(1).toInt();
    if (n < 1 || n > 999)
        return std::nullopt;
    return TSouche{t[0].unicode(), static_cast<std::uint16_t>(n)};
}

QString ErreurSouche(const QString &a)
{
    return u'"' + a + QStringLiteral("\" n'est pas un nom de ruche correct");
}

// The letter goes into word 9 as its character code and the number into word 10. A refused name
// leaves both untouched.
bool SetSoucheNum(Tr &reine, const QString &a)
{
    TraceStep("28100");
    const std::optional<TSouche> s = LitSouche(a);
    if (!s)
        return false;
    reine[9] = s->lettre;
    reine[10] = s->numero;
    return true;
}

// An empty text gives 0 while a typed "0" is refused, so nullopt strictly means a bad entry.
// ValideReine handles empty boxes before calling, and stores Aucun for them rather than this 0.
std::optional<std::uint16_t> GetNum(const QString &texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::uint16_t(0);
    const std::int32_t n = StrToIntSouple(t);
    if (n < 1 || n >= AucunNumeroReine)
        return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

QString ErreurNumero(const QString &texte)
{
    const QString debut = QStringLiteral("Numéro incorrect \"") + texte + QStringLiteral("\"\r\r");
    // 65535 is in the range the rule states, yet the block reads it as "no number": say why.
    if (StrToIntSouple(texte.trimmed()) == AucunNumeroReine)
        return debut + QStringLiteral("Le numéro 65535 est réservé :\ril signifie \"pas de numéro\"");
    return debut + QStringLiteral("Le numéro de la reine doit être un\r") + QStringLiteral("nombre entier compris entre 1 et 65535");
}

// Writes one line "number, tab, hive, tab, apiary" for findByNum. The names must hold no tab or
// line break, since a line that does not split into three fields is passed over there.
void AjouteNumeroReine(QString &index, std::uint16_t numero, const QString &ruche, const QString &rucher)
{
    index += QString::number(numero) + u'\t' + ruche + u'\t' + rucher + u'\n';
}

// Numbers are compared as text, after trimming the one searched for. An empty number finds
// nothing, and several hives may carry the same one.
std::vector<TNumeroReine> findByNum(const QString &index, const QString &sNum)
{
    std::vector<TNumeroReine> out;
    const QString n = sNum.trimmed();
    if (n.isEmpty())
        return out;
    for (const QString &l : index.split(u'\n', Qt::SkipEmptyParts))
        if (const QStringList c = l.split(u'\t'); c.size() == 3 && c[0] == n)
            out.push_back({c[1], c[2]});
    return out;
}

// An ancestor left empty, mother "12" and number "7" give "?-12-7"; a number equal to 0 also shows
// as "?".
QString SetAncLab(const QString &ancetre, const QString &mere, const QString &numero)
{
    const auto part = [](const QString &s) {
        const QString t = s.trimmed();
        return t.isEmpty() || StrToIntSouple(t) == 0 ? QStringLiteral("?") : t;
    };
    return part(ancetre) + u'-' + part(mere) + u'-' + part(numero);
}

// Fills the form without touching the hive: what is corrected here, such as a hatched cell, exists
// in the returned values until validated and applied.
TOuvertureReine OuvreReine(const TFigure &f, bool rnBlanc)
{
    TraceStep("28104");
    TOuvertureReine o;
    TSaisieReine &s = o.saisie;
    const Tr &r = f.Reine;
    const std::uint16_t etat = r[3];
    // 0 to 4 is the colour of a queen of known birth; 10 is what ValideReine stores for a queen
    // without a birth date. A state that matches no branch leaves the form's default.
    if (etat <= 4 || etat == 10) {
        s.etat = efAvecReine;
        s.vierge = (r[6] & bitVierge) != 0;
    } else if (etat == etCellule) {
        s.etat = efCellule;
    } else if (etat == etOrpheline || etat == 9) {
        s.etat = efOrpheline;
    } else if (etat == etBourdonneuse) {
        s.etat = efBourdonneuse;
    }
    // State 9 is a queenless colony with eggs; the form shows it as efOrpheline plus this flag.
    s.avecOeufs = etat == 9;

    const QStringList &races = ListeRaces();
    if (r[4] != 0 && r[4] < races.size()) {
        s.race = r[4];
        s.raceTexte = races[r[4]];
    } else if (r[4] == Aucun && !f.RaceReine.trimmed().isEmpty()) {
        // A race typed in the box is kept by its text.
        s.raceTexte = f.RaceReine;
    }
    // Three bits can hold up to 7: a value beyond the list falls back on item 0.
    s.filiation = (r[6] & 7) < ListeFiliations().size() ? (r[6] & 7) : 0;
    s.souche = GetSoucheName(f);
    s.numMere = numeroMontre(r[7]);
    s.numAncetre = numeroMontre(r[8]);
    s.numero = numeroMontre(r[2]);
    s.marquage = dateValide(r[1]);
    s.naissance = dateValide(r[0] & 0x7FFF);
    s.blanc = rnBlanc;
    if (s.naissance != 0) {
        // A royal cell whose expected birth has passed is shown as a virgin queen. A birth due
        // today still counts as a cell, since the comparison is strict.
        if (s.etat == efCellule && s.naissance < TodayPacked()) {
            o.message = QStringLiteral("Une Nouvelle reine est née le ") + PackedDateToText(s.naissance, 0)
                        + QStringLiteral("\r\r") + QStringLiteral("Elle est marquée \"vierge\"");
            s.etat = efAvecReine;
            s.vierge = true;
            // Tells the caller that the form now differs from what the hive stores.
            o.nonSauve = true;
        }
        s.anticiper = (r[6] & bitAnticiper) != 0;
    }
    if (!f.attribRn.trimmed().isEmpty())
        s.commentaire = f.attribRn.section(Apostrophe, 0, 0);
    // The pedigree is what follows the first backquote. Under three characters it is replaced by
    // one made from race, birth and number.
    s.pedigree = f.attribRn.contains(Apostrophe) ? f.attribRn.section(Apostrophe, 1) : QString();
    if (s.pedigree.size() < 3)
        s.pedigree = PedigreeDefaut(r[4], r[0], s.numero);
    return o;
}

// Works on copies of the hive's queen, texts included, and sets ok at the very end. A refusal may
// therefore leave v half filled: its words mean nothing unless ok is true. The number index serves
// the status text alone; a number used elsewhere does not block the validation.
TValidationReine ValideReine(const TFigure &f, const TSaisieReine &s, const QString &index)
{
    TraceStep("28101");
    TValidationReine v;
    v.reine = f.Reine;
    v.attribRn = f.attribRn;
    v.raceReine = f.RaceReine;
    Tr &r = v.reine;
    const PackedDate a = dateValide(s.naissance);
    const PackedDate b = dateValide(s.marquage);
    const auto refus = [&v](const QString &m) {
        v.erreur = m + QStringLiteral("\r\rImpossible de valider");
        return v;
    };
    // Race, filiation, mother hive, numbers, birth date and colour; False with the error set.
    const auto save01 = [&]() {
        r[4] = s.race >= 0 ? static_cast<std::uint16_t>(s.race) : Aucun;
        v.raceReine = s.raceTexte;
        // Clears the three filiation bits and sets the new ones, leaving the virgin and early
        // colour bits alone.
        r[6] = static_cast<std::uint16_t>((r[6] & ~7) | (s.filiation & 7));
        if (!s.souche.trimmed().isEmpty() && !SetSoucheNum(r, s.souche)) {
            v.erreur = ErreurSouche(s.souche);
            return false;
        }
        const auto numero = [&v](const QString &t, std::uint16_t &w) {
            if (t.trimmed().isEmpty()) {
                w = Aucun;
                return true;
            }
            const std::optional<std::uint16_t> n = GetNum(t);
            if (!n) {
                v.erreur = ErreurNumero(t);
                return false;
            }
            w = *n;
            return true;
        };
        if (!numero(s.numMere, r[7]) || !numero(s.numAncetre, r[8]))
            return false;
        if (a != 0) {
            // The early colour bit is changed only along with a birth date, as OuvreReine reads it
            // only then.
            r[0] = a;
            r[6] = static_cast<std::uint16_t>(s.anticiper ? (r[6] | bitAnticiper) : (r[6] & ~bitAnticiper));
            r[3] = CouleurStockee(a, s.anticiper, s.blanc);
        } else {
            r[0] = 0;
            r[3] = Aucun;
        }
        v.rnBlanc = s.blanc;
        v.changeRnBlanc = true;
        return true;
    };

    switch (s.etat) {
    case efAvecReine: {
        if (!save01())
            return v;
        // Checked only when both dates are known; marking on the day of birth is allowed.
        if (b != 0 && a != 0 && b < a)
            return refus(QStringLiteral("Marquage antérieur à la naissance"));
        // Replaces the Aucun left by save01: without a birth year there is no colour, yet a queen
        // is present.
        if (a == 0)
            r[3] = 10;
        r[6] = static_cast<std::uint16_t>(s.vierge ? (r[6] | bitVierge) : (r[6] & ~bitVierge));
        const QString n = s.numero.trimmed();
        if (n.isEmpty()) {
            // An emptied box erases the number, typed or not. A number that was not typed keeps
            // its stored word and is not looked up again.
            r[2] = Aucun;
        } else if (s.numeroTape) {
            // A namesake of another apiary is another hive: the number is elsewhere.
            const TOBox *box = f.Box();
            // The workshop is named by an empty text in the index, so a hive without a box or in
            // the workshop compares as "".
            const QString ici = !box || box->rrSorte == TSorte::Atelier ? QString() : box->Nom;
            const std::vector<TNumeroReine> porteurs = findByNum(index, n);
            // The hive's own entry must not count as another user, so a carrier differs either by
            // hive name or by apiary, the latter regardless of case.
            const auto ailleurs = std::find_if(porteurs.begin(), porteurs.end(), [&](const TNumeroReine &p) {
                return p.ruche != f.NomR || p.rucher.compare(ici, Qt::CaseInsensitive) != 0;
            });
            if (ailleurs != porteurs.end())
                v.statut = QStringLiteral("Le numéro ") + n + QStringLiteral(" est aussi utilisé pour la reine de ") + ailleurs->ruche
                           + QStringLiteral(" (") + (ailleurs->rucher.isEmpty() ? QStringLiteral("atelier") : ailleurs->rucher) + QStringLiteral(").");
            else
                v.statut = QStringLiteral("Le numéro ") + n + QStringLiteral(" n'est pas utilisé ailleurs");
            const std::optional<std::uint16_t> w = GetNum(n);
            if (!w) {
                v.erreur = ErreurNumero(n);
                return v;
            }
            r[2] = *w;
        }
        break;
    }
    case efCellule:
        // Tested before save01, so this refusal comes ahead of a wrong number or mother hive.
        if (b != 0)
            return refus(QStringLiteral("Une cellule royale ne peut être marquée"));
        if (!save01())
            return v;
        r[3] = etCellule;
        break;
    case efOrpheline:
        // With eggs, a birth date may be given for the queen to come, but no marking date; without
        // eggs, neither is accepted.
        if (s.avecOeufs) {
            if (b != 0)
                return refus(QStringLiteral("Date de marquage superflue"));
            r[3] = 9;
        } else {
            if (a != 0 || b != 0)
                return refus(QStringLiteral("Date(s) superflue(s)"));
            r[3] = etOrpheline;
        }
        break;
    case efBourdonneuse:
        if (a != 0 || b != 0)
            return refus(QStringLiteral("Date(s) superflue(s)"));
        r[3] = etBourdonneuse;
        break;
    default:
        break;
    }
    // Common to all states: the checked dates replace the stored ones, so an invalid date in the
    // form is stored as 0.
    r[0] = a;
    r[1] = b;
    // The comment and pedigree belong to a queen who is present; the other states keep the hive's
    // text as it was.
    if (s.etat == efAvecReine)
        v.attribRn = sansApostrophe(s.commentaire) + Apostrophe + sansApostrophe(s.pedigree);
    v.ok = true;
    return v;
}

// A refused validation changes nothing. The white marking choice is a general setting, not part of
// the hive, and is replaced only when the race and date checks of save01 went through.
bool AppliqueReine(TFigure &f, const TValidationReine &v)
{
    if (!v.ok)
        return false;
    f.Reine = v.reine;
    f.attribRn = v.attribRn;
    f.RaceReine = v.raceReine;
    if (v.changeRnBlanc)
        Reglages.RnBlanc = v.rnBlanc;
    return true;
}

// Walks back from the last visit and stops at the latest queen introduction or replacement. The
// findings are proposals: the hive is not changed, and message stays empty when there are none.
TTrouvailles ChercheHistorique(const TVisiStack &visites, const QString &ruche, bool numeroVide,
                               bool marquageValide, bool naissanceValide)
{
    TraceStep("28102");
    TTrouvailles t;
    for (int i = int(visites.Items.size()) - 1; i >= 0; --i) {
        const TVisData &v = visites.Items[i];
        const std::uint16_t bits = v.dw[1];
        const PackedDate d = v.dw[0];
        // Numbering a queen counts as marking her, so either observation supplies a marking date.
        if (bits & (vuMarquee | vuNumerotee))
            if (t.marquage == 0 || marquageValide)
                t.marquage = d;
        // The first number met is kept, being the most recent; 0 and Aucun are not numbers.
        if ((bits & vuNumerotee) && numeroVide && t.numero == 0 && v.dw[2] != 0 && v.dw[2] != Aucun)
            t.numero = v.dw[2];
        if (bits & (vuIntroduite | vuRemplacee)) {
            if (t.naissance == 0 && !naissanceValide) {
                PackedDate n = d;
                // The birth is estimated at 21 days before the queen was introduced or replaced:
                // 22 June gives 1 June.
                AddDaysPacked(n, -21);
                t.naissance = n;
            }
            // Visits before this one saw the queen that was replaced.
            break;
        }
    }
    if (t.naissance || t.marquage || t.numero) {
        t.message = QStringLiteral("L'historique de ") + ruche + QStringLiteral(" a permis de lui trouver:\r");
        if (t.naissance)
            t.message += QStringLiteral("\r - une date de naissance approximative");
        if (t.marquage)
            t.message += QStringLiteral("\r - une date de marquage");
        if (t.numero)
            t.message += QStringLiteral("\r - une numérotation");
    }
    return t;
}

// The line ends on "à", left open for what is to follow.
QString LigneVente(const QString &pedigree, const QString &ruche, PackedDate jour)
{
    return QStringLiteral("   Reine ") + pedigree + QStringLiteral(" issue de ") + ruche + QStringLiteral(" vendue le ")
           + PackedDateToText(jour, 4) + QStringLiteral(" à");
}

// The line is made before the queen is cleared, then handed to the host's memo and returned as
// well.
QString VendReine(TFigure &f, const QString &pedigree, PackedDate jour)
{
    TraceStep("28105");
    const QString ligne = LigneVente(pedigree, f.NomR, jour);
    f.clearReine();
    Hote().Memo(ligne, 9);
    return ligne;
}

void EffaceReine(TFigure &f)
{
    TraceStep("28103");
    // All words become Aucun, so the number boxes open empty afterwards.
    f.Reine.fill(Aucun);
    f.attribRn.clear();
    // Word 4 at $FFFF reads the race from its text: kept, the erased race would come back.
    f.RaceReine.clear();
}

// Derives the look of the window from the form's state, not from the stored word. The virgin mark
// matters only with a queen, the eggs only for efOrpheline, which then takes the colour of a royal
// cell. For a cell the date is an expected one, hence its other title.
TPresentationReine PresentationReine(int etat, bool vierge, bool avecOeufs, const QString &rucher,
                                     const QString &ruche)
{
    TPresentationReine p;
    const QString r = u'"' + rucher + QStringLiteral("\" - ");
    p.titreNaissance = QStringLiteral(" Date de naissance ");
    switch (etat) {
    case efAvecReine:
        p.couleur = vierge ? 0xC0C0C0 : 0xC0DCC0;
        p.caption = r + QStringLiteral("Reine de  ") + ruche;
        break;
    case efCellule:
        p.couleur = 0x88C4FF;
        p.caption = r + ruche + QStringLiteral(" : Pas encore de reine");
        p.titreNaissance = QStringLiteral(" Naissance prévue le ");
        break;
    case efOrpheline:
    case efBourdonneuse:
        p.couleur = etat == efBourdonneuse ? 0x0000FF : (avecOeufs ? 0x88C4FF : 0x8080FF);
        p.caption = r + ruche + QStringLiteral(" : Pas de reine");
        break;
    default:
        p.couleur = 0xF0F0F0;
        p.caption = rucher + QStringLiteral(" - Reine de ") + ruche;
        break;
    }
    return p;
}

// The birth date is passed on unchecked, so the caller must hold a valid one.
QString CaptionAge(const QString &rucher, const QString &ruche, PackedDate naissance)
{
    return u'"' + rucher + QStringLiteral("\" - Reine de ") + ruche + QStringLiteral(" agée de ")
           + AgeText(false, PackedToDate(naissance));
}
