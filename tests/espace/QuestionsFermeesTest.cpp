// Each question of the operation's commands closed without an answer (Escape, the window's
// close icon): the question is asked, and the data folder and the tabs stay as they were.
#include "EspaceFixture.h"
#include "TestEdition.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "TestFichiers.h"
#include "uApiBox.h"
#include "uDeplacements.h"
#include "uEnregistrement.h"
#include "uEntretien.h"
#include "uEspaceTravail.h"
#include "uOperationsRuches.h"
#include "uOuverture.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const TRucherArbre kBois{QStringLiteral("Bois")};
const TRucherArbre kPre{QStringLiteral("Pre")};
// The workshop is designated by the flag, with an empty name.
const TRucherArbre kAtelier{QString(), true};

struct QuestionsFermees : EspaceFixture {
    // This overload hides the inherited Ecrit, so raw bytes have to be written through the
    // qualified EspaceFixture::Ecrit. The folder comes from box.Nom, which must therefore be set
    // before the call.
    static void Ecrit(const TOBox &box, const QString &fichier = QStringLiteral("Actuel"))
    {
        QByteArray ms;
        box.Pack(ms);
        EspaceFixture::Ecrit(CheminRucher(box.Nom) + fichier, ms);
    }
    // The workshop (W1), "Bois" (R1 with a queen and a visit, an old composition kept beside),
    // "Pre" (T1 drone-laying) and a loaded truck.
    void SetUp() override
    {
        // Overriding SetUp replaces the inherited one, which runs only if it is called here.
        EspaceFixture::SetUp();
        TOBox atelier;
        atelier.Nom = QStringLiteral("Atelier");
        Ruche(atelier, QStringLiteral("W1"));
        QByteArray ms;
        atelier.Pack(ms);
        EspaceFixture::Ecrit(CheminAtelier() + QStringLiteral("Contenu"), ms);

        TOBox bois;
        bois.Nom = QStringLiteral("Bois");
        TFigure &r1 = Ruche(bois, QStringLiteral("R1"));
        // R1 needs a queen for the last case, which tries to move her to T1; the state given to T1
        // in the same slot 3 below brings up the warning.
        r1.Reine[3] = 1;
        r1.Reine[0] = J(2025, 5, 10);
        TVisite v;
        v.VisData.dw[0] = J(2026, 5, 3);
        // The visit is filed under the same day as the date in its own data, 3 May 2026.
        r1.Visits.vSet(J(2026, 5, 3), v);
        bois.AddDates(r1);
        Ruche(bois, QStringLiteral("R2"), 'R', 120);
        Ecrit(bois);
        // The same box is written again under the name that the case on erasing an old structure
        // passes to EffaceAncienneComposition.
        Ecrit(bois, QStringLiteral("du 1-3 au 2-5"));

        TOBox pre;
        pre.Nom = QStringLiteral("Pre");
        Ruche(pre, QStringLiteral("T1"), 'T').Reine[3] = etBourdonneuse;
        Ecrit(pre);

        // The truck just has to hold a file for the question about emptying it to be asked; these
        // bytes are not a packed box.
        EspaceFixture::Ecrit(CheminCamion() + QStringLiteral("R9"), QByteArray("camion"));
    }
    // What a closed question must leave alone: every file of the data folder, and no tab left
    // with changes.
    std::string records()
    {
        // Tabs add a line only when modified, so an action that merely opens an apiary leaves the
        // result unchanged. Plain text lets a failed comparison show which file or tab differs.
        QStringList r = TestFichiers::Empreinte(DossierDonnees);
        for (const TOBox *b : espace.Boxes())
            if (b->Modified())
                r << QStringLiteral("modifié : ") + b->Nom;
        return r.join(QLatin1Char('\n')).toStdString();
    }
    TOBox &ouvre(const QString &nom)
    {
        TOBox *b = OuvreRucherArbre(espace, fenetre, TRucherArbre{nom});
        EXPECT_NE(nullptr, b);
        return *b;
    }
};

TEST_F(QuestionsFermees, EachQuestionClosedLeavesTheRecordsAsTheyWere)
{
    // The cases share one data folder, prepared once. Each relies on the earlier ones having
    // changed nothing: if the first really removed "Pre", the questions about replacing it would
    // no longer come up.
    const struct {
        const char *question; // the start of the question's text
        std::function<void(QuestionsFermees &)> action;
    } cas[] = {
        {"Voulez-vous vraiment placer le dossier",
         [](QuestionsFermees &t) { SupprimeRucher(t.espace, t.fenetre, QStringLiteral("Pre")); }},
        {"Le rucher \"Pre\"\rexiste déjà. Voulez-vous le remplacer ?",
         [](QuestionsFermees &t) {
             // The name typed is that of an existing apiary, which leads to the question about
             // replacing it.
             TestDialogs::AnswerGetStr(true, QStringLiteral("Pre"));
             EnregistreSousOuRenomme(t.espace, t.fenetre, t.ouvre(QStringLiteral("Bois")), 1);
         }},
        {"Le rucher \"Pre\" existe déjà.\rToutes ses données seront perdues.",
         [](QuestionsFermees &t) {
             TestDialogs::AnswerGetStr(true, QStringLiteral("Pre"));
             EXPECT_EQ(nullptr, NewRR(t.espace, t.fenetre));
         }},
        {"Toute manipulation de hausse antérieure à 2025", [](QuestionsFermees &t) { AllegeHistoriqueHausses(t.fenetre); }},
        {"Attention: pas de retour arrière possible.",
         [](QuestionsFermees &t) { VideCamion(t.espace, t.fenetre); }},
        {"Effacer cette ancienne structure de \"Bois\" ?",
         [](QuestionsFermees &t) { EffaceAncienneComposition(t.ouvre(QStringLiteral("Bois")), 2026, QStringLiteral("du 1-3 au 2-5")); }},
        {"Intégrer cette action dans une visite ?",
         [](QuestionsFermees &t) {
             TOBox &bois = t.ouvre(QStringLiteral("Bois"));
             // An empty result is what the caller gets when the question is closed; R2 stays out
             // of the truck and no visit is added to it.
             EXPECT_TRUE(IntegreDansVisite(bois, *bois.Ruches.GetByName(QStringLiteral("R2")), TDestination::Camion, 2).isEmpty());
         }},
        {"Une fois remisée, R1 perdra trace",
         [](QuestionsFermees &t) { DeplaceRuche(t.espace, t.fenetre, kBois, QStringLiteral("R1"), kAtelier); }},
        {"Manoeuvre hasardeuse:\rT1 est bourdonneuse",
         [](QuestionsFermees &t) { DeplaceReine(t.espace, t.fenetre, kBois, QStringLiteral("R1"), kPre, QStringLiteral("T1")); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.question);
        // Boxes and dialogs are installed again for each case, so that answers and texts from the
        // previous one do not count.
        TestBoxes::Install();
        TestDialogs::Install();
        // Taken before the action, because the comparison is between the two states and not with a
        // fixed list.
        const std::string avant = records();
        TestBoxes::Answer(mrFerme);
        c.action(*this);
        ASSERT_FALSE(TestBoxes::Shown().empty());
        // The last box shown is the one compared, and only by its beginning, since the table holds
        // just the start of each text.
        EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QString::fromUtf8(c.question)))
            << TestBoxes::Shown().back().texte.toStdString();
        // No answer left in the queue means that mrFerme was really used up by a question.
        EXPECT_EQ(0, TestBoxes::Pending());
        EXPECT_EQ(avant, records());
    }
}

} // namespace
