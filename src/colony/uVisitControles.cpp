/*
 * Checks and suggestions for the entry of a hive visit: refusals of impossible equipment changes,
 * the mite verdict, the search for a slow treatment still running, and remarks on a weak or dead
 * colony. Hives and boxes are only read here; results go back as texts or small structures for the
 * caller to apply, and two helpers write into the TVisitInput they are given. The refusal
 * functions answer with an empty text when the action is allowed. SecuEvol and CausePopulation
 * open dialogs and wait for the user.
 */
#include "uVisitControles.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uNombresOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitSaisie.h"

#include <cmath>

namespace {
// Limits in mites per day: up to and including t1 is tolerable, above t2 is urgent, and from t3 on
// there is a risk of collapse. VerdictVarroa nests its tests, so t1 must stay the smallest.
struct TSeuils {
    double t1, t2, t3;
};

TSeuils seuilsDuMois(int mois)
{
    switch (mois) {
    case 2: case 10: return {1, 1.5, 3};
    case 3: case 9: return {1.5, 2, 4.5};
    case 4: return {3, 4.5, 9};
    case 5: return {3.5, 5, 10};
    case 6: return {5, 7.5, 15};
    case 7: return {10, 15, 30};
    case 8: return {20, 30, 60};
    // Serves November, December and January, as well as any number that is not a month.
    default: return {0.5, 1, 2};
    }
}

// The number of a typed text, -1 when it holds no number.
int nombreTape(const QString &s)
{
    const QString t = s.trimmed();
    if (t.isEmpty() || !AllDigits(t))
        return -1;
    return StrToIntSouple(t);
}

const QString kTitreChoix = QStringLiteral("Choisir la rubrique désirée");

// The cause chosen; a choice closed without a click is item 0, "Non" (no idea).
int reponse(const TChoix &c)
{
    return c.Clic ? c.Quoi : 0;
}
} // namespace

bool isOk8(int n)
{
    return n >= 1 && n <= 250;
}

QString getDoseTrait(std::uint16_t w)
{
    return DecimToStr(w);
}

// Items 4 to 7 stand for removing 1 to 4 bodies, and one body must always remain. Item 5 removes
// 2, so the hive needs at least 3. Other items are never refused.
QString RefusCorps(const TFigure &f, int item)
{
    TraceStep("2D120");
    if (item < 4 || item > 7)
        return QString();
    const int k = item - 3;
    if (f.getP4(ppCorps, 0) >= k + 1)
        return QString();
    return QStringLiteral("Impossible de retirer\r") + QString::number(k) + QStringLiteral(" corps à ") + f.NomR;
}

// Items 1 to 4 remove that many supers and need as many present, while items 5 and 8 need at least
// one. The haus argument affects only the wording of the message.
QString RefusHausse(const TFigure &f, int item, int haus)
{
    TraceStep("2D121");
    const int p = f.getP4(ppHausses, 1);
    QString verbe;
    if (item >= 1 && item <= 4 && p < item)
        verbe = QStringLiteral("retirer");
    else if (item == 5 && p == 0)
        verbe = QStringLiteral("retirer");
    else if (item == 8 && p == 0)
        verbe = QStringLiteral("remplacer");
    if (verbe.isEmpty())
        return QString();
    return QStringLiteral("Vous tentez de ") + verbe + QStringLiteral(" une\r") + ItemsHaus.Item(haus == 1 ? 1 : 0)
           + QStringLiteral(" qui n'existe pas...");
}

QString RefusGAR(const TFigure &f, int item)
{
    TraceStep("2D122");
    if ((item == 2 || item == 3) && f.getP4(ppGrilles, 1) == 0)
        return QStringLiteral("Vous tentez de retirer une\rgrille à reine qui n'existe pas...");
    return QString();
}

// True means the action must be dropped. The question is put only in mode 'm' for a visit that is
// not the most recent, and any answer other than yes counts as a refusal.
bool SecuEvol(char mode, bool plusRecente, const QString &ruche, const QString &s)
{
    TraceStep("2D123");
    if (mode != 'm' || plusRecente)
        return false;
    return InfoBox(QStringLiteral("Cette action risque de perturber l'historique des ") + s + QStringLiteral(" de \"")
                       + ruche + QStringLiteral("\".\r") + QStringLiteral("Il faudra peut-être rectifier le nombre de ")
                       + s + QStringLiteral(" dans les propriétés de \"") + ruche + QStringLiteral("\".\r\r")
                       + QStringLiteral("Continuer quand-même ?"),
                   ibOuiNon)
           != mrOui;
}

