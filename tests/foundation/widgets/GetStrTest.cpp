/*
 * Drives the text input form the way a user would: a TGetStrDemande is filled, given to Prepare,
 * the form is shown, then keys and clicks are sent and the outcome is read from ok, Done, Text()
 * and the dialog's result. Message boxes get their answer through TestBoxes::Answer before the
 * action that raises them, and are read back with TestBoxes::Shown afterwards. The last test goes
 * through GetStr instead, where the form runs modally and a timer does the typing.
 */
#include "TestBoxes.h"
#include "uGetStr.h"
#include "uRichInfo.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QEnterEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// Prepare runs before show, so the window first appears with its final content and size. The
// demand is often a temporary that is gone once the declaration ends.
struct Form {
    explicit Form(const TGetStrDemande &d)
    {
        f.Prepare(d);
        f.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function with a plain return,
        // which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    QLineEdit *edit() const { return f.cbox->lineEdit(); }
    // Keys go to the line edit, or to the combo box, which holds the focus in a real window
    // and hands them to its line edit without its event filters.
    void type(const QString &text, QWidget *target = nullptr) const
    {
        for (const QChar c : text) {
            // The key code is 0 and only the text is set, so what is dropped or kept depends on
            // the character alone. sendEvent is synchronous: Text() can be read right after.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target ? target : edit(), &press);
        }
    }
    TGetStrForm f;
};

TGetStrDemande demande(const QString &chaine, std::uint8_t modes = 0)
{
    TGetStrDemande d;
    d.Capt = QStringLiteral("Nom de la ruche");
    d.Chaine = chaine;
    d.Modes = modes;
    return d;
}
} // namespace

TEST(GetStrForm, TypedRefusedCharacterIsDroppedAndPastedOneIsRefusedAtOk)
{
    Form form(demande(QString(), gsRefusNoms));
    // Of the three characters only the slash is refused; the accented letter passes.
    form.type(QStringLiteral("a/é"));
    EXPECT_EQ(form.f.Text(), QStringLiteral("aé"));

    form.edit()->clear();
    QApplication::clipboard()->setText(QStringLiteral("a/b"));
    // A paste is one key press that brings in a whole text, so the slash gets into the edit and is
    // left for OK to refuse.
    QTest::keyClick(form.edit(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form.f.Text(), QStringLiteral("a/b"));
    // The answer is given before the click because the box is raised during it.
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.f.bOk, Qt::LeftButton);
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown().front().texte, QStringLiteral("Le caractère \"/\" n'est pas accepté ici."));
    EXPECT_FALSE(form.f.ok);
    EXPECT_TRUE(form.f.isVisible());

    // The same form takes a second try: a refusal leaves it usable, and ok turns true only with
    // the corrected text.
    form.edit()->setText(QStringLiteral("ab"));
    QTest::mouseClick(form.f.bOk, Qt::LeftButton);
    EXPECT_TRUE(form.f.ok);
    EXPECT_EQ(form.f.result(), QDialog::Accepted);
}

// A check given with the demand refuses a text at OK, says why, and keeps the form open with
// the text typed; a text it takes ends the input.
TEST(GetStrForm, TheDemandsCheckKeepsTheFormOpenWithARefusedText)
{
    TGetStrDemande d = demande(QString(), gsRefusNoms);
    // The check returns the reason for refusing, or an empty string to accept. Here "abcd" has 4
    // characters and is refused, "abc" has 3 and passes.
    d.Controle = [](const QString &t) { return t.size() > 3 ? QStringLiteral("Trop long.") : QString(); };
    Form form(d);
    form.edit()->setText(QStringLiteral("abcd"));
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.f.bOk, Qt::LeftButton);
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown().front().texte, QStringLiteral("Trop long."));
    EXPECT_EQ(TestBoxes::Shown().front().genre, ibAvertissement);
    EXPECT_FALSE(form.f.ok);
    EXPECT_TRUE(form.f.isVisible());
    EXPECT_EQ(form.f.Text(), QStringLiteral("abcd"));
    form.edit()->setText(QStringLiteral("abc"));
    QTest::mouseClick(form.f.bOk, Qt::LeftButton);
    EXPECT_TRUE(form.f.ok);
}

TEST(GetStrForm, KeysEndTheInput)
{
    // Each row gives the ending key, the modes, what is typed, then the expected ok and text. With
    // gsChiffres the letter of "1a2" is dropped and "12" remains.
    struct Case {
        Qt::Key key;
        std::uint8_t modes;
        const char *typed;
        bool ok;
        const char *text;
    } cases[] = {
        {Qt::Key_Return, 0, "R12", true, "R12"},
        {Qt::Key_Enter, gsChiffres, "1a2", true, "12"},
        {Qt::Key_Escape, 0, "R12", false, "R12"},
        {Qt::Key_Escape, gsChiffres, "12", false, ""}, // digits only: cancel empties the text
    };
    for (const bool auCombo : {false, true}) {
        for (const Case &c : cases) {
            Form form(demande(QString(), c.modes));
            // The two arms are different pointer types, so one is cast to QWidget for the other to
            // convert to.
            QWidget *cible = auCombo ? static_cast<QWidget *>(form.f.cbox) : form.edit();
            form.type(QString::fromLatin1(c.typed), cible);
            QTest::keyClick(cible, c.key);
            EXPECT_EQ(form.f.ok, c.ok) << c.typed << " combo " << auCombo;
            EXPECT_TRUE(form.f.Done) << c.typed << " combo " << auCombo;
            EXPECT_EQ(form.f.Text(), QString::fromLatin1(c.text)) << c.typed << " combo " << auCombo;
            EXPECT_FALSE(form.f.isVisible());
        }
    }
}

