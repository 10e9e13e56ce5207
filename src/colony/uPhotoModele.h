#pragma once
// The hive photo without a window: the legends offered, the picture's file name, and the
// snapshot job that draws the legend and writes one JPEG off the interface thread.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

class QObject;

// The legend list: "no legend" first (a legend starting with "." is not drawn), then the title
// with the apiary and hive, the title with the date, "Photo prise avec" the title and the date.
// An empty rucher or ruche leaves its part out.
QStringList LegendesPhoto(const QString &titre, const QString &rucher, const QString &ruche, PackedDate aujourdhui);

// The start of a picture's name: the apiary's name and "-" when there is one, then the hive's and
// "-"; each made a safe file-name component (separators, "..", control characters become "_").
QString PrefixePhoto(const QString &rucher, const QString &ruche);
// prefixe + the counter + ".jpg".
QString NomPhoto(const QString &prefixe, int numero);

// Draws legende in 14-point red, centred, its top 24 pixels above the bottom; nothing for a
// legend starting with "." or empty.
void DessineLegende(QImage &image, const QString &legende);

// What the snapshot job works on: copies taken on the interface thread.
struct TDemandePhoto {
    QImage Image;
    QString Legende;  // trimmed
    QString Dossier;  // the photo folder
    QString Prefixe;  // PrefixePhoto
    quint8 Numero = 0; // the counter to try first
};

struct TResultatPhoto {
    bool Ok = false;
    QString Fichier;   // the full path written, or the last one tried
    quint8 Suivant = 0; // the counter after the value used (unchanged on failure)
    QString Erreur;    // why not, in French
};

// Draws the legend and writes the picture as JPEG (quality 50) under the first free counter
// from Numero on (wrapping after 255): a file is opened new-only, never overwritten; a partial
// file is removed on failure. Safe on any thread.
TResultatPhoto EcritPhoto(TDemandePhoto demande);

// Runs EcritPhoto as a background job and hands its result to fin on the interface thread; nothing
// is handed when receveur is gone by then.
void LancePhoto(TDemandePhoto demande, QObject *receveur, std::function<void(const TResultatPhoto &)> fin);
