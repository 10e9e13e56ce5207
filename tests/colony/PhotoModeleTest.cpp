// The hive photo's names, legends and snapshot job.
#include "uPhotoModele.h"

#include "uTacheFond.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Mid-grey (128 in each channel) fails Rouge, which needs red above 150, so red pixels found in a
// saved picture come from the legend and not from the background.
QImage Gris(int w = 320, int h = 240)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(QColor(128, 128, 128));
    return i;
}

// The text written here is a marker: the snapshot test reads it back to prove an existing picture
// was not overwritten.
void Touche(const QString &chemin)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancienne");
}

// Red where the red channel clearly dominates (JPEG blurs the edges).
bool Rouge(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }

// The rows of the picture holding red pixels: [first, last], or {-1, -1}.
std::pair<int, int> LignesRouges(const QImage &i, int *gauche = nullptr, int *droite = nullptr)
{
    // The left edge starts at the width and the right edge at -1, so the first red pixel replaces
    // both. With no red pixel they keep those values, and callers must check the returned rows
    // first.
    int haut = -1, bas = -1, g = i.width(), d = -1;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (Rouge(i.pixel(x, y))) {
                // Rows are scanned from the top, so the first hit fixes the upper row while the
                // lower one keeps moving to the latest hit.
                if (haut < 0)
                    haut = y;
                bas = y;
                g = std::min(g, x);
                d = std::max(d, x);
            }
    if (gauche)
        *gauche = g;
    if (droite)
        *droite = d;
    return {haut, bas};
}

} // namespace