// Clears brood bits that exclude each other and reports through change whether anything was
// altered. Bit 0x40 drives out 0x01, and 0x04 drives out 0x02. For example 0x3B becomes 0x23.
std::uint8_t RegleCouvain(std::uint8_t v, bool &change)
{
    TraceStep("2D124");
    std::uint8_t r = v;
    if (r & 0x40)
        r &= ~0x01;
    if (r & 0x04)
        r &= ~0x02;
    const int genres = ((r >> 3) & 1) + ((r >> 4) & 1) + ((r >> 5) & 1);
    if (genres >= 2) {
        // At most one of 0x08, 0x10 and 0x20 may stay, the highest winning. Without 0x20, two set
        // bits can only be 0x08 and 0x10, so 0x10 is kept. The mask retains bits 0, 1, 2 and 6, so
        // bit 7 is cleared here too.
        const std::uint8_t haut = (r & 0x20) ? 0x20 : 0x10;
        r = static_cast<std::uint8_t>((r & 0x47) | haut);
    }
    change = r != v;
    return r;
}

// Divides the count by the days and compares the rate with the month's limits. 45 mites in 10 days
// make 4.5 a day: tolerable in June, to be treated in May, a risk of collapse in March.
TVerdictVarroa VerdictVarroa(const QString &compte, const QString &jours, int mois, bool suiteTraitement,
                             char mode, bool chevauche)
{
    TraceStep("2D125");
    TVerdictVarroa v;
    // Without chevauche the days count as 0, so the next test returns the verdict unfilled; that
    // test also prevents a division by zero. A count of 0 is valid, but a blank one is not.
    const int d = chevauche ? nombreTape(jours) : 0;
    const int n = nombreTape(compte);
    if (d <= 0 || n < 0)
        return v;
    const double r = double(n) / d;
    v.Montre = true;
    v.Texte = (r < 5 ? FloatToStrFixe(r, 2) : QString::number(std::lround(r))) + QStringLiteral(" varroa(s) par jour\r");
    // After a treatment the rate is shown without a judgement, and the colours and height keep
    // their initial values.
    if (suiteTraitement) {
        v.Texte.prepend(u'\r');
        return v;
    }
    const TSeuils s = seuilsDuMois(mois);
    v.CouleurParent = false;
    if (r <= s.t1) {
        v.Hauteur = 35;
        v.Texte += QStringLiteral("Infestation tolérable");
        v.Couleur = 0x00FF00;
    } else {
        v.Hauteur = 55;
        v.Texte += QStringLiteral("Trop de varroas\rIl ") + (mode == 'm' ? QStringLiteral("a fallu") : QStringLiteral("faut"))
                   + QStringLiteral(" traiter");
        v.Couleur = 0x00FFFF;
        if (r > s.t2) {
            v.Texte += QStringLiteral(" d'urgence");
            v.Couleur = 0x88C4FF;
        }
        if (r >= s.t3) {
            v.Hauteur = 69;
            v.Texte += QStringLiteral("\rRisque d'effondrement");
            v.Couleur = 0x8080FF;
        }
    }
    // Comes last because the text colour depends on the final background.
    v.CouleurTexte = ContrastTextColor(v.Couleur);
    return v;
}

// Walks back from the last visit to the nearest one with a dated slow treatment, and that visit
// alone decides: if it carries the stop bit, nothing is reported, even when older treatments
// exist. Index is a position in Visits.Items, so it holds only while that list is unchanged.
TFinTraitement ChercheFinTraitement(const TFigure &f)
{
    TraceStep("2D126");
    TFinTraitement t;
    for (int i = int(f.Visits.Items.size()) - 1; i >= 0; --i) {
        const TVisData &v = f.Visits.Items[i];
        const std::uint8_t maladie = v.db[dbMaladie];
        if (maladie == 255 || !EstTraitementLent(v.db[dbMedic] & 0x7F) || !IsValidPackedDate(v.dw[dwDate]))
            continue;
        if (BitDonne(maladie, bitArretTraitement))
            return t;
        t.Trouve = true;
        t.Index = i;
        // The top bit is masked off so that the plain item number remains for the lists and the
        // entry.
        t.Maladie = maladie & 0x7F;
        t.Medic = v.db[dbMedic] & 0x7F;
        t.Dose = v.dw[dwDoseTrait];
        t.Texte = QStringLiteral("Traitement lent ") + ItemsMaladie.Item(t.Maladie) + QStringLiteral(" trouvé le ")
                  + PackedDateToText(v.dw[dwDate], 0);
        t.Decolorer = f.idRempliss == 4;
        if (t.Decolorer)
            t.Texte += QStringLiteral("\r\r") + QStringLiteral("Décolorer l'encadrement de ") + f.NomR
                       + QStringLiteral(" maintenant ?");
        return t;
    }
    return t;
}

