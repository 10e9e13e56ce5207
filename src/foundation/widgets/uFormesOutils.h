#pragma once
// Small helpers shared by the program's forms: the theme colours of panels, the old
// platform's money green, and the window a form centres itself on.
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QColor;

// Background black in the dark theme, else the button face; text aqua in the dark theme, else navy.
// A rich edit (any scroll area) is coloured on its page, any other widget on its own background.
void DarkPanelColors(QWidget *control);

// The pale green of the old platform's palette (rgb 192, 220, 192).
QColor MoneyGreen();

// The program's visible main window, else the active window, else nothing.
QWidget *MainFormOrActive();

// Frees the pointer for the time of a modal question: a widget holding the mouse (a new symbol
// following the pointer) would take every click meant for the question. That widget has the
// mouse back afterwards when it is still shown and nothing else took it.
class TSourisLibre {
public:
    TSourisLibre();
    ~TSourisLibre();
    TSourisLibre(const TSourisLibre &) = delete;
    TSourisLibre &operator=(const TSourisLibre &) = delete;

private:
    QPointer<QWidget> m_prise;
};
