// The workspace without any window: opening, saving and closing boxes, the current box, the
// forced end's copies, the kept overwritten composition, the hive colours.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "TestDialogs.h"
#include "uCouleurs.h"
#include "uEspaceTravail.h"
#include "uPartage.h"

#include <QtCore/QDirIterator>
#include <QtCore/QStandardPaths>

#include <stdexcept>

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so a caller that
// has to tell the two apart checks isFile first, as the loop over the refused saves does.
QByteArray Lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives full paths, sorted because QDirIterator follows no set order. Comparing the whole list
// then also shows that nothing else was written under dossier.
QStringList FichiersSous(const QString &dossier)
{
    QStringList l;
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next();
    l.sort();
    return l;
}

} // namespace

// The reference e is bound while the fixture is constructed, before SetUp runs. Opening a box
// makes it the current one, and several tests rely on that.
class Espace_ : public MainFixture {
protected:
    TEspaceTravail &e = Espace();

    // An apiary of this season opened from its file, modified.
    TOBox &Ouvert(const QString &nom)
    {
        // The file must exist before the load, which is a call of its own: Ouvre also takes names
        // that have no file. The modified mark comes last, so that a close has something to ask
        // about.
        EcritVide(nom);
        TOBox &box = e.Ouvre(nom, 0);
        EXPECT_EQ(TLecture::Reussie, box.LoadFromFile(CheminRucher(nom) + QStringLiteral("Actuel"), 0, 0));
        MarqueModifiee(box);
        return box;
    }
};

TEST_F(Espace_, SavingTheOtherBoxLeavesTheCurrentOne)
{
    TOBox &a = Ouvert(QStringLiteral("A"));
    TOBox &b = Ouvert(QStringLiteral("B"));
    EXPECT_EQ(&b, RucherCourant);
    // The box changed and saved is not the current one: Enregistrer must work on the box it is
    // given, not on RucherCourant. Reading 1111 back from A's file proves whose content was
    // written.
    a.DCreation = 1111;
    EXPECT_EQ(TSauvegarde::Ecrite, e.Enregistrer(a));
    EXPECT_EQ(&b, RucherCourant);
    EXPECT_FALSE(a.Modified());
    EXPECT_TRUE(b.Modified());
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("A")) + QStringLiteral("Actuel")));
    EXPECT_EQ(1111, relu.DCreation);

    // The roles are swapped now. A was saved above, so B is the one modified box left: the count
    // is 1 and the status names B alone, while A stays current.
    e.Active(&a);
    QString statut;
    EXPECT_EQ(1, e.SauvegarderTout(statut));
    EXPECT_EQ(QStringLiteral(" 1 rucher sauvegardé: \"B\""), statut);
    EXPECT_EQ(&a, RucherCourant);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

