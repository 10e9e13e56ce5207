// The start's check of the colonies' places: a move cut short is completed and said, a colony
// found both on the truck (or in the cellar) and in an apiary is said and stays where the user
// chooses.
#include "DossierDonneesTemp.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct Lieux : testing::Test {
    DossierDonneesTemp dossier;
    const QString chenes = CheminRucher(QStringLiteral("Chenes")) + QStringLiteral("Actuel");
    const QString r29 = CheminCamion() + QStringLiteral("R29.Rue");

    void SetUp() override
    {
        QDir(DossierDonnees).removeRecursively();
        TOBox box;
        box.Nom = QStringLiteral("Chenes");
        // Saved by a program that wrote the truck file and the apiary's log, not its composition.
        box.Modif.Place(DateToPacked(QDate(2026, 5, 2)), QStringLiteral("R29"), 'x');
        QByteArray rec;
        for (const char *n : {"R29", "R3"}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(n);
            box.Ruches.PlaceEnOrdre(f);
            if (f->NomR == QStringLiteral("R29"))
                box.PackRuche(rec, *f);
        }
        QByteArray ms;
        box.Pack(ms);
        ecrit(chenes, ms);
        ecrit(r29, ImageRue(rec));
    }
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    bool dansChenes() const
    {
        TOBox b;
        return b.ChargeDiscret(chenes) == TLecture::Reussie && b.Ruches.GetByName(QStringLiteral("R29"));
    }
};

} // namespace

TEST_F(Lieux, AColonyInTwoPlacesIsSaidAndStaysWhereTheUserChooses)
{
    struct Cas {
        int choix; // -1: the form closed
        bool camion, rucher;
    } const cas[] = {{0, true, false}, {1, false, true}, {2, true, true}, {-1, true, true}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.choix);
        SetUp();
        TestDialogs::Install();
        const std::vector<TDeuxLieux> d = ColoniesEnDeuxLieux();
        ASSERT_EQ(1u, d.size());
        EXPECT_EQ(QStringLiteral("R29"), d[0].nom);
        EXPECT_EQ(QStringLiteral("Chenes"), d[0].rucher);
        TestDialogs::AnswerChoix(c.choix);
        ControleLieuxAuDemarrage();
        ASSERT_EQ(1u, TestDialogs::Choix().size());
        EXPECT_EQ(QStringLiteral("La colonie R29 est à la fois sur le camion et dans le rucher \"Chenes\".\r\r"
                                 "Sur le camion : R29 (sans visite) sort du rucher et va à l'atelier.\r"
                                 "Dans le rucher Chenes : R29 (sans visite) sort du camion et va à l'atelier.\r\r"
                                 "Où faut-il la garder ?"),
                  TestDialogs::Choix()[0].desc);
        EXPECT_EQ((QStringList{QStringLiteral("Sur le camion"), QStringLiteral("Dans le rucher Chenes"),
                               QStringLiteral("Aux deux endroits")}),
                  TestDialogs::Choix()[0].items);
        EXPECT_EQ(c.camion, QFileInfo::exists(r29));
        EXPECT_EQ(c.rucher, dansChenes());
        // What left a place is in the workshop, which lists it, and nothing is kept where no
        // place reads it.
        TOBox atelier;
        const bool aAtelier = atelier.ChargeDiscret(CheminAtelier() + QStringLiteral("Contenu")) == TLecture::Reussie;
        EXPECT_EQ(c.choix == 0 || c.choix == 1, aAtelier && atelier.Ruches.GetByName(QStringLiteral("R29")));
        EXPECT_TRUE(QDir(CheminRucher(QStringLiteral("Chenes"))).entryList({QStringLiteral("*.Rue.bak")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(CheminCamion()).entryList({QStringLiteral("*.Rue.bak")}, QDir::Files).isEmpty());
        TFigure *r3 = nullptr;
        TOBox b;
        ASSERT_EQ(TLecture::Reussie, b.ChargeDiscret(chenes));
        r3 = b.Ruches.GetByName(QStringLiteral("R3"));
        EXPECT_NE(nullptr, r3); // the other colonies stay
    }
}

TEST_F(Lieux, AMoveCutShortIsCompletedAtStartAndSaid)
{
    QByteArray rec;
    {
        TOBox b;
        TFigure *f = b.NouvelleFigure();
        f->NomR = QStringLiteral("R3");
        b.PackRuche(rec, *f);
    }
    SetEtapeMouvement([](int n) {
        if (n == 2)
            throw std::runtime_error("coupé");
    });
    const TMouvement m = {{TOpDisque::Retire, chenes, QStringLiteral("R3"), rec, nullptr},
                          {TOpDisque::EcritRue, CheminCave() + QStringLiteral("R3.Rue"), QStringLiteral("R3"), rec, nullptr}};
    EXPECT_THROW(AppliqueMouvement(m, QStringLiteral("R3 placée à la cave")), std::runtime_error);
    SetEtapeMouvement(nullptr);
    // The apiary no longer lists R3, the cellar does not hold it yet: the journal does.
    ASSERT_FALSE(QFileInfo::exists(CheminCave() + QStringLiteral("R3.Rue")));
    TestBoxes::Answer(mrOk);
    TestDialogs::AnswerChoix(2); // R29 is still in both places
    ControleLieuxAuDemarrage();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Un déplacement de colonie avait été interrompu (R3 placée à la cave).\r"
                             "Il vient d'être achevé : la colonie n'est qu'à un seul endroit."),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(QFileInfo::exists(CheminCave() + QStringLiteral("R3.Rue")));
    EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
}

