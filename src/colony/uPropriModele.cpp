/*
 * Reads a hive's property bytes into the properties page's boxes and writes changed values back,
 * for one hive, a list of hives or a whole apiary. LitPropri leaves a box empty when its byte is
 * outside the box's list, and ChangementsPropri skips empty boxes, so an unreadable byte survives
 * a validation. Writes happen inside an edition opened before the first byte changes and validated
 * after the last. The rest builds the page's texts and picture addresses and checks changes to the
 * user's model list.
 */
#include "uPropriModele.h"

#include "uApiBox.h"
#include "uModelesRuches.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"

#include <algorithm>

namespace {

// The value when it lies in the box's list.
std::optional<std::uint8_t> dans(std::uint8_t v, TPlage plage)
{
    if (v < plage.min || v > plage.max)
        return std::nullopt;
    return v;
}

// The byte each box writes.
struct TBoite {
    // A pointer to member ties each box to its byte, so that one loop in ChangementsPropri serves
    // them all.
    std::optional<std::uint8_t> TSaisiePropri::*champ;
    std::uint8_t index;
};
// The particularities are not in this table because their byte is stored inverted and handled
// apart.
constexpr TBoite boites[] = {
    {&TSaisiePropri::modele, ppModele},
    {&TSaisiePropri::corps, ppCorps},
    {&TSaisiePropri::cadresCorps, ppCadresCorps},
    {&TSaisiePropri::hausses, ppHausses},
    {&TSaisiePropri::nucleiHausse, ppNucleiHausse},
    {&TSaisiePropri::grilles, ppGrilles},
    {&TSaisiePropri::nourrisseur, ppNourrisseur},
    {&TSaisiePropri::cadresHausse, ppCadresHausse},
};

void ecrit(TFigure &F, const std::vector<TOctetPropri> &octets)
{
    for (const TOctetPropri &o : octets)
        F.PropRuche[o.index] = o.valeur;
}

} // namespace

const QStringList &LibellesParticularites()
{
    static const QStringList l = {
        QStringLiteral("couvre-cadres transparent"), QStringLiteral("corps plastique"),
        QStringLiteral("fond plastique"),            QStringLiteral("fond ventilé"),
        QStringLiteral("isolation renforcée"),       QStringLiteral("sur balance"),
        QStringLiteral("toit chalet"),               QStringLiteral("demie biruche"),
    };
    return l;
}

const QStringList &LibellesNourrisseur()
{
    static const QStringList l = {QStringLiteral("aucun"), QStringLiteral("cadre"), QStringLiteral("couvre-cadre"),
                                  QStringLiteral("d'entrée"), QStringLiteral("goutte à goutte")};
    return l;
}

TSaisiePropri LitPropri(const TFigure &F)
{
    TraceStep("21100");
    const TProprietes p(F.PropRuche);
    TSaisiePropri s;
    const std::uint8_t m = p.modele();
    if (m < ModelesDuType(F.cTyp).size())
        s.modele = m;
    // A hive always has a body: none recorded as 0 reads as one.
    s.corps = p.courant(ppCorps) == 0 ? std::optional<std::uint8_t>(1) : dans(p.courant(ppCorps), PlageCorps);
    s.cadresCorps = dans(F.PropRuche[ppCadresCorps], PlageCadresCorps);
    s.hausses = dans(p.courant(ppHausses), PlageHausses);
    s.cadresHausse = dans(F.PropRuche[ppCadresHausse], PlageCadresHausse);
    s.nucleiHausse = dans(F.PropRuche[ppNucleiHausse], PlageNuclei);
    s.grilles = dans(p.courant(ppGrilles), PlageGrilles);
    s.nourrisseur = dans(F.PropRuche[ppNourrisseur], PlageNourrisseur);
    s.particularites = p.particularites();
    return s;
}

std::vector<TOctetPropri> ChangementsPropri(const Tp &p, const TSaisiePropri &s)
{
    std::vector<TOctetPropri> r;
    for (const TBoite &b : boites) {
        const std::optional<std::uint8_t> v = s.*b.champ;
        if (!v)
            continue;
        if (p[b.index] != *v)
            r.push_back({b.index, *v});
    }
    // A set bit in the byte means the feature is absent: 0x05 is stored as 0xFA, and no feature at
    // all as $FF. The cast is needed because ~ works on an int, whose high bits would make the
    // comparison fail.
    const std::uint8_t inverse = std::uint8_t(~s.particularites);
    if (p[ppParticularites] != inverse)
        r.push_back({ppParticularites, inverse});
    // The table is not in byte order and the particularities come last, so the sort gives callers
    // the changes by rising index.
    std::sort(r.begin(), r.end(), [](const TOctetPropri &a, const TOctetPropri &b) { return a.index < b.index; });
    return r;
}

