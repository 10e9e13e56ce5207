#pragma once
// A helper object of the main window that calls into it (an event filter, a tree's handler, the
// visit form's host). The window deletes them in its own destructor: left to QObject's, they
// would still run while the window's members are gone.
#include <QtCore/QObject>

class TmainForm;

class TAuxiliaireFenetre : public QObject {
    Q_OBJECT // so that the window finds its helpers, and only them, among its children
public:
    explicit TAuxiliaireFenetre(TmainForm &f);

protected:
    TmainForm &m_f;
};
