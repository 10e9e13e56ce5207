/*
 * Tests the personal agenda window, which lays a list of actions out over calendar days. Go()
 * loads the action list named in Reglages.lastAgenda, bImplantClick() spreads it from day J0 to
 * the end of the year, and later commands shift, shorten, truncate or save the resulting lines.
 * The list in Re and the agenda in lignes are separate texts with their own files: rich text for
 * the list, plain text for the agenda. Box and file-dialog answers are queued before the call that
 * needs them.
 */
#include "uAgenda.h"

#include "FakeDesktop.h"
#include "PlanningFixture.h"
#include "RichEditUrl.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRtf.h"

#include <QtCore/QFileInfo>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

class AgendaTest : public PlanningFixture {
protected:
    // Turns a text into a stored action list and returns the name to put in Reglages.lastAgenda,
    // which must be set before Go().
    QString liste(const QString &texte) { return listeActions(texte); }
};

} // namespace

TEST_F(AgendaTest, BuildsFromTheLastListAndShiftsByADay)
{
    // Jn means n days after the start, so J3 from 15 June is the 18th. A line without such a mark,
    // like "ouvrir", stays under the action before it.
    Reglages.lastAgenda = liste(QStringLiteral("Mon agenda\nJ0 Visite\nouvrir\nJ3 Traitement"));
    TAgendaForm f;
    f.Go();
    EXPECT_EQ(f.actName, Reglages.lastAgenda);
    EXPECT_FALSE(f.bPlus1->isEnabled());
    EXPECT_FALSE(f.bSaveAgenda->isEnabled());
    // Until this call there are no laid-out days, so the shift and save buttons stay disabled.
    f.bImplantClick();
    EXPECT_TRUE(f.bPlus1->isEnabled());
    EXPECT_TRUE(f.bSaveAgenda->isEnabled());
    EXPECT_EQ(f.dmin, DateToPacked(QDate(2025, 6, 15)));
    EXPECT_EQ(f.dmax, DateToPacked(QDate(2025, 12, 31)));
    EXPECT_EQ(f.lignes.mid(0, 9), QStringList({"\t\t\tAgenda apicole personnel",
                                                "                    pour la période du 15/6 au 31/12 2025.", "", "=Juin",
                                                "Dim 15: Visite", "       ouvrir", "Lun 16:", "Mar 17:", "Mer 18: Traitement"}));
    f.VarieJourClick(1);
    EXPECT_EQ(f.dmin, DateToPacked(QDate(2025, 6, 16)));
    EXPECT_EQ(f.lignes.mid(1, 8), QStringList({"                    pour la période du 16/6 au 1/1 2025.", "", "=Juin",
                                                "Lun 16: Visite", "       ouvrir", "Mar 17:", "Mer 18:", "Jeu 19: Traitement"}));
    // Steps add up from the current position: 16 June less 7 is the 9th. A one-digit day is padded
    // so that the colons stay aligned.
    f.VarieJourClick(-7);
    EXPECT_EQ(f.lignes[4], QStringLiteral("Lun 9 : Visite"));
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(AgendaTest, WrongChronologyIsToldAndActionsAfterTheEndAreNamed)
{
    // Day marks must not decrease; J2 after J5 stops the layout before any date is set, so dmin
    // keeps its 0.
    Reglages.lastAgenda = liste(QStringLiteral("J5 a\nJ2 b"));
    TAgendaForm f;
    f.Go();
    TestBoxes::Answer(mrOk);
    f.bImplantClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Mauvaise chronologie: retour arrière dans le temps:\rJ2 b"));
    EXPECT_EQ(f.dmin, 0) << "nothing laid out";

    // 15 June is day 166 of 2025, so J199 would be 31 December and J200 is already the first day
    // outside. The actions left out are named in the order of the list.
    f.Re->setPlainText(QStringLiteral("J0 a\nJ200 b\nJ250 c"));
    TestBoxes::Answer(mrOk);
    f.bImplantClick();
    // Shown() accumulates over the test, so the second box is at index 1.
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[1].texte,
              QStringLiteral("Ces actions tombent après le 31/12/2025 et ne sont pas dans l'agenda :\rb\rc"));
}

