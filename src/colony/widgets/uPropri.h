#pragma once
// TPropriForm: the equipment of one hive (model, bodies, frames, supers, excluders, nuclei on
// supers, feeder, particularities) beside its current-state text or the picture of its model.
// Modal: it acts on the apiary and hive it was given and keeps neither once closed. Filling the
// boxes writes nothing; "Valider" writes the boxes that differ from the hive, the model choice
// and the "< = >" extensions write at once, each with one undo snapshot of the apiary.
#include "uInternetOutils.h"
#include "uPropriModele.h"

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

    // Shows the form on hive F of box and returns once it is closed.
    void Go(TOBox &box, TFigure &F);
    // The same without waiting for the close (Go is Ouvre, then the modal run, then Ferme).
    void Ouvre(TOBox &box, TFigure &F);
    // Lets go of the apiary and hive.
    void Ferme();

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
    void remplit();
    void remplitModeles();
    void montreTexte();
    void montreModele(std::uint8_t index);
    void imageRecue(int demande, const THttpClient::Result &r, int largeur);

    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    TOBox *m_box = nullptr;   // only between Ouvre and Ferme
    TFigure *m_f = nullptr;
    std::unique_ptr<THttpClient> m_http;
    int m_demande = 0;
    int m_reponses = 0;
};
