#pragma once
// The apiary's position: the web-map address that shows it and the reading of the coordinates
// the user copies back from the map. Window-free: the position form calls it.
#include <QtCore/QString>

class TOBox;

// The map service's base address (scheme and host, no final "/"); a setting of the program.
extern QString BaseCarte;

struct TAdresseCarte {
    QString Url;   // the address to open
    QString Texte; // the coordinates to show, "lat,long"; empty for an apiary without position
};
// Centred on the apiary at zoom 20.76 when its latitude is not 0, else the default view.
TAdresseCarte AdresseCarte(const TOBox &box);

// Reads "lat,long" (decimal points, blanks allowed around each number, an optional sign):
// latitude -90..90, longitude -180..180. False (nothing assigned) for anything else.
bool LitCoordonnees(const QString &texte, float &lat, float &lon);
