// The status line, its voice (through a recording voice) and the information bubble.
#include "FakeParole.h"
#include "MainFixture.h"

#include "uCommandes.h"
#include "uOBoxVue.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

namespace {

// A window whose focus the test decides.
class FenetreFocus : public TmainForm {
public:
    // Read through FenetreActive, so a test can switch the focus between two calls without
    // touching real windows.
    bool active = true;

protected:
    bool FenetreActive() const override { return active; }
};

// Pairs a voice that records what it is told to say with a window whose focus is set by hand. What
// was written is read from the status bar, what was spoken from voix.dits.
struct Statut : MainFixture {
    FakeParole voix;
    FenetreFocus &fenetre()
    {
        // The window has to be created here first: the static_cast below is unchecked and relies
        // on form holding a FenetreFocus.
        if (!form)
            form = std::make_unique<FenetreFocus>();
        return static_cast<FenetreFocus &>(*form);
    }
    QString ligne() { return fenetre().StatusBar->currentMessage(); }
};

} // namespace

TEST_F(Statut, TheVoiceSpeaksByItsSettingTheFocusAndTheTextsFirstCharacter)
{
    // Setting 0 is silent, 2 speaks with or without the focus, and 1 speaks only when the window
    // is not active: {1, true} gives nothing, {1, false} speaks. A text that is empty or starts
    // with a space is written but not spoken.
    const struct {
        int voix;
        bool active;
        const char *texte;
        bool dit;
    } cas[] = {
        {0, false, "Rucher sauvegardé", false},
        {2, true, "Rucher sauvegardé", true},
        {2, false, "Rucher sauvegardé", true},
        {1, true, "Rucher sauvegardé", false},
        {1, false, "Rucher sauvegardé", true},
        {2, true, " Aucune modification, aucun rucher sauvegardé", false},
        {1, false, " Aucune modification, aucun rucher sauvegardé", false},
        {2, true, "", false},
        {2, true, "Particularités de ruches parlantes", true},
    };
    FenetreFocus &f = fenetre();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte);
        SCOPED_TRACE(c.voix);
        Reglages.StatusVoix = std::uint8_t(c.voix);
        f.active = c.active;
        // A repeated text is ignored, and several rows in a row share the same one. This different
        // text in between makes the next call count, and clearing dits drops whatever it caused to
        // be spoken.
        f.Status(QStringLiteral("autre chose"));
        voix.dits.clear();
        f.Status(QString::fromUtf8(c.texte));
        EXPECT_EQ(QString::fromUtf8(c.texte), ligne());
        EXPECT_EQ(c.dit ? QStringList{QString::fromUtf8(c.texte)} : QStringList(), voix.dits);
    }
}

TEST_F(Statut, TheSameTextTwiceIsWrittenAndSpokenOnce)
{
    FenetreFocus &f = fenetre();
    Reglages.StatusVoix = 2;
    f.Status(QStringLiteral("Rucher sauvegardé"));
    // Empties the bar without going through Status. If the second call wrote its text again, the
    // line would no longer be empty, so the repeat is judged by the last text given and not by
    // what the bar shows.
    f.StatusBar->clearMessage();
    f.Status(QStringLiteral("Rucher sauvegardé"));
    EXPECT_EQ(QStringList{QStringLiteral("Rucher sauvegardé")}, voix.dits);
    // Not written again either.
    EXPECT_EQ(QString(), ligne());
    f.Status(QStringLiteral("Autre"));
    f.Status(QStringLiteral("Rucher sauvegardé"));
    // One for the first call, one for "Autre" and one for the return to the first text, which is
    // no longer a repeat.
    EXPECT_EQ(3, voix.dits.size());
}

