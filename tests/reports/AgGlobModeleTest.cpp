/*
 * Checks how a short list of dated notes becomes a full agenda. The first useful line gives a full
 * date, and later lines start with a day and month, a number of days or plain text.
 * ConstruitAgendaGlobal turns them into day lines under month headings, or reports the line that
 * stops it. DecaleDelais works on the source itself and shifts its delays, while small helpers
 * give the caption, the colour and the replacement check.
 */
#include "uAgGlobModele.h"

#include "uClock.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <gtest/gtest.h>

namespace {

// Delays count from the last dated line, not from the line above: 5 and 12 after 15 March give the
// 20th and the 27th. A line without date or delay belongs to the day above it, so the last one
// joins 18 April.
const QStringList kExemple = {"15/03/2023 visite de printemps", "5 placer langes pour controle varroas",
                              "12 compter varroas",             "15/4 pose des hausses",
                              "3 matin: Orpheliner R1",         "soir: Placer barrette greffée dans R1"};

class AgGlobModeleTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(9, 0)); });
    }
};

} // namespace

TEST_F(AgGlobModeleTest, DesignExample)
{
    const TAgGlobResultat r = ConstruitAgendaGlobal(kExemple, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lignes, QStringList({"===== Mars ===", "Mer 15 visite de printemps", "Lun 20 placer langes pour controle varroas",
                                     "Lun 27 compter varroas", "===== Avril ===", "Sam 15 pose des hausses",
                                     "Mar 18 matin: Orpheliner R1", "       soir: Placer barrette greffée dans R1"}));
    EXPECT_EQ(r.caption, QStringLiteral("Agenda apicole en 2023"));
    EXPECT_TRUE(r.avertissements.isEmpty());

    TAgGlobOptions o;
    o.avecTitre = true;
    o.nomSource = QStringLiteral("Printemps");
    // The comment and the blank line in front are skipped, so the date is still found on the third
    // line.
    const TAgGlobResultat t = ConstruitAgendaGlobal(QStringList{"* commentaire", ""} + kExemple, o);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.lignes.mid(0, 3), QStringList({"\tAgenda apicole: Printemps en 2023", "===== Mars ===", "Mer 15 visite de printemps"}));
}

TEST_F(AgGlobModeleTest, EveryDayAcrossNewYearWithItsJanuaryHeading)
{
    TAgGlobOptions o;
    o.toutesDates = true;
    // Three days after 30 December 2024 is 2 January 2025. The January heading has to come before
    // the bare line of the 1st, or directly before the 2nd when bare days are not asked for.
    const TAgGlobResultat r = ConstruitAgendaGlobal({"30/12/2024 a", "3 b"}, o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lignes, QStringList({"===== Décembre ===", "Lun 30 a", "Mar 31", "===== Janvier ===", "Mer  1", "Jeu  2 b"}));
    const TAgGlobResultat sans = ConstruitAgendaGlobal({"30/12/2024 a", "3 b"}, {});
    EXPECT_EQ(sans.lignes, QStringList({"===== Décembre ===", "Lun 30 a", "===== Janvier ===", "Jeu  2 b"}));
    // The delay counts from 16 April, the nearest date above, so c falls on the 18th.
    const TAgGlobResultat tout = ConstruitAgendaGlobal({"15/4/2023 a", "16/4 b", "2 c"}, o);
    EXPECT_EQ(tout.lignes, QStringList({"===== Avril ===", "Sam 15 a", "Dim 16 b", "Lun 17", "Mar 18 c"}));
}

TEST_F(AgGlobModeleTest, WrongDatesAndDelaysStopTheBuild)
{
    // ligne counts from 0, the message from 1. A repeated date is refused like an earlier one, and
    // "3h" is an error rather than plain text.
    const struct {
        const char *nom;
        QStringList source;
        int ligne;
        const char *mot;
    } cas[] = {
        {"a delay that does not increase", {"15/03/2023 a", "15 b", "12 c"}, 2, "12"},
        {"a date that goes back", {"15/03/2023 a", "10/3 b"}, 1, "10/3"},
        {"the same date again", {"15/03/2023 a", "15/3 b"}, 1, "15/3"},
        {"no month", {"15/03/2023 a", "15/13 b"}, 1, "15/13"},
        {"digits and letters", {"15/03/2023 a", "3h b"}, 1, "3h"},
    };
    for (const auto &c : cas) {
        const TAgGlobResultat r = ConstruitAgendaGlobal(c.source, {});
        EXPECT_FALSE(r.ok) << c.nom;
        EXPECT_EQ(r.ligneErreur, c.ligne) << c.nom;
        EXPECT_EQ(r.motErreur, QString::fromUtf8(c.mot)) << c.nom;
        EXPECT_EQ(r.lignes, QStringList({"£Erreur ligne " + QString::number(c.ligne + 1) + ": Mauvaise date ( " + c.mot + " )", "",
                                         ";Les dates et décalages doivent être dans l'ordre croissant"}))
            << c.nom;
    }
    // After a new date the delays start again from 1.
    EXPECT_TRUE(ConstruitAgendaGlobal({"15/03/2023 a", "15 b", "15/4 c", "1 d"}, {}).ok);
}

