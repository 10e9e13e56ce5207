#pragma once
// The visit model behind the inspection form: one visit of one hive, opened new or stored,
// edited through its typed inputs, summarised, and stored with its effects on the hive (bodies,
// supers, excluders, partitions, feeder, queen state, dead mark, supers history), on the
// apiary (visit dates, honey log "histoMiel.txt"), on the nuclei of a division and on the
// other hives the visit is extended to.
//
// The model owns its working visit: nothing else replaces it. The box and hives it works on
// belong to the workspace; the model never frees them and holds them by handles (uRefRuche.h):
// after an undo it works on the rebuilt hive of the same name, after a removal or a close on
// nothing (Ouverte() turns false). What it needs of the program around it
// goes through TEspaceVisite and TFormesVisite (uVisitHotes.h).
#include "uDatesOutils.h"
#include "uRefRuche.h"
#include "uTransferts.h"
#include "uVisitSaisie.h"
#include "uVisiStack.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <cstdint>

class TOBox;
class TFigure;
class TEspaceVisite;
class TFormesVisite;

// Which command stores the visit.
enum class TSourceEnreg : std::uint8_t {
    Bouton,          // "Enregistrer" (or the close question, or a phone link)
    AutresRuches,    // "Enregistrer aussi pour d'autres ruches": the hive chooser names them
    ToutLeRucher,    // "Enregistrer pour tout le rucher"
};

// How a store ended.
enum class TEnreg : std::uint8_t {
    Enregistree,     // stored with its effects
    Vide,            // records nothing: not stored
    Videe,           // the colony was emptied: the hive was reset, the visit not stored
    Annulee,         // the emptied-colony question was cancelled: nothing changed
    TropLongue,      // tokens and remark exceed what a visit keeps: refused with a message
    Refusee,         // bad date: refused by the visit list with its message
    PasOuverte,      // no visit open
};

// Before and after counts of the bodies, supers and excluders (the form's labels). An empty
// text is a count the labels leave blank.
struct TAvantApres {
    QString CorpsAv, CorpsAp, HaussesAv, HaussesAp, GarAv, GarAp;
};

// The date guard's question: "\rUne visite de " + hive + " le " + date + " existe déjà.\r\rQue faire ?".
QString TexteVisiteExistante(const QString &ruche, PackedDate Dat);
// The question for a visit that arrives (from the phone, a pasted message) where the hive has
// one that day: true only for "Ecraser la visite existante"; "Abandonner", or the question
// closed, keeps the old visit.
bool EcraseVisiteExistante(const QString &ruche, PackedDate Dat);
// "Visite de " + ruche + " non enregistrée: sa visite du " + Dat + " est gardée."
QString LigneVisiteGardee(const QString &ruche, PackedDate Dat);

class TVisitModel {
public:
    TVisitModel(TEspaceVisite &espace, TFormesVisite &formes);

    // Opens a new visit ('e', date Dat; 0 = none yet) or the stored visit of date Dat ('m') of
    // hive f of box. False (after its message) when nothing opens: a dead hive whose dead mark
    // the user keeps, 'm' with Dat = 0 or without a visit that day, the workshop.
    bool Go(char mode, TOBox &box, TFigure &f, PackedDate Dat);
    bool Ouverte() const { return m_fig.get() != nullptr; }
    char Mode() const { return m_mode; }
    TOBox *Rucher() const { return m_box.get(); }
    TFigure *Ruche() const { return m_fig.get(); }
    // The handles of the visited box and hive (a form listening to the change notice compares them).
    const TRefRucher &RefRucher() const { return m_box; }
    const TRefRuche &RefRuche() const { return m_fig; }
    // The visited hive was rebuilt (an undo or redo of its apiary): its counts before the visit
    // are taken again from the rebuilt hive, as Go took them.
    void Reconstruite();
    // Index of the visit in the hive's list (mode 'm', and after a store).
    std::uint16_t Idx() const { return m_idx; }

    // The typed inputs the form binds its controls to.
    TVisitInput Saisie;

    // The working visit, as the last Encode left it.
    const TVisite &Visite() const { return m_visite; }
    // Tokens written by other steps (frame transfers, nucleus form) into the working visit.
    void SetJeton(QChar lettre, const QString &valeur);
    void ClearJeton(QChar lettre);

    // Saisie -> working visit.
    void Encode();
    // Encode, then the summary in mode ('e', 'm' or a letter that appends).
    QStringList Decode(char mode);
    // Stores the working visit; see TEnreg. Messages and questions go through InfoBox.
    TEnreg store(TSourceEnreg source = TSourceEnreg::Bouton);
    // The lines store() left for the summary pane (closing text, extension lines).
    const QStringList &Message() const { return m_message; }
    // The hives the last store extended the visit to (the form takes them out of its list).
    const QStringList &RuchesEtendues() const { return m_etendues; }

