#pragma once
// Windows placed by their frame, the window manager's title bar and borders included: a
// window is framed only after it maps, so a placement made as it shows is made again then.
#include <QtCore/QMargins>
#include <QtCore/QRect>

#include <functional>
#include <memory>

class QObject;
class QWidget;

// The margins of the frame fenetre has or will have: its own once framed, before that those
// of the window it belongs to (one window manager frames both alike), else none.
QMargins MargesCadre(const QWidget &fenetre);

// The frame fenetre takes on the screen, with those margins.
QRect CadreFenetre(const QWidget &fenetre);

// The part of its screen a window's frame may take (the screen less its panels).
QRect ZoneEcran(const QWidget &fenetre);

// Puts the frame's top left corner at coin, and the frame within zone when zone is valid:
// shortened to fit, its top left corner inside when even so it does not fit.
void PlaceCadre(QWidget &fenetre, QPoint coin, const QRect &zone = QRect());

// Runs place as fenetre shows, and again while it shows each time its frame's margins change
// (the window manager framed it); a move or a resize of the user's is kept.
void PlaceQuandEncadree(QWidget &fenetre, std::function<void()> place);

// Every window of the program kept within its screen, as it shows and once framed (windows with
// a place of their own keep it: it lies within the screen too). Installed once at start-up; the
// object returned uninstalls it when destroyed.
std::unique_ptr<QObject> InstalleFenetresDansEcran();

// Shows fenetre over the modal window the user is in (a window that modal one opens): it belongs
// to that window until the modal one hides, so it comes above it and takes input.
void DevantModale(QWidget &fenetre);
