/*
 * Turns a phone's reply into stored hive visits, and the program's apiaries into the line the
 * phone is sent. DecodeListeTel cuts the reply into visits whose Code keeps its closing brace,
 * because DecodeCodeTel ends on it. That decoder runs one command at a time over a shared form and
 * puts a copy aside at each new hive name or at the brace. EnregistreCodeTel then stores those
 * copies through one workspace, so that a refusal takes every changed box back. The other way,
 * RuchersDeLAnnee reads the apiaries, ConfigTel filters and sorts them, and LigneConfigTel joins
 * the result.
 */
#include "uMelvMobilModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDialogues.h"
#include "uDicoVisite.h"
#include "uLecteurCode.h"
#include "uRefRuche.h"
#include "uRenTransModele.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitHotes.h"
#include "uVisitModele.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

#include <algorithm>

namespace {
// Passes of the code loop before it is declared unreadable.
constexpr int kPassesMax = 2000;

// The alphabet of one frame plan line.
constexpr QStringView kLettresPlan = u"|vcnmpxg:barjoe ";

// ASCII digits only: QChar::isDigit would also accept the digits of other scripts.
bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters of the number forms after their first one.
constexpr QStringView kNombre = u",.";

// The whole-number text of a number form (from its first "," or "." on, dropped).
QString entier(const QString &t)
{
    // "12,5" gives "12". A text starting with its separator, such as ",5", gives an empty text,
    // which litEntier refuses.
    qsizetype k = 0;
    while (k < t.size() && t.at(k) != u',' && t.at(k) != u'.')
        ++k;
    return t.left(k);
}

// A signed whole number; false when the text is none.
bool litEntier(const QString &t, int &n)
{
    // At most six characters, sign included, so toInt below cannot overflow.
    if (t.isEmpty() || t.size() > 6)
        return false;
    qsizetype k = (t.at(0) == u'-') ? 1 : 0;
    // A lone "-" is no number. A leading "+" is refused too, by the digit test that follows.
    if (k == t.size())
        return false;
    for (qsizetype i = k; i < t.size(); ++i)
        if (!chiffre(t.at(i)))
            return false;
    n = t.toInt();
    return true;
}

// What the supers command's number selects in the supers list; -2 leaves it unchanged.
int itemHausse(int n)
{
    // Numbers 5 to 8 are their own item and 11 to 14 become 1 to 4. The caller tests for a result
    // of 0 or more, so an unlisted number is no error.
    switch (n) {
    case 1: return 0;
    case 2: return 6;
    case 3: return 7;
    case 5: case 6: case 7: case 8: return n;
    case 11: case 12: case 13: case 14: return n - 10;
    default: return -2;
    }
}

// The decimal text of a value of the R form.
QString decimal(const QString &t)
{
    QString r = t;
    // Only the first point becomes a comma. "1.2.3" turns into "1,2.3", and decimalLisible then
    // refuses the point that is left.
    const qsizetype point = r.indexOf(u'.');
    if (point >= 0)
        r[point] = u',';
    return r;
}

// The value of a number form after its letter.
QString nombreTexte(TLecteurCode &l)
{
    // The first character is taken whatever it is, which lets "-5" through. It also means that a
    // command sent without its number takes the next command's letter as its value, and the number
    // check then refuses it.
    l.avance();
    return l.nombre(kNombre);
}

// A character that is no command: passed with the digits, "," and "." that follow it (the
// next command's letter stays).
void passe(TLecteurCode &l)
{
    // TLecteurCode::nombre would not do here: it takes its first character unconditionally and
    // would swallow the letter of the next command.
    l.avance();
    while (!l.fin() && (chiffre(l.courant()) || kNombre.contains(l.courant())))
        l.avance();
}

// A text value after its letter.
QString texteApres(TLecteurCode &l)
{
    l.avance();
    return l.texte();
}

// Tells whether a text already passed through decimal can go into a decimal field. "12,5" and
// "12," pass; ",5" fails because a digit must stand before the comma.
bool decimalLisible(const QString &t)
{
    // Digits with at most one decimal comma; Decim keeps 0..254 and two decimals.
    int virgules = 0;
    int entiers = 0;
    for (QChar c : t) {
        if (c == u',') {
            ++virgules;
        } else if (!chiffre(c)) {
            return false;
        } else if (virgules == 0) {
            ++entiers;
        }
    }
    if (t.isEmpty() || virgules > 1 || entiers == 0)
        return false;
    // Only the part before the comma is compared, so "254,75" passes and "255" does not.
    return t.left(t.indexOf(u',') < 0 ? t.size() : t.indexOf(u',')).toInt() <= 254;
}

// The state of one decoding. saisie, remarque, plans and transferts together are the form being
// filled for the hive in ruche, and rangeRuche empties them for the next one. ruche points into
// the caller's list, which must outlive the decoding. Values met before the first hive name stay
// in the form and so go to that first hive.
struct Decodage {
    const std::vector<TRucheTel> &ruches;
    TCodeTel out;
    TVisitInput saisie;
    QString remarque;
    std::array<QString, 16> plans;
    QString transferts;
    const TRucheTel *ruche = nullptr;
    bool erreur = false;
    bool inconnue = false; // the error is a hive the apiary lacks
    bool releve = false;   // after an unknown hive: only the names of the hives are taken
    bool termine = false;