// Each case makes Enregistrer fail in its own way, then goes through Ferme with a Yes. The boxes
// of earlier cases stay open and modified, so every case has its own apiary name.
TEST_F(Espace_, ASaveThatWritesNothingKeepsTheBoxModifiedAndStopsItsClose)
{
    struct Cas {
        const char *nom;
        std::function<void(TOBox &)> prepare;
        // The last answer of each case is the mrOk that closes the "n'est pas enregistré" message;
        // the one before it belongs to the failure itself.
        std::vector<std::uint8_t> reponses; // after the "Sauver" Yes
        std::vector<QString> textes;        // the boxes after the question
    };
    const QString pasEnregistre = QStringLiteral(" n'est pas enregistré :\rson onglet reste ouvert avec ses modifications.");
    const Cas cas[] = {
        {"EcritureImpossible",
         [](TOBox &box) {
             // Something the writer cannot replace stands where the file goes.
             const QString f = CheminRucher(box.Nom) + QStringLiteral("Actuel");
             // A directory that is not empty can be neither replaced by a rename nor removed by a
             // plain rmdir, so the write fails whatever rights the user running the tests has.
             QFile::remove(f);
             QDir().mkpath(f + QStringLiteral("/dossier"));
         },
         {mrNon, mrOk}, // no help page for the write error
         {},
        },
        {"LectureSeule", [](TOBox &) { DonneesEnLectureSeule = true; }, {mrOk, mrOk}, {}},
        {"RestaurationRefusee", [](TOBox &box) { box.rrSorte = TSorte::Annee; }, {mrNon, mrOk}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TOBox &box = Ouvert(QString::fromLatin1(c.nom));
        // Read before prepare, because the first case removes the file.
        const QByteArray avant = Lit(CheminRucher(box.Nom) + QStringLiteral("Actuel"));
        c.prepare(box);
        // Answers are given in the order the boxes will come: Yes to saving, then those of the
        // case.
        TestBoxes::Answer(mrOui);
        for (std::uint8_t r : c.reponses)
            TestBoxes::Answer(r);
        EXPECT_FALSE(e.Ferme(box));
        EXPECT_TRUE(e.Ouverte(&box));
        EXPECT_TRUE(box.Modified());
        EXPECT_EQ(&box, RucherCourant);
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(QStringLiteral("Le rucher \"") + box.Nom + u'"' + pasEnregistre, TestBoxes::Shown().back().texte);
        // No answer is left over, so none of the expected boxes was skipped.
        EXPECT_EQ(0, TestBoxes::Pending());
        // In the EcritureImpossible case a directory stands here, so there is no content to
        // compare.
        if (QFileInfo(CheminRucher(box.Nom) + QStringLiteral("Actuel")).isFile()) {
            EXPECT_EQ(avant, Lit(CheminRucher(box.Nom) + QStringLiteral("Actuel")));
        }
        // The flag is global: cleared here, it keeps the following case from failing for the
        // reason of this one.
        DonneesEnLectureSeule = false;
    }
}

// An ordinary close offers three answers. Cancel leaves everything as it was; No drops the changes
// and frees the box, after which the reference a must not be used.
TEST_F(Espace_, ACancelKeepsTheBoxAndANoFreesIt)
{
    TOBox &a = Ouvert(QStringLiteral("A"));
    TestBoxes::Answer(mrAnnuler);
    EXPECT_FALSE(e.Ferme(a));
    EXPECT_TRUE(e.Ouverte(&a));
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown()[0].genre);
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(e.Ferme(a));
    EXPECT_EQ(0, e.Nombre());
    EXPECT_EQ(nullptr, RucherCourant);
}

TEST_F(Espace_, TheForcedEndKeepsEveryModifiedApiaryOutsideTheSharedFolder)
{
    // The per-user folder lies outside the shared data folder, as it does whenever the data are shared.
    QTemporaryDir horsPartage;
    const QString maison = horsPartage.path() + QStringLiteral("/maison/");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    // The computer name is part of the copy's file name, so it is fixed here for the exact path
    // compared below.
    SetNomOrdinateurProvider([] { return QStringLiteral("PC2"); });
    TOBox &a = Ouvert(QStringLiteral("A"));
    TOBox &b = Ouvert(QStringLiteral("B"));
    // Set in memory and not saved: finding 2222 in the copy shows that it was made from the open
    // box, not from the shared file.
    a.DCreation = 2222;
    const QByteArray partageA = Lit(CheminRucher(QStringLiteral("A")) + QStringLiteral("Actuel"));
    // The sharing watch made the run read-only, then asked the end.
    DonneesEnLectureSeule = true;
    // Both states are needed: the data are read-only, so the ordinary save is closed, and the
    // forced end sends Ferme to the copy instead.
    e.SetFinForcee(true);

    // A takes two answers, Yes and then OK to the box that says where the copy is. B takes one,
    // because a No writes nothing and so has nothing to announce.
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(e.Ferme(a));
    TestBoxes::Answer(mrNon);
    EXPECT_TRUE(e.Ferme(b));

    // Box 0 is A's question, box 1 the place of its copy, box 2 B's question. The questions are
    // Yes/No: a forced end offers no Cancel, unlike the ordinary close.
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    for (const size_t i : {size_t(0), size_t(2)})
        EXPECT_EQ(ibOuiNon, TestBoxes::Shown()[i].genre) << i;
    const QString dossier = maison + QStringLiteral("Melvado/Copies hors partage/");
    const QStringList copies = FichiersSous(maison);
    // The whole list is compared, so a copy of B, refused by the No, would fail here too.
    ASSERT_EQ(QStringList{dossier + QStringLiteral("A du 15-06-2026 10h00 sur PC2")}, copies);
    EXPECT_EQ(QStringLiteral("Le dossier partagé n'est plus modifiable depuis cet ordinateur.\rLes modifications de \"A\" "
                             "sont enregistrées sous\r\"")
                  + copies[0] + u'"',
              TestBoxes::Shown()[1].texte);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(copies[0]));
    EXPECT_EQ(2222, relu.DCreation);
    EXPECT_EQ(partageA, Lit(CheminRucher(QStringLiteral("A")) + QStringLiteral("Actuel")));
    EXPECT_EQ(QStringList{copies[0]}, e.Copies());

    // The provider and the environment variable belong to the whole process and would otherwise
    // reach the tests that run next.
    SetNomOrdinateurProvider(nullptr);
    qputenv("XDG_DATA_HOME", ancienXdg);
}

