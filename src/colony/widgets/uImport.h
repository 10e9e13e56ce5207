#pragma once
// TImportForm: the window that takes a visit message pasted from the phone application, shows
// what it holds and stores it in the receiving apiary. It is modal: it receives the apiary as an
// argument, takes one undo snapshot of it on opening and holds nothing once closed. The store
// writes exactly what the preview showed, into the apiary the message names when it can be
// opened (that apiary then gets its snapshot too).
#include "uImportModele.h"
#include "uEdition.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

class QPushButton;
class TkwRe;
class TOBox;
class TEspaceVisite;

class TImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TImportForm() override;

    // Opens the window on box (the receiving apiary) and waits until it is closed.
    void Go(TOBox &box);
    // Go without the wait: the window shown, modal, on box (tests drive it from here).
    void Ouvre(TOBox &box);

    // Where the pasted text comes from (the clipboard) and who corrects a hive name (the
    // name-correction dialog: the name, the remaining hives separated by blanks; '' = cancel).
    std::function<QString()> PressePapier;
    std::function<QString(const QString &nom, const QString &liste)> CorrigeNom;

    void bCollerClick();
    void bEnregClick();
    void bAnnulClick();

    TkwRe *reImport = nullptr;
    TkwRe *ImportMemo = nullptr;
    QPushButton *bColler = nullptr, *bEnreg = nullptr, *bAutre = nullptr, *bAnnul = nullptr, *bClose = nullptr;

protected:
    void done(int r) override;

private:
    bool VoirVisite();
    // The apiary the message names: autre when it was opened and now receives the message.
    bool rucherAccepte(const TMessageImport &m, bool &autre);
    // The edit of box, taken back by "Annuler et fermer".
    void instantane(TOBox &box);
    void affCode(const QString &a);
    void ER(const QString &a);

    TEspaceVisite &m_espace;
    TOBox *m_box = nullptr;
    std::vector<TEdition> m_pris; // the edits of the apiaries this window changes
    QString sData;
    TMessageImport m_apercu;
    QStringList m_ignorees;
    bool m_coordonnees = false; // the user accepted the position the message gave
};
