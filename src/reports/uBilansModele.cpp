/*
 * Builds the text lines, pie series and captions of an apiary's balances: apiary list, hive and
 * super counts, queens, super history, yearly harvests and the equipment list. Go sets the state
 * for one request, then either Construire fills Lignes for one balance or a loop runs FinRecolte
 * once a year and writes an HTML synthesis to swb. FinRecolte reads the compositions through a
 * season reader; harvests go through LitRecolte, SitueVisites, DedoublonneApports, RecolteRucher
 * and TraiteRecolte, in that order, while the other balances go through TraiteRucher. Running
 * totals sit in e, which has to be new for each build or year, and FinPane or FinSyntheseAnnee
 * turns them into the closing lines.
 */
#include "uBilansModele.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uFichiersOutils.h"
#include "uIdentiteColonie.h"
#include "uLectureSaison.h"
#include "uNombresOutils.h"
#include "uRapportHote.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QFont>

#include <algorithm>
#include <bitset>
#include <utility>

// Slice colours for the pie of honey kinds, taken by the kind's index modulo 16, so kind 16 has
// the colour of kind 0 again.
const std::array<std::uint32_t, 16> PaletteDiagramme = {
    0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFF00FF, 0x808000,
    0x800000, 0x000080, 0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFF00, 0x000000};

namespace {

constexpr TColor kMarine = RgbCouleur(0, 0, 128);
constexpr TColor kVert = RgbCouleur(0, 128, 0);
constexpr TColor kRouge = RgbCouleur(255, 0, 0);
constexpr TColor kGris = RgbCouleur(221, 221, 221);

const QString kNote = QStringLiteral("Les bilans utilisent les données\rprésentes sur le disque.");
const QString kStatutRecolte = QStringLiteral(
    "Ce bilan ne peut tenir compte des ruches disparues que si toutes les anciennes compositions ont été archivées");

QString s2(double v) { return FloatToStrFixe(v, 2); }
QString s0(double v) { return FloatToStrFixe(v, 0); }
// Exactly two decimals, decimal comma.
QString deuxDecimales(double v) { return QString::number(v, 'f', 2).replace(u'.', u','); }
// Pads to two digits for folder names and titles: 7 gives "07". A longer number is not cut.
QString yy2(int q) { return QString::number(q).rightJustified(2, u'0'); }
// French plural: 0 and 1 take no "s", 2 and above do.
QString pluriel(std::uint32_t n) { return n >= 2 ? QStringLiteral("s") : QString(); }
// What a visit's harvest counts: honey above 0, royal jelly 1 to 254 (255 is none), pollen and
// propolis above 0.
bool mielRecolte(Decim miel) { return miel != 0 && DecimToFloat(miel) > 0; }

// The copies of one visit in several apiaries: one day and harvest, of hives that are one
// colony (the name may have changed with a move).
struct CleCopie {
    // The year is left out because LitRecolte keeps only the visits of the year being read.
    std::uint16_t jour = 0; // month-day
    Decim miel = 0;
    std::uint16_t pollen = 0, propolis = 0;
    std::uint8_t gelee = 0;
    bool operator==(const CleCopie &) const = default;
};
// Covers the same five fields as operator==, so equal keys hash alike. A field added to CleCopie
// has to be added here too, or copies that differ only by it would share a hash.
size_t qHash(const CleCopie &c, size_t seed = 0)
{
    return qHashMulti(seed, c.jour, c.miel, c.pollen, c.propolis, c.gelee);
}
bool geleeRecoltee(std::uint8_t gelee) { return gelee >= 1 && gelee <= 254; }

// The year filter of the supers history goes to the history builder for one build, every
// other request to whoever serves the planners.
class THoteAnneeHausses final : public IHotePlanning {
public:
    explicit THoteAnneeHausses(std::uint16_t an)
        : m_an(an)
    {
        // Takes the place of the current planning host and remembers it; the destructor puts it
        // back. The object has to stay in scope for the whole history build, and nested ones have
        // to end in reverse order.
        m_avant = SetHotePlanning(this);
    }
    ~THoteAnneeHausses() override { SetHotePlanning(m_avant); }
    // The qualified call runs the interface's own default when no host was installed before this
    // one.
    std::uint8_t EtatElevage(const TFigure &f) override { return m_avant ? m_avant->EtatElevage(f) : IHotePlanning::EtatElevage(f); }
    QString TacheElevage(std::uint8_t jour) override { return m_avant ? m_avant->TacheElevage(jour) : IHotePlanning::TacheElevage(jour); }
    std::uint16_t AnneeHistoHausses() override { return m_an; }

private:
    std::uint16_t m_an;
    // Not owned: it has to outlive this object, which forwards to it and reinstalls it.
    IHotePlanning *m_avant = nullptr;
};

// Fields of an equipment line: at tabs when it holds one, else at blanks.
QStringList champs(const QString &ligne, bool &tabs)
{
    tabs = ligne.contains(u'\t');
    QStringList c;
    // Blank fields are dropped but the kept ones are not trimmed, so in a tabbed line a name keeps
    // its leading blanks.
    for (const QString &x : ligne.split(tabs ? QChar(u'\t') : QChar(u' '), Qt::SkipEmptyParts))
        if (!x.trimmed().isEmpty())
            c << x;
    return c;
}

} // namespace

std::uint8_t FirstYear()
{
    // Walks back from the current year over at most ten year folders and stops at the first gap.
    // With year 25 and folders for 2021 to 2025 only, n = 20 fails and 21 is returned; with all
    // ten present the result is 16. For years 0 to 8 that window would run below zero, so the
    // current year is returned alone.
    const int y = CurrentYY();
    if (y <= 8)
        return std::uint8_t(y);
    for (int n = y; n > y - 10; --n) {
        const QString dossier = DossierDonnees + QStringLiteral("Ruchers/20") + yy2(n);
        // The min covers a missing folder for the current year itself: n + 1 would be next year.
        if (!QFileInfo(FindNoCase(dossier)).isDir())
            return std::uint8_t(std::min(n + 1, y));
    }
    return std::uint8_t(y - 9);
}

// Sets to 0 the count in the second field of each equipment line and returns whether a line
// changed. The first two lines are left alone, as are lines with no whole number in second place.
// "Cadres 12 bois clair" becomes "Cadres", tab, "0", tab, "bois clair". A count already at 0 is
// not rewritten, so a second run returns false.
bool InitialiseMateriel(QStringList &lignes)
{
    bool change = false;
    for (int i = 2; i < lignes.size(); ++i) {
        const QString &l = lignes[i];
        bool tabs = false;
        const QStringList c = champs(l, tabs);
        if (c.size() < 2)
            continue;
        bool ok = false;
        const int n = c[1].trimmed().toInt(&ok);
        if (!ok || n == 0)
            continue;
        // A super of the workshop's list starts with a blank: it keeps it.
        QString premier = c[0];
        // Splitting at blanks loses the leading ones, so they are taken back from the original
        // line. Splitting at tabs leaves them in the field.
        if (!tabs) {
            const qsizetype debut = l.indexOf(premier);
            premier = l.left(debut) + premier;
        }
        QString r = premier + QStringLiteral("\t0");
        const QStringList reste = c.mid(2);
        // The remaining fields are joined with the line's own separator, so blank-separated words
        // stay one field after the new tab.
        if (!reste.isEmpty())
            r += u'\t' + reste.join(tabs ? QChar(u'\t') : QChar(u' '));
        lignes[i] = r;
        change = true;
    }
    return change;
}

