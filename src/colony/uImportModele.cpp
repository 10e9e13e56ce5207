/*
 * Decodes a message of one-letter commands between braces into groups of hives, each with a visit,
 * then previews or stores them. DecodeMessage makes a quick check and lets Decodeur run command by
 * command: '[' opens a group, the following commands fill its visit, and the next '[' or the final
 * '}' files it. Unknown names are collected with their positions; CorrigeNom edits the text, which
 * must then be decoded again. StockeMessage accepts only a message marked Ok and checks all of it
 * before changing the apiary.
 */
#include "uImportModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uLecteurCode.h"
#include "uNombresOutils.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitResume.h"
#include "uVisitModele.h"
#include "uVisitSaisie.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>

namespace {
// The characters a frame plan may hold. '+' cuts the plan into segments and must stay in this set,
// or every plan with more than one segment would be refused.
constexpr QStringView kLettresPlan = u"|vcnmpxg:barjoe +";

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters of the number forms after their first one.
constexpr QStringView kNombre = u" ,./";

// What one number command writes.
enum class Sorte : std::uint8_t {
    Octet,      // db[index] := N, 0..max (with bit 7 allowed when haut)
    Mot,        // dw[index] := N, 0..max
    Decalage,   // db[index] := N + decalage, at most max
    Temperature,
};

// One row of the number table. champ() finds it by letter, and nombre() checks the range and
// writes the field without code of its own per command.
struct Champ {
    // Case matters: 'A' and 'a' are different commands. The table is searched before the switch in
    // commande, so a letter added here would hide a case of the same letter there.
    char16_t lettre;
    Sorte sorte;
    int index;
    // Inclusive. It is compared with the low seven bits when haut is set, and with the shifted
    // value for Decalage.
    int max;
    bool haut = false;  // bit 7 carries a flag of its own
    int decalage = 0;
};

// The number commands and the range of the field each writes.
const Champ kChamps[] = {
    {u'A', Sorte::Octet, dbMaladie, 5, true},
    {u'C', Sorte::Octet, dbMedic, 20},
    {u'D', Sorte::Mot, dwVarroas, 0xFFFF},
    {u'E', Sorte::Octet, dbJourVar, 254},
    {u'G', Sorte::Temperature, dbTemp, 127},
    {u'H', Sorte::Octet, dbHausse, 8, true},
    {u'I', Sorte::Mot, dwDoseTrait, 254},
    {u'O', Sorte::Octet, dbCiel, 4},
    {u'P', Sorte::Octet, dbVent, 5},
    {u'Q', Sorte::Octet, dbSol, 5},
    {u'R', Sorte::Octet, dbRecGR, 254},
    {u'd', Sorte::Mot, dwNum, 65534},
    {u'e', Sorte::Octet, dbPopu, 5},
    {u'f', Sorte::Octet, dbComport, 6},
    {u'i', Sorte::Octet, dbMouv, 10},
    {u'j', Sorte::Octet, dbCorps, 7, true},
    {u'k', Sorte::Mot, dwRecMiel, 254},
    {u'l', Sorte::Octet, dbCCenlev, 12, true},
    {u'm', Sorte::Octet, dbCPvus, 12},
    {u'n', Sorte::Octet, dbGAR, 3},
    {u'o', Sorte::Decalage, dbDroit, 12, false, 3},
    {u'p', Sorte::Decalage, dbGauche, 11, false, 1},
    {u'q', Sorte::Octet, dbCCgauf, 12},
    {u'r', Sorte::Octet, dbConstruits, 12},
    {u's', Sorte::Octet, dbCCvus, 18},
    {u't', Sorte::Octet, dbCCajout, 12},
    {u'u', Sorte::Octet, dbCCenlev, 12, true},
    {u'v', Sorte::Octet, dbCPvus, 12},
    {u'w', Sorte::Octet, dbCPajout, 12},
    {u'x', Sorte::Octet, dbCPenlev, 12},
    {u'y', Sorte::Mot, dwNourQuant, 254},
    {u'z', Sorte::Octet, dbNourSuc, 9},
};

// Null tells commande that the letter is not a number command and belongs to its switch.
const Champ *champ(QChar c)
{
    for (const Champ &ch : kChamps)
        if (ch.lettre == c.unicode())
            return &ch;
    return nullptr;
}

// A number value: 0 when it holds "." or cannot be read, as the phone application expects.
int valeurN(const QString &t)
{
    if (t.contains(u'.'))
        return 0;
    return StrToIntSouple(t.trimmed());
}

// Underscores stand for blanks in the apiary command. The parameter is a copy, so the caller's
// text is unchanged.
QString unique(QString t)
{
    return t.replace(u'_', u' ');
}

bool litCoordonnee(const QString &t, double lo, double hi, double &v)
{
    QString s = t.trimmed();
    const qsizetype point = s.indexOf(u'.');
    // The comma already separates latitude from longitude, so decimals need a point.
    if (point < 0 && s.contains(u','))
        return false;
    bool ok = false;
    v = s.toDouble(&ok); // QString::toDouble reads the C form whatever the locale
    // Both bounds are allowed. A value read as "nan" fails the comparisons and is refused too. v
    // may have been written even when the result is false.
    return ok && v >= lo && v <= hi;
}

// The state of one decoding, used once. Its command methods return true to go on and false to
// stop. DecodeMessage fills it by position, so the order of the members must match that list.
struct Decodeur {
    // A reference: the text must outlive the decoder and stay unchanged while it runs.
    const QString &texte;
    const QSet<QString> ignorees;
    TMessageImport out;
    // The apiary's hives not yet named in any group; a name leaves this set the first time it is
    // met.
    QSet<QString> restantes;
    // Each hive met: the group that holds it now (its index in out.Groupes; the pending group is
    // the next one).
    QHash<QString, qsizetype> rencontrees;
    TVisite visite;
    QStringList groupe;
    // A group has been opened and not yet filed in out.Groupes.
    bool enAttente = false;
    // -1 means the command was not given.
    int taille = -1, rang = -1, provenance = -1;
    QString origine;

