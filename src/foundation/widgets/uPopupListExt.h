#pragma once
// The application's popup-menu notifier: an event filter on every menu tells the active form
// when a menu loop starts, when its menus close and when the loop ends.
#include <QtCore/QObject>

class QMenu;
class QWidget;

class TPopupListEx : public QObject {
    Q_OBJECT
public:
    // The one notifier, installed on the application the first time it is asked for.
    static TPopupListEx &Instance();

Q_SIGNALS:
    // Each carries the active form (signals are sent only while there is one) and the menu.
    // The first menu of a loop opened.
    void MenuLoopStarted(QWidget *form, QMenu *menu);
    // The last open menu closed (sent before MenuLoopEnded).
    void MenuClosed(QWidget *form, QMenu *menu);
    void MenuLoopEnded(QWidget *form, QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPopupListEx();
};

// Installs the notifier (the program does this at start-up).
void InstallPopupListEx();
