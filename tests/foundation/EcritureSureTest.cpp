// The checked writer: each write-type call of a write failing in turn leaves the old file
// byte for byte, no temporary file, and the reason; the next write without the fault
// writes the new content.
#include "PanneEcriture.h"
#include "TestFichiers.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using TestFichiers::LitTout;

namespace {

// The pattern repeats every 53 bytes, which does not divide the usual block sizes: a lost block of
// 4096 bytes shifts what follows by 15 places, and the comparison sees it.
QByteArray motif(int taille, char graine)
{
    QByteArray b(taille, '\0');
    for (int i = 0; i < taille; ++i)
        b[i] = char(graine + i % 53);
    return b;
}

// Uses a plain QFile, not the table of calls in which PanneEcriture places its faults, so a source
// file can be laid down while a fault is armed. It must return void, because the ASSERT macros
// leave the function with a bare return; the caller goes on after a failure.
void pose(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(octets), octets.size());
}

// Hidden files are included because the writer's temporary names begin with a dot; without that
// flag a leftover would go unseen. Sorting by name lets callers compare whole lists.
QStringList entrees(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// How a whole file gets written: in one write, or copied from another file in many.
enum class Voie { Octets, Copie };

// Runs the same test for each way of writing. Source and target share one folder, so after a copy
// two names are expected there, and one after a direct write.
struct Ecriture : testing::TestWithParam<Voie> {
    QTemporaryDir dir;
    QString cible() const { return dir.filePath(QStringLiteral("Actuel")); }
    QString source() const { return dir.filePath(QStringLiteral("source")); }
    // For a copy, the new content first goes into the source file, which is then copied onto the
    // target. The result and the reason come from the checked function alone.
    bool ecrit(const QByteArray &octets, QString *raison)
    {
        if (GetParam() == Voie::Octets)
            return EcritFichierSur(cible(), octets, raison);
        pose(source(), octets);
        return CopieFichierSure(source(), cible(), raison);
    }
};

// Every call of a small (one write) and of a large write (the copy's many), with each way
// of failing.
TEST_P(Ecriture, EachFailingCallKeepsTheOldFileAndTellsWhy)
{
    // The old content differs from the new ones in size and in starting letter, so neither a
    // truncated file nor a mixture can pass for it.
    const QByteArray ancien = motif(9000, 'a');
    // 300 * 1024 is 307200 bytes, large enough for the copy to need several writes.
    for (const int taille : {13816, 300 * 1024}) {
        const QByteArray nouveau = motif(taille, 'A');
        for (const TPanne &p : kPannes) {
            PanneEcriture panne;
            // The loop has no fixed end: n rises until a write finishes before its nth call, so
            // each call gets its turn to fail however many the writer makes.
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << "taille " << taille << " errno " << p.err << (p.courte ? " court" : "")
                                                << " appel " << n);
                // The old file is laid down afresh, since the previous round ended by writing the
                // new content successfully.
                pose(cible(), ancien);
                panne.Arme(n, p.err, p.courte);
                QString raison;
                const bool ok = ecrit(nouveau, &raison);
                if (!panne.Venue()) {
                    // Fewer calls than n: the write went through whole.
                    EXPECT_TRUE(ok);
                    EXPECT_EQ(LitTout(cible()), nouveau);
                    // At least four calls must have failed before the clean round. A fault that
                    // did not reach the writer would end the loop at n = 1 and is caught here.
                    EXPECT_GT(n, 4);
                    break;
                }
                EXPECT_FALSE(ok);
                // The reason is checked against the error that really arrived, as recorded by the
                // fault, not against the one armed.
                EXPECT_EQ(raison, RaisonAttendue(panne.errVenue));
                // Only the folder's sync comes after the rename: the new file is then in place.
                EXPECT_EQ(LitTout(cible()), panne.echoue == PanneEcriture::Appel::SyncDossier ? nouveau : ancien);
                // Any temporary file left behind would appear here as an extra name.
                EXPECT_EQ(entrees(dir.path()), GetParam() == Voie::Copie ? QStringList({"Actuel", "source"})
                                                                          : QStringList({"Actuel"}));
                panne.Desarme();
                // The same raison is passed again while it still holds the failure's text, so a
                // successful write has to empty it.
                EXPECT_TRUE(ecrit(nouveau, &raison));
                EXPECT_EQ(LitTout(cible()), nouveau);
                EXPECT_TRUE(raison.isEmpty());
            }
        }
    }
}

// Without this line the TEST_P body would have no parameters to run with.
INSTANTIATE_TEST_SUITE_P(Voies, Ecriture, testing::Values(Voie::Octets, Voie::Copie));

TEST(EcritureSure, EveryKindOfCallIsChecked)
{
    // One small write: write, data sync, close, rename, folder sync, in that order.
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("Melvado.ini"));
    PanneEcriture panne;
    const PanneEcriture::Appel attendus[] = {PanneEcriture::Appel::Ecriture, PanneEcriture::Appel::SyncDonnees,
                                             PanneEcriture::Appel::Fermeture, PanneEcriture::Appel::Renommage,
                                             PanneEcriture::Appel::SyncDossier};
    // Round n lets n - 1 calls succeed and fails the next, so attendus[n - 1] is the kind of call
    // that must have been hit. n = 4, for example, stops at the rename.
    for (int n = 1; n <= 5; ++n) {
        panne.Arme(n, EIO);
        EXPECT_FALSE(WriteWholeFile(cible, "x"));
        EXPECT_EQ(panne.echoue, attendus[n - 1]) << n;
    }
    // The sixth call does not exist, so the fault stays unused and the write succeeds. A call
    // added to the writer would make this fail.
    panne.Arme(6, EIO);
    EXPECT_TRUE(WriteWholeFile(cible, "x"));
}

