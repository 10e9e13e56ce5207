#pragma once
// One running instance of the program for a given title and user: the running one holds a
// local socket named after them, in the user's own temporary folder.
#include <QtCore/QString>

class ISingleInstance {
public:
    virtual ~ISingleInstance() = default;
    // Another process of this user holds title (this process's own claim does not count).
    virtual bool othersRunning(const QString &title) = 0;
    // From now on this process holds title; false when it could not (another one does).
    virtual bool claim(const QString &title) = 0;
    // This process holds title no more (a run started now is not refused).
    virtual void release(const QString &title) = 0;
};

ISingleInstance &SingleInstance();
// Installs service (not owned; nullptr gives the real one back).
void SetSingleInstance(ISingleInstance *service);