    // The first error keeps its text; a later one cannot replace it.
    void echec(const QString &texte)
    {
        if (!erreur)
            out.Erreur = texte;
        erreur = true;
    }
    void nombreInvalide(QChar lettre, const QString &t)
    {
        echec(QStringLiteral("Valeur \"") + t + QStringLiteral("\" non valide pour \"") + lettre
              + QStringLiteral("\"\r\rImpossible de continuer"));
    }
    // Only the whole part is read, but an error quotes the full text received. On false the error
    // is already recorded, so callers just return.
    bool nombre(TLecteurCode &l, QChar lettre, int &n)
    {
        const QString t = nombreTexte(l);
        if (!litEntier(entier(t), n)) {
            nombreInvalide(lettre, t);
            return false;
        }
        return true;
    }
    // A list control set to item N.
    void liste(TLecteurCode &l, QChar lettre, int count, int &champ)
    {
        int n = 0;
        if (!nombre(l, lettre, n))
            return;
        // count is exclusive: with 13, items 0 to 12 are accepted. A refused number leaves champ
        // as it was.
        if (n < 0 || n >= count) {
            nombreInvalide(lettre, QString::number(n));
            return;
        }
        champ = n;
    }
    // A tick list: doCheck(N) ticks the item of N's lowest bit.
    template <typename T>
    void coche(TLecteurCode &l, QChar lettre, int count, T &masque)
    {
        int n = 0;
        if (!nombre(l, lettre, n))
            return;
        if (n < 0 || n > 0xFFFF) {
            nombreInvalide(lettre, QString::number(n));
            return;
        }
        // One command ticks one item: 6 is binary 110, so item 1 is ticked and item 2 is not.
        // Several ticks arrive as several commands, added to masque one by one. 0, or a lowest bit
        // at or beyond count, ticks nothing and is no error.
        for (int i = 0; i < std::min(count, 16); ++i)
            if ((n >> i) & 1) {
                masque = static_cast<T>(masque | (1u << i));
                return;
            }
    }
    QString motTexte(TLecteurCode &l) { return entier(nombreTexte(l)); }
    void decimalTexte(TLecteurCode &l, QChar lettre, QString &champ)
    {
        const QString t = decimal(nombreTexte(l));
        if (!decimalLisible(t)) {
            nombreInvalide(lettre, t);
            return;
        }
        champ = t;
    }
    // The field keeps the text rather than the number, so leading zeros stay. max is inclusive and
    // a negative number is refused.
    void comptage(TLecteurCode &l, QChar lettre, QString &champ, int max)
    {
        const QString t = motTexte(l);
        int n = 0;
        if (!litEntier(t, n) || n < 0 || n > max) {
            nombreInvalide(lettre, t);
            return;
        }
        champ = t;
    }
    // Besides its count, a frame movement notes its tag once per hive, and EnregistreCodeTel later
    // passes each tag to ChoixPartenaires. A count of 0 adds no tag. The error test matters
    // because champ may still hold an earlier value when the new one was refused.
    void transfert(TLecteurCode &l, QChar lettre, int &champ, QChar tag)
    {
        liste(l, lettre, 13, champ);
        if (!erreur && champ >= 1 && !transferts.contains(tag))
            transferts += tag;
    }

