#pragma once
// TqrForm: hive labels as QR codes ("Etiquettes QRCode"). Mode 0 shows the label of one hive,
// redrawn at every option change, to copy, print or export; mode 1 exports the label of every
// hive of an apiary into one document. Modeless: it holds its apiary and hive by handles; an undo
// or a rename draws the label again, a hive or an apiary gone closes the window.
#include "uQRCodeModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TFigure;
class TOBox;
class TVueQR;
class TkwRe;

class TqrForm : public QWidget {
    Q_OBJECT
public:
    explicit TqrForm(QWidget *parent = nullptr);
    ~TqrForm() override;

    // Quoi 0: the label of hive F of box (nothing without F); Quoi 1: the labels of box's hives
    // (F, when given, names the printout). The window is shown.
    void go(std::uint8_t Quoi, TOBox &box, TFigure *F);

    std::uint8_t q = 0;
    // The label text from the options (mode 0 only), then its code.
    void toUpdate();
    // Encodes a, or the pane's text when a is empty (then the code is shown).
    void Update(const QString &a);
    // The code at the export scale to the clipboard.
    void bCopyClick();
    // The labels document (mode 0 this label, mode 1 every hive's), opened by the desktop.
    void bExportClick();
    // The code and its title through the print dialog.
    void bPrintClick();
    void bCloseClick();

    TOptionsEtiquette Options() const;
    // Pixels a module of the export scale chosen.
    int Echelle() const;
    const TMatriceQR &Code() const;
    // The labels of the export (mode 0: this one; mode 1: every hive's, at most 255).
    std::vector<TEtiquetteQR> Etiquettes() const;

    TkwRe *re = nullptr;
    QLabel *lbTexte = nullptr;
    QGroupBox *gb = nullptr;
    QCheckBox *cbReine = nullptr;
    QCheckBox *cbLastVisDate = nullptr;
    QCheckBox *cbNour = nullptr;
    QCheckBox *cbTrait = nullptr;
    QCheckBox *cbVar = nullptr;
    QCheckBox *cbPartit = nullptr;
    QLabel *lbMarge = nullptr;
    QLineEdit *edMarge = nullptr;
    QComboBox *cBoxScale = nullptr;
    TVueQR *pbxCode = nullptr;
    QPushButton *bCopy = nullptr;
    QPushButton *bExport = nullptr;
    QPushButton *bPrint = nullptr;
    QPushButton *bClose = nullptr;

private:
    void changeEspace(const TChangeEspace &c);
    // The captions naming the hive and the apiary.
    void captions();

    // One hive's window (558 pixels) sets the pane beside the options, every hive's (308) above
    // them, with "Imprimer" and "Fermer" under "Export".
    void disposition(bool une);

    TRefRucher m_box;
    TRefRuche m_ruche;
    bool m_remplit = false;
    QBoxLayout *m_corps = nullptr;
    QHBoxLayout *m_barre = nullptr;
    QHBoxLayout *m_barre2 = nullptr;
};

// The program's one label window (made by the main window; nullptr before and after).
extern TqrForm *qrForm;
