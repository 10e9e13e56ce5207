#pragma once
// Readable GoogleTest failure output for Qt values.
#include <QtCore/QString>
#include <QtGui/QColor>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << (c.isValid() ? c.name().toStdString() : std::string("(invalid)"));
}
