#pragma once
// TrichInfoForm: the borderless message box behind InfoBox. It shows the message in a coloured
// text pane, sizes itself to the text and answers with the Tag of the button pressed.
#include <QtWidgets/QDialog>

#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class TkwRe;

class TrichInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TrichInfoForm(QWidget *parent = nullptr);
    ~TrichInfoForm() override;

    // Lays the box out for the message cont of kind qu (0..5) and shows it modally; res then
    // holds the answer (1 OK, 6 Yes, 7 No, 2 Cancel, 11 closed).
    void go(const QString &titre, const QString &cont, std::uint8_t qu);
    // go's steps without showing: colours, title, text, sizes and button places.
    void prepare(const QString &titre, const QString &cont, std::uint8_t qu);

    // Shared click handler of the four buttons: res := the button's Tag; closes.
    void bClick();
    // Exports the message through the pane (menu item Tag 1: RTF opened with the default application).
    void ExporterClick();
    // Copies the whole message to the clipboard.
    void ToutCopierClick();

    // The answer of a box left without a button, whatever its kind: mrFerme.
    static std::uint8_t closedAnswer(std::uint8_t qu);

    std::uint8_t q = 0;
    std::uint8_t res = 0;
    QFrame *Panel1 = nullptr;
    QLabel *titlePanel = nullptr;
    TkwRe *re = nullptr;
    QPushButton *bYes = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bNo = nullptr;
    QPushButton *bCancel = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter and Space answer the focused button; Enter elsewhere answers the default one.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void titlePanelMouseDown(const QPointF &globalPos);
    QPushButton *defaultButton() const;
    void centreOnMainForm();

    QPointF m_dragOffset;
    bool m_dragging = false;
};

// The one form of the run (nullptr until installed).
extern TrichInfoForm *richInfoForm;

// Creates richInfoForm and installs it behind InfoBox; the caller keeps it for the run. A box
// asked while it is open is a form of its own, stacked above, with its own modal run.
std::unique_ptr<TrichInfoForm> InstallRichInfoForm();