// ---- working state ------------------------------------------------------------------------

struct TBilans::Recolte {
    QString nom;
    float miel = 0;
    std::uint32_t pollen = 0, propolis = 0, gelee = 0;
    QString jours; // "d/m " each
    std::vector<std::uint16_t> joursMD; // the same days as month-day values
    // Indexed 0 honey, 1 pollen, 2 propolis, 3 royal jelly. Each text opens with a brace that
    // FinRecolte closes, or clears when no visit was added.
    std::array<QString, 4> detail{QStringLiteral("{"), QStringLiteral("{"), QStringLiteral("{"), QStringLiteral("{")};
    // Columns taken by the title before the first line of each detail. It drops to 0 after a line
    // break, because the blanks that follow the break are then counted in the text itself.
    std::array<int, 4> marge{17, 17, 17, 17};
    std::array<qsizetype, 4> apresSaut{}; // where the last line of each detail starts, after its "£"
    // Kilos by honey kind, parallel to Etat::miels. FinRecolte sizes it before RecolteRucher
    // indexes it.
    std::vector<float> sortes;
    struct Ruche {
        QString nom;
        float miel = 0;
        std::uint32_t couleur = 0;
    };
    std::vector<Ruche> ruches;
    QHash<QString, std::size_t> indexRuches; // in ruches, by name
    bool aRecolte() const { return miel > 0 || pollen > 0 || propolis > 0 || gelee > 0; }
};

// The visits of one apiary's year as its compositions hold them, each (hive, day) once: the
// newest composition's record, read first, is the one kept.
struct TBilans::RucherRecolte {
    struct Visite {
        QString ruche;
        std::uint32_t couleur = 0;
        PackedDate date = 0;
        Decim miel = 0;
        // Index in Etat::miels as recorded on the visit; RecolteRucher takes a value beyond the
        // list as kind 0.
        std::uint8_t sorte = 0;
        std::uint16_t pollen = 0, propolis = 0;
        std::uint8_t gelee = 0;
        // The apiary held the colony that day (its movement log's stays); the stay began or
        // ended that very day (the day of a move).
        bool presente = true;
        bool arriveeCeJour = false;
        bool departCeJour = false;
        // Whether the visit adds to its apiary's harvest. DedoublonneApports decides it;
        // RecolteRucher skips the visits where it is false.
        bool comptee = true;
    };
    QString nom;
    // The visits that hold a harvest: the others count for nothing.
    std::vector<Visite> visites;
    // Month-days (9 bits of the packed date) of each hive name's visits, harvest or not.
    QHash<QString, std::bitset<512>> vus;
    // Each hive name's name and former names as the movement log may know them, from the
    // first hive of that name with a visit of the year.
    QHash<QString, QStringList> noms;
    // The movement log of every composition read, each entry once.
    TModiStack journal;
};

// Totals of one build. Go makes a new one for each year of a synthesis, otherwise one year's kilos
// would be added to the next.
struct TBilans::Etat {
    QStringList miels;
    std::vector<float> amiels2;
    float miel = 0;
    std::uint32_t pollen = 0, gelee = 0, propolis = 0;
    int nRecolte = 0;
    std::uint16_t R = 0, T = 0, N = 0, B = 0;
    std::uint32_t hausses = 0;
    int nHisto = 0;
    int nAnciens = 0;
    QString anciens;
    // Line of swb that holds the apiary count to fill in. It stays at -1 when no synthesis head
    // was written, which FinSyntheseAnnee takes as a year with no table to close.
    int ligneTitreSynthese = -1;
};

TBilans::TBilans()
{
    // Police is read at each call, so measurements follow the font Go has chosen for the balance.
    // The function holds this, so a copy of it must not outlive the object.
    Largeur = [this](const QString &s) { return TextWidthInFont(QFont(Police.isEmpty() ? QStringLiteral("Arial") : Police, 11), s); };
}

// Defined here because Etat is complete only in this file, and destroying e needs the complete
// type.
TBilans::~TBilans() = default;

// Adds blanks, before or after, until the text is wider than the given pixels. With 4-pixel
// blanks, a 70-pixel text padded to 79 goes 74, 78, 82 and gets three. A text already wider comes
// back unchanged.
QString TBilans::Pad(const QString &s, int pixels, bool gauche) const
{
    QString r = s;
    int avant = -1;
    // Stops too when a blank adds no width.
    for (int w = Largeur(r); w <= pixels && w > avant; w = Largeur(r)) {
        avant = w;
        if (gauche)
            r.prepend(u' ');
        else
            r.append(u' ');
    }
    return r;
}

// Both "£" and carriage return start a new line, so "a\rb£c" adds three. Text passed here must
// therefore have its own returns removed if it is to stay on one line.
void TBilans::AjouteLignesBilan(const QString &texte)
{
    if (texte.isEmpty()) {
        Lignes << QString();
        return;
    }
    // Every "£" piece is a line (a long hive list is never cut short).
    for (const QString &piece : texte.split(QChar(0xA3)))
        for (const QString &l : piece.split(u'\r'))
            Lignes << l;
}

// ---- opening ------------------------------------------------------------------------------

TBilans::TOuverture TBilans::Go(std::uint8_t q, const QString &HausNamOrCommand)
{
    TraceStep("1C104");
    nfMat = DossierDonnees + QStringLiteral("Atelier/Materiel.txt");
    Quoi = q;
    Police = q == qbHistoHausses ? QStringLiteral("Courier New") : QStringLiteral("Arial");
    // Stops before the previous balance's menu, series and counters are reset.
    if (q == qbMateriel && !FileExistsMsg(FindNoCase(nfMat), true))
        return TOuverture::SansFichier;
    // From here on q is either a balance code or, above 10, the two-digit year of a harvest.
    // recolt is set only here, and the yearly FinRecolte calls of a synthesis read it, whatever
    // year they receive as q.
    recolt = q == 3 || q >= 7;
    SyntRec = q == qbSyntheseAnnee || q == qbSyntheseToutes;
    sHnC = HausNamOrCommand;
    Menu.clear();
    HistoVisible = q > 8 && q != qbMateriel;
    HistoPermis = false;
    nDiag0 = 1;
    Interrompu = false;
    Lectures = 0;
    // TraiteRucher appends to series 1 to 4 without clearing them, so slices left from an earlier
    // opening would be mixed with the new ones.
    for (TSerie &s : Series)
        s = TSerie{};
    if (!SyntRec)
        return Construire(q) ? TOuverture::Pane : TOuverture::Annule;

    nLignes = 0;
    totalLignes = 0;
    DatesRec.Clear();
    swb = std::make_unique<TslHtml>(QCoreApplication::applicationName() + QStringLiteral(" - Synthèse récolte"));
    swb->Pages = false;
    Caption = QStringLiteral("Synthèse récolte");
    // One question for the whole synthesis, however many years it reads.
    if (!HoteRapports().OffreSauvegardeRuchers(kNote))
        return TOuverture::Annule;
    const std::uint8_t y = CurrentYY();
    // Oldest year to read: the current one alone, or the start of the unbroken run of year
    // folders.
    const std::uint8_t premier = q == qbSyntheseAnnee ? y : FirstYear();
    Caption += q == qbSyntheseAnnee ? QStringLiteral(" en 20") + yy2(y) : QStringLiteral("s depuis 20") + yy2(premier);
    // Newest year first. The counter is an int so that the loop can end when premier is 0: an
    // unsigned byte would never go below it. Interrompu is set by FinSyntheseAnnee when the
    // callback asks to stop.
    for (int an = y; an >= premier && !Interrompu; --an) {
        e = std::make_unique<Etat>();
        nDiag = 1;
        FinRecolte(std::uint8_t(an));
        DatesRec.Clear();
        swb->Nl(1);
    }
    // Only a page break adds to totalLignes. Without one, the lines counted so far are the total.
    if (totalLignes == 0)
        totalLignes = nLignes;
    return TOuverture::Synthese;
}

