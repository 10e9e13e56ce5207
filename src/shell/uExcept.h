#pragma once
// The exception report: what the program knew when a fault happened (system, update level,
// apiary and hive, message), the user's description of what led to it and the settings; its
// contact button hands them, with the trace trail, to the mail program. Nothing is stored.
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

// Longest mailto address handed to the mail program; a longer report goes to the clipboard.
inline constexpr int LongueurMaxMailto = 32000;

// The information page's text for the fault msg (CR LF line breaks).
QString TexteInformations(const QString &msg);
// The description is enough to send: at least 51 characters and one of the words "pointeur",
// "bouton", "touche", "menu", "souris" (any case).
bool DescriptionSuffisante(const QString &texte);
// The report's text: the three pages' texts and the cut trace trail, every line break CR LF.
QString CorpsRapport(const QString &infos, const QString &contexte, const QString &config, const QString &pile);
// "mailto:" + adresse + "?Subject=" + sujet + "&Body=" + corps, both values percent-encoded
// whole (UTF-8, line breaks %0D%0A).
QByteArray UrlRapport(const QString &adresse, const QString &sujet, const QString &corps);
// Hands the report to the mail program; when the address is too long or the desktop refuses
// it, the report goes to the clipboard and the user is told where to paste it.
void EnvoieRapport(const QString &adresse, const QString &sujet, const QString &corps);

class TexceptForm : public QWidget {
    Q_OBJECT
public:
    explicit TexceptForm(QWidget *parent = nullptr);
    ~TexceptForm() override;

    QTabWidget *pgc = nullptr;
    QTextEdit *mInfos = nullptr;
    QTextEdit *mContext = nullptr;
    QTextEdit *mConfig = nullptr;
    QPushButton *bContact = nullptr;
    QLabel *sb = nullptr; // the status bar's one panel
    QPushButton *bContinue = nullptr;
    QPushButton *bRestart = nullptr;
    QPushButton *bStop = nullptr;
    QString eMsg;

    // Fills the pages for the fault msg and shows the form on its "Contexte" page.
    void go(const QString &msg);
    // The first mouse move over the example empties it.
    void mContextMouseMove();
    // After each change of the description: the contact button follows the rule.
    void mContextKeyDown();
    void pgcChange();
    void bContactClick();
    void bContinueClick();
    // Unless a save question is cancelled, the program closes and starts again.
    void bRestartClick();
    // The program closes (its own close asks about unsaved apiaries).
    void bStopClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_exemple = false; // the description still shows the example
};

extern TexceptForm *exceptForm;
