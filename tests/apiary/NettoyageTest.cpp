/*
 * Builds a small data folder for each case, runs the cleanup on it twice, and checks the question
 * returned and what reaches the trash. Each case has its own temporary folder and fake trash, so
 * nothing carries over from one to the next. The dry run has to come first: it must return the
 * question with the trash still empty, and the real run must then return the same text and trash
 * the expected number of items.
 */
#include "uNettoyage.h"
#include "DossierDonneesTemp.h"
#include "uRucherOutils.h"

#include "uClock.h"
#include "FakeTrash.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFin = QStringLiteral("\r\rCes données ne seront plus utilisées par Melvado.\r\rLes placer dans la corbeille ?");

TEST(NettoyageTest, QuestionTextAndTrashedItemsForFixtureFolders)
{
    struct Cas {
        const char *nom;
        QStringList fichiers; // relative to the data folder; a trailing "/" makes a folder
        QString texte;        // without the closing question
        // A year folder counts as one item: in "all groups", p.htm, the 2014 folder and two
        // backups make 4.
        int jetes;
    };
    const Cas cas[] = {
        {"empty", {QStringLiteral("Ruchers/2025/A/Actuel")}, QString(), 0},
        {"pdf and txt", {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.pdf"), QStringLiteral("Ruchers/x.txt")},
         QStringLiteral("3 fichiers obsolètes trouvés :\rpdf, txt"), 3},
        {"one zip", {QStringLiteral("a.zip")}, QStringLiteral("1 fichiers obsolète trouvé :\rzip"), 1},
        {"sharing lock", {QStringLiteral("user.txt"), QStringLiteral("user (1).txt"), QStringLiteral("Ruchers/2025/")}, QString(), 0},
        {"old years", {QStringLiteral("Ruchers/2015/"), QStringLiteral("Ruchers/2020/"), QStringLiteral("Ruchers/2021/")},
         QStringLiteral("2 années trop anciennes trouvées :\r2015, 2020"), 2},
        {"all groups",
         {QStringLiteral("p.htm"), QStringLiteral("Ruchers/2014/"), QStringLiteral("Ruchers/2021/A/Actuel.bak"),
          QStringLiteral("Ruchers/2023/B/Actuel.bak"), QStringLiteral("Ruchers/2024/B/Actuel.bak")},
         QStringLiteral("1 fichiers obsolète trouvé :\rhtm*\r\r1 année trop ancienne trouvée :\r2014\r\r"
                        "2 fichiers backup trouvés avant 2024"),
         4},
    };
    // Age limits depend on the current year: in 2025, folder 2020 is too old and 2021 stays, while
    // backups before 2024 go.
    Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    for (const Cas &c : cas) {
        DossierDonneesTemp tmp;
        for (const QString &f : c.fichiers) {
            const QString chemin = DossierDonnees + f;
            if (f.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(chemin);
                continue;
            }
            // Opening a QFile for writing does not create missing folders, so the path without its
            // last part is made first.
            QDir().mkpath(chemin.section(QLatin1Char('/'), 0, -2));
            QFile out(chemin);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }
        FakeTrash corbeille;
        const QString attendu = c.texte.isEmpty() ? QString() : c.texte + kFin;
        EXPECT_EQ(attendu, Nettoyage(false)) << c.nom;
        EXPECT_TRUE(corbeille.trashed.isEmpty()) << c.nom;
        EXPECT_EQ(attendu, Nettoyage(true)) << c.nom;
        EXPECT_EQ(c.jetes, corbeille.trashed.size()) << c.nom;
    }
}

} // namespace