// Builds one balance and returns false only when the save offer is turned down, in which case
// Lignes keeps its former content. Despite its name, FinRecolte builds the other balances as well
// as the harvests; only the equipment list has its own path.
bool TBilans::Construire(std::uint8_t q)
{
    TraceStep("1C100");
    if (!HoteRapports().OffreSauvegardeRuchers(kNote))
        return false;
    e = std::make_unique<Etat>();
    Modified = false;
    nDiag = 1;
    SaveActif = q == qbMateriel;
    Lectures = 0;
    if (q == qbMateriel) {
        ConstruireMateriel();
        return true;
    }
    FinRecolte(q);
    return true;
}

void TBilans::Titres(std::uint8_t q)
{
    Lignes.clear();
    Tabulations = q == qbReines;
    m_owner = Reglages.ExploitNam.isEmpty() ? QStringLiteral(" de l'exploitation")
                                            : QStringLiteral(" de \"") + Reglages.ExploitNam + u'"';
    // Values above 10 are harvest years. For a synthesis only the clearing above matters, since Go
    // has already set its caption and the text goes to swb.
    if (q > 10) {
        if (SyntRec)
            return;
        QString sujet = QStringLiteral("Récolte en 20") + yy2(q);
        if (!Reglages.ExploitNam.isEmpty())
            sujet = Reglages.ExploitNam + QStringLiteral(" - ") + sujet;
        AjouteLignesBilan(u':' + sujet);
        Caption = sujet;
        Hote().Status(kStatutRecolte);
        return;
    }
    // The search has a caption but no title line.
    if (q == qbRechercheHausse) {
        Caption = QStringLiteral("Recherche hausse ") + sHnC;
        return;
    }
    QString sujet;
    switch (q) {
    case qbRuchers: sujet = QStringLiteral("ruchers"); break;
    case qbRepartition: sujet = QStringLiteral("ruches"); break;
    case qbReines: sujet = QStringLiteral("Reines"); break;
    default: sujet = QStringLiteral("hausses"); break;
    }
    QString titre;
    QString owner = m_owner;
    if (q == qbHistoHausses) {
        Caption = QStringLiteral("Historique des ") + sujet + m_owner;
        titre = QStringLiteral("Historique des ") + sujet;
        // The title leaves out the owner that the caption shows, so the title line stays shorter
        // for this balance.
        owner.clear();
    } else {
        Caption = QStringLiteral("Bilan des ") + sujet + m_owner;
        titre = q == qbRuchers ? QStringLiteral("Liste des ") + sujet
              : q == qbReines  ? sujet
                               : QStringLiteral("Répartition des ") + sujet;
    }
    // A year filter replaces today's date, because the history is then limited to that year by
    // THoteAnneeHausses.
    const QString date = q == qbHistoHausses && queAn > 0 ? QStringLiteral(" pour //") + QString::number(queAn)
                                                          : QStringLiteral(" au  ") + PackedDateToText(TodayPacked(), 0);
    AjouteLignesBilan(u'\t' + titre + owner + date + u' ');
    if (q == qbReines) {
        AjouteLignesBilan(QString());
        AjouteLignesBilan(Spaces(6) + QStringLiteral("Colonie\t   \"Pedigree\"\t") + Spaces(15)
                          + QStringLiteral("Date de naissance (Commentaires)"));
    }
}

QStringList TBilans::FichiersRucherAnnee(TLecteurSaison &saison, const QString &rucher, std::uint8_t q) const
{
    // A harvest needs the archived compositions too, since a hive that has gone is found only
    // there. The order of the returned files matters: when two hold the same hive and day,
    // LitRecolte keeps the one read first.
    if (q == qbRuchers)
        return saison.Compositions(rucher, TChoixCompositions::CouranteSinonToutes);
    return saison.Compositions(rucher, recolt ? TChoixCompositions::Toutes : TChoixCompositions::Courante);
}

// The common build of every balance but the equipment list.
// The head of the harvest synthesis of year q over nRuchers apiaries: its band (the count of
// apiaries with a harvest filled in at the end) and its column titles.
void TBilans::DebutSynthese(std::uint8_t q, int nRuchers)
{
    swb->BeginTable(QString(), QStringLiteral("d"), QStringLiteral("FDF0BB"), u'2');
    swb->TitreTab = QStringLiteral("Synthèse de la récolte en 20") + yy2(q) + QStringLiteral(" pour -/ sur ")
                    + QString::number(nRuchers);
    const std::uint32_t fond = CouleurAnnee(std::uint8_t(q));
    // Marks where the band starts, so the search below looks only at the lines just added and not
    // at the band of an earlier year.
    const int debut = int(swb->Lignes().size());
    // Black text is written near-black: a cell without a colour would go to the colouriser.
    swb->FixRow(swb->TitreTab, std::max<TColor>(TColor(ContrastTextColor(fond)), 1), TColor(fond), QString());
    // The line of the band that holds the count to come.
    for (int k = debut; k < int(swb->Lignes().size()) && e->ligneTitreSynthese < 0; ++k)
        if (swb->Lignes()[k].contains(QLatin1String(" pour -/ sur ")))
            e->ligneTitreSynthese = k;
    swb->EndTable();
    // Line estimate used for page breaks: one per apiary plus four. 12 apiaries count as 16, even
    // if some have no harvest and get no row.
    nLignes += nRuchers + 4;
    swb->BeginTable(QStringLiteral("Synthèse ") + yy2(q), LargeursColonnes({25, 10, 10, 10, 10, 10}),
                    QStringLiteral("FDF0BB"), u'1');
    // "²" separates the cells. The column order has to match the one in which TraiteRecolte builds
    // its row: royal jelly comes before propolis, unlike the indexes of Recolte::detail.
    swb->FixRow(QStringLiteral("Rucher²Miel²Pollen²Gelée R²Propolis²Dates miels"), kVert, kGris, QString());
}

// Each visit of ra is where the apiary held the colony that day: present, arrived or left that day.
void TBilans::SitueVisites(RucherRecolte &ra)
{
    // Stays are worked out once per hive name and reused for its other visits.
    QHash<QString, std::vector<TSejour>> sejours;
    for (RucherRecolte::Visite &v : ra.visites) {
        auto s = sejours.find(v.ruche);
        if (s == sejours.end())
            s = sejours.insert(v.ruche, Sejours(ra.journal, ra.noms.value(v.ruche)));
        v.presente = false;
        // Both ends of a stay are included, so on the day of a move the visit is present in the
        // apiary left and in the one reached; the two flags let DedoublonneApports choose. Flags
        // are accumulated because several stays may cover the same day. An arrival of 0 leaves the
        // stay open at its start and is not taken as a move that day.
        for (const TSejour &x : *s)
            if (x.arrivee <= v.date && v.date <= x.depart) {
                v.presente = true;
                v.arriveeCeJour = v.arriveeCeJour || (x.arrivee == v.date && x.arrivee != 0);
                v.departCeJour = v.departCeJour || x.depart == v.date;
            }
    }
}

