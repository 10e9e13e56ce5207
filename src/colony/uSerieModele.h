#pragma once
// A numbered series of new hives of one kind, without the form: the choices, the hives it
// makes, the names of the season they would repeat and the single-hive files written to the
// cellar or the truck.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>

class TOBox;
class TFigure;

inline constexpr int SerieIndexMax = 999;

struct TSerieRuches {
    int nombre = 2;           // at least 2
    int premier = 1;          // 1..999
    int nature = -1;          // 0 "Ruches", 1 "Ruchettes", 2 "Nuclei"; -1 none chosen
    int lieu = -1;            // 0 "à la cave", 1 "sur le camion"; -1 none chosen
    bool reine = false;       // "La reine " ticked
    bool vaNaitre = false;    // "va naitre le" (else "est née le")
    PackedDate date = 0;      // the queen's date

    int Dernier() const { return premier + nombre - 1; }
    // The kind letter of the chosen kind (R, T, N), 0 when none.
    char Genre() const;
    // DossierDonnees + "Cave/" or "Camion/"; empty when no place is chosen.
    QString Dossier() const;
    // The hive names, kind letter + index, first to last.
    QStringList Noms() const;
};

// Why OK may not be pressed ('' when it may): no kind, no place, a last index past 999, a count
// below 2, the data read-only.
QString SerieRefusee(const TSerieRuches &s);

// Hive i of the series: kind letter + i, its kind and outline, white, and with the queen ticked
// and a valid date, queen word 0 the date and word 3 the royal cell ("va naitre le") or the
// marking colour of the birth year (white with the setting RnBlanc).
std::unique_ptr<TFigure> RucheDeSerie(const TSerieRuches &s, int i);

// The series' names already borne by a hive in an apiary of the season (the workshop
// included), each followed by " (" + apiary + ")"; the apiaries that could not be read go to
// illisibles.
QStringList NomsDejaUtilises(const TSerieRuches &s, TOBox *courant, QStringList *illisibles = nullptr);

// The series' names already on the truck or in the cellar it goes to: those are never written
// over, so not written at all.
QStringList NomsDejaLa(const TSerieRuches &s);

struct TBilanSerie {
    QStringList ecrits;    // file names written
    QStringList existants; // files of that name already there, left untouched
    QString echec;         // the file that could not be written (the series stopped there)
    // The lines for the user: what was written, what was skipped, where it stopped.
    QString Texte() const;
};
// Writes each hive as "<name>.Rue" in the chosen folder, never over an existing file; stops at
// the first failed write.
TBilanSerie EcritSerie(const TSerieRuches &s);
