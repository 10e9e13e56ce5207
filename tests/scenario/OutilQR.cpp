// The QR scenario's tool.
//   outil_qr --cree <data folder> <year>: writes the apiary "Bois Joli" (R1, R2, R12, N3, with
//     a queen, partitions, visits with a treatment, a feeding and a varroa count).
//   outil_qr --lit <picture> [x y w h]: prints the text of the QR code in the picture (or in the
//     part of it given), read by zxing; exit code 1 when none is found.
#include "LectureQR.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

namespace {

int cree(const QString &donnees, const QString &annee)
{
    TOBox box;
    box.Nom = QStringLiteral("Bois Joli");
    const char *noms[] = {"R1", "R2", "R12", "N3"};
    for (int i = 0; i < 4; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QString::fromLatin1(noms[i]);
        f->cTyp = i == 3 ? 'N' : 'R';
        f->SetDessin(f->cTyp);
        f->Left = 60 + i * 150;
        f->Top = 60;
        f->Reine[0] = std::uint16_t((annee.toInt() - 1 - 2000) * 512 + 5 * 32 + 15);
        f->attribRn = QStringLiteral("marquée en bleu`");
        f->PropRuche[ppPartitionG] = std::uint8_t(i + 2);
        QDate d(annee.toInt(), 3, 4);
        for (int k = 0; k < 3; ++k, d = d.addDays(14)) {
            TVisData v;
            v.dw[dwDate] = std::uint16_t((d.year() - 2000) * 512 + d.month() * 32 + d.day());
            if (k == 0) {
                v.db[dbMedic] = 4;
                v.dw[dwDoseTrait] = 2;
            } else if (k == 1) {
                v.db[dbNourSuc] = 1;
                v.dw[dwNourQuant] = std::uint16_t(i + 1);
            } else {
                v.dw[dwVarroas] = std::uint16_t(10 + i);
                v.db[dbJourVar] = 7;
            }
            f->Visits.Items.push_back(v);
        }
        box.Ruches.PlaceEnOrdre(f);
    }
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("/Ruchers/") + annee + QStringLiteral("/Bois Joli/");
    QDir().mkpath(dossier);
    return EcritFichierDonnees(dossier + QStringLiteral("Actuel"), ms) ? 0 : 1;
}

int lit(const QStringList &args)
{
    QImage img(args.value(0));
    if (img.isNull()) {
        std::fprintf(stderr, "image illisible: %s\n", args.value(0).toUtf8().constData());
        return 2;
    }
    if (args.size() >= 5)
        img = img.copy(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    const TLuQR lu = LitQR(img);
    if (!lu.lu)
        return 1;
    std::printf("%s\n", lu.texte.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 3 && a[0] == QLatin1String("--cree"))
        return cree(a[1], a[2]);
    if (a.size() >= 2 && a[0] == QLatin1String("--lit"))
        return lit(a.mid(1));
    std::fprintf(stderr, "usage: outil_qr --cree <dossier> <année> | --lit <image> [x y l h]\n");
    return 2;
}
