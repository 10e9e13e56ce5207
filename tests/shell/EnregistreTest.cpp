// Saving, save all, undo and redo, save as and rename, archived compositions and dead colonies
// through the main window.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"
#include "uEnregistrement.h"

#include "FakeTrash.h"
#include "PageExtControl.h"
#include "ApiaryFileBuilder.h"
#include "TestDialogs.h"
#include "uCommandes.h"
#include "uDialogues.h"

#include <QtCore/QFile>
#include <QtWidgets/QMenu>

namespace {

// Drives saving, undo, renaming and archiving through the main window, then judges the result by
// the files on disk, the open tabs and the packed bytes of a box. A typical test writes an apiary,
// opens it in a tab, queues the answers, runs a command and rereads. Answers must be queued before
// the command that asks for them. RucherCourant is the state shared by all this: opening a tab
// changes it, so a test that needs an earlier box keeps its own reference or pointer.
PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

struct Enregistre : MainFixture {
    // A file that cannot be opened gives an empty array, the same as an empty file, so a caller
    // that needs the file to exist has to check for that.
    static QByteArray Lit(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hives noms (kind 'R') join box.
    static void ajoute(TOBox &box, const QStringList &noms)
    {
        for (const QString &n : noms) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = n;
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
        }
    }
    // The base composition of the archive tests, which then add R9 as a ninth hive to change it.
    static QStringList huit() { return {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"}; }
    // Opens apiary nom (written with hives noms and the creation date creation) in a tab.
    TOBox &ouvre(const QString &nom, const QStringList &noms = {}, PackedDate creation = 0)
    {
        // This local box only serves to write the file. The reference returned is to the box that
        // Charge built from it and made current, so the test starts from the state on disk.
        TOBox box;
        box.Nom = nom;
        // With 0 the file carries no creation date, which the test on missing dates relies on.
        box.DCreation = creation;
        ajoute(box, noms);
        Ecrit(box, nom);
        EXPECT_TRUE(Charge(Espace(), Fenetre(), nom, QString(), 0, true));
        return *RucherCourant;
    }
    // Packed bytes serve as a picture of the whole box: two equal packings mean equal in
    // everything Pack writes, without comparing field by field.
    static QByteArray Paquet(const TOBox &box)
    {
        QByteArray ms;
        box.Pack(ms);
        return ms;
    }
};

} // namespace

TEST_F(Enregistre, ANewApiaryIsWrittenAsItRereadsAndLastSeasonsFileIsArchivedOnce)
{
    // Puts a file of the 2025 season in place, without which there would be nothing to archive.
    EcritVide(QStringLiteral("Haut"), QStringLiteral("Actuel"), QStringLiteral("2025"));
    TmainForm &m = Fenetre();
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    TestBoxes::Answer(mrNon); // do not take last season's plan
    TestDialogs::AnswerGetDate(J(2026, 6, 1));
    TestBoxes::Answer(mrOk); // last season archived
    ASSERT_TRUE(NewRR(Espace(), m));
    const QString actuel = CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel");
    const QByteArray octets = Lit(actuel);
    ASSERT_FALSE(octets.isEmpty());
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(actuel));
    // A round trip: packing the reread box must give the very bytes of the file, so reading
    // neither loses nor alters anything.
    EXPECT_EQ(octets, Paquet(relu));
    EXPECT_EQ(J(2026, 6, 1), relu.DepuisLe);
    const QString archive = DossierDonnees + QStringLiteral("Ruchers/2025/Haut/du 1-1 au 31-12"); // its file holds no start date: the season's
    EXPECT_TRUE(QFileInfo::exists(archive));
    // The old file must be gone from its first place, so the archive is a move and not a copy.
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Ruchers/2025/Haut/Actuel")));
    EXPECT_EQ(QStringLiteral("L'Ancien rucher \"Haut\" de 2025 est archivé sous:\r\"") + archive + u'"',
              TestBoxes::Shown().back().texte);
    // The second save finds nothing left to archive and says nothing.
    const size_t boites = TestBoxes::Shown().size();
    // Marked so that the save has something to write; its silence then comes from the missing
    // archive and not from an idle save.
    MarqueModifiee(*RucherCourant);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bSauve")));
    EXPECT_EQ(boites, TestBoxes::Shown().size());
    EXPECT_FALSE(RucherCourant->Modified());
}

TEST_F(Enregistre, SaveAllCountsAndNamesOnlyTheApiariesWritten)
{
    TmainForm &m = Fenetre();
    for (const char *n : {"A", "B", "C"})
        ouvre(QLatin1String(n));
    // The three boxes were just loaded and none is modified, so nothing may be written or named.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SauvegarderLesRuchers1")));
    EXPECT_EQ(QStringLiteral(" Aucune modification, aucun rucher sauvegardé"), m.OldStatus);

    for (TOBox *b : Espace().Boxes())
        MarqueModifiee(*b);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SauvegarderLesRuchers1")));
    EXPECT_EQ(QStringLiteral(" 3 ruchers sauvegardés: \"A\", \"B\", \"C\""), m.OldStatus);

    // B cannot be written: a folder stands where its file goes.
    for (TOBox *b : Espace().Boxes())
        MarqueModifiee(*b);
    const QString f = CheminRucher(QStringLiteral("B")) + QStringLiteral("Actuel");
    // The file goes first, because mkpath cannot make a folder where a file of that name stands.
    QFile::remove(f);
    QDir().mkpath(f + QStringLiteral("/dossier"));
    TestBoxes::Answer(mrNon); // the write failure's help page
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("SauvegarderLesRuchers1")));
    EXPECT_EQ(QStringLiteral(" 2 ruchers sauvegardés: \"A\", \"C\" - non sauvegardé: \"B\""), m.OldStatus);
    // A failed write must leave the mark, or the next save all would pass over B and its changes
    // would be lost.
    EXPECT_TRUE(Espace().Trouve(QStringLiteral("B"))->Modified());
}

