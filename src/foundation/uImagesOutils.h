#pragma once
// Pictures read from the user's files. The image reader refuses any picture whose decoded
// size is above its allocation limit (128 MB in Qt 6.4: an 8000 x 6000 phone picture is over
// it): a picture is read scaled down to what its caller shows or keeps, and under that limit,
// where its format can be read scaled. A header that lies (a size its data does not hold, or
// no size at all) is still refused.
#include <QtCore/QString>
#include <QtGui/QImage>

enum class TLecturePhoto { Lue, Absente, Illisible, TropGrande };

struct TPhotoLue {
    QImage Image;
    TLecturePhoto Etat = TLecturePhoto::Illisible;
    QSize Taille; // the size the file declares, when it declares one
};

// Reads fichier (its orientation applied). coteMax > 0: the picture comes no larger than
// coteMax on its longer side; 0: as large as the reader's limit lets it.
TPhotoLue LitPhoto(const QString &fichier, int coteMax = 0);
// Why the picture was not read, in French, to follow a file's name: "est introuvable",
// "n'est pas une image lisible", "est une image trop grande (L x H pixels) pour être lue".
QString RaisonPhoto(const TPhotoLue &p);
