// The main window's photos, background slideshow, hive search and upkeep commands.
#include "TestFichiers.h"
#include "TestCourant.h"
#include "MainFixture.h"
#include "uArbreExploit.h"
#include "uEntretien.h"

#include "FakeNetState.h"
#include "FakeProcessLauncher.h"
#include "FakeTrash.h"
#include "HttpTestServer.h"
#include "ImagesPanel.h"
#include "PageExtControl.h"
#include "uChoixFichiers.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uFondsEcran.h"
#include "uHistoForm.h"
#include "uIntro.h"
#include "uCommandes.h"
#include "uCorrige.h"
#include "uOBoxVue.h"
#include "uRecherche.h"
#include "uReineModele.h"
#include "uRuchesForm.h"
#include "uTacheFond.h"
#include "kwRichEdit.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <thread>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

namespace {

// Exercises the main window's photos, slideshow, searches, apiary deletion and reset against real
// files in a test data folder. The Services fixture writes apiaries to disk and opens them in
// tabs, while fakes stand in for the trash, the network state and the process launcher, and
// handlers answer prompts and file choices. Slideshow jobs are held in TachesGardees or run on a
// real thread, so the moment a picture arrives is under the test's control. Modal windows are
// driven by zero-delay timers queued before the command that opens them, since that command
// returns only when they close.
PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }

// Background jobs kept until the test runs them.
struct TachesGardees {
    std::vector<TacheFond::Job> jobs;
    // The launcher keeps a pointer to this object, so no job may be launched through it once the
    // object is gone.
    TachesGardees()
    {
        TacheFond::SetLanceur([this](TacheFond::Job j) { jobs.push_back(std::move(j)); });
    }
    // Runs every kept job, then delivers their results to the window.
    void execute()
    {
        // The list is taken out before the jobs run: a job that launches another would otherwise
        // grow the vector being walked. Such a job waits for the next execute. A moved-from vector
        // has no guaranteed content, hence the clear.
        auto j = std::move(jobs);
        jobs.clear();
        for (auto &f : j)
            f();
        // Results reach the window as posted events, and no event loop is running here to deliver
        // them.
        QCoreApplication::sendPostedEvents();
    }
};

