/*
 * Copies parts of one hive onto the hives named in a text. CopieVersCibles first takes its own
 * copy of the source's data, then cuts the text into names, finds each hive, writes the chosen
 * parts and notes the outcome in a TBilanCopie. MessageCiblesLaissees turns that record into the
 * closing text. CiblesValides and ChoixValide are separate checks that CopieVersCibles does not
 * call, so a caller has to apply them beforehand.
 */
#include "uExtendModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uPropriModele.h"
#include "uRichInfo.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace {

// MessageCiblesLaissees spells out this limit as "100" in its text, so the two must change
// together.
constexpr int MaxCibles = 100;

bool caractereNom(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'!' || c == u'-'
           || c == u'_';
}

// What the copy takes from the source, read once: opening a target's apiary must not leave the
// copy reading a hive it no longer holds safely.
struct TSource {
    QString nom;
    const TOBox *box = nullptr;
    Tr reine{};
    Tp proprietes{};
    std::uint32_t couleur = 0;
    std::optional<TVisite> visite;
};

// The target keeps its own visit of the date unless the user answers Yes; Enter keeps it.
bool remplacerVisite(const TFigure &cible, const QString &source, std::uint16_t d)
{
    return InfoBox(QStringLiteral("La ruche ") + cible.NomR + QStringLiteral(" a déjà une visite le ")
                       + TexteDateVisite(d) + QStringLiteral(".\r\rLa remplacer par celle de ") + source
                       + QStringLiteral(" ?"),
                   ibNonOui)
           == mrOui;
}

// The equipment bytes and colour over cible's, the colony's own bytes kept.
void copieEquipement(const Tp &proprietes, std::uint32_t couleur, TFigure &cible)
{
    // The whole property array is overwritten, then the three colony bytes are put back from this
    // copy; a new colony byte has to join the list below or the source's value would replace the
    // target's.
    const Tp garde = cible.PropRuche;
    cible.PropRuche = proprietes;
    for (const std::uint8_t i : {std::uint8_t(ppContourVert), std::uint8_t(ppEvaluation), std::uint8_t(ppMorte)})
        cible.PropRuche[i] = garde[i];
    cible.ColRuche = couleur;
}

} // namespace

void CopyReine(const TFigure &F1, TFigure &F2)
{
    TraceStep("07100");
    F2.Reine = F1.Reine;
}

void CopieRuche(const TFigure &src, TFigure &cible) { copieEquipement(src.PropRuche, src.ColRuche, cible); }

bool CiblesValides(const QString &texte)
{
    // "7" alone is refused, while "7," and "12" pass. A blank fails the character test below,
    // although NomsCibles would split on it.
    if (texte.size() <= 1)
        return false;
    return std::all_of(texte.begin(), texte.end(), [](QChar c) { return c == u',' || caractereNom(c); });
}

bool ChoixValide(TModeExtend mode, const TChoixCopie &choix)
{
    if (mode != meChoix)
        return true;
    // A ticked visit with no date counts for nothing by itself, but does not block the other
    // choices; CopieVersCibles then leaves the visit out by the same condition.
    return choix.reine || choix.ruche || choix.particularites || (choix.visite && choix.dateVisite != 0);
}

TCibles NomsCibles(const QString &texte)
{
    static const QRegularExpression separateurs(QStringLiteral("[ \\t,:;]+"));
    // Runs of separators count as one and empty fields are dropped: "12,, 14;" gives "12" and
    // "14". Repeated names are kept.
    const QStringList tous = texte.split(separateurs, Qt::SkipEmptyParts);
    return {tous.mid(0, MaxCibles), tous.mid(MaxCibles)};
}

std::vector<std::uint16_t> DatesSource(const TFigure &src)
{
    std::vector<std::uint16_t> d;
    // Walked backwards because the visits are stored oldest first.
    for (auto it = src.Visits.Items.rbegin(); it != src.Visits.Items.rend(); ++it)
        d.push_back(it->dw[0]);
    return d;
}

QString TexteDateVisite(std::uint16_t d) { return PackedDateToText(d, 1); }