TValidPropri ValidePropri(TEspaceVisite &espace, TOBox &box, TFigure &F, const TSaisiePropri &s, bool bouton)
{
    TraceStep("21101");
    TEdition edition = espace.Edition(box, TChamp::Proprietes, &F);
    // The frame counts are demanded only when the button is used; otherwise an empty box just
    // leaves its byte alone. The refusal returns before any byte is written and without validating
    // the edition.
    if (bouton && (!s.cadresCorps || !s.cadresHausse)) {
        InfoBox(QStringLiteral("Les nombres de cadres (corps et hausse) doivent être définis\r\rImpossible de valider"),
                ibAvertissement);
        return TValidPropri::CadresManquants;
    }
    // The list of changes is complete before the first write, so the comparison sees the old bytes
    // throughout.
    ecrit(F, ChangementsPropri(F.PropRuche, s));
    edition.Valide();
    espace.Differe(1);
    return TValidPropri::Ecrite;
}

bool EcritOctetPropri(TEspaceVisite &espace, TOBox &box, TFigure &F, std::uint8_t index, std::uint8_t valeur)
{
    // An equal value returns before an edition is opened, so choosing the same value again records
    // nothing.
    if (F.PropRuche[index] == valeur)
        return false;
    TEdition edition = espace.Edition(box, TChamp::Proprietes, &F);
    F.PropRuche[index] = valeur;
    edition.Valide();
    return true;
}

bool ChoisitModele(TEspaceVisite &espace, TOBox &box, TFigure &F, std::uint8_t index)
{
    TraceStep("21102");
    return EcritOctetPropri(espace, box, F, ppModele, index);
}

int EtendValeur(TEspaceVisite &espace, TOBox &box, TExtension quoi, std::uint8_t valeur, const QString &noms)
{
    TraceStep("21103");
    // The answer "_" stops here, before it could be looked up as a hive's name.
    if (noms == QStringLiteral("_"))
        return 0;
    const std::uint8_t index = quoi == TExtension::Nourrisseur    ? ppNourrisseur
                               : quoi == TExtension::CadresHausse ? ppCadresHausse
                                                                  : ppCadresCorps;
    TEditionRuchers edition(espace, TChamp::Proprietes);
    int n = 0;
    // Names are looked up exactly as split, without trimming, and an unknown one is skipped. A
    // hive named twice counts once, since the second time it already has the value.
    for (const QString &nom : noms.split(u',', Qt::SkipEmptyParts)) {
        TFigure *f = box.Ruches.GetByName(nom);
        if (!f || f->PropRuche[index] == valeur)
            continue;
        // Touche must come before the write, so that the edition is opened on the old value; with
        // no hive to change, none is opened.
        edition.Touche(box);
        f->PropRuche[index] = valeur;
        ++n;
    }
    edition.Valide();
    return n;
}

int ModelePourRucher(TEspaceVisite &espace, TOBox &box, std::uint8_t index, bool dixCadres)
{
    TraceStep("21104");
    TEditionRuchers edition(espace, TChamp::Proprietes);
    int n = 0;
    for (TFigure *f : box.Ruches.Items) {
        if (f->cTyp != 'R')
            continue;
        // The count takes in each 'R' hive, including those that already match, unlike
        // EtendValeur, which counts changes.
        ++n;
        // With dixCadres, a hive of the right model but another frame count is still changed.
        if (f->PropRuche[ppModele] == index && (!dixCadres || f->PropRuche[ppCadresCorps] == 10))
            continue;
        edition.Touche(box);
        f->PropRuche[ppModele] = index;
        if (dixCadres)
            f->PropRuche[ppCadresCorps] = 10;
    }
    edition.Valide();
    return n;
}

QString QuestionModeleRucher(const QString &rucher, const QString &modele)
{
    return QStringLiteral("Etes vous certain que toutes les ruches de \"") + rucher + QStringLiteral("\" sont de type \"")
           + modele + QStringLiteral("\" ?");
}

QString MessageModeleRucher(int n, const QString &modele, const QString &rucher)
{
    // French keeps the singular for 0 and 1, hence the plural from 2.
    return QString::number(n) + QStringLiteral(" ruche") + (n >= 2 ? QStringLiteral("s") : QString())
           + QStringLiteral(" \"") + modele + QStringLiteral("\" dans \"") + rucher + QStringLiteral("\"");
}

