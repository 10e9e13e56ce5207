/*
 * Checks a combo box of recent paths: splitting a path, ordering the recent items, saving and
 * loading them, the title label that accompanies the box, and the two-colour drawing of an item.
 * The list rules are tested first on plain string lists, then through the box, where ActListe also
 * selects the new first item. The title tests rely on the label being a sibling of the box, so it
 * has to follow each move, parent change, hiding and disabling.
 */
#include "kwBox.h"

#include "uFichiersOutils.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

TEST(kwBox, PathSplitIntoFolderAndFile)
{
    struct Case {
        const char *text;
        char sep;
        bool repOnly;
        const char *path;
        const char *file;
    };
    // The cut falls after the last separator, which stays with the folder. Without a separator the
    // whole text is the path. With repOnly a closing separator is passed over, so "C:\photos\"
    // splits into "C:\" and "photos\"; if no other separator is left, the text stays whole.
    const Case cases[] = {
        {"C:\\photos\\ruche.jpg", '\\', false, "C:\\photos\\", "ruche.jpg"},
        {"ruche.jpg", '\\', false, "ruche.jpg", ""},
        {"C:\\photos\\", '\\', false, "C:\\photos\\", ""},
        {"C:\\photos\\", '\\', true, "C:\\", "photos\\"},
        {"photos\\", '\\', true, "photos\\", ""},
        {"/home/api/Ruchers/2025/", '/', true, "/home/api/Ruchers/", "2025/"},
    };
    for (const Case &c : cases) {
        const TPathParts p = SplitPathFile(QString::fromUtf8(c.text), QLatin1Char(c.sep), c.repOnly);
        EXPECT_EQ(p.path, QString::fromUtf8(c.path)) << c.text;
        EXPECT_EQ(p.file, QString::fromUtf8(c.file)) << c.text;
    }
}

