#pragma once
// TPositionForm: opens the apiary's position in a web map and takes back the latitude and
// longitude the user copies from it. Borderless, black, on top and not modal; it stays bound
// to the apiary it was opened for.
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

    // Opens the map of the current apiary and shows the form; nothing without a current
    // apiary or without internet access (after the warning).
    void Go();
    // The apiary the form was opened for (nullptr when closed).
    TOBox *Rucher() const { return m_box; }
    // The tab of box is being freed: a form opened for it closes without change.
    void RucherFerme(const TOBox *box);

    void bOkClick();
    void bAnnulClick();
    void edClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    TOBox *m_box = nullptr;
};

extern TPositionForm *PositionForm;