QString TitrePropri(const TFigure &F)
{
    // A model beyond the list (a new hive's byte is $FF) reads as the first, "à définir".
    const QStringList modeles = ModelesDuType(F.cTyp);
    const int i = F.PropRuche[ppModele] < modeles.size() ? F.PropRuche[ppModele] : 0;
    // value(i) gives an empty string rather than failing if the type has no models at all.
    return QStringLiteral("Propriètés actuelles de ") + F.NomR + QStringLiteral("  ( ") + modeles.value(i)
           + QStringLiteral(" )");
}

QString LibelleTypeRuche(char cTyp)
{
    // The suffix turns "ruche" into "ruchette" for types N and T.
    return QStringLiteral("Type de ruche") + (cTyp == 'N' || cTyp == 'T' ? QStringLiteral("tte") : QString());
}

QString TextePropri(const TFigure &F)
{
    QString t = InfoRuche(F, 1, &F, u'\r');
    if (TProprietes(F.PropRuche).morte())
        t += QStringLiteral("\r\r.Cette colonie est morte");
    return t;
}

// The cases are ranks in the model list, so they hold only while the fixed models keep their
// order. An empty result means no picture, to be tested before AdresseImageModele, which would
// build an address without a name.
QString ImageModele(char cTyp, std::uint8_t index)
{
    if (cTyp != 'R' && cTyp != 'D' && cTyp != 'G')
        return QString();
    switch (index) {
    case 8:
    case 17: return QStringLiteral("DadantLangs");
    case 9: return QStringLiteral("DadantDiv");
    case 18: return QStringLiteral("Layens");
    case 19: return QStringLiteral("Paille");
    case 23: return QStringLiteral("Voirnot");
    case 24: return QStringLiteral("Warre");
    case 25: return QStringLiteral("Wbc");
    case 26: return QStringLiteral("Ktbh");
    case 28: return QStringLiteral("Claerr");
    default: return QString();
    }
}

int LargeurImageModele(const QString &image)
{
    if (image == QStringLiteral("Paille"))
        return 450;
    if (image == QStringLiteral("Voirnot") || image == QStringLiteral("Warre"))
        return 400;
    // Other names, the empty one included, get this width.
    return 480;
}

QString AdresseImageModele(const QString &image)
{
    return SiteEditeur + QStringLiteral("images/Ruches/") + image + QStringLiteral(".jpg");
}

bool ControleModeles(int nbFixes, const QString &ancien, const QString &nouveau, QString &raison)
{
    const QStringList a = ModelesUtilisateur(ancien);
    const QStringList n = ModelesUtilisateur(nouveau);
    // The new list must begin with the whole old one: renaming, removing or reordering a model
    // would change what the hives' stored ranks mean.
    if (n.size() < a.size() || n.mid(0, a.size()) != a) {
        raison = QStringLiteral("Les modèles déjà définis doivent rester à leur place :\r"
                                "les ruches désignent leur modèle par son rang dans la liste.\r\r"
                                "Ajouter les nouveaux modèles à la fin.");
        return false;
    }
    // With 255 models the ranks run from 0 to 254, which fits a byte and keeps $FF, the byte of a
    // new hive, from meaning a model. With 30 fixed models, 225 user models pass and 226 do not.
    if (nbFixes + n.size() > 255) {
        raison = QStringLiteral("La liste ne peut pas dépasser 255 modèles");
        return false;
    }
    return true;
}

// Opens at most one edition per apiary however many of its hives change, so callers can call it
// before each write.
void TEditionRuchers::Touche(TOBox &box)
{
    if (!Touchee(box))
        m_editions.push_back(m_espace.Edition(box, m_champ, nullptr));
}

bool TEditionRuchers::Touchee(const TOBox &box) const
{
    // Apiaries are compared by address, so two with equal contents stay distinct.
    return std::any_of(m_editions.begin(), m_editions.end(), [&](const TEdition &e) { return &e.Box() == &box; });
}

std::vector<TOBox *> TEditionRuchers::Ruchers() const
{
    // The pointers are not owned, and follow the order in which the apiaries were first touched.
    std::vector<TOBox *> r;
    for (const TEdition &e : m_editions)
        r.push_back(&e.Box());
    return r;
}

void TEditionRuchers::Valide()
{
    // The editions stay in the list afterwards, so Ruchers() still names the apiaries changed;
    // with none opened, nothing happens.
    for (TEdition &e : m_editions)
        e.Valide();
}
