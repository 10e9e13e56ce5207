/*
 * Runs the text, choice and date questions without any window. A test queues an answer through
 * TestDialogs, calls the function as program code would, then looks at the result and at the
 * recorded questions. The answer must be queued first, since a question without one counts as a
 * test failure. With the handlers removed, the functions return as if nothing had been answered.
 */
#include "TestDialogs.h"
#include "uDialogues.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Dialogues, ChoiceItemsEachEndWithABar)
{
    struct Case {
        const char *chx;
        QStringList items;
    } cases[] = {
        {"A|B|", {"A", "B"}},
        {"A|B", {"A"}},
        {"", {}},
        {"OUI|NON|Ne plus demander|", {"OUI", "NON", "Ne plus demander"}},
    };
    // An item counts once its bar is read, so "A|B" loses the B and an empty string has no items.
    for (const Case &c : cases)
        EXPECT_EQ(ChoixItems(QString::fromLatin1(c.chx)), c.items) << c.chx;
}

TEST(Dialogues, ChoiceGivesTheClickedItemAndAClosedChoiceAnswersNothing)
{
    const QString chx = QStringLiteral("2|3|5|6|10|12|Annuler||");
    struct Case {
        int click;
        std::uint8_t quoi;
        const char *item;
        std::uint16_t value;
    } cases[] = {
        {0, 0, "2", 2},
        {-1, ChoixFerme, "", 0xFFFF}, // closed without a click: never the last answer
        {4, 4, "10", 10},
        {6, 6, "Annuler", 0},
        {7, 7, "", 0xFFFF},
    };
    // The closed dialog comes right after a click on "2", so an answer left over from the earlier
    // case would show. Item 7, the empty one between the last two bars, also has the value 0xFFFF;
    // Clic and Quoi tell it from a closed dialog.
    for (const Case &c : cases) {
        TestDialogs::AnswerChoix(c.click);
        const TChoix &r = Choisir(QStringLiteral("Nombre de cadres ?"), chx, false, QStringLiteral("Cadres"));
        EXPECT_EQ(r.Quoi, c.quoi) << c.click;
        EXPECT_EQ(r.Item, QString::fromLatin1(c.item)) << c.click;
        EXPECT_EQ(r.ValChoix(), c.value) << c.click;
        EXPECT_EQ(r.Clic, c.click >= 0) << c.click;
    }
    ASSERT_EQ(TestDialogs::Choix().size(), 5u);
    // The empty item after Annuler is counted: seven texts and one empty make 8.
    EXPECT_EQ(TestDialogs::Choix().front().items.size(), 8);
    EXPECT_EQ(TestDialogs::Choix().front().titre, QStringLiteral("Cadres"));
}

TEST(Dialogues, RefusedCharactersOfTheTextInput)
{
    struct Case {
        const char *text;
        const char *refus;
        std::uint8_t modes;
        int firstRefused;
    } cases[] = {
        {"a/b", "", gsRefusNoms, 1},
        {"Ruche é", "", gsRefusNoms, -1},
        {"Rucheè", "", gsRefusNoms, 5},
        {"a/b", "/", 0, 1},
        {"a/b", "", 0, -1},
        {"x/y", "/", gsRefusNoms, 1}, // the name set replaces Refus
        {"x;y", "/", gsRefusNoms, 1},
        {"1234", "", gsChiffres, -1},
        {"12a4", "", gsChiffres, 2},
    };
    for (const Case &c : cases) {
        // The modes and the caller's own characters are first merged into the effective set, then
        // the text is searched. The result is the index of the first refused character, or -1: in
        // "12a4" the digits-only mode stops at 2.
        const QString refus = GetStrRefus(c.modes, QString::fromUtf8(c.refus));
        EXPECT_EQ(GetStrPremierRefuse(QString::fromUtf8(c.text), refus, c.modes), c.firstRefused) << c.text;
    }
}

