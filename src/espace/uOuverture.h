#pragma once
// The rules of opening an apiary in a tab: which file, which caption, which season and kind.
// The window applies them (its tab, its messages); nothing here reads or shows anything.
#include <QtCore/QString>

#include <cstdint>

struct TOuvertureRucher {
    QString nf;        // the file's name in the apiary's folder ("Actuel" unless told)
    QString fichier;   // its path, whatever the case of the names on disk
    QString caption;   // the tab's caption
    std::uint16_t an = 0; // the season, four digits (0: the current one)
    int sorte = -1;    // the box's kind (rrMortes), -1: by name and season
    bool mortes = false; // the dead colonies' file
};

// Apiary Nam, file nf of its folder (empty: "Actuel"), season Annee (0 the current one; 1..20
// the last two digits of a season; above, a season whose archived composition nf is).
TOuvertureRucher RegleOuverture(const QString &Nam, const QString &nf, std::uint16_t Annee);
