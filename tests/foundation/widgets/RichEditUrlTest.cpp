/*
 * Checks link detection twice over: as a plain function on strings, then through real mouse clicks
 * on a shown edit. The fixture hooks OnURLClick to collect reported addresses, and its charPoint
 * turns a text position into a click point. The edit has to be exposed before the first click,
 * since the points come from its laid-out text.
 */
#include "RichEditUrl.h"
#include "uExceptions.h"

#include "QtMessageGuard.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(RichEditUrl, LinksFoundInText)
{
    struct Case {
        const char *text;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"Voir https://exemple.org/abeilles.html.", {"https://exemple.org/abeilles.html"}},
        {"(www.exemple.fr) et mailto:moi@exemple.fr", {"www.exemple.fr", "mailto:moi@exemple.fr"}},
        {"http: seul, www. seul", {}},
        {"rien ici", {}},
        {"FTP://serveur/fichier, file:///tmp/a.txt", {"FTP://serveur/fichier", "file:///tmp/a.txt"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        std::vector<std::string> found;
        // Spans count QString characters, so they are cut from text and not from the UTF-8 bytes
        // of c.text.
        for (const TUrlSpan &s : FindUrls(text))
            found.push_back(text.mid(s.start, s.length).toStdString());
        EXPECT_EQ(found, c.links) << c.text;
    }
}

class UrlEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.resize(500, 200);
        edit.setPlainText(QStringLiteral("Floraisons sur https://exemple.org/fleurs ce mois-ci"));
        edit.OnURLClick = [this](TRichEditURL *, const QString &url) { clicked.append(url); };
        edit.show();
        // A fatal failure here keeps the test body from running on an edit that has no window yet.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    QPoint charPoint(int pos)
    {
        QTextCursor c(edit.document());
        c.setPosition(pos);
        const QRect r = edit.cursorRect(c);
        // cursorRect gives the thin caret in viewport coordinates; 3 pixels to its right falls on
        // the character that follows pos.
        return QPoint(r.left() + 3, r.center().y());
    }
    TRichEditURL edit;
    QStringList clicked;
};

TEST_F(UrlEdit, ClickOnALinkSelectsItAndReportsIt)
{
    // "exemple" starts at 23, inside the link that runs from 15 to 41, so the selection has to
    // grow both ways from the click.
    const int at = int(edit.toPlainText().indexOf(QStringLiteral("exemple")));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, charPoint(at));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("https://exemple.org/fleurs")});
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("https://exemple.org/fleurs"));
    EXPECT_EQ(edit.extraSelections().size(), 1);
}

TEST_F(UrlEdit, ClickElsewhereOrWithTheRightButtonReportsNothing)
{
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, charPoint(2));
    const int at = int(edit.toPlainText().indexOf(QStringLiteral("exemple")));
    {
        AllowQtWarnings ignoredRightPress(QStringLiteral("not accepted by receiving widget")); // the edit leaves right presses to its parent
        QTest::mouseClick(edit.viewport(), Qt::RightButton, {}, charPoint(at));
    }
    // Far right of the line, beyond the text.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(490, charPoint(at).y()));
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(UrlEdit, AThrowingHandlerDoesNotEscapeAndItsFaultIsReported)
{
    QStringList fautes;
    SetExceptionHandler([&](QObject *s, const QString &m) {
        EXPECT_EQ(s, &edit);
        fautes << m;
    });
    // Replaces the fixture's handler, so clicked stays empty in this test.
    edit.OnURLClick = [](TRichEditURL *, const QString &) { throw std::runtime_error("handler"); };
    const int at = int(edit.toPlainText().indexOf(QStringLiteral("exemple")));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, charPoint(at));
    // The link stays selected even though the handler threw.
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("https://exemple.org/fleurs"));
    EXPECT_EQ(fautes, QStringList{QStringLiteral("handler")});
}

} // namespace
