/*
 * Captions a camera image, saves it as a numbered JPEG and reports the outcome. A background job
 * paints the caption on a converted copy and takes the first free number; the result is queued
 * back to the application's thread, where the callback runs. The result carries the next number to
 * try, which the caller must put in its next request for the numbering to go on.
 */
#include "uPhotoModele.h"

#include "uFichiersOutils.h"
#include "uTacheFond.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

QStringList LegendesPhoto(const QString &titre, const QString &rucher, const QString &ruche, PackedDate aujourdhui)
{
    QString l2 = QString(20, u' ') + titre;
    if (!rucher.isEmpty())
        l2 += QStringLiteral(" - ") + rucher;
    if (!ruche.isEmpty())
        l2 += QStringLiteral(" - ") + ruche;
    const QString date = PackedDateToText(aujourdhui, 1);
    // The leading dot of the first choice makes DessineLegende draw nothing.
    return {QStringLiteral(".                        Aucune"), l2,
            QString(16, u' ') + titre + QStringLiteral(" le ") + date,
            QStringLiteral("     Photo prise avec ") + titre + QStringLiteral(" le ") + date};
}

QString PrefixePhoto(const QString &rucher, const QString &ruche)
{
    QString p;
    if (!rucher.isEmpty())
        p += ComposantSur(rucher) + u'-';
    if (!ruche.isEmpty())
        p += ComposantSur(ruche) + u'-';
    return p;
}

QString NomPhoto(const QString &prefixe, int numero)
{
    return prefixe + QString::number(numero) + QStringLiteral(".jpg");
}

void DessineLegende(QImage &image, const QString &legende)
{
    if (legende.isEmpty() || legende.startsWith(u'.') || image.isNull())
        return;
    QPainter p(&image);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(14);
    p.setFont(f);
    p.setPen(Qt::red);
    // The caption is centred: 200 pixels wide on a 640 pixel image, it starts at 220.
    const int l = p.fontMetrics().horizontalAdvance(legende);
    // Transparent background: only the glyphs are painted.
    p.drawText(QRect((image.width() - l) / 2, image.height() - 24, l, 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, legende);
}

TResultatPhoto EcritPhoto(TDemandePhoto d)
{
    TResultatPhoto r;
    r.Suivant = d.Numero;
    if (d.Image.isNull()) {
        r.Erreur = QStringLiteral("Aucune image de l'appareil photo");
        return r;
    }
    // QPainter cannot draw on indexed images, so the format is changed before the caption is
    // painted.
    QImage image = d.Image.convertToFormat(QImage::Format_RGB32);
    DessineLegende(image, d.Legende);
    const QDir dossier(d.Dossier);
    for (int i = 0; i < 256; ++i) {
        // The number wraps from 255 to 0. Starting at 254 with 254 and 255 taken, the photo gets 0
        // and Suivant becomes 1.
        const quint8 n = quint8(d.Numero + i);
        r.Fichier = dossier.filePath(NomPhoto(d.Prefixe, n));
        QFile f(r.Fichier);
        // NewOnly makes opening fail when the file exists, so an earlier photo is not overwritten.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (f.exists())
                continue; // taken: try the next value
            r.Erreur = f.errorString();
            return r;
        }
        QImageWriter w(&f, "jpg");
        w.setQuality(50);
        const bool ok = w.write(image) && f.flush();
        f.close();
        if (!ok || f.error() != QFileDevice::NoError) {
            // The error text is read before remove(), which can reset it. Removing the partial
            // file frees its number.
            r.Erreur = w.error() != QImageWriter::UnknownError ? w.errorString() : f.errorString();
            f.remove();
            return r;
        }
        r.Ok = true;
        r.Suivant = quint8(n + 1);
        return r;
    }
    r.Erreur = QStringLiteral("Les 256 numéros de photo sont déjà pris");
    return r;
}

void LancePhoto(TDemandePhoto demande, QObject *receveur, std::function<void(const TResultatPhoto &)> fin)
{
    QPointer<QObject> garde(receveur);
    // The lambda is mutable so that the request can be moved out of it. If the receiver is
    // destroyed meanwhile, garde is null and fin is not called, though the photo stays written.
    TacheFond::Lance([demande = std::move(demande), garde, fin = std::move(fin)]() mutable {
        const TResultatPhoto r = EcritPhoto(std::move(demande));
        // Queued to the application object, which outlives every form; the receiver is looked
        // at there, on the interface thread, never from the job's.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [garde, fin, r] {
            if (garde)
                fin(r);
        }, Qt::QueuedConnection);
    });
}