    // Puts the finished form aside under the current hive's name. The caller must make sure that
    // ruche is set.
    void rangeRuche()
    {
        TRucheDecodee r;
        r.Nom = ruche->Nom;
        r.Saisie = saisie;
        r.Saisie.Visible = true;
        // The remark is collected outside saisie, so both the text and the flag telling that none
        // was given are set here.
        r.Saisie.RemarqueExemple = remarque.isEmpty();
        r.Saisie.Remarque = remarque;
        for (int i = 0; i < 16; ++i)
            r.Saisie.Plans[i] = plans[i];
        r.Transferts = transferts;
        out.Ruches.push_back(std::move(r));
        // The emptied form keeps its temperature and kind of super.
        TVisitInput vide;
        vide.Temp = saisie.Temp;
        vide.Haus = saisie.Haus;
        saisie = vide;
        remarque.clear();
        plans = {};
        transferts.clear();
    }

    // The command is a number followed by the plan's text, as in "J3|vc`". A frame the hive lacks
    // or an unreadable plan gives a warning and the decoding goes on; a plan before any hive name
    // is an error.
    void ligneDePlan(TLecteurCode &l)
    {
        int n = 0;
        if (!nombre(l, u'J', n))
            return;
        // The number read stops on the plan's first character, while texteApres starts by stepping
        // over one. In "J3|vc`" the position goes back from "|" to "3", so that the text begins at
        // "|".
        l.recule();
        QString t = SansSeparateurs(texteApres(l));
        if (!ruche) {
            echec(QStringLiteral("Plan de ruche reçu avant le nom de la ruche\r\rImpossible de continuer"));
            return;
        }
        // Numbers 0 to 7 are body frames and 8 to 15 super frames, each limited by the hive's own
        // frame count. With 6 super frames, 8 to 13 are accepted. The test also keeps n within the
        // 16 entries of plans.
        const bool admise = n >= 0 && n <= 15
                            && ((n <= 7 && n < ruche->CadresCorps) || (n >= 8 && n <= 7 + ruche->CadresHausse));
        bool plan = t.size() <= 12;
        for (QChar c : t)
            plan = plan && kLettresPlan.contains(c);
        if (!admise || !plan) {
            // Super frames are told to the user from 1: number 9 is shown as 2.
            const bool corps = n <= 7;
            out.Avertissements << QStringLiteral("Plan de ruche de ") + ruche->Nom + QStringLiteral(":\r\r")
                                      + (corps ? QStringLiteral("Le corps") : QStringLiteral("La hausse")) + u' '
                                      + QString::number(corps ? n : n - 7)
                                      + (admise ? QStringLiteral(" n'a pas un plan valide..\r\r")
                                                : QStringLiteral("n'existe pas..\r\r"))
                                      + QStringLiteral("Impossible d'affecter son plan.");
            return;
        }
        plans[n] = t;
    }

    // A hive name closes the form of the hive before it and opens the next one. The name must
    // equal one in the list exactly, apart from spaces around it.
    void suivante(TLecteurCode &l)
    {
        const QString nom = texteApres(l).trimmed();
        if (releve) {
            // A nameless hive stands in for each hive whose name is merely noted: with ruche set,
            // a plan line or the closing brace after it is not taken for one without a hive.
            static const TRucheTel muette;
            out.NonLues << nom;
            ruche = &muette;
            return;
        }
        // The pending hive is complete: it stays whatever this name is.
        if (ruche)
            rangeRuche();
        ruche = nullptr;
        const auto it = std::find_if(ruches.begin(), ruches.end(), [&](const TRucheTel &r) { return r.Nom == nom; });
        if (it == ruches.end()) {
            echec(QStringLiteral("Ruche \"") + nom + QStringLiteral("\" inconnue\r\rImpossible de continuer"));
            // Sets this error apart from the others: DecodeCodeTel then keeps the hives already
            // put aside and goes on to collect the names that follow.
            inconnue = true;
            out.Inconnue = nom;
            return;
        }
        ruche = &*it;
    }

