#pragma once
// TGetStrForm: the small text input behind GetStr. Typed characters it refuses are dropped,
// and OK checks the whole text again, so a pasted text cannot bring them in.
#include "uDialogues.h"

#include <QtGui/QColor>
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class TGetStrForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetStrForm(QWidget *parent = nullptr);

    // Fills the form for one input: caption, list, hint, refused characters, width, place.
    void Prepare(const TGetStrDemande &demande);
    // The input's text as it stands.
    QString Text() const;

    // Ends with OK unless the text holds a refused character (then a message, and the form stays).
    void bOkClick();
    // Ends without OK; with the digits-only mode the text is emptied too.
    void bAnnulClick();
    // Keeps the form in front while it waits.
    void Timer1Timer();

    void reject() override;

    QComboBox *cbox;
    QLabel *ExplicLab;
    QPushButton *bOk;
    QPushButton *bAnnul;
    QTimer *Timer1;

    std::uint8_t modes = 0;
    QString intCar; // the refused characters
    std::function<QString(const QString &)> controle; // why a text is refused at OK
    bool Done = false;
    bool ok = false;
    bool firstME = false; // the mouse has entered the input once

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endHint();
    // The width asked, or more for the caption to stand whole in the title bar.
    int largeurPourTitre(int width, const QString &caption) const;
    void placeParts(int width, bool hasExplanation);
    void placeForm(bool besideActiveForm);

    bool m_hintShown = false;
    QColor m_textColour;
};

// Installs the form behind GetStr.
void InstallGetStrForm();
