#pragma once
// TChoixEncadForm: picks one line of the fill or outline legend for the current hive (at once)
// and, on OK, for a list of hives of the current apiary. The preview shows the current hive's
// outline panel holding its fill panel.
#include "uChoixEncadModele.h"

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

    // The hive chooser in list mode ('X'): names joined by ",", "_" when cancelled. Without
    // one, "+" stays disabled.
    std::function<QString(QChar mode)> ChoixRuches;
    void SetChoixRuches(std::function<QString(QChar mode)> choix);

    // quoi 0 the fill, 1 the outline.
    void Go(std::uint8_t quoi);
    void DrawCadre();
    // Pane line ligne chosen (the caret's line when clicked).
    void ReClick(int ligne);
    void bOkClick();
    void bRuchesClick();

    const TChoixEncadModele *Modele() const { return m_modele.get(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::unique_ptr<TChoixEncadModele> m_modele;
    int m_nbLignes = 0;
};

extern TChoixEncadForm *ChoixEncadForm;
