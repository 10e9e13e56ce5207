// The doors of the platform's dialogs in tests: one that nobody answered fails the running test
// at once, naming the dialog, instead of opening a window nobody sees and waiting for ctest's
// time-out.
#include "uChoixFichiers.h"
#include "uDialoguesSysteme.h"
#include "uFichiersOutils.h"

#include <QtCore/QElapsedTimer>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(DialoguesSysteme, AnUnansweredDialogFailsAtOnceWithItsTitle)
{
    QElapsedTimer t;
    t.start();
    QString choisi = QStringLiteral("?");
    EXPECT_NONFATAL_FAILURE(choisi = ChoisirFichier({.Titre = QStringLiteral("Charger un agenda")}),
                            "Unexpected file dialog: Charger un agenda");
    EXPECT_TRUE(choisi.isEmpty());
    QString dossier;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(BrowseFolder(dossier, QStringLiteral("Dossier des sauvegardes"))),
                            "Unexpected folder dialog: Dossier des sauvegardes");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ChoisirCouleur({QStringLiteral("Couleur de la ruche"), Qt::red, {}})),
                            "Unexpected colour dialog: Couleur de la ruche");
    QPrinter printer;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ChoisirImprimante(printer)), "Unexpected print dialog: Imprimer");
    bool peint = false;
    EXPECT_NONFATAL_FAILURE(ApercuAvantImpression(printer, [&peint](QPrinter *) { peint = true; }),
                            "Unexpected print preview: Aperçu avant impression");
    EXPECT_FALSE(peint);
    EXPECT_LT(t.elapsed(), 5000);
}

// A test's own answer takes the door's request whole.
TEST(DialoguesSysteme, AnAnsweredDialogGetsTheRequestAndGivesItsAnswer)
{
    TDemandeFichiers vue;
    SetChoixFichiersHandler([&vue](const TDemandeFichiers &d) {
        vue = d;
        return QStringList{QStringLiteral("/d/a.rtf"), QStringLiteral("/d/b.rtf")};
    });
    EXPECT_EQ(QStringLiteral("/d/a.rtf"),
              ChoisirFichier({.Titre = QStringLiteral("Sauver"), .Filtre = QStringLiteral("Textes|*.rtf;*.txt|Tous fichiers|*.*"),
                              .Dossier = QStringLiteral("/d/"), .Sauver = true, .Nom = QStringLiteral("a.rtf")}));
    EXPECT_TRUE(vue.Sauver);
    EXPECT_EQ(QStringLiteral("a.rtf"), vue.Nom);
    EXPECT_EQ(QStringLiteral("Textes (*.rtf *.txt);;Tous fichiers (*.*)"), FiltreQt(vue.Filtre));
    EXPECT_EQ(QStringLiteral("Photos (*.jpg)"), FiltreQt(QStringLiteral("Photos|*.jpg")));
    EXPECT_EQ(QStringLiteral("*.mdk"), FiltreQt(QStringLiteral("*.mdk")));
    SetChoixCouleurHandler([](const TDemandeCouleur &d) { return std::optional<QColor>(d.Depart.darker()); });
    EXPECT_EQ(QColor(Qt::red).darker(), ChoisirCouleur({QString(), Qt::red, {}}));
}