// Hives are numbered R1, R2... in every apiary: a hive of the truck is another apiary's hive of
// that name only when a move carried it, the apiary's log showing it. A namesake is never
// asked about, and the colony the move did carry is asked about once.
TEST_F(Lieux, ANamesakeInAnApiaryIsNoColonyInTwoPlaces)
{
    const QString alpha = CheminRucher(QStringLiteral("Alpha")) + QStringLiteral("Actuel");
    const QString r2 = CheminCamion() + QStringLiteral("R2.Rue");
    const QString r5 = CheminCamion() + QStringLiteral("R5.Rue");
    {
        TOBox box;
        box.Nom = QStringLiteral("Alpha");
        QByteArray rec5;
        for (const char *n : {"R1", "R2", "R5"}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(n);
            f->Left = 40;
            TVisite v;
            v.VisData.dw[0] = DateToPacked(QDate(2026, 5, 4));
            v.SetRem(QStringLiteral("vue dans Alpha"));
            f->Visits.vSet(v.VisData.dw[0], v);
            box.Ruches.PlaceEnOrdre(f);
            if (f->NomR == QStringLiteral("R5")) {
                // R5 went onto the truck, the move marking its visit; Alpha was never saved.
                TOBox camion;
                TFigure *g = camion.NouvelleFigure();
                g->NomR = f->NomR;
                g->Left = 40;
                TVisite w = v;
                w.VisData.db[dbMouv] = 4;
                g->Visits.vSet(w.VisData.dw[0], w);
                camion.PackRuche(rec5, *g);
            }
        }
        box.Modif.Place(DateToPacked(QDate(2026, 5, 4)), QStringLiteral("R5"), 'x');
        QByteArray ms;
        box.Pack(ms);
        ecrit(alpha, ms);
        ecrit(r5, ImageRue(rec5));
        // A new hive of a series, named R2 by default: no visit, placed where the series puts it.
        TOBox serie;
        TFigure *n = serie.NouvelleFigure();
        n->NomR = QStringLiteral("R2");
        n->Left = 900;
        QByteArray rec2;
        serie.PackRuche(rec2, *n);
        ecrit(r2, ImageRue(rec2));
    }
    const std::vector<TDeuxLieux> d = ColoniesEnDeuxLieux();
    QStringList vus;
    for (const TDeuxLieux &x : d)
        vus << x.nom + u'@' + x.rucher;
    EXPECT_EQ((QStringList{QStringLiteral("R5@Alpha"), QStringLiteral("R29@Chenes")}), vus);
    TestDialogs::AnswerChoix(2);
    TestDialogs::AnswerChoix(2);
    ControleLieuxAuDemarrage();
    ASSERT_EQ(2u, TestDialogs::Choix().size());
    EXPECT_TRUE(TestDialogs::Choix()[0].desc.contains(QStringLiteral("R5 (1 visite, le 04/05/2026) sort du rucher")));
    TOBox lu;
    ASSERT_EQ(TLecture::Reussie, lu.ChargeDiscret(alpha));
    EXPECT_EQ(3, lu.Ruches.Count());
    EXPECT_TRUE(QFileInfo::exists(r2));
}

// The copy form gives a namesake of another apiary the same visit on purpose: that apiary's
// hive sent to the cellar or the truck is no colony of the first, and nothing is asked or
// moved, whichever way the pairs lie.
TEST_F(Lieux, EqualRecordsOfNamesakesAreNoColonyInTwoPlaces)
{
    for (TDestination ou : {TDestination::Camion, TDestination::Cave}) {
        SCOPED_TRACE(int(ou));
        SetUp();
        QFile::remove(r29);
        const PackedDate jour = DateToPacked(QDate(2026, 11, 20));
        QByteArray recs[2];
        for (const char *rucher : {"Alpha", "Beta"}) {
            TOBox box;
            box.Nom = QString::fromLatin1(rucher);
            for (int k = 0; k < 2; ++k) {
                TFigure *f = box.NouvelleFigure();
                f->NomR = QStringLiteral("R") + QString::number(k + 1);
                TVisite v;
                v.VisData.dw[0] = jour;
                v.SetRem(QStringLiteral("T:Apivar"));
                f->Visits.vSet(jour, v);
                box.Ruches.PlaceEnOrdre(f);
                box.PackRuche(recs[k], *f);
            }
            if (box.Nom == QStringLiteral("Beta")) {
                // Beta's two went to the cellar (or the truck), its log says so.
                box.Modif.Place(DateToPacked(QDate(2026, 11, 22)), QStringLiteral("R1, R2"), 'x');
                for (int k = 0; k < 2; ++k)
                    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R") + QString::number(k + 1)));
            }
            QByteArray ms;
            box.Pack(ms);
            ecrit(CheminRucher(box.Nom) + QStringLiteral("Actuel"), ms);
        }
        for (int k = 0; k < 2; ++k)
            ecrit(CheminCamCav(ou) + QStringLiteral("R") + QString::number(k + 1) + QStringLiteral(".Rue"), ImageRue(recs[k]));
        EXPECT_TRUE(ColoniesEnDeuxLieux().empty());
        ControleLieuxAuDemarrage();
        EXPECT_TRUE(TestDialogs::Choix().empty());
        TOBox alpha;
        ASSERT_EQ(TLecture::Reussie, alpha.ChargeDiscret(CheminRucher(QStringLiteral("Alpha")) + QStringLiteral("Actuel")));
        EXPECT_EQ(2, alpha.Ruches.Count());
    }
}