TEST_F(Enregistre, ThreeUndosGiveTheFirstPackingBackAndAFourthHasNothingToUndo)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TmainForm &m = Fenetre();
    const QByteArray origine = Paquet(box);
    // etats[i] is the packing after i edits: 0 as opened, 1 with R1 moved to 300, 2 with R2
    // coloured, 3 with R1 freed.
    std::vector<QByteArray> etats{origine};
    // Called before each edit, since the undo step has to hold the state to return to; taken
    // afterwards it would give the edited state back.
    box.Annulable();
    box.Ruches.GetByName(QStringLiteral("R1"))->Left = 300;
    MarqueModifiee(box);
    etats.push_back(Paquet(box));
    box.Annulable();
    box.Ruches.GetByName(QStringLiteral("R2"))->ColRuche = 0x0000FF;
    etats.push_back(Paquet(box));
    box.Annulable();
    box.LibereFigure(box.Ruches.GetByName(QStringLiteral("R1")));
    etats.push_back(Paquet(box));
    // The edits above went straight to the box, so the buttons have to be brought up to date
    // before their state is read.
    m.SuitEtat(); // edited behind the door's back
    EXPECT_FALSE(m.bRedo->isEnabled());
    // The box stands at etats[3], so the three undos must give etats[2], then etats[1], then
    // etats[0].
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(m.bUndo->isEnabled()) << i;
        m.bUndo->trigger();
        EXPECT_EQ(etats[size_t(i)], Paquet(box)) << i;
        // Refreshes the window between two undos, so the next turn reads the button as it now
        // stands.
        m.Actualiser();
    }
    EXPECT_EQ(origine, Paquet(box));
    EXPECT_FALSE(box.Modified()); // as it stands in its file
    // The button has nothing left to undo; the command says so when it is run anyway.
    EXPECT_FALSE(m.bUndo->isEnabled());
    TestBoxes::Answer(mrOk);
    // Called directly, because a disabled QAction ignores trigger() and the message would never
    // show.
    Defaire(Espace(), *RucherCourant);
    EXPECT_EQ(QStringLiteral("Rien à défaire.."), TestBoxes::Shown().back().texte);
    // Redo brings the first edit back.
    ASSERT_TRUE(m.bRedo->isEnabled());
    m.bRedo->trigger();
    // One redo goes forward one step only, to etats[1] with R1 at 300, and the box differs from
    // its file again.
    EXPECT_EQ(etats[1], Paquet(box));
    EXPECT_TRUE(box.Modified());
}

