#pragma once
// The hive chooser without its window: which hives it offers in each mode, its caption and
// texts, the tick step that builds the answer, and the answer itself (names joined by ",",
// '' when none is ticked, "_" when cancelled). The phone links and the forms share it.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <vector>

class TOBox;
class TFigure;

class TChoixRuches {
public:
    TChoixRuches();
    ~TChoixRuches();
    TChoixRuches(const TChoixRuches &) = delete;
    TChoixRuches &operator=(const TChoixRuches &) = delete;

    // Sets the chooser up for mode c on the current apiary courant (may be nullptr in mode
    // 'Y'): sauf is never offered, complement completes the info text of 'X' and 'Z', liste (one
    // name a line) replaces the apiary's hives and disables the apiary choice, mono keeps
    // only the names ticked in the apiary shown last.
    void Prepare(QChar c, TOBox *courant, const TFigure *sauf, const QString &complement, const QString &liste, bool mono);

    // Another apiary of the season (or, in mode 'Y', the workshop) is shown: its file is read
    // quietly into the scratch box and its hives listed. The current apiary is listed as it
    // is in memory. False when the file could not be read (the list is then empty).
    bool ChangeRucher(const QString &nom);

    // The user ticks or unticks item i; then the tick step runs.
    void Coche(int i, bool coche);
    // "Toutes" (true) or "Aucune" (false).
    void Toutes(bool coche);
    // "Annuler".
    void Annuler();
    // The answer: the ticked names joined by "," (no trailing ","), '' for none, "_" cancelled.
    QString Resultat() const;

    // What the window shows.
    QChar Mode;
    QString Caption;
    QString Info;
    QString RucherLab;            // "Rucher" or "Atelier"
    bool RucherVisible = true;
    bool RucherEnabled = true;
    QStringList Ruchers;          // the season's apiaries (the combo's items)
    QString Rucher;               // the apiary shown
    QStringList Noms;             // the hives offered
    std::vector<bool> Coches;
    QString listLab;              // the names ticked so far, each followed by ","
    bool AideEnabled = false;
    bool ToutesEnabled = true;
    bool AucuneEnabled = true;
    bool OkEnabled = false;
    bool Ferme = false;           // the dialog closes now (a one-hive mode was answered)
    bool Annule = false;

private:
    void listeBox(const TOBox &box);
    void etapeCoches();

    std::unique_ptr<TOBox> m_oRR; // the scratch apiary, created at the first use
    TOBox *m_courant = nullptr;
    const TFigure *m_sauf = nullptr;
    bool m_mono = false;
    // Multi-apiary answers: the names ticked in each apiary shown, in the order first shown.
    std::vector<std::pair<QString, QStringList>> m_parRucher;
};
