#pragma once
// TPositionForm: opens the apiary's position in a web map and takes back the latitude and
// longitude the user copies from it. Borderless, black, on top and not modal; it stays bound
// to the apiary it was opened for, by handle, and closes when that apiary's tab closes.
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TOBox;

class TPositionForm : public QWidget {
    Q_OBJECT
public:
    explicit TPositionForm(QWidget *parent = nullptr);
    ~TPositionForm() override;

    QLabel *lInstructions = nullptr;
    QLabel *lCoord = nullptr;
    QLineEdit *ed = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bAnnul = nullptr;

    // Opens the map of apiary box and shows the form; nothing without internet access (after
    // the warning).
    void Go(TOBox &box);
    // The apiary the form was opened for (nullptr when closed, or once that apiary was freed).
    TOBox *Rucher() const { return m_box.get(); }

    void bOkClick();
    void bAnnulClick();
    void edClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    TRefRucher m_box;
};

extern TPositionForm *PositionForm;