void AppliqueFinTraitement(const TFinTraitement &t, TVisitInput &in)
{
    if (!t.Trouve)
        return;
    in.Maladie = t.Maladie;
    in.Medic = t.Medic;
    in.DoseTrait = getDoseTrait(t.Dose);
}

// The percentage is cut, not rounded: 2 accepted out of 3 gives 66. Blank or non-numeric entries,
// and zero grafts, give an empty text.
QString RendementElevage(const QString &greffees, const QString &acceptees)
{
    const int g = nombreTape(greffees);
    const int a = nombreTape(acceptees);
    if (g <= 0 || a < 0)
        return QString();
    return QStringLiteral("( ") + QString::number(a * 100 / g) + QStringLiteral("% )");
}

QString NumeroElevage(const TOBox &box, PackedDate Dat, char mode)
{
    return u'#' + QString::number(box.getNumElev(Dat) + (mode == 'e' ? 1 : 0));
}

// Population 0 asks about dead bees, 1 and 2 ask for the cause of the anomaly, and other values
// return an empty result without a dialog.
TCausePopulation CausePopulation(int popu)
{
    TraceStep("2D127");
    TCausePopulation c;
    if (popu == 0) {
        const std::uint8_t mortes = InfoBox(QStringLiteral("Abeilles mortes trouvées ?"), ibOuiNon);
        if (mortes == mrOui) {
            c.Remarque = QStringLiteral("Colonie morte : ");
            const int q = reponse(Choisir(QStringLiteral("\r\rAvez-vous une idée de la cause\r\rde cette mortalité ?"),
                                          QStringLiteral("Non|Plus de nourriture|Mycose|Loque américaine|Loque Européenne|Intoxication|Autre|"),
                                          false, kTitreChoix));
            // Indexed by the position of the answer in the list above, so both must keep the same
            // order. Answer 0 adds nothing after the prefix, and 6 leaves the cause to the user.
            static const char *const causes[] = {"", "Famine", "Mycose", "Loque américaine", "Loque européenne",
                                                 "Intoxication"};
            if (q >= 1 && q <= 5)
                c.Remarque += QString::fromUtf8(causes[q]);
            else if (q == 6)
                InfoBox(QStringLiteral("Indiquer la cause dans les remarques"));
            c.MontrerMortes = true;
        } else if (mortes == mrNon) {
            c.Remarque = QStringLiteral("Désertion");
        }
    } else if (popu == 1 || popu == 2) {
        const int q = reponse(Choisir(QStringLiteral("\r\rAvez-vous une idée de la cause\r\rde cette anomalie de population ?"),
                                      QStringLiteral("Non|Reine absente|Reine déficiente|Une mycose|Trop de varroas|Loque américaine|"
                                                     "Loque Européenne|Intoxication|Autre|"),
                                      false, kTitreChoix));
        // Same pairing by position. The first two entries are blank because "Non" adds no remark
        // and an absent queen sets OuvrirReine instead.
        static const char *const causes[] = {"", "", "Reine déficiente", "Mycose constatée", "Varroase à traiter",
                                             "Loque américaine; Prévenir les services sanitaires",
                                             "Loque européenne; Prévenir les services sanitaires", "Intoxication ..."};
        if (q == 1)
            c.OuvrirReine = true;
        else if (q >= 2 && q <= 7)
            c.Remarque = QString::fromUtf8(causes[q]);
        else if (q == 8)
            InfoBox(QStringLiteral("Indiquer la cause dans les remarques"));
    }
    return c;
}

void AjouteRemarque(TVisitInput &in, const QString &ligne)
{
    if (ligne.isEmpty())
        return;
    // Example text is discarded before the first real line, otherwise it would become part of the
    // remark. An empty line has already returned, leaving the example in place.
    if (in.RemarqueExemple) {
        in.Remarque.clear();
        in.RemarqueExemple = false;
    }
    // The break goes in only when the text lacks one at its end, so no blank line appears: "A"
    // then "B" gives "A\r\nB".
    if (!in.Remarque.isEmpty() && !in.Remarque.endsWith(QStringLiteral("\r\n")))
        in.Remarque += QStringLiteral("\r\n");
    in.Remarque += ligne;
}
