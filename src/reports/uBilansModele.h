#pragma once
// The balances of the operation, built from the apiary files on disk without a window: the
// harvest balance of a year and the harvest syntheses, the list of apiaries, the hive
// distribution, the supers, the queens, the supers history and the equipment list. A build
// gives the lines of the coloured text pane (each styled by its first character), the pie
// series with their points, and for a synthesis the page of the HTML writer. TBilansForm shows
// them.
#include "uHtml.h"
#include "uVisiStack.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TOBox;
class TLecteurSaison;

// One slice of a pie.
struct TPointSerie {
    QString label;
    double valeur = 0;
    // $BBGGRR; CouleurParDefaut lets the chart choose.
    std::uint32_t couleur = 0;
};
inline constexpr std::uint32_t CouleurParDefaut = 0xFF000000;
// The chart's own colours, for slices that take a colour by index ($BBGGRR).
extern const std::array<std::uint32_t, 16> PaletteDiagramme;

struct TSerie {
    QString titre;
    std::vector<TPointSerie> points;
};
inline constexpr int NombreSeries = 17;

// An item of the chart's popup menu: the pie of one apiary.
struct TItemRucher {
    QString nom;
    std::uint8_t serie = 0;
    std::uint8_t an = 0; // two-digit year (its marking colour)
};

// What Go opens.
enum TQuoi : std::uint8_t {
    qbRuchers = 0,
    qbRepartition = 1,
    qbHausses = 2,
    qbReines = 4,
    qbHistoHausses = 5,
    qbRechercheHausse = 6,
    qbSyntheseAnnee = 7,
    qbSyntheseToutes = 8,
    qbMateriel = 10,
    // 11 and above: the harvest balance of that two-digit year.
};

// The two-digit year where the all-years synthesis starts: the last of the unbroken run of
// year folders going back from the current year, at most ten years back.
std::uint8_t FirstYear();

// "Reset" of the equipment list: from the third line on, a line whose count (second field) is
// a number other than 0 gets 0, its item and remarks kept. Fields are split at tabs when the
// line holds one, else at blanks. False when nothing changed.
bool InitialiseMateriel(QStringList &lignes);

class TBilans {
public:
    TBilans();
    ~TBilans();
    TBilans(const TBilans &) = delete;
    TBilans &operator=(const TBilans &) = delete;

    // ---- opening (window-free part of Go)
    enum class TOuverture { Pane, Synthese, Annule, SansFichier };
    // Builds the balance Quoi (see TQuoi; HausNamOrCommand: the super of 6, "Reset" for 10).
    // Annule: the user cancelled at the save check; SansFichier: no equipment file (the
    // missing-file message was shown).
    TOuverture Go(std::uint8_t Quoi, const QString &HausNamOrCommand);
    // One balance (q is Quoi or a synthesis year), after the save check. False when cancelled.
    bool Construire(std::uint8_t q);

    // ---- what the window sets
    std::uint16_t queAn = 0; // year filter of the supers history, 0 = all
    // Width in pixels of a text in the pane's font (blank padding); the pane's font by default.
    std::function<int(const QString &)> Largeur;
    // After each year of a synthesis, the page so far (its text made only when asked for):
    // false stops the synthesis (its window closed).
    std::function<bool(const TslHtml &page)> ApresAnnee;

    // ---- what a build gives
    std::uint8_t Quoi = 0;
    QString sHnC;
    bool SyntRec = false;
    bool recolt = false;
    QString Caption;
    QStringList Lignes; // pane lines
    QString Police;     // the pane's font ("Arial", "Courier New")
    bool Tabulations = false; // the queens' tab stops (15, 80, 180)
    std::array<TSerie, NombreSeries> Series;
    std::vector<TItemRucher> Menu; // newest first (each is inserted at the top)
    std::uint8_t nDiag = 1;
    std::uint8_t nDiag0 = 1;
    bool HistoPermis = false; // "Répartition miel" can show the pies
    bool HistoVisible = false; // the button is shown (harvest balances of a year)
    std::uint32_t CouleurLegende = 0xFFFFFF;
    bool SaveActif = false;
    bool Modified = false;     // the equipment text was changed
    bool Interrompu = false;   // a synthesis stopped by its window's closing
    QString nfMat;
    // the synthesis page
    std::unique_ptr<TslHtml> swb;
    int nLignes = 0;
    int totalLignes = 0;
    TDateStack DatesRec;
    // Files read by the last Go (each once a build).
    int Lectures = 0;

    // The pane text: lines joined by CR LF.
    QString Texte() const { return Lignes.join(QStringLiteral("\r\n")); }
    // Saves the equipment text (lines) whole, Windows-1252 with CR LF; Modified cleared. False
    // (after the write-failure message) when not written: Modified stays.
    bool SauveMateriel(const QString &texte);

private:
    struct Recolte;
    struct RucherRecolte;
    void AjouteLignesBilan(const QString &texte);
    QStringList FichiersRucherAnnee(TLecteurSaison &saison, const QString &rucher, std::uint8_t q) const;
    void TraiteRucher(const QString &titre, TOBox &box, bool atelier, std::uint8_t q, int i);
    void TraiteRecolte(const QString &titre, const Recolte &r, std::uint8_t q);
    // The visits of year q of one composition, and the hives it logs as arrived.
    void LitRecolte(const TOBox &box, std::uint8_t q, RucherRecolte &ra);
    // A visit held by an apiary only because its colony moved in counts once for the operation.
    static void DedoublonneApports(std::vector<RucherRecolte> &recoltes);
    static void SitueVisites(RucherRecolte &ra);
    void RecolteRucher(const RucherRecolte &ra, Recolte &r);
    void DebutSynthese(std::uint8_t q, int nRuchers);
    void FinRecolte(std::uint8_t q);
    void FinSyntheseAnnee();
    void FinPane(std::uint8_t q);
    void Titres(std::uint8_t q);
    void ConstruireMateriel();
    // s with blanks before (gauche) or after it while it is at most pixels wide.
    QString Pad(const QString &s, int pixels, bool gauche) const;

    // working state of one Construire
    struct Etat;
    std::unique_ptr<Etat> e;
    QString m_owner;
};
