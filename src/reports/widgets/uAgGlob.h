#pragma once
// TagGlobForm: the seasonal agenda's window. The dated source text (rich text, coloured on the
// document itself) on the right, the agenda built by uAgGlobModele on the left.
#include <QtWidgets/QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTextEdit;
class QTimer;
class TkwRe;

class TagGlobForm : public QDialog {
    Q_OBJECT
public:
    explicit TagGlobForm(QWidget *parent = nullptr);

    void go();
    void bBuildClick();
    void bExportClick();
    void bLoadClick();
    void bSaveClick();
    void bSaveAsClick();
    // 0 nothing asked, else the InfoBox answer (6 yes, 7 no, 2 cancel).
    std::uint8_t secuFich();
    void bCloseClick();
    void setReplace();
    void bReplaceClick();
    void bEvanceRetardClick(int tag);
    void cbCoulClick();
    void cbFNoirClick();
    void cbFondBlancClick();
    void cbCouleurClick();
    void WaitAndDo(int q, int dly);
    void TimerTimer();
    // Colours line i of the source as the caret in column col would.
    void drawLine(int i, int col);
    void ColoreTout();
    void showErrLine(int i);
    // Loads srcDir + name + ".rtf" (or any file) into the source.
    bool ChargeSource(const QString &fichier);

    QString srcDir, extFiles = QStringLiteral(".rtf"), nfAct, sRepl;
    int gx = 0, gy = 0;
    quint32 clAnnee = 0x0070E0;

    TkwRe *reAg;
    QTextEdit *reSrc;
    QGroupBox *gbSource;
    QPushButton *bBuild, *bExport, *bLoad, *bSave, *bSaveAs, *bAvance, *bRetard, *bReplace, *bHmax, *bHelp, *bClose;
    QCheckBox *cbFondBlanc, *cbCouleur, *cbTitre, *cbAll, *cbFNoir, *cbCoul;
    QTimer *Timer;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QStringList lignesSource() const;
    bool ecritSource(const QString &fichier);
    void texteSimple();
    // The source as last loaded or written: typing that changes it makes the window modified,
    // whatever the colouring does.
    void retientTexte();
    bool texteModifie() const;
    QString m_texteEnregistre;
    int m_tag = 0;
    bool m_fermeture = false;
};
