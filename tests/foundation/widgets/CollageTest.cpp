#include "PanesTexte.h"
#include "uApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace {

// What the clipboard holds before a paste.
enum class Presse { Efface, SansFormat, TexteVide, Texte, Riche };

void remplit(Presse p)
{
    QClipboard *c = QGuiApplication::clipboard();
    auto *m = new QMimeData;
    switch (p) {
    case Presse::Efface: delete m; c->clear(); return;
    case Presse::SansFormat: break;
    case Presse::TexteVide: m->setText(QString()); break;
    case Presse::Texte: m->setText(QStringLiteral("miel été")); break;
    case Presse::Riche:
        m->setHtml(QStringLiteral("<b>cire</b> <i>propolis</i>"));
        m->setText(QStringLiteral("cire propolis"));
        break;
    }
    c->setMimeData(m);
}

// What a paste of p adds to the text, "" for nothing.
QString ajout(Presse p)
{
    switch (p) {
    case Presse::Texte: return QStringLiteral("miel été");
    case Presse::Riche: return QStringLiteral("cire propolis");
    default: return QString();
    }
}

} // namespace

// Each kind of clipboard pasted once at the end of a typed text, with each paste key.
TEST(Collage, APasteOfNothingLeavesThePaneAsItWasAndTextComesIn)
{
    const Presse presses[] = {Presse::Efface, Presse::SansFormat, Presse::TexteVide, Presse::Texte, Presse::Riche};
    const std::pair<Qt::Key, Qt::KeyboardModifiers> touches[] = {{Qt::Key_V, Qt::ControlModifier},
                                                                 {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const PaneTexte &p : kPanesTexte)
        for (Presse pr : presses)
            for (const auto &[touche, mods] : touches) {
                const auto w = MontrePane(p);
                QTest::keyClicks(w.get(), QStringLiteral("ab"));
                remplit(pr);
                QTest::keyClick(w.get(), touche, mods);
                EXPECT_EQ(QStringLiteral("ab") + ajout(pr), TexteDuPane(w.get())) << p.nom << " clipboard " << int(pr);
            }
}

TEST(Collage, NothingToPasteIsToldOnlyForNoDataOrEmptyTexts)
{
    EXPECT_TRUE(RienACollerDans(nullptr));
    QMimeData vide;
    EXPECT_TRUE(RienACollerDans(&vide));
    QMimeData texteVide;
    texteVide.setText(QString());
    EXPECT_TRUE(RienACollerDans(&texteVide));
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    EXPECT_TRUE(RienACollerDans(&image));
    QMimeData texte;
    texte.setText(QStringLiteral("x"));
    EXPECT_FALSE(RienACollerDans(&texte));
    QMimeData html;
    html.setHtml(QStringLiteral("<b>x</b>"));
    EXPECT_FALSE(RienACollerDans(&html));
}

// A seeded random walk through each pane: typing, moving, selecting, undoing, and pastes with an
// empty, a text and a rich clipboard. A paste of nothing never changes the text; a paste of text
// brings it in.
TEST(Collage, RandomWalkThroughThePanes)
{
    std::mt19937 alea(20261218);
    const Presse presses[] = {Presse::Efface, Presse::SansFormat, Presse::TexteVide, Presse::Texte, Presse::Riche};
    for (const PaneTexte &p : kPanesTexte) {
        const auto w = MontrePane(p);
        Presse courante = Presse::Efface;
        remplit(courante);
        for (int pas = 0; pas < 400; ++pas) {
            switch (std::uniform_int_distribution<int>(0, 8)(alea)) {
            case 0:
            case 1:
                QTest::keyClick(w.get(), char('a' + std::uniform_int_distribution<int>(0, 25)(alea)));
                break;
            case 2:
                courante = presses[std::uniform_int_distribution<int>(0, 4)(alea)];
                remplit(courante);
                break;
            case 3:
            case 4: {
                const QString avant = TexteDuPane(w.get());
                QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
                const QString apres = TexteDuPane(w.get());
                if (ajout(courante).isEmpty())
                    ASSERT_EQ(avant, apres) << p.nom << " step " << pas;
                else
                    ASSERT_TRUE(apres.contains(ajout(courante))) << p.nom << " step " << pas;
                break;
            }
            case 5: QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier); break;
            case 6: QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier); break;
            case 7: QTest::keyClick(w.get(), std::uniform_int_distribution<int>(0, 1)(alea) ? Qt::Key_Home : Qt::Key_End); break;
            default: QTest::keyClick(w.get(), Qt::Key_Backspace); break;
            }
        }
    }
}
