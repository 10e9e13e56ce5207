#pragma once
// TprepVisForm: the QR code the phone scans before a visit: the phone application's address
// with the apiary, the beekeeper's address and the hives to visit. Modal; it keeps no apiary:
// what it needs of one is copied when it opens, and the hive chooser is the caller's.
#include "uQRMatrice.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TOBox;
class TVueQR;

class TprepVisForm : public QDialog {
    Q_OBJECT
public:
    // The hive chooser on the apiary shown: the names joined by ",", '' for none, "_" cancelled.
    using ChoixRuches = std::function<QString()>;

    explicit TprepVisForm(QWidget *parent = nullptr);
    ~TprepVisForm() override;

    // Nothing (False) when box has no hive (its warning) or there is no internet access (its
    // warning). Otherwise the window is filled for box with the beekeeper's address mail and
    // shown modally.
    bool Go(TOBox &box, const QString &mail, ChoixRuches choix);
    // Go without showing the window (what Go does before it shows it).
    bool Prepare(TOBox &box, const QString &mail, ChoixRuches choix);

    // Builds the link and draws its code.
    void drawQR();
    void cbRuchesClick();
    void bRuchesClick();
    void bAide1Click();

    QString Lien() const { return m_lien; }
    const TMatriceQR &Code() const;

    // The hive names of the link, concatenated.
    QString BlocRuches;

    TVueQR *img = nullptr;
    QLineEdit *edeMail = nullptr;
    QCheckBox *cbRuches = nullptr;
    QPushButton *bRuches = nullptr;
    QPushButton *bAide1 = nullptr;
    QPushButton *bClose = nullptr;

protected:
    // The scanning text leaves the status line with the window.
    void done(int r) override;

private:
    QString m_rucher;
    QString m_lien;
    ChoixRuches m_choix;
};

// The program's one link window (made by the main window; nullptr before and after).
extern TprepVisForm *prepVisForm;
