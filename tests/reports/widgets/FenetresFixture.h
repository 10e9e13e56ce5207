/*
 * Gives the window tests an empty TOBox and a fake host that logs requests as lines of text. SetUp
 * installs the host through SetHoteFenetres and keeps the one it replaces, which TearDown puts
 * back. Tests fill the box with ruche and visite, then read hote.appels to see what a window asked
 * for and in what order.
 */
#pragma once
// An apiary "Le Pre" in memory with hives of weighings and varroa counts, and a host that
// records what the windows ask of the program.
#include "PlanningFixture.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uHoteFenetres.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <memory>

class FakeHoteFenetres : public IHoteFenetres {
public:
    QStringList appels;
    void RendCourante(TOBox &, const QString &nom) override { appels << QStringLiteral("courante ") + nom; }
    void Historique(TOBox &, const QString &nom) override { appels << QStringLiteral("historique ") + nom; }
    QString ChoixRuches(TOBox &, const QString &complement) override
    {
        appels << QStringLiteral("choix ") + complement;
        return choix;
    }
    void Statut(char c, const QString &ajout) override { appels << QStringLiteral("statut ") + QChar(c) + ajout; }
    // Not logged, so a window asking for the frame leaves appels.last() as it was.
    QRect CadrePrincipal() override { return cadre; }
    void CopieImage(TOBox &box, std::uint8_t d) override
    {
        appels << QStringLiteral("copie %1 %2").arg(box.Nom).arg(d, 2, 16, QLatin1Char('0'));
    }
    // The graph window takes "_" as no choice and keeps its list.
    QString choix = QStringLiteral("_");
    QRect cadre;
};

class FenetresFixture : public PlanningFixture {
protected:
    void SetUp() override
    {
        PlanningFixture::SetUp();
        avant = SetHoteFenetres(&hote);
        box = std::make_unique<TOBox>();
        box->Nom = QStringLiteral("Le Pre");
    }
    void TearDown() override
    {
        SetHoteFenetres(avant);
        PlanningFixture::TearDown();
    }
    TFigure &ruche(const QString &nom, std::uint32_t couleur)
    {
        TFigure *f = box->NouvelleFigure();
        f->NomR = nom;
        f->ColRuche = couleur;
        f->cTyp = 'R';
        box->Ruches.PlaceEnOrdre(f);
        return *f;
    }
    static TVisData visite(int jour, int mois, std::initializer_list<std::pair<int, int>> db,
                           std::initializer_list<std::pair<int, int>> dw)
    {
        TVisData v;
        v.dw[dwDate] = PackedOf(jour, mois, 2025);
        for (auto [i, b] : db)
            v.db[std::size_t(i)] = std::uint8_t(b);
        // Pairs are index then value; applied after the date, so a dwDate pair would replace it.
        for (auto [i, w] : dw)
            v.dw[std::size_t(i)] = std::uint16_t(w);
        return v;
    }

    FakeHoteFenetres hote;
    IHoteFenetres *avant = nullptr;
    // Destroyed after TearDown, once the previous host is back, unless a test resets it earlier.
    std::unique_ptr<TOBox> box;
};
