/*
 * Exercises the main window from start to quit on real files in the fixture's data folder: opening
 * an apiary by name or from the stored list, tab captions and colours, closing with its save
 * question, and the title, panels and save commands. Tests usually write apiary files, queue the
 * answers of the message boxes, act on the window, then read back the tabs, RucherCourant, the
 * boxes shown and the exit codes kept in codes. RucherCourant, Reglages and the folder paths are
 * shared state outside the window. Answers have to be queued before the call that asks, because
 * the boxes open inside it.
 */
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "PageExtControl.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uFichiersOutils.h"
#include "uCouleurs.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uDiversOutils.h"
#include "uIntro.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

namespace {

// Wording of the not-found message. The tests compare it in full, so the space before the line
// break counts.
QString Introuvable(const QString &nom)
{
    return QStringLiteral("Le rucher \"") + nom + QStringLiteral("\" \rn'a pas été trouvé dans l'exploitation...");
}

// Captions in index order; a single comparison then checks the number, the order and the text of
// the tabs.
QStringList Onglets(const TmainForm &m)
{
    QStringList l;
    for (int i = 0; i < m.NbOnglets(); ++i)
        l << m.CaptionOnglet(i);
    return l;
}

} // namespace

TEST_F(MainFixture, StartWithEmptyApiaryShowsOneGreenTab)
{
    const QString f = EcritVide(QStringLiteral("Le Bois"));
    EXPECT_EQ(290, QFileInfo(f).size());
    TmainForm &m = Fenetre();
    m.Param1 = QStringLiteral("Le Bois");
    ASSERT_TRUE(m.Go());
    EXPECT_EQ(QStringList{QStringLiteral("Le Bois")}, Onglets(m));
    const TTabColors &c = m.Classeur->Pages(0)->Colors();
    EXPECT_EQ(QColor(0, 0x80, 0), c.ActiveFill1());
    EXPECT_EQ(QColor(0, 0xFF, 0), c.ActiveFill2());
    EXPECT_EQ(QColor(0xC0, 0xC0, 0xC0), c.InActivefill1());
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), c.InActivefill2());
    EXPECT_EQ(m.BoxOnglet(0), RucherCourant);
    EXPECT_EQ(QStringLiteral("Le Bois"), RucherCourant->Nom);
    EXPECT_EQ(TSorte::Saison, RucherCourant->rrSorte);
    EXPECT_TRUE(m.MainTimer->isActive());
    // Go leaves the counter at 1 with the timer running; the timer tests count their ticks from
    // there.
    EXPECT_EQ(1, m.Tim);
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral("  - Le Bois")));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MainFixture, StartWithAPlanLoadsItsHives)
{
    TOBox box;
    box.Nom = QStringLiteral("Le Bois");
    for (const char *nom : {"A1", "A2", "B7"}) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QString::fromLatin1(nom);
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
    }
    Ecrit(box, QStringLiteral("Le Bois"));
    TmainForm &m = Fenetre();
    m.Param1 = QStringLiteral("Le Bois");
    ASSERT_TRUE(m.Go());
    ASSERT_EQ(1, m.NbOnglets());
    m.resize(900, 600);
    m.Actualiser(); // the resize hid the tabs until the next tick
    TOBoxVue *vue = TOBoxVue::VueDe(RucherCourant);
    ASSERT_NE(nullptr, vue);
    EXPECT_TRUE(vue->isVisible());
    for (const char *nom : {"A1", "A2", "B7"}) {
        TFigure *f = RucherCourant->Ruches.GetByName(QString::fromLatin1(nom));
        ASSERT_NE(nullptr, f) << nom;
        TFigureVue *fv = vue->VueFigure(f);
        ASSERT_NE(nullptr, fv) << nom;
        // Each hive needs both its data, found by name, and a figure in the view that is not
        // hidden.
        EXPECT_TRUE(fv->isVisibleTo(vue)) << nom;
    }
    EXPECT_EQ(3, RucherCourant->Ruches.Count());
}