    // One command; false at the end of the code.
    bool commande(TLecteurCode &l)
    {
        // Every branch must move the position forward or end the loop; otherwise the same letter
        // would be read again until kPassesMax. That is why the commands without a value call
        // avance themselves.
        const QChar c = l.courant();
        switch (c.unicode()) {
        case u'U': suivante(l); break;
        case u'A':
            // A disease command also resets the treatment action, before its own value is checked.
            saisie.TraitAction = 0;
            liste(l, c, ItemsMaladie.Count(), saisie.Maladie);
            break;
        case u'B': case u'n': liste(l, c, ItemsGAR.Count(), saisie.GAR); break;
        case u'C': liste(l, c, ItemsMedic.Count(), saisie.Medic); break;
        case u'D': comptage(l, c, saisie.Varroas, 5000); break;
        case u'E': comptage(l, c, saisie.JourVar, 99); break;
        case u'F': {
            const QString t = SansSeparateurs(texteApres(l));
            // Each remark command adds a line, so the collected text starts with a line break.
            remarque += QStringLiteral("\r\n") + t;
            break;
        }
        case u'G': saisie.Amorce = true; l.avance(); break;
        case u'H': {
            int n = 0;
            if (nombre(l, c, n) && itemHausse(n) >= 0)
                saisie.Hausse = itemHausse(n);
            break;
        }
        case u'I': decimalTexte(l, c, saisie.DoseTrait); break;
        case u'J': ligneDePlan(l); break;
        case u'K': liste(l, c, ItemsTailleEN.Count(), saisie.TailleEN); break;
        case u'L': liste(l, c, ItemsPrimSec.Count(), saisie.PrimSec); break;
        case u'M': liste(l, c, ItemsProvEN.Count(), saisie.ProvEN); break;
        case u'N': {
            // The number is an index into the hive list given to the decoder, which ties the
            // result to the order of that list. liste has checked the range, so after a success n
            // can index it.
            int n = -1;
            liste(l, c, int(ruches.size()), n);
            if (!erreur)
                saisie.RucheEN = ruches[std::size_t(n)].Nom;
            break;
        }
        case u'O': saisie.Jambage = true; l.avance(); break;
        case u'R': comptage(l, c, saisie.RecGR, 254); break;
        case u'S': liste(l, c, 13, saisie.CadresOccupes); break;
        case u'a': coche(l, c, ItemsCouvBox.Count(), saisie.CouvBox); break;
        case u'b': {
            // The temperature keeps its sign (the control holds what the phone said).
            int n = 0;
            if (!nombre(l, c, n))
                break;
            if (n < -127 || n > 127)
                nombreInvalide(c, QString::number(n));
            else
                saisie.Temp = QString::number(n);
            break;
        }
        case u'c': coche(l, c, ItemsRnBox.Count(), saisie.RnBox); break;
        case u'd': comptage(l, c, saisie.Num, 65534); break;
        case u'e': liste(l, c, ItemsPopu.Count(), saisie.Popu); break;
        case u'f': liste(l, c, ItemsComport.Count(), saisie.Comport); break;
        case u'g': coche(l, c, ItemsMortes.Count(), saisie.Mortes); break;
        case u'h': decimalTexte(l, c, saisie.Poids); break;
        case u'i': liste(l, c, ItemsMouv.Count(), saisie.Mouv); break;
        case u'j': liste(l, c, 8, saisie.Corps); break;
        case u'k': decimalTexte(l, c, saisie.RecMiel); break;
        case u'l': comptage(l, c, saisie.RecPollen, 65535); break;
        case u'm': comptage(l, c, saisie.RecPropo, 65535); break;
        case u'o': liste(l, c, 13, saisie.Droit); break;
        case u'p': liste(l, c, 12, saisie.Gauche); break;
        case u'q': liste(l, c, 13, saisie.CCgauf); break;
        case u'r': liste(l, c, 13, saisie.Construits); break;
        case u's': liste(l, c, ItemsCCvus.Count(), saisie.CCvus); break;
        case u't': transfert(l, c, saisie.CCajout, u'A'); break;
        case u'u': transfert(l, c, saisie.CCenlev, u'C'); break;
        case u'v': liste(l, c, ItemsCPvus.Count(), saisie.CPvus); break;
        case u'w': transfert(l, c, saisie.CPajout, u'M'); break;
        case u'x': transfert(l, c, saisie.CPenlev, u'B'); break;
        case u'y': decimalTexte(l, c, saisie.NourQuant); break;
        case u'z': liste(l, c, ItemsNourSuc.Count(), saisie.NourSuc); break;
        case u'{': l.avance(); break;
        case u'}':
            // The closing brace is what completes the last hive, since no further name follows to
            // do it.
            if (!ruche)
                echec(QStringLiteral("Aucune ruche n'est nommée dans cette visite\r\rImpossible de continuer"));
            else
                rangeRuche();
            // Tells a proper end from a loop that ran out of passes, as false is also returned on
            // an error.
            termine = true;
            return false;
        default:
            passe(l);
            break;
        }
        return !erreur;
    }
};
// The workspace for one take-over: one edit of each box it changes, held for the whole of it,
// whichever step changes it (the visits, then the partners of their frame transfers, which the
// visited box's step notes), so that one undo of each box takes the whole take-over back. The
// edits of its stages take no step of their own.
class TEspacePrise final : public TEspaceRelais {
public:
    explicit TEspacePrise(TEspaceVisite &e) : TEspaceRelais(e) {}
    TEdition Edition(TOBox &box, TChamp champ, TFigure *f, TPas pas = TPas::Pris) override
    {
        // The box's own edit is opened before the stage's edit, so the step precedes any change
        // the stage makes. A request for another kind of step opens none.
        if (pas == TPas::Pris)
            Prend(box);
        return TEdition(box, champ, f, TPas::Aucun);
    }
    void Prend(TOBox &box)
    {
        // Boxes are compared by address and taken once, however many visits or transfers touch
        // them.
        if (std::none_of(m_pris.begin(), m_pris.end(), [&](const TEdition &e) { return &e.Box() == &box; }))
            m_pris.push_back(m_e.Edition(box, TChamp::Visites, nullptr));
    }
    // The take-over stands: each box's edit committed.
    void Valide()
    {
        for (TEdition &e : m_pris)
            e.Valide();
        m_pris.clear();
    }
    // Every box changed back to its step, the last one first, with what its step wrote beyond
    // it (partners in other apiaries, the honey log) taken back.
    void Reprend()
    {
        while (!m_pris.empty()) {
            // The step's rewrites are looked up while its edit is still held; they must be undone
            // before pop_back drops that edit.
            TOBox &b = m_pris.back().Box();
            SuitReecritures(b, b.ReecrituresDuPas(b.iUndo()), true);
            m_pris.pop_back();
        }
    }

private:
    std::vector<TEdition> m_pris;
};
} // namespace

