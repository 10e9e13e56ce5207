#pragma once
// Turns an unexpected qWarning/qCritical into a test failure. A test that expects some
// declares an AllowQtWarnings for the scope where they may come.

namespace QtMessageGuard {

void Install();
void countWarning();

class AllowQtWarnings {
public:
    AllowQtWarnings();
    ~AllowQtWarnings();
    AllowQtWarnings(const AllowQtWarnings &) = delete;
    AllowQtWarnings &operator=(const AllowQtWarnings &) = delete;
    // Warnings received while this allowance was the innermost one.
    int count() const { return m_count; }

private:
    friend void countWarning();
    int m_count = 0;
    AllowQtWarnings *m_outer;
};

} // namespace QtMessageGuard

using QtMessageGuard::AllowQtWarnings;