TEST_F(MainFixture, UnknownNameShowsTheErrorAndNoTab)
{
    TmainForm &m = Fenetre();
    m.Param1 = QStringLiteral("Inconnu");
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(m.Go());
    EXPECT_EQ(0, m.NbOnglets());
    EXPECT_EQ(nullptr, RucherCourant);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(Introuvable(QStringLiteral("Inconnu")), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
}

TEST_F(MainFixture, NamesThatWouldLeaveTheDataFolderAreRefused)
{
    // The file exists one level up: the name must not reach it.
    EcritVide(QStringLiteral("Cible"));
    // From the year's folder the name ".." would lead to Ruchers/Actuel, and this planted file is
    // what it would find. It has the 290 bytes of an empty apiary, though filled with zeros.
    Ecrit(DossierDonnees + QStringLiteral("Ruchers/Actuel"), QByteArray(290, 0));
    // "../2026/Cible" would resolve to the apiary that exists, so a missing file cannot be what
    // refuses it: the name itself has to be checked. "a\b" covers the other separator.
    for (const QString &nom : {QStringLiteral(".."), QStringLiteral("../2026/Cible"), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(nom.toStdString());
        TmainForm m;
        m.Param1 = nom;
        TestBoxes::Answer(mrOk);
        ASSERT_TRUE(m.Go());
        EXPECT_EQ(0, m.NbOnglets());
        ASSERT_FALSE(TestBoxes::Shown().empty());
        // The boxes add up over the three names, so the last one belongs to the current pass.
        EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Le nom de rucher \"") + nom));
    }
}

// Every stored name that is not opened (gone, unusable as a name, its file a folder) is named
// in one message once the others are open.
TEST_F(MainFixture, ReopeningSkipsNoStoredNameAndNamesThemInOneMessage)
{
    EcritVide(QStringLiteral("B"));
    EcritVide(QStringLiteral("A"));
    // A folder stands where the apiary's file is expected, which gives the "est un dossier"
    // reason.
    QDir().mkpath(CheminRucher(QStringLiteral("Dossier")) + QStringLiteral("Actuel"));
    Reglages.recharger = true;
    // Six names separated by £: B and A open, Parti does not exist, ../A climbs out of the folder,
    // Dossier holds a folder and the fifth has a control character. QChar(1) is added apart
    // because in a literal the D after a hexadecimal escape would be read as part of it.
    Reglages.dernFich = QStringLiteral("B£Parti£../A£Dossier£C") + QChar(1) + QStringLiteral("D£A");
    TestBoxes::Answer(mrOk);
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_EQ((QStringList{QStringLiteral("B"), QStringLiteral("A")}), Onglets(m));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    // The reasons follow the order of the list, split by a blank line, and the control character
    // is shown as "?".
    EXPECT_EQ(Introuvable(QStringLiteral("Parti")) + QStringLiteral("\r\rLe nom de rucher \"../A\" n'est pas utilisable (élément \"..\").")
                  + QStringLiteral("\r\rLe rucher \"Dossier\" n'a pas pu être lu :\r\"")
                  + QDir::toNativeSeparators(CheminRucher(QStringLiteral("Dossier")) + QStringLiteral("Actuel"))
                  + QStringLiteral("\" est un dossier.\r\rLe nom de rucher \"C?D\" n'est pas utilisable (caractère de contrôle)."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(m.BoxOnglet(1), RucherCourant);
}

// Seven damaged apiaries in the reopen list: one box names each of them, with the names
// passed over, and the sound apiary opens.
TEST_F(MainFixture, DamagedApiariesOfTheReopenListAreNamedInOneBox)
{
    EcritVide(QStringLiteral("A"));
    QStringList liste{QStringLiteral("A")};
    QStringList attendu{Introuvable(QStringLiteral("Parti"))};
    for (int i = 1; i <= 7; ++i) {
        const QString nom = QStringLiteral("Abîmé%1").arg(i);
        const QString fichier = EcritVide(nom);
        QFile f(fichier);
        // Half of the 290 bytes is left, 145, so reading must stop short.
        ASSERT_TRUE(f.resize(f.size() / 2));
        liste << nom;
        attendu << QStringLiteral("Le rucher \"") + nom + QStringLiteral("\" n'a pas pu être lu :\rle fichier \"") + fichier
                       + QStringLiteral("\"\rest endommagé ou incomplet.");
    }
    // Parti goes in after A, giving A, Parti, Abîmé1 to Abîmé7, so the message expected for it
    // comes first.
    liste.insert(1, QStringLiteral("Parti"));
    Reglages.recharger = true;
    Reglages.dernFich = liste.join(QStringLiteral("£"));
    TestBoxes::Answer(mrOk);
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_EQ(QStringList{QStringLiteral("A")}, Onglets(m));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(attendu.join(QStringLiteral("\r\r")), TestBoxes::Shown()[0].texte);
}

// Folders of the data that are links: the whole "Ruchers" elsewhere, and an apiary folder that
// is one. The start lists and reopens their apiaries as any other.
TEST_F(MainFixture, ApiariesBehindLinksAreListedAndReopened)
{
    const QString ailleurs = dir.path() + QStringLiteral("/ailleurs/");
    QDir().mkpath(ailleurs);
    // The real folder has to go before a link can take its name.
    ASSERT_TRUE(QDir(DossierDonnees + QStringLiteral("Ruchers")).removeRecursively());
    QDir().mkpath(ailleurs + QStringLiteral("Ruchers/2026"));
    ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("Ruchers"), DossierDonnees + QStringLiteral("Ruchers")));
    EcritVide(QStringLiteral("Bas"));
    EcritVide(QStringLiteral("Colline"));
    // Colline is written through the first link, moved out, then reached by a link of its own: its
    // path crosses two links.
    ASSERT_TRUE(QFile::rename(CheminRucher(QStringLiteral("Colline")), ailleurs + QStringLiteral("Colline")));
    // CheminRucher ends with a separator, which a link's own name cannot have.
    ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("Colline"), WithoutBackslash(CheminRucher(QStringLiteral("Colline")))));
    Reglages.recharger = true;
    Reglages.dernFich = QStringLiteral("Bas£Colline");
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    EXPECT_EQ((QStringList{QStringLiteral("Bas"), QStringLiteral("Colline")}), Onglets(m));
    EXPECT_EQ((QStringList{QStringLiteral("Atelier"), QStringLiteral("Bas"), QStringLiteral("Colline")}), TrrList().sListe);
    // The text after << is evaluated only when the check fails, so Shown()[0] is not read on an
    // empty list.
    EXPECT_TRUE(TestBoxes::Shown().empty()) << TestBoxes::Shown()[0].texte.toStdString();
}

