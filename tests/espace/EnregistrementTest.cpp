// The commands on a whole apiary file without a window: a rename moves the folder and the tabs
// writing into it follow, the seasons listed for the archived compositions and the dead
// colonies, and the dead colonies' keys writing their file at once.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeFenetreRuchers.h"
#include "../colony/FakeVisitHotes.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uApiHote.h"
#include "uAutreCote.h"
#include "uCorrectionDates.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uRefRuche.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uVisitModele.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <tuple>

namespace {

struct Enregistrement : testing::Test {
    DossierDonneesTemp dir;
    // The process's one workspace, emptied before each test.
    TEspaceTravail &espace = Espace();
    FakeFenetreRuchers fenetre{espace};

    void SetUp() override
    {
        QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    }
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // Apiary nom with hives noms written as fichier of this season's folder.
    static void ecritRucher(const QString &nom, const QStringList &noms, const QString &fichier = QStringLiteral("Actuel"))
    {
        TOBox box;
        box.Nom = nom;
        for (const QString &n : noms) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = n;
            box.Ruches.PlaceEnOrdre(f);
        }
        QByteArray ms;
        box.Pack(ms);
        ecrit(CheminRucher(nom) + fichier, ms);
    }
};

TEST_F(Enregistrement, ARenameMovesTheFolderOnlyToAFreeNameAndTheTabsWritingIntoItFollow)
{
    ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R1")});
    ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R7")}, QStringLiteral("Mortes"));
    ecritRucher(QStringLiteral("Bois"), {}, QStringLiteral("du 1-2 au 3-4"));
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
    TOBox &box = *RucherCourant;
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QStringLiteral("Mortes"), std::uint16_t(CurrentYear()), true));
    TOBox &mortes = *RucherCourant;
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QStringLiteral("du 1-2 au 3-4"),
                       std::uint16_t(CurrentYear()), true));
    TOBox &archive = *RucherCourant;

    // A folder of the new name holds other files: nothing moves.
    ecrit(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("notes.txt"), "x");
    TestDialogs::AnswerGetStr(true, QStringLiteral("Pre"));
    TestBoxes::Answer(mrOk);
    EnregistreSousOuRenomme(espace, fenetre, box, 2);
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Impossible de renommer le dossier\r")));
    EXPECT_EQ(QStringLiteral("Bois"), box.Nom);
    EXPECT_EQ(QStringLiteral("Bois"), espace.Caption(&box));
    EXPECT_EQ(0, fenetre.arbres);

    // Its caging cycles (10 May 2026) follow it; another apiary's stay; the windows naming it
    // are told once.
    Reglages.encag = QStringLiteral("13482\u00B2Bois\u00A3R1 R2|13482\u00B2Pre\u00A3R3");
    std::vector<std::uint64_t> renommes;
    const auto suivi = QObject::connect(&AvisEspace(), &TAvisEspace::RucherRenomme,
                                        [&renommes](std::uint64_t id) { renommes.push_back(id); });
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    EnregistreSousOuRenomme(espace, fenetre, box, 2);
    QObject::disconnect(suivi);
    EXPECT_EQ(QStringLiteral("13482\u00B2Haut\u00A3R1 R2|13482\u00B2Pre\u00A3R3"), Reglages.encag);
    EXPECT_EQ(std::vector<std::uint64_t>{TRefRucher(&box).Id()}, renommes);
    EXPECT_EQ(QStringLiteral("Haut"), box.Nom);
    EXPECT_EQ(QStringLiteral("Haut"), espace.Caption(&box));
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(QStringLiteral("Haut"), mortes.DirNam);
    EXPECT_EQ(QStringLiteral("Haut"), archive.Nom);
    EXPECT_EQ(QStringLiteral("\"Haut\" du 1-2 au 3-4"), espace.Caption(&archive));
    EXPECT_EQ(1, fenetre.arbres);
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel")));
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois"))));
    MarqueModifiee(mortes);
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(mortes));
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Mortes")));
}

