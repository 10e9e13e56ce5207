#pragma once
// TdivForm: the division planner's window. The division source (rich text) at the top right, the
// agenda planned by uAgDivModele on the left, the options and the colony counts beside them.
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TkwRe;

class TdivForm : public QDialog {
    Q_OBJECT
public:
    explicit TdivForm(QWidget *parent = nullptr);

    void go();
    void setCaption(const QString &nom);
    void mSourceInit();
    void bActClick();
    void cboxJChange();
    void bChargerClick();
    void bSaveClick();
    void bExportClick();
    bool ChargeSource(const QString &fichier);

    QString rep;
    TkwRe *reAg;
    QTextEdit *mDiv;
    QLabel *souchLab, *nucLab, *EvolLab;
    QLineEdit *edReine, *edOrph;
    QCheckBox *cbTout, *cbEloign, *cbDetails, *cbCxJ, *cbTraiter;
    QComboBox *cboxJ, *cboxProvCR;
    QPushButton *bLoad, *bSave, *bAct, *bExport, *bAide, *bClose;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void coloreLigne(int i, const QColor &c, bool italique);
    // The source as last loaded or written: a typed change is asked about before it is lost.
    QString m_sourceEnregistree;
    bool sourceModifiee() const;
    // The save question of a typed source; false when the user cancels or the save did not happen.
    bool secuSource();
    // Writes one of the example sources; says so when it cannot.
    bool ecritExemple(const QString &nom, const QStringList &lignes);
};