TEST_F(MainFixture, TabsOfEveryKindGetTheirCaptionKindAndColours)
{
    EcritVide(QStringLiteral("Haut"));
    EcritVide(QStringLiteral("Haut"), QStringLiteral("Actuel"), QStringLiteral("2025"));
    EcritVide(QStringLiteral("Haut"), QStringLiteral("Actuel"), QStringLiteral("2020"));
    EcritVide(QStringLiteral("Haut"), QStringLiteral("Mortes"));
    {
        TOBox atelier;
        QByteArray ms;
        atelier.Pack(ms);
        Ecrit(DossierDonnees + QStringLiteral("Atelier/Contenu"), ms);
    }
    // One row per kind: the file name and year given to Charge, then the caption, kind, active
    // gradient, text colour and name expected. An empty file name with year 0 opens the current
    // season; 20 is taken as 2020.
    struct Cas {
        QString nf;
        std::uint16_t annee;
        QString caption;
        TSorte kind;
        std::uint32_t de, a;
        bool texteBlanc;
        QString nom;
    };
    const QString haut = QStringLiteral("Haut");
    const Cas cas[] = {
        {QString(), 0, haut, TSorte::Saison, 0x008000, 0x00FF00, false, haut},
        {QString(), 20, QStringLiteral("Haut 2020"), TSorte::Annee, 0x008000, 0x00FF00, false, haut},
        {QStringLiteral("Actuel"), 2025, QStringLiteral("\"Haut\" Actuel 2025"), TSorte::Annee, 0x0000FF, 0x000080, true, haut},
        {QStringLiteral("Mortes"), 0, QStringLiteral("Mortes ou vendues"), TSorte::Mortes, 0x808080, 0x000000, true,
         QStringLiteral("Mortes")},
        {QStringLiteral("Contenu"), 0, QStringLiteral("Atelier"), TSorte::Atelier, 0x0070E0, 0x00FFFF, false,
         QStringLiteral("-Atelier-")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.caption.toStdString());
        // A new window for each row keeps its tab at index 0.
        TmainForm m;
        const bool charge = Charge(Espace(), m, haut, c.nf, c.annee, true);
        // The workshop's tab opens although Charge returns false for it, so that result is not a
        // sign that no tab came.
        EXPECT_EQ(c.nf != QStringLiteral("Contenu"), charge);
        ASSERT_EQ(QStringList{c.caption}, Onglets(m));
        ASSERT_EQ(m.BoxOnglet(0), RucherCourant);
        EXPECT_EQ(c.kind, RucherCourant->rrSorte);
        EXPECT_EQ(c.nom, RucherCourant->Nom);
        const TTabColors &col = m.Classeur->Pages(0)->Colors();
        EXPECT_EQ(BgrToColor(c.de), col.ActiveFill1());
        EXPECT_EQ(BgrToColor(c.a), col.ActiveFill2());
        if (c.texteBlanc)
            EXPECT_EQ(QColor(Qt::white), col.ActiveFontColor());
        else
            EXPECT_EQ(TTabColors::CaptionText(), col.ActiveFontColor());
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MainFixture, ANewerFileEndsTheProgramAfterOfferingToSaveTheOthers)
{
    EcritVide(QStringLiteral("A"));
    const QString f = EcritVide(QStringLiteral("Neuf"));
    {
        QFile fic(f);
        ASSERT_TRUE(fic.open(QIODevice::ReadWrite));
        // The first byte of the file holds the format version; one above the program's own marks a
        // later format.
        fic.write(QByteArray(1, char(VersionFormat + 1)));
    }
    FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini");
    TmainForm &m = Fenetre();
    ASSERT_TRUE(m.Go());
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    MarqueModifiee(*RucherCourant);
    // A value that can be recognised after reading back: 1234 in the file proves that the save was
    // made.
    RucherCourant->DCreation = 1234;
    TestBoxes::Answer(mrOui); // save A
    TestBoxes::Answer(mrNon); // no help page
    EXPECT_FALSE(Charge(Espace(), m, QStringLiteral("Neuf"), QString(), 0, true));
    // The end of the program is requested with code 2; in the test it is only recorded, so the
    // checks below can run.
    EXPECT_EQ(std::vector<int>{2}, codes);
    EXPECT_FALSE(m.MainTimer->isActive());
    EXPECT_EQ(QStringList{QStringLiteral("A")}, Onglets(m));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    // The save question comes before the message about the version, in the order of the queued
    // answers.
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(TexteVersionPosterieure(f), TestBoxes::Shown()[1].texte);
    EXPECT_TRUE(QFileInfo::exists(FichierConfig));
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("A")) + QStringLiteral("Actuel")));
    EXPECT_EQ(1234, relu.DCreation);
}

