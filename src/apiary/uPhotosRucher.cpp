/*
 * Adds photos to an apiary's folder and takes them out again, keeping a small BMP thumbnail beside
 * each added photo. The link between the two is the name alone: NomMiniature derives the thumbnail
 * from the photo, so nomLibre has to reserve a base name across all extensions. AjoutePhoto runs
 * in the order read, name, copy, thumbnail, and reports a failure at any of these steps with a
 * message and an empty result.
 */
#include "uPhotosRucher.h"

#include "uImagesOutils.h"

#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <algorithm>

namespace {

QString guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// dossier + racine + "." + i + "." + ext for the first i that no photo of any extension, nor a
// thumbnail, uses: a ".jpeg" and a ".jpg" of one day never share a thumbnail. Empty after 100.
QString nomLibre(const QString &dossier, const QString &racine, const QString &ext)
{
    // Hidden files are listed too, so a name held by one counts as taken.
    const QStringList presents = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
    for (int i = 0; i < 100; ++i) {
        const QString base = racine + QLatin1Char('.') + QString::number(i);
        const bool pris = std::any_of(presents.begin(), presents.end(), [&](const QString &n) {
            // The dot after the base keeps numbers apart: "A001.0306.1" is not taken by
            // "A001.0306.10.jpg". Case is ignored, so names differing only in case count as the
            // same.
            return n.compare(base, Qt::CaseInsensitive) == 0 || n.startsWith(base + QLatin1Char('.'), Qt::CaseInsensitive);
        });
        if (!pris)
            return dossier + base + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    }
    return QString();
}

} // namespace

QString NomMiniature(const QString &photo)
{
    const qsizetype slash = photo.lastIndexOf(QLatin1Char('/'));
    // Only the last extension is dropped, as the name itself contains dots: "D/A001.0306.0.jpg"
    // gives "D/A001.0306.0.bmp". Without a slash, the folder part is empty.
    return photo.left(slash + 1) + QFileInfo(photo.mid(slash + 1)).completeBaseName() + QStringLiteral(".bmp");
}

bool EcritMiniature(const QImage &img, const QString &fichier)
{
    if (img.isNull() || img.width() <= 0)
        return false;
    // Computed in 64 bits so that the product cannot overflow. A 4000 x 3000 picture gives 50 *
    // 3000 / 4000 = 37; a 5000 x 50 strip gives 0, raised to 1.
    const int h = std::max(1, int(qint64(LargeurMiniature) * img.height() / img.width()));
    const QImage mini = img.scaled(LargeurMiniature, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB888);
    // Written whole: a reader never meets half a thumbnail.
    TSortieSure f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QImageWriter w(&f, "BMP");
    if (!w.write(mini)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString FiltreRetraitPhotos(const QString &ruche, const QString &nomRucher, PackedDate d)
{
    // The apiary's own photos are offered for all days: d is not used here.
    if (ruche == QStringLiteral("RR"))
        return QStringLiteral("Photos du rucher ") + guillemets(nomRucher) + QStringLiteral("|RR*.jpg");
    return QStringLiteral("Photos de ") + guillemets(ruche) + QLatin1Char('|') + CodeRuche4(ruche) + QLatin1Char('.')
           + DayMonthKey(d, QDate()) + QStringLiteral("*.jpg");
}

QString AjoutePhoto(const QString &source, const QString &dossier, const QString &ruche, PackedDate d)
{
    // Only the thumbnail is made from the picture: it is read no larger than it needs.
    const TPhotoLue lue = LitPhoto(source, 8 * LargeurMiniature);
    const QImage &img = lue.Image;
    if (img.isNull()) {
        InfoBox(QStringLiteral("Le fichier ") + guillemets(source) + u'\r' + RaisonPhoto(lue) + QStringLiteral(".\r\r")
                    + QStringLiteral("Il n'est pas ajouté."),
                ibAvertissement);
        return QString();
    }
    const QString cle = d != 0 ? DayMonthKey(d, QDate()) : DayMonthKey(0, FileDate(source).date());
    QString dest = dossier;
    // nomLibre joins folder and name directly, so the folder needs its final separator.
    AddBackslash(dest);
    // One extension case, so that a photo and its thumbnail never share a name with another.
    const QString ext = QFileInfo(source).suffix().toLower();
    const QString cible = nomLibre(dest, CodeRuche4(ruche) + QLatin1Char('.') + cle, ext);
    if (cible.isEmpty()) {
        InfoBox(QStringLiteral("Les 100 noms de photo de ") + ruche + QStringLiteral(" pour ce jour (") + cle
                    + QStringLiteral(") sont déjà pris.\r\r") + guillemets(source) + QStringLiteral(" n'est pas ajoutée."),
                ibAvertissement);
        return QString();
    }
    try {
        CopyFileChecked(source, cible, true);
    } catch (const EInOutError &e) {
        InfoBox(QStringLiteral("Copie de ") + guillemets(source) + QStringLiteral(" impossible :\r") + e.message(), ibErreur);
        return QString();
    }
    const QString mini = NomMiniature(cible);
    if (!EcritMiniature(img, mini)) {
        ErreurEcriture(mini);
        return QString();
    }
    return QFileInfo(mini).fileName();
}

QString RetirePhoto(const QString &photo, const QString &dossier)
{
    RecycleFile(photo, true);
    QString dest = dossier;
    AddBackslash(dest);
    // Only the file name is taken from the photo's path; the thumbnail is looked for in dossier,
    // even if the photo was picked elsewhere.
    const QString mini = QFileInfo(NomMiniature(photo)).fileName();
    RecycleFile(dest + mini, false);
    return mini;
}
