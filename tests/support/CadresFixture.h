#pragma once
// A small operation for the frame transfer diagram, built in memory: apiary "Bois" with R1,
// R2, R12 and RuchetteLongue7, apiary "Pré" with P5. Transfers (token C brood, B stores, the
// date day/month of 2026):
//   R1  01/05 C R2            R1  10/05 B RuchetteLongue7
//   R2  01/05 A R1, 2 brood frames added, a division of two nuclei
//   R2  05/05 C R1,P5         (back to R1: the cycle R1 -> R2 -> R1)
//   P5  05/05 A R2, 3 brood frames added
//   P5  06/05 B R2            R12 03/05 C R1
#include "uApiBox.h"
#include "uCadresModele.h"
#include "uDicoVisite.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class CadresFixture {
public:
    static std::uint16_t Jour(int j, int m) { return std::uint16_t((2026 - 2000) * 512 + m * 32 + j); }

    CadresFixture()
    {
        bois.Nom = QStringLiteral("Bois");
        pre.Nom = QStringLiteral("Pré");
        for (const char *n : {"R1", "R2", "R12", "RuchetteLongue7"})
            ruche(bois, QString::fromLatin1(n));
        ruche(pre, QStringLiteral("P5"));
        visite(bois, "R1", Jour(1, 5), {{tkCCdest, "R2"}});
        visite(bois, "R1", Jour(10, 5), {{tkCPdest, "RuchetteLongue7"}});
        visite(bois, "R2", Jour(1, 5), {{tkCCsource, "R1"}, {tkDivision, "N3: 2CC, 1CP, reine dans une cellule royale£N4: 1CV, £"}},
               2);
        visite(bois, "R2", Jour(5, 5), {{tkCCdest, "R1,P5"}});
        visite(pre, "P5", Jour(5, 5), {{tkCCsource, "R2"}}, 3);
        visite(pre, "P5", Jour(6, 5), {{tkCPdest, "R2"}});
        visite(bois, "R12", Jour(3, 5), {{tkCCdest, "R1"}});
    }

    TFigure *ruche(TOBox &box, const QString &nom)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    struct Jeton {
        char16_t c;
        const char *valeur;
    };
    void visite(TOBox &box, const char *nom, std::uint16_t d, std::initializer_list<Jeton> jetons, int couvainAjoute = 255,
                int provisionAjoutee = 255)
    {
        TFigure *f = box.Ruches.GetByName(QString::fromLatin1(nom));
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[3] = std::uint8_t(couvainAjoute);
        v.VisData.db[6] = std::uint8_t(provisionAjoutee);
        for (const Jeton &j : jetons)
            v.SetToken(QChar(j.c), QString::fromUtf8(j.valeur));
        f->Visits.vSet(d, v);
    }

    TOBox bois;
    TOBox pre;
};

// The two apiaries as the diagram sees them, "Bois" first.
class FakeSaison : public ISaisonRuches {
public:
    explicit FakeSaison(std::vector<TOBox *> boxes) : m_boxes(std::move(boxes)) {}
    TFigure *Ruche(const QString &nom) override
    {
        ++demandes;
        for (TOBox *b : m_boxes)
            if (TFigure *f = b->Ruches.GetByName(nom))
                return f;
        return nullptr;
    }
    QString Rucher(const QString &nom) override
    {
        for (TOBox *b : m_boxes)
            if (b->Ruches.GetByName(nom))
                return QStringLiteral(" (") + b->Nom + QStringLiteral(") ");
        return QString();
    }
    int demandes = 0;

private:
    std::vector<TOBox *> m_boxes;
};