TEST_F(AgGlobModeleTest, YearOfALaterDateIsIgnoredWithAWarning)
{
    // The first line alone sets the year: the second date is planned in 2023 whatever it says.
    const TAgGlobResultat r = ConstruitAgendaGlobal({"15/03/2023 a", "15/4/2024 b"}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.avertissements, QStringList({"Ligne 2, L'année précisée n'est pas prise en compte ( 15/4/2024 )"}));
    EXPECT_EQ(r.lignes.last(), QStringLiteral("Sam 15 b")) << "15 April 2023 was a Saturday";
}

TEST_F(AgGlobModeleTest, FirstUsefulLineMustHoldAFullDate)
{
    // "15/3" lacks its year. Skipped lines still count in the position: index 2, shown as "Ligne
    // 3".
    const TAgGlobResultat r = ConstruitAgendaGlobal({"* x", "", "15/3 a"}, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.ligneErreur, 2);
    EXPECT_EQ(r.boiteErreur, QStringLiteral("Ligne 3: Le premier mot doit être une\rdate valide de la forme \"jour/mois/année\"\r\r"
                                            "Exemple: 15/06/2025  ou  15/6/25\r\rImpossible de continuer"));
    const TAgGlobResultat vide = ConstruitAgendaGlobal({"* rien", ""}, {});
    EXPECT_FALSE(vide.ok);
    // There is no line to point at, hence -1.
    EXPECT_EQ(vide.ligneErreur, -1);
    EXPECT_EQ(vide.boiteErreur, QStringLiteral("Le texte source ne contient aucune ligne utile\r\rImpossible de continuer"));
    EXPECT_EQ(PremLigneUtile({"*a", "", "b"}), 2);
}

TEST_F(AgGlobModeleTest, ShiftingDelays)
{
    const TAgGlobDecalage r = DecaleDelais({"15/3/2023 a", "5 b", "* c", "12  c ", "15/4 d", "3 e"}, 1, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lignes, QStringList({"15/3/2023 a", "6   b", "* c", "13  c", "15/4 d", "3 e"}));
    EXPECT_EQ(r.modifiees, QList<int>({1, 3}));
    EXPECT_EQ(DecaleDelais({"365 traitement"}, 0, 1).lignes, QStringList({"366 traitement"}));

    // A delay may go from 1 to 366. Here 366 cannot grow, and "5 a", which could, is left alone
    // too: the shift applies to the whole block or not at all.
    const TAgGlobDecalage refus = DecaleDelais({"5 a", "366 traitement"}, 0, 1);
    EXPECT_FALSE(refus.ok);
    EXPECT_EQ(refus.lignes, QStringList({"5 a", "366 traitement"})) << "nothing changed";
    EXPECT_EQ(refus.ligneErreur, 1);
    EXPECT_EQ(refus.boiteErreur,
              QStringLiteral("Ligne 2: Impossible de modifier le décalage de date \" 366 \"\r\rImpossible de continuer"));
    EXPECT_FALSE(DecaleDelais({"1 a"}, 0, -1).ok);
    EXPECT_EQ(DecaleDelais({"2 a"}, 0, -1).lignes, QStringList({"1   a"}));
}

TEST_F(AgGlobModeleTest, YearColourAndReplacement)
{
    // The colour depends on the year of the first useful line. An empty source and an unreadable
    // date each have a value of their own.
    EXPECT_EQ(CouleurAnnee({"15/03/2023 a"}), 0x4D51E6u);
    EXPECT_EQ(CouleurAnnee({"* x", "1/1/2025 a"}), 0xFF8000u);
    EXPECT_EQ(CouleurAnnee({}), 0x808080u);
    EXPECT_EQ(CouleurAnnee({"abc"}), 0xFF00FFu);
    EXPECT_TRUE(RemplacementPossible(QStringLiteral("R1")));
    EXPECT_FALSE(RemplacementPossible(QStringLiteral("R")));
    EXPECT_FALSE(RemplacementPossible(QStringLiteral("R1 R2")));
    EXPECT_FALSE(RemplacementPossible(QString(65, QLatin1Char('x'))));
    EXPECT_EQ(CaptionAgGlob(QStringLiteral("Essai"), DateToPacked(QDate(2025, 3, 1))), QStringLiteral("Agenda apicole: Essai en 2025"));
}