// The name typed for a new apiary, a save under a new name or a rename becomes both the folder
// and the name kept in the file (128 Windows-1252 characters): one rule refuses, while it is
// typed, a name either could not hold, and a name it takes is the same in both, so the next
// save finds its own file.
TEST_F(Enregistrement, EveryRoadThatNamesAnApiaryHoldsToOneLengthRule)
{
    struct Nom {
        QString texte;
        QString refus; // empty: taken
    };
    const QList<Nom> noms = {
        {QString(140, u'x'), QStringLiteral("trop long : 140 caractères, 128 au plus")},
        {QString(150, u'é'), QStringLiteral("trop long : 150 caractères, 128 au plus")},
        {QStringLiteral("Pré\u2713"), QStringLiteral("le caractère \"\u2713\" ne peut pas être enregistré")},
        {QString(127, u'x') + QStringLiteral("y"), QString()},
    };
    for (const int road : {0, 1, 2}) {
        for (const Nom &n : noms) {
            SCOPED_TRACE(testing::Message() << "road " << road << ", " << n.texte.left(12).toStdString());
            ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R1")});
            TOBox *box = nullptr;
            if (road != 0) {
                ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
                box = RucherCourant;
            }
            TestDialogs::AnswerGetStr(true, n.texte);
            if (!n.refus.isEmpty())
                TestBoxes::Answer(mrOk);
            else if (road != 2)
                TestDialogs::AnswerGetDate(TodayPacked()); // a new apiary's first save asks its date; a rename never
            TOBox *nouveau = road == 0 ? NewRR(espace, fenetre) : (EnregistreSousOuRenomme(espace, fenetre, *box, road), box);
            QStringList dossiers = QDir(CheminRucher()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (!n.refus.isEmpty()) {
                ASSERT_EQ(1u, TestBoxes::Shown().size());
                EXPECT_EQ(QStringLiteral("Ce nom de rucher n'est pas utilisable :\r") + n.refus + QLatin1Char('.'),
                          TestBoxes::Shown()[0].texte);
                EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
                EXPECT_EQ(QStringList{QStringLiteral("Bois")}, dossiers);
                if (road == 0) {
                    EXPECT_EQ(nullptr, nouveau);
                } else {
                    EXPECT_EQ(QStringLiteral("Bois"), box->Nom);
                }
            } else {
                ASSERT_NE(nullptr, nouveau);
                EXPECT_TRUE(TestBoxes::Shown().empty()) << TestBoxes::Shown()[0].texte.toStdString();
                EXPECT_EQ(n.texte, nouveau->Nom);
                ASSERT_TRUE(dossiers.contains(n.texte));
                nouveau->Edite(nullptr, TChamp::Texte);
                ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(*nouveau));
                TOBox relu;
                ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(n.texte) + QStringLiteral("Actuel")));
                EXPECT_EQ(n.texte, relu.Nom);
                dossiers = QDir(CheminRucher()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                EXPECT_EQ(road == 2 ? 1 : 2, dossiers.size()) << dossiers.join(u' ').toStdString();
            }
            espace.LibereTout();
            QDir(CheminRucher()).removeRecursively();
            QDir().mkpath(CheminRucher());
            TestBoxes::Install();
        }
    }
}

