#pragma once
// Records the edit notices the workspace's notifier sends while it lives (TAvisEspace::Edition),
// with the box's modified state as each notice found it.
#include "uApiBox.h"
#include "uRefRuche.h"

#include <QtCore/QObject>

#include <vector>

struct AvisEdition {
    struct Un {
        const TOBox *box;
        const TFigure *f;
        TChamp champ;
        bool modifie;
    };
    std::vector<Un> recus;

    AvisEdition()
    {
        m_c = QObject::connect(&AvisEspace(), &TAvisEspace::Edition, [this](TOBox &b, TFigure *f, TChamp champ) {
            recus.push_back({&b, f, champ, b.Modified()});
        });
    }
    ~AvisEdition() { QObject::disconnect(m_c); }
    AvisEdition(const AvisEdition &) = delete;
    AvisEdition &operator=(const AvisEdition &) = delete;

    int Nombre() const { return int(recus.size()); }
    // The kinds of the notices, in order.
    std::vector<TChamp> Champs() const
    {
        std::vector<TChamp> c;
        for (const Un &u : recus)
            c.push_back(u.champ);
        return c;
    }
    // The notices of box, in order.
    std::vector<Un> De(const TOBox &box) const
    {
        std::vector<Un> out;
        for (const Un &u : recus)
            if (u.box == &box)
                out.push_back(u);
        return out;
    }

private:
    QMetaObject::Connection m_c;
};
