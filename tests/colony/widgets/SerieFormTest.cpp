// The series form driven inside its modal run: OK's state, the index range, the files.
#include "DossierDonneesTemp.h"
#include "FakeHoteRucher.h"
#include "MoisJour.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSerie.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

namespace {

// The form creates numbered hives as files in the truck's or the cellar's folder, and these tests
// follow it from the combo boxes to the disk. A gesture queued with puis sets the fields and
// clicks while Go runs; Go returns true when the series was written and false after a cancel. The
// result is then read from the data folder, which the fixture makes temporary. When names are
// already in use, a single question comes before the writing, and its scripted answer decides
// whether files appear.
struct FenetreSerie : testing::Test {
    DossierDonneesTemp dossier;
    FakeHoteRucher hote;
    TSerieForm form;

    void SetUp() override
    {
        FixToday(15, 6, 2025);
    }
    void puis(std::function<void()> geste) { QTimer::singleShot(0, &form, std::move(geste)); }
};

TEST_F(FenetreSerie, OkWaitsForAKindAndAPlaceThenWritesTheSeries)
{
    int apres = 0;
    // Counts the calls: one for the whole series is expected below, not one per hive.
    form.Apres = [&apres] { ++apres; };
    puis([this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Apporter une série de ruche(tte)s"));
        EXPECT_FALSE(form.bOk->isEnabled());
        form.edNombre->setValue(3);
        form.edPremier->setValue(8);
        // Three hives from number 8 end at 8 + 3 - 1 = 10.
        EXPECT_EQ(form.lbDernier->text(), QStringLiteral("et  10"));
        form.cboxNatur->setCurrentIndex(2);
        // A kind without a place is not enough, and the label says what is still to be chosen.
        EXPECT_FALSE(form.bOk->isEnabled());
        EXPECT_EQ(form.lbRefus->text(), QStringLiteral("Choisir où les placer"));
        form.cboxLieu->setCurrentIndex(1);
        EXPECT_TRUE(form.bOk->isEnabled());
        form.bOk->click();
    });
    EXPECT_TRUE(form.Go(nullptr));
    EXPECT_EQ(apres, 1);
    for (const char *n : {"N8", "N9", "N10"}) {
        // Read back with the program's own reader, so the files must be valid and not merely
        // present.
        const auto f = LireFichierRuche(DossierDonnees + QStringLiteral("Camion/") + QLatin1String(n) + QStringLiteral(".Rue"), 0);
        ASSERT_TRUE(f) << n;
        EXPECT_EQ(f->cTyp, 'N');
    }
}

TEST_F(FenetreSerie, ReadOnlyDataKeepOkOffAndSayWhy)
{
    hote.lectureSeule = true;
    puis([this] {
        // Kind and place are both chosen, so that read-only data is the one reason left for OK to
        // be off.
        form.cboxNatur->setCurrentIndex(0);
        form.cboxLieu->setCurrentIndex(0);
        EXPECT_FALSE(form.bOk->isEnabled());
        EXPECT_EQ(form.lbRefus->text(), QStringLiteral("Données en lecture seule : rien ne peut être écrit"));
        form.bAnnul->click();
    });
    EXPECT_FALSE(form.Go(nullptr));
    // Not even the folder may have been created.
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Cave")).exists());
}

TEST_F(FenetreSerie, NamesUsedInTheSeasonAreAskedBeforeWriting)
{
    TOBox bois;
    bois.Nom = QStringLiteral("Bois");
    TFigure *r2 = bois.NouvelleFigure();
    r2->NomR = QStringLiteral("R2");
    bois.Ruches.PlaceEnOrdre(r2);
    // No comes first because it must leave no file. After a Yes, R2.Rue would already be in the
    // cellar and the last check of the No turn would fail.
    for (std::uint8_t reponse : {mrNon, mrOui}) {
        TestBoxes::Install();
        TestBoxes::Answer(reponse);
        puis([this, reponse] {
            form.cboxNatur->setCurrentIndex(0);
            form.cboxLieu->setCurrentIndex(0);
            form.bOk->click();
            // Go returns when the form closes, so after a No the gesture has to cancel, or the
            // test would hang.
            if (reponse == mrNon) // still open: nothing written
                form.bAnnul->click();
        });
        EXPECT_EQ(form.Go(&bois), reponse == mrOui);
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        // The box names the apiary beside the hive; "\r" separates the lines of its text.
        EXPECT_EQ(TestBoxes::Shown()[0].texte,
                  QStringLiteral("Ces noms sont déjà utilisés dans la saison :\rR2 (Bois)\r\rContinuer ?"));
        EXPECT_EQ(QFile::exists(DossierDonnees + QStringLiteral("Cave/R2.Rue")), reponse == mrOui);
    }
}

// The truck holds its own R1 already: said before anything is written, with the hive that
// will not be; no box after the writing repeats it, and the truck's R1 stays as it was.
TEST_F(FenetreSerie, NamesAlreadyOnTheTruckOrInTheCellarAreSaidBeforeWriting)
{
    // The place's index in the combo box goes with its folder and the words of the question.
    struct Cas {
        int lieu;
        const char *dossier, *texte;
    } const cas[] = {{1, "Camion/", "Déjà sur le camion, non écrites :\rR1\r\rContinuer ?"},
                     {0, "Cave/", "Déjà à la cave, non écrites :\rR1\r\rContinuer ?"}};
    for (const Cas &c : cas)
        for (std::uint8_t reponse : {mrNon, mrOui}) {
            SCOPED_TRACE(std::string(c.dossier) + (reponse == mrOui ? " oui" : " non"));
            // Each turn starts from an empty folder, since a Yes leaves R2.Rue behind and a later
            // question could then name it too.
            QDir(DossierDonnees).removeRecursively();
            const QString r1 = DossierDonnees + QLatin1String(c.dossier) + QStringLiteral("R1.Rue");
            QDir().mkpath(QFileInfo(r1).path());
            {
                // The inner block closes the file at its end, so its content is on disk before the
                // form looks.
                QFile f(r1);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // Not a real hive, just bytes to recognise: if the form wrote R1 again, the
                // comparison below would show it.
                f.write("la colonie du camion");
            }
            TestBoxes::Install();
            TestBoxes::Answer(reponse);
            puis([this, reponse, &c] {
                // Number and first index keep their opening values; the test counts on them to
                // cover R1 and R2.
                form.cboxNatur->setCurrentIndex(0);
                form.cboxLieu->setCurrentIndex(c.lieu);
                form.bOk->click();
                if (reponse == mrNon)
                    form.bAnnul->click();
            });
            EXPECT_EQ(form.Go(nullptr), reponse == mrOui);
            ASSERT_EQ(TestBoxes::Shown().size(), 1u);
            EXPECT_EQ(TestBoxes::Shown()[0].texte, QString::fromUtf8(c.texte));
            QFile f(r1);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("la colonie du camion"));
            // After a Yes the series skips R1 and still writes R2; after a No neither is touched.
            EXPECT_EQ(QFile::exists(DossierDonnees + QLatin1String(c.dossier) + QStringLiteral("R2.Rue")), reponse == mrOui);
        }
}

} // namespace
