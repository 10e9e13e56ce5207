#pragma once
// InfoBox: the one door for every message and question of the program.
// The widgets layer installs the real form; tests install a scripted responder.
#include <QtCore/QString>
#include <cstdint>
#include <functional>

// Kinds (Genre).
enum : std::uint8_t {
    ibInformation = 0,
    ibOuiNon = 1,
    ibAvertissement = 2,
    ibErreur = 3,
    ibOuiNonAnnuler = 4,
    // Yes/No whose default (Enter) answer is No: for a question whose Yes throws data away.
    ibNonOui = 5,
};

// Results: the platform's modal-result numbers.
enum : std::uint8_t {
    mrOk = 1,
    mrAnnuler = 2,
    mrOui = 6,
    mrNon = 7,
    // A box closed without a button (Escape, the window's close icon): no button answers it, and
    // each caller takes it as the harmless answer of its own question.
    mrFerme = 11,
};

// Cancel, or a box closed without an answer: the caller gives up what it was about to do.
inline bool AnnuleOuFerme(std::uint8_t r)
{
    return r == mrAnnuler || r == mrFerme;
}

// Shows Texte ("\r" line breaks, line-style first characters) modally; returns the button's
// code, or mrFerme when the box was closed without one.
std::uint8_t InfoBox(const QString &Texte, std::uint8_t Genre = ibInformation, const QString &Titre = QString());

using InfoBoxHandler = std::function<std::uint8_t(const QString &texte, std::uint8_t genre, const QString &titre)>;

// Installs the handler behind InfoBox and returns the previous one.
InfoBoxHandler SetInfoBoxHandler(InfoBoxHandler handler);