    // The count changes of Saisie applied to f: with lab only the labels are filled, otherwise
    // the new counts are written (the previous halves keep the counts before the visit).
    // False when a change is impossible or a count refused (later counts then untouched).
    bool ActProps(TFigure &f, bool lab, TAvantApres *labels = nullptr);
    // Mode 'm': f's previous counts rebuilt from its current ones and the visit's changes.
    void DefOldProps(TFigure &f);
    // The supers tracking of a supers action (names asked, removals marked).
    void ReperageHausse(TFigure &f, PackedDate Dat, int action);

    // ---- Frame transfers (the count combos of Tag 'A', 'C', 'M', 'B')
    // A count of at least 1 was chosen in the combo of Tag tag: the hive chooser names the
    // partners (this apiary, without the visited hive) and the token tag takes them. Their
    // reciprocal entries are written when the visit is stored, never before. False when the
    // chooser gave nothing (nothing recorded).
    bool ChoixPartenaires(QChar tag);
    // The last chooser answer: the form's date guard opens the single partner's visit of the
    // same date in mode 'm' when it is that hive.
    QString rCouv;
    // What the last store wrote into and removed from the partners' visits.
    const TBilanTransferts &Transferts() const { return m_transferts; }

    // ---- Division page ("Division ou EA", new visits)
    // The targets still offered: hives of the apiary without visits, except the visited one
    // and the targets already used in this visit.
    QStringList Cibles() const;
    // The queen choices still offered (the source's own queen goes to one nucleus only).
    const QStringList &Reines() const { return m_reines; }
    // "Ajouter" may be pressed: a target and a count above 0.
    static bool AjoutPermis(const QString &cible, int cc, int cp, int cv);
    // "Ajouter": the division line joins the pane, the brood and stores removed grow by the
    // counts and tokens C and B name the target. reine: index in Reines(), -1 none. Returns the
    // status text ('' when nothing was added).
    QString AjoutDivision(const QString &cible, int cc, int cp, int cv, int reine);
    // The cancel button: counts of brood and stores removed emptied, the pane cleared, tokens
    // B and C removed. Used targets stay used.
    void AnnuleDivision();
    // The target list is empty: offers to place empty small hives as targets (one undo snapshot
    // first), each named through the naming form. The number placed.
    int PlaceRuchettesCibles();

    // Hives noted for queen caging, each followed by "," (handed to the caging form on close,
    // which then empties it).
    const QString &encagList() const { return m_encagList; }
    void ViderEncagList() { m_encagList.clear(); }

    // The honey log of the season.
    static QString CheminHistoMiel();

    // store() runs the supers tracking of the supers action (a phone's visit: only with its option).
    bool SuiviHausses = true;

    // "Ecraser la visite existante": the supers history lines of exactly date Dat go, but only
    // once the new visit of that date is stored.
    void EcraseHaussesDuJour(PackedDate Dat) { m_ecraseHausses = Dat; }

private:
    void divisionStep();
    void appliqueALaRuche(TFigure &f, PackedDate Dat, bool refaite, bool recente);
    void proposeCouleurTraitement(TFigure &f, bool refaite);
    void compteVersRuchettes();
    void partitionsDesVisites(TFigure &f);
    void effetsReine(TFigure &f, bool refaite);
    void etendre(TSourceEnreg source);
    bool confirmeRemplacement(const TFigure &c, PackedDate Dat);

    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    TVisite m_visite;
    TRefRucher m_box;
    TRefRuche m_fig;
    char m_mode = 0;
    std::uint16_t m_idx = AucunIndex;
    PackedDate m_dat = 0;
    QStringList m_message;
    QStringList m_etendues;
    QString m_encagList;
    TChoixPartenaires m_choix;
    TBilanTransferts m_transferts;
    TVisite m_origine;       // mode 'm': the visit as stored when opened
    bool m_aOrigine = false;
    QStringList m_reines;
    QStringList m_ciblesUtilisees;
    // What the hive already reflects of this visit (as opened in 'm', or as last stored in this
    // opening): a store applies the effects of the inputs changed since, and no others.
    TVisitInput m_base;
    std::array<std::uint8_t, 3> m_comptesBase{}; // bodies, supers, excluders bytes then
    // Counts a store must leave as they are (bit 0 bodies, 1 supers, 2 excluders).
    std::uint8_t m_comptesFiges = 0;
    QString m_divisionFaite;     // token D of the division lines already completed
    PackedDate m_ecraseHausses = 0;
};