void TBilans::FinRecolte(std::uint8_t q)
{
    // The kinds and their totals have to be ready before any harvest is treated, because amounts
    // are added by index.
    e->miels = ItemsMiels(Reglages.AutresMiels);
    e->amiels2.assign(std::size_t(e->miels.size()), 0.f);
    Titres(q);
    // A year balance reads the folder of its own year.
    // A harvest counts the visits' numbers only, never their texts.
    TLecteurSaison saison(recolt ? QStringLiteral("20") + yy2(q) : CurrentYearText(),
                          recolt ? TLectureVisites::SansTextes : TLectureVisites::Entieres);
    const QStringList ruchers = saison.Ruchers();
    AjouteLignesBilan(QString());

    if (SyntRec && !ruchers.isEmpty())
        DebutSynthese(q, int(ruchers.size()));

    int i = 0;
    // A harvest counts every apiary's visits first, then writes each apiary: a visit an apiary
    // holds only because its colony moved in is counted once, where it was made.
    std::vector<RucherRecolte> recoltes;
    for (const QString &rucher : ruchers) {
        // These apiaries' files and the next ones' read on the threads while the ones before are
        // worked on.
        if (i % TLecteurSaison::ParLot() == 0) {
            // At the start of each lot, this lot and the next are requested. With lots of 4, i = 4
            // asks for apiaries 4 to 11, cut at the end of the list.
            QStringList lot;
            for (int k = i; k < std::min<int>(i + 2 * TLecteurSaison::ParLot(), int(ruchers.size())); ++k)
                lot << FichiersRucherAnnee(saison, ruchers[k], q);
            saison.Precharge(lot);
        }
        if (recolt) {
            // The reference is good for this turn only: the next emplace_back may move the
            // vector's elements.
            RucherRecolte &ra = recoltes.emplace_back();
            for (const QString &f : FichiersRucherAnnee(saison, rucher, q)) {
                const TComposition &c = saison.Lit(f);
                if (!c.Lue() || c.box->Nom.isEmpty())
                    continue;
                // The first readable composition gives the apiary its name. If none is readable
                // the name stays empty and the apiary is skipped when the harvests are written.
                if (ra.nom.isEmpty())
                    ra.nom = c.box->Nom;
                LitRecolte(*c.box, q, ra);
                // c refers to data held by the reader, so it must not be used after this.
                // LitRecolte has copied what the harvest needs.
                saison.Libere(f);
            }
            // Has to wait until all the compositions are read, since the stays come from the
            // merged movement log. The seen days serve only while reading and are dropped next.
            SitueVisites(ra);
            ra.vus.clear();
        } else {
            for (const QString &f : FichiersRucherAnnee(saison, rucher, q)) {
                const TComposition &c = saison.Lit(f);
                if (q == qbRuchers && !c.Lue()) {
                    // A file that cannot be read is named with what went wrong, and how to be rid of it.
                    AjouteLignesBilan(QStringLiteral("  ") + (i < 9 ? QStringLiteral("0") : QString()) + QString::number(i + 1)
                                      + QStringLiteral(". Rucher  \"") + rucher + QStringLiteral("\" : ") + TexteLecture(c.lecture)
                                      + QStringLiteral(". (Pour le supprimer: menu Outils/Avancés/supprimer rucher)"));
                    continue;
                }
                if (!c.Lue() || c.box->Nom.isEmpty())
                    continue;
                // Collects the names of apiaries saved in an older format; FinPane lists them at
                // the end.
                if (q == qbRuchers && c.version < VersionFormat) {
                    e->anciens += c.box->Nom + QStringLiteral(", ");
                    ++e->nAnciens;
                }
                TraiteRucher(QStringLiteral("Rucher ") + c.box->Nom + QStringLiteral(": "), *c.box, false, q, i);
                saison.Libere(f);
            }
        }
        // Counts apiaries, not files, so several files of one apiary show the same number in the
        // list.
        ++i;
    }
    if (recolt) {
        // Has to run once all apiaries are read and before any is totalled, because a copy can be
        // recognised only by comparing apiaries.
        DedoublonneApports(recoltes);
        for (const RucherRecolte &ra : recoltes) {
            if (ra.nom.isEmpty())
                continue;
            Recolte r;
            r.sortes.assign(std::size_t(e->miels.size()), 0.f);
            r.nom = ra.nom;
            RecolteRucher(ra, r);
            // A text with nothing after its brace is cleared. Otherwise its last character, the
            // comma after the last visit unless a line break was just added, is replaced: "{A:40,"
            // becomes "{A:40}".
            for (QString &d : r.detail)
                if (d.size() < 3)
                    d.clear();
                else
                    d[d.size() - 1] = u'}';
            TraiteRecolte(QStringLiteral("Rucher ") + r.nom + QStringLiteral(": "), r, q);
        }
    }
    // The count is known only now. With 3 harvests among 12 apiaries, "pour -/ sur 12" becomes
    // "pour 3 ruchers sur 12".
    if (SyntRec && e->ligneTitreSynthese >= 0)
        swb->RemplaceDansLigne(e->ligneTitreSynthese, QStringLiteral("-/"),
                               QString::number(e->nRecolte) + QStringLiteral(" rucher") + pluriel(std::uint32_t(e->nRecolte)));

    if (q < 3 && q != qbRuchers) {
        if (const TComposition *c = saison.LitSiPresent(DossierDonnees + QStringLiteral("Atelier/Contenu")); c && c->Lue()) {
            TraiteRucher(QStringLiteral("Atelier: "), *c->box, true, q, i);
            AjouteLignesBilan(QString());
        }
    }
    Lectures += saison.Lectures();
    if (SyntRec)
        FinSyntheseAnnee();
    else
        FinPane(q);
}

// ---- harvests -----------------------------------------------------------------------------

