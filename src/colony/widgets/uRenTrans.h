#pragma once
// TRenameForm: names a new hive, renames one, or transfers its colony into a box of the
// workshop. The proposed name is checked over the season's apiaries once typing pauses; the
// action runs only after a check found it free. Modal: it takes the apiary and hive it acts
// on and holds nothing once Go returns.
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class TOBox;
class TFigure;

class TRenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenameForm(QWidget *parent = nullptr);
    ~TRenameForm() override;

    // What the form needs from the program around it; each may stay empty.
    struct THotes {
        // The workshop, open in its tab; nullptr when it cannot be opened.
        std::function<TOBox *()> OuvreAtelier;
        // box shown in its tab, with hive f (when given) pointed out on its plan.
        std::function<void(TOBox &box, TFigure *f)> Montre;
        // The inspection form on a new visit of f, turned to its plans page.
        std::function<void(TOBox &box, TFigure &f)> ModifierPlan;
        // The hive list changed: the operation tree is rebuilt.
        std::function<void()> ArbreChange;
    };
    void SetHotes(THotes h) { m_hotes = std::move(h); }

    // mode 0 names or renames f of box, 1 transfers its colony; titre, when not empty, is the
    // caption. True when the action was done.
    bool Go(std::uint8_t mode, TOBox &box, TFigure &f, const QString &titre = QString());

    // The check timer's handler (also run when the pointer moves over the form while armed).
    void newNamTimer();
    void edNumChange();
    void bDoClick();

    QLineEdit *edNum = nullptr;
    QLabel *lbNom = nullptr;
    QLabel *lbConseil = nullptr;
    QGroupBox *rgTransfert = nullptr;
    QCheckBox *cbActualiser = nullptr;
    QCheckBox *cbPlan = nullptr;
    QTextEdit *Re = nullptr;
    QPushButton *bDo = nullptr;
    QPushButton *bFermer = nullptr;
    QPushButton *bAide = nullptr;
    QTimer *NamTimer = nullptr;

    // The kind chosen in the transfer group, -1 none.
    int Genre() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void ligne(const QString &texte, std::uint32_t bgr);
    void transfere(const QString &caisse);
    void genreChoisi(int id);

    THotes m_hotes;
    QButtonGroup *m_genres = nullptr;
    TOBox *m_box = nullptr;   // only while Go runs
    TFigure *m_f = nullptr;   // only while Go runs
    std::uint8_t md = 0;
    bool First = false;
    bool msgLen = true;
    bool m_fait = false;
    bool m_remplit = false;
};

// The program's one rename form (created on first use, kept until exit).
TRenameForm &RenameForm();