TEST_F(Statut, CannedTextsAndTheirCursor)
{
    // The addition replaces the end of the 'c' text ("l'affichage" becomes "la fiche") but extends
    // the 'p' text with "pendant". The last column tells whether a waiting cursor is expected.
    const struct {
        char code;
        const char *ajout;
        const char *texte;
        bool attente;
    } cas[] = {
        {'c', "", " Déplacer le pointeur sur une autre ruche pour changer l'affichage", false},
        {'c', "la fiche", " Déplacer le pointeur sur une autre ruche pour changer la fiche", false},
        {'i', "", " Recherche Internet en cours... Patienter", true},
        {'p', "", "En cours... Patienter", true},
        {'p', "la sauvegarde", "En cours... Patienter pendant la sauvegarde", true},
        {'r', "", " Ruche(s) à repositionner dans le rucher", false},
        {'t', "", " Touches + et - pour règler la transparence", false},
    };
    FenetreFocus &f = fenetre();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte);
        f.SetStatus(c.code, QString::fromUtf8(c.ajout));
        EXPECT_EQ(QString::fromUtf8(c.texte), ligne());
        EXPECT_EQ(c.attente, QApplication::overrideCursor() != nullptr);
        // The code 'q' clears the line and takes the waiting cursor away. That cursor applies to
        // the whole application, so one left behind would fail the next row that expects none.
        f.SetStatus('q');
        EXPECT_EQ(QString(), ligne());
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
    }
    // Another letter changes nothing.
    f.Status(QStringLiteral("garde"));
    f.SetStatus('z');
    EXPECT_EQ(QStringLiteral("garde"), ligne());
}

TEST_F(Statut, TheStatusBarTellsHowToMakeItSpeakAndItsPopupSetsTheVoice)
{
    FenetreFocus &f = fenetre();
    QEvent entre(QEvent::Enter);
    // Delivered directly to the bar, so the real pointer plays no part. The hint starts with a
    // space and is therefore not spoken.
    QApplication::sendEvent(f.StatusBar, &entre);
    EXPECT_EQ(QStringLiteral(" Clic droit sur cette barre d'état pour la rendre parlante ou muette"), ligne());
    EXPECT_TRUE(voix.dits.isEmpty());
    // The values are those of the voice table above: 2 speaks, 1 speaks when the window is not
    // active, 0 is mute.
    for (const auto &[objet, valeur] : {std::pair{"Parlante1", 2}, {"Parlantesinecessaire1", 1}, {"Muette1", 0}}) {
        ASSERT_TRUE(Commandes::Execute(QLatin1String(objet)));
        EXPECT_EQ(valeur, Reglages.StatusVoix);
    }
    auto *menu = f.findChild<QMenu *>(QStringLiteral("puStatus"));
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(3, menu->actions().size());
    EXPECT_EQ(QStringLiteral("Parlante si &nécessaire"), menu->actions()[1]->text());
}

TEST_F(Statut, TheBubbleButtonSetsThePlanHintAndTheBubbleIsDragged)
{
    FenetreFocus &f = fenetre();
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    Ecrit(box, QStringLiteral("Bois"));
    // The apiary must have been written to disk under this name first. Loading it makes it
    // RucherCourant, from which the plan is then reached.
    ASSERT_TRUE(Charge(Espace(), f, QStringLiteral("Bois"), QString(), 0, true));
    TPbxVue *plan = TOBoxVue::VueDe(RucherCourant)->Plan();

    f.bBulle->trigger();
    EXPECT_TRUE(Reglages.bulBouton);
    EXPECT_TRUE(OutilsPlan.BoutonBulle);
    EXPECT_EQ(QStringLiteral("Placer le pointeur sur une ruche pour voir la bulle"), plan->toolTip());

    f.BulLab->setText(QStringLiteral("R1"));
    f.BulLab->show();
    f.BulLab->move(30, 40);
    QTest::mousePress(f.BulLab, Qt::LeftButton, {}, QPoint(5, 5));
    // The label is grabbed at (5, 5) and the pointer moves to (25, 15) inside it, a shift of (20,
    // 10), which takes it from (30, 40) to (50, 50). The global position is left at zero, so the
    // drag has to be worked out from local coordinates.
    QMouseEvent mv(QEvent::MouseMove, QPointF(25, 15), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.BulLab, &mv);
    EXPECT_EQ(QPoint(50, 50), f.BulLab->pos());
    QTest::mouseRelease(f.BulLab, Qt::LeftButton, {}, QPoint(25, 15));
    // Released: moving the pointer leaves it where it is.
    QMouseEvent mv2(QEvent::MouseMove, QPointF(60, 60), QPointF(), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(f.BulLab, &mv2);
    EXPECT_EQ(QPoint(50, 50), f.BulLab->pos());

    // A second trigger switches the button off, which removes the plan's hint and also hides the
    // bubble that the test had shown itself.
    f.bBulle->trigger();
    EXPECT_FALSE(Reglages.bulBouton);
    EXPECT_EQ(QString(), plan->toolTip());
    EXPECT_TRUE(f.BulLab->isHidden());
}