void TBilans::LitRecolte(const TOBox &box, std::uint8_t q, RucherRecolte &ra)
{
    // An archived composition's log is an older state of the current one: each entry once.
    const TModiStack &log = box.Modif;
    // The three lists run in parallel, so the loop stops at the shortest. A log line may name
    // several hives, as in "A,B": each name is looked up with its date and action and added on its
    // own, so an entry found in two compositions goes in once.
    for (std::size_t k = 0; k < log.Dates.size() && k < log.Actions.size() && k < std::size_t(log.slm.size()); ++k)
        for (const QString &n : log.slm[qsizetype(k)].split(u',')) {
            const QString nom = n.trimmed();
            bool connue = false;
            for (std::size_t j = 0; j < ra.journal.Dates.size() && !connue; ++j)
                connue = ra.journal.Dates[j] == log.Dates[k] && ra.journal.Actions[j] == log.Actions[k]
                         && ra.journal.slm[qsizetype(j)].split(u',').contains(nom);
            if (!connue && !nom.isEmpty())
                ra.journal.Place(log.Dates[k], nom, log.Actions[k]);
        }
    for (const TFigure *f : box.Ruches.Items) {
        // Looked up at the first usable visit of the year, so a hive without one gets no entry.
        // The pointer stays good because nothing else is inserted in ra.vus during this hive's
        // loop.
        std::bitset<512> *vus = nullptr;
        for (const TVisData &v : f->Visits.Items) {
            // The year is in the bits above the ninth, the month in the next four and the day in
            // the low five. 14 June 2025 is 25 * 512 + 6 * 32 + 14 = 13006, and its low nine bits,
            // 206, are the month-day used as index below.
            const PackedDate d = v.dw[dwDate];
            if ((d >> 9) != q)
                continue;
            // The year is q: the day and month must be whole, whatever the working date (the
            // date check of the entry forms takes only recent years, the synthesis goes back ten).
            const int jour = d & 0x1F, mois = (d >> 5) & 0x0F;
            if (jour < 1 || jour > 31 || mois < 1 || mois > 12)
                continue;
            if (!vus)
                vus = &ra.vus[f->NomR];
            const std::size_t jourMois = d & 0x1FF;
            // A later file's record of the same hive name and day is ignored, even if it holds a
            // harvest and the first one read did not.
            if (vus->test(jourMois))
                continue;
            // The newest record of the day is the one kept, harvest or not.
            vus->set(jourMois);
            if (!ra.noms.contains(f->NomR))
                ra.noms.insert(f->NomR, QStringList{f->NomR} + f->OldNames.split(u',', Qt::SkipEmptyParts));
            // Tested only after the day is marked and the names are noted, so that a newer record
            // without harvest still hides an older one.
            if (!mielRecolte(v.dw[dwRecMiel]) && v.dw[dwRecPollen] == 0 && v.dw[dwRecPropo] == 0 && !geleeRecoltee(v.db[dbRecGR]))
                continue;
            RucherRecolte::Visite x;
            x.ruche = f->NomR;
            // Keeps the low 24 bits, the three colour bytes.
            x.couleur = f->ColRuche & 0xFFFFFF;
            x.date = d;
            x.miel = v.dw[dwRecMiel];
            x.sorte = v.db[dbMiels];
            x.pollen = v.dw[dwRecPollen];
            x.propolis = v.dw[dwRecPropo];
            x.gelee = v.db[dbRecGR];
            ra.visites.push_back(std::move(x));
        }
    }
}

// Sets comptee on each visit and changes nothing else. SitueVisites must have run on each apiary,
// since presente and the two move flags are read here. Each group of copies ends with at least one
// counted visit, so a harvest is neither lost nor, after a move, counted in both apiaries.
void TBilans::DedoublonneApports(std::vector<RucherRecolte> &recoltes)
{
    // A visit counts in the apiary that held its colony that day. The copies of one visit (a
    // colony that moved carries its history) have one day and harvest, in hives that the
    // movement logs make one colony; a namesake that never moved is another colony and its
    // visit counts where it is.
    struct Copie {
        // Points into the apiary's visit list, so neither recoltes nor those lists may grow while
        // the copies are in use.
        RucherRecolte::Visite *v;
        std::size_t rucher;
        // -1 until the copy is assigned to a colony, then a number that has meaning only among the
        // copies sharing one key.
        int groupe;
    };
    QHash<CleCopie, std::vector<Copie>> copies;
    for (std::size_t i = 0; i < recoltes.size(); ++i)
        for (RucherRecolte::Visite &v : recoltes[i].visites) {
            v.comptee = v.presente;
            copies[{std::uint16_t(v.date & 0x1FF), v.miel, v.pollen, v.propolis, v.gelee}].push_back({&v, i, -1});
        }
    // Only a hive its apiary's log names can have been carried: the others are their own colony.
    std::vector<QSet<QString>> nommees(recoltes.size());
    for (std::size_t i = 0; i < recoltes.size(); ++i)
        for (const QString &l : recoltes[i].journal.slm)
            for (const QString &x : l.split(u','))
                nommees[i].insert(x.trimmed());
    // Gives a copy's identity for MemeColonie: the hive's present and former names, with the log
    // of the apiary that holds it.
    const auto lieu = [&](const Copie &c) {
        const RucherRecolte &ra = recoltes[c.rucher];
        return TLieuColonie{ra.noms.value(c.v->ruche, QStringList{c.v->ruche}), &ra.journal};
    };
    // Each colony's copies on their own: the order they are taken in changes nothing.
    for (std::vector<Copie> &c : copies) {
        std::vector<std::size_t> suivies;
        std::vector<bool> suivie(c.size(), false);
        std::vector<TLieuColonie> lieux(c.size());
        for (std::size_t k = 0; k < c.size(); ++k) {
            lieux[k] = lieu(c[k]);
            const QSet<QString> &n = nommees[c[k].rucher];
            // The former names count too: a hive renamed since its move is still followed if the
            // log has its old name.
            if (std::any_of(lieux[k].noms.cbegin(), lieux[k].noms.cend(), [&](const QString &x) { return n.contains(x); }))
            {
                suivies.push_back(k);
                suivie[k] = true;
            }
        }
        int n = 0;
        for (std::size_t k = 0; k < c.size(); ++k) {
            if (c[k].groupe >= 0)
                continue;
            // Opens a new group and spreads it from copy to copy. If A matches B and B matches C,
            // all three share a group even when A and C do not match directly. A hive its log does
            // not name stays alone in its group.
            c[k].groupe = n;
            // The copies joined to it, and those joined to them.
            std::vector<std::size_t> aVoir;
            if (suivie[k])
                aVoir.push_back(k);
            while (!aVoir.empty()) {
                const std::size_t a = aVoir.back();
                aVoir.pop_back();
                // Two hives of one apiary are not matched with each other directly, because a
                // moved colony's copies are in different apiaries.
                for (std::size_t b : suivies)
                    if (c[b].groupe < 0 && c[b].rucher != c[a].rucher && MemeColonie(lieux[a], lieux[b])) {
                        c[b].groupe = n;
                        aVoir.push_back(b);
                    }
            }
            ++n;
        }
        // Settles each group. For a colony moved on 14/6 and harvested that day, both copies start
        // as counted; the one that only arrived is then dropped. A copy that both arrived and left
        // that day stays counted. When no copy is counted the first is taken, and one exists
        // because each group was opened with a member.
        for (int g = 0; g < n; ++g) {
            const auto dans = [g](const Copie &x) { return x.groupe == g; };
            // The day of a move: the apiary it left counts, not the one it reached.
            if (std::any_of(c.cbegin(), c.cend(), [&](const Copie &x) { return dans(x) && x.v->comptee && x.v->departCeJour; }))
                for (Copie &x : c)
                    if (dans(x) && x.v->arriveeCeJour && !x.v->departCeJour)
                        x.v->comptee = false;
            // No apiary's log holds it that day (a history older than the logs): one copy counts.
            if (std::none_of(c.cbegin(), c.cend(), [&](const Copie &x) { return dans(x) && x.v->comptee; }))
                std::find_if(c.begin(), c.end(), dans)->v->comptee = true;
        }
    }
}