    // Returns false so that a command can record its message and stop the decoding in one
    // statement.
    bool erreur(const QString &e)
    {
        out.Erreur = e;
        return false;
    }
    bool horsLimites(QChar lettre, const QString &t)
    {
        return erreur(QStringLiteral("Valeur \"") + t.trimmed() + QStringLiteral("\" hors limites pour la commande \"")
                      + lettre + u'"');
    }

    // Files the pending group with its visit. Does nothing, successfully, when no group is open,
    // as at the first '['.
    bool range()
    {
        if (!enAttente)
            return true;
        // Checked here because the visit is complete only once the next group or the end is
        // reached.
        if (TexteTropLong(visite))
            return erreur(QStringLiteral("Le texte de la visite dépasse 510 caractères"));
        out.Groupes.push_back({groupe, visite});
        // Without this the next group would inherit the fields of the one just filed.
        visite.Clear(true);
        groupe.clear();
        enAttente = false;
        return true;
    }

    bool groupeDeRuches(TLecteurCode &l)
    {
        // The previous group goes first: its visit is still in visite, and filing it makes
        // Groupes.size() the index of the group now opening.
        if (!range())
            return false;
        // The date command must therefore come before the first group. The date is written after
        // range(), which would have wiped it.
        if (out.Date == 0)
            return erreur(QStringLiteral("Date non trouvée"));
        visite.VisData.dw[dwDate] = out.Date;
        l.avance();
        while (l.courant() != u']') {
            // Reaching another bracket, the closing brace or the end means the list lacks its ']'.
            if (l.fin() || l.courant() == u'}' || l.courant() == u'[')
                return erreur(QStringLiteral("Liste de ruches non terminée"));
            const qsizetype debut = l.position();
            const QString nom = l.nombre(kNombre).trimmed();
            if (nom.isEmpty())
                continue;
            const qsizetype ici = qsizetype(out.Groupes.size());
            if (restantes.remove(nom)) {
                rencontrees.insert(nom, ici);
                groupe << nom;
            } else if (const auto it = rencontrees.find(nom); it != rencontrees.end()) {
                // A name repeated inside the same group is ignored. The test also protects the
                // line below, since the current group is not in out.Groupes yet and its index
                // would be out of range.
                if (*it != ici) {
                    // The later group's visit overwrites the earlier, as the preview warns: the
                    // name leaves the one group that held it.
                    out.Groupes[std::size_t(*it)].Ruches.removeOne(nom);
                    *it = ici;
                    groupe << nom;
                    if (!out.Doubles.contains(nom))
                        out.Doubles << nom;
                }
            } else if (!ignorees.contains(nom)) {
                qsizetype p = debut;
                // debut may lie on blanks or control characters before the name. The position must
                // be that of its first letter, because CorrigeNom compares the text there.
                while (p < texte.size() && (texte.at(p) == u' ' || texte.at(p).unicode() < 32))
                    ++p;
                out.Inconnues.push_back({nom, p, nom.size()});
            }
        }
        l.avance();
        // Set even when no hive was kept, so that the following commands still end with this
        // group; termine removes it if it is empty.
        enAttente = true;
        return true;
    }

