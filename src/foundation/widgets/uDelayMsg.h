#pragma once
// TDelayMsgForm: a borderless, half-transparent note over the main window that goes by itself
// after a pause, or stays until hidden.
#include <QtWidgets/QWidget>

class QLabel;

class TDelayMsgForm : public QWidget {
    Q_OBJECT
public:
    explicit TDelayMsgForm(QWidget *parent = nullptr);

    // Shows a; b of one letter colours the note (B blue, R red, V lime), b of 2 to 100
    // characters makes it money green with b + ".." as hint. ms > 0: beep, pause, close.
    void Go(int ms, const QString &a, const QString &b = QString());

    QLabel *dlLab;
    QLabel *ConseilLab;
};

// Installs the note behind DelayMsg and HideDelayMsg.
void InstallDelayMsgForm();