// ---- Closing -----------------------------------------------------------------------------

class Fermeture : public MainFixture {
protected:
    // Points to the fixture's window, with tabs A, B and C at 0, 1 and 2; C, opened last, is
    // current.
    TmainForm *m = nullptr;
    void SetUp() override
    {
        MainFixture::SetUp();
        m = &Fenetre();
        for (const char *n : {"A", "B", "C"}) {
            EcritVide(QString::fromLatin1(n));
            ASSERT_TRUE(Charge(Espace(), *m, QString::fromLatin1(n), QString(), 0, true));
        }
    }
};

TEST_F(Fermeture, ClosingMovesToThePreviousTabOrFromTheFirstToTheSecond)
{
    // The pointer to B is kept because its index changes from 1 to 0 once A is closed.
    TOBox *b = m->BoxOnglet(1);
    m->Fermer1Click(); // C
    EXPECT_EQ(b, RucherCourant);
    m->Classeur->SetActivePageIndex(0);
    // Called by the test after SetActivePageIndex so that RucherCourant is A before the close.
    m->ClasseurChange();
    m->Fermer1Click(); // A
    EXPECT_EQ(QStringList{QStringLiteral("B")}, Onglets(*m));
    EXPECT_EQ(b, RucherCourant);
    // PrendActionsDifferees hands over the pending jobs and clears them; another test calls it
    // just to start with none.
    EXPECT_EQ(JobRedessin, PrendActionsDifferees());
    m->Fermer1Click();
    EXPECT_EQ(0, m->NbOnglets());
    EXPECT_EQ(nullptr, RucherCourant);
}