TEST(EcritureSure, TheReasonsInFrench)
{
    // EACCES and EPERM share one text. E2BIG has none of its own and shows the fallback with its
    // number, 7.
    struct Cas {
        int err;
        const char *texte;
    } const cas[] = {
        {ENOSPC, "disque plein"},        {EDQUOT, "quota du disque dépassé"}, {EACCES, "accès refusé"},
        {EPERM, "accès refusé"},         {EROFS, "disque en lecture seule"},  {EIO, "erreur d'entrée-sortie"},
        {ENOENT, "dossier introuvable"}, {E2BIG, "erreur système n° 7"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(RaisonErreurSysteme(c.err), QString::fromUtf8(c.texte)) << c.err;
}

TEST(EcritureSure, AMissingFolderOrARefusedOneIsTold)
{
    QTemporaryDir dir;
    QString raison;
    // The writer does not create a missing folder; it reports it.
    EXPECT_FALSE(EcritFichierSur(dir.filePath(QStringLiteral("absent/Actuel")), "x", &raison));
    EXPECT_EQ(raison, QStringLiteral("dossier introuvable"));

    PanneEcriture panne;
    // A copy of the working table with just open replaced. The replacement sets errno before
    // returning -1, because the reason is drawn from it.
    TAppelsEcriture refus = panne.table;
    refus.open = [](const char *, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    SetAppelsEcriture(&refus);
    EXPECT_FALSE(WriteWholeFile(dir.filePath(QStringLiteral("Actuel")), "x", &raison));
    EXPECT_EQ(raison, QStringLiteral("accès refusé"));
    EXPECT_TRUE(entrees(dir.path()).isEmpty());
}

TEST(EcritureSure, TheNewFileKeepsTheOldOnesPermissionsAndALongNameFits)
{
    QTemporaryDir dir;
    const QString prive = dir.filePath(QStringLiteral("user.txt"));
    pose(prive, "a");
    // Since the new content arrives as another file renamed into place, the old mode has to be
    // carried over; otherwise a private file could become readable by others after a save.
    QFile::setPermissions(prive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(EcritFichierSur(prive, "b"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(prive).constData(), &st), 0);
    // The mask drops the file type bits and keeps the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The longest name a file may have still gets a temporary name beside it.
    const QString longue = dir.filePath(QString(255, u'x'));
    EXPECT_TRUE(EcritFichierSur(longue, "c"));
    EXPECT_EQ(LitTout(longue), "c");
}

TEST(EcritureSure, AWriterLeftWithoutCommitLeavesNothing)
{
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("Actuel"));
    pose(cible, "ancien");
    {
        // The inner block ends the writer's life without a commit. Its destructor must then remove
        // the temporary file and leave the target as it was.
        TEcritureSure e(cible);
        ASSERT_TRUE(e.Ouvre());
        ASSERT_TRUE(e.Ecrit("nouveau"));
        EXPECT_TRUE(EstTemporaireEcriture(QFileInfo(e.Temporaire()).fileName()));
    }
    EXPECT_EQ(entrees(dir.path()), QStringList{"Actuel"});
    EXPECT_EQ(LitTout(cible), "ancien");
}

TEST(EcritureSure, OnlyOurStrayTemporaryFilesAreRemoved)
{
    // A name counts as ours with a leading dot, the target's name, ".melvado-" and exactly six
    // letters or digits at the very end. The refused ones lack the dot, the mark or the target's
    // name, have four characters or a hyphen in the last part, or carry a further suffix.
    struct Cas {
        const char *nom;
        bool notre;
    } const cas[] = {
        {".Actuel.melvado-Ab12Zx", true},  {".Melvado.ini.melvado-000000", true}, {"Actuel.melvado-Ab12Zx", false},
        {"Actuel.Ab12Zx", false},          {".Actuel.melvado-Ab12", false},       {".Actuel.melvado-Ab12Zx.bak", false},
        {".melvado-Ab12Zx", false},        {".Actuel.melvado-Ab-2Zx", false},
    };
    QTemporaryDir dir;
    // The same names are laid three folders down, to tell a search of one folder from a search of
    // the whole tree.
    QDir().mkpath(dir.filePath(QStringLiteral("Ruchers/2026/Bas")));
    QStringList restent, restentDessous;
    for (const Cas &c : cas) {
        EXPECT_EQ(EstTemporaireEcriture(QString::fromUtf8(c.nom)), c.notre) << c.nom;
        pose(dir.filePath(QString::fromUtf8(c.nom)), "x");
        pose(dir.filePath(QStringLiteral("Ruchers/2026/Bas/") + QString::fromUtf8(c.nom)), "x");
        if (!c.notre)
            restent << QString::fromUtf8(c.nom);
    }
    // entrees returns its names sorted, so the expected list must be too.
    restent.sort();
    const int notres = int(std::count_if(std::begin(cas), std::end(cas), [](const Cas &c) { return c.notre; }));
    // With false just the folder itself is cleaned: the two matching names go, and the deep folder
    // still holds all its files.
    EXPECT_EQ(RetireTemporairesEcriture(dir.path(), false), notres);
    EXPECT_EQ(entrees(dir.path()), restent);
    EXPECT_EQ(entrees(dir.filePath(QStringLiteral("Ruchers/2026/Bas"))).size(), qsizetype(std::size(cas)));
    // The top folder is already clean, so this count comes from the deep folder alone.
    EXPECT_EQ(RetireTemporairesEcriture(dir.path(), true), notres);
    EXPECT_EQ(entrees(dir.filePath(QStringLiteral("Ruchers/2026/Bas"))), restent);
}

} // namespace
