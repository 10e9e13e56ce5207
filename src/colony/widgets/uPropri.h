#pragma once
// TPropriForm: the equipment of one hive (model, bodies, frames, supers, excluders, nuclei on
// supers, feeder, particularities) beside its current-state text or the picture of its model.
// Modeless: it holds the apiary and hive it shows by handles, is refreshed on the hive that
// becomes current, and closes (saying what was lost) when its hive or apiary goes. Filling the
// boxes writes nothing; "Valider" writes the boxes that differ from the hive, the model choice
// and the "< = >" extensions write at once, each with one undo snapshot of the apiary. Boxes
// changed and not validated are asked about before the form leaves them.
#include "uInternetOutils.h"
#include "uPropriModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TkwRe;
class TEspaceVisite;
class TFormesVisite;
class TOBox;
class TFigure;

class TPropriForm : public QDialog {
    Q_OBJECT
public:
    TPropriForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent = nullptr);
    ~TPropriForm() override;

    QComboBox *cboxSorte = nullptr;
    QComboBox *cboxCorps = nullptr, *cboxCadres = nullptr, *cboxHausses = nullptr, *cboxCadresHausse = nullptr,
              *cboxNuclei = nullptr, *cboxGrilles = nullptr, *cboxNourrisseur = nullptr;
    QListWidget *clbParticularites = nullptr;
    QLabel *TypeLab = nullptr;
    QLabel *imgModele = nullptr;
    TkwRe *Re = nullptr;
    QPushButton *bValider = nullptr, *bQuitter = nullptr, *bExtType = nullptr, *bEtendre = nullptr,
                *bExtNourrisseur = nullptr, *bExtCadres = nullptr, *bExtCadresHausse = nullptr, *bHausses = nullptr,
                *bDescriptif = nullptr, *bPlus = nullptr, *bTailles = nullptr;
    QToolButton *bTypesCadres = nullptr;

    // Shows the form on hive F of box, or refreshes it there when visible, and returns at once.
    // Boxes changed on the hive shown are asked about first; False when they keep it there
    // (Annuler, or a validation refused).
    bool Go(TOBox &box, TFigure &F);
    // Fills the form on F and shows it (Go without its question).
    void Ouvre(TOBox &box, TFigure &F);
    // Lets go of the apiary and hive.
    void Ferme();
    // The hive shown (nullptr when none, or gone).
    TFigure *Ruche() const { return m_f.get(); }
    // Boxes that differ from the hive shown, not validated.
    bool NonSauve() const;
    // "Enregistrer les modifications ?" when NonSauve: Oui validates (False when refused), Non
    // drops them, Annuler gives False. True when nothing stands in the way.
    bool QuestionQuitter();
    void reject() override;

    // The boxes as they stand.
    TSaisiePropri Saisie() const;
    // Shows the stored number v in cbox as its item v - delta; an empty box when v is none or
    // beyond the list (never the previous hive's choice).
    static void FillCBox(QComboBox *cbox, std::optional<std::uint8_t> v, int delta);
    // The number cbox shows: delta + its item index; none when it is empty or on its empty first
    // item (videEnTete).
    static std::optional<std::uint8_t> ReadCbox(const QComboBox *cbox, int delta, bool videEnTete);
    void bValiderClick();
    // A model chosen by the user (index in the list).
    void cboxSorteChange(int index);
    // A click choosing another count of bodies, supers or excluders: asks first; No puts the
    // box back on the hive's number.
    void CHGboxClick(QComboBox *box);
    void bExtClick(TExtension quoi);
    void bExtTypeClick();
    void bEtendreClick();
    void bPlusClick();
    void bTaillesClick();
    // "Hausses": the supers history in the memo window, once supers are managed and the hive
    // has one.
    void bHaussesClick();

    // The copying form on the particularities (mode 2) of hive F of box; the shell sets it.
    std::function<void(TOBox &box, TFigure &F)> Etendre;
    // The frame-type form on zone 0..4 of the hive; without it the button stays disabled.
    std::function<void(int zone)> TypesCadres;
    void SetTypesCadres(std::function<void(int zone)> f);

    // The picture request under way (0 none): an answer for an earlier one is dropped.
    int DemandeImage() const { return m_demande; }
    // Picture answers received (shown or dropped).
    int ReponsesImage() const { return m_reponses; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void disposeControles();
    void remplit();
    void remplitModeles();
    void montreTexte();
    void montreModele(std::uint8_t index);
    void imageRecue(int demande, const THttpClient::Result &r, int largeur);
    void changeEspace(const TChangeEspace &c);
    bool modifiee() const;

    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    TRefRucher m_box; // between Ouvre and Ferme
    TRefRuche m_f;
    TSaisiePropri m_montre; // the boxes as filled or last written
    std::unique_ptr<THttpClient> m_http;
    int m_demande = 0;
    int m_reponses = 0;
};