// Adds the counted visits of an apiary into r: totals, detail texts, days, honey by kind and honey
// by hive. r.sortes has to be sized to e->miels beforehand.
void TBilans::RecolteRucher(const RucherRecolte &ra, Recolte &r)
{
    const int nSortes = int(e->miels.size());
    // Appends "hive:quantity," to one product's detail, breaks the line when it is long and notes
    // the day. It is called once per product, so one visit may pass here up to four times.
    auto detail = [&r](int k, const QString &ruche, const QString &quant, PackedDate d) {
        QString &l = r.detail[std::size_t(k)];
        qsizetype &apres = r.apresSaut[std::size_t(k)];
        const qsizetype avant = l.size();
        l += ruche;
        l += u':';
        l += quant;
        l += u',';
        // A "£" inside the appended text also starts a line when displayed, so the length is
        // measured from it.
        if (const qsizetype p = QStringView(l).mid(avant).lastIndexOf(QChar(0xA3)); p >= 0)
            apres = avant + p + 1;
        // The first line breaks once its text reaches 83 characters, 83 + 17 being 100. The
        // following ones break at 100 including their 18 blanks of indent. apres is set past the
        // "£" about to be added.
        if (int(l.size() - apres) + r.marge[std::size_t(k)] >= 100) {
            apres = l.size() + 1;
            l += QChar(0xA3) + Spaces(18);
            r.marge[std::size_t(k)] = 0;
        }
        // A day's text "d/m" is its month and day.
        const std::uint16_t md = std::uint16_t(d & 0x1FF);
        // The day is listed once for the apiary, however many hives or products it concerns.
        if (std::find(r.joursMD.cbegin(), r.joursMD.cend(), md) == r.joursMD.cend()) {
            r.jours += PackedDateToText(d, 4) + u' ';
            r.joursMD.push_back(md);
        }
    };
    for (const RucherRecolte::Visite &v : ra.visites) {
        if (!v.comptee)
            continue;
        const PackedDate d = v.date;
        if (mielRecolte(v.miel)) {
            AddDecim(r.miel, v.miel);
            detail(0, v.ruche, DecimToStr(v.miel), d);
            int sorte = v.sorte;
            // An index beyond the current list is counted as kind 0, so the kinds still add up to
            // the honey total. The list must hold at least one kind.
            if (sorte >= nSortes)
                sorte = 0;
            AddDecim(r.sortes[std::size_t(sorte)], v.miel);
            // Positions are stored rather than pointers because r.ruches grows. A hive's colour is
            // that of its first honey visit.
            auto k = r.indexRuches.constFind(v.ruche);
            if (k == r.indexRuches.cend()) {
                k = r.indexRuches.insert(v.ruche, r.ruches.size());
                r.ruches.push_back({v.ruche, 0.f, v.couleur});
            }
            AddDecim(r.ruches[*k].miel, v.miel);
        }
        if (v.pollen > 0) {
            r.pollen += v.pollen;
            detail(1, v.ruche, QString::number(v.pollen), d);
        }
        if (v.propolis > 0) {
            r.propolis += v.propolis;
            detail(2, v.ruche, QString::number(v.propolis), d);
        }
        if (geleeRecoltee(v.gelee)) {
            r.gelee += v.gelee;
            detail(3, v.ruche, QString::number(v.gelee), d);
        }
    }
}

void TBilans::TraiteRecolte(const QString &titre, const Recolte &r, std::uint8_t q)
{
    // Once the series are used up, further apiaries get no pie or menu entry but still have their
    // lines and count in the totals.
    const bool pies = !SyntRec && q > 10 && nDiag < NombreSeries;
    if (pies) {
        TSerie &s = Series[nDiag];
        // The slot is filled before the honey is checked and nDiag advances only if there is some,
        // so an apiary without honey leaves its slot to the next. Hives at 0.1 kg or less get no
        // slice.
        s = TSerie{};
        for (const Recolte::Ruche &h : r.ruches)
            if (h.miel > 0.1f)
                s.points.push_back({h.nom + QStringLiteral(" (") + s0(h.miel) + QStringLiteral("kg)"), h.miel, h.couleur});
    }
    QString ligne = r.nom + u'²';
    // More than 25 characters of dates count as one extra line in the page estimate.
    if (r.jours.size() > 25)
        ++nLignes;
    if (!r.aRecolte())
        return;
    ++e->nRecolte;
    AjouteLignesBilan(QString());
    // Gathers the days of all the year's apiaries for the totals row.
    if (SyntRec)
        for (std::uint16_t md : r.joursMD)
            DatesRec.PlaceEnOrdre(md);
    AjouteLignesBilan(titre + r.jours);
    if (r.miel > 0) {
        if (pies) {
            // Inserted in front, so the menu runs from the last apiary treated to the first.
            Menu.insert(Menu.begin(), TItemRucher{r.nom, nDiag, q});
            Series[nDiag].titre = titre + QStringLiteral(" (20") + yy2(q) + QStringLiteral(") :") + s0(r.miel) + QStringLiteral("kg");
            ++nDiag;
        }
        QString texte = s2(r.miel);
        ligne += texte + QStringLiteral(" kg");
        texte += QStringLiteral(" kg ");
        bool sorte = false;
        for (int k = 0; k < int(r.sortes.size()); ++k) {
            if (r.sortes[std::size_t(k)] <= 0)
                continue;
            texte += (sorte ? QStringLiteral(" ") : QStringLiteral("(")) + e->miels[k] + u':' + s2(r.sortes[std::size_t(k)]);
            e->amiels2[std::size_t(k)] += r.sortes[std::size_t(k)];
            sorte = true;
        }
        // After the list of kinds the detail moves to a new line, which AjouteLignesBilan cuts at
        // the return.
        if (sorte)
            texte += QStringLiteral(")\r \t\t      ");
        AjouteLignesBilan(QStringLiteral("Miel:").rightJustified(24) + u' ' + texte + QStringLiteral("  ") + r.detail[0]);
        e->miel += r.miel;
    }
    // Closes the honey cell even when it is empty, as grammes does for its own, so the columns
    // stay in place. Honey and 40 g of propolis give "name²… kg²²²40 g²" followed by the days.
    ligne += u'²';
    auto grammes = [&](std::uint32_t g, int largeur, const char *nom, const QString &det, std::uint32_t &total) {
        if (g > 0) {
            ligne += QString::number(g) + QStringLiteral(" g");
            AjouteLignesBilan(QString::fromUtf8(nom).rightJustified(largeur) + u' ' + QString::number(g).leftJustified(3)
                              + QStringLiteral(" g  ") + det);
            total += g;
        }
        ligne += u'²';
    };
    // The order follows the synthesis columns, so royal jelly (detail 3) comes before propolis
    // (detail 2).
    grammes(r.pollen, 23, "Pollen:", r.detail[1], e->pollen);
    grammes(r.gelee, 19, "Gelée royale:", r.detail[3], e->gelee);
    grammes(r.propolis, 22, "Propolis:", r.detail[2], e->propolis);
    if (SyntRec)
        swb->FixRow(ligne + r.jours, kMarine, 0, QString());
}