TEST_F(Espace_, AForcedCopyThatCannotBeWrittenKeepsTheTab)
{
    const QString maison = dir.path() + QStringLiteral("/maison");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    // A file where the per-user folder must be made.
    Ecrit(maison + QStringLiteral("/Melvado"), QByteArray("x"));
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    TOBox &a = Ouvert(QStringLiteral("A"));
    DonneesEnLectureSeule = true;
    e.SetFinForcee(true);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    // Even a forced end must not free a box whose copy failed, since the memory then holds the
    // sole version of the changes.
    EXPECT_FALSE(e.Ferme(a));
    EXPECT_TRUE(e.Ouverte(&a));
    EXPECT_TRUE(a.Modified());
    EXPECT_EQ(QStringLiteral("La copie de \"A\" n'a pas pu être écrite :\rson onglet reste ouvert avec ses modifications."),
              TestBoxes::Shown().back().texte);
    qputenv("XDG_DATA_HOME", ancienXdg);
}

TEST_F(Espace_, TheGuardGivesTheCurrentBoxBackWhateverHappens)
{
    TOBox &a = Ouvert(QStringLiteral("A"));
    TOBox &b = Ouvert(QStringLiteral("B"));
    e.Active(&a);
    TFigure *h = a.NouvelleFigure();
    a.Ruches.PlaceEnOrdre(h);
    // The current hive is set after Active(&a), so that both belong to the same box when the guard
    // records them.
    TCourantPourTests::Ruche(h);
    try {
        TGardeCourant g(b);
        EXPECT_EQ(&b, RucherCourant);
        // The hive is cleared under the guard; finding h again below therefore proves that the
        // guard restores it, and not just the apiary.
        TCourantPourTests::Ruche(nullptr);
        // Unwinding destroys g before the catch body is entered, so the restoring is done by its
        // destructor.
        throw std::runtime_error("x");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(&a, RucherCourant);
    EXPECT_EQ(h, RucheCourante);
    {
        // Here the box to give back is freed while the guard is alive. The guard must then leave
        // null, neither a dangling pointer to A nor the box B it had made current.
        TGardeCourant g(b);
        e.Libere(a);
    }
    EXPECT_EQ(nullptr, RucherCourant);
    EXPECT_EQ(nullptr, RucheCourante);
}

TEST_F(Espace_, OpeningGivesEachKindItsCaptionAndFindingIgnoresCaseAndBlanks)
{
    struct Cas {
        QString nom;
        std::uint16_t annee;
        QString caption;
        TSorte sorte;
    };
    // A year other than 0 gives TSorte::Annee and is added to a plain name, as in "Le Bois 2024".
    // A name that already states its period keeps its caption, with no 2026 added.
    const Cas cas[] = {
        {QStringLiteral("Le Bois"), 0, QStringLiteral("Le Bois"), TSorte::Saison},
        {QStringLiteral("Le Bois"), 2024, QStringLiteral("Le Bois 2024"), TSorte::Annee},
        {QStringLiteral("Atelier"), 0, QStringLiteral("Atelier"), TSorte::Saison}, // the workshop is asked for by kind
        {QStringLiteral("\"Pré\" du 1-3 au 31-12"), 2026, QStringLiteral("\"Pré\" du 1-3 au 31-12"), TSorte::Annee},
    };
    // The boxes pile up, so Trouve has to tell "Le Bois" from "Le Bois 2024" while both are open.
    // It is asked for "  LE BOIS 2024 ", for example.
    for (const Cas &c : cas) {
        TOBox &box = e.Ouvre(c.nom, c.annee);
        EXPECT_EQ(c.caption, e.Caption(&box)) << c.caption.toStdString();
        EXPECT_EQ(c.sorte, box.rrSorte) << c.caption.toStdString();
        EXPECT_EQ(&box, RucherCourant);
        EXPECT_EQ(&box, e.Trouve(QStringLiteral("  ") + c.caption.toUpper() + u' '));
    }
    // The start of a caption is not a match.
    EXPECT_EQ(nullptr, e.Trouve(QStringLiteral("Le")));
}

TEST_F(Espace_, RestoringAnOldCompositionKeepsEachOverwrittenVersionUnderItsOwnName)
{
    TOBox actuel;
    actuel.Nom = QStringLiteral("A");
    actuel.DCreation = 1;
    const QString f = Ecrit(actuel, QStringLiteral("A"));
    const QByteArray premiere = Lit(f);
    const QString dossier = CheminRucher(QStringLiteral("A"));
    const QString garde1 = dossier + QStringLiteral("Actuel écrasé le 15-06-2026.bak");
    const QString garde2 = dossier + QStringLiteral("Actuel écrasé le 15-06-2026 2.bak");
    // Pass 1 overwrites creation 1 with 101 and keeps 1 in garde1. Pass 2 overwrites 101 with 102
    // and keeps 101 in garde2, since the first name is taken.
    for (const int fois : {1, 2}) {
        TOBox &ancienne = e.Ouvre(QStringLiteral("\"A\" du 1-3 au 31-12"), 2025);
        // The box was opened under its caption; the save needs the apiary's own name to reach the
        // folder of A.
        ancienne.Nom = QStringLiteral("A");
        ancienne.DCreation = std::uint16_t(100 + fois);
        MarqueModifiee(ancienne);
        // Taken just before the save, as each pass overwrites a different content.
        const QByteArray ecrasee = Lit(f);
        TestBoxes::Answer(mrOui); // restore
        TestBoxes::Answer(mrOk);  // where the overwritten one is
        EXPECT_EQ(TSauvegarde::Ecrite, e.Enregistrer(ancienne));
        const QString garde = fois == 1 ? garde1 : garde2;
        EXPECT_EQ(ecrasee, Lit(garde)) << fois;
        EXPECT_EQ(QStringLiteral("Le fichier\r\"") + garde + QStringLiteral("\"\rcontient la composition écrasée"),
                  TestBoxes::Shown().back().texte);
        e.Libere(ancienne);
    }
    // The second restore of the day left the first kept version alone.
    EXPECT_EQ(premiere, Lit(garde1));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(f));
    EXPECT_EQ(102, relu.DCreation);
}

