#pragma once
// A private X server (Xvfb) for the tests that need a real display; it picks a free display
// number itself and ends with the object. running() is false where Xvfb is not installed.
#include <QtCore/QByteArray>

#include <memory>

class QProcess;

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    bool running() const { return !m_display.isEmpty(); }
    // ":N"
    QByteArray display() const { return m_display; }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_display;
};
