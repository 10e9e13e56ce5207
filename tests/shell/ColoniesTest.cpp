// New colonies from the main window: the rename, transfer and series commands run their forms
// on the box and hive of the pointer, and a nucleus goes to another apiary's tab whole.
#include "MainFixture.h"
#include "TestCourant.h"

#include "uApiFichier.h"
#include "uCommandes.h"
#include "uEspaceTravail.h"
#include "uRenTrans.h"
#include "uRuchetteModele.h"
#include "uSerie.h"
#include "uVisiStack.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {

// Fixture for commands that open a form and do not return until it is closed: each test queues the
// user's gestures first, then runs the command and checks the boxes, the files on disk or the
// window.
struct Colonies : MainFixture {
    TOBox &ouvre(const QString &nom, const QStringList &noms) { return OuvreAvecRuches(nom, noms); }
    // The zero-delay timer does not run the gesture here but at the next turn of an event loop,
    // which is the one the form runs while the command waits. So it has to be queued before
    // Execute; queued after, nothing would fill in the form.
    static void puis(QObject *o, std::function<void()> geste) { QTimer::singleShot(0, o, std::move(geste)); }
    // Selecting everything first makes the typed text replace the name already in the field
    // instead of adding to it. The timer's routine is then called directly, so the form handles
    // the new name without the test waiting for the delay.
    static void nomme(const QString &nom)
    {
        TRenameForm &r = RenameForm();
        r.edNum->selectAll();
        QTest::keyClicks(r.edNum, nom);
        r.newNamTimer();
    }
    // Names in the order of the list, so the comparisons check the position of each hive as well
    // as its name.
    static QStringList noms(const TOBox &b)
    {
        QStringList l;
        for (const TFigure *f : b.Ruches.Items)
            l << f->NomR;
        return l;
    }
};

TEST_F(Colonies, TheRenameCommandRenamesThePointedHive)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R3"), QStringLiteral("R12")});
    TCourantPourTests::Ruche(box.Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_TRUE(Commandes::Permise(*Commandes::Ligne(QStringLiteral("Laruche1"))));
    puis(&RenameForm(), [] {
        nomme(QStringLiteral("R30"));
        RenameForm().bDo->click();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Laruche1")));
    // R30 keeps the first place that R3 had.
    EXPECT_EQ(noms(box), (QStringList{QStringLiteral("R30"), QStringLiteral("R12")}));
    EXPECT_TRUE(box.Modified());
}

TEST_F(Colonies, TheTransferCommandOpensTheWorkshopAndSwapsTheBoxes)
{
    // This local box only serves to write the workshop's file; the workshop checked at the end is
    // another object, the one the command opens from that file.
    TOBox atelier;
    atelier.Nom = QStringLiteral("-Atelier-");
    TFigure *c7 = atelier.NouvelleFigure();
    c7->NomR = QStringLiteral("C7");
    // The colour identifies the physical box C7, to show later that it went to the apiary with its
    // name.
    c7->ColRuche = 0x00FF00;
    atelier.Ruches.PlaceEnOrdre(c7);
    QByteArray ms;
    atelier.Pack(ms);
    Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), ms);
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R3"), QStringLiteral("R12")});
    TCourantPourTests::Ruche(box.Ruches.GetByName(QStringLiteral("R3")));
    puis(&RenameForm(), [] {
        // Queued before the name is typed, since the question can come up while nomme runs.
        TestBoxes::Answer(mrOui); // the workshop's box C7 takes the colony
        nomme(QStringLiteral("C7"));
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Transferer1")));
    TOBox *ouvert = nullptr;
    for (TOBox *b : Espace().Boxes())
        if (b->rrSorte == TSorte::Atelier)
            ouvert = b;
    ASSERT_NE(nullptr, ouvert);
    // Unlike a rename, the transfer does not keep the place: R3 was first, C7 comes after R12.
    EXPECT_EQ(noms(box), (QStringList{QStringLiteral("R12"), QStringLiteral("C7")}));
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("C7"))->ColRuche, 0x00FF00u);
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("C7"))->OldNames, QStringLiteral("R3"));
    EXPECT_EQ(noms(*ouvert), QStringList{QStringLiteral("R3")});
    EXPECT_TRUE(ouvert->Modified());
    EXPECT_EQ(RucherCourant, &box); // the apiary is shown again
}

TEST_F(Colonies, TheSeriesCommandBringsThreeNucleiOnTheTruck)
{
    ouvre(QStringLiteral("Bois"), {QStringLiteral("R3")});
    puis(&SerieForm(), [] {
        TSerieForm &s = SerieForm();
        s.edNombre->setValue(3);
        s.edPremier->setValue(8);
        s.cboxNatur->setCurrentIndex(2);
        s.cboxLieu->setCurrentIndex(1);
        s.bOk->click();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Placerungroupe1")));
    // Three nuclei from number 8 give N8, N9 and N10; sorting by name compares text, so N10 comes
    // first.
    EXPECT_EQ(QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("N10.Rue"), QStringLiteral("N8.Rue"), QStringLiteral("N9.Rue")}));
    EXPECT_EQ(Fenetre().gboxCam->count(), 3);
}

TEST_F(Colonies, ANucleusSentToAnotherApiaryLeavesOnlyOnceItIsThere)
{
    EcritVide(QStringLiteral("Pre"));
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R5"), QStringLiteral("N3")});
    TFigure *n3 = bois.Ruches.GetByName(QStringLiteral("N3"));
    TVisite v;
    VisiteCreation(v, TodayPacked(), QStringLiteral("R5"), bois.Nom, *n3, 2, 0);
    StockeCreation(*n3, v, QStringLiteral(" cc   "), false, 6);
    const std::unique_ptr<IEspaceRuchette> espace = Fenetre().CreeEspaceRuchette();
    // Pre was not opened by the test, so the call has to open it. From here on the nucleus is
    // looked up in Pre and n3 is no longer used, as Bois has given it up.
    EXPECT_EQ(PlaceRuchette(*espace, bois, *n3, QStringLiteral("Pre"), 1, v), TPlacement::Envoyee);
    TOBox *pre = Espace().Trouve(QStringLiteral("Pre"));
    ASSERT_NE(nullptr, pre);
    const TFigure *arrivee = pre->Ruches.GetByName(QStringLiteral("N3"));
    ASSERT_NE(nullptr, arrivee);
    EXPECT_EQ(arrivee->Top, 100);
    // The creation visit travels with the nucleus and is not entered twice.
    EXPECT_EQ(arrivee->Visits.Count(), 1);
    EXPECT_TRUE(pre->Modified());
    EXPECT_EQ(noms(bois), QStringList{QStringLiteral("R5")});
    EXPECT_EQ(bois.Modif.Actions.front(), 'x');
    EXPECT_EQ(RucherCourant, &bois);
}

} // namespace