TEST_F(Fermeture, CancelDuringCloseAllKeepsTheRemainingTabs)
{
    MarqueModifiee(*m->BoxOnglet(1));
    TestBoxes::Answer(mrAnnuler);
    m->Toutfermer1Click(false);
    // Tabs close from the last one back: C goes unasked, B asks and is cancelled, and A is not
    // reached.
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B")}), Onglets(*m));
    EXPECT_TRUE(m->CloseCanceled);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"B\" ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibOuiNonAnnuler, TestBoxes::Shown()[0].genre);
    // The cancel flag is put back by hand before the second attempt, where the answer No lets B
    // close unsaved.
    m->CloseCanceled = false;
    TestBoxes::Answer(mrNon);
    m->Toutfermer1Click(true);
    EXPECT_EQ(0, m->NbOnglets());
    EXPECT_FALSE(m->CloseCanceled);
}

TEST_F(Fermeture, ACancelledCloseNeverStopsALaterCloseOfEveryTab)
{
    MarqueModifiee(*m->BoxOnglet(2));
    TestBoxes::Answer(mrAnnuler);
    m->Fermer1Click(); // C kept
    ASSERT_EQ(3, m->NbOnglets());
    TestBoxes::Answer(mrNon);
    m->Toutfermer1Click(false);
    EXPECT_EQ(0, m->NbOnglets());
    // One question at each attempt, both about C; A and B have no changes and ask nothing.
    EXPECT_EQ(2u, TestBoxes::Shown().size());
}

TEST_F(Fermeture, SaveQuestionAnsweredYesWritesTheApiary)
{
    TOBox *c = m->BoxOnglet(2);
    MarqueModifiee(*c);
    c->DCreation = 4321;
    TestBoxes::Answer(mrOui);
    m->Fermer(QStringLiteral("C"));
    EXPECT_EQ(2, m->NbOnglets());
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("C")) + QStringLiteral("Actuel")));
    EXPECT_EQ(4321, relu.DCreation);
    EXPECT_TRUE(QFileInfo::exists(CheminRucher(QStringLiteral("C")) + QStringLiteral("Actuel.bak")));
}

TEST_F(Fermeture, TheGlyphAsksAboutTheApiaryOfItsTab)
{
    m->resize(900, 500);
    m->show();
    MarqueModifiee(*m->BoxOnglet(0));
    // C is modified too, so a question about the active tab instead of the clicked one would show.
    MarqueModifiee(*m->BoxOnglet(2));
    // C is active; the glyph of A is clicked.
    QTabBar *bar = m->Classeur->tabBar();
    const QRect glyph = CloseGlyphRect(m->Classeur->TabRect(0), m->Classeur->TabPosition(), m->Classeur->SmallCloseBtn(),
                                       m->Classeur->TabHeight());
    // The glyph's rectangle is in the coordinates of Classeur, the click in those of the tab bar.
    const QPoint p = bar->mapFrom(m->Classeur, glyph.center());
    TestBoxes::Answer(mrNon);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver \"A\" ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ((QStringList{QStringLiteral("B"), QStringLiteral("C")}), Onglets(*m));
    // From the first tab, the one that was second.
    EXPECT_EQ(m->BoxOnglet(0), RucherCourant);
    EXPECT_EQ(JobRedessin | JobMontreClasseur | JobMontreVisitTV, PrendActionsDifferees());
}

TEST_F(Fermeture, GlyphCancelKeepsTheTab)
{
    MarqueModifiee(*m->BoxOnglet(1));
    m->Classeur->SetActivePageIndex(1);
    m->ClasseurChange();
    TestBoxes::Answer(mrAnnuler);
    EXPECT_FALSE(m->ClasseurTabClose(1));
    EXPECT_EQ(3, m->NbOnglets());
}

