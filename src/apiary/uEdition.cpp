/*
 * Saves the box's flags and undo position before a change, then either keeps the change through
 * Valide or hands them back through rendPas when the edit ends uncommitted.
 */
#include "uEdition.h"

#include "uApiBox.h"

TEdition::TEdition(TOBox &box, TChamp champ, TFigure *f, TPas pas) : m_box(box), m_champ(champ), m_f(f)
{
    m_avant = box.m_iUndo;
    m_modifie = box.m_modified;
    m_structure = box.m_newStruct;
    m_avis = box.m_avis;
    if (pas == TPas::Pris) {
        box.annulable();
        // annulable may take no new step within a command, so only a moved index shows that this
        // edit owns the step it gives back.
        m_prise = box.m_iUndo != m_avant;
    }
    if (champ == TChamp::Structure && pas != TPas::Ecrit)
        box.m_newStruct = true;
    m_pas = box.m_iUndo;
}

TEdition::TEdition(TEdition &&autre) noexcept
    : m_box(autre.m_box), m_champ(autre.m_champ), m_f(autre.m_f), m_prise(autre.m_prise), m_validee(autre.m_validee),
      m_modifie(autre.m_modifie), m_structure(autre.m_structure), m_avis(autre.m_avis), m_avant(autre.m_avant),
      m_pas(autre.m_pas), m_vivante(autre.m_vivante)
{
    // Two live owners would give the same step back twice.
    autre.m_vivante = false;
}

TEdition::~TEdition() { Abandonne(); }

void TEdition::Abandonne()
{
    if (m_vivante && !m_validee)
        m_box.rendPas(m_prise ? m_avant : m_pas, m_prise, m_modifie, m_structure, m_avis);
    m_vivante = false;
}

void TEdition::Valide()
{
    m_validee = true;
    m_box.m_modified = true;
    // A redo would take back a state without this change.
    m_box.m_nUndo = m_box.m_iUndo;
    m_box.Signale(m_f, m_champ);
}