TEST_F(Enregistre, TheDeadColoniesTabOfARenamedApiaryWritesIntoTheMovedFolder)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TmainForm &m = Fenetre();
    // The command run next works on the current hive, so R1 has to be made current first.
    TCourantPourTests::Ruche(box.Ruches.GetByName(QStringLiteral("R1")));
    TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Dtruire1")));
    OuvreColoniesMortes(Espace(), m, *RucherCourant, 0);
    // Kept in a pointer, since opening the archive below makes another box current.
    TOBox *mortes = RucherCourant;
    ASSERT_EQ(TSorte::Mortes, mortes->rrSorte);
    // An archived composition of this season open in its own tab follows the rename too.
    TOBox archive;
    archive.Nom = QStringLiteral("Bois");
    Ecrit(archive, QStringLiteral("Bois"), QStringLiteral("du 1-2 au 3-4"));
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Bois"), QStringLiteral("du 1-2 au 3-4"), std::uint16_t(CurrentYear()), true));
    TOBox *ancienne = RucherCourant;
    ASSERT_EQ(TSorte::Annee, ancienne->rrSorte);
    ASSERT_EQ(QStringLiteral("\"Bois\" du 1-2 au 3-4"), Espace().Caption(ancienne));
    // The archive's tab was opened last; Bois has to be in front again for the rename to apply to
    // it.
    m.MontreBox(box);
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Renommer1")));
    ASSERT_EQ(QStringLiteral("Haut"), box.Nom);
    EXPECT_EQ(QStringLiteral("Haut"), mortes->DirNam);
    EXPECT_EQ(QStringLiteral("Haut"), ancienne->Nom);
    EXPECT_EQ(QStringLiteral("Haut"), ancienne->DirNam);
    EXPECT_EQ(QStringLiteral("\"Haut\" du 1-2 au 3-4"), Espace().Caption(ancienne));
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("du 1-2 au 3-4")));
    // Marked to give the save something to write, which shows where this tab now puts its file.
    MarqueModifiee(*mortes);
    ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(*mortes));
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Mortes")));
    // Had the dead colonies' tab kept its old path, saving it would have brought the Bois folder
    // back.
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois"))));
}

TEST_F(Enregistre, AnArchiveOfAnOlderFileVersionOpensUnmodified)
{
    ouvre(QStringLiteral("Bois"));
    ApiaryFile::Ruche r;
    r.nom = QStringLiteral("R1");
    r.visites = ApiaryFile::VisitesActuelles({});
    ApiaryFile::Rucher a;
    a.nom = QStringLiteral("Bois");
    // The hive record and the file around it are both built with 16; keep the two equal if it
    // changes.
    a.ruches = {ApiaryFile::Record(r, 16)};
    Ecrit(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("du 1-2 au 3-4"), ApiaryFile::Fichier(a, 16));
    ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QStringLiteral("du 1-2 au 3-4"), std::uint16_t(CurrentYear()), true));
    ASSERT_EQ(TSorte::Annee, RucherCourant->rrSorte);
    ASSERT_NE(nullptr, RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
    // Were reading an older version to mark the box, merely looking at an archive would have save
    // all rewrite it.
    EXPECT_FALSE(RucherCourant->Modified());
}

TEST_F(Enregistre, RenamingChangesTheCaptionOnlyOnceTheFolderMoved)
{
    TOBox &box = ouvre(QStringLiteral("Bois"));
    TmainForm &m = Fenetre();
    // Refused: a folder of the new name holds other files.
    Ecrit(CheminRucher(QStringLiteral("Pre")) + QStringLiteral("notes.txt"), QByteArray("x"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("Pre"));
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Renommer1")));
    // Only the start of the message is compared, so the details after the first line are left
    // free.
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Impossible de renommer le dossier\r")));
    EXPECT_EQ(QStringLiteral("Bois"), box.Nom);
    // Bois is the only tab open, hence index 0.
    EXPECT_EQ(QStringLiteral("Bois"), m.CaptionOnglet(0));
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));

    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Renommer1")));
    EXPECT_EQ(QStringLiteral("Haut"), box.Nom);
    EXPECT_EQ(QStringLiteral("Haut"), m.CaptionOnglet(0));
    // A completed rename leaves the box modified, although its file has already moved with the
    // folder.
    EXPECT_TRUE(box.Modified());
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel")));
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois"))));
}