TEST_F(Fermeture, RemovingAnArchivedOrDeadColoniesTabPostsItsJobs)
{
    EcritVide(QStringLiteral("A"), QStringLiteral("du 1-3 au 31-12"), QStringLiteral("2025"));
    EcritVide(QStringLiteral("A"), QStringLiteral("Mortes"));
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("A"), QStringLiteral("du 1-3 au 31-12"), 2025, true));
    // Discards the jobs posted by the load, so that the next read shows those of the removal
    // alone.
    PrendActionsDifferees();
    m->ClasseurTabDelete(m->Classeur->TabIndex());
    // Removing an archive leaves its apiary's name in nfACharger and asks for the tree job as
    // well.
    EXPECT_EQ(QStringLiteral("A"), m->nfACharger);
    EXPECT_EQ(JobExploitTV | JobRedessin | JobMontreClasseur | JobMontreVisitTV, PrendActionsDifferees());
    EXPECT_EQ(m->BoxOnglet(2), RucherCourant);
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("A"), QStringLiteral("Mortes"), 0, true));
    PrendActionsDifferees();
    m->ClasseurTabDelete(m->Classeur->TabIndex());
    // The dead colonies' tab posts JobClasseurChange in place of the tree and redraw jobs, and no
    // JobMontreVisitTV.
    EXPECT_EQ(JobClasseurChange | JobMontreClasseur, PrendActionsDifferees());
    EXPECT_EQ(3, m->NbOnglets());
}

// ---- New apiary --------------------------------------------------------------------------

TEST_F(MainFixture, SecuSaveCancelNamesTheApiaryAfterTheReason)
{
    TmainForm &m = Fenetre();
    // True means that the user cancelled and the caller must stop. With no apiary, or one without
    // changes, the result is false, and no answer is queued for these calls.
    EXPECT_FALSE(m.SecuSaveCancel(QStringLiteral("x")));
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    EXPECT_FALSE(m.SecuSaveCancel(QStringLiteral("x")));
    MarqueModifiee(*RucherCourant);
    TestBoxes::Answer(mrAnnuler);
    EXPECT_TRUE(m.SecuSaveCancel(QStringLiteral("Avant le bilan")));
    EXPECT_EQ(QStringLiteral("Avant le bilan\r\rSauver \"A\" ?"), TestBoxes::Shown()[0].texte);
}

TEST_F(MainFixture, TheOtherInstanceEndsTheStart)
{
    // Another instance is reported by the fixture's list: Go returns false, the exit code is 0 and
    // the timer is not running.
    instances.others << QStringLiteral("Melvado");
    TestBoxes::Answer(mrOk);
    TmainForm &m = Fenetre();
    EXPECT_FALSE(m.Go());
    EXPECT_EQ(std::vector<int>{0}, codes);
    EXPECT_FALSE(m.MainTimer->isActive());
}

// ---- Caption, date button and panels -----------------------------------------------------

TEST_F(MainFixture, CaptionNamesUserProgramOperationApiaryAndText)
{
    TmainForm &m = Fenetre();
    NomUtilisateur = QStringLiteral("marie");
    ModePortable = true;
    Reglages.ExploitNam = QStringLiteral("Ferme");
    NouveauRucher(Espace(), m, QStringLiteral("Haut"), 0);
    SiteEditeur = QStringLiteral("https://melvado.example.org/");
    m.SetCaption(QStringLiteral("essai"));
    // All the parts at once: user, portable program, operation in quotes, apiary and the text
    // given.
    EXPECT_EQ(QStringLiteral(">marie - Melvado portable  - \"Ferme\"  - Haut  - essai"),
              m.windowTitle());
    ModePortable = false;
    Reglages.ExploitNam.clear();
    SiteEditeur = QStringLiteral("http://melvado.example.org/");
    // Only the current apiary is cleared; its tab stays open, and the title must follow
    // RucherCourant.
    TCourantPourTests::Rucher(nullptr);
    m.SetCaption(QString());
    EXPECT_EQ(QStringLiteral("marie - Melvado"), m.windowTitle());
}

