/*
 * Records one simple action, such as a weighing or a feeding, in the visits of many hives at one
 * date. The text functions turn the action number into caption, unit, hint and proposed value, and
 * RaisonNonPrete names the first thing still missing. AppliqueAction checks every value before it
 * writes, then takes each hive's visit of the date, or a blank one, fills in the fields of the
 * action and stores it back. Loading and unloading are left to the callbacks in hotes. One
 * edition, opened at the first write, covers the whole run.
 */
#include "uActSimpleModele.h"

#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"
#include "uVisitHotes.h"

#include <QtCore/QRegularExpression>

#include <optional>

namespace {

constexpr int JoursMax = 127;          // the days share their byte with bit 7
constexpr int VarroasMax = 0x7FFF;     // bit 15 is the recent-treatment mark
constexpr int HaussesMax = 14;         // the hive refuses 15

bool estDecimal(const QString &t)
{
    // The comma is the decimal mark: "12", "12," and "12,345" pass, while "12.5", ",5" and "-3"
    // fail.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}(,[0-9]{0,3})?$"));
    return re.match(t).hasMatch();
}

bool estEntier(const QString &t)
{
    // Six digits at most keep toInt() from overflowing, so callers can compare the number with
    // their limit afterwards.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,6}$"));
    return re.match(t).hasMatch();
}

} // namespace

QString TitreAction(std::uint8_t q)
{
    // Indexed by the action number, so the order must follow TActionSimple.
    static const char *const t[] = {"Poids des ruches",        "Récolte de miel",
                                    "Ajouter un sirop léger",  "Ajouter un sirop lourd",
                                    "Ajouter du sucre candi",  "Traiter la varroise",
                                    "Nombre de varrois tombés sur lange", "Placer des hausses",
                                    "Charger sur le camion",   "Décharger du camion"};
    return q <= asDecharger ? QString::fromUtf8(t[q]) : QString();
}

QString UniteAction(std::uint8_t q)
{
    switch (q) {
    case asPoids:
    case asRecolte:
    case asCandi:
        return QStringLiteral(" en kg");
    case asSiropLeger:
    case asSiropLourd:
        return QStringLiteral(" en litres");
    default:
        return QString();
    }
}

QString ConseilAction(std::uint8_t q)
{
    const QString meme =
        QStringLiteral("Si même quantité pour plusieurs ruches, les sélectionner et n'entrer qu'une fois la valeur");
    const QString sel = QStringLiteral("Sélectionner les ruches ");
    switch (q) {
    case asPoids:
    case asSiropLeger:
    case asSiropLourd:
        return meme;
    case asRecolte:
        return QStringLiteral("Clic droit pour nombre de hausses. ") + meme;
    case asCandi:
        return sel + meme;
    case asTraitement:
        return sel + QStringLiteral("traitées. Préciser ensuite la méthode");
    case asComptage:
        return sel + QStringLiteral("testées");
    case asHausses:
        return sel + QStringLiteral("recevant une hausse");
    case asCharger:
        return sel + QStringLiteral("qui partent");
    case asDecharger:
        return sel + QStringLiteral("déchargées");
    default:
        return QString();
    }
}

QString ValeurProposee(std::uint8_t q, bool toutes)
{
    switch (q) {
    case asHausses:
        return QStringLiteral("+1 hausse");
    case asCharger:
        return QStringLiteral("à charger");
    case asDecharger:
        return toutes ? QStringLiteral("décharger") : QStringLiteral("Décharger");
    default:
        return QString();
    }
}

QString RaisonNonPrete(std::uint8_t q, bool uneValeur, PackedDate date, int produit, const QString &jours)
{
    // From asHausses on, a click is enough, because ValeurProposee supplies the text of the box;
    // the earlier actions need a typed value.
    if (!uneValeur)
        return q >= asHausses ? QStringLiteral("Cliquer la case des ruches concernées")
                              : QStringLiteral("Cliquer la case d'une ruche et taper sa valeur");
    if (!IsValidPackedDate(date))
        return QStringLiteral("Choisir la date (jour et mois)");
    if (q == asTraitement && produit < 0)
        return QStringLiteral("Choisir le produit de traitement");
    if (q == asComptage && jours.trimmed().isEmpty())
        return QStringLiteral("Indiquer la durée du test");
    return QString();
}

bool ActionPrete(std::uint8_t q, bool uneValeur, PackedDate date, int produit, const QString &jours)
{
    return RaisonNonPrete(q, uneValeur, date, produit, jours).isEmpty();
}

bool VerifieValeurs(const TParamsAction &p, const std::vector<TLigneAction> &lignes)
{
    TraceStep("00100");
    if (p.quoi == asComptage) {
        // The pattern is tested before toInt(), which gives 0 for unreadable text. "7" passes, "0"
        // and "128" are refused.
        const QString j = p.jours.trimmed();
        if (!estEntier(j) || j.toInt() < 1 || j.toInt() > JoursMax) {
            MsgHorsLimites(1, JoursMax);
            return false;
        }
    }
    // From asHausses on, the box text is never read as a number; it only marks the hive as chosen.
    if (p.quoi >= asHausses)
        return true;
    for (const TLigneAction &l : lignes) {
        const QString v = l.valeur.trimmed();
        if (v.isEmpty())
            continue;
        if (p.quoi == asComptage) {
            if (!estEntier(v) || v.toInt() > VarroasMax) {
                MsgHorsLimites(0, VarroasMax);
                return false;
            }
            continue;
        }
        if (!estDecimal(v)) {
            MsgHorsLimites(0, 254);
            return false;
        }
        // Only the part before the comma is range-checked: "12,5" hands over 12. estDecimal has
        // made sure that this part has digits.
        if (!Verif254(v.section(u',', 0, 0).toInt()))
            return false;
    }
    return true;
}

