#pragma once
// Pictures of widgets for a person to look at: written only when MELVADO_SHOTS names a folder.
#include "QtPrinters.h" // colours print as #rrggbb in failures

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

inline QImage Shot(QWidget &w, const QString &name)
{
    const QImage img = w.grab().toImage();
    const QString dir = qEnvironmentVariable("MELVADO_SHOTS");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return img;
}