TEST_F(Enregistre, NoTwoTabsEverWriteOneFile)
{
    // Opened first and left alone: its file is the one that none of the three commands may touch.
    ouvre(QStringLiteral("Haut"));
    TOBox &bois = ouvre(QStringLiteral("Bois"));
    TmainForm &m = Fenetre();
    struct Cas {
        const char *nom;
        std::function<void()> action;
    } cas[] = {
        {"EnregistrerSous", [] { Commandes::Execute(QStringLiteral("Enregistrersous1")); }},
        {"Renommer", [] { Commandes::Execute(QStringLiteral("Renommer1")); }},
        {"Nouveau", [&m] { NewRR(Espace(), m); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre().MontreBox(bois);
        // Read again for each case, so a case is compared with the file as it stood just before
        // its own command.
        const QByteArray avant = Lit(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel"));
        // Typed in lower case while the tab is "Haut": the match must ignore case, since both
        // names are one folder on a file system that does.
        TestDialogs::AnswerGetStr(true, QStringLiteral("haut"));
        TestBoxes::Answer(mrOk);
        c.action();
        EXPECT_TRUE(TestBoxes::Shown().back().texte.contains(QStringLiteral("ouvert dans l'onglet \"Haut\"")));
        EXPECT_EQ(QStringLiteral("Bois"), bois.Nom);
        // Still two tabs, so the refused new apiary leaves no empty one behind.
        EXPECT_EQ(2, Espace().Nombre());
        EXPECT_EQ(avant, Lit(CheminRucher(QStringLiteral("Haut")) + QStringLiteral("Actuel")));
    }
}

TEST_F(Enregistre, TheCompositionMenusListSeasonsWithArchivesAndTheDeadColoniesMenuSeasonsWithTheirFile)
{
    TmainForm &m = Fenetre();
    const QString r2025 = DossierDonnees + QStringLiteral("Ruchers/2025/Bois/");
    const QString r2026 = CheminRucher(QStringLiteral("Bois"));
    Ecrit(r2025 + QStringLiteral("-le 3-4-2025"), QByteArray("x"));
    Ecrit(r2025 + QStringLiteral("Mortes"), QByteArray("x"));
    // Written before the "-le" file on purpose or not, this one is listed after it: the order does
    // not follow the writing.
    Ecrit(r2026 + QStringLiteral("du 1-2 au 3-4"), QByteArray("x"));
    Ecrit(r2026 + QStringLiteral("-le 5-5-2026"), QByteArray("x"));
    Ecrit(r2026 + QStringLiteral("du 1-1 au 3-3.txt"), QByteArray("x"));
    ouvre(QStringLiteral("Bois"));
    QMenu compositions, mortes;
    // The second argument picks the list: 0 for compositions, 2 for dead colonies, 1 for the
    // entries that erase.
    ASSERT_TRUE(m.OldMenus(&compositions, 0));
    ASSERT_EQ(1, compositions.actions().size());
    QMenu *saison = compositions.actions()[0]->menu();
    ASSERT_NE(nullptr, saison);
    EXPECT_EQ(QStringLiteral("2026"), saison->title());
    QStringList items;
    for (QAction *a : saison->actions())
        items << a->text();
    // "-le" comes before "du", as '-' sorts before 'd', and the .txt file is left out although its
    // name starts like an archive's.
    EXPECT_EQ((QStringList{"-le 5-5-2026", "du 1-2 au 3-4"}), items);

    ASSERT_TRUE(m.OldMenus(&mortes, 2));
    ASSERT_EQ(1, mortes.actions().size());
    // Only the 2025 folder was given a "Mortes" file, so the menu holds that season alone.
    EXPECT_EQ(QStringLiteral("En 2025"), mortes.actions()[0]->text());

    // Erasing one sends it to the trash after the question.
    // (The window's own list: an item runs while its list offers something.)
    FakeTrash corbeille;
    QMenu *effacer = m.Menu(QStringLiteral("Anciennesstructures1"));
    ASSERT_TRUE(m.OldMenus(effacer, 1));
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOk);
    // First season, second entry: by the order checked above this is "du 1-2 au 3-4", the path
    // expected in the trash.
    effacer->actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(QStringList{r2026 + QStringLiteral("du 1-2 au 3-4")}, corbeille.trashed);
}

TEST_F(Enregistre, TheKindOfATabIsItsBoxsNeverItsCaption)
{
    TOBox lieu;
    lieu.Nom = QStringLiteral("Bois");
    TFigure *f = lieu.NouvelleFigure();
    f->NomR = QStringLiteral("R7");
    lieu.Ruches.PlaceEnOrdre(f);
    Ecrit(lieu, QStringLiteral("Bois"), QStringLiteral("Mortes"));
    // A living apiary whose name starts like the dead colonies' file; a kind read from the caption
    // would take it for a dead colonies' tab.
    TOBox &eaux = ouvre(QStringLiteral("Mortes-Eaux"));
    ouvre(QStringLiteral("Bois"));
    TmainForm &m = Fenetre();
    OuvreColoniesMortes(Espace(), m, *RucherCourant, 0);
    ASSERT_EQ(3, Espace().Nombre());
    TOBox *mortes = RucherCourant;
    ASSERT_EQ(TSorte::Mortes, mortes->rrSorte);
    // Suppr forgets the current colony and writes the file at once.
    TCourantPourTests::Ruche(mortes->Ruches.GetByName(QStringLiteral("R7")));
    TestBoxes::Answer(mrOui);
    // Takes the current hive by reference, so one must be set beforehand. R7 was the only colony,
    // hence the count of 0 in the file reread below.
    MortesSuppr(Espace(), *RucherCourant, *RucheCourante);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));
    EXPECT_EQ(0, relu.Ruches.Count());
    EXPECT_FALSE(mortes->Modified());

    // One of the three tabs closes here, and it must not be that of "Mortes-Eaux". The pointer
    // mortes is not used after this call.
    ActMortes(Espace(), m, RucherCourant);
    EXPECT_EQ(2, Espace().Nombre());
    EXPECT_TRUE(Espace().Ouverte(&eaux));
    EXPECT_EQ(TSorte::Saison, eaux.rrSorte);
}

