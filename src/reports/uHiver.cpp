/*
 * Builds the wintering report as an HTML page, going from the season's files to table rows and
 * then to totals. Construit resets the grand totals, computes the period and calls TabRucher for
 * each apiary; TabRucher reads the current composition and the dead-colony files and hands each
 * box to LignesRuches. LignesRuches writes the rows and fills the counters in c, which TabRucher
 * prints and then adds to the grand totals. The order matters: the current composition must be
 * handled before the dead files, because its names and log decide which dead records are skipped.
 */
#include "uHiver.h"

#include "uLectureSaison.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uIdentiteColonie.h"
#include "uMaintenanceRucher.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QCoreApplication>

#include <vector>

namespace {

using namespace CouleursRapport;
constexpr TColor kGrisTotaux = kGris;

// FixRow splits this at "²" into the five header cells, and "µ1" to "µ" strikes the word between
// them through, as the stops are in the rows below.
const QString kEntete = QStringLiteral("Colonie²Nourriture²Chute de varroas²µ1Arrêtµ traitement²Constat mortalité");

QString uneDecimale(float v)
{
    return QString::number(double(v), 'f', 1).replace(u'.', u',');
}

QString dm(PackedDate d)
{
    return PackedDateToText(d, 4);
}

// The path under the data folder, as the user knows it.
QString cheminLisible(const QString &chemin)
{
    return chemin.startsWith(DossierDonnees) ? chemin.mid(DossierDonnees.size()) : chemin;
}

} // namespace

// Amounts that are not above zero are left out and "et" joins the others, so 2.5 kg with 4 litres
// of light syrup gives "2,5 kg et 4,0 l sirop léger".
QString Nour(float kg, float lsl, float lsd, bool tot)
{
    QString s;
    if (kg > 0)
        s = uneDecimale(kg) + QStringLiteral(" kg");
    if (lsl > 0) {
        if (!s.isEmpty())
            s += QStringLiteral(" et ");
        s += uneDecimale(lsl) + QStringLiteral(" l sirop léger");
    }
    if (lsd > 0) {
        if (!s.isEmpty())
            s += QStringLiteral(" et ");
        s += uneDecimale(lsd) + QStringLiteral(" l sirop lourd");
    }
    if (s.isEmpty())
        s = tot ? QStringLiteral("0 kg , 0 litre") : QStringLiteral("-");
    return s;
}

// The percentage is a whole-number division that drops the remainder: 2 out of 3 gives 66%. It is
// left out when nobody died or when there was a single colony.
QString Mortalite(std::uint16_t n, std::uint16_t nn)
{
    if (nn == 0)
        return QStringLiteral("-");
    QString s = QString::number(n) + QStringLiteral(" morte") + PluralS(n) + QStringLiteral(" sur ") + QString::number(nn);
    if (n > 0 && nn > 1)
        s += QStringLiteral(" soit ") + QString::number(100 * n / nn) + u'%';
    return s;
}

// Constructor and destructor are defined here because the header only declares TLecteurSaison, and
// destroying a unique_ptr needs the complete type.
TBilanHiver::TBilanHiver() = default;
TBilanHiver::~TBilanHiver() = default;

