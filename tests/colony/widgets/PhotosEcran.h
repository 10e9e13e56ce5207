#pragma once
// Pictures of windows for a person to look at, taken only when MELVADO_SHOTS names a folder and
// the tests run on a real display (the screen with ImageMagick's import, a window with grab()).
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

// The pictures' folder (made), '' when there must be none.
inline QString DossierPhotosEcran()
{
    const QString dir = qEnvironmentVariable("MELVADO_SHOTS");
    if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QString();
    QDir().mkpath(dir);
    return dir;
}

// The whole screen as dir/nom.png once w is exposed; with grab, w's own picture as
// dir/nom-grab.png too. False when w was never exposed.
inline bool PhotoEcran(QWidget &w, const QString &dir, const QString &nom, bool grab)
{
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QCoreApplication::processEvents();
    if (grab)
        w.grab().save(dir + u'/' + nom + QStringLiteral("-grab.png"));
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), dir + u'/' + nom + QStringLiteral(".png")});
    return true;
}