TEST_F(Enregistrement, NeitherARenameNorASaveUnderANewNameTouchesTheFoldersWhileReadOnly)
{
    ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R1")});
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
    TOBox &box = *RucherCourant;
    DonneesEnLectureSeule = true;
    for (const int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        TestBoxes::Answer(mrOk);
        EnregistreSousOuRenomme(espace, fenetre, box, tag);
        EXPECT_TRUE(TestDialogs::GetStrs().empty());
        EXPECT_EQ(QStringLiteral("Bois"), box.Nom);
        EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
        EXPECT_EQ(QStringList{QStringLiteral("Bois")}, QDir(CheminRucher()).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
    }
    DonneesEnLectureSeule = false;
}

TEST_F(Enregistrement, SeasonsAreListedWithTheirArchivedCompositionsOrTheirDeadColonies)
{
    const QString r2025 = CheminRucher(QStringLiteral("Bois"), QStringLiteral("2025"));
    const QString r2026 = CheminRucher(QStringLiteral("Bois"));
    ecrit(r2025 + QStringLiteral("-le 3-4-2025"), "x");
    ecrit(r2025 + QStringLiteral("Mortes"), "x");
    ecrit(r2026 + QStringLiteral("du 1-2 au 3-4"), "x");
    ecrit(r2026 + QStringLiteral("-le 5-5-2026"), "x");
    ecrit(r2026 + QStringLiteral("du 1-1 au 3-3.txt"), "x");
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    // A season with only "-le" files lists none; with a "du" file it lists both kinds.
    for (const std::uint8_t mode : {std::uint8_t(0), std::uint8_t(1)}) {
        const std::vector<TSaisonArchivee> s = SaisonsArchivees(box, mode);
        ASSERT_EQ(1u, s.size());
        EXPECT_EQ(QStringLiteral("2026"), s[0].annee);
        EXPECT_EQ((QStringList{"-le 5-5-2026", "du 1-2 au 3-4"}), s[0].fichiers);
    }
    const std::vector<TSaisonArchivee> mortes = SaisonsArchivees(box, 2);
    ASSERT_EQ(1u, mortes.size());
    EXPECT_EQ(QStringLiteral("2025"), mortes[0].annee);
    // A dead-colonies box lists its own apiary's.
    TOBox m;
    m.Nom = QStringLiteral("Mortes");
    m.rrSorte = TSorte::Mortes;
    m.DirNam = QStringLiteral("Bois");
    EXPECT_EQ(1u, SaisonsArchivees(m, 2).size());
}

TEST_F(Enregistrement, TheDeadColoniesKeysWriteTheirFileAtOnce)
{
    ecritRucher(QStringLiteral("Bois"), {});
    ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R9"), QStringLiteral("R7")}, QStringLiteral("Mortes"));
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QStringLiteral("Mortes"), std::uint16_t(CurrentYear()), true));
    TOBox &mortes = *RucherCourant;
    ASSERT_EQ(TSorte::Mortes, mortes.rrSorte);
    const auto relu = [] {
        TOBox r;
        EXPECT_EQ(TLecture::Reussie, r.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));
        QStringList noms;
        for (const TFigure *f : r.Ruches.Items)
            noms << f->NomR;
        return noms;
    };
    MortesRanger(espace, mortes);
    EXPECT_FALSE(mortes.Modified());
    const QStringList ranges = relu();
    ASSERT_EQ(2, ranges.size());

    TFigure &r7 = *mortes.Ruches.GetByName(QStringLiteral("R7"));
    TestBoxes::Answer(mrNon);
    MortesSuppr(espace, mortes, r7);
    EXPECT_EQ(ranges, relu());
    TestBoxes::Answer(mrOui);
    MortesSuppr(espace, mortes, *mortes.Ruches.GetByName(QStringLiteral("R7")));
    EXPECT_EQ(QStringList{QStringLiteral("R9")}, relu());
    EXPECT_FALSE(mortes.Modified());
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("L'historique de R7 sera perdu.\r")));
}

// The workspace as the visit model sees it: the open tabs.
class EspaceVisiteOnglets final : public TEspaceVisite {
public:
    explicit EspaceVisiteOnglets(TEspaceTravail &espace) : m_espace(espace) {}
    TOBox *RucherDeLaRuche(const QString &nom, bool) override
    {
        for (TOBox *b : m_espace.Boxes())
            if (b->rrSorte == TSorte::Saison && b->Ruches.GetByName(nom))
                return b;
        return nullptr;
    }
    TOBox *RucherCible(TOBox &, const QString &, const QString &) override { return nullptr; }
    QString NomRucherDeRuche(const QString &) override { return QString(); }
    TOBox *OuvreRucher(const QString &rucher) override { return m_espace.Trouve(rucher); }
    void Status(const QString &) override {}
    void Differe(std::uint32_t) override {}
    void ActPanel() override {}
    void RedessineRuche(TFigure &) override {}

private:
    TEspaceTravail &m_espace;
};

