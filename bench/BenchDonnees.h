#pragma once
// Benchmark data folders: an apiary written where the program reads this season's apiaries, and
// the apiaries of an operation as a real one has them.
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

#include <memory>

inline void EcritRucherBench(const TOBox &box, const QString &donnees, const QString &annee = QStringLiteral("2025"),
                             const QString &fichier = QStringLiteral("Actuel"))
{
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("Ruchers/") + annee + u'/' + box.Nom + u'/';
    QDir().mkpath(dossier);
    EcritFichierDonnees(dossier + fichier, ms);
}

// Hives of each apiary of an operation's benchmark.
inline constexpr int RuchesBench = 100;

// Which composition of a season an apiary is built as.
enum class TPartBench {
    Saison, // the current composition: the whole season's visits
    Debut,  // an archive of the season's first half (visits to the end of June)
};

// Apiary r (from 0) of a benchmark operation in the season annee, visites visits a hive spread
// from March to October. Each apiary is its own: its visits fall on its own days, its harvests,
// queens and treatments differ from the others'; its hives are named R1..R100, as in most
// operations (the same names in every apiary), every tenth a nucleus, up to two supers on each
// and three super movements in the season. From the second apiary on, a colony ("M" and the apiary's number)
// came on 1 June from the apiary before with its visits: the current compositions log its
// departure and its arrival, the archive of the apiary before still holds it.
inline std::unique_ptr<TOBox> RucherBench(int r, int annee, int visites, TPartBench part = TPartBench::Saison)
{
    auto box = std::make_unique<TOBox>();
    box->Nom = QStringLiteral("Rucher %1").arg(r + 1, 2, 10, QLatin1Char('0'));
    const QDate juin(annee, 6, 1);
    const int pas = std::max(1, 245 / std::max(1, visites));
    // A colony's visits are those of the apiary it was made in (ro).
    auto ruche = [&](const QString &nom, int i, int ro, QDate jusquA) {
        TFigure *f = box->NouvelleFigure();
        f->NomR = nom;
        f->cTyp = i % 10 == 9 ? 'N' : 'R';
        f->ColRuche = 0x404040 + std::uint32_t((ro * 37 + i * 11) % 160) * 0x010101;
        // Queens of every age, some older than five years.
        const int nee = annee - 1 - (i + ro) % 7;
        f->Reine[0] = DateToPacked(QDate(nee, 5, 1 + (i + ro) % 28));
        f->Reine[1] = i % 2 ? DateToPacked(QDate(nee, 6, 1)) : 0;
        f->Reine[2] = std::uint16_t(i % 2 ? i : 0);
        f->Reine[3] = 1;
        f->Reine[4] = std::uint16_t((i + ro) % 2);
        f->RaceReine = (i + ro) % 2 ? QStringLiteral("Buckfast F1") : QStringLiteral("Noire locale");
        // Up to two supers on, the previous count in the high nibble.
        f->PropRuche[ppHausses] = std::uint8_t(0x10 * ((i + ro + 1) % 3) + (i + ro) % 3);
        const int h = ro * 1000 + i * 3;
        f->Hausses = QStringLiteral("12/5/%1+H%2\r\n20/6/%1+H%3\r\n20/8/%1-H%2").arg(annee).arg(h).arg(h + 1);
        QDate d = QDate(annee, 3, 1).addDays(ro % 6);
        for (int k = 0; k < visites && d <= jusquA; ++k, d = d.addDays(pas)) {
            if (d.year() != annee)
                break;
            TVisData v;
            v.dw[0] = DateToPacked(d);
            if (k % 10 == 4) {
                v.db[14] = 5;
                v.db[13] = std::uint8_t((k + ro) % 3 ? 4 : 1);
                v.dw[7] = std::uint16_t(k % 2 ? 2 : 0);
            }
            if (k % 14 == 2) {
                v.db[12] = std::uint8_t((k + ro) % 8 == 2 ? 1 : 6);
                v.dw[9] = std::uint16_t(2 + ro % 3);
            }
            if (k > 0 && k % 6 == 0)
                v.db[16] = std::uint8_t(k % 12 == 0 ? 0 : 2);
            if (k % 7 == 0)
                v.db[4] = 2;
            // Harvests in May, June and August.
            if (k == visites * 3 / 10 || k == visites / 2 || k == visites * 7 / 10) {
                v.dw[8] = std::uint16_t(5 + (i * 7 + ro * 3 + k) % 20);
                v.db[11] = std::uint8_t((i + ro + k) % 5);
                v.dw[4] = std::uint16_t(100 + (i + ro) % 50);
                v.dw[5] = std::uint16_t(20 + ro % 10);
                v.db[18] = 3;
            }
            v.SetTexte(QStringLiteral("~Colonie calme, visite %1").arg(k));
            f->Visits.Items.push_back(v);
        }
        box->Ruches.PlaceEnOrdre(f);
        // The apiary's list of visit days, as storing the visits keeps it.
        box->AddDates(*f);
    };
    const QDate fin = part == TPartBench::Saison ? QDate(annee, 12, 31) : QDate(annee, 6, 30);
    for (int i = 0; i < RuchesBench; ++i)
        ruche(QStringLiteral("R%1").arg(i + 1), i, r, fin);
    if (part == TPartBench::Saison) {
        // The colony that left for the next apiary, as a move logs it.
        box->Modif.Place(DateToPacked(juin), QStringLiteral("M%1").arg(r + 2), 'x');
        if (r > 0) {
            ruche(QStringLiteral("M%1").arg(r + 1), RuchesBench + r, r - 1, fin);
            box->Modif.Place(DateToPacked(juin), QStringLiteral("M%1").arg(r + 1), 'm');
        }
    } else {
        // The colony that leaves for the next apiary on 1 June.
        ruche(QStringLiteral("M%1").arg(r + 2), RuchesBench + r + 1, r, juin);
    }
    return box;
}

// One season an of the benchmark operation: for each of its apiaries the current composition
// and an archive of the season's first half.
inline void SaisonBench(const QString &donnees, int an, int ruchers, int visites = 34)
{
    for (int r = 0; r < ruchers; ++r) {
        EcritRucherBench(*RucherBench(r, an, visites), donnees, QString::number(an));
        EcritRucherBench(*RucherBench(r, an, visites, TPartBench::Debut), donnees, QString::number(an),
                         QStringLiteral("du 1-3 au 30-6"));
    }
}
