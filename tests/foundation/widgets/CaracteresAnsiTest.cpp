// Characters the data files cannot hold (Windows-1252) never enter a text control, typed, given
// by an input method or pasted; every character of Windows-1252 still does.
#include "PanesTexte.h"
#include "TestBoxes.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

// Each character as a key that types it (QTest's own key clicks know only Latin-1).
void tape(QWidget *w, const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype n = s.at(i).isHighSurrogate() ? 2 : 1;
        const QString c = s.mid(i, n);
        i += n - 1;
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(w, &appui);
        QKeyEvent lache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(w, &lache);
    }
}

} // namespace

TEST(CaracteresAnsi, TypedOnesOutsideTheCodePageDoNothing)
{
    for (const PaneTexte &c : kPanesTexte) {
        const auto w = MontrePane(c);
        tape(w.get(), QStringLiteral("aΩb中c😀d€éœ’…"));
        EXPECT_EQ(QStringLiteral("abcd€éœ’…"), TexteDuPane(w.get())) << c.nom;
        EXPECT_TRUE(TestBoxes::Shown().empty()) << c.nom;
    }
}

TEST(CaracteresAnsi, AnInputMethodsTextComesWithoutThem)
{
    for (const PaneTexte &c : kPanesTexte) {
        const auto w = MontrePane(c);
        QWidget *cible = qobject_cast<QComboBox *>(w.get()) ? static_cast<QComboBox *>(w.get())->lineEdit() : w.get();
        QInputMethodEvent e;
        e.setCommitString(QStringLiteral("日本é😀ß"));
        QApplication::sendEvent(cible, &e);
        EXPECT_EQ(QStringLiteral("éß"), TexteDuPane(w.get())) << c.nom;
    }
}

TEST(CaracteresAnsi, APasteHoldingOneIsRefusedAndSaysWhich)
{
    const struct {
        QString texte;
        QString html;
        QString refuses; // '' = pasted
    } cas[] = {
        {QStringLiteral("miel Ω 😀 Ω"), QString(), QStringLiteral("Ω 😀")},
        {QStringLiteral("cire"), QStringLiteral("<b>cire</b> &#8594;"), QStringLiteral("→")},
        {QStringLiteral("1,5 € « été »"), QString(), QString()},
    };
    for (const PaneTexte &c : kPanesTexte)
        for (const auto &k : cas) {
            const auto w = MontrePane(c);
            QTest::keyClicks(w.get(), QStringLiteral("x"));
            auto *m = new QMimeData;
            m->setText(k.texte);
            if (!k.html.isEmpty())
                m->setHtml(k.html);
            QGuiApplication::clipboard()->setMimeData(m);
            if (!k.refuses.isEmpty())
                TestBoxes::Answer(mrOk);
            QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
            if (k.refuses.isEmpty()) {
                EXPECT_TRUE(TexteDuPane(w.get()).startsWith(QStringLiteral("x1,5 € « été »"))) << c.nom;
                continue;
            }
            EXPECT_EQ(QStringLiteral("x"), TexteDuPane(w.get())) << c.nom;
            ASSERT_FALSE(TestBoxes::Shown().empty()) << c.nom;
            EXPECT_EQ(QStringLiteral("Le texte à coller contient des caractères que les fichiers ne peuvent pas garder :\r\r")
                          + k.refuses + QStringLiteral("\r\rIl n'est pas collé."),
                      TestBoxes::Shown().back().texte)
                << c.nom;
        }
    EXPECT_EQ(0, TestBoxes::Pending());
}
