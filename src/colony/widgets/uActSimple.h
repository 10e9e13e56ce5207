#pragma once
// TActSimpleForm: one simple action for many hives of an apiary at one date. One small box a
// hive; the selected boxes share the value typed; "Appliquer et fermer" stores the action
// through the window-free model (uActSimpleModele.h). Modal: it holds the apiary only while
// it is shown.
#include "uActSimpleModele.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TEspaceVisite;
class TMoisJour;
class TOBox;

class TActSimpleForm : public QDialog {
    Q_OBJECT
public:
    explicit TActSimpleForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TActSimpleForm() override;

    // Opens action q on box and returns once the form is closed. For q 9 the boxes are the
    // truck's hives (RuchesCamion); an empty truck refuses.
    void Go(std::uint8_t q, TOBox &box);
    // Fills the form without waiting (Go's first part; tests drive it). False when it cannot open.
    bool Ouvre(std::uint8_t q, TOBox &box);

    // The truck's hives, for q 9 (set by the shell).
    std::function<QStringList()> RuchesCamion;
    // The program around the action (supers naming, truck moves; set by the shell).
    THotesAction Hotes;

    // The hive boxes, in the order of the apiary's list read backwards.
    const std::vector<QLineEdit *> &Boites() const { return aED; }
    QLineEdit *Boite(const QString &ruche) const;
    bool Selectionnee(const QLineEdit *ed) const;

    void edClick(QLineEdit *ed);
    // A key typed in a box (the text filter, Enter to the next box).
    void edKeyPress(QLineEdit *ed, QChar cle);
    // The supers taken off a box in a harvest (the box's menu), 0..3.
    void Retirees(QLineEdit *ed, int n);
    void bToutesClick();
    // "Appliquer et fermer": True when applied and closed.
    bool bAppliOkClick();
    void bFermerClick();
    // The button rule, checked after every change.
    void Verifie();

    QScrollArea *sbRuches = nullptr;
    QComboBox *cboxProduit = nullptr;
    QLineEdit *edJours = nullptr;
    QLabel *lbJours = nullptr;
    QLabel *lbPourquoi = nullptr; // what "Appliquer et fermer" still waits for
    TMoisJour *dtDate = nullptr;
    QPushButton *bToutes = nullptr, *bAppliOk = nullptr, *bFermer = nullptr, *bAide = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void colorie(QLineEdit *ed, bool selection);
    void copieDans(const QString &texte);
    void vide();

    TEspaceVisite &m_espace;
    TOBox *m_box = nullptr; // only while shown
    std::uint8_t m_q = 0;
    std::vector<QLineEdit *> aED;
    std::vector<QLabel *> m_labels;
    bool m_toutes = false;
    bool m_ferme = false;
};
