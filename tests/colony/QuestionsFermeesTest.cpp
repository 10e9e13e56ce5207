// Each question of the colony's models closed without an answer (Escape, the window's close
// icon): the question is asked, and the apiary in memory and the data folder stay as they were.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "FakeVisitHotes.h"
#include "TestBoxes.h"
#include "TestFichiers.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uMaintenanceRucher.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRuchetteModele.h"
#include "uVisitModele.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// R1 needs a visit from an earlier season, otherwise the two questions about forgetting old visits
// would have nothing to ask about.
const std::uint16_t kAnDernier = PackedOf(2, 9, 2023);
const std::uint16_t kJour = PackedOf(5, 6, 2024);

// The nucleus's destination: an apiary where its name is taken.
class EspaceRuchette final : public IEspaceRuchette {
public:
    // Borrowed, not owned: SetUp points it at the fixture's own pre, which lives as long as this
    // object's use in the test.
    TOBox *dest = nullptr;
    // The name asked for is ignored and dest is returned whatever it is.
    TOBox *OuvreRucher(const QString &) override { return dest; }
    TOBox *NouveauRucher() override { return nullptr; }
    // These two report success and change nothing, so a nucleus that stays in its apiary stays
    // because of the closed question and not because the host refused.
    bool Enleve(TOBox &, TFigure &) override { return true; }
    bool Renomme(TOBox &, TFigure &) override { return true; }
    void Montre(TOBox &) override {}
};