// Bois and Colline open in their tabs; R1 of Bois gave two honey frames to C9 of Colline on
// 10 June, with a 10 kg harvest.
struct TransfertEntreRuchers : Enregistrement {
    EspaceVisiteOnglets hote{espace};
    FakeFormesVisite formes;
    TVisitModel modele{hote, formes};
    TOBox *bois = nullptr;
    TOBox *colline = nullptr;
    const PackedDate jour = DateToPacked(QDate(2026, 6, 10));

    IHoteOnglets *onglets = nullptr;

    void SetUp() override
    {
        Enregistrement::SetUp();
        // The season walk of the undo finds the open tabs.
        onglets = SetHoteOnglets(&espace);
        DateCourante = DateToPacked(QDate(2026, 6, 15));
        ecritRucher(QStringLiteral("Bois"), {QStringLiteral("R1")});
        ecritRucher(QStringLiteral("Colline"), {QStringLiteral("C9")});
        ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Colline"), QString(), 0, true));
        colline = RucherCourant;
        ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
        bois = RucherCourant;
        ASSERT_TRUE(modele.Go('e', *bois, *bois->Ruches.GetByName(QStringLiteral("R1")), jour));
        modele.Saisie.CPenlev = 2;
        formes.reponseChoix = QStringLiteral("C9");
        formes.rucherChoix = QStringLiteral("Colline");
        ASSERT_TRUE(modele.ChoixPartenaires(u'B'));
        modele.Saisie.RecMiel = QStringLiteral("10");
        modele.Saisie.Miels = 4;
        ASSERT_EQ(TEnreg::Enregistree, modele.store());
    }
    void TearDown() override { SetHoteOnglets(onglets); }
    // Each side's visit of the day, and whether the honey log holds the harvest.
    std::tuple<bool, bool, bool> cotes() const
    {
        QFile f(CheminRucher() + QStringLiteral("histoMiel.txt"));
        const bool miel = f.open(QIODevice::ReadOnly) && f.readAll().contains("10/6/2026 R1 (Bois): 10 kg");
        return {VisiteDuJour(*bois, QStringLiteral("R1"), jour) != nullptr,
                VisiteDuJour(*colline, QStringLiteral("C9"), jour) != nullptr, miel};
    }
    const std::tuple<bool, bool, bool> avec{true, true, true}, sans{false, false, false};
};

// Storing a frame transfer with another apiary is one undo step of the visited apiary: its
// undo takes back both sides and the honey-log line, its redo makes them again.
TEST_F(TransfertEntreRuchers, OneUndoTakesBackBothSidesOfAStoredTransfer)
{
    ASSERT_EQ(avec, cotes());
    Defaire(espace, *bois);
    EXPECT_EQ(sans, cotes());
    EXPECT_EQ(0, colline->iUndo());
    Refaire(espace, *bois);
    EXPECT_EQ(avec, cotes());
}

// Deleting that visit (F7) takes both sides away in one undo step; its undo gives both back.
TEST_F(TransfertEntreRuchers, OneUndoGivesBackBothSidesOfADeletedVisit)
{
    const TCorrection r = CorrigeDates(*bois, QStringLiteral("R1"), jour, 0, [&](TFigure &f, const TVisite &v, PackedDate d1) {
        SuitCorrectionDate(hote, *bois, f, v, d1);
    });
    ASSERT_TRUE(r.Faite);
    EXPECT_EQ(sans, cotes());
    Defaire(espace, *bois);
    EXPECT_EQ(avec, cotes());
    Refaire(espace, *bois);
    EXPECT_EQ(sans, cotes());
}

} // namespace