    bool rucher(TLecteurCode &l)
    {
        l.avance();
        const QString v = unique(SansSeparateurs(l.texte()));
        // With v holding "Pre Haut:45.5,3.25", the name is "Pre Haut" and coord is "45.5,3.25".
        // Without a colon the whole value is the name.
        const qsizetype deux = v.indexOf(u':');
        const QString nom = (deux < 0 ? v : v.left(deux)).trimmed();
        const QString coord = deux < 0 ? QString() : v.mid(deux + 1).trimmed();
        if (out.RucherDonne && nom != out.Rucher)
            return erreur(QStringLiteral("Le message nomme deux ruchers: \"") + out.Rucher + QStringLiteral("\" et \"")
                          + nom + u'"');
        // Read before the flag is raised. Repeating the same apiary name is allowed, but
        // coordinates are taken from the first mention alone.
        const bool premier = !out.RucherDonne;
        out.RucherDonne = true;
        out.Rucher = nom;
        if (!coord.isEmpty() && premier) {
            const qsizetype virgule = coord.indexOf(u',');
            double lat = 0, lon = 0;
            if (virgule < 0 || !litCoordonnee(coord.left(virgule), -90, 90, lat)
                || !litCoordonnee(coord.mid(virgule + 1), -180, 180, lon))
                return erreur(QStringLiteral("Coordonnées du rucher non valides: \"") + coord + u'"');
            out.Coordonnees = true;
            out.Lat = lat;
            out.Long = lon;
        }
        return true;
    }

    bool date(TLecteurCode &l)
    {
        l.avance();
        QString t = l.nombre(kNombre).trimmed();
        // Day/month/two-digit year: the century goes before the last two digits.
        const std::uint16_t d = t.size() >= 5 && t.at(t.size() - 3) == u'/'
                                    ? TextToPackedDate(t.left(t.size() - 2) + QStringLiteral("20") + t.right(2))
                                    : 0;
        // The value must also survive conversion to a calendar date and back unchanged.
        if (d == 0 || DateToPacked(PackedToDate(d)) != d || !IsValidPackedDate(d))
            return erreur(QStringLiteral("Date \"") + t + QStringLiteral("\" non valide"));
        out.Date = d;
        return true;
    }

    // Reads a list of bit numbers and adds up their powers of two: "0,3" gives 1 + 8 = 9. bitsMax
    // is the width of the field the caller will write.
    bool bits(TLecteurCode &l, QChar lettre, int bitsMax, std::uint32_t &somme)
    {
        l.avance();
        const QString t = l.nombre(kNombre);
        const QStringList champs = t.split(QRegularExpression(QStringLiteral("[ \\t,:;]")), Qt::SkipEmptyParts);
        if (champs.size() > 8)
            return horsLimites(lettre, t);
        somme = 0;
        for (const QString &c : champs) {
            bool ok = false;
            const int n = c.toInt(&ok);
            // toInt would accept a sign such as "+3"; the digit test refuses it.
            if (!ok || n < 0 || n >= bitsMax || !std::all_of(c.begin(), c.end(), chiffre))
                return horsLimites(lettre, t);
            somme += 1u << n; // a field given twice adds twice
        }
        return true;
    }

