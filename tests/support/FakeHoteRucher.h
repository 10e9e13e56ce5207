/*
 * A scripted host for the apiary code: calls append to lists or raise counters, and the queries
 * answer from public fields that a test may change at any moment. Boxes and hives are kept as
 * plain pointers, so they must outlive any use of the recorded entries.
 */
#pragma once
// Stands in for the main window behind the apiary models: records what they ask, answers
// from fields the test sets; installs itself for its lifetime. Header only: it is used by the
// programs that link the apiary layer.
#include "uApiHote.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class FakeHoteRucher final : public THoteRucher {
public:
    FakeHoteRucher() { m_prev = SetHote(this); }
    // Hands back what SetHote returned at construction, so nested fakes must be destroyed in the
    // reverse order of their creation.
    ~FakeHoteRucher() override { RestaureHotes(m_prev); }

    void Status(const QString &texte) override { statuts << texte; }
    void RedessineRucher(TOBox &box) override
    {
        ++redessins;
        ruchersRedessines.push_back(&box);
    }
    void RedessineRuche(TFigure &) override { ++redessinsRuche; }
    TOBox *DejaCharge(const QString &nom) override
    {
        demandesOnglet << nom;
        // The request is logged as received, but looked up trimmed and in lower case: " R1 " finds
        // the tab stored under "r1". An unknown name gives null.
        return onglets.value(nom.trimmed().toLower(), nullptr);
    }
    bool SourisSurPlan() override { return sourisSurPlan; }
    void RucheDesignee(TFigure &f, bool aNommer) override { designees.push_back({&f, aNommer}); }
    std::uint8_t EtatElevage(const TFigure &) override { return etatElevage; }
    QString TacheElevage(std::uint8_t jour) override
    {
        joursElevage.push_back(jour);
        return QStringLiteral("\rTâche du jour ") + QString::number(jour);
    }
    std::uint16_t AnneeHistoHausses() override { return anneeHausses; }
    bool LectureSeule(bool message) override
    {
        // Counts only the refusals that would be shown to the user; a silent query (message false)
        // gets the same answer and leaves the counter alone.
        if (lectureSeule && message)
            ++refusEcriture;
        return lectureSeule;
    }
    void RucherOuvert(TOBox &) override { ++ouverts; }
    // The mode is put before the text, so mode 2 with "abc" is recorded as "2:abc".
    void Memo(const QString &texte, std::uint8_t mode) override { memos << QString::number(mode) + u':' + texte; }

    // Open tabs by lower-case name.
    void Ouvre(const QString &nom, TOBox *box) { onglets.insert(nom.toLower(), box); }

    struct Designee {
        TFigure *f;
        bool aNommer;
    };
    QStringList statuts;
    QStringList demandesOnglet;
    QStringList memos;
    std::vector<Designee> designees;
    std::vector<const TOBox *> ruchersRedessines;
    std::vector<std::uint8_t> joursElevage;
    QHash<QString, TOBox *> onglets;
    int redessins = 0;
    int redessinsRuche = 0;
    int ouverts = 0;
    int refusEcriture = 0;
    bool sourisSurPlan = true;
    std::uint8_t etatElevage = 0;
    std::uint16_t anneeHausses = 0;
    bool lectureSeule = false;

private:
    THotesInstalles m_prev;
};
