#pragma once
// Turns an unexpected qWarning/qCritical, Qt's own included (a failed connect, a warning about
// a widget), into a test failure. A test that expects some declares an AllowQtWarnings naming
// a part of the message, for the scope where it may come.
#include <QtCore/QString>

namespace QtMessageGuard {

void Install();

class AllowQtWarnings {
public:
    explicit AllowQtWarnings(QString fragment);
    ~AllowQtWarnings();
    AllowQtWarnings(const AllowQtWarnings &) = delete;
    AllowQtWarnings &operator=(const AllowQtWarnings &) = delete;
    // Warnings received that held the fragment.
    int count() const { return m_count; }
    // True (and counted) when this allowance or an outer one takes msg.
    bool prend(const QString &msg);

private:
    QString m_fragment;
    int m_count = 0;
    AllowQtWarnings *m_outer;
};

} // namespace QtMessageGuard

using QtMessageGuard::AllowQtWarnings;