TEST_F(Espace_, ARestoreWhoseOverwrittenVersionCannotBeKeptWritesNothing)
{
    const QString f = EcritVide(QStringLiteral("A"));
    const QString dossier = CheminRucher(QStringLiteral("A"));
    TOBox &ancienne = e.Ouvre(QStringLiteral("\"A\" du 1-3 au 31-12"), 2025);
    ancienne.Nom = QStringLiteral("A");
    MarqueModifiee(ancienne);
    // What stands as "Actuel" cannot be copied aside.
    QFile::remove(f);
    QDir().mkpath(f + QStringLiteral("/x"));
    TestBoxes::Answer(mrOui); // restore
    TestBoxes::Answer(mrNon); // the write error: no help page
    EXPECT_EQ(TSauvegarde::Echouee, e.Enregistrer(ancienne));
    EXPECT_TRUE(ancienne.Modified());
    // Two boxes, the restore question and the write error: nothing may announce a kept composition
    // that does not exist.
    EXPECT_EQ(2u, TestBoxes::Shown().size());
    for (const TestBoxes::Box &b : TestBoxes::Shown())
        EXPECT_FALSE(b.texte.contains(QStringLiteral("composition écrasée"))) << b.texte.toStdString();
    EXPECT_TRUE(QFileInfo(f + QStringLiteral("/x")).isDir());
    // The failed attempt leaves no .bak file behind either.
    EXPECT_TRUE(QDir(dossier).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty());
}