    bool nombre(TLecteurCode &l, const Champ &ch)
    {
        l.avance();
        const QString t = l.nombre(kNombre);
        const int n = valeurN(t);
        auto &db = visite.VisData.db;
        auto &dw = visite.VisData.dw;
        switch (ch.sorte) {
        case Sorte::Octet:
            // With haut, only the low seven bits are compared: for 'H', 136 & 127 is 8, which is
            // allowed, and 136 is stored with its flag. The n > 254 test is needed as well, since
            // 257 & 255 is 1 and would otherwise pass.
            if (n < 0 || (n & (ch.haut ? 0x7F : 0xFF)) > ch.max || n > 254)
                return horsLimites(QChar(ch.lettre), t);
            db[std::size_t(ch.index)] = static_cast<std::uint8_t>(n);
            return true;
        case Sorte::Mot:
            if (n < 0 || n > ch.max)
                return horsLimites(QChar(ch.lettre), t);
            dw[std::size_t(ch.index)] = static_cast<std::uint16_t>(n);
            return true;
        case Sorte::Decalage:
            // The limit applies to the stored value: for 'o', with an offset of 3 and a maximum of
            // 12, the message may give up to 9.
            if (n < 0 || n + ch.decalage > ch.max)
                return horsLimites(QChar(ch.lettre), t);
            db[std::size_t(ch.index)] = static_cast<std::uint8_t>(n + ch.decalage);
            return true;
        case Sorte::Temperature: {
            // The sign is kept: bit 7 marks a temperature below zero.
            const QString s = t.trimmed();
            const bool moins = s.startsWith(u'-');
            // The magnitude is read without its sign: "-5" stores 5 with the sign bit, and "-0"
            // stores plain 0. The maximum of 127 keeps bit 7 free for the sign.
            const int a = moins ? valeurN(s.mid(1)) : n;
            if (a < 0 || a > ch.max)
                return horsLimites(QChar(ch.lettre), t);
            db[std::size_t(ch.index)] = static_cast<std::uint8_t>(a | (moins && a > 0 ? bitSousZero : 0));
            return true;
        }
        }
        return true;
    }

    // The choice is kept in the decoder, not in the visit; termine combines the three into one
    // sentence.
    bool indexEssaim(TLecteurCode &l, QChar lettre, const TListeItems &items, int &index)
    {
        l.avance();
        const QString t = l.nombre(kNombre);
        const int n = valeurN(t);
        if (!items.Contient(n))
            return horsLimites(lettre, t);
        index = n;
        return true;
    }

    bool plan(TLecteurCode &l)
    {
        l.avance();
        const QString p = SansSeparateurs(l.texte());
        const QStringList segments = p.split(u'+');
        // At most 16 segments of 12 characters each. An empty plan passes and is stored as empty
        // text.
        bool ok = segments.size() <= 16;
        for (const QString &s : segments)
            ok = ok && s.size() <= 12;
        for (QChar c : p)
            ok = ok && kLettresPlan.contains(c);
        if (!ok)
            return erreur(QStringLiteral("Plan de cadres non valide: \"") + p + u'"');
        visite.SetToken(tkPlans, p);
        return true;
    }

    bool poids(TLecteurCode &l)
    {
        l.avance();
        const QString t = l.nombre(kNombre).trimmed();
        const qsizetype virgule = t.indexOf(u',');
        // The integer part as the weight reader takes it: above 254 it would not fit (and the
        // reader would say so in a box of its own).
        const QString entier = virgule < 0 ? t : t.left(virgule);
        // The length is tested first, so the conversion does not run on very long digits. Only the
        // integer part is checked here; the full text, decimals included, goes to StrToDecim.
        if (entier.size() > 12 || StrToIntSouple(entier) > 254 || StrToIntSouple(entier) < 0)
            return horsLimites(u'h', t);
        visite.VisData.dw[dwPoids] = StrToDecim(t);
        return true;
    }

    bool termine()
    {
        // Must come before range(), which files the visit and clears it. The sentence thus goes
        // into the visit of the last group.
        if (ItemsTailleEN.Contient(taille)) {
            QString n = ItemsTailleEN.Item(taille) + QStringLiteral(" essaim ") + ItemsPrimSec.Item(rang)
                        + QStringLiteral(" enruché");
            if (!origine.isEmpty()) {
                n += QStringLiteral(", en provenance");
                if (ItemsProvEN.Contient(provenance))
                    n += u' ' + ItemsProvEN.Item(provenance);
                // The origin is what brings in the second half of the sentence; a provenance given
                // without it is not written.
                n += QStringLiteral(" de ") + origine;
            }
            visite.SetToken(tkEssaim, n);
        }
        if (!range())
            return false;
        // A group left without a hive of the apiary stores nothing and shows nothing.
        std::erase_if(out.Groupes, [](const TGroupeImport &g) { return g.Ruches.isEmpty(); });
        // Set nowhere else, so a decoding stopped by an error leaves it false.
        out.Ok = true;
        return true;
    }