TEST(GetStrForm, KeysOfTheWindowSystemGoToTheComboAndStillEndTheInput)
{
    // An X server gives the keys to the focused combo, which passes them on to its edit.
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
        Form form(demande(QString(), gsRefusNoms));
        // The rest of the test sends its keys to the combo, which only mirrors real use if the
        // combo does hold the focus.
        ASSERT_EQ(form.f.focusWidget(), form.f.cbox);
        for (const QChar c : QStringLiteral("R/1")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form.f.cbox, &press);
        }
        QTest::keyClick(form.f.cbox, end);
        EXPECT_EQ(form.f.Text(), QStringLiteral("R1"));
        EXPECT_TRUE(form.f.Done);
        EXPECT_EQ(form.f.ok, end == Qt::Key_Return);
        EXPECT_FALSE(form.f.isVisible());
    }
}

TEST(GetStrForm, FirstLineStandsAsADimmedHintUntilTheMouseComes)
{
    // A carriage return separates the proposals: this text makes two entries, and the first is
    // shown.
    Form form(demande(QStringLiteral("R12\rR13")));
    EXPECT_EQ(form.f.cbox->count(), 2);
    EXPECT_EQ(form.f.Text(), QStringLiteral("R12"));
    const QColor base = form.edit()->palette().color(QPalette::Base);
    // The hint's colour is the background with each channel XORed with 0x88. On white, 0xFF
    // becomes 0x77, a mid grey; on black, 0x00 becomes 0x88, so it stays readable on either.
    EXPECT_EQ(form.edit()->palette().color(QPalette::Text),
              QColor(base.red() ^ 0x88, base.green() ^ 0x88, base.blue() ^ 0x88));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(form.f.cbox, &enter);
    EXPECT_TRUE(form.f.firstME);
    EXPECT_EQ(form.f.Text(), QString());
    EXPECT_NE(form.edit()->palette().color(QPalette::Text), QColor(base.red() ^ 0x88, base.green() ^ 0x88, base.blue() ^ 0x88));

    // What the user typed before the mouse came stays.
    Form typedFirst(demande(QStringLiteral("R12")));
    // The first key replaces the hint instead of adding to it, otherwise the text would be
    // "R12R9". The mouse coming afterwards must then clear nothing.
    QTest::keyClicks(typedFirst.edit(), QStringLiteral("R9"));
    QApplication::sendEvent(typedFirst.f.cbox, &enter);
    EXPECT_EQ(typedFirst.f.Text(), QStringLiteral("R9"));
}

TEST(GetStrForm, WidthExplanationAndButtons)
{
    TGetStrDemande d = demande(QString());
    d.Largeur = 400;
    Form form(d);
    EXPECT_EQ(form.f.width(), 400);
    // The width left for the combo depends on its own left offset: an x of 10 would give 360.
    EXPECT_EQ(form.f.cbox->width(), 400 - 4 * form.f.cbox->x());
    // The two buttons are placed symmetrically: OK starts as far from the left edge as Cancel ends
    // from the right one.
    EXPECT_EQ(form.f.bOk->x(), 400 - (form.f.bAnnul->x() + form.f.bAnnul->width()));
    EXPECT_FALSE(form.f.ExplicLab->isVisible());
    EXPECT_EQ(form.f.windowTitle(), QStringLiteral("Nom de la ruche"));

    // The demand is reused, so the second form differs from the first by its explanation alone.
    d.Explic = QStringLiteral("Le nom devient un nom de fichier\rEviter les accents");
    Form explained(d);
    EXPECT_TRUE(explained.f.ExplicLab->isVisible());
    EXPECT_GT(explained.f.cbox->y(), explained.f.ExplicLab->y());
    // The explanation's carriage returns are its line breaks.
    EXPECT_EQ(explained.f.ExplicLab->text(), QStringLiteral("Le nom devient un nom de fichier\nEviter les accents"));
}

// The window manager writes the caption in its title bar, in bold, beside its buttons: the
// window is wide enough for it not to be cut, a short caption keeps the width asked.
TEST(GetStrForm, TheWindowIsWideEnoughForItsCaption)
{
    QFont gras = QApplication::font();
    gras.setBold(true);
    const struct {
        const char *caption;
        bool elargie;
    } cas[] = {{"Nommer la 2ème nouvelle Haussette de R12", true}, {"Nom", false}};
    for (const auto &c : cas) {
        TGetStrDemande d = demande(QString());
        d.Capt = QString::fromUtf8(c.caption);
        d.Largeur = 240;
        Form form(d);
        // The widened window must hold the bold caption plus 96 pixels: a caption 250 pixels wide
        // needs at least 346. The short one must leave the 240 asked untouched.
        if (c.elargie)
            EXPECT_GE(form.f.width(), QFontMetrics(gras).horizontalAdvance(d.Capt) + 4 * 24) << c.caption;
        else
            EXPECT_EQ(form.f.width(), 240) << c.caption;
        EXPECT_EQ(form.f.bOk->x(), form.f.width() - (form.f.bAnnul->x() + form.f.bAnnul->width())) << c.caption;
    }
}

TEST(GetStrForm, GetStrThroughTheRealForm)
{
    InstallGetStrForm();
    // GetStr does not return until the form closes, so the typing is scheduled beforehand and runs
    // from the modal event loop.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TGetStrForm *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves the lambda only, not the test; it compiles here because the
        // lambda returns void.
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->cbox->lineEdit(), QStringLiteral("R7,"));
        form->bOkClick();
    });
    QString s = QStringLiteral("R1");
    EXPECT_TRUE(GetStr(QStringLiteral("Nom"), s, QString(), QString(), 0, 0));
    // The typed text took the place of the proposed "R1", and the comma did not reach the result.
    EXPECT_EQ(s, QStringLiteral("R7"));
}