TBilanAction AppliqueAction(TOBox &box, const TParamsAction &p, const std::vector<TLigneAction> &lignes,
                            TEspaceVisite &espace, const THotesAction &hotes)
{
    TraceStep("00101");
    TBilanAction b;
    // All lines are checked before the loop, so a bad value in the last one cannot leave the
    // earlier hives already written.
    if (!VerifieValeurs(p, lignes)) {
        b.refus = true;
        return b;
    }
    // Opened before the first change: an action that changes nothing takes no step.
    std::optional<TEdition> edition;
    const auto avantEcriture = [&] {
        if (!edition)
            edition.emplace(espace.Edition(box, TChamp::Visites, nullptr));
    };
    bool demandeHausse = true;
    for (const TLigneAction &l : lignes) {
        const QString valeur = l.valeur.trimmed();
        if (valeur.isEmpty())
            continue;
        // Handled before the lookup by name, since a hive still on the truck need not be found in
        // box.
        if (p.quoi == asDecharger) {
            avantEcriture();
            if (hotes.decharge && hotes.decharge(l.ruche, p.date))
                b.affectees << l.ruche;
            else
                b.sansEffet << l.ruche;
            continue;
        }
        TFigure *f = box.Ruches.GetByName(l.ruche);
        if (!f)
            continue;
        // Turned away before avantEcriture, so a run where every hive is at the limit opens no
        // edition.
        if (p.quoi == asHausses && f->getP4(ppHausses, 0) >= HaussesMax) {
            f->setP4(ppHausses, f->getP4(ppHausses, 0) + 1); // the hive's own refusal message
            b.sansEffet << f->NomR;
            continue;
        }
        avantEcriture();
        TVisite v;
        // An existing visit is completed, its other fields staying as they were. A new one starts
        // cleared, with only its date set.
        if (f->Visits.vGet(p.date, v) == AucunIndex) {
            v.Clear(true);
            v.VisData.dw[dwDate] = p.date;
        }
        auto &db = v.VisData.db;
        auto &dw = v.VisData.dw;
        // Held back until vSet has accepted the visit, so that a refused visit leaves the supers
        // count alone; -1 means no change.
        int hausses = -1; // the hive's new supers count, once its visit is stored
        switch (p.quoi) {
        case asPoids:
            dw[dwPoids] = StrToDecim(valeur);
            break;
        case asRecolte: {
            dw[dwRecMiel] = StrToDecim(valeur);
            db[dbMiels] = std::uint8_t(p.produit < 0 ? 0 : p.produit);
            const int d = l.retirees;
            if (d >= 1 && d <= 3) {
                db[dbHausse] = std::uint8_t(d);
                const int n = f->getP4(ppHausses, 0);
                // The count follows only when 0 to 3 supers would remain. With d = 2, n = 5
                // becomes 3, while n = 1 or n = 6 stays as it is; the visit notes the 2 in each
                // case.
                if (n >= d && n <= d + 3)
                    hausses = n - d;
            }
            break;
        }
        case asSiropLeger:
        case asSiropLourd:
        case asCandi:
            dw[dwNourQuant] = StrToDecim(valeur);
            // The three feeds share one quantity field; this code alone tells them apart.
            db[dbNourSuc] = p.quoi == asSiropLeger ? 0 : p.quoi == asSiropLourd ? 6 : 1;
            break;
        case asTraitement:
            db[dbMaladie] = 5;
            dw[dwDoseTrait] = StrToDecim(valeur);
            // The product takes the low seven bits and bit 7 is set: product 3 is stored as 0x83.
            db[dbMedic] = std::uint8_t((p.produit & 0x7F) | 0x80);
            break;
        case asComptage:
            dw[dwVarroas] = std::uint16_t(valeur.toInt());
            // VerifieValeurs has held the days to 127, so they cannot run into the flag bit added
            // here.
            db[dbJourVar] = std::uint8_t(p.jours.trimmed().toInt() | bitJoursVar);
            break;
        case asHausses:
            db[dbHausse] = 0;
            hausses = f->getP4(ppHausses, 0) + 1;
            break;
        case asCharger:
            db[dbMouv] = 4;
            break;
        default:
            break;
        }
        if (p.quoi == asCharger) {
            // The visit has to be in the hive's list before charge is called, so the list is
            // copied first and put back if the hive stays. The name is copied too, because f is
            // not used again once the hive has been taken.
            const TVisiStack avant = f->Visits;
            const QString nom = f->NomR;
            f->Visits.vSet(p.date, v);
            if (hotes.charge && hotes.charge(*f)) {
                b.affectees << nom;
            } else {
                f->Visits = avant;
                b.sansEffet << nom;
            }
            continue;
        }
        if (f->Visits.vSet(p.date, v) == TEcriture::Refusee) {
            b.sansEffet << f->NomR;
            continue;
        }
        if (hausses >= 0)
            f->setP4(ppHausses, hausses);
        // After the first False the remaining hives are no longer asked about, but they still get
        // their visit and their extra super.
        if (p.quoi == asHausses && demandeHausse && hotes.reperage)
            demandeHausse = hotes.reperage(*f, p.date);
        b.affectees << f->NomR;
    }
    if (edition)
        edition->Valide();
    return b;
}
