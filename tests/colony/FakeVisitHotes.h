#pragma once
// Stands in for the workspace and the colony forms behind the visit model: records what the
// model asks and answers from fields the test sets. Its edits are the real ones (the box's undo
// step and the notice); the notices they sent are in avis.
#include "AvisEdition.h"
#include "uApiBox.h"
#include "uVisitHotes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class FakeEspaceVisite final : public TEspaceVisite {
public:
    TOBox *RucherDeLaRuche(const QString &nom, bool ouvrir) override
    {
        demandes << nom + (ouvrir ? QStringLiteral(" +") : QString());
        return rucherPartenaire;
    }
    TOBox *RucherCible(TOBox &, const QString &rucherChoisi, const QString &nom) override
    {
        demandes << nom + QStringLiteral(" <") + rucherChoisi;
        return rucherPartenaire;
    }
    QString NomRucherDeRuche(const QString &nom) override
    {
        demandes << nom;
        return nomRucherPartenaire;
    }
    // The partner apiary when it carries that name.
    TOBox *OuvreRucher(const QString &rucher) override
    {
        demandes << rucher + QStringLiteral(" #");
        return rucherPartenaire && rucherPartenaire->Nom == rucher ? rucherPartenaire : nullptr;
    }
    void Status(const QString &texte) override { statuts << texte; }
    void Differe(std::uint32_t bits) override { differes |= bits; }
    void ActPanel() override { ++panneaux; }
    void RedessineRuche(TFigure &f) override { redessinees << f.NomR; }
    void Designe(TOBox &, TFigure &f) override { designees << f.NomR; }

    TOBox *rucherPartenaire = nullptr;
    QString nomRucherPartenaire;
    QStringList demandes;
    QStringList statuts;
    QStringList redessinees;
    QStringList designees;
    std::uint32_t differes = 0;
    int panneaux = 0;
    // The edits go through the real door: what they told is recorded here.
    AvisEdition avis;
};

class FakeFormesVisite final : public TFormesVisite {
public:
    struct Nucleus {
        QString source, cible;
        int cc, cp, cv;
        QString remarque;
        int ligne;
        std::uint16_t date;
    };

    void Reine(TFigure &f, bool valider) override
    {
        reines << f.NomR + (valider ? QStringLiteral(" v") : QString());
        etatsReine.push_back(f.Reine[3]);
    }
    void MemoHausses(TFigure &f, const QString &legende, const QString &dateRetrait) override
    {
        memos << f.NomR + u'|' + legende + u'|' + dateRetrait;
    }
    QStringList ListeHausses() override { return pile; }
    void EnleverHausse(const QString &nom) override
    {
        enlevees << nom;
        pile.removeAll(nom);
    }
    QString ChoixRuches(QChar mode, TOBox &, const TFigure *sauf) override
    {
        choix << QString(mode) + (sauf ? u' ' + sauf->NomR : QString());
        return reponseChoix;
    }
    QString RucherDuChoix() override { return rucherChoix; }
    bool NommerRuche(TFigure &f, const QString &titre) override
    {
        nommees << f.NomR + u'|' + titre;
        return true;
    }
    void Ruchette(TFigure &source, TFigure &cible, int cc, int cp, int cv, const QString &remarque, int ligne,
                  PackedDate Dat) override
    {
        ruchettes.push_back({source.NomR, cible.NomR, cc, cp, cv, remarque, ligne, Dat});
    }

    QStringList pile;
    QString reponseChoix = QStringLiteral("_");
    QString rucherChoix; // '' = the apiary the chooser was opened on
    QStringList reines, memos, enlevees, choix, nommees;
    std::vector<std::uint16_t> etatsReine; // the queen's state word as each queen form opened on it
    std::vector<Nucleus> ruchettes;
};

// A hive of kind 'R' named nom, placed in box's list.
inline TFigure *RucheDeTest(TOBox &box, const QString &nom)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = nom;
    f->cTyp = 'R';
    box.Ruches.PlaceEnOrdre(f);
    return f;
}

// A hive of kind typ in box's list with set equipment: model 0, one body (previous 1), 10 frames
// a body, one super (previous 2), one excluder, no feeder, 9 frames a super, no partition, the
// rest 255.
inline TFigure *RucheEquipee(TOBox &box, const QString &nom, char typ = 'R')
{
    TFigure *f = RucheDeTest(box, nom);
    f->cTyp = typ;
    f->PropRuche.fill(255);
    f->PropRuche[ppModele] = 0;
    f->PropRuche[ppCorps] = 0x11;
    f->PropRuche[ppCadresCorps] = 10;
    f->PropRuche[ppHausses] = 0x21;
    f->PropRuche[ppGrilles] = 0x01;
    f->PropRuche[ppCadresHausse] = 9;
    f->PropRuche[ppNourrisseur] = 0;
    f->PropRuche[ppNucleiHausse] = 0;
    f->PropRuche[ppPartitionG] = 0;
    f->PropRuche[ppPartitionD] = 0;
    return f;
}

// A stored visit of f on d that observed the population, with plan string plans ('' none).
inline void VisiteAvecPlans(TFigure &f, std::uint16_t d, const QString &plans)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = d;
    v.VisData.db[25] = 3;
    if (!plans.isEmpty())
        v.SetToken(u'P', plans);
    f.Visits.PlaceEnOrdre(v);
}

// The names of box's hive list, in its order.
inline QStringList NomsDuRucher(const TOBox &box)
{
    QStringList l;
    for (const TFigure *f : box.Ruches.Items)
        l << f->NomR;
    return l;
}

// bytes as the whole file chemin (its folders made); False when it could not be written.
inline bool EcritFichierDeTest(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// box's apiary file at chemin.
inline bool EcritRucherDeTest(const TOBox &box, const QString &chemin)
{
    QByteArray ms;
    box.Pack(ms);
    return EcritFichierDeTest(chemin, ms);
}

// The visit of date d of hive nom of box; nullptr when it has none.
inline const TVisData *VisiteDuJour(const TOBox &box, const QString &nom, std::uint16_t d)
{
    if (const TFigure *f = box.Ruches.GetByName(nom))
        for (const TVisData &v : f->Visits.Items)
            if (v.dw[0] == d)
                return &v;
    return nullptr;
}