// A picture of one colour survives JPEG compression almost unchanged, so a single pixel is enough
// to recognise it.
QImage Unie(QColor c, int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The slideshow step, reached directly.
class FenetreDiapo : public TmainForm {
public:
    using TmainForm::ChangeFond;
};

struct Services : MainFixture {
    // The fixture's form takes ownership. The reference stays valid because moving a unique_ptr
    // does not move the window it points to.
    FenetreDiapo &diapo()
    {
        auto f = std::make_unique<FenetreDiapo>();
        FenetreDiapo &ref = *f;
        form = std::move(f);
        return ref;
    }
    // Returns the hive already placed in the box, so a test can still fill in other fields before
    // the box is written.
    TFigure *ruche(TOBox &box, const QString &nom)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    // The closed apiary "Haut" with H1 and H2.
    void ecritHaut()
    {
        TOBox haut;
        haut.Nom = QStringLiteral("Haut");
        ruche(haut, QStringLiteral("H1"));
        ruche(haut, QStringLiteral("H2"));
        Ecrit(haut, QStringLiteral("Haut"));
    }
    // Opens apiary nom (written with hives noms) in a tab of the window.
    TmainForm &ouvre(const QString &nom, const QStringList &noms = {})
    {
        TOBox box;
        box.Nom = nom;
        for (const QString &n : noms)
            ruche(box, n);
        Ecrit(box, nom);
        TmainForm &m = Fenetre();
        // EXPECT and not ASSERT: the fatal form needs a function returning void.
        EXPECT_TRUE(Charge(Espace(), m, nom, QString(), 0, true));
        return m;
    }
};

TEST_F(Services, PhotosOfAHiveAreCopiedWithThumbnailsAndRemovedToTheTrash)
{
    QTemporaryDir sources;
    QStringList fichiers;
    for (const char *n : {"p1.jpg", "p2.jpg"}) {
        fichiers << sources.filePath(QString::fromLatin1(n));
        // 200 by 120 pixels, the size from which the thumbnail checked below is made.
        ASSERT_TRUE(Unie(Qt::red, 200, 120).save(fichiers.back(), "JPG"));
    }
    TmainForm &m = ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1")});
    TDemandeFichiers vu;
    QStringList reponse = fichiers;
    // Both locals are captured by reference: vu keeps the last request, and changing reponse later
    // changes the next answer.
    SetChoixFichiersHandler([&](const TDemandeFichiers &d) {
        vu = d;
        return reponse;
    });
    ASSERT_TRUE(m.pPhotos(*RucherCourant, QStringLiteral("Ajouter des photos"), QStringLiteral("A1"), J(2026, 6, 3)));
    EXPECT_EQ(QStringLiteral("Photos|*.jpg"), vu.Filtre);
    EXPECT_TRUE(vu.Multiple);
    const QString dossier = DossierDonnees + QStringLiteral("Photos/2026/Le Bois/");
    // The name is built from the hive, the day and month, and a counter from 0: A1 on 3 June gives
    // A001, 0306, then 0 and 1. A .bmp thumbnail stands beside each .jpg.
    EXPECT_EQ((QStringList{"A001.0306.0.bmp", "A001.0306.0.jpg", "A001.0306.1.bmp", "A001.0306.1.jpg"}),
              QDir(dossier).entryList(QDir::Files, QDir::Name));
    // A quarter of 200 by 120, so the proportions are kept.
    EXPECT_EQ(QSize(50, 30), QImage(dossier + QStringLiteral("A001.0306.1.bmp")).size());

    FakeTrash corbeille;
    reponse = {dossier + QStringLiteral("A001.0306.0.jpg")};
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(m.pPhotos(*RucherCourant, QStringLiteral("Retirer des photos"), QStringLiteral("A1"), J(2026, 6, 3)));
    // For a removal the filter offers only the pictures of this hive taken on this day, and the
    // dialog starts in their folder.
    EXPECT_EQ(QStringLiteral("Photos de \"A1\"|A001.0306*.jpg"), vu.Filtre);
    EXPECT_EQ(dossier, vu.Dossier);
    // Only the .jpg was chosen; its thumbnail follows it to the trash, so no orphan is left in the
    // folder.
    EXPECT_EQ((QStringList{dossier + "A001.0306.0.jpg", dossier + "A001.0306.0.bmp"}), corbeille.trashed);

    // Cancelled: nothing.
    reponse.clear();
    EXPECT_FALSE(m.pPhotos(*RucherCourant, QStringLiteral("Ajouter des photos"), QStringLiteral("A1"), 0));
}

TEST_F(Services, PhotosAreRefusedWhileTheDataAreReadOnly)
{
    TmainForm &m = ouvre(QStringLiteral("Le Bois"));
    // Counts the file dialogs, to show that the refusal comes before the user is asked to choose
    // anything.
    int demandes = 0;
    SetChoixFichiersHandler([&](const TDemandeFichiers &) {
        ++demandes;
        return QStringList();
    });
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(m.pPhotos(*RucherCourant, QStringLiteral("Ajouter des photos"), QStringLiteral("RR"), 0));
    EXPECT_EQ(0, demandes);
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown().back().texte);
}

TEST_F(Services, OfflineTheSlideshowCyclesTheSixLocalPicturesWithoutHoldingTheWindow)
{
    QTemporaryDir prog;
    DossierProgramme = prog.path() + QLatin1Char('/');
    QDir().mkpath(DossierProgramme + QStringLiteral("Doc/Images"));
    const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    // Picture number i is filled with couleurs[i], so the colour displayed later tells which file
    // was loaded.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Unie(couleurs[i]).save(DossierProgramme + QStringLiteral("Doc/Images/%1.jpg").arg(i), "JPG"));
    FakeNetState hors(false);
    TachesGardees taches;
    FenetreDiapo &m = diapo();
    // Each step moves on before loading, so starting at 0 the first picture shown is number 1.
    m.idFond = 0;
    std::vector<int> vus;
    for (int k = 0; k < 7; ++k) {
        m.ChangeFond(false);
        // The window goes on while the picture loads; a step meanwhile does nothing.
        ASSERT_EQ(1u, taches.jobs.size());
        const int n = m.idFond;
        m.ChangeFond(false);
        // The picture of the first step has not arrived, so the second call must not advance the
        // number.
        EXPECT_EQ(n, m.idFond);
        taches.execute();
        vus.push_back(n);
        const QRgb p = m.jpgFond.pixel(20, 15);
        // JPEG is lossy: the differences of the three channels are added and a total below 40 is
        // accepted. The colours used are much further apart than that, at least 255 between any
        // two.
        EXPECT_LT(std::abs(qRed(p) - couleurs[n].red()) + std::abs(qGreen(p) - couleurs[n].green())
                      + std::abs(qBlue(p) - couleurs[n].blue()),
                  40)
            << n;
        EXPECT_FALSE(m.Classeur->Picture().isNull());
    }
    // Seven steps show the wrap: 5 is followed by 0, then 1 again.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 0, 1}), vus);
}