QString NomAppMobile(int useMobil)
{
    // The range test guards the table index; any other value gives an empty name.
    return useMobil == 1 || useMobil == 2 ? QString::fromUtf8(NomsAppMobile[std::size_t(useMobil)]) : QString();
}

// The reply is one version character, then for each visit a ten-character date, one separator, the
// apiary's name and the code in braces. Broken framing refuses the whole reply, since the next
// visit's start can no longer be found. A bad date or unreadable bytes mark just that visit
// through Refus.
TListeTel DecodeListeTel(const QString &reponse)
{
    TraceStep("1B100");
    TListeTel l;
    // An empty reply is a phone without visits, not an error; so is a version character alone,
    // which never enters the loop.
    if (reponse.isEmpty()) {
        l.Ok = true;
        return l;
    }
    l.Version = reponse.at(0);
    qsizetype p = 1;
    const qsizetype n = reponse.size();
    auto refus = [&](const QString &pourquoi) {
        l.Visites.clear();
        l.Erreur = QStringLiteral("Réponse du téléphone illisible: ") + pourquoi;
        return l;
    };
    while (p < n) {
        const qsizetype debut = p;
        TVisiteTel v;
        // Ten characters of date and the separator, which is stepped over unread. Anything
        // trailing the last visit is also taken as the start of a date.
        if (n - p < 11)
            return refus(QStringLiteral("date incomplète"));
        v.DateTexte = reponse.mid(p, 10);
        const bool forme = v.DateTexte.at(2) == u'/' && v.DateTexte.at(5) == u'/';
        v.Date = forme ? TextToPackedDate(v.DateTexte) : 0;
        // QDate refuses days the calendar lacks, such as 31/02. The text is day, month, year, so
        // its parts are picked out in reverse.
        if (v.Date == 0 || !IsValidPackedDate(v.Date) || !QDate(v.DateTexte.mid(6, 4).toInt(), v.DateTexte.mid(3, 2).toInt(),
                                   v.DateTexte.left(2).toInt()).isValid()) {
            v.Date = 0;
            v.Refus = QStringLiteral("date refusée");
        }
        p += 11;
        const qsizetype accolade = reponse.indexOf(u'{', p);
        if (accolade < 0)
            return refus(QStringLiteral("\"{\" manquant"));
        v.Rucher = reponse.mid(p, accolade - p);
        const qsizetype fin = reponse.indexOf(u'}', accolade);
        if (fin < 0)
            return refus(QStringLiteral("\"}\" manquant"));
        // The length takes in the closing brace but not the opening one: with "{" at 20 and "}" at
        // 25, characters 21 to 25 are copied.
        v.Code = reponse.mid(accolade + 1, fin - accolade);
        if (v.Rucher.trimmed().isEmpty())
            return refus(QStringLiteral("rucher sans nom"));
        // Bytes of this visit the line could not read.
        if (v.Refus.isEmpty() && QStringView(reponse).sliced(debut, fin + 1 - debut).contains(QChar::ReplacementCharacter))
            v.Refus = QStringLiteral("octets illisibles");
        p = fin + 1;
        l.Visites.push_back(std::move(v));
    }
    l.Ok = true;
    return l;
}

