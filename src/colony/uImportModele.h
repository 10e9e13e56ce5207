#pragma once
// The pasted visit message without its window: the checks of its frame, the decoding into one
// visit per hive group with every value checked for its field, the correction of a hive name
// the apiary lacks, and the store of what the preview showed into one receiving apiary.
// A refused message changes nothing and says why in French.
#include "uVisiStack.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class TOBox;

// One hive group of the message and the visit its hives receive.
struct TGroupeImport {
    QStringList Ruches;
    TVisite Visite;
};

// A hive name the receiving apiary lacks, where it stands in the text.
struct TNomInconnu {
    QString Nom;
    qsizetype Position = 0;
    qsizetype Longueur = 0;
};

struct TMessageImport {
    bool Ok = false;          // the closing "}" was reached, every value in range
    QString Erreur;           // the error's text
    QString Code;             // the text between the first "{" and the next "}"
    bool RucherDonne = false; // an apiary command was met
    QString Rucher;           // its name ('' when the message left it empty)
    bool Coordonnees = false; // it carried a position
    double Lat = 0;
    double Long = 0;
    std::uint16_t Date = 0;   // the last date command
    std::vector<TGroupeImport> Groupes;
    QStringList Doubles;      // hives named again: the later group's visit is the one stored
    std::vector<TNomInconnu> Inconnues;
};

// The frame checks: '' or "Début de synthèse non trouvé", "Fin de synthèse non trouvée",
// "Date non trouvée".
QString VerifieMessage(const QString &texte);
// Decodes texte against the hive names of the receiving apiary. Names in ignorees are passed
// over without being reported.
TMessageImport DecodeMessage(const QString &texte, const QStringList &ruches, const QStringList &ignorees = {});
// The hives of the apiary not named by the message, in the apiary's order.
QStringList RuchesRestantes(const TMessageImport &m, const QStringList &ruches);
// Rewrites the unknown name n in texte as nouveau; false (texte unchanged) unless nouveau is
// one of restantes.
bool CorrigeNom(QString &texte, const TNomInconnu &n, const QString &nouveau, const QStringList &restantes);
// Stores every group's visit in its hives of box and the last date in the apiary's visit dates.
// A hive that has a visit that day asks first whether to overwrite it; "Abandonner", or the
// question closed, keeps it, and gardees receives the line saying so. False, box unchanged, when
// a hive is missing or a visit is refused.
bool StockeMessage(TOBox &box, const TMessageImport &m, QStringList *gardees = nullptr);
// The preview's lines: for each group the heading "=============== Colonie[s] " + its hives +
// " ===============" and the summary of its visit on the first of its hives found in box.
QStringList ApercuMessage(const TMessageImport &m, const TOBox &box);
// The hive names of box, each once, in its order.
QStringList NomsRuches(const TOBox &box);
