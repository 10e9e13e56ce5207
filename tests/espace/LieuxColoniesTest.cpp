// The start's check of the colonies' places: a move cut short is completed and said, a colony
// found both on the truck (or in the cellar) and in an apiary is said and stays where the user
// chooses.
#include "DossierDonneesTemp.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uJournalMouvements.h"
#include "uLieuxColonies.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Lieux : testing::Test {
    DossierDonneesTemp dossier;
    const QString chenes = CheminRucher(QStringLiteral("Chenes")) + QStringLiteral("Actuel");
    const QString r29 = CheminCamCav(1) + QStringLiteral("R29.Rue");

    void SetUp() override
    {
        TOBox box;
        box.Nom = QStringLiteral("Chenes");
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
                                 "Où faut-il la garder ?"),
                  TestDialogs::Choix()[0].desc);
        EXPECT_EQ((QStringList{QStringLiteral("Sur le camion"), QStringLiteral("Dans le rucher Chenes"),
                               QStringLiteral("Aux deux endroits")}),
                  TestDialogs::Choix()[0].items);
        EXPECT_EQ(c.camion, QFileInfo::exists(r29));
        EXPECT_EQ(c.rucher, dansChenes());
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
                          {TOpDisque::EcritRue, CheminCamCav(2) + QStringLiteral("R3.Rue"), QStringLiteral("R3"), rec, nullptr}};
    EXPECT_THROW(AppliqueMouvement(m, QStringLiteral("R3 placée à la cave")), std::runtime_error);
    SetEtapeMouvement(nullptr);
    // The apiary no longer lists R3, the cellar does not hold it yet: the journal does.
    ASSERT_FALSE(QFileInfo::exists(CheminCamCav(2) + QStringLiteral("R3.Rue")));
    TestBoxes::Answer(mrOk);
    TestDialogs::AnswerChoix(2); // R29 is still in both places
    ControleLieuxAuDemarrage();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Un déplacement de colonie avait été interrompu (R3 placée à la cave).\r"
                             "Il vient d'être achevé : la colonie n'est qu'à un seul endroit."),
              TestBoxes::Shown()[0].texte);
    EXPECT_TRUE(QFileInfo::exists(CheminCamCav(2) + QStringLiteral("R3.Rue")));
    EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
}