TBilanCopie CopieVersCibles(TEspaceVisite &espace, TOBox &boxSource, const TFigure &src, TModeExtend mode,
                            const TChoixCopie &choix, const QString &cibles, const QString &rucherChoisi)
{
    TraceStep("07101");
    TSource s{src.NomR, &boxSource, src.Reine, src.PropRuche, src.ColRuche, std::nullopt};
    const bool visite = mode == meChoix && choix.visite && choix.dateVisite != 0;
    if (visite) {
        // A visit of its own: the inspection form's working visit is never touched.
        TVisite v;
        v.Clear(true);
        // When the source holds no visit of that date, s.visite stays empty and the visit step is
        // skipped for every target, while the other choices still apply.
        if (src.Visits.vGet(choix.dateVisite, v) != AucunIndex)
            s.visite = v;
    }

    TBilanCopie bilan;
    // What the copy brings names the notice: a visit, else the queen, else the equipment.
    TEditionRuchers edition(espace, visite ? TChamp::Visites : mode == meChoix && choix.reine ? TChamp::Reine : TChamp::Proprietes);
    const TCibles noms = NomsCibles(cibles);
    bilan.auDela = noms.auDela;
    for (const QString &nom : noms.noms) {
        TOBox *box = mode == meChoix ? espace.RucherCible(boxSource, rucherChoisi, nom) : &boxSource;
        // Both a null apiary and an unknown name end here as a null hive and are reported as not
        // found; the loop goes on with the next name.
        TFigure *f = box ? box->Ruches.GetByName(nom) : nullptr;
        if (!f) {
            bilan.introuvables << nom;
            continue;
        }
        // Name and apiary must both match: a hive of the same name in another apiary is a proper
        // target. The source is passed over without entering any list.
        if (box == s.box && nom == s.nom)
            continue;
        bool change = false;
        // Has to run before each write, so that the edition knows the apiary before its content
        // changes. It also sets change, which stays false for a hive whose visit was kept and that
        // receives nothing else.
        const auto touche = [&] {
            edition.Touche(*box);
            change = true;
        };
        if (mode == meParticularites) {
            touche();
            f->PropRuche[ppParticularites] = s.proprietes[ppParticularites];
        } else {
            if (s.visite) {
                const std::uint16_t d = choix.dateVisite;
                if (f->Visits.idFromDate(d) != AucunIndex && !remplacerVisite(*f, s.nom, d)) {
                    bilan.visitesGardees << nom;
                } else {
                    touche();
                    // A fresh copy per target keeps s.visite as it was read for the next hive.
                    TVisite v = *s.visite;
                    f->Visits.vSet(d, v);
                    // The apiary keeps its own list of dates, which HistComplet walks; without
                    // this entry the copied visit would not appear in the apiary's history.
                    box->DatesVisit.PlaceEnOrdre(d);
                }
            }
            if (choix.reine) {
                touche();
                f->Reine = s.reine;
            }
            if (choix.ruche) {
                touche();
                copieEquipement(s.proprietes, s.couleur, *f);
            }
            if (choix.particularites) {
                touche();
                f->PropRuche[ppParticularites] = s.proprietes[ppParticularites];
            }
        }
        if (change) {
            bilan.copiees << nom;
            espace.RedessineRuche(*f);
        }
    }
    // The edition is closed once, after the last target, and before its list of changed apiaries
    // is read.
    edition.Valide();
    bilan.ruchers = edition.Ruchers();
    if (!bilan.ruchers.empty())
        espace.Differe(1 | 4 | 16);
    return bilan;
}

// Gives up to two paragraphs, unknown names then names past the limit, with a blank line between
// them only when both exist. Kept visits are not mentioned here.
QString MessageCiblesLaissees(const TBilanCopie &bilan)
{
    QString t;
    if (!bilan.introuvables.isEmpty())
        t += QStringLiteral("Ruches-cible introuvables :\r") + bilan.introuvables.join(QStringLiteral(", "));
    if (!bilan.auDela.isEmpty()) {
        if (!t.isEmpty())
            t += QStringLiteral("\r\r");
        t += QStringLiteral("Seules les 100 premières ruches-cible ont été traitées ; laissées :\r")
             + bilan.auDela.join(QStringLiteral(", "));
    }
    return t;
}