TEST(PhotoModele, NamesTakeApiaryHiveAndCounterWithSafeComponents)
{
    // An empty apiary or hive disappears together with its dash. A slash or control character
    // becomes an underscore, and a component that is exactly ".." is replaced whole, while
    // "../etc" keeps its dots as ".._etc". The literal "R\x01" "2" is split because the hex escape
    // would otherwise swallow the 2.
    struct Cas {
        const char *rucher, *ruche;
        int n;
        const char *nom;
    } cas[] = {
        {"Rucher A", "R3", 7, "Rucher A-R3-7.jpg"},
        {"", "", 7, "7.jpg"},
        {"Rucher A", "", 0, "Rucher A-0.jpg"},
        {"../etc", "a/b", 1, ".._etc-a_b-1.jpg"},
        {"..", "R\x01" "2", 2, "_-R_2-2.jpg"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(QString::fromUtf8(c.nom), NomPhoto(PrefixePhoto(QString::fromUtf8(c.rucher), QString::fromUtf8(c.ruche)), c.n))
            << c.rucher << "|" << c.ruche;
}

TEST(PhotoModele, LegendsListNoLegendFirstThenTitleApiaryHiveAndDate)
{
    // The day sits in the low five bits, the month from bit 5 and the years since 2000 from bit 9:
    // 12800 + 96 + 1 = 12897.
    const PackedDate d = PackedDate((25 << 9) | (3 << 5) | 1); // 1 March 2025
    const QStringList l = LegendesPhoto(QStringLiteral("Melvado"), QStringLiteral("Le Bois"), QStringLiteral("R3"), d);
    ASSERT_EQ(4, l.size());
    EXPECT_EQ(QStringLiteral(".                        Aucune"), l[0]);
    // The leading spaces belong to the legend text, so the comparison counts them exactly.
    EXPECT_EQ(QString(20, u' ') + QStringLiteral("Melvado - Le Bois - R3"), l[1]);
    EXPECT_EQ(QString(16, u' ') + QStringLiteral("Melvado le 1er Mars 2025"), l[2]);
    EXPECT_EQ(QStringLiteral("     Photo prise avec Melvado le 1er Mars 2025"), l[3]);
    // With neither apiary nor hive, the separators go too and the title stands alone.
    EXPECT_EQ(QString(20, u' ') + QStringLiteral("Melvado"), LegendesPhoto(QStringLiteral("Melvado"), {}, {}, d)[1]);
}

TEST(PhotoModele, SnapshotWritesJpegAtFrameSizeUnderFirstFreeCounter)
{
    QTemporaryDir dir;
    Touche(dir.filePath(QStringLiteral("Rucher A-R3-0.jpg")));
    Touche(dir.filePath(QStringLiteral("Rucher A-R3-1.jpg")));
    // The search starts at counter 0, finds 0 and 1 taken and settles on 2, so the next counter
    // handed back is 3.
    const TResultatPhoto r = EcritPhoto({Gris(), QStringLiteral("."), dir.path(), PrefixePhoto(QStringLiteral("Rucher A"), QStringLiteral("R3")), 0});
    ASSERT_TRUE(r.Ok) << r.Erreur.toStdString();
    EXPECT_EQ(dir.filePath(QStringLiteral("Rucher A-R3-2.jpg")), r.Fichier);
    EXPECT_EQ(3, r.Suivant);
    QImageReader lu(r.Fichier);
    EXPECT_EQ(QByteArray("jpeg"), lu.format());
    EXPECT_EQ(QSize(320, 240), lu.size());
    // The pictures already there are untouched.
    QFile vieux(dir.filePath(QStringLiteral("Rucher A-R3-0.jpg")));
    ASSERT_TRUE(vieux.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("ancienne"), vieux.readAll());
}

TEST(PhotoModele, CounterWrapsAfter255ToTheNextFreeValue)
{
    QTemporaryDir dir;
    Touche(dir.filePath(QStringLiteral("255.jpg")));
    // 255 is taken, so the search goes on to 0 and the following counter is 1, not 256.
    const TResultatPhoto r = EcritPhoto({Gris(), QStringLiteral("."), dir.path(), QString(), 255});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(dir.filePath(QStringLiteral("0.jpg")), r.Fichier);
    EXPECT_EQ(1, r.Suivant);
}

TEST(PhotoModele, LegendIsRedCentredItsTop24PixelsAboveTheBottom)
{
    QTemporaryDir dir;
    const QString legendes[] = {QStringLiteral("Melvado - Rucher A - R3"), QStringLiteral("Melvado le 1er Mars 2025"),
                                QStringLiteral("Photo prise avec Melvado le 1er Mars 2025")};
    int n = 0;
    for (const QString &l : legendes) {
        // Each legend gets its own counter, 0 to 2, so the pictures don't compete for a name.
        const TResultatPhoto r = EcritPhoto({Gris(640, 480), l, dir.path(), QString(), quint8(n++)});
        ASSERT_TRUE(r.Ok);
        const QImage i(r.Fichier);
        int g = 0, d = 0;
        const auto [haut, bas] = LignesRouges(i, &g, &d);
        // This must stop the test: without red pixels the edges would be 640 and -1, whose
        // midpoint 319 would pass the centring check below.
        ASSERT_GE(haut, 0) << l.toStdString();
        // The text must start between rows 456 and 462; the six rows of slack allow for the gap
        // above the glyphs.
        EXPECT_GE(haut, 480 - 24) << l.toStdString();
        EXPECT_LE(haut, 480 - 24 + 6) << l.toStdString();
        EXPECT_LE(bas, 479);
        EXPECT_NEAR(320, (g + d) / 2, 3) << l.toStdString();
    }
    // The "no legend" entry is passed as ordinary text, yet must leave no red pixel in the
    // picture.
    const TResultatPhoto sans = EcritPhoto({Gris(640, 480), QStringLiteral(".                        Aucune"), dir.path(), QString(), 9});
    ASSERT_TRUE(sans.Ok);
    EXPECT_EQ(-1, LignesRouges(QImage(sans.Fichier)).first);
}

TEST(PhotoModele, FailedWriteReportsLeavesNoFileAndKeepsTheCounter)
{
    QTemporaryDir dir;
    // A "folder" that is a plain file refuses every write, root's too.
    const QString fichier = dir.filePath(QStringLiteral("pas un dossier"));
    Touche(fichier);
    const TResultatPhoto r = EcritPhoto({Gris(), QStringLiteral("."), fichier, QStringLiteral("R-"), 5});
    EXPECT_FALSE(r.Ok);
    // A failure gives back the counter it received, so a later attempt starts from the same
    // number.
    EXPECT_EQ(5, r.Suivant);
    EXPECT_FALSE(r.Erreur.isEmpty());
    // A missing frame is a failure too, not an empty file.
    const TResultatPhoto vide = EcritPhoto({QImage(), QStringLiteral("."), dir.path(), QString(), 0});
    EXPECT_FALSE(vide.Ok);
    EXPECT_EQ(0, vide.Suivant);
    // The plain file made above is the only entry left, so the missing frame did not leave an
    // empty 0.jpg behind.
    EXPECT_EQ(QStringList{QStringLiteral("pas un dossier")}, QDir(dir.path()).entryList(QDir::Files));
}

TEST(PhotoModele, JobRunsOffTheCallerAndItsResultNeverReachesAGoneReceiver)
{
    QTemporaryDir dir;
    std::vector<TacheFond::Job> jobs;
    // This launcher only stores the jobs, which lets the test decide when and on which thread they
    // run.
    TacheFond::SetLanceur([&jobs](TacheFond::Job j) { jobs.push_back(std::move(j)); });
    auto vivant = std::make_unique<QObject>();
    auto mort = std::make_unique<QObject>();
    int recus = 0;
    QString fichier;
    LancePhoto({Gris(), QStringLiteral("."), dir.path(), QString(), 0}, vivant.get(), [&](const TResultatPhoto &r) {
        ++recus;
        fichier = r.Fichier;
    });
    LancePhoto({Gris(), QStringLiteral("."), dir.path(), QString(), 1}, mort.get(), [&](const TResultatPhoto &) { ++recus; });
    ASSERT_EQ(2u, jobs.size());
    EXPECT_EQ(0, recus); // nothing written or handed before the job runs
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("0.jpg"))));
    // The receiver dies after its job was queued but before it runs, the case where a late result
    // could reach a destroyed object.
    mort.reset();
    std::thread t([&] {
        for (auto &j : jobs)
            j();
    });
    // Joining first makes sure both jobs have finished before the count is read.
    t.join();
    EXPECT_EQ(0, recus); // handed back through the interface thread's events only
    // Results wait as posted events for this thread; the call delivers them without a running
    // event loop. A count of 2 would mean the dead receiver's callback ran as well.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(1, recus);
    EXPECT_EQ(dir.filePath(QStringLiteral("0.jpg")), fichier);
}
