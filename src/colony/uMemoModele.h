#pragma once
// The memo window without the window: the files of its modes, the rearing calendar built from
// the visits' rearing tokens, the day lines of an apiary memo, the supers taken off in a hive's
// supers history, and the record of queens sold.
#include "uDatesOutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class TOBox;
class TFigure;

// Modes of the memo window.
enum TModeMemo : std::uint8_t {
    mmRucher = 0,      // one memo per apiary
    mmRemarques = 1,   // the remarks menu of the inspection form
    mmSaisie = 2,      // a free text, returned
    mmCondit = 3,      // honey packaging journal
    mmHausses = 4,     // supers history of a hive
    mmRien = 5,        // nothing
    mmTexte = 6,       // a text shown
    mmCalRuche = 7,    // rearing calendar of a hive
    mmCalRucher = 8,   // rearing calendar of an apiary
    mmVentes = 9,      // queens sold
};

// The file of a mode: "Memo.txt" in apiary's folder of the season (mode 0), the remarks menu
// file (1), "ConditMiel.txt" of the season (3), "VenteReines.rtx" (9); '' for the others.
QString FichierMemo(std::uint8_t mode, const QString &rucher);
// The first lines of a packaging journal without a file (five lines, the last empty).
QString ExempleConditionnement();

// ---- Rearing calendar

struct TCalendrier {
    QString texte;           // the pane's text
    std::uint16_t n = 0;     // rearing entries found
    int lignes = 0;          // lines after the heading (the window's height follows them)
    QStringList ignores;     // tokens that could not be read: "A3 le 12/5/2025 : <token>"
};
// The calendar of hive f of box (mode 7) or of every hive of box (f = nullptr, mode 8), over the
// box's visit dates of the season, at detail verb (0 minimal, 1 medium, 2 complete).
TCalendrier CalendElev(const TOBox &box, const TFigure *f, int verb, const QString &legende);

// ---- Apiary memo

// 62 day lines from 31 days before jour: "Lun \t12/5\t", and "---" before each first of a month.
QStringList LignesJours(PackedDate jour);

// ---- Supers taken off a hive (mode 4 opened for a removal)

class TRetraitHausses {
public:
    // historique: the hive's supers history as shown (DeCodeHausse); legende: the caption the
    // inspection form gave ('' when opened only to show); dateRetrait the removal date text.
    TRetraitHausses(const QString &historique, const QString &legende, const QString &dateRetrait);

    QStringList Lignes;      // the pane, one event a line
    bool Retrait = false;    // opened for a removal: lines may be clicked
    QString Remplacante;     // the replacing super's text (" " when nothing follows " par ")
    QStringList APile;       // the names taken off, without quotes

    // The user clicked line i: a put-on line not used yet is taken off (a removal line made).
    // False when the line is not one.
    bool Clique(int i);
    // The pane's text, lines ended by CR LF.
    QString Texte() const;
    // "n hausse(s) empilée(s)..\r\rQuitter sans valider ?"; '' when none was taken off.
    QString QuestionQuitter() const;

private:
    QString m_date;
};

// ---- Queens sold

// "\t" + the operation's name + " - Vente des reines".
QString PremiereLigneVentes();
// The lines of the record, with the colour legend of year annee added when absent and then the
// line (when not empty) appended. An empty record starts with its first line.
QString AjouteVente(const QString &record, int annee, const QString &ligne);
// The record as the window shows it: each year's colour legend ("$EEEEEE 2026 $EEEEEE") in
// words after a swatch ("██ 2026 : blanc"); the other lines as they are.
QString VentesEnMots(const QString &record);
// Back from what the window shows (its swatches left out): a legend in words becomes the
// record's legend line again.
QString VentesDuTexte(const QString &texte);