    bool inconnue(const TLecteurCode &l)
    {
        QString c;
        // Runs from 2 down to 0 to give the characters in reading order, leaving out null ones.
        for (int k = 2; k >= 0; --k)
            if (const QChar x = l.avant(k); !x.isNull())
                c += x;
        return erreur(QStringLiteral("Commande \"") + c + QStringLiteral("\" inconnue"));
    }

    // One command; false at the end or on an error.
    bool commande(TLecteurCode &l)
    {
        const QChar c = l.courant();
        // Tested before the letter is looked up, so a text that ends without its brace gives this
        // error and not an unknown command.
        if (l.fin())
            return erreur(QStringLiteral("Fin de synthèse non trouvée"));
        if (const Champ *ch = champ(c))
            return nombre(l, *ch);
        switch (c.unicode()) {
        case u'{': l.avance(); return true;
        // Stops the loop on success and on failure alike; out.Ok tells which.
        case u'}': termine(); return false;
        case u'[': return groupeDeRuches(l);
        case u'a': return rucher(l);
        case u'b': return date(l);
        case u'F': l.avance(); visite.SetRem(SansSeparateurs(l.texte())); return true;
        case u'J': return plan(l);
        case u'K': return indexEssaim(l, c, ItemsTailleEN, taille);
        case u'L': return indexEssaim(l, c, ItemsPrimSec, rang);
        case u'M': return indexEssaim(l, c, ItemsProvEN, provenance);
        case u'N': l.avance(); origine = SansSeparateurs(l.nombre(kNombre)).trimmed(); return true;
        case u'c': {
            std::uint32_t s = 0;
            // Sixteen bits because the field is a word; 'g' below allows eight for its byte.
            if (!bits(l, c, 16, s))
                return false;
            visite.VisData.dw[dwRnBox] = static_cast<std::uint16_t>(s);
            return true;
        }
        case u'g': {
            std::uint32_t s = 0;
            if (!bits(l, c, 8, s))
                return false;
            visite.VisData.db[dbMortes] = static_cast<std::uint8_t>(s);
            return true;
        }
        case u'h': return poids(l);
        default: return inconnue(l);
        }
    }
};
} // namespace

// A quick test of the raw text that decodes nothing; an empty result means it passed. Only the
// first '{' is examined.
QString VerifieMessage(const QString &texte)
{
    TraceStep("0A100");
    const qsizetype debut = texte.indexOf(u'{');
    if (debut < 0 || (debut > 0 && texte.at(debut - 1) == u'`'))
        return QStringLiteral("Début de synthèse non trouvé");
    if (texte.indexOf(QStringLiteral("`}"), debut) < 0 && texte.indexOf(u'}', debut) < 0)
        return QStringLiteral("Fin de synthèse non trouvée");
    // Looks for the letter alone, so a 'b' inside some other text is enough here. Whether a usable
    // date was given is settled by date() and groupeDeRuches().
    if (texte.indexOf(u'b', debut) < 0)
        return QStringLiteral("Date non trouvée");
    return QString();
}

TMessageImport DecodeMessage(const QString &texte, const QStringList &ruches, const QStringList &ignorees)
{
    TraceStep("0A101");
    // The values follow the order in which Decodeur declares its members. Both name lists become
    // sets: the hives still to be met and the names to ignore.
    Decodeur d{texte, QSet<QString>(ignorees.begin(), ignorees.end()), {}, QSet<QString>(ruches.begin(), ruches.end()),
               {}, {}, {}, false, -1, -1, -1, {}};
    d.visite.Clear(true);
    if (const QString e = VerifieMessage(texte); !e.isEmpty()) {
        d.out.Erreur = e;
        return d.out;
    }
    const qsizetype debut = texte.indexOf(u'{');
    const qsizetype fin = texte.indexOf(u'}', debut);
    // The commands without their braces, kept even when decoding fails.
    d.out.Code = texte.mid(debut + 1, fin < 0 ? -1 : fin - debut - 1);
    TLecteurCode l(texte, debut);
    while (d.commande(l)) {
    }
    if (!d.out.Ok) {
        // On an error the result is rebuilt with just the message and the code, so that groups
        // decoded before the error cannot be shown or stored.
        TMessageImport refus;
        refus.Erreur = d.out.Erreur;
        refus.Code = d.out.Code;
        return refus;
    }
    return d.out;
}