// Saving this season's apiary whose composition changed archives last season's "Actuel" under
// the start date that file holds, never under the date this season's composition just took.
TEST_F(Enregistrement, LastSeasonsFileIsArchivedUnderItsOwnStartDate)
{
    Reglages.archivOldCompos = 0;
    DateCourante = DateToPacked(QDate(2026, 6, 15));
    TOBox ancien;
    ancien.Nom = QStringLiteral("Bois");
    ancien.DepuisLe = DateToPacked(QDate(2025, 3, 15));
    QByteArray ms;
    ancien.Pack(ms);
    const QString r2025 = CheminRucher(QStringLiteral("Bois"), QStringLiteral("2025"));
    ecrit(r2025 + QStringLiteral("Actuel"), ms);
    ecritRucher(QStringLiteral("Bois"), {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")});
    const QString actuel = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel");
    ASSERT_GE(QFileInfo(actuel).size(), 400);
    TOBox box;
    ASSERT_EQ(TLecture::Reussie, box.ChargeDiscret(actuel));
    box.DepuisLe = DateToPacked(QDate(2026, 1, 1));
    MarqueComposition(box);
    MarqueModifiee(box);
    TestBoxes::Answer(mrOk); // last season archived
    ASSERT_EQ(TSauvegarde::Ecrite, espace.Enregistrer(box));
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("du 1-1 au 15-6")));
    EXPECT_TRUE(QFileInfo::exists(r2025 + QStringLiteral("du 15-3 au 31-12")));
    EXPECT_FALSE(QFileInfo::exists(r2025 + QStringLiteral("du 15-6 au 31-12")));
    EXPECT_FALSE(QFileInfo::exists(r2025 + QStringLiteral("Actuel")));
}

// The references a rename rewrote in another apiary's file are no part of the apiary's
// snapshots: undoing the rename takes them back there, redoing it makes them again.
TEST_F(Enregistrement, UndoingARenameTakesBackItsRewritesInTheOtherApiariesAndRedoMakesThemAgain)
{
    const std::uint16_t jour = DateToPacked(QDate(2026, 6, 10));
    const auto avecVisite = [&](TOBox &box, const QString &nom, const QString &pool) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        box.Ruches.PlaceEnOrdre(f);
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = jour;
        v.Pool = pool;
        f->Visits.PlaceEnOrdre(v);
    };
    for (const auto &[nom, ruche, pool] : {std::tuple{"Pre", "R7", "A:~R3²"}, std::tuple{"Bois", "R3", "C:~R7²"}}) {
        TOBox b;
        b.Nom = QString::fromUtf8(nom);
        avecVisite(b, QString::fromUtf8(ruche), QString::fromUtf8(pool));
        QByteArray ms;
        b.Pack(ms);
        ecrit(CheminRucher(b.Nom) + QStringLiteral("Actuel"), ms);
    }
    const auto poolR7 = [] {
        TOBox relu;
        EXPECT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("Actuel")));
        TVisite v;
        if (const TFigure *r7 = relu.Ruches.GetByName(QStringLiteral("R7")))
            r7->Visits.vGet(0, v);
        return v.Pool;
    };
    ASSERT_TRUE(Charge(espace, fenetre, QStringLiteral("Bois"), QString(), 0, true));
    TOBox &box = *RucherCourant;
    AppliqueNom(box, *box.Ruches.GetByName(QStringLiteral("R3")), QStringLiteral("R30"), 0, -1, true);
    EXPECT_EQ(QStringLiteral("A:~R30²"), poolR7());

    Defaire(espace, box);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_EQ(QStringLiteral("A:~R3²"), poolR7());
    Refaire(espace, box);
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R30")));
    EXPECT_EQ(QStringLiteral("A:~R30²"), poolR7());
}
