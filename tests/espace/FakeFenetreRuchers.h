#pragma once
// Stands in for the window showing the workspace: records what the commands ask of it and does
// what the window would to the workspace (the first box current after a tab went, every box
// closed with its question on FermeTout).
#include "uApiBox.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"

#include <QtCore/QStringList>

class FakeFenetreRuchers final : public IFenetreRuchers {
public:
    explicit FakeFenetreRuchers(TEspaceTravail &espace) : m_espace(espace) {}
    void ActPanel() override { ++panneaux; }
    void ActCaption() override { ++captions; }
    void SuitOnglet() override
    {
        const std::vector<TOBox *> boxes = m_espace.Boxes();
        m_espace.Active(boxes.empty() ? nullptr : boxes.front());
        ++suivis;
    }
    void ArbreExploitation(bool plusTard) override { (plusTard ? arbresPlusTard : arbres) += 1; }
    void MontrePanneau() override { ++montres; }
    void VersionPosterieure(const QString &fichier, TOBox &box) override
    {
        versions << fichier;
        m_espace.Libere(box);
    }
    bool TraiteMessages() override { return true; }
    bool FermeTout() override
    {
        for (TOBox *b : m_espace.Boxes())
            if (!m_espace.Ferme(*b))
                return false;
        return true;
    }

    int panneaux = 0, captions = 0, suivis = 0, arbres = 0, arbresPlusTard = 0, montres = 0;
    QStringList versions;

private:
    TEspaceTravail &m_espace;
};
