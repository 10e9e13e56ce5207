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
};