TEST(Dialogues, TextInputHandsBackTheTextWithoutOneTrailingComma)
{
    struct Case {
        bool ok;
        const char *typed;
        const char *back;
    } cases[] = {{true, "A1,A2,", "A1,A2"}, {true, "A1,,", "A1,"}, {false, "brouillon,", "brouillon"}, {true, "", ""}};
    for (const Case &c : cases) {
        TestDialogs::AnswerGetStr(c.ok, QString::fromLatin1(c.typed));
        // The old text shows that the variable is overwritten in each case, even by an empty input
        // or after a cancel. The return value is what tells whether the draft was confirmed.
        QString s = QStringLiteral("avant");
        EXPECT_EQ(GetStr(QStringLiteral("Nom"), s, QString(), QString(), 0, gsRefusNoms), c.ok);
        EXPECT_EQ(s, QString::fromLatin1(c.back));
    }
    EXPECT_EQ(TestDialogs::GetStrs().back().Modes, gsRefusNoms);
}

TEST(Dialogues, DateInputOnlyReturnsItsAnswer)
{
    // 12911 = 25 * 512 + 3 * 32 + 15, hence 15/3/2025. The second argument asks to replace the
    // system date, which the hatching date must turn down.
    TestDialogs::AnswerGetDate(12911, true);
    const TGetDateReponse eclosion = GetDate(gdEclosion);
    EXPECT_TRUE(eclosion.ok);
    EXPECT_EQ(eclosion.date, 12911);
    EXPECT_FALSE(eclosion.remplaceSysteme); // only the working date may replace the system date

    TestDialogs::AnswerGetDate(12911, true);
    EXPECT_TRUE(GetDate(gdIntervention).remplaceSysteme);

    TestDialogs::CancelGetDate();
    const TGetDateReponse cancelled = GetDate(gdIntervention);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.date, 0);
    // The cancelled question is recorded like the answered ones.
    EXPECT_EQ(TestDialogs::GetDates(), (std::vector<std::uint8_t>{gdEclosion, gdIntervention, gdIntervention}));
}

TEST(Dialogues, CaptionsOfTheDateInput)
{
    EXPECT_EQ(GetDateCaption(gdIntervention), QStringLiteral("Date d'intervention"));
    EXPECT_EQ(GetDateCaption(gdEclosion), QStringLiteral("Date d'éclosion prévue"));
    EXPECT_EQ(GetDateCaption(gdCreationRucher), QStringLiteral("Date de création de ce nouveau rucher"));
    EXPECT_EQ(GetDateCaption(gdEncagement), QStringLiteral("Date d'encagement de la reine"));
}

TEST(Dialogues, UnexpectedDialogFailsTheTest)
{
    QString s = QStringLiteral("R1");
    // The macro catches the failure raised by the unanswered question and passes when its message
    // holds the given text. The variable must come back unchanged.
    EXPECT_NONFATAL_FAILURE(GetStr(QStringLiteral("Nom de la ruche"), s), "Unexpected text input: Nom de la ruche");
    EXPECT_EQ(s, QStringLiteral("R1"));
    EXPECT_NONFATAL_FAILURE(Choisir(QStringLiteral("Lequel ?"), QStringLiteral("A|B|")), "Unexpected choice");
    EXPECT_NONFATAL_FAILURE(GetDate(gdEncagement), "Unexpected date input");

    // A delayed message needs no queued answer; it is noted, and so is its hiding.
    DelayMsg(0, QStringLiteral("Sauvegarde"), QStringLiteral("V"));
    HideDelayMsg();
    ASSERT_EQ(TestDialogs::Notes().size(), 1u);
    EXPECT_EQ(TestDialogs::Notes().front().a, QStringLiteral("Sauvegarde"));
    EXPECT_EQ(TestDialogs::NotesHidden(), 1);
}

TEST(Dialogues, WithoutAWindowNothingIsAsked)
{
    // A null handler stands for no window. Each function must then return its unanswered result,
    // and GetStr must leave the caller's text alone.
    SetGetStrHandler(nullptr);
    SetChoixHandler(nullptr);
    SetGetDateHandler(nullptr);
    QString s = QStringLiteral("R1");
    EXPECT_FALSE(GetStr(QStringLiteral("Nom"), s));
    EXPECT_EQ(s, QStringLiteral("R1"));
    EXPECT_EQ(Choisir(QStringLiteral("?"), QStringLiteral("A|B|")).Item, QString());
    EXPECT_FALSE(GetDate(gdIntervention).ok);
}
