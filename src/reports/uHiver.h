#pragma once
// The wintering report: for the wintering period of the settings, what happened to the colonies
// of one apiary or of every apiary of the season — feeding, varroa falls counted, treatments and
// their stops, deaths — hive by hive, with totals per apiary and a recapitulation for the
// operation. Built from the season's files, read quietly into a scratch box; a file that cannot
// be read gives a line of the report. The window that shows it is THiverForm.
#include "uHtml.h"
#include "uVisiStack.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>

class TOBox;
class TLecteurSaison;
struct TComposition;

// Cell texts: the food in kilograms of solid food and litres of light and heavy syrup, one
// decimal ("3,0 kg et 10,0 l sirop lourd"), "-" (or "0 kg , 0 litre" for a total) when none.
QString Nour(float kg, float lsl, float lsd, bool tot);
// "2 mortes sur 10 soit 20%", "-" without colonies.
QString Mortalite(std::uint16_t n, std::uint16_t nn);

class TBilanHiver {
public:
    TBilanHiver();
    ~TBilanHiver();

    // The page of Rucher (empty: every apiary of the season), with page breaks and numbers
    // when pages.
    QString Construit(const QString &Rucher, bool pages);
    // The writer of the last page built.
    TslHtml *Writer() const { return sWb.get(); }
    // Files the last build read (each once).
    int Lectures() const { return m_lectures; }

    // What the last page counted for the operation.
    float gtNrk = 0, gtNrl = 0, gtNrd = 0;
    std::uint16_t gtTrait = 0, gtMorts = 0, gtRuches = 0;
    bool Tous = false;
    QStringList ListeRuchers;

private:
    // The part of one apiary, nf being its current composition file.
    void TabRucher(const QString &nf);
    // The rows of the hives of the box just read: the current composition, or (histoire) a
    // dead-colonies file, whose every record is listed but the ones of a current hive.
    void LignesRuches(const TOBox &oo, bool mortes, bool histoire);
    // A line telling that the file could not be read.
    void FichierIllisible(const TComposition &c);

    std::unique_ptr<TslHtml> sWb;
    // The files of the build, each read once; freed at its end.
    std::unique_ptr<TLecteurSaison> m_saison;
    int m_lectures = 0;
    // counters of the apiary being written
    struct Compteurs {
        std::uint16_t morts = 0, colonies = 0, traitements = 0, arrets = 0, tests = 0;
        std::uint32_t varroas = 0;
        float kg = 0, lsl = 0, lsd = 0;
        // The current composition's log and each of its hives' names and former names: a
        // dead-colony record of a name it holds is listed apart unless the log makes them one.
        TModiStack journal;
        QHash<QString, QStringList> actuelles;
    } c;
};