QString LigneVisiteTel(int k, const TVisiteTel &v)
{
    // A refused visit may have date 0, so its line shows the text received and asks for no
    // weekday.
    if (!v.Refus.isEmpty())
        return QString::number(k) + QStringLiteral("  \"") + v.Rucher + QStringLiteral("\" du ") + v.DateTexte
               + QStringLiteral(" : ") + v.Refus + u'\r';
    return QString::number(k) + QStringLiteral("  \"") + v.Rucher + QStringLiteral("\" visité ")
           + WeekdayName(v.Date, 4) + u' ' + v.DateTexte + u'\r';
}

QString TexteListeTel(const TListeTel &l, const QString &titr, bool sansConsigne)
{
    if (l.Visites.empty())
        return AucuneVisiteTel.toString();
    QString t = u'\r' + titr + QStringLiteral(" en mémoire dans le téléphone:\r\r");
    for (std::size_t i = 0; i < l.Visites.size(); ++i)
        t += LigneVisiteTel(int(i) + 1, l.Visites[i]);
    t += u'\r';
    if (!sansConsigne)
        t += QStringLiteral("(Cliquer la visite à ") + titr.section(u' ', 0, 0).toLower() + u')';
    return t;
}

QChar VersionAttendue(int useMobil)
{
    switch (useMobil) {
    case 1: return u'i';
    case 2: return u'h';
    default: return QChar();
    }
}

// Versions are single letters compared by character code. Where "i" is expected, "j" means that
// this program is behind and "h" that the phone is.
TVersionTel CompareVersion(QChar recue, int useMobil)
{
    const QChar attendue = VersionAttendue(useMobil);
    if (attendue.isNull())
        return TVersionTel::Inconnue;
    if (recue == attendue)
        return TVersionTel::Egale;
    return recue > attendue ? TVersionTel::ProgrammeAncien : TVersionTel::TelephoneAncien;
}

// True means that the transfer must stop: the application is unknown, or the user did not answer
// yes. Equal versions pass without a question.
bool SecuVersion(QChar recue, int useMobil, const QString &titreProgramme)
{
    TraceStep("1B101");
    const TVersionTel v = CompareVersion(recue, useMobil);
    if (v == TVersionTel::Inconnue) {
        InfoBox(QStringLiteral("Application mobile inconnue"), ibErreur);
        return true;
    }
    if (v == TVersionTel::Egale)
        return false;
    const QString nom = v == TVersionTel::ProgrammeAncien ? titreProgramme : NomAppMobile(useMobil);
    return InfoBox(QStringLiteral("Vous utilisez une version de ") + nom + QStringLiteral(" qui n'est pas à jour.\r\r")
                       + QStringLiteral("Le transfert risque de ne pas fonctionner correctement.\r\r")
                       + QStringLiteral("Il faudrait mettre ") + nom + QStringLiteral(" à jour.\r\r")
                       + QStringLiteral("Continuer ?"),
                   ibOuiNon)
           != mrOui;
}

// Each hive's form starts empty except the first, which starts from depart. Ok stays false after
// an unknown hive although the hives before it are returned: with A known and B not, "A, B, C"
// gives A in Ruches, B in Inconnue and C in NonLues.
TCodeTel DecodeCodeTel(const QString &code, const std::vector<TRucheTel> &ruches, const TVisitInput &depart)
{
    TraceStep("1B102");
    Decodage d{ruches, {}, depart, {}, {}, {}};
    d.saisie.Visible = true;
    TLecteurCode l(code);
    for (int passe = 0; passe < kPassesMax; ++passe) {
        if (l.fin()) {
            d.echec(QStringLiteral("Elément de code non reconnu\r\rImpossible de continuer"));
            break;
        }
        if (!d.commande(l))
            break;
    }
    // Reached with neither flag set when kPassesMax commands went by without a closing brace.
    if (!d.erreur && !d.termine)
        d.echec(QStringLiteral("Elément de code non reconnu\r\rImpossible de continuer"));
    if (d.inconnue) {
        // The hives after it are not read: only their names, to be told.
        Decodage reste{ruches, {}, depart, {}, {}, {}};
        reste.releve = true;
        // The same reader goes on from just after the unknown name. A second state is used so that
        // forms and warnings from these hives never reach the result.
        for (int passe = 0; passe < kPassesMax && !l.fin(); ++passe)
            if (!reste.commande(l))
                break;
        d.out.NonLues = reste.out.NonLues;
    }
    if (d.erreur) {
        // Only an unknown hive keeps the hives named before it; a value out of its range
        // leaves the whole code unread.
        if (!d.inconnue) {
            d.out.Ruches.clear();
            d.out.Avertissements.clear();
        }
        return d.out;
    }
    d.out.Ok = true;
    return d.out;
}