// Members are built in the order written: modele takes espace and formes, so it has to come after
// them. The temporary data folder comes first, so it exists before the apiaries and outlives them.
struct QuestionsFermees : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    TOBox pre;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    EspaceRuchette espaceRuchette;
    TVisitModel modele{espace, formes};

    // Name and type are set before the hive is placed in order among the others. The default type
    // 'R' is a hive; SetUp gives 'T' to the nuclei.
    static TFigure *ruche(TOBox &b, const QString &nom, char typ = 'R')
    {
        TFigure *f = b.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = typ;
        b.Ruches.PlaceEnOrdre(f);
        return f;
    }
    // Records a visit on day d, word 0 of the visit being its date. AddDates comes last, once the
    // hive holds the visit, so that the apiary's dates take it into account.
    static void visite(TOBox &b, TFigure &f, std::uint16_t d)
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[25] = 3;
        f.Visits.PlaceEnOrdre(v);
        b.AddDates(f);
    }
    // "Bois": R1 visited last season and this one, R2 dead, the nucleus N1; its file written.
    // "Pre" has a nucleus N1 too.
    void SetUp() override
    {
        // The clock and DateCourante are separate and are both set to the same day. The years 2023
        // and 2024 in the expected questions depend on it.
        FixToday(15, 6, 2024);
        DateCourante = PackedOf(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        box.DepuisLe = PackedOf(1, 3, 2023);
        TFigure *r1 = ruche(box, QStringLiteral("R1"));
        visite(box, *r1, kAnDernier);
        visite(box, *r1, kJour);
        ruche(box, QStringLiteral("R2"))->PropRuche[ppMorte] = 1;
        ruche(box, QStringLiteral("N1"), 'T');
        pre.Nom = QStringLiteral("Pre");
        ruche(pre, QStringLiteral("N1"), 'T');
        espaceRuchette.dest = &pre;
        QDir().mkpath(CheminRucher(box.Nom));
        QByteArray ms;
        box.Pack(ms);
        QFile f(CheminRucher(box.Nom) + QStringLiteral("Actuel"));
        // A fatal failure here keeps the test body from running, so the questions are not asked
        // against a data folder that lacks its file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
        Ecrite(box);
        Ecrite(pre);
    }
    // What a closed question must leave alone: both apiaries in memory (bytes, modified flag,
    // undo ring) and every file of the data folder.
    std::string records() const
    {
        // The result is one text, a part for the folder and a line for each apiary, so a single
        // comparison covers everything and a failure prints what differs.
        QStringList r = TestFichiers::Empreinte(DossierDonnees);
        for (const TOBox *b : {&box, &pre}) {
            QByteArray ms;
            b->Pack(ms);
            r << b->Nom + QStringLiteral(" ") + QString::fromLatin1(ms.toHex()) + QStringLiteral(" modifié ")
                     + QString::number(b->Modified()) + QStringLiteral(" pas ") + QString::number(b->iUndo());
        }
        return r.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(QuestionsFermees, EachQuestionClosedLeavesTheRecordsAsTheyWere)
{
    // Each case is played in this order: avant, the snapshot, the queued answers, action, the
    // comparison. Changes made by avant are therefore part of the reference state.
    const struct {
        const char *question; // the start of the question's text
        std::function<void(QuestionsFermees &)> avant;  // what comes before (an opening, typing)
        std::function<void(QuestionsFermees &)> action; // what asks
        std::vector<std::uint8_t> ensuite;              // answers of the boxes that follow the closed one
    } cas[] = {
        {"Impossible de visiter une ruche morte !",
         [](QuestionsFermees &) {},
         [](QuestionsFermees &t) { EXPECT_FALSE(t.modele.Go('e', t.box, *t.box.Ruches.GetByName(QStringLiteral("R2")), kJour)); },
         {}},
        {"La ruche R1 est vidée..",
         [](QuestionsFermees &t) {
             ASSERT_TRUE(t.modele.Go('e', t.box, *t.box.Ruches.GetByName(QStringLiteral("R1")), PackedOf(10, 6, 2024)));
             // The typing goes into the model's Saisie before the snapshot; the cancelled store()
             // must not carry it over to the hive.
             t.modele.Saisie.CCenlev = 2;
             t.modele.Saisie.RetBees = true;
             t.modele.Saisie.RecMiel = QStringLiteral("12");
         },
         [](QuestionsFermees &t) { EXPECT_EQ(TEnreg::Annulee, t.modele.store()); },
         {}},
        {"Aucune ruche(tte) vide n'a été trouvée",
         [](QuestionsFermees &t) {
             // The same visit as in the case before but with nothing typed. Here a second box
             // follows the closed question, which is why mrOk is queued after it.
             ASSERT_TRUE(t.modele.Go('e', t.box, *t.box.Ruches.GetByName(QStringLiteral("R1")), PackedOf(10, 6, 2024)));
         },
         [](QuestionsFermees &t) { EXPECT_EQ(0, t.modele.PlaceRuchettesCibles()); },
         {mrOk}},
        {"Conserver les visites de 2023 ?", [](QuestionsFermees &) {}, [](QuestionsFermees &t) { EXPECT_FALSE(OublieVieillesVisites(t.box, true)); }, {}},
        {"Etes vous certain de vouloir oublier les visites antérieures à 2024 ?",
         [](QuestionsFermees &) {},
         [](QuestionsFermees &t) { EXPECT_FALSE(OublieVieillesVisites(t.box, false)); },
         {}},
        {"La ruche N1 existe déjà dans \"Pre\"",
         [](QuestionsFermees &) {},
         [](QuestionsFermees &t) {
             // The visit that would accompany the nucleus to its new place. PlaceRuchette must
             // answer Restee, since "Pre" already has an N1 and the question about it is closed.
             TVisite creation;
             creation.Clear(true);
             EXPECT_EQ(TPlacement::Restee,
                       PlaceRuchette(t.espaceRuchette, t.box, *t.box.Ruches.GetByName(QStringLiteral("N1")), QStringLiteral("Pre"), 0, creation));
         },
         {mrOk}},
    };
    // The cases share one fixture and run one after the other. That works because each must leave
    // the records unchanged, so a failure in one can carry over to those that follow.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.question);
        TestBoxes::Install();
        c.avant(*this);
        const std::string avant = records();
        // The closing answer is queued first, so it goes to the question under test; the answers
        // in ensuite go to the boxes after it.
        TestBoxes::Answer(mrFerme);
        for (const std::uint8_t r : c.ensuite)
            TestBoxes::Answer(r);
        c.action(*this);
        // Fatal, because front() on an empty list is undefined. It also catches an action that
        // asked nothing and would otherwise pass as having changed nothing.
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_TRUE(TestBoxes::Shown().front().texte.startsWith(QString::fromUtf8(c.question)))
            << TestBoxes::Shown().front().texte.toStdString();
        // No answer is left over, so the boxes that were expected after the closed question did
        // appear.
        EXPECT_EQ(0, TestBoxes::Pending());
        EXPECT_EQ(avant, records());
    }
}

} // namespace