// The apiary's hives that no group names, in their original order. CorrigeNom accepts a new name
// only from such a list.
QStringList RuchesRestantes(const TMessageImport &m, const QStringList &ruches)
{
    QStringList r = ruches;
    for (const TGroupeImport &g : m.Groupes)
        for (const QString &n : g.Ruches)
            r.removeOne(n);
    return r;
}

bool CorrigeNom(QString &texte, const TNomInconnu &n, const QString &nouveau, const QStringList &restantes)
{
    TraceStep("0A103");
    const QString nom = nouveau.trimmed();
    // The old name must still stand at its recorded place, which catches a text changed since it
    // was decoded. The bounds are tested before the text is read there.
    if (nom.isEmpty() || !restantes.contains(nom) || n.Position < 0 || n.Position + n.Longueur > texte.size()
        || texte.mid(n.Position, n.Longueur) != n.Nom)
        return false;
    // The name goes back into the group as its number form reads it: a blank ends it.
    texte.replace(n.Position, n.Longueur, nom + u' ');
    return true;
}

bool StockeMessage(TOBox &box, const TMessageImport &m, QStringList *gardees)
{
    TraceStep("0A102");
    if (!m.Ok)
        return false;
    // Everything is checked before the first question and the first write, so a refusal leaves the
    // apiary untouched. It also lets the next loop use GetByName without testing for null.
    for (const TGroupeImport &g : m.Groupes) {
        if (!IsValidPackedDate(g.Visite.VisData.dw[dwDate]))
            return false;
        for (const QString &n : g.Ruches)
            if (!box.Ruches.GetByName(n))
                return false;
    }
    // Every question first: the hives kept stay whole whatever is answered after.
    std::vector<std::pair<TFigure *, const TVisite *>> recues;
    for (const TGroupeImport &g : m.Groupes)
        for (const QString &n : g.Ruches) {
            TFigure *f = box.Ruches.GetByName(n);
            const std::uint16_t d = g.Visite.VisData.dw[dwDate];
            // The user is asked only when the hive already holds a visit of that date. A refusal
            // concerns that hive alone, and the import still returns true.
            if (f->Visits.idFromDate(d) != AucunIndex && !EcraseVisiteExistante(f->NomR, d)) {
                if (gardees)
                    *gardees << LigneVisiteGardee(f->NomR, d);
                continue;
            }
            recues.emplace_back(f, &g.Visite);
        }
    for (const auto &[f, visite] : recues) {
        // The hives of a group share one decoded visit; each gets its own copy.
        TVisite v = *visite;
        f->Visits.PlaceEnOrdre(v);
    }
    // The apiary's date list gains the date only if at least one hive received a visit.
    if (m.Date != 0 && !recues.empty())
        box.DatesVisit.PlaceEnOrdre(m.Date);
    return true;
}

QStringList ApercuMessage(const TMessageImport &m, const TOBox &box)
{
    const QString bord(15, u'=');
    QStringList lignes;
    for (const TGroupeImport &g : m.Groupes) {
        QString titre = bord + QStringLiteral(" Colonie") + (g.Ruches.size() >= 2 ? QStringLiteral("s") : QString()) + u' ';
        for (const QString &n : g.Ruches)
            titre += n + u' ';
        lignes << titre + bord;
        // The group's first hive serves as the context for decoding the shared visit. If the
        // apiary does not hold it, only the title is shown.
        const TFigure *f = g.Ruches.isEmpty() ? nullptr : box.Ruches.GetByName(g.Ruches.first());
        if (!f)
            continue;
        TVisite v = g.Visite;
        TContexteResume ctx;
        ctx.Ruche = f;
        ctx.Rucher = &box;
        ctx.Saisie = false;
        lignes << Decode(v, 'r', ctx);
    }
    return lignes;
}

// The names in apiary order, each once, in the form that DecodeMessage and RuchesRestantes take as
// their list of hives.
QStringList NomsRuches(const TOBox &box)
{
    QStringList out;
    for (const TFigure *f : box.Ruches.Items)
        if (!out.contains(f->NomR))
            out << f->NomR;
    return out;
}
