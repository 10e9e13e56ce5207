#pragma once
// A label on a rounded yellow box (the hive bubble of the main window).
#include <QtWidgets/QLabel>

class TRoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit TRoundLabel(QWidget *parent = nullptr);

    // True: no box behind the text.
    bool Transpar = false;

protected:
    void paintEvent(QPaintEvent *e) override;
};
