// The season reader: the folders and compositions each report reads, in order, each file read
// once a build, and the files that cannot be read kept as values.
#include "DossierDonneesTemp.h"
#include "HiverFixture.h"
#include "QtPrinters.h"
#include "uApiBox.h"
#include "uLectureSaison.h"
#include "uRucherOutils.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// Inside the fixture's namespace: its helpers are found first, and nothing of this file
// meets a neighbour compiled in the same unit.
namespace HiverFixture {
namespace {

struct LectureSaison : testing::Test {
    DossierDonneesTemp dir;


    // An apiary file of one hive, stamped at the given hour of 1 June 2025.
    void Compo(const QString &rel, const QString &nom, int heure = 12, int version = 17)
    {
        ApiaryFile::Rucher r;
        r.nom = nom;
        r.ruches = {RucheOctets(QStringLiteral("A1"), 0xC0C0C0, {})};
        QByteArray octets = ApiaryFile::Fichier(r, 17);
        octets[0] = char(version);
        const QString chemin = DossierDonnees + rel;
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 6, 1), QTime(heure, 0)), QFileDevice::FileModificationTime));
    }
    QStringList Noms(const QStringList &chemins)
    {
        QStringList n;
        for (const QString &c : chemins)
            n << QFileInfo(c).fileName();
        return n;
    }
};

TEST_F(LectureSaison, ApiaryFoldersAreSortedAndAMissingYearHasNone)
{
    for (const char *r : {"Pré", "Bois", "Aulne"})
        QDir().mkpath(CheminRucher(QString::fromUtf8(r), QStringLiteral("2025")));
    EXPECT_EQ(QStringList({QStringLiteral("Aulne"), QStringLiteral("Bois"), QString::fromUtf8("Pré")}),
              TLecteurSaison(QStringLiteral("2025")).Ruchers());
    EXPECT_TRUE(TLecteurSaison(QStringLiteral("2019")).Ruchers().isEmpty());
}