QString TBilanHiver::Construit(const QString &Rucher, bool pages)
{
    const QString titre = QCoreApplication::applicationName();
    Tous = Rucher.isEmpty();
    ListeRuchers.clear();
    m_saison = std::make_unique<TLecteurSaison>();
    sWb = std::make_unique<TslHtml>(titre + QStringLiteral(" - Bilan hiver"));
    sWb->Pages = pages;
    // Makes EndTable word an empty apiary as "Rien pour le rucher ..." instead of "Pas de ...".
    sWb->RienPourLe = true;
    gtNrk = gtNrl = gtNrd = 0;
    gtTrait = gtMorts = gtRuches = 0;
    // Fills the global PeriodeHiver that this method, TabRucher and LignesRuches read; it has to
    // run before any of them looks at the dates.
    CalcPeriodeHiver();
    const TPeriodeHiver &ph = PeriodeHiver;

    sWb->AdLine(titre + QStringLiteral(" - Bilan ") + (ph.Etat != 0 ? QStringLiteral("provisoire ") : QString())
                    + QStringLiteral("d'hivernage construit le ") + PackedDateToText(TodayPacked(), 0),
                kBleu, 0, QStringLiteral("c-2"));
    sWb->AdTitre(Reglages.ExploitNam, 0, 0, 0);
    QString annees = PackedYearText(ph.Debut);
    if (ph.Chevauche)
        annees += QStringLiteral(" - ") + PackedYearText(ph.Fin);
    if (Tous) {
        sWb->AdLine(QStringLiteral("Hivernage ") + annees, kBleu, 0, QStringLiteral("c+4"));
        ListeRuchers = m_saison->Ruchers();
        const auto n = std::uint16_t(ListeRuchers.size());
        sWb->AdLine(QString::number(n) + QStringLiteral(" rucher") + PluralS(n), kVert, 0, QStringLiteral("c+1"));
    } else {
        sWb->AdLine(Rucher, kVert, 0, QStringLiteral("c+1"));
        ListeRuchers << Rucher;
    }
    sWb->AdLine(QStringLiteral("( du ") + PackedDateToText(ph.Debut, 1) + QStringLiteral(" au ")
                    + PackedDateToText(ph.Fin, 1) + QStringLiteral(" )"),
                kPourpre, 0, QStringLiteral("ic"));

    // At most 255 apiaries are written, whatever number the heading announces.
    for (int i = 0; i < ListeRuchers.size() && i < 255; ++i)
        TabRucher(CheminRucher(ListeRuchers[i]) + QStringLiteral("Actuel"));

    if (Tous && gtRuches > 1) {
        sWb->Nl(1);
        // The page height starts again from zero, so the heading and the single row of the
        // recapitulation are measured as if they opened a page.
        sWb->hp = 0;
        sWb->AdLine(QStringLiteral("Récapitulatif pour ") + QString::number(gtRuches) + QStringLiteral(" colonie")
                        + PluralS(gtRuches) + QStringLiteral(" hivernée") + PluralS(gtRuches),
                    kVert, 0, QStringLiteral("lic+1"));
        sWb->BeginTable(QStringLiteral("Récapitulatif"), LargeursColonnes({33, 33, 34}), QStringLiteral("FDF0BB"), u'1');
        // Whole amounts lose their decimal here: "12,0 kg" becomes "12 kg", while "12,5 kg" is
        // unchanged.
        sWb->SetCel(QStringLiteral("Aliments: ") + Nour(gtNrk, gtNrl, gtNrd, false).remove(QStringLiteral(",0")),
                    kMarine, 0, QString());
        sWb->SetCel(QString::number(gtTrait) + QStringLiteral(" traitement") + PluralS(gtTrait), kMarine, 0, QString());
        sWb->SetCel(Mortalite(gtMorts, gtRuches), kMarine, 0, QString());
        sWb->adRow();
        // The first row after BeginTable counts as a header when there are several columns, and a
        // header alone makes EndTable erase the table. This table has just that one row, so it is
        // marked as found by hand.
        sWb->RowFound = true;
        sWb->EndTable();
    }
    // Runs after the last line is written, since the page total is known only then.
    sWb->SetPagesNum();
    // The number of files read has to be taken before the reader is freed on the next line.
    m_lectures = m_saison->Lectures();
    m_saison.reset();
    return sWb->Text();
}

void TBilanHiver::FichierIllisible(const TComposition &c)
{
    QString quoi = TexteLecture(c.lecture);
    if (!quoi.isEmpty())
        quoi[0] = quoi[0].toUpper();
    quoi += c.lecture == TLecture::Manquant ? QStringLiteral(" : ") : QStringLiteral(", non lu : ");
    sWb->AdLine(quoi + cheminLisible(c.chemin), kRouge, 0, QStringLiteral("ic"));
}