TEST_F(Enregistre, ANewApiaryOpenedBesideAnotherIsTheTabShownAndWorkedOn)
{
    ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    TmainForm &m = Fenetre();
    m.show();
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haie"));
    TestDialogs::AnswerGetDate(J(2026, 6, 1));
    ASSERT_TRUE(NewRR(Espace(), m));
    // The deferred jobs the window runs on its next ticks.
    m.Actualiser();
    // A second tick also runs what the first may have put off, so a late job that brings the other
    // tab back would be caught.
    m.Actualiser();
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Haie"), RucherCourant->Nom);
    // The active page and RucherCourant are checked separately: if they disagreed, the user would
    // see one apiary and edit another.
    EXPECT_EQ(QStringLiteral("Haie"), m.CaptionOnglet(m.Classeur->ActivePageIndex()));
}

TEST_F(Enregistre, ACreationDateLeftUnansweredStartsTheFirstCompositionOnTheCreationDay)
{
    TmainForm &m = Fenetre();
    const PackedDate avant = DateCourante;
    // Restores the global working date from its destructor, so it is put back even when a failed
    // ASSERT leaves the test early.
    struct Remet {
        PackedDate d;
        ~Remet() { DateCourante = d; }
    } remet{avant};
    DateCourante = J(2026, 6, 15); // the working date, today as at start-up
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haie"));
    // With the date question cancelled, the working date set above has to supply both the creation
    // day and the start of the composition.
    TestDialogs::CancelGetDate();
    ASSERT_TRUE(NewRR(Espace(), m));
    TOBox &box = *RucherCourant;
    EXPECT_EQ(J(2026, 6, 15), box.DCreation);
    EXPECT_EQ(J(2026, 6, 15), box.DepuisLe);
    // The composition changes: the old one is archived under a name made of real dates.
    ajoute(box, huit());
    // The eight hives do not yet count as a new composition, so the first save sets the base and
    // archives nothing under this heading; R9 and MarqueComposition then make the second save
    // archive it.
    ASSERT_FALSE(box.NewStruct());
    MarqueModifiee(box);
    m.Enregistrer1Click(*RucherCourant);
    ajoute(box, {QStringLiteral("R9")});
    MarqueComposition(box);
    MarqueModifiee(box);
    m.Enregistrer1Click(*RucherCourant);
    const QStringList noms = QDir(CheminRucher(QStringLiteral("Haie"))).entryList(QDir::Files, QDir::Name);
    // The composition starts and ends on 15 June, so its name gives a single day, "-le", and not a
    // span "du ... au ...".
    EXPECT_TRUE(noms.contains(QStringLiteral("-le 15-6-2026"))) << noms.join(u'|').toStdString();
    for (const QString &n : noms)
        EXPECT_FALSE(n.contains(u'?')) << n.toStdString();
}

