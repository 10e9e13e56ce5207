#pragma once
// The rearing register (the yearly record a beekeeper keeps: up to six sections over up to five
// seasons) and the operation sheet (the owner and the participants), without their window.
// The register reads the season's files through one season reader a year: each composition
// once, one held at a time, every section's rows of an apiary gathered while it is loaded; the
// page is then written in the sections' order. The window that shows them is TTableForm.
#include "uHtml.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The register's sections: the bits of the check list, in its order.
inline constexpr int NbRubriques = 6;
inline constexpr std::uint8_t ToutesRubriques = 63;
// The check-list item of section k (0..5).
QString ItemRubrique(int k);

// The participants of the settings are declared in full: 8 lines for the beekeeper, 4 for the
// veterinarian and for the sanitary agent.
bool IntervenantsComplets();
// The question asked before the register when they are not: True when the user wants to
// declare them now.
bool DemandeDeclarerIntervenants();

// A year has data when it is after 2013 and its folder exists under "Ruchers".
bool AnneeAvecDonnees(int annee);

// The anchor a line of the summary pane leads to: within its first 4 characters (colonne
// below 4) the page's ("Pge" + the line's first word), beyond them the entry's (its title
// without the page number in front). Empty for a line that is no entry.
QString AncreDeSommaire(const QString &ligne, int colonne);

enum class TFinRegistre : std::uint8_t {
    Construit, // the page is complete
    Declarer,  // the user chose to declare the participants: nothing more is built
    Interrompu, // Avance said stop: the page is left as far as it was written
};

class TRegistre {
public:
    // 0 the rearing register, 2 the operation sheet.
    explicit TRegistre(std::uint8_t mode);

    std::uint8_t Mode = 0;
    std::uint8_t Rubriques = ToutesRubriques; // sections ticked, bit k = section k
    int FirstYear = 0, lastYear = 0;          // four-digit years shown (lastYear the current one)
    bool RuchesDecroissantes = false;         // queens in the hive list's own order

    // Builds the page into w (started again, its page count set). The question about
    // undeclared participants is asked here.
    TFinRegistre Construire(TslHtml &w);
    // Called during the register's build with what is written so far: once its first page is
    // complete, then after each season read and each season of a section written. False stops
    // the build.
    std::function<bool(const TslHtml &w)> Avance;

    // The summary pane's lines: ":Sommaire du rapport", an empty line, then the entries
    // ("   " + page + tab + title with pages, "   " + title without).
    const QStringList &Sommaire() const { return m_sommaire; }
    // Files read by the last build.
    int Lectures() const { return m_lectures; }

private:
    struct Annee;
    void entete(TslHtml &w);
    bool intervenants(TslHtml &w);
    void lit(Annee &a);
    // manquantes: the years without data, for the note of the first of them.
    void section(TslHtml &w, int k, Annee &a, bool premiere, bool &notee, const QString &manquantes);
    void entree(TslHtml &w, const QString &titre);

    QStringList m_sommaire;
    int m_lectures = 0;
};