void TBilanHiver::TabRucher(const QString &nf)
{
    // Clears the log and the hive names along with the counters, so that one apiary's names never
    // hide another's dead colonies.
    c = Compteurs{};
    sWb->Nl(1);
    const TComposition &lu = m_saison->Lit(nf);
    // An unreadable composition ends the apiary here with one red line; nothing of it reaches the
    // grand totals.
    if (!lu.Lue()) {
        FichierIllisible(lu);
        return;
    }
    TOBox &oo = *lu.box;
    const TPeriodeHiver &ph = PeriodeHiver;
    const bool anPrecedent = ph.Chevauche && ph.Etat != 1;
    if (oo.Nom != QLatin1String("Mortes")) {
        // Current colonies are all counted here, shown or not. LignesRuches adds to this number
        // only for dead-file records, otherwise a dead hive still in the box would count twice.
        c.colonies += oo.Ruches.Count();
        c.journal = oo.Modif;
        for (const TFigure *f : oo.Ruches.Items)
            c.actuelles.insert(f->NomR, NomsColonie(*f));
    }
    // Last season's visits come back from its year-end archive, into this scratch box only.
    if (oo.LastAnPrec < 0 && anPrecedent)
        IntegrerVieillesVisites(oo, false);

    const QString bande = QStringLiteral("Rucher \"") + oo.Nom + u'"';
    sWb->Nl(1);
    if (Tous) {
        // The width "d" makes BeginTable record the roll-back point just before this band. The
        // main table below does not move it, so when no hive has anything to show, EndTable
        // removes the band together with the empty table.
        sWb->BeginTable(bande, QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
        sWb->SetCel(bande, 0, kGrisBande, QStringLiteral("c"));
        sWb->adRow();
        sWb->EndTable();
    } else {
        // Alone, the apiary keeps the page's head when it has nothing to show.
        sWb->sLen = sWb->Longueur();
    }
    // These widths add up to 130, more than 100, so BeginTable gives the header cells no width.
    // They still set the number of columns to five.
    sWb->BeginTable(bande, LargeursColonnes({10, 30, 30, 30, 30}), QStringLiteral("FDF0BB"), u'1');
    sWb->FixRow(kEntete, kMarine, 0, QStringLiteral("g"));

    LignesRuches(oo, false, false);
    const TCheminRucher lieu = AnalyseCheminRucher(nf);
    const QString dossier = QFileInfo(nf).path() + u'/';
    // A dead-colony file that cannot be read is said on its own line once the table is closed:
    // inside it the line would be a stray cell, and an empty table's roll-back would erase it.
    std::vector<const TComposition *> illisibles;
    // A dead-colony file that does not exist is passed over in silence; one that exists but cannot
    // be read is kept for later. The stored pointers are used after further reads, so the reader
    // must keep its compositions in place.
    auto morts = [&](const QString &chemin, bool mortes) {
        const TComposition *l = m_saison->LitSiPresent(chemin);
        if (!l)
            return;
        if (l->Lue())
            LignesRuches(*l->box, mortes, true);
        else
            illisibles.push_back(l);
    };
    morts(dossier + QStringLiteral("Mortes"), true);
    // The earlier year's dead file is read with mortes off: its colonies count as dead only if a
    // visit within the period carries a known cause.
    if (anPrecedent && !lieu.dossier.isEmpty())
        morts(CheminRucher(lieu.dossier, PreviousYearText()) + QStringLiteral("Mortes"), false);

    // Each of these sums can only grow together with a hive row, so this row never appears in a
    // table that has no hive.
    if (c.morts > 0 || c.traitements > 0 || c.kg > 0 || c.lsl > 0 || c.lsd > 0) {
        const QString g = QStringLiteral("g");
        sWb->SetCel(QStringLiteral("Totaux"), kRouge, kGrisTotaux, g);
        sWb->SetCel(Nour(c.kg, c.lsl, c.lsd, true), kRouge, 0, g);
        sWb->SetCel(QString::number(c.varroas) + QStringLiteral(" var. en ") + QString::number(c.tests)
                        + QStringLiteral(" test") + PluralS(c.tests),
                    kRouge, 0, g);
        sWb->SetCel(QString::number(c.arrets) + QStringLiteral(" arrêt") + PluralS(c.arrets) + QStringLiteral(" , ")
                        + QString::number(c.traitements) + QStringLiteral(" trait."),
                    kRouge, 0, g);
        sWb->SetCel(Mortalite(c.morts, c.colonies), kRouge, 0, g);
        sWb->adRow();
    }
    sWb->EndTable();
    for (const TComposition *l : illisibles)
        FichierIllisible(*l);
    gtNrk += c.kg;
    gtNrl += c.lsl;
    gtNrd += c.lsd;
    gtTrait = std::uint16_t(gtTrait + c.traitements);
    gtMorts = std::uint16_t(gtMorts + c.morts);
    gtRuches = std::uint16_t(gtRuches + c.colonies);
}

// Writes one row for each hive with something to tell in the period and adds its figures to c.
// With mortes set, a record having any visit in the period counts as dead even without a known
// cause. With histoire set, records matching a current hive are skipped, and each death found also
// adds a colony.
void TBilanHiver::LignesRuches(const TOBox &oo, bool mortes, bool histoire)
{
    const TPeriodeHiver &ph = PeriodeHiver;
    for (const TFigure *f : oo.Ruches.Items) {
        // A dead colony of a current hive's name is another colony (the swarm put in a dead
        // one's box) unless the log says this one left and nothing came back under its name.
        const bool actuelle = !histoire;
        if (histoire)
            if (const auto a = c.actuelles.constFind(f->NomR);
                a != c.actuelles.cend() && MemeColonie({*a, &c.journal}, LieuColonie(*f, nullptr)))
                continue; // listed from the current composition

        QString mort, traitements, varroa;
        float kg = 0, lsl = 0, lsd = 0;
        bool montre = false;
        for (const TVisData &v : f->Visits.Items) {
            // Both ends of the period are included.
            const PackedDate d = v.dw[dwDate];
            if (d < ph.Debut || d > ph.Fin)
                continue;
            const int cause = v.db[dbHivernage] >> 4;
            const bool causeConnue = cause >= 1 && ItemsMort.Contient(cause);
            // The test on mort keeps a hive to one death, however many of its visits carry a
            // cause.
            if (causeConnue && mort.isEmpty()) {
                mort = dm(d) + QStringLiteral(" (") + ItemsMort.Item(cause) + u')';
                ++c.morts;
                if (!actuelle)
                    ++c.colonies;
                montre = true;
            }
            if (mortes && mort.isEmpty()) {
                mort = PackedDateToText(d, 0)
                    + (causeConnue ? QStringLiteral(" (") + ItemsMort.Item(cause) + u')' : QStringLiteral(" (Sortie du rucher)"));
                ++c.morts;
                if (!actuelle)
                    ++c.colonies;
                montre = true;
            }
            const Decim quant = v.dw[dwNourQuant];
            const std::uint8_t sorte = v.db[dbNourSuc];
            if (quant != 0 && sorte < 8) {
                // Sort 0 adds to the light syrup and sort 6 to the heavy one, in litres; the other
                // values below 8 add to the kilograms. Sorts from 8 up are ignored.
                if (sorte == 0)
                    AddDecim(lsl, quant);
                else if (sorte == 6)
                    AddDecim(lsd, quant);
                else
                    AddDecim(kg, quant);
                montre = true;
            }
            const int compte = v.dw[dwVarroas] & masqueVarroas;
            const int jours = JoursVarroa(v.db[dbJourVar]);
            // Counts above 5000 or spans of 127 days and more are taken as no count at all. A
            // count of 0 is a real result and is listed.
            if (compte <= 5000 && jours < 127) {
                PackedDate debut = d;
                AddDaysPacked(debut, -jours);
                if (!varroa.isEmpty())
                    varroa += QChar(0xA3);
                // A span of 3 days ending on the visit reads "du ... au ...", starting 3 days
                // earlier; a span of 0 gives the single date after "le".
                varroa += debut < d ? QStringLiteral("du ") : QStringLiteral("le ");
                varroa += QStringLiteral("µ2") + dm(debut) + QStringLiteral("µ");
                if (debut != d)
                    varroa += QStringLiteral(" au µ2") + dm(d) + QStringLiteral("µ");
                varroa += QStringLiteral(" : µ0") + QString::number(compte) + QStringLiteral("µ");
                c.varroas += std::uint32_t(compte);
                ++c.tests;
                montre = true;
            }
            if (ItemsMedic.Contient(v.db[dbMedic])) {
                if (!traitements.isEmpty())
                    traitements += QStringLiteral(", ");
                // A stop is struck through by "µ1" and counted apart, so it does not raise the
                // number of treatments.
                if (BitDonne(v.db[dbMaladie], bitArretTraitement)) {
                    traitements += QStringLiteral("µ1") + dm(d) + QStringLiteral("µ");
                    ++c.arrets;
                } else {
                    traitements += QStringLiteral("µ2") + dm(d) + QStringLiteral("µ");
                    ++c.traitements;
                }
                montre = true;
            }
        }
        c.kg += kg;
        c.lsl += lsl;
        c.lsd += lsd;
        if (!montre)
            continue;
        std::uint32_t fond = (mortes && !mort.isEmpty()) ? std::uint32_t(kQuasiNoir) : (f->ColRuche & 0xFFFFFF);
        // SetCel ignores a background of 0, so a pure black hive is given the near-black instead.
        if (fond == 0)
            fond = std::uint32_t(kQuasiNoir);
        sWb->SetCel(f->NomR, TColor(ContrastTextColor(fond)), TColor(fond), QString());
        sWb->SetCel(Nour(kg, lsl, lsd, false), kQuasiNoir, 0, QStringLiteral("c"));
        // The text colour is needed for more than looks: ecritRang interprets the "µ" markers only
        // in cells that have one.
        sWb->SetCel(varroa, kQuasiNoir, 0, QString());
        // The list is broken after commas; its style markers count toward the 25 characters.
        sWb->SetCel(scinde(traitements, 25), kQuasiNoir, 0, QString());
        sWb->SetCel(mort, kQuasiNoir, 0, QString());
        sWb->adRow();
    }
}