// The order of the box is kept, because the decoder's "N" command picks a hive by its index here.
std::vector<TRucheTel> RuchesTel(const TOBox &box)
{
    std::vector<TRucheTel> out;
    for (const TFigure *f : box.Ruches.Items)
        out.push_back({f->NomR, f->PropRuche[ppCadresCorps], f->PropRuche[ppCadresHausse]});
    return out;
}

// Stores hive by hive; one that fails is reported and the others go on. The final question comes
// after the storing, so refusing it undoes work already done in the boxes.
TBilanTel EnregistreCodeTel(TEspaceVisite &espace, TFormesVisite &formes, TOBox &box, std::uint16_t date,
                            const TCodeTel &code, std::uint16_t options)
{
    TraceStep("1B103");
    TBilanTel bilan;
    const auto laisse = [&](const QString &nom, const QString &pourquoi) {
        bilan.NonEnregistrees << QStringLiteral("Visite de ") + nom + QStringLiteral(" non enregistrée: ") + pourquoi + u'.';
    };
    // The unknown hive and the hives named after it.
    const auto nonLues = [&] {
        if (code.Inconnue.isEmpty())
            return;
        laisse(code.Inconnue, QStringLiteral("ruche absente du rucher"));
        for (const QString &n : code.NonLues)
            laisse(n, QStringLiteral("elle suit la ruche inconnue ") + code.Inconnue);
    };
    // Leaves before any edit is opened, so the box gets no step when there is nothing to store.
    if (code.Ruches.empty()) {
        nonLues();
        return bilan;
    }
    for (const QString &a : code.Avertissements)
        InfoBox(a, ibAvertissement);
    TEspacePrise prise(espace);
    // Taken before the model exists, so that every change made through it falls under this box's
    // single step.
    prise.Prend(box);
    TVisitModel modele(prise, formes);
    // The window is hidden: the supers are tracked only with the option.
    modele.SuiviHausses = (options & optReperageHausses) != 0;
    for (const TRucheDecodee &r : code.Ruches) {
        TFigure *f = box.Ruches.GetByName(r.Nom);
        if (!f) {
            laisse(r.Nom, QStringLiteral("ruche absente du rucher"));
            continue;
        }
        // A visit that day is overwritten only when the user says so ("Abandonner" and a
        // question closed leave it); it is then stored as a modified visit, so that what it did
        // to the hive counts once.
        const bool existe = f->Visits.idFromDate(date) != AucunIndex;
        if (existe && !EcraseVisiteExistante(f->NomR, date)) {
            bilan.NonEnregistrees << LigneVisiteGardee(r.Nom, date);
            continue;
        }
        if (!modele.Go(existe ? 'm' : 'e', box, *f, date)) {
            laisse(r.Nom, QStringLiteral("visite refusée"));
            continue;
        }
        // Read after Go has loaded the form and before the phone's form replaces it; it is the
        // sole trace of the former supers value for the comparison below.
        const int hausseAvant = modele.Saisie.Hausse;
        modele.Saisie = r.Saisie;
        modele.Saisie.Date = date;
        // The phone's visit replaces the old one whole: no remark from the phone is none.
        modele.Saisie.RemarqueExemple = false;
        if (existe && r.Saisie.Hausse != hausseAvant)
            modele.EcraseHaussesDuJour(date);
        // The partners must be chosen before store, once the model holds the phone's counts.
        if (options & optMouvementCadres)
            for (QChar tag : r.Transferts)
                modele.ChoixPartenaires(tag);
        const TEnreg e = modele.store();
        if (e == TEnreg::Vide) {
            bilan.NonEnregistrees << QStringLiteral("Visite de ") + r.Nom + QStringLiteral(", vide, non") + QStringLiteral(" enregistrée.");
            continue;
        }
        if (e != TEnreg::Enregistree) {
            laisse(r.Nom, QStringLiteral("visite refusée"));
            continue;
        }
        bilan.Enregistrees << r.Nom;
    }
    nonLues();
    bilan.Enregistree = !bilan.Enregistrees.isEmpty();
    if (bilan.Enregistree && (options & optAvertirAvant)
        && InfoBox(QStringLiteral("Enregistrer cette visite du rucher \"") + box.Nom + QStringLiteral("\" ?"), ibOuiNon)
               != mrOui) {
        // The hives move from the stored list to the refused one, so the report matches the boxes
        // once they are taken back.
        for (const QString &n : bilan.Enregistrees)
            laisse(n, QStringLiteral("enregistrement refusé"));
        bilan.Enregistrees.clear();
        bilan.Enregistree = false;
    }
    if (!bilan.Enregistree) {
        // Also runs when no hive was stored, so the step opened at the start does not remain.
        prise.Reprend();
        espace.ActPanel();
        return bilan;
    }
    prise.Valide();
    return bilan;
}