void TBilans::FinSyntheseAnnee()
{
    if (!swb)
        return;
    // No head was written, so there is no table to close, but the callback still runs and can stop
    // the years that follow.
    if (e->ligneTitreSynthese < 0) {
        if (ApresAnnee && !ApresAnnee(*swb))
            Interrompu = true;
        return;
    }
    // Up to five harvest days are listed; beyond that only their number is shown.
    const QString jours = DatesRec.Count() > 5 ? QString::number(DatesRec.Count()) + QStringLiteral(" récoltes") : DatesRec.ListeSimp();
    swb->FixRow(QStringLiteral("Totaux²") + deuxDecimales(e->miel) + QStringLiteral(" kg²") + QString::number(e->pollen) + QStringLiteral(" g²")
                    + QString::number(e->gelee) + QStringLiteral(" g²") + QString::number(e->propolis) + QStringLiteral(" g²") + jours,
                kRouge, kGris, QString());
    swb->EndTable();
    // Lines add up over the years until they pass 25. Two years of 14 lines make 28, so the page
    // breaks after the second and the count starts again.
    if (nLignes > 25) {
        swb->SautDePage();
        totalLignes += nLignes;
        nLignes = 0;
    }
    if (ApresAnnee && !ApresAnnee(*swb))
        Interrompu = true;
}

// ---- the other balances -------------------------------------------------------------------

void TBilans::TraiteRucher(const QString &titre, TOBox &box, bool atelier, std::uint8_t q, int i)
{
    switch (q) {
    case qbRuchers: {
        const QString nom = u'"' + box.Nom + u'"';
        QString l = Pad(QStringLiteral("  ") + (i < 9 ? QStringLiteral("0") : QString()) + QString::number(i + 1)
                            + QStringLiteral(". Rucher  ") + nom,
                        200, false);
        if (!nom.contains(u':')) {
            l += QStringLiteral("\t( ");
            if (IsValidPackedDate(box.DCreation))
                l += QStringLiteral("création le ") + PackedDateToText(box.DCreation, 0) + QStringLiteral(", ");
            l += IsValidPackedDate(box.DepuisLe) ? QStringLiteral("dernière modification le ") + PackedDateToText(box.DepuisLe, 0)
                                                 : QStringLiteral("aucune modification");
            l += QStringLiteral(" )");
        }
        AjouteLignesBilan(l);
        break;
    }
    case qbRepartition: {
        const std::uint16_t n = box.Ruches.Count();
        if (n == 0)
            break;
        // Filled by Liste, which takes them in the order R, T, N, B. The order used for the series
        // below is R, T, B, N.
        std::uint16_t R = 0, T = 0, N = 0, B = 0;
        const QString liste = box.Ruches.Liste(R, T, N, B);
        AjouteLignesBilan(QString());
        AjouteLignesBilan(titre + QString::number(n) + (box.Nom.startsWith(u'-') ? QStringLiteral(" caisse") : QStringLiteral(" colonie"))
                          + pluriel(n) + liste);
        e->R = std::uint16_t(e->R + R);
        e->T = std::uint16_t(e->T + T);
        e->B = std::uint16_t(e->B + B);
        e->N = std::uint16_t(e->N + N);
        // Entry k goes to series k + 1. FinPane titles those series from its own array, so both
        // have to keep the same order; series 0 is left for the overall total.
        const std::uint16_t parts[4] = {R, T, B, N};
        const QString nom = atelier ? QStringLiteral("Atelier") : box.Nom;
        for (int k = 0; k < 4; ++k)
            if (parts[k] != 0)
                Series[std::size_t(k + 1)].points.push_back(
                    {nom + QStringLiteral(" (") + QString::number(parts[k]) + u')', double(parts[k]), CouleurParDefaut});
        break;
    }
    case qbHausses: {
        if (atelier)
            break;
        std::uint16_t nh = 0;
        // The cap at 200 keeps the value within the byte CountHausses takes.
        const QString liste = box.Ruches.CountHausses(std::uint8_t(std::min<qsizetype>(titre.size() + 6, 200)), nh);
        e->hausses += nh;
        if (nh != 0) {
            AjouteLignesBilan(QString());
            AjouteLignesBilan(titre + QString::number(nh) + QStringLiteral(" hausse") + pluriel(nh) + liste);
        }
        break;
    }
    case qbReines: {
        AjouteLignesBilan(QStringLiteral(", Rucher \"") + box.Nom + QStringLiteral("\" "));
        for (const TFigure *f : box.Ruches.Items) {
            // The text before the backquote is the comment, the text after it the pedigree.
            // Without a backquote it is all comment.
            const qsizetype p = f->attribRn.indexOf(u'`');
            const QString comment = p < 0 ? f->attribRn : f->attribRn.left(p);
            QString ped = p < 0 ? QString() : f->attribRn.mid(p + 1);
            const Tr &r = f->Reine;
            // A pedigree under three characters is replaced by one made from the queen's record: a
            // letter chosen by r[4], the birth year, then r[2] if it is 1 to 99. r[4] = 1, a birth
            // in 2024 and r[2] = 7 give "B247". An r[4] without a letter keeps the short text as
            // the start, and an r[3] outside 0 to 4 and 10 clears it.
            if (ped.size() < 3) {
                const int etat = r[3];
                if ((etat >= 0 && etat <= 4) || etat == 10) {
                    switch (r[4]) {
                    case 0:
                    case 22: ped = QStringLiteral("H"); break;
                    case 1: ped = QStringLiteral("B"); break;
                    case 11: ped = QStringLiteral("N"); break;
                    default: break;
                    }
                } else {
                    ped.clear();
                }
                if (!ped.isEmpty() && IsValidPackedDate(r[0])) {
                    ped += yy2(r[0] >> 9);
                    if (r[2] >= 1 && r[2] <= 99)
                        ped += QString::number(r[2]);
                }
            }
            QString t = ped.isEmpty() ? QStringLiteral(" \t") : u'"' + ped + QStringLiteral("\"\t");
            t += IsValidPackedDate(r[0]) ? PackedDateToText(r[0], 0, u'/', true) : RepeatChar(16, u'-');
            // Line breaks become blanks, since AjouteLignesBilan would cut the queen's line at a
            // return. The pair is replaced first so that it gives one blank, not two.
            if (!comment.isEmpty())
                t += QStringLiteral(" (") + QString(comment).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ') + u')';
            AjouteLignesBilan(u'\t' + f->NomR + QStringLiteral(" \t") + t);
        }
        break;
    }
    case qbHistoHausses:
    case qbRechercheHausse: {
        // Has to be a named variable: a temporary would be destroyed at the end of this statement
        // and the year filter would be gone before HistoHausses runs.
        const THoteAnneeHausses annee(queAn);
        const QString h = box.Ruches.HistoHausses(q == qbRechercheHausse ? sHnC : QString());
        if (h.isEmpty())
            break;
        ++e->nHisto;
        AjouteLignesBilan(RepeatChar(16, u'-') + QStringLiteral(" Rucher \"") + box.Nom + QStringLiteral("\" ") + RepeatChar(16, u'-')
                          + u'\r' + h);
        break;
    }
    default:
        break;
    }
}