// An apiary file written without its dates (by an older program or another tool): its changed
// composition is archived from the apiary's creation, else from the season's first day, never
// under a name made of no date.
TEST_F(Enregistre, AFileWithoutItsDatesArchivesItsCompositionUnderRealDates)
{
    // Gives both expected names their end, "15-6".
    DateCourante = J(2026, 6, 15);
    struct Cas {
        const char *rucher;
        PackedDate creation;
        const char *archive;
    } cas[] = {{"Bois", J(2026, 4, 2), "du 2-4 au 15-6"}, {"Haie", 0, "du 1-1 au 15-6"}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.rucher);
        const QString nom = QLatin1String(c.rucher);
        TOBox &box = ouvre(nom, huit(), c.creation);
        // The start of the composition must really be missing, otherwise the fallback would not be
        // tried: 2 April gives "du 2-4", and a creation date of 0 gives "du 1-1".
        ASSERT_EQ(0, box.DepuisLe);
        ajoute(box, {QStringLiteral("R9")});
        // Tells the save that the composition changed; adding R9 to the list is a plain edit of
        // the box.
        MarqueComposition(box);
        MarqueModifiee(box);
        Fenetre().Enregistrer1Click(box);
        // The whole list is compared, so a second archive would fail too; the filter leaves the
        // current file out.
        EXPECT_EQ(QStringList{QLatin1String(c.archive)},
                  QDir(CheminRucher(nom)).entryList({QStringLiteral("du *")}, QDir::Files));
    }
}

TEST_F(Enregistre, ASymbolStillUnnamedIsOfferedANameBeforeTheApiaryIsWritten)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    TmainForm &m = Fenetre();
    // Placed but never named: the hive list leaves it out, so the file would lose it.
    TFigure *f = box.NouvelleFigure();
    // "?" is the name of a symbol not yet named, and the list count below stays at 1 for R1 alone.
    f->NomR = QStringLiteral("?");
    f->cTyp = 'R';
    box.Ruches.PlaceEnOrdre(f);
    ASSERT_EQ(1, box.Ruches.Count());
    MarqueModifiee(box);
    // Has to exist before the save, because the naming form opens during it; the function given
    // here answers in the user's place.
    FormeRenommeVue forme([](TRenameForm &r) { FormeRenommeVue::Nomme(r, QStringLiteral("2")); });
    m.Enregistrer1Click(*RucherCourant);
    ASSERT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("Nommer cette nouvelle ruche(tte)"), forme.Titres[0]);
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
    // The answer typed was "2" and the hive is reread as "R2", so its kind 'R' has been put in
    // front.
    EXPECT_NE(nullptr, relu.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_EQ(2, relu.Ruches.Count());
}