TEST_F(AgendaTest, SavedAgendaAndActionListRoundTripByteForByte)
{
    Reglages.lastAgenda = liste(QStringLiteral("J0 Visite {2 cadres}\nJ2 Traitement"));
    TAgendaForm f;
    f.Go();
    f.bImplantClick();
    const QString nf = DossierDonnees + QStringLiteral("Agenda/Juin.Txt");
    // The name has no extension here, and the agenda is expected in Juin.Txt.
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Juin")};
    f.bSaveAgendaClick(1);
    const QByteArray octets = lire(nf);
    ASSERT_FALSE(octets.isEmpty()) << "the extension .Txt is forced";
    EXPECT_TRUE(octets.startsWith("\t\t\tAgenda apicole personnel\r\n                    pour la p\xE9riode du 15/6 au 31/12 2025.\r\n"));
    // In the agenda the braces of the list are gone and a dot marks where they opened. The list
    // itself keeps them, as the comparison of Re further down shows.
    EXPECT_TRUE(octets.contains("\r\n\r\n=Juin\r\nDim 15: Visite .2 cadres\r\nLun 16:\r\nMar 17: Traitement\r\n"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Agenda - Juin"));

    TAgendaForm g;
    g.Go();
    fichiers = {nf};
    g.bLoadAgendaClick();
    // g has laid nothing out, so its period has to come from the loaded file.
    EXPECT_EQ(g.dmin, DateToPacked(QDate(2025, 6, 15)));
    EXPECT_EQ(g.dmax, DateToPacked(QDate(2025, 12, 31)));
    EXPECT_FALSE(g.bSaveAgenda->isEnabled());
    // With 0 the agenda goes back to the file it was loaded from, while the call with 1 above took
    // its name from the dialog.
    g.bSaveAgendaClick(0);
    EXPECT_EQ(lire(nf), octets);

    // The action list: saved, loaded, saved again.
    const QString act = DossierDonnees + QStringLiteral("Agenda/Actions/Copie.rtf");
    // The chosen .txt is replaced by .rtf, and the settings keep the full path of the list.
    fichiers = {DossierDonnees + QStringLiteral("Agenda/Actions/Copie.txt")};
    f.bSaveActionClick();
    EXPECT_EQ(Reglages.lastAgenda, act);
    const QByteArray rtf = lire(act);
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    ASSERT_TRUE(g.ChargeActions(act));
    EXPECT_EQ(g.Re->toPlainText(), QStringLiteral("J0 Visite {2 cadres}\nJ2 Traitement"));
    fichiers = {act};
    g.bSaveActionClick();
    // The second save comes from the reloaded list, so equal bytes mean that loading and saving
    // lose nothing here.
    EXPECT_EQ(lire(act), rtf);
}

TEST_F(AgendaTest, LinksOpenOnlyWebAndMail)
{
    // Collects the addresses instead of opening them. Go() is not needed, since following a link
    // does not depend on a loaded list.
    FakeDesktop desktop;
    TAgendaForm f;
    f.ReURLClick(QStringLiteral("https://rucher.example/agenda"));
    f.ReURLClick(QStringLiteral("mailto:api@example.org"));
    for (const char *refus : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example/f"}) {
        // Each refused link shows one box, so an answer is queued on each pass.
        TestBoxes::Answer(mrOk);
        f.ReURLClick(QString::fromLatin1(refus));
    }
    // Comparing the whole list also shows that none of the three refused links got through.
    EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl(QStringLiteral("https://rucher.example/agenda")),
                                            QUrl(QStringLiteral("mailto:api@example.org"))}));
    ASSERT_EQ(TestBoxes::Shown().size(), 3u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Ce lien n'est pas ouvert :\rfile:///etc/passwd\r\r"
                                                          "Seuls les liens http, https et mailto s'ouvrent."));
}

