#include "uImagesOutils.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

namespace {
// The decoded bytes the reader may take, with room for its own rounding.
double octetsAdmis()
{
    const int mo = QImageReader::allocationLimit();
    return mo <= 0 ? 0 : 0.9 * double(mo) * 1024 * 1024;
}
} // namespace

TPhotoLue LitPhoto(const QString &fichier, int coteMax)
{
    TPhotoLue p;
    const QFileInfo info(fichier);
    if (!info.exists() || !info.isFile()) {
        p.Etat = TLecturePhoto::Absente;
        return p;
    }
    QImageReader lecteur(fichier);
    lecteur.setAutoTransform(true);
    const QSize s = lecteur.size();
    if (!s.isValid() || s.isEmpty()) {
        p.Etat = TLecturePhoto::Illisible;
        return p;
    }
    p.Taille = s;
    double f = 1;
    if (coteMax > 0 && std::max(s.width(), s.height()) > coteMax)
        f = double(coteMax) / std::max(s.width(), s.height());
    // Four bytes a pixel, the most a decoded picture takes.
    const double admis = octetsAdmis();
    const double plein = 4.0 * s.width() * s.height();
    if (admis > 0 && plein > admis) {
        // Without scaled reading the reader decodes the whole picture first.
        if (!lecteur.supportsOption(QImageIOHandler::ScaledSize)) {
            p.Etat = TLecturePhoto::TropGrande;
            return p;
        }
        // A scaled JPEG is decoded first at up to twice each side of the size asked.
        f = std::min(f, std::sqrt(admis / (4 * plein)));
    }
    if (f < 1)
        lecteur.setScaledSize(QSize(std::max(1, int(s.width() * f)), std::max(1, int(s.height() * f))));
    p.Image = lecteur.read();
    p.Etat = p.Image.isNull() ? TLecturePhoto::Illisible : TLecturePhoto::Lue;
    return p;
}

QString RaisonPhoto(const TPhotoLue &p)
{
    switch (p.Etat) {
    case TLecturePhoto::Lue: return QString();
    case TLecturePhoto::Absente: return QStringLiteral("est introuvable");
    case TLecturePhoto::TropGrande:
        return QStringLiteral("est une image trop grande (") + QString::number(p.Taille.width()) + QStringLiteral(" x ")
               + QString::number(p.Taille.height()) + QStringLiteral(" pixels) pour être lue");
    case TLecturePhoto::Illisible: break;
    }
    return QStringLiteral("n'est pas une image lisible");
}
