#pragma once
// TChoixEncadForm: picks one line of the fill or outline legend for the current hive of its
// apiary (at once) and, on OK, for a list of hives of that apiary. The preview shows that hive's
// outline panel holding its fill panel. The form holds its apiary by handle and closes with it.
#include "uChoixEncadModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TkwRe;

class TChoixEncadForm : public QWidget {
    Q_OBJECT
public:
    explicit TChoixEncadForm(QWidget *parent = nullptr);
    ~TChoixEncadForm() override;

    TkwRe *Re = nullptr;
    QLineEdit *edRuches = nullptr;
    QPushButton *bRuches = nullptr;
    QPushButton *bOk = nullptr;
    QFrame *ContourPanel = nullptr;
    QFrame *RemplissPanel = nullptr;
    QFrame *PanelBas = nullptr;

    // The hive chooser in list mode ('X') over the hives of box: names joined by ",", "_" when
    // cancelled. Without one, "+" stays disabled.
    using TChoixRuches = std::function<QString(QChar mode, TOBox &box)>;
    TChoixRuches ChoixRuches;
    void SetChoixRuches(TChoixRuches choix);

    // On apiary box: quoi 0 the fill, 1 the outline. The hive it colours is the one the user
    // points at in box (TOBox::Courante).
    void Go(TOBox &box, std::uint8_t quoi);
    // The apiary the form works on (nullptr once freed).
    TOBox *Rucher() const { return m_box.get(); }
    void DrawCadre();
    // Pane line ligne chosen (the caret's line when clicked).
    void ReClick(int ligne);
    void bOkClick();
    void bRuchesClick();

    const TChoixEncadModele *Modele() const { return m_modele.get(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TFigure *courante() const;
    std::unique_ptr<TChoixEncadModele> m_modele;
    TRefRucher m_box;
    int m_nbLignes = 0;
};

extern TChoixEncadForm *ChoixEncadForm;