// The six backgrounds the build paints into the program folder are the ones the slideshow
// finds there offline: each a picture of its own, none asked of the web.
TEST_F(Services, TheProgramFolderHoldsTheSixBackgroundsTheSlideshowShows)
{
    const QString avant = DossierProgramme;
    DossierProgramme = QStringLiteral(MELVADO_PROGRAMME);
    std::vector<std::pair<QString, int>> demandes;
    // Logs any request to the web and fails it. The list must still be empty at the end, which
    // shows that the pictures came from the folder.
    const RecuperationFond recuperation = SetRecuperationFond([&](const QString &url, int delaiMs, QImage &) {
        demandes.emplace_back(url, delaiMs);
        return false;
    });
    FakeNetState hors(false);
    TachesGardees taches;
    FenetreDiapo &m = diapo();
    // Starting at 5 makes the first step wrap to 0, so the loop counter n matches idFond at each
    // turn.
    m.idFond = 5;
    std::vector<QImage> vues;
    for (int n = 0; n < 6; ++n) {
        m.ChangeFond(false);
        taches.execute();
        ASSERT_EQ(n, m.idFond);
        ASSERT_FALSE(m.jpgFond.isNull()) << n;
        EXPECT_GE(m.jpgFond.width(), 400) << n;
        EXPECT_FALSE(m.Classeur->Picture().isNull()) << n;
        // Compared with all the earlier pictures, not just the last one, so a repeat further back
        // is caught as well.
        for (const QImage &autre : vues)
            EXPECT_NE(autre, m.jpgFond) << n;
        vues.push_back(m.jpgFond);
    }
    EXPECT_TRUE(demandes.empty());
    // The fetch function and the program folder are global; both get their former values back for
    // the tests that follow.
    SetRecuperationFond(recuperation);
    DossierProgramme = avant;
}

TEST_F(Services, AWebPictureIsFetchedOnAWorkerThreadWhileTheWindowGoesOn)
{
    HttpTestServer serveur;
    QByteArray jpeg;
    // The encoder needs an open device, and as a buffer has no file name to take a format from,
    // "JPG" is given explicitly.
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    Unie(Qt::blue).save(&b, "JPG");
    serveur.serve(QStringLiteral("/images/Fonds/7.jpg"), 200, jpeg, QDateTime(), "image/jpeg");
    // The picture's address is built from SiteEditeur, so pointing it at the local server sends
    // the request there.
    SiteEditeur = serveur.url(QStringLiteral("/"));
    FakeNetState en(true);
    // A real worker thread: the server answers from this thread's events meanwhile.
    std::vector<std::thread> fils;
    TacheFond::SetLanceur([&fils](TacheFond::Job j) { fils.emplace_back(std::move(j)); });
    FenetreDiapo &m = diapo();
    m.idFond = 6;
    m.ChangeFond(false);
    // With a connection the number goes past the six local pictures: 6 is followed by 7. It
    // changes at once, before the picture has arrived.
    EXPECT_EQ(7, m.idFond);
    EXPECT_EQ(QStringLiteral(" Recherche Internet en cours... Patienter"), m.StatusBar->currentMessage());
    ASSERT_EQ(1u, fils.size());
    // Waiting this way keeps processing events, which both lets the server answer and delivers the
    // picture to the window. Joining the thread first would block the server that the thread is
    // waiting for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.jpgFond.isNull(); }, 5000));
    // A std::thread still joinable when destroyed ends the program, so the threads are joined
    // before the assertion below can leave the test.
    for (std::thread &t : fils)
        t.join();
    EXPECT_EQ(QStringList{QStringLiteral("GET /images/Fonds/7.jpg")}, serveur.requests);
    ASSERT_FALSE(m.jpgFond.isNull());
    EXPECT_GT(qBlue(m.jpgFond.pixel(5, 5)), 200);
    EXPECT_TRUE(m.StatusBar->currentMessage().isEmpty());
}

