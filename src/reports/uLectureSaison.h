#pragma once
// The season's files as the reports read them: the apiary folders of a year, the compositions a
// report chooses in each, and quiet readings (no status, no re-save, no caption), listings and
// readings kept for the whole build, so no file is read twice in one build; a new build (a new reader, or Oublie)
// reads them again. A file that cannot be read stays a value the report shows.
#include "uApiBox.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Which compositions of an apiary folder a report reads (the dead colonies, "Mortes", never).
enum class TChoixCompositions : std::uint8_t {
    Courante,            // the first named "Actuel" or holding "au 31-12"; none when neither
    CouranteSinonToutes, // the same, else every composition, newest first
    Toutes,              // "Actuel", the "au 31-12" ones, then the others newest first
    Listees,             // every composition, in the folder's sorted listing
};

// One file read for a report.
struct TComposition {
    QString chemin;
    QString nom; // the file's name ("Actuel", "du 2-3 au 31-12")
    TLecture lecture = TLecture::Manquant;
    std::uint8_t version = 0; // format version the file was written in (0 when not read)
    std::unique_ptr<TOBox> box; // the apiary read; nullptr unless read
    bool Lue() const { return lecture == TLecture::Reussie; }
};

// What a report says of a file it could not read: "fichier illisible", "fichier d'une version
// plus récente", "fichier introuvable"; empty for a file read.
QString TexteLecture(TLecture lecture);

class TLecteurSaison {
public:
    // The season of the four-digit year annee (empty: the current season); SansTextes for a
    // report that needs none of the visits' texts (each file reads faster).
    explicit TLecteurSaison(const QString &annee = QString(), TLectureVisites visites = TLectureVisites::Entieres);
    ~TLecteurSaison();
    TLecteurSaison(const TLecteurSaison &) = delete;
    TLecteurSaison &operator=(const TLecteurSaison &) = delete;

    const QString &Annee() const { return m_annee; }
    // The year folder, "/" ended.
    QString Dossier() const;
    // The apiary folders of the year, sorted; empty when the year has no folder.
    QStringList Ruchers() const;
    // The composition files of apiary (a folder of the year) the choice takes, in reading order.
    QStringList Compositions(const QString &rucher, TChoixCompositions choix) const;
    // The file at chemin, read quietly the first time it is asked for in this build.
    const TComposition &Lit(const QString &chemin);
    // Starts reading the files at chemins not read or asked for yet in this build, on the
    // machine's threads (their content only; no box is made off this thread), and returns: Lit
    // then waits for the file it wants, if need be, and does not read it again. A report asks
    // for the next few apiaries' files while it works on the ones before, never a season whole.
    void Precharge(const QStringList &chemins);
    // How many apiaries' files a report hands to Precharge at once: work for every thread.
    static int ParLot();
    // The same for a file that may be missing: nullptr (nothing read, nothing counted) then.
    const TComposition *LitSiPresent(const QString &chemin);
    // The report is done with the file at chemin: its apiary is freed now rather than at the
    // build's end (a season of apiaries held at once costs more than reading them); asked for
    // again, it is read again.
    void Libere(const QString &chemin);
    // Files this reader actually read.
    int Lectures() const { return m_lectures; }
    // A new build: every file will be read again.
    void Oublie();

private:
    // The composition files of an apiary folder: its path ("/" ended) and the names of the
    // sorted listing, "Mortes" apart.
    struct Liste {
        QString base;
        QStringList noms;
    };
    // Listed once a build: a report asks for several choices of one folder.
    const Liste &liste(const QString &rucher) const;

    QString m_annee;
    TLectureVisites m_visites;
    mutable std::map<QString, Liste> m_listes;
    std::map<QString, TComposition> m_lus;
    // Read by Precharge, not yet taken by Lit; the lots still being read.
    struct Pret;
    struct Lot;
    std::map<QString, std::unique_ptr<Pret>> m_prets;
    std::vector<std::unique_ptr<Lot>> m_lots;
    // The lots holding cle (all when empty) waited for, their files among m_prets.
    void attendsLots(const QString &cle = QString());
    int m_lectures = 0;
};

// Files read by every season reader of the process (tests and benchmarks count them).
long LecturesSaison();
