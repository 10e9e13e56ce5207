// Characters the data files cannot hold (Windows-1252) never enter a text control, typed, given
// by an input method or pasted; every character of Windows-1252 still does.
#include "PanesTexte.h"
#include "TestBoxes.h"
#include "uApplication.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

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

// The widget a mouse event on pane w reaches: a text pane's viewport, an editable list's line.
QWidget *souris(QWidget *w)
{
    if (auto *a = qobject_cast<QAbstractScrollArea *>(w))
        return a->viewport();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->lineEdit();
    return w;
}

// The clipboard's content for a paste: text, and html when given.
void metDans(const QString &texte, const QString &html = QString())
{
    auto *m = new QMimeData;
    m->setText(texte);
    if (!html.isEmpty())
        m->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(m);
}

// The paste item of the context menu pane w opens, triggered as a click on it does.
void colleParLeMenu(QWidget *w)
{
    QWidget *cible = souris(w);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), cible->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(cible, &e);
    QMenu *menu = nullptr;
    for (QMenu *m : w->findChildren<QMenu *>())
        if (m->isVisible())
            menu = m;
    ASSERT_NE(nullptr, menu);
    QAction *coller = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text().contains(QLatin1String("Paste")))
            coller = a;
    ASSERT_NE(nullptr, coller);
    coller->trigger();
    menu->close();
}

// Counts the middle-button releases that reach a widget.
struct CompteRelachements : QObject {
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::MiddleButton)
            ++n;
        return false;
    }
};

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

// The context menu's "Paste" and the middle button's paste of the selection hold to the checks
// of the paste keys: a text holding a character the files cannot hold is refused naming it, a
// paste of nothing does nothing, any other text comes in (the middle button's own paste is the
// platform's: what is checked here is that the guard lets it through).
TEST(CaracteresAnsi, TheContextMenuAndTheMiddleButtonPasteUnderTheSameChecks)
{
    const struct {
        const char *quoi;
        QString texte;
        QString html;
        QString refuses; // '' = let through
        bool rien;       // nothing to paste
    } cas[] = {
        {"refused", QStringLiteral("miel Ω 😀 Ω"), QString(), QStringLiteral("Ω 😀"), false},
        {"refused in the html", QStringLiteral("cire"), QStringLiteral("<b>cire</b> &#8594;"), QStringLiteral("→"), false},
        {"nothing", QString(), QString(), QString(), true},
        {"pasted", QStringLiteral("1,5 € « été »"), QString(), QString(), false},
    };
    const QMimeData *selection = nullptr;
    const SourceSelection avant = SetSourceSelection([&selection](const QMimeData *&m) {
        m = selection;
        return true;
    });
    for (const PaneTexte &c : kPanesTexte)
        for (const auto &k : cas) {
            SCOPED_TRACE(std::string(c.nom) + " " + k.quoi);
            const QString refus = QStringLiteral("Le texte à coller contient des caractères que les fichiers ne peuvent pas garder :\r\r")
                                  + k.refuses + QStringLiteral("\r\rIl n'est pas collé.");
            {
                const auto w = MontrePane(c);
                QTest::keyClicks(w.get(), QStringLiteral("x"));
                metDans(k.texte, k.html);
                if (!k.refuses.isEmpty())
                    TestBoxes::Answer(mrOk);
                const std::size_t vues = TestBoxes::Shown().size();
                colleParLeMenu(w.get());
                EXPECT_EQ(k.refuses.isEmpty() && !k.rien ? QStringLiteral("x1,5 € « été »") : QStringLiteral("x"), TexteDuPane(w.get()));
                EXPECT_EQ(vues + (k.refuses.isEmpty() ? 0 : 1), TestBoxes::Shown().size());
                if (!k.refuses.isEmpty() && TestBoxes::Shown().size() > vues) {
                    EXPECT_EQ(refus, TestBoxes::Shown().back().texte);
                }
            }
            {
                const auto w = MontrePane(c);
                QMimeData m;
                if (!k.rien)
                    m.setText(k.texte);
                if (!k.html.isEmpty())
                    m.setHtml(k.html);
                selection = &m;
                CompteRelachements compte;
                souris(w.get())->installEventFilter(&compte);
                if (!k.refuses.isEmpty())
                    TestBoxes::Answer(mrOk);
                const std::size_t vues = TestBoxes::Shown().size();
                for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent e(t, QPointF(5, 5), souris(w.get())->mapToGlobal(QPointF(5, 5)), Qt::MiddleButton,
                                  t == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(souris(w.get()), &e);
                }
                const bool lineEdit = qobject_cast<QLineEdit *>(souris(w.get())) != nullptr;
                // A line edit pastes nothing over its selection: its middle button goes on.
                EXPECT_EQ(k.refuses.isEmpty() && (!k.rien || lineEdit) ? 1 : 0, compte.n);
                EXPECT_EQ(vues + (k.refuses.isEmpty() ? 0 : 1), TestBoxes::Shown().size());
                if (!k.refuses.isEmpty() && TestBoxes::Shown().size() > vues) {
                    EXPECT_EQ(refus, TestBoxes::Shown().back().texte);
                }
                selection = nullptr;
            }
        }
    SetSourceSelection(avant);
    EXPECT_EQ(0, TestBoxes::Pending());
}