TEST_F(AgendaTest, FreeDaysShorteningAndTruncation)
{
    // "V: visite" has no day mark. It is a legend entry, printed in brackets after the last
    // action.
    Reglages.lastAgenda = liste(QStringLiteral("V: visite\nJ0 Visite\nJ6 Traitement\nJ8 Fin"));
    TAgendaForm f;
    f.Go();
    f.bImplantClick();
    f.bRemoveLinesClick();
    // J0 is the 15th and J6 the 21st, so the 16th to the 20th are the five empty days that the
    // dashed line counts.
    EXPECT_EQ(f.lignes.mid(3, 7), QStringList({"=Juin", "Dim 15: Visite", "Lun 16:", "------- 5 jours", "Mar 17:", "Ven 20:",
                                               "Sam 21: Traitement"}));
    f.bJoursLibresClick();
    EXPECT_EQ(f.lignes, QStringList({"\tCalendrier des jours libres", "", ":Juin", "   du 16 au 20", "   A partir le 22"}));
    // The layout reads the box when it runs, so ticking it has to come before the new
    // bImplantClick().
    f.bTronquer->setChecked(true);
    f.bImplantClick();
    // J8 is 23 June. The legend is added after the cut, so it survives the truncation.
    EXPECT_EQ(f.lignes.mid(f.lignes.size() - 4), QStringList({"Lun 23: Fin", "", "*------- légende -------", "(V: visite)"}))
        << "cut after the last action, month lines included";
}

TEST_F(AgendaTest, APaneCommandsResultIsOfferedForSavingBeforeItGoes)
{
    Reglages.lastAgenda = liste(QStringLiteral("V: visite\nJ0 Visite\nJ6 Traitement\nJ8 Fin"));
    // Each command rewrites the agenda pane in its own way, and the same saving checks are run on
    // all three.
    const struct {
        const char *nom;
        std::function<void(TAgendaForm &)> commande;
    } cas[] = {
        {"Enlever les lignes inutiles", [](TAgendaForm &f) { f.bRemoveLinesClick(); }},
        {"Calendrier des jours libres", [](TAgendaForm &f) { f.bJoursLibresClick(); }},
        {"Tronquer", [](TAgendaForm &f) {
             f.bTronquer->setChecked(true);
             f.bTronquerClick();
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts a new record of boxes on each pass, since the checks below count from the first
        // box.
        TestBoxes::Install();
        TAgendaForm f;
        f.Go();
        f.bImplantClick();
        EXPECT_FALSE(f.agendaModifie()) << "laid out from the list";
        c.commande(f);
        ASSERT_TRUE(f.agendaModifie());
        // A copy of the lines on screen, to compare after Cancel and again with the saved file.
        const QStringList montrees = f.lignes;

        TestBoxes::Answer(mrAnnuler);
        // False means that the caller must not go on: Cancel keeps both the window and the unsaved
        // lines.
        EXPECT_FALSE(f.QuestionFin());
        EXPECT_EQ(QStringLiteral("Sauver l'agenda ?"), TestBoxes::Shown().at(0).texte);
        EXPECT_EQ(montrees, f.lignes);

        const QString nf = DossierDonnees + QStringLiteral("Agenda/Court.Txt");
        fichiers = {nf};
        TestBoxes::Answer(mrOui);
        // Yes saves through the file dialog and lets the caller continue.
        EXPECT_TRUE(f.QuestionFin());
        // The lines written, whatever line break ends the file.
        const auto sansFin = [](QString t) {
            // Trailing line breaks are cut from both texts, so an ending added by the save does
            // not count as a difference.
            while (t.endsWith(u'\n') || t.endsWith(u'\r'))
                t.chop(1);
            return t;
        };
        EXPECT_EQ(sansFin(montrees.join(QStringLiteral("\r\n"))), sansFin(QString::fromLatin1(lire(nf))));
        EXPECT_FALSE(f.agendaModifie());
        EXPECT_TRUE(f.QuestionFin()) << "saved: nothing more to ask";
        // One box for Cancel and one for Yes; the last QuestionFin() must not have added a third.
        EXPECT_EQ(2u, TestBoxes::Shown().size());
        f.hide();
    }
}

TEST_F(AgendaTest, ItsFileDialogsBelongToItSoTheKeyboardComesBackToIt)
{
    // No action list yet: the open dialog comes first, cancelled here.
    fichiers.push_back(QString());
    TAgendaForm f;
    f.Go();
    // An empty name stands for a cancelled dialog. One is queued for each opening, and a cancelled
    // dialog is still recorded in demandes.
    fichiers.push_back(QString());
    f.bLoadActionClick();
    fichiers.push_back(QString());
    f.bLoadAgendaClick();
    // The count comes first, because the loop below would pass without checking anything if no
    // dialog had been recorded.
    ASSERT_EQ(demandes.size(), 3u);
    // A dialog that had another owner, or none, could give the keyboard back to a different window
    // on closing.
    for (const TDemandeFichiers &d : demandes)
        EXPECT_EQ(d.Fenetre, &f) << d.Titre.toStdString();
}