TEST(kwBox, RecentItemsList)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("Rucher %1").arg(i));
    struct Case {
        const char *name;
        QStringList items;
        QString a;
        QStringList expected;
    };
    // The list holds ten entries at most, so "Rucher 9" drops off when a new one comes in front.
    QStringList newFirst = ten.mid(0, 9);
    newFirst.prepend(QStringLiteral("Nouveau"));
    QStringList movedUp = ten;
    movedUp.move(4, 0);
    // Entries of five characters or fewer are dropped: "abcde" goes, "abcdef" stays. A known entry
    // moves to the front without being doubled.
    const Case cases[] = {
        {"a new entry on a full list", ten, QStringLiteral("Nouveau"), newFirst},
        {"a known entry moves up", ten, QStringLiteral("Rucher 4"), movedUp},
        {"short entries go",
         {QStringLiteral("abcde"), QStringLiteral("abcdef"), QString()},
         QStringLiteral("Nouveau"),
         {QStringLiteral("Nouveau"), QStringLiteral("abcdef")}},
        {"empty list", {}, QStringLiteral("Nouveau"), {QStringLiteral("Nouveau")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecentItems(c.items, c.a), c.expected) << c.name;
}

TEST(kwBox, ActListeSelectsTheNewFirstItem)
{
    TkwComboBox box;
    box.addItems({QStringLiteral("/data/a.txt"), QStringLiteral("x"), QStringLiteral("/data/b.txt")});
    box.ActListe(QStringLiteral("/data/b.txt"));
    // Three items become two: "x" is too short to keep, and b.txt moves up instead of being added
    // again.
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("/data/b.txt"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("/data/a.txt"));
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST(kwBox, NewTextSelectsTheLineHoldingIt)
{
    TkwComboBox box;
    box.addItems({QStringLiteral("/data/essaim.txt"), QStringLiteral("/data/reine.txt"),
                  QStringLiteral("/data/miel.txt")});
    struct Case {
        const char *txt;
        int index;
    };
    // Part of an item is enough to match. Text found nowhere selects 0, and so does the last case,
    // which could match only across the break between two items.
    for (const Case c : {Case{"miel", 2}, Case{"reine.txt", 1}, Case{"absent", 0}, Case{"txt\r\n/data/r", 0}}) {
        // Starts away from 0, so that a result of 0 proves the selection moved.
        box.setCurrentIndex(1);
        box.NewText(QString::fromUtf8(c.txt));
        EXPECT_EQ(box.currentIndex(), c.index) << c.txt;
    }
}

TEST(kwBox, SaveThenLoadKeepsTheItems)
{
    QTemporaryDir dir;
    const QString nf = dir.filePath(QStringLiteral("recents.txt"));
    TkwComboBox box;
    // The accented name also checks that saving and loading agree on the encoding.
    box.addItems({QStringLiteral("/data/été.txt"), QStringLiteral("/data/b.txt")});
    box.Save(nf);
    TkwComboBox other;
    other.Load(nf);
    ASSERT_EQ(other.count(), 2);
    EXPECT_EQ(other.itemText(0), QStringLiteral("/data/été.txt"));
    // A missing file leaves the items alone.
    other.Load(dir.filePath(QStringLiteral("absent.txt")));
    EXPECT_EQ(other.count(), 2);
}

TEST(kwBox, TitleFollowsTheBox)
{
    QWidget form;
    auto *box = new TkwComboBox(&form);
    QLabel *title = box->ComboBoxTitre();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->objectName(), QStringLiteral("Titre"));
    EXPECT_EQ(title->text(), QStringLiteral("Titre"));
    EXPECT_EQ(title->parentWidget(), &form);
    box->setGeometry(100, 50, 200, 24);
    form.show();
    // The label's size depends on the font, so the expected places are computed from it.
    const QSize t = title->size();
    struct Case {
        TTitrePosition pos;
        QPoint topLeft;
    };
    const int midY = 50 + (24 - t.height()) / 2;
    // The gap is 2 pixels on each side: below is 50 + 24 + 2 = 76, right is 100 + 200 + 2 = 302.
    for (const Case c : {Case{HautP, QPoint(100, 50 - t.height() - 2)}, Case{BasP, QPoint(100, 76)},
                         Case{DroiteP, QPoint(302, midY)}, Case{GaucheP, QPoint(100 - t.width() - 2, midY)}}) {
        box->SetPositionTitre(c.pos);
        EXPECT_EQ(title->pos(), c.topLeft) << int(c.pos);
    }
    box->move(10, 200);
    // The loop ended on GaucheP, so the label must still be to the left after the move.
    EXPECT_EQ(title->pos(), QPoint(10 - t.width() - 2, 200 + (24 - t.height()) / 2));
    box->setEnabled(false);
    EXPECT_FALSE(title->isEnabled());
}

TEST(kwBox, TitleGoesWhereTheBoxGoes)
{
    TkwComboBox box;
    box.show();
    EXPECT_FALSE(box.ComboBoxTitre()->isVisible()); // no parent: no floating title window
    QWidget form;
    box.setParent(&form);
    EXPECT_EQ(box.ComboBoxTitre()->parentWidget(), &form);
    form.show();
    // Changing the parent hid the box, so it has to be shown again.
    box.show();
    EXPECT_TRUE(box.ComboBoxTitre()->isVisible());
    box.hide();
    EXPECT_FALSE(box.ComboBoxTitre()->isVisible());
    // The form is destroyed before the box and would delete it as its child, though the box lives
    // on the stack.
    box.setParent(nullptr);
}

TEST(kwBox, ItemShowsFolderAndFileInTheirColours)
{
    TkwComboBox box;
    box.resize(300, 24);
    box.addItem(QStringLiteral("C:\\photos\\ruche.jpg"));
    box.Couleur().PathNonSelect = QColor(255, 0, 0);
    box.Couleur().FileNonSelect = QColor(0, 0, 255);
    box.Couleur().LigneImpaire = Qt::white;
    QStyleOptionViewItem opt;
    opt.rect = QRect(0, 0, 300, 24);
    // Without State_Selected the item is drawn in its NonSelect colours.
    opt.state = QStyle::State_Enabled;
    QImage img(300, 24, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    box.itemDelegate()->paint(&p, opt, box.model()->index(0, 0));
    p.end();
    // The folder's text starts 2 pixels in, so the file name starts at 2 plus the folder's width.
    const int split = 2 + QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("C:\\photos\\"));
    int redLeft = 0;
    int blueRight = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 300; ++x) {
            const QColor c = img.pixelColor(x, y);
            // White and black pixels pass neither colour test. A pixel on the wrong side costs
            // 1000, so a few stray ones sink the total below zero, while well-placed ones add 1
            // each.
            if (c.red() > 200 && c.blue() < 80)
                redLeft += x < split ? 1 : -1000;
            if (c.blue() > 200 && c.red() < 80)
                blueRight += x >= split ? 1 : -1000;
        }
    }
    EXPECT_GT(redLeft, 0);
    EXPECT_GT(blueRight, 0);
    EXPECT_EQ(box.toolTip(), QStringLiteral("C:\\photos\\ruche.jpg"));
}

} // namespace