void TBilans::FinPane(std::uint8_t q)
{
    switch (q) {
    case qbRuchers:
        if (e->nAnciens > 0) {
            // Removes the ", " that follows the last name.
            e->anciens.chop(2);
            const auto n = std::uint32_t(e->nAnciens);
            AjouteLignesBilan(QString::number(n) + QStringLiteral(" rucher") + pluriel(n) + u' '
                              + (n == 1 ? QStringLiteral("a") : QStringLiteral("ont")) + QStringLiteral(" été sauvegardé") + pluriel(n)
                              + QStringLiteral(" avec une ancienne version de ") + QCoreApplication::applicationName()
                              + QStringLiteral(" :"));
            AjouteLignesBilan(u'"' + e->anciens + u'"');
            AjouteLignesBilan(QStringLiteral("(Pour mettre à jour un rucher, le charger puis le sauvegarder)"));
        }
        return;
    case qbRepartition: {
        AjouteLignesBilan(QStringLiteral(":Bilan total:"));
        const std::uint16_t tot[4] = {e->R, e->T, e->B, e->N};
        const std::uint32_t couleurs[4] = {0x008000, 0x00FFFF, 0xFF0000, 0x0000FF};
        // Within this case s0 is the series of totals and hides the formatting function of the
        // same name.
        TSerie &s0 = Series[0];
        s0 = TSerie{};
        for (int k = 0; k < 4; ++k) {
            const std::uint16_t n = tot[k];
            const QString s = pluriel(n);
            QString mot;
            switch (k) {
            case 0: mot = QStringLiteral("ruche") + s; break;
            case 1: mot = QStringLiteral("ruchette") + s; break;
            case 2: mot = QStringLiteral("demie") + s + QStringLiteral(" bi-ruche") + s; break;
            default: mot = QStringLiteral("nucle") + (n == 1 ? QStringLiteral("us") : QStringLiteral("i")); break;
            }
            const QString ligne = QStringLiteral("  ") + PadNumLeft(2, n) + u' ' + mot;
            // The title is set before the zero test, so each of the four series has one even when
            // it has no slice.
            Series[std::size_t(k + 1)].titre = ligne;
            if (n == 0)
                continue;
            AjouteLignesBilan(ligne);
            s0.points.push_back({ligne.trimmed(), double(n), couleurs[k]});
        }
        s0.titre = QString::number(e->R + e->T + e->B + e->N) + QStringLiteral(" colonies");
        CouleurLegende = CouleurAnnee(255);
        return;
    }
    case qbHausses:
        if (e->hausses != 0) {
            // Line breaks become commas and the commas at both ends are trimmed, so the number of
            // supers in store is the commas left plus one: "H1,H2,H3" has two commas and counts 3.
            // An empty text is tested apart because it would count as 1.
            QString piles = PilesDeHausses.join(u',');
            piles.replace(QStringLiteral("\r\n"), QStringLiteral(",")).replace(u'\r', u',').replace(u'\n', u',');
            TrimChar(piles, u',');
            const std::uint32_t n = piles.isEmpty() ? 0 : std::uint32_t(piles.count(u',') + 1);
            AjouteLignesBilan(QStringLiteral("Remise: ") + QString::number(n) + QStringLiteral(" hausse") + pluriel(n)
                              + QStringLiteral(" (") + piles + QStringLiteral(")\r"));
            const std::uint32_t total = e->hausses + n;
            AjouteLignesBilan(QStringLiteral(":Total: ") + QString::number(total) + QStringLiteral(" hausse") + pluriel(total));
        } else {
            AjouteLignesBilan(QStringLiteral("  Aucune hausse n'a été trouvée.."));
        }
        return;
    case qbHistoHausses:
    case qbRechercheHausse:
        if (e->nHisto == 0)
            AjouteLignesBilan(QStringLiteral("  Aucune date de pose ou retrait n'a été trouvée.."));
        return;
    default:
        break;
    }
    // The remaining codes have no closing lines; what follows is for harvest years.
    if (q <= 10)
        return;

    // The harvest balance of a year.
    const int avant = int(Lignes.size());
    if (e->miel > 0) {
        TSerie &s = Series[0];
        s = TSerie{};
        CouleurLegende = CouleurAnnee(q);
        QString sortes;
        int nSortes = 0;
        for (int k = 0; k < int(e->amiels2.size()); ++k) {
            const float m = e->amiels2[std::size_t(k)];
            if (m <= 0)
                continue;
            sortes += (nSortes == 0 ? QStringLiteral("(") : QStringLiteral(" ")) + e->miels[k] + u':' + deuxDecimales(m);
            // The slice is the kind's share of the year's honey: 30 kg out of 120 gives 0.25.
            s.points.push_back({e->miels[k] + QStringLiteral(" (") + s0(m) + QStringLiteral("kg)"), double(m / e->miel),
                                PaletteDiagramme[std::size_t(k % 16)]});
            ++nSortes;
        }
        // Several kinds: the kinds' pie is the first shown.
        if (nSortes > 1)
            nDiag0 = 0;
        HistoPermis = true;
        s.titre = QStringLiteral("Miel total en 20") + yy2(q) + QStringLiteral(" (") + s0(e->miel) + QStringLiteral("kg)");
        AjouteLignesBilan(Pad(QStringLiteral("Miel : "), 79, true) + u'\t' + deuxDecimales(e->miel) + QStringLiteral(" kg ") + sortes + u')');
    }
    if (e->pollen > 0)
        AjouteLignesBilan(Pad(QStringLiteral("Pollen : "), 80, true) + u'\t' + QString::number(e->pollen) + QStringLiteral(" g"));
    if (e->propolis > 0)
        AjouteLignesBilan(Pad(QStringLiteral("Propolis : "), 80, true) + u'\t' + QString::number(e->propolis) + QStringLiteral(" g"));
    if (e->gelee > 0)
        AjouteLignesBilan(Pad(QStringLiteral("Gelée royale : "), 78, true) + u'\t' + QString::number(e->gelee) + QStringLiteral(" g"));
    if (int(Lignes.size()) > avant) {
        // Both insertions use the same index, so the blank line put in second ends up above the
        // heading.
        Lignes.insert(avant, QStringLiteral(":Récolte totale:"));
        Lignes.insert(avant, QString());
    } else {
        AjouteLignesBilan(QStringLiteral("\rAucune récolte trouvée"));
    }
    const QString histo = FindNoCase(DossierDonnees + QStringLiteral("Ruchers/20") + yy2(q) + QStringLiteral("/histoMiel.txt"));
    if (QFileInfo(histo).isFile()) {
        const QStringList l = ReadTextFile(histo, false).split(QStringLiteral("\r\n"));
        AjouteLignesBilan(QString());
        if (!l.isEmpty()) {
            // The first character of the file's first line gives way to ":". The other lines are
            // added as they are, without the cutting at "£" that AjouteLignesBilan does.
            AjouteLignesBilan(u':' + l[0].mid(1));
            for (int k = 1; k < l.size(); ++k)
                Lignes << l[k];
        }
    }
}

// ---- equipment ----------------------------------------------------------------------------

void TBilans::ConstruireMateriel()
{
    Caption = QStringLiteral("Matériels");
    QStringList l = ReadTextFile(FindNoCase(nfMat), false).split(QStringLiteral("\r\n"));
    // The counts are reset in memory only. Modified is set if at least one changed, and the file
    // stays as it was until SauveMateriel writes it.
    if (sHnC == QLatin1String("Reset") && l.size() > 2 && InitialiseMateriel(l))
        Modified = true;
    Lignes = l;
}

// Writes the text given by the caller, not Lignes. Modified is cleared only after a successful
// write, so a refused or failed save still shows as unsaved.
bool TBilans::SauveMateriel(const QString &texte)
{
    // Read-only: the list stays modified in the window.
    if (Hote().LectureSeule(true))
        return false;
    QString raison;
    if (!WriteTextFile(FindNoCase(nfMat), texte, false, &raison)) {
        ErreurEcriture(nfMat, raison);
        return false;
    }
    Modified = false;
    return true;
}