QStringList LignesBilanTel(const TBilanTel &b)
{
    QStringList lignes;
    for (const QString &n : b.Enregistrees)
        lignes << QStringLiteral("Visite de ") + n + QStringLiteral(" enregistrée.");
    // The refusals are full sentences already, whereas the stored hives are bare names.
    return lignes + b.NonEnregistrees;
}

TConfigTel ConfigTel(std::uint16_t mot, bool envoi, std::vector<TRucherTel> ruchers)
{
    TraceStep("1B104");
    TConfigTel c;
    // Sending sets bit 1024 in the options word: 5 goes out as "1029". This is the first item,
    // before any apiary.
    c.Lignes << QString::number(envoi ? (mot | 1024) : mot);
    std::sort(ruchers.begin(), ruchers.end(), [](const TRucherTel &a, const TRucherTel &b) { return a.Nom < b.Nom; });
    for (const TRucherTel &r : ruchers) {
        // An apiary without hives is dropped without a word, whereas one with an unusable name is
        // listed in Ecartes. If just its hives have unusable names, the apiary is still sent,
        // without them.
        if (r.Ruches.isEmpty())
            continue;
        // The line separates its items by "/" and marks apiaries by "*": such names cannot travel.
        auto illisible = [](const QString &n) { return n.isEmpty() || n.contains(u'/') || n.startsWith(u'*'); };
        if (illisible(r.Nom)) {
            c.Ecartes << r.Nom;
            continue;
        }
        QStringList ruches;
        for (const QString &h : r.Ruches)
            if (!illisible(h))
                ruches << h;
        c.Lignes << u'*' + r.Nom;
        c.Lignes << ruches;
    }
    return c;
}

QString LigneConfigTel(const TConfigTel &c)
{
    QString s;
    // Each item ends with "/", the last one included.
    for (const QString &l : c.Lignes)
        s += l + u'/';
    return s;
}

QString TexteConfigTel(const TConfigTel &c)
{
    QStringList lignes;
    for (int i = 0; i < c.Lignes.size(); ++i) {
        if (i == 0)
            lignes << c.Lignes[i] + QStringLiteral("\t(paramétrage de Dictarel)");
        else if (c.Lignes[i].startsWith(u'*'))
            lignes << c.Lignes[i] + QStringLiteral("\t(rucher)");
        else
            lignes << c.Lignes[i];
    }
    for (const QString &e : c.Ecartes)
        lignes << QStringLiteral("Rucher \"") + e + QStringLiteral("\" non transmis (son nom contient \"/\" ou commence par \"*\")");
    return lignes.join(QStringLiteral("\r\n"));
}

std::vector<TRucherTel> RuchersDeLAnnee()
{
    TraceStep("1B105");
    std::vector<TRucherTel> out;
    const QDir annee(CheminRucher());
    for (const QString &nom : annee.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A new box for each folder, so nothing of one apiary carries over to the next. A folder
        // whose "Actuel" cannot be loaded is passed over.
        TOBox box;
        if (box.ChargeDiscret(CheminRucher(nom) + QStringLiteral("Actuel")) != TLecture::Reussie)
            continue;
        TRucherTel r;
        r.Nom = nom;
        r.Ruches = box.ListeModules(0, nullptr).Liste.split(u'\r', Qt::SkipEmptyParts);
        out.push_back(std::move(r));
    }
    return out;
}
