/*
 * Makes each helper a child of the window it refers to.
 */
#include "uAuxiliaireFenetre.h"

#include "MainUnit.h"

TAuxiliaireFenetre::TAuxiliaireFenetre(TmainForm &f) : QObject(&f), m_f(f) {}
