#pragma once
// The voice of the status line. say() hands the text to the speech engine and returns at
// once (the engine speaks it meanwhile); without an installed engine nothing is said.
#include <QtCore/QString>

class IParole {
public:
    virtual ~IParole() = default;
    // An engine is there to speak.
    virtual bool disponible() const = 0;
    // Queues texte for speaking; never waits for it to be said.
    virtual void say(const QString &texte) = 0;
};

IParole &Parole();
// Installs service (not owned; nullptr gives the real one back).
void SetParoleService(IParole *service);
