// A colony moved between two files as one transaction: what is refused before anything
// changes, the journal completed at the next start, and a child process killed at every step
// of a move's file work leaving each colony in exactly one file.
#include "ApiTestOutils.h"
#include "ProcessusFils.h"
#include "uApiFichier.h"
#include "uJournalMouvements.h"

#include <QtCore/QDirIterator>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <stdexcept>

using namespace ApiTest;

namespace {

constexpr TDestination Camion = TDestination::Camion, Cave = TDestination::Cave;

struct Journal : testing::Test {
    DossierDonneesTemp dossier;

    void SetUp() override { FixeAujourdhui(); }

    static QString actuel(const QString &rucher) { return CheminRucher(rucher) + QStringLiteral("Actuel"); }
    static QString mortes(const QString &rucher) { return CheminRucher(rucher) + QStringLiteral("Mortes"); }
    static QString rue(TDestination ou, const QString &nom) { return CheminCamCav(ou) + nom + QStringLiteral(".Rue"); }

    static QByteArray record(const QString &nom)
    {
        TOBox b;
        QByteArray ms;
        b.PackRuche(ms, *Ruche(b, nom));
        return ms;
    }
    static void ecritRucher(const QString &chemin, const QStringList &noms)
    {
        TOBox b;
        b.Nom = QStringLiteral("x");
        for (const QString &n : noms)
            Ruche(b, n);
        QByteArray ms;
        b.Pack(ms);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
    }
    static void ecritRue(TDestination ou, const QString &nom)
    {
        QDir().mkpath(CheminCamCav(ou));
        QFile f(rue(ou, nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ImageRue(record(nom)));
    }

    // The two apiaries, the truck and the cellar as every case starts: "Chenes" holds R29, R3
    // and R5, "Acacias" R1, the truck C1, the cellar N4.
    static void depart()
    {
        QDir(DossierDonnees).removeRecursively();
        ecritRucher(actuel(QStringLiteral("Chenes")), {QStringLiteral("R29"), QStringLiteral("R3"), QStringLiteral("R5")});
        ecritRucher(actuel(QStringLiteral("Acacias")), {QStringLiteral("R1")});
        ecritRue(Camion, QStringLiteral("C1"));
        ecritRue(Cave, QStringLiteral("N4"));
    }

    // How many times each colony name is found in the files of the data folder.
    static std::map<QString, int> colonies()
    {
        std::map<QString, int> n;
        QDirIterator it(DossierDonnees, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            const QFileInfo fi(chemin);
            if (fi.suffix() == QStringLiteral("bak"))
                continue;
            if (fi.suffix() == QStringLiteral("Rue")) {
                const std::unique_ptr<TFigure> f = LireFichierRuche(chemin, VersionFormat);
                EXPECT_NE(nullptr, f) << chemin.toStdString();
                if (f)
                    ++n[f->NomR];
            } else if (fi.fileName() == QStringLiteral("Actuel") || fi.fileName() == QStringLiteral("Mortes")) {
                TOBox b;
                EXPECT_EQ(TLecture::Reussie, b.ChargeDiscret(chemin)) << chemin.toStdString();
                for (const TFigure *f : b.Ruches.Items)
                    ++n[f->NomR];
            }
        }
        return n;
    }
};

TMouvement charge(TDestination ou, const QString &rucher, const QString &nom, const QByteArray &rec)
{
    return {{TOpDisque::Retire, CheminRucher(rucher) + QStringLiteral("Actuel"), nom, rec},
            {TOpDisque::EcritRue, CheminCamCav(ou) + nom + QStringLiteral(".Rue"), nom, rec}};
}

TMouvement decharge(TDestination ou, const QString &rucher, const QString &nom, const QByteArray &rec)
{
    return {{TOpDisque::SupprimeRue, CheminCamCav(ou) + nom + QStringLiteral(".Rue"), nom, rec},
            {TOpDisque::Ajoute, CheminRucher(rucher) + QStringLiteral("Actuel"), nom, rec}};
}

TMouvement detruit(const QString &rucher, const QString &nom, const QByteArray &rec)
{
    return {{TOpDisque::Ajoute, CheminRucher(rucher) + QStringLiteral("Mortes"), nom, rec},
            {TOpDisque::Retire, CheminRucher(rucher) + QStringLiteral("Actuel"), nom, rec}};
}

} // namespace

TEST_F(Journal, AMoveChangesBothFilesAndItsInverseTakesItBack)
{
    depart();
    const QByteArray r29 = record(QStringLiteral("R29"));
    ASSERT_TRUE(AppliqueMouvement(charge(Camion, QStringLiteral("Chenes"), QStringLiteral("R29"), r29), QStringLiteral("R29")));
    EXPECT_TRUE(QFileInfo::exists(rue(Camion, QStringLiteral("R29"))));
    EXPECT_EQ(1, colonies()[QStringLiteral("R29")]);
    EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
    TOBox b;
    ASSERT_EQ(TLecture::Reussie, b.ChargeDiscret(actuel(QStringLiteral("Chenes"))));
    EXPECT_EQ(nullptr, b.Ruches.GetByName(QStringLiteral("R29")));
    EXPECT_EQ(2, b.Ruches.Count());

    ASSERT_TRUE(AppliqueMouvement(Inverse(charge(Camion, QStringLiteral("Chenes"), QStringLiteral("R29"), r29)), QStringLiteral("R29")));
    EXPECT_FALSE(QFileInfo::exists(rue(Camion, QStringLiteral("R29"))));
    ASSERT_EQ(TLecture::Reussie, b.ChargeDiscret(actuel(QStringLiteral("Chenes"))));
    EXPECT_NE(nullptr, b.Ruches.GetByName(QStringLiteral("R29")));
    EXPECT_EQ(1, colonies()[QStringLiteral("R29")]);
}

// The dead colonies and the workshop are history: an R2 that died in spring and the swarm
// later put in R2's box that died in autumn are both kept, and the undo of the second takes
// out the second alone.
TEST_F(Journal, TheDeadColoniesAndTheWorkshopKeepEveryRecordOfAName)
{
    for (const QString &fichier : QStringList{mortes(QStringLiteral("Chenes")), CheminAtelier() + QStringLiteral("Contenu")}) {
        SCOPED_TRACE(fichier.toStdString());
        depart();
        QByteArray recs[2];
        for (int k = 0; k < 2; ++k) {
            TOBox b;
            TFigure *f = Ruche(b, QStringLiteral("R2"));
            Visite(*f, J(2025, 4 + 5 * k, 10), k == 0 ? QStringLiteral("~morte au printemps") : QStringLiteral("~morte en automne"));
            b.PackRuche(recs[k], *f);
            ASSERT_TRUE(AppliqueMouvement({{TOpDisque::Ajoute, fichier, QStringLiteral("R2"), recs[k], nullptr}}, QStringLiteral("R2")));
        }
        const auto remarques = [&] {
            QStringList l;
            TOBox b;
            EXPECT_EQ(TLecture::Reussie, b.ChargeDiscret(fichier));
            for (const TFigure *f : b.Ruches.Items) {
                EXPECT_EQ(QStringLiteral("R2"), f->NomR);
                TVisite v;
                f->Visits.vGet(std::uint16_t(0), v);
                l << v.Rem;
            }
            l.sort();
            return l;
        };
        EXPECT_EQ((QStringList{QStringLiteral("morte au printemps"), QStringLiteral("morte en automne")}), remarques());
        ASSERT_TRUE(AppliqueMouvement(Inverse({{TOpDisque::Ajoute, fichier, QStringLiteral("R2"), recs[1], nullptr}}), QStringLiteral("R2")));
        EXPECT_EQ(QStringList{QStringLiteral("morte au printemps")}, remarques());
    }
    // An apiary's composition keeps one hive of a name: the record taking its place replaces it.
    ASSERT_TRUE(AppliqueMouvement({{TOpDisque::Ajoute, actuel(QStringLiteral("Acacias")), QStringLiteral("R1"), record(QStringLiteral("R1")), nullptr}},
                                  QStringLiteral("R1")));
    EXPECT_EQ(1, colonies()[QStringLiteral("R1")]);
}

// What would lose or duplicate a colony is refused before any file changes: a truck file of
// that name already there (it would survive only as a ".bak"), a truck file gone since (the
// colony went to another apiary: an undo of its load would bring it back twice).
TEST_F(Journal, AMoveThatWouldLoseOrDuplicateAColonyIsRefusedAndChangesNothing)
{
    struct Cas {
        const char *quoi;
        TMouvement m;
        const char *raison;
    } const cas[] = {
        {"a truck file of the name", charge(Camion, QStringLiteral("Chenes"), QStringLiteral("C1"), record(QStringLiteral("C1"))),
         "existe déjà : la colonie qu'il contient n'est pas remplacée."},
        {"a truck file gone", decharge(Camion, QStringLiteral("Chenes"), QStringLiteral("R77"), record(QStringLiteral("R77"))),
         "\"R77\" a quitté le camion ou la cave depuis."},
        {"a truck file of another colony",
         {{TOpDisque::SupprimeRue, CheminCamCav(Cave) + QStringLiteral("N4.Rue"), QStringLiteral("N5"), QByteArray()}},
         "\"N5\" a quitté le camion ou la cave depuis."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        depart();
        const std::map<QString, int> avant = colonies();
        const QByteArray chenes = LitTout(actuel(QStringLiteral("Chenes")));
        QString raison;
        EXPECT_FALSE(AppliqueMouvement(c.m, QStringLiteral("x"), &raison));
        EXPECT_TRUE(raison.endsWith(QString::fromUtf8(c.raison))) << raison.toStdString();
        EXPECT_EQ(avant, colonies());
        EXPECT_EQ(chenes, LitTout(actuel(QStringLiteral("Chenes"))));
        EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
        EXPECT_FALSE(QFileInfo::exists(CheminCamCav(Camion) + QStringLiteral("C1.bak")));
    }
}

TEST_F(Journal, AStartCompletesTheMoveItsJournalWasLeftForAndSaysSo)
{
    depart();
    EXPECT_EQ(QString(), ReprendMouvement());
    const QByteArray r3 = record(QStringLiteral("R3"));
    // The move stops right after its journal was written.
    SetEtapeMouvement([](int n) {
        if (n == 1)
            throw std::runtime_error("coupé");
    });
    EXPECT_THROW(AppliqueMouvement(detruit(QStringLiteral("Chenes"), QStringLiteral("R3"), r3), QStringLiteral("R3 détruite")),
                 std::runtime_error);
    SetEtapeMouvement(nullptr);
    ASSERT_TRUE(QFileInfo::exists(CheminJournalMouvements()));
    EXPECT_FALSE(QFileInfo::exists(mortes(QStringLiteral("Chenes"))));

    EXPECT_EQ(QStringLiteral("Un déplacement de colonie avait été interrompu (R3 détruite).\r"
                             "Il vient d'être achevé : la colonie n'est qu'à un seul endroit."),
              ReprendMouvement());
    EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
    TOBox b;
    ASSERT_EQ(TLecture::Reussie, b.ChargeDiscret(mortes(QStringLiteral("Chenes"))));
    EXPECT_NE(nullptr, b.Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_EQ(1, colonies()[QStringLiteral("R3")]);

    // A journal that cannot be read stays, and is said.
    QFile j(CheminJournalMouvements());
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("MELVMVT1\x05");
    j.close();
    EXPECT_TRUE(ReprendMouvement().contains(QStringLiteral("n'a pas pu être lu : il est laissé en place.")));
    EXPECT_TRUE(QFileInfo::exists(CheminJournalMouvements()));
}

// A child process runs each move and its inverse and is killed at each step of the file
// work; the next start completes what the journal holds: each colony is then in exactly one
// file, and in the place either before or after the move.
TEST_F(Journal, AMoveKilledAtAnyStepLeavesEachColonyInExactlyOnePlace)
{
    struct Cas {
        const char *quoi;
        TMouvement m;
        QString nom;
        QString avant, apres; // the file holding the colony before and after
    };
    const QString chenes = actuel(QStringLiteral("Chenes")), acacias = actuel(QStringLiteral("Acacias"));
    std::vector<Cas> cas = {
        {"load on the truck", charge(Camion, QStringLiteral("Chenes"), QStringLiteral("R29"), record(QStringLiteral("R29"))),
         QStringLiteral("R29"), chenes, rue(Camion, QStringLiteral("R29"))},
        {"into the cellar", charge(Cave, QStringLiteral("Chenes"), QStringLiteral("R5"), record(QStringLiteral("R5"))),
         QStringLiteral("R5"), chenes, rue(Cave, QStringLiteral("R5"))},
        {"unload in another apiary", decharge(Camion, QStringLiteral("Acacias"), QStringLiteral("C1"), record(QStringLiteral("C1"))),
         QStringLiteral("C1"), rue(Camion, QStringLiteral("C1")), acacias},
        {"out of the cellar", decharge(Cave, QStringLiteral("Chenes"), QStringLiteral("N4"), record(QStringLiteral("N4"))),
         QStringLiteral("N4"), rue(Cave, QStringLiteral("N4")), chenes},
        {"destroy", detruit(QStringLiteral("Chenes"), QStringLiteral("R3"), record(QStringLiteral("R3"))), QStringLiteral("R3"),
         chenes, mortes(QStringLiteral("Chenes"))},
    };
    for (std::size_t i = 0, n = cas.size(); i < n; ++i) {
        Cas inverse = cas[i];
        inverse.quoi = "undo";
        inverse.m = Inverse(cas[i].m);
        std::swap(inverse.avant, inverse.apres);
        cas.push_back(inverse);
    }
    const auto tient = [](const QString &fichier, const QString &nom) {
        if (fichier.endsWith(QStringLiteral(".Rue")))
            return QFileInfo::exists(fichier);
        TOBox b;
        return b.ChargeDiscret(fichier) == TLecture::Reussie && b.Ruches.GetByName(nom) != nullptr;
    };
    for (std::size_t i = 0; i < cas.size(); ++i) {
        const Cas &c = cas[i];
        for (int etape = 0;; ++etape) {
            SCOPED_TRACE(std::string(c.quoi) + " " + c.nom.toStdString() + " killed at step " + std::to_string(etape));
            depart();
            // The undo cases start where their move left the files.
            if (i >= cas.size() / 2) {
                ASSERT_TRUE(AppliqueMouvement(cas[i - cas.size() / 2].m, c.nom));
            }
            const std::map<QString, int> avant = colonies();
            const TFinFils issue = JoueDansUnFils([&] {
                SetEtapeMouvement([etape](int k) {
                    if (k == etape)
                        ::kill(::getpid(), SIGKILL);
                });
                AppliqueMouvement(c.m, c.nom);
            });
            ASSERT_NE(TFinFils::Autre, issue);
            const bool tue = issue == TFinFils::Tue;
            ReprendMouvement();
            std::map<QString, int> apres = colonies();
            for (const auto &[nom, compte] : apres)
                EXPECT_EQ(1, compte) << nom.toStdString();
            EXPECT_EQ(avant.size(), apres.size());
            const bool dAvant = tient(c.avant, c.nom), dApres = tient(c.apres, c.nom);
            EXPECT_NE(dAvant, dApres);
            EXPECT_FALSE(QFileInfo::exists(CheminJournalMouvements()));
            if (!tue)
                break; // the move ran to its end before that step
        }
    }
}