// The web picture is asked with its 8-second time-out; one that does not come in time leaves the
// picture shown, clears the waiting text and lets the next step ask again.
TEST_F(Services, AWebPictureThatTimesOutLeavesThePictureAndTheNextStepAsksAgain)
{
    FakeNetState en(true);
    TachesGardees taches;
    const QString site = SiteEditeur;
    SiteEditeur = QStringLiteral("https://fonds.exemple.invalid/");
    std::vector<std::pair<QString, int>> demandes;
    const RecuperationFond avant = SetRecuperationFond([&](const QString &url, int delaiMs, QImage &) {
        demandes.emplace_back(url, delaiMs);
        return false; // as when the time-out ends the request
    });
    FenetreDiapo &m = diapo();
    // A known picture is put in place first, so that the test can tell it is still there after the
    // failed fetch.
    m.jpgFond = Unie(Qt::green);
    m.idFond = 6;
    m.ChangeFond(false);
    EXPECT_EQ(QStringLiteral(" Recherche Internet en cours... Patienter"), m.StatusBar->currentMessage());
    taches.execute();
    const std::vector<std::pair<QString, int>> attendu = {{QStringLiteral("https://fonds.exemple.invalid/images/Fonds/7.jpg"), 8000}};
    EXPECT_EQ(attendu, demandes);
    EXPECT_TRUE(m.StatusBar->currentMessage().isEmpty());
    // Still green: the failed request has not replaced the picture.
    EXPECT_GT(qGreen(m.jpgFond.pixel(5, 5)), 200);
    m.ChangeFond(false);
    taches.execute();
    ASSERT_EQ(2u, demandes.size());
    // The number moved to 7 before the failure and is not taken back, so the next request is for
    // 8. It also shows that the first step no longer counts as under way.
    EXPECT_EQ(QStringLiteral("https://fonds.exemple.invalid/images/Fonds/8.jpg"), demandes[1].first);
    SetRecuperationFond(avant);
    SiteEditeur = site;
}