TEST_F(MainFixture, DateButtonShowsTheWorkingDateInTheYearsColour)
{
    TmainForm &m = Fenetre();
    // Set directly, without the dialog, so ActBDate has to be called to refresh the button.
    DateCourante = DateToPacked(QDate(2026, 3, 1));
    m.ActBDate();
    EXPECT_EQ(WeekdayName(DateCourante, 3) + QStringLiteral("1er Mars 2026"), m.bDate->text());
    EXPECT_TRUE(m.bDate->styleSheet().contains(BgrToColor(CouleurAnnee(255)).name()));
    TestDialogs::AnswerGetDate(DateToPacked(QDate(2026, 4, 2)), true);
    m.bDate->click();
    EXPECT_EQ(DateToPacked(QDate(2026, 4, 2)), DateCourante);
    EXPECT_TRUE(DateSysRemplacee);
    EXPECT_EQ(std::vector<std::uint8_t>{gdIntervention}, TestDialogs::GetDates());
}

TEST_F(MainFixture, TruckAndCellarPanelsListTheirHives)
{
    // Hives on the truck and in the cellar are .Rue files; notes.txt must not be counted.
    for (const char *f : {"Camion/a12.Rue", "Camion/B3.Rue", "Cave/N1.Rue", "Cave/notes.txt"})
        Ecrit(DossierDonnees + QString::fromLatin1(f), QByteArray("x"));
    TmainForm &m = Fenetre();
    m.show();
    m.ActPanel();
    EXPECT_FALSE(m.CamPanel->isVisible()); // no apiary
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    EXPECT_TRUE(m.TreePanel->isVisible());
    EXPECT_TRUE(m.CamPanel->isVisible());
    ASSERT_EQ(2, m.gboxCam->count());
    // The list shows a12 in capitals, and the box's current text is the number of hives, not a
    // name.
    EXPECT_EQ(QStringLiteral("A12"), m.gboxCam->itemText(0));
    EXPECT_EQ(QStringLiteral("B3"), m.gboxCam->itemText(1));
    EXPECT_EQ(QStringLiteral("2"), m.gboxCam->currentText());
    EXPECT_EQ(1, m.gboxCav->count());
    EXPECT_EQ(QStringLiteral("1"), m.gboxCav->currentText());
    // The removed file is taken into account when ActPanel runs again; a cellar left without hives
    // hides its panel.
    QFile::remove(DossierDonnees + QStringLiteral("Cave/N1.Rue"));
    m.ActPanel();
    EXPECT_FALSE(m.CavPanel->isVisible());
    EXPECT_TRUE(m.CamPanel->isVisible());
}

// The program folder of the build holds the pictures the two panels show.
TEST_F(MainFixture, TheTruckAndCellarPanelsShowTheProgramsPictures)
{
    // The pictures come from the program folder given at build time, so it must be set before
    // ChargeImagesPanneaux reads them.
    DossierProgramme = QStringLiteral(MELVADO_PROGRAMME);
    for (const char *f : {"Camion/a12.Rue", "Cave/N1.Rue"})
        Ecrit(DossierDonnees + QString::fromLatin1(f), QByteArray("x"));
    TmainForm &m = Fenetre();
    m.ChargeImagesPanneaux();
    m.show();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    ASSERT_TRUE(m.CamPanel->isVisible());
    ASSERT_TRUE(m.CavPanel->isVisible());
    for (QLabel *image : {m.imgCam, m.imgCav}) {
        EXPECT_FALSE(image->pixmap().isNull()) << image->objectName().toStdString();
        EXPECT_GE(image->pixmap().width(), 100) << image->objectName().toStdString();
    }
}

