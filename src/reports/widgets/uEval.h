#pragma once
// TEvalForm: the rating of an apiary's colonies on production, gentleness and cleanliness, the
// ranking by weighted score and the guide drawn from the chosen hive's visits (uEvalModele).
// Modal: it acts on the apiary and hive it was given and keeps neither once closed. Opening and
// looking write nothing; the first rating that changes a byte takes the one undo snapshot and
// marks the apiary modified, through the workspace, which also makes the chosen hive current.
#include "uDatesOutils.h"
#include "uEvalModele.h"

#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TkwRe;
class TEspaceVisite;
class THistoSelectForm;
class TOBox;
class TFigure;

class TEvalForm : public QDialog {
    Q_OBJECT
public:
    explicit TEvalForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TEvalForm() override;

    // Rates the hives of box, starting on f (nullptr: none), and returns once it is closed.
    void Go(TOBox &box, TFigure *f);
    // The same without waiting for the close (Go is Ouvre, then the modal run, then Ferme).
    void Ouvre(TOBox &box, TFigure *f);
    // Lets go of the apiary and hive; the chart closes.
    void Ferme();

    void FillList();
    void Guide();
    // A choice in the ranking (parUtilisateur: a click or a key, else the list was just filled).
    void lbRuchesClick(bool parUtilisateur);
    // A choice in one of the three groups.
    void rgClick();
    void bAnnulClick();
    void bHistoClick();
    // The criterion in focus (0 production, 1 gentleness, 2 cleanliness).
    void ChoisitCritere(std::uint8_t c);
    // The pointer at p over the left panel: the group under it is the criterion in focus.
    void Panel1MouseMove(QPoint p);
    // A click on line ligne of the guide.
    void AideMemoClick(int ligne);

    // Opens the inspection form in mode on hive f of box at date d; the shell sets it (unset,
    // dated lines open nothing).
    std::function<void(char mode, TOBox &box, TFigure &f, PackedDate d)> OuvreVisite;

    QWidget *Panel1 = nullptr;
    QListWidget *lbRuches = nullptr;
    QLabel *ParfLab = nullptr;
    QGroupBox *rgProduct = nullptr, *rgDouce = nullptr, *rgPropre = nullptr;
    std::array<QButtonGroup *, 3> Groupes{};
    QPushButton *bAnnul = nullptr, *bHisto = nullptr, *bOk = nullptr;
    TkwRe *AideMemo = nullptr;
    THistoSelectForm *HistoSelect = nullptr;

    std::uint8_t Crit = crProduction;
    std::uint8_t OldCrit = 5;
    int Parfaite = 0;
    const TClassement &Classement() const { return m_classement; }
    const TGuide &LeGuide() const { return m_guide; }
    TFigure *Ruche() const { return m_fig; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QGroupBox *groupe(const char *nom, const QString &titre, const QStringList &items, std::size_t index);
    void montreGroupes(const TFigure *f);
    void marqueCritere();
    int groupeDe(QObject *o) const;

    TEspaceVisite &m_espace;
    std::optional<TSeanceEvaluation> m_seance; // one a opening: its first change takes the snapshot
    TOBox *m_box = nullptr;  // while open only
    TFigure *m_fig = nullptr; // the hive chosen, while open only
    TPoids m_poids{};
    TClassement m_classement;
    TGuide m_guide;
    bool m_remplit = false;
    bool m_parColonie = false; // opened on a hive: the caption names the hive chosen
    QPoint m_pointeur; // where the pointer was last seen over the left panel
};
