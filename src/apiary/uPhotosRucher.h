#pragma once
// The photo folder of an apiary: photos named after the hive code and the day, each with its
// 50-pixel-wide thumbnail, added from the user's files or taken out to the trash. Window-free:
// the photo picker of the main window and of the inspection form call it.
#include "uDatesOutils.h"

#include <QtCore/QString>

class QImage;

// Width of a thumbnail in pixels.
inline constexpr int LargeurMiniature = 50;

// The thumbnail file of a photo: the same name with ".bmp".
QString NomMiniature(const QString &photo);
// img drawn 50 pixels wide (height in proportion, at least 1) and saved as fichier; false when
// the picture is empty or the file could not be written.
bool EcritMiniature(const QImage &img, const QString &fichier);

// The dialog filter of the photos to remove: "Photos de "A1"|A001.0306*.jpg" for a hive and a
// date, "Photos du rucher "Le Bois"|RR*.jpg" for the apiary's own ("RR").
QString FiltreRetraitPhotos(const QString &ruche, const QString &nomRucher, PackedDate d);

// Copies source into dossier as code + "." + ddMM + "." + i + extension (the first free i; the
// photo file's own date when d is 0) and writes its thumbnail. A file that is no readable
// picture, a day whose hundred names are taken, or a failed copy is told and skipped. The
// thumbnail's file name (without folder) on success, empty otherwise.
QString AjoutePhoto(const QString &source, const QString &dossier, const QString &ruche, PackedDate d);

// Moves photo to the trash with the confirmation message, and its thumbnail in dossier
// silently. The thumbnail's file name (without folder).
QString RetirePhoto(const QString &photo, const QString &dossier);