TEST_F(LectureSaison, EachChoiceReadsItsCompositionsInOrder)
{
    // Bois: the current composition, a year-end archive, two older ones (the later one stamped
    // newer although its name sorts first), the dead colonies and a backup.
    Compo(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"), 20);
    Compo(QStringLiteral("Ruchers/2025/Bois/du 2-3 au 31-12"), QStringLiteral("Bois"), 8);
    Compo(QStringLiteral("Ruchers/2025/Bois/-le 9-5-2025"), QStringLiteral("Bois"), 10);
    Compo(QStringLiteral("Ruchers/2025/Bois/du 1-4 au 9-5"), QStringLiteral("Bois"), 11);
    Compo(QStringLiteral("Ruchers/2025/Bois/Mortes"), QStringLiteral("Bois"));
    Compo(QStringLiteral("Ruchers/2025/Bois/Actuel.bak"), QStringLiteral("Bois"));
    // Pré: archives only. Vide: nothing.
    Compo(QStringLiteral("Ruchers/2025/Pré/-le 9-5-2025"), QStringLiteral("Pré"), 10);
    Compo(QStringLiteral("Ruchers/2025/Pré/du 1-4 au 9-5"), QStringLiteral("Pré"), 11);
    QDir().mkpath(CheminRucher(QStringLiteral("Vide"), QStringLiteral("2025")));

    const TLecteurSaison s(QStringLiteral("2025"));
    using C = TChoixCompositions;
    struct Cas {
        const char *rucher;
        C choix;
        QStringList attendu;
    };
    const QString actuel = QStringLiteral("Actuel"), fin = QStringLiteral("du 2-3 au 31-12"),
                  le = QStringLiteral("-le 9-5-2025"), du = QStringLiteral("du 1-4 au 9-5");
    const Cas cas[] = {
        {"Bois", C::Courante, {actuel}},
        {"Bois", C::CouranteSinonToutes, {actuel}},
        {"Bois", C::Toutes, {actuel, fin, du, le}},
        {"Pré", C::Courante, {}},
        {"Pré", C::CouranteSinonToutes, {du, le}},
        {"Pré", C::Toutes, {du, le}},
        {"Vide", C::CouranteSinonToutes, {}},
        {"Absent", C::Toutes, {}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(c.attendu, Noms(s.Compositions(QString::fromUtf8(c.rucher), c.choix)))
            << c.rucher << " " << int(c.choix);
}

TEST_F(LectureSaison, AFileIsReadOnceABuildAndAgainOnTheNext)
{
    Compo(QStringLiteral("Ruchers/2025/Bois/Actuel"), QStringLiteral("Bois"));
    const QString chemin = CheminRucher(QStringLiteral("Bois"), QStringLiteral("2025")) + QStringLiteral("Actuel");
    const long avant = LecturesSaison();
    TLecteurSaison s(QStringLiteral("2025"));
    const TComposition &a = s.Lit(chemin);
    ASSERT_TRUE(a.Lue());
    EXPECT_EQ(QStringLiteral("Bois"), a.box->Nom);
    EXPECT_EQ(&a, &s.Lit(chemin));
    EXPECT_EQ(&a, &s.Lit(CheminRucher(QStringLiteral("Bois"), QStringLiteral("2025")) + QStringLiteral("actuel")));
    EXPECT_EQ(1, s.Lectures());
    EXPECT_EQ(nullptr, s.LitSiPresent(CheminRucher(QStringLiteral("Bois"), QStringLiteral("2025")) + QStringLiteral("Mortes")));
    EXPECT_EQ(1, s.Lectures());
    s.Oublie();
    s.Lit(chemin);
    TLecteurSaison(QStringLiteral("2025")).Lit(chemin);
    EXPECT_EQ(2, s.Lectures());
    EXPECT_EQ(3, LecturesSaison() - avant);
    // A file the report is done with is freed; asked for again, it is read again.
    s.Libere(chemin);
    EXPECT_EQ(QStringLiteral("Bois"), s.Lit(chemin).box->Nom);
    EXPECT_EQ(3, s.Lectures());
}

TEST_F(LectureSaison, AFileThatCannotBeReadIsKeptAsAValue)
{
    Compo(QStringLiteral("Ruchers/2025/Neuf/Actuel"), QStringLiteral("Neuf"), 12, 18);
    Compo(QStringLiteral("Ruchers/2025/Vieux/Actuel"), QStringLiteral("Vieux"), 12, 17);
    QDir().mkpath(CheminRucher(QStringLiteral("Casse"), QStringLiteral("2025")));
    QFile casse(CheminRucher(QStringLiteral("Casse"), QStringLiteral("2025")) + QStringLiteral("Actuel"));
    ASSERT_TRUE(casse.open(QIODevice::WriteOnly));
    casse.write(ApiaryFile::Fichier(ApiaryFile::Rucher{}, 17).left(40));
    casse.close();
    // A file whose folder and name differ is named after its folder, but not written back.
    Compo(QStringLiteral("Ruchers/2025/Autre/Actuel"), QStringLiteral("Bois"));
    const QString autre = CheminRucher(QStringLiteral("Autre"), QStringLiteral("2025")) + QStringLiteral("Actuel");
    const QByteArray empreinte = Empreinte(DossierDonnees);

    TLecteurSaison s(QStringLiteral("2025"));
    struct Cas {
        const char *rucher;
        TLecture lecture;
        const char *texte;
    } cas[] = {
        {"Neuf", TLecture::VersionPosterieure, "fichier d'une version plus récente"},
        {"Casse", TLecture::Illisible, "fichier illisible"},
        {"Rien", TLecture::Manquant, "fichier introuvable"},
        {"Vieux", TLecture::Reussie, ""},
    };
    for (const Cas &c : cas) {
        const TComposition &lu = s.Lit(CheminRucher(QString::fromUtf8(c.rucher), QStringLiteral("2025")) + QStringLiteral("Actuel"));
        EXPECT_EQ(c.lecture, lu.lecture) << c.rucher;
        EXPECT_EQ(QString::fromUtf8(c.texte), TexteLecture(lu.lecture)) << c.rucher;
        EXPECT_EQ(lu.Lue(), lu.box != nullptr) << c.rucher;
    }
    EXPECT_EQ(QStringLiteral("Autre"), s.Lit(autre).box->Nom);
    EXPECT_EQ(17, s.Lit(autre).version);
    EXPECT_EQ(empreinte, Empreinte(DossierDonnees));
}

// Files read ahead on the threads are the files read in turn: the same outcome, version, name
// and hives, each file read once however often it is asked for.
TEST_F(LectureSaison, FilesReadAheadAreTheFilesReadInTurn)
{
    Compo(QStringLiteral("Ruchers/2025/Neuf/Actuel"), QStringLiteral("Neuf"), 12, 18);
    Compo(QStringLiteral("Ruchers/2025/Vieux/Actuel"), QStringLiteral("Vieux"));
    Compo(QStringLiteral("Ruchers/2025/Vieux/du 1-3 au 30-6"), QStringLiteral("Vieux"), 10);
    Compo(QStringLiteral("Ruchers/2025/Autre/Actuel"), QStringLiteral("Bois"));
    QDir().mkpath(CheminRucher(QStringLiteral("Casse"), QStringLiteral("2025")));
    QFile casse(CheminRucher(QStringLiteral("Casse"), QStringLiteral("2025")) + QStringLiteral("Actuel"));
    ASSERT_TRUE(casse.open(QIODevice::WriteOnly));
    casse.write(ApiaryFile::Fichier(ApiaryFile::Rucher{}, 17).left(40));
    casse.close();
    QStringList chemins;
    for (const char *rel : {"Neuf/Actuel", "Vieux/Actuel", "Vieux/du 1-3 au 30-6", "Autre/Actuel", "Casse/Actuel", "Rien/Actuel"})
        chemins << DossierDonnees + QStringLiteral("Ruchers/2025/") + QString::fromUtf8(rel);

    TLecteurSaison enAvance(QStringLiteral("2025"));
    const long avant = LecturesSaison();
    // Asked twice, and once in other capitals: each file once.
    enAvance.Precharge(chemins + chemins);
    enAvance.Precharge({QString(chemins[1]).replace(QStringLiteral("Actuel"), QStringLiteral("actuel"))});
    for (const QString &c : chemins) {
        SCOPED_TRACE(c.toStdString());
        TLecteurSaison enSonTemps(QStringLiteral("2025"));
        const TComposition &a = enAvance.Lit(c);
        const TComposition &b = enSonTemps.Lit(c);
        EXPECT_EQ(b.lecture, a.lecture);
        EXPECT_EQ(b.version, a.version);
        ASSERT_EQ(b.box != nullptr, a.box != nullptr);
        if (!b.box)
            continue;
        EXPECT_EQ(b.box->Nom, a.box->Nom);
        EXPECT_EQ(b.box->Modified(), a.box->Modified());
        ASSERT_EQ(b.box->Ruches.Count(), a.box->Ruches.Count());
        for (std::size_t k = 0; k < b.box->Ruches.Items.size(); ++k)
            EXPECT_EQ(b.box->Ruches.Items[k]->NomR, a.box->Ruches.Items[k]->NomR);
    }
    EXPECT_EQ(int(chemins.size()), enAvance.Lectures());
    EXPECT_EQ(QStringLiteral("Autre"), enAvance.Lit(chemins[3]).box->Nom);
    EXPECT_EQ(2 * chemins.size(), LecturesSaison() - avant);
}

} // namespace
} // namespace HiverFixture
