// Saves whose write-type system calls fail one after the other, for a small apiary (its file
// well under 16 KB) and a large one, with and without its ".bak": each time the user is told
// the file and why, "Actuel" stays byte for byte, the tab stays modified, no temporary file is
// left, and the next save without the fault writes the edit.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeFenetreRuchers.h"
#include "PanneEcriture.h"
#include "TestBoxes.h"
#include "TestFichiers.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uClock.h"
#include "uEcritureSure.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using TestFichiers::LitTout;

namespace {

struct EcritureEchouee : testing::Test {
    DossierDonneesTemp dir;
    // The process's one workspace, emptied before each test.
    TEspaceTravail &espace = Espace();
    FakeFenetreRuchers fenetre{espace};

    void SetUp() override
    {
        QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    }
    void TearDown() override { Clock::SetNowProvider({}); }

    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(octets), octets.size());
    }
    // The apiary "Bois" of n hives as this season's "Actuel".
    static QByteArray poseRucher(int n)
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        for (int i = 1; i <= n; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("R%1").arg(i);
            box.Ruches.PlaceEnOrdre(f);
        }
        QByteArray ms;
        box.Pack(ms);
        ecrit(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel"), ms);
        return ms;
    }
    static QStringList temporaires()
    {
        QStringList l;
        QDirIterator it(DossierDonnees, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (EstTemporaireEcriture(QFileInfo(it.next()).fileName()))
                l << it.filePath();
        return l;
    }
};

TEST_F(EcritureEchouee, EachFailingCallOfASaveIsToldAndTheFileAndTheFlagStay)
{
    const QString actuel = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel");
    const QString bak = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel.bak");
    for (const int ruches : {8, 250}) {
        for (const bool avecBak : {false, true}) {
            for (const TPanne &p : kPannes) {
                for (int n = 1;; ++n) {
                    SCOPED_TRACE(testing::Message() << ruches << " ruches" << (avecBak ? ", .bak présent" : "") << ", errno "
                                                    << p.err << (p.courte ? " court" : "") << ", appel " << n);
                    TestBoxes::Install();
                    QFile::remove(bak);
                    const QByteArray ancien = poseRucher(ruches);
                    if (ruches == 8)
                        ASSERT_LE(ancien.size(), 16 * 1024);
                    else
                        ASSERT_GT(ancien.size(), 16 * 1024);
                    if (avecBak)
                        ecrit(bak, "plus ancien");
                    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
                    TOBox &box = *RucherCourant;
                    box.Lat = 45.5f;
                    MarqueModifiee(box);

                    PanneEcriture panne;
                    panne.Arme(n, p.err, p.courte);
                    TestBoxes::Answer(mrNon); // the help the failure offers
                    const TSauvegarde res = espace.Enregistrer(box);
                    if (!panne.Venue()) {
                        // Fewer calls than n: the save went through.
                        EXPECT_EQ(res, TSauvegarde::Ecrite);
                        EXPECT_GT(n, 4);
                        EXPECT_TRUE(TestBoxes::Shown().empty());
                        TestBoxes::Install(); // the answer nobody asked for
                        espace.Libere(box);
                        break;
                    }
                    EXPECT_EQ(res, TSauvegarde::Echouee);
                    EXPECT_TRUE(box.Modified());
                    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
                    const QString texte = TestBoxes::Shown()[0].texte;
                    const QString raison = RaisonAttendue(panne.errVenue);
                    if (texte.startsWith(QStringLiteral("La copie de sécurité")))
                        // The ".bak" step failed: the save stopped before "Actuel".
                        EXPECT_TRUE(!avecBak && texte.contains(QStringLiteral("(") + raison + QStringLiteral(")")) && texte.contains(actuel))
                            << texte.toStdString();
                    else
                        EXPECT_EQ(texte, QStringLiteral("Quelques difficultés pour écrire le fichier :\r") + actuel
                                             + QStringLiteral("\r\rCause : ") + raison + QStringLiteral("\r\rConsulter l'aide ?"));
                    const QByteArray apres = LitTout(actuel);
                    // Only the folder's sync comes after "Actuel" took its new place.
                    if (panne.echoue != PanneEcriture::Appel::SyncDossier || apres == ancien) {
                        EXPECT_EQ(apres, ancien);
                    }
                    EXPECT_EQ(LitTout(bak), avecBak ? QByteArray("plus ancien") : (QFileInfo::exists(bak) ? ancien : QByteArray("<absent>")));
                    EXPECT_EQ(temporaires(), QStringList());

                    panne.Desarme();
                    TestBoxes::Install();
                    EXPECT_EQ(espace.Enregistrer(box), TSauvegarde::Ecrite);
                    EXPECT_FALSE(box.Modified());
                    EXPECT_TRUE(TestBoxes::Shown().empty());
                    espace.Libere(box);
                    TOBox relu;
                    ASSERT_EQ(relu.ChargeDiscret(actuel), TLecture::Reussie);
                    EXPECT_EQ(relu.Lat, 45.5f);
                    EXPECT_EQ(relu.Ruches.Count(), ruches);
                }
            }
        }
    }
}

} // namespace