TEST_F(Fermeture, TabsArePaintedInTheirKindsColours)
{
    EcritVide(QStringLiteral("A"), QStringLiteral("Mortes"));
    ASSERT_TRUE(Charge(Espace(), *m, QStringLiteral("A"), QStringLiteral("Mortes"), 0, true));
    m->Classeur->SetActivePageIndex(1);
    m->ClasseurChange();
    m->resize(1000, 500);
    m->show();
    m->Actualiser();
    const QImage img = m->grab().toImage();
    // With MELVADO_SHOTS set, the picture is also kept for a look by eye; the checks do not depend
    // on it.
    const QString dir = qEnvironmentVariable("MELVADO_SHOTS");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        img.save(dir + QStringLiteral("/main-tabs.png"));
    auto pixel = [&](int tab) {
        const QRect r = m->Classeur->TabRect(tab);
        // Four pixels in from the left edge, half-way up: tab background rather than caption.
        const QPoint p = m->Classeur->mapTo(m, QPoint(r.left() + 4, r.center().y()));
        return img.pixelColor(p);
    };
    const QColor actif = pixel(1), inactif = pixel(0), mortes = pixel(3);
    // The active gradient runs from green 0x80 (128) to 0xFF with red and blue at 0; the margins
    // leave room for edge blending. Inactive tabs are greys, whose channels are equal.
    EXPECT_GT(actif.green(), 100);
    EXPECT_LT(actif.red(), 40);
    EXPECT_LT(actif.blue(), 40);
    EXPECT_EQ(inactif.red(), inactif.green());
    EXPECT_EQ(inactif.green(), inactif.blue());
    EXPECT_EQ(mortes.red(), mortes.blue());
}

TEST_F(MainFixture, QuitIsStoppedByCancelOnTheCurrentApiary)
{
    TmainForm &m = Fenetre();
    m.show();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    MarqueModifiee(*RucherCourant);
    TestBoxes::Answer(mrAnnuler);
    m.Quitter1Click();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(1, m.NbOnglets());
    EXPECT_TRUE(codes.empty());
}

TEST_F(Fermeture, SaveAllWritesTheModifiedTabsAndNamesThem)
{
    TOBox *avant = RucherCourant;
    for (int i : {0, 2}) {
        // B is left unmodified, so it must be missing from the status text and from the count.
        MarqueModifiee(*m->BoxOnglet(i));
        m->BoxOnglet(i)->DCreation = 4321;
    }
    m->SauvegarderLesRuchers1Click();
    EXPECT_EQ(QStringLiteral(" 2 ruchers sauvegardés: \"A\", \"C\""), m->OldStatus);
    EXPECT_EQ(avant, RucherCourant);
    for (const char *n : {"A", "C"}) {
        TOBox relu;
        ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QString::fromLatin1(n)) + QStringLiteral("Actuel")));
        EXPECT_EQ(4321, relu.DCreation) << n;
    }
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    // The second run finds nothing to do, which shows that the first cleared the modified state.
    m->SauvegarderLesRuchers1Click();
    EXPECT_EQ(QStringLiteral(" Aucune modification, aucun rucher sauvegardé"), m->OldStatus);
}

TEST_F(MainFixture, TheArchiveButtonSavesTheApiariesAndWritesTheArchive)
{
    TmainForm &m = Fenetre();
    EXPECT_EQ(QStringLiteral("Sauver toutes les données dans une archive"), m.bBackup->toolTip());
    EcritVide(QStringLiteral("A"));
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    RucherCourant->DCreation = 4321;
    // The edit makes A modified; the archive command must save it without a save question, since a
    // single box, answered with OK, is expected.
    RucherCourant->Edite(nullptr, TChamp::Texte);
    QTemporaryDir niveau1;
    Reglages.SCount = 1;
    Reglages.SaveFolder = {niveau1.path(), QString()};
    m.SuitEtat(); // the button follows its folder (as the options command's end does)
    TestBoxes::Answer(mrOk);
    m.bBackup->trigger();
    // The name carries the date as day, month and year run together: 15062026 is 15 June 2026.
    EXPECT_TRUE(QFile::exists(niveau1.path() + QStringLiteral("/Melvado_15062026.mdk")));
    EXPECT_FALSE(RucherCourant->Modified());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QString(), m.OldStatus);
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST_F(MainFixture, BusyStatusNamesTheJobAndHoldsTheHourglass)
{
    TmainForm &m = Fenetre();
    // 'p' composes the busy sentence and sets the override cursor; 'q' must undo both, as Qt keeps
    // an override cursor until it is restored.
    m.SetStatus('p', QStringLiteral("la compression des données"));
    EXPECT_EQ(QStringLiteral("En cours... Patienter pendant la compression des données"), m.OldStatus);
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    m.SetStatus('q');
    EXPECT_EQ(QString(), m.OldStatus);
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}