TEST_F(Espace_, TheFirstSaveOfTheWorkshopMakesItsFolder)
{
    ASSERT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Atelier")));
    // The kind is passed explicitly, and it sends the save to "Contenu" in the workshop's folder,
    // not to an "Actuel".
    TOBox &atelier = e.Ouvre(QStringLiteral("Atelier"), 0, TSorte::Atelier);
    MarqueModifiee(atelier);
    EXPECT_EQ(TSauvegarde::Ecrite, e.Enregistrer(atelier));
    EXPECT_TRUE(QFileInfo(DossierDonnees + QStringLiteral("Atelier/Contenu")).isFile());
    EXPECT_FALSE(atelier.Modified());
}

// A season apiary that happens to be called "Atelier" (a folder made by hand or by an older
// version) is an apiary: its save goes to its own folder, never over the workshop.
TEST_F(Espace_, ATabsKindComesFromItsOpenerNeverFromItsName)
{
    // Ouvert passes no kind, so year 0 alone decides and the box is a season apiary despite its
    // name.
    TOBox &rucher = Ouvert(QStringLiteral("Atelier"));
    EXPECT_EQ(TSorte::Saison, rucher.rrSorte);
    EXPECT_EQ(TSauvegarde::Ecrite, e.Enregistrer(rucher));
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Atelier/Contenu")));
    EXPECT_FALSE(rucher.Modified());
}

TEST_F(Espace_, HiveColoursComeFromTheOpenBoxesThisSeasonFirst)
{
    struct Ruche {
        const char *nom;
        std::uint32_t couleur;
    };
    auto remplit = [](TOBox &box, std::initializer_list<Ruche> ruches) {
        for (const Ruche &r : ruches) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(r.nom);
            f->ColRuche = r.couleur;
            box.Ruches.PlaceEnOrdre(f);
        }
    };
    // The 2024 box is opened first, so the order of opening cannot explain why A1 later takes the
    // colour of this season's box. Z9, which only the old box holds, still gets its colour.
    TOBox &ancienne = e.Ouvre(QStringLiteral("A"), 2024);
    remplit(ancienne, {{"A1", 0x0000FF}, {"Z9", 0x00FF00}});
    TOBox &a = e.Ouvre(QStringLiteral("A"), 0);
    remplit(a, {{"A1", 0xFF0000}, {"A2", 0x123456}});
    e.ActualiseCouleurs();
    EXPECT_EQ(BgrToColor(0xFF0000), CouleurDeRuche(QStringLiteral("A1")));
    EXPECT_EQ(BgrToColor(0x123456), CouleurDeRuche(QStringLiteral("A2")));
    EXPECT_EQ(BgrToColor(0x00FF00), CouleurDeRuche(QStringLiteral("Z9")));
    // Hive names are matched with their case, unlike the captions given to Trouve.
    EXPECT_EQ(std::nullopt, CouleurDeRuche(QStringLiteral("a1")));
    // Freeing the box refreshes the colours without another ActualiseCouleurs: A1 falls back to
    // the 2024 colour and A2 has none left.
    e.Libere(a);
    EXPECT_EQ(BgrToColor(0x0000FF), CouleurDeRuche(QStringLiteral("A1")));
    EXPECT_EQ(std::nullopt, CouleurDeRuche(QStringLiteral("A2")));
}