TEST_F(Services, AHiveOfAClosedApiaryIsFoundOpenedAndShown)
{
    // Written to disk only: Haut has no tab, so the search has to find H2 in an apiary that is not
    // open.
    ecritHaut();
    TmainForm &m = ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1")});
    QString reponse = QStringLiteral("H2");
    SetGetStrHandler([&](const TGetStrDemande &d) {
        EXPECT_EQ(QStringLiteral("Trouver rucher et ruche"), d.Capt);
        EXPECT_EQ(QStringLiteral("Indiquer le nom de la ruche recherchée"), d.Explic);
        return TGetStrReponse{true, reponse};
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Lexploitation1")));
    // The tab of Le Bois stays and Haut is opened beside it.
    ASSERT_EQ(2, m.NbOnglets());
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Haut"), RucherCourant->Nom);
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("H2"), RucheCourante->NomR);

    // The handler reads reponse by reference, so this changes what the next prompt returns.
    reponse = QStringLiteral("ZZ9");
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Lexploitation1")));
    EXPECT_EQ(QStringLiteral("Ruche \"ZZ9\" non trouvée dans l'exploitation.."), TestBoxes::Shown().back().texte);
    EXPECT_EQ(2, m.NbOnglets());
}

// "Chercher par numéro": the queen-number index names the hive, its apiary opens on it.
TEST_F(Services, AColonyIsFoundByItsQueensNumber)
{
    ecritHaut();
    ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1")});
    // The index is global, so it is emptied to hold only the two entries added next.
    IndexNumerosReines.clear();
    AjouteNumeroReine(IndexNumerosReines, 12, QStringLiteral("A1"), QStringLiteral("Le Bois"));
    // Only the index carries the number, as H2 was written without a queen. The search therefore
    // goes by the index entry, which names both the hive and its apiary.
    AjouteNumeroReine(IndexNumerosReines, 44, QStringLiteral("H2"), QStringLiteral("Haut"));
    QString reponse = QStringLiteral("44");
    SetGetStrHandler([&](const TGetStrDemande &d) {
        EXPECT_EQ(QStringLiteral("Trouver une colonie depuis le numéro de sa reine"), d.Capt);
        return TGetStrReponse{true, reponse};
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ChercherparN1")));
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("Haut"), RucherCourant->Nom);
    EXPECT_EQ(QStringLiteral("H2"), RucheCourante->NomR);

    // 4 is the beginning of 44: a search accepting partial numbers would wrongly find H2.
    reponse = QStringLiteral("4");
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ChercherparN1")));
    EXPECT_EQ(QStringLiteral("Aucune colonie n'héberge une reine numérotée 4"), TestBoxes::Shown().back().texte);
    // A search that finds nothing leaves the current hive as it was.
    EXPECT_EQ(QStringLiteral("H2"), RucheCourante->NomR);
}

// R1 in Alpha and in Beta, Beta's queen numbered 77: the search frames Beta's R1, never the
// namesake of the apiary listed first; a queen of the workshop is no colony's.
TEST_F(Services, AQueenNumberFramesTheHiveThatCarriesIt)
{
    for (const char *nom : {"Alpha", "Beta"}) {
        TOBox box;
        box.Nom = QString::fromLatin1(nom);
        TFigure *r1 = ruche(box, QStringLiteral("R1"));
        ruche(box, QStringLiteral("A2"));
        // Both apiaries have an R1, but only Beta's gets queen number 77, in Reine[2]. A search
        // that kept only the hive's name could stop at Alpha.
        if (box.Nom == QStringLiteral("Beta")) {
            r1->Reine[0] = DateToPacked(QDate(2025, 5, 10));
            r1->Reine[2] = 77;
            r1->Reine[3] = 1;
        }
        Ecrit(box, box.Nom);
    }
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Alpha"), QString(), 0, true));
    // Nothing is put into the index by hand in this test, so this job is run before the search.
    m.ExecuteJob(JobExploitTV);
    SetGetStrHandler([](const TGetStrDemande &) { return TGetStrReponse{true, QStringLiteral("77")}; });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ChercherparN1")));
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Beta"), RucherCourant->Nom);
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("R1"), RucheCourante->NomR);
    EXPECT_EQ(77, RucheCourante->Reine[2]);

    // Typed for Alpha's R1, 77 is Beta's R1's number: the queen form says so.
    TOBox *alpha = Espace().Trouve(QStringLiteral("Alpha"));
    ASSERT_NE(nullptr, alpha);
    TSaisieReine saisie;
    saisie.etat = efAvecReine;
    saisie.numero = QStringLiteral("77");
    saisie.numeroTape = true;
    // The two hives share the name R1, so the apiary counts when deciding whether a number is used
    // elsewhere. For Alpha's R1 the holder of 77 is another hive; for Beta's R1 it is the hive
    // itself, which is no conflict.
    EXPECT_EQ(QStringLiteral("Le numéro 77 est aussi utilisé pour la reine de R1 (Beta)."),
              ValideReine(*alpha->Ruches.GetByName(QStringLiteral("R1")), saisie, IndexNumerosReines).statut);
    EXPECT_EQ(QStringLiteral("Le numéro 77 n'est pas utilisé ailleurs"),
              ValideReine(*RucheCourante, saisie, IndexNumerosReines).statut);
}

// "un rucher": the hive chooser picks one hive, the current one left out, in the apiary it shows.
TEST_F(Services, AHiveChosenInTheChoosersApiaryIsOpenedAndShown)
{
    ecritHaut();
    TmainForm &m = ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1"), QStringLiteral("A2")});
    // A1 is made current so that the chooser leaves it out, and A2 is the only hive offered at
    // first.
    TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("A1")));
    // The chooser has to exist before the command runs, because the timers below use it as their
    // context object.
    TRucheForm &choix = RucheForm();
    QStringList offerts;
    QString info;
    // Reads the list at the moment of the call: it changes when another apiary is chosen.
    auto noms = [&] {
        QStringList n;
        for (int i = 0; i < choix.Clb->count(); ++i)
            n << choix.Clb->item(i)->text();
        return n;
    };
    QTimer::singleShot(0, &choix, [&] {
        offerts = noms();
        info = choix.InfoLab->text();
        const int haut = choix.cboxRucher->findText(QStringLiteral("Haut"));
        // Changing the index from code does not emit activated, which Qt keeps for a choice made
        // by the user, so the signal is sent by hand.
        choix.cboxRucher->setCurrentIndex(haut);
        Q_EMIT choix.cboxRucher->activated(haut); // as the user's choice
        const auto items = choix.Clb->findItems(QStringLiteral("H2"), Qt::MatchExactly);
        // When H2 is not offered, Cancel closes the chooser; otherwise the command would never
        // return and the test would hang.
        if (items.size() != 1) {
            ADD_FAILURE() << "H2 is not offered in Haut";
            QTest::mouseClick(choix.bAnnul, Qt::LeftButton);
            return;
        }
        // No OK is clicked: when one hive is being sought, ticking it is enough to close the
        // chooser and let the command go on.
        items[0]->setCheckState(Qt::Checked);
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Unrucher1")));
    EXPECT_EQ(QStringList{QStringLiteral("A2")}, offerts);
    EXPECT_EQ(QStringLiteral("Choisir la ruche recherchée"), info);
    ASSERT_EQ(2, m.NbOnglets());
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Haut"), RucherCourant->Nom);
    ASSERT_NE(nullptr, RucheCourante);
    EXPECT_EQ(QStringLiteral("H2"), RucheCourante->NomR);

    // Cancelled: nothing opens.
    Charge(Espace(), m, QStringLiteral("Le Bois"), QString(), 0, true); // its tab again
    ASSERT_EQ(QStringLiteral("Le Bois"), RucherCourant->Nom);
    QTimer::singleShot(0, &choix, [&] { QTest::mouseClick(choix.bAnnul, Qt::LeftButton); });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Unrucher1")));
    // The cancelled chooser leaves Le Bois current, although Haut still has its tab from the first
    // part.
    EXPECT_EQ(QStringLiteral("Le Bois"), RucherCourant->Nom);
}

// "Voir la visite" on a result of a visit kept from last season opens that visit, not the same
// day of this season.
TEST_F(Services, ASearchResultOfLastSeasonOpensItsOwnVisit)
{
    TmainForm &m = ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1")});
    TFigure *a1 = RucherCourant->Ruches.GetByName(QStringLiteral("A1"));
    ASSERT_NE(nullptr, a1);
    // Two visits on the same day and month, a year apart. The word "ancienne" occurs only in that
    // of 2025.
    for (const auto &[d, texte] : {std::pair{J(2025, 5, 15), QStringLiteral("~ancienne reine")},
                                   std::pair{J(2026, 5, 15), QStringLiteral("~jeune reine")}}) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.SplitTexte(texte);
        a1->Visits.PlaceEnOrdre(v);
    }
    QString ligne;
    // The search window exists only while the command runs, so it is looked up and used from
    // inside its event loop.
    QTimer::singleShot(0, &m, [&] {
        auto *f = m.findChild<TChercheForm *>();
        ASSERT_NE(nullptr, f);
        f->edRuches->setText(QStringLiteral("A1"));
        f->edQuoi->setText(QStringLiteral("ancienne"));
        QTest::mouseClick(f->bChercher, Qt::LeftButton);
        ligne = f->FindMemo->document()->firstBlock().text();
        // Puts the cursor on the first result, the one that bVoir then opens.
        f->FindMemoClick(0);
        QTest::mouseClick(f->bVoir, Qt::LeftButton);
        // Ends the search window so that Execute can return; the history window opened by bVoir is
        // examined afterwards.
        f->reject();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Rechercher1")));
    // The result line shows 15/5 without a year, so its text alone could not tell the two visits
    // apart.
    EXPECT_EQ(QStringLiteral("  A1 15/5 ..ancienne reine.."), ligne);
    auto *h = m.findChild<THistoForm *>();
    ASSERT_NE(nullptr, h);
    EXPECT_EQ('f', h->Mode());
    // The year in the title shows which visit was opened; going by day and month alone could have
    // given that of 2026.
    EXPECT_TRUE(h->windowTitle().endsWith(QStringLiteral(" 15/5/2025"))) << h->windowTitle().toStdString();
    EXPECT_TRUE(h->VisitMemo->GetText().contains(QStringLiteral("ancienne reine"))) << h->VisitMemo->GetText().toStdString();
    EXPECT_FALSE(h->VisitMemo->GetText().contains(QStringLiteral("jeune reine")));
}

// The "+" of the search in visits and "Ruche(s) concernée(s)" of the date form build their list
// with the hive chooser; a cancelled chooser leaves the list alone.
TEST_F(Services, TheSearchAndTheDateFormsBuildTheirHiveListWithTheChooser)
{
    TmainForm &m = ouvre(QStringLiteral("Le Bois"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    TRucheForm &choix = RucheForm();
    // Inside the chooser: ticks names then OK, or cancels.
    auto choisit = [&choix](QStringList noms) {
        QTimer::singleShot(0, &choix, [&choix, noms] {
            for (const QString &n : noms)
                for (QListWidgetItem *it : choix.Clb->findItems(n, Qt::MatchExactly))
                    it->setCheckState(Qt::Checked);
            QTest::mouseClick(noms.isEmpty() ? choix.bAnnul : choix.bOk, Qt::LeftButton);
        });
    };
    QString liste, apresAnnule;
    bool actifRecherche = false, actifDate = false;
    // Two modal windows are nested here: the search runs inside the command, and the chooser
    // inside the click on bRuches.
    QTimer::singleShot(0, &m, [&] {
        auto *f = m.findChild<TChercheForm *>();
        ASSERT_NE(nullptr, f);
        actifRecherche = f->bRuches->isEnabled();
        choisit({QStringLiteral("A1"), QStringLiteral("A3")});
        QTest::mouseClick(f->bRuches, Qt::LeftButton);
        liste = f->edRuches->text();
        choisit({});
        QTest::mouseClick(f->bRuches, Qt::LeftButton);
        // Read after the cancelled chooser, to compare with the list built just before.
        apresAnnule = f->edRuches->text();
        f->reject();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Rechercher1")));
    EXPECT_TRUE(actifRecherche);
    EXPECT_EQ(QStringLiteral("A1,A3"), liste);
    EXPECT_EQ(QStringLiteral("A1,A3"), apresAnnule);

    // The same steps for the date form. liste still holds "A1,A3", so finding "A2" shows that it
    // was filled again.
    QTimer::singleShot(0, &m, [&] {
        auto *f = m.findChild<TCorrigeForm *>();
        ASSERT_NE(nullptr, f);
        actifDate = f->bRuches->isEnabled();
        choisit({QStringLiteral("A2")});
        QTest::mouseClick(f->bRuches, Qt::LeftButton);
        liste = f->rchLab->text();
        f->reject();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Modifierunedate1")));
    EXPECT_TRUE(actifDate);
    EXPECT_EQ(QStringLiteral("A2"), liste);
}

TEST_F(Services, DeletingAnApiaryClosesItsTabAndTrashesItsFolder)
{
    TmainForm &m = ouvre(QStringLiteral("Le Bois"));
    FakeTrash corbeille;
    // Answers the confirmation that SupprimeRucher shows before it touches the folder.
    TestBoxes::Answer(mrOui);
    SupprimeRucher(Espace(), m, QStringLiteral("Le Bois"));
    EXPECT_EQ(0, m.NbOnglets());
    const QString chemin = DossierDonnees + QStringLiteral("Ruchers/2026/Le Bois/");
    EXPECT_EQ(QStringLiteral("Voulez-vous vraiment placer le dossier\r") + chemin + QStringLiteral("\rdans la corbeille ?"),
              TestBoxes::Shown().back().texte);
    // The trash gets the path without its final separator, while the question shows it with one.
    EXPECT_EQ(QStringList{WithoutBackslash(chemin)}, corbeille.trashed);

    // A folder the trash refuses goes for good only after its own question.
    EcritVide(QStringLiteral("Haut"));
    // The fake trash now refuses. Two answers are queued, one for the usual question and one for
    // the permanent deletion asked after the refusal.
    corbeille.accept = false;
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    SupprimeRucher(Espace(), m, QStringLiteral("Haut"));
    EXPECT_TRUE(TestBoxes::Shown().back().texte.endsWith(QStringLiteral("dans la corbeille\r\rSuppression définitive ?")));
    // The folder is really gone from disk: this deletion does not go through the trash.
    EXPECT_FALSE(QFileInfo::exists(DossierDonnees + QStringLiteral("Ruchers/2026/Haut")));
}

TEST_F(Services, ResetStartsTheProgramAgainWithTheTokenAndEndsWithCodeOne)
{
    Fenetre();
    // Records the launches instead of starting a second copy of the program.
    FakeProcessLauncher lanceur;
    TestBoxes::Answer(mrOui);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ToutInitialiser1")));
    // Checked before started[0] is read below.
    ASSERT_EQ(1, lanceur.started.size());
    EXPECT_EQ(QStringList{QString::fromLatin1(JetonReinit)}, lanceur.started[0].args);
    // The fixture collects exit codes in codes: the program asks to end once, with code 1, after
    // starting its successor with the token as sole argument.
    EXPECT_EQ(std::vector<int>{1}, codes);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("===== Initialisation (suppression des données) de ")));
}

} // namespace
