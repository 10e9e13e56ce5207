/*
 * Builds and rewrites the texts behind a memo window, handing paths and strings back to the
 * caller. The calendar walks the visits by date, cuts each rearing token into dated steps, sorts
 * them all and groups them by day under month headings. The removal class keeps state: its
 * constructor prepares the lines, then each accepted click rewrites them and adds a name to the
 * pile that the closing question counts. The sales functions work line by line, and both
 * conversions check a line against the legend of its year, so other lines pass unchanged.
 */
#include "uMemoModele.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"
#include "uVisitOuverture.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// One dated step of a rearing entry.
struct TEtape {
    PackedDate jour;
    int ordre; // the order the steps were found in: a day's steps keep it
    QString texte;
};

// AddDaysPacked changes its argument in place; taking d by value leaves the caller's date as it
// was.
PackedDate decale(PackedDate d, int jours)
{
    AddDaysPacked(d, jours);
    return d;
}

// An underscore stands for a field left blank and passes; an empty string or letters fail toUInt.
bool nombreOuVide(const QString &champ)
{
    if (champ == u"_")
        return true;
    bool ok = false;
    champ.toUInt(&ok);
    return ok;
}

// The steps of one token; false when its fields cannot be read.
bool etapesDuJeton(const QString &jeton, const QString &etiquette, int verb, std::vector<TEtape> &etapes)
{
    // Runs of blanks are folded into one so that fields keep fixed positions: 2 is the graft date,
    // 4 the cups, 5 the accepted cells, 6 the incubator mark.
    const QStringList c = jeton.simplified().split(u' ');
    if (c.size() < 7)
        return false;
    bool ok = false;
    const uint brut = c[2].toUInt(&ok);
    // The range is tested before the cast to PackedDate, which could otherwise cut a larger number
    // down to some other valid date.
    if (!ok || brut == 0 || brut > 0xFFFF || !PackedToDate(PackedDate(brut)).isValid())
        return false;
    if (!nombreOuVide(c[4]) || !nombreOuVide(c[5]))
        return false;
    const PackedDate d = PackedDate(brut);
    const bool incubateur = c[6] == u"X";
    const QString acceptees = c[5] == u"_" ? QString() : c[5];
    // Steps are dated from the graft day. A graft on 12/5 at verb 1 gives 12/5, 13/5, 17/5, 22/5
    // and 24/5; verb 2 adds 11/5 and 16/6.
    const auto ajoute = [&](int decalage, const QString &texte) {
        etapes.push_back({decale(d, decalage), int(etapes.size()), etiquette + u':' + texte + u'.'});
    };
    if (verb >= 2)
        ajoute(-1, QStringLiteral("Familiariser barrette"));
    ajoute(0, QStringLiteral("Greffer") + (c[4] == u"_" ? QString() : u' ' + c[4] + QStringLiteral(" cupules")));
    if (verb >= 1)
        ajoute(1, QStringLiteral("Contrôler acceptation"));
    // Zero accepted cells closes the session the day after the graft, without the later steps. An
    // unknown count ("_") goes on, with no number in the texts.
    if (c[5] == u"0") {
        ajoute(1, QStringLiteral("Echec"));
        return true;
    }
    ajoute(5, (incubateur ? QStringLiteral("Incuber") : QStringLiteral("Protéger")) + u' ' + acceptees + QStringLiteral(" CR"));
    ajoute(10, (incubateur ? QStringLiteral("Utiliser") : QStringLiteral("Récolter")) + u' ' + acceptees + QStringLiteral(" CR"));
    if (verb >= 1)
        ajoute(12, QStringLiteral("Contrôler naissance"));
    if (verb >= 2)
        ajoute(35, QStringLiteral("Vérifier ponte, marquer reine"));
    return true;
}

} // namespace

QString FichierMemo(std::uint8_t mode, const QString &rucher)
{
    switch (mode) {
    case mmRucher:
        return CheminRucher(rucher) + QStringLiteral("Memo.txt");
    case mmRemarques:
        return CheminRemarques();
    case mmCondit:
        return CheminRucher() + QStringLiteral("ConditMiel.txt");
    case mmVentes:
        return DossierDonnees + QStringLiteral("VenteReines.rtx");
    default:
        return QString();
    }
}

QString ExempleConditionnement()
{
    return QStringLiteral("* Ce texte décrit le conditionnement du miel récolté\r\n"
                          "* Exemples :\r\n"
                          "*   15/6 1 fût 200l de miel toutes fleurs\r\n"
                          "*   20/5 120 pots de 1kg de miel d'acacia\r\n");
}

TCalendrier CalendElev(const TOBox &box, const TFigure *f, int verb, const QString &legende)
{
    TraceStep("24100");
    TCalendrier cal;
    std::vector<TEtape> etapes;
    const PackedDate limiteAncienne = DateToPacked(QDate(2020, 5, 25));
    // Adds the rearing entry hive r has on day d, if any. The count and the steps are captured by
    // reference and build up from call to call.
    const auto lit = [&](const TFigure &r, PackedDate d) {
        TVisite v;
        if (r.Visits.vGet(d, v) == AucunIndex)
            return;
        const QString jeton = v.GetToken(tkElevage);
        if (jeton.isEmpty())
            return;
        // The token's second field is the session number, unless it is empty, 0, or the test
        // against 25/5/2020 holds; then the running count plus one serves. Since cal.n rises only
        // after a successful read, a refused token uses up no number.
        const QString champ2 = jeton.simplified().section(u' ', 1, 1);
        const QString numero =
            champ2.isEmpty() || champ2 == u"0" || PackedDateBefore(limiteAncienne, d) ? QString::number(cal.n + 1) : champ2;
        QString etiquette = u'#' + numero;
        if (!f)
            etiquette += QStringLiteral(" (") + r.NomR + u')';
        std::vector<TEtape> siennes;
        if (!etapesDuJeton(jeton, etiquette, verb, siennes)) {
            cal.ignores << r.NomR + QStringLiteral(" le ") + PackedDateToText(d, 0) + QStringLiteral(" : ") + jeton;
            return;
        }
        ++cal.n;
        for (TEtape &e : siennes) {
            e.ordre += int(etapes.size());
            etapes.push_back(e);
        }
    };
    const int debut = box.DatesVisit.GetLastAnPrec() + 1;
    // Dates are the outer loop and hives the inner one, so running numbers follow the order of
    // DatesVisit, then the hive order within a day.
    for (int i = std::max(debut, 0); i < int(box.DatesVisit.Items.size()); ++i) {
        const PackedDate d = box.DatesVisit.Items[std::size_t(i)];
        if (f)
            lit(*f, d);
        else
            for (const TFigure *r : box.Ruches.Items)
                lit(*r, d);
    }
    // The sort must be stable: steps of different sessions falling on the same day keep the order
    // in which they were added.
    std::stable_sort(etapes.begin(), etapes.end(), [](const TEtape &a, const TEtape &b) {
        return PackedToDate(a.jour) < PackedToDate(b.jour);
    });

    QStringList lignes;
    int mois = 0;
    // There is no increment here: the inner loop moves i past every step of the day, at least one
    // each time, so the loop ends.
    for (std::size_t i = 0; i < etapes.size();) {
        const PackedDate jour = etapes[i].jour;
        const QDate q = PackedToDate(jour);
        if (q.month() != mois || lignes.isEmpty()) {
            mois = q.month();
            lignes << u'*' + MonthName(std::uint8_t(mois));
        }
        QString ligne = WeekdayName(jour, 4 | 8) + u'\t' + QString::number(q.day()) + u'/' + QString::number(q.month()) + u'\t';
        QStringList textes;
        for (; i < etapes.size() && PackedToDate(etapes[i].jour) == q; ++i)
            textes << etapes[i].texte;
        lignes << ligne + textes.join(u' ');
    }
    cal.lignes = int(lignes.size());

    QString t = u'\t' + legende + QStringLiteral("\r\r") + QString::number(cal.n) + QStringLiteral(" session")
                + (cal.n >= 2 ? QStringLiteral("s") : QString());
    // Three characters a session less the last comma: 2 sessions give "#1,#2". From 6 on the cut
    // reaches the dots, and left() returns the whole string when asked for more than it holds.
    if (cal.n > 0)
        t += QStringLiteral(" (") + QStringLiteral("#1,#2,#3,#4,#5....").left(3 * cal.n - 1) + u')';
    t += u' ';
    t += f ? QString(QStringLiteral("sur éleveuse \"") + f->NomR) : QString(QStringLiteral("dans \"") + box.Nom);
    t += QStringLiteral("\": \r") + lignes.join(u'\r');
    cal.texte = t;
    return cal;
}

QStringList LignesJours(PackedDate jour)
{
    TraceStep("24101");
    QStringList l;
    // The days run from 31 before to 30 after. For 12/5 that is 11/4 to 11/6, with separators
    // before 1/5 and 1/6, so 64 entries in all.
    PackedDate d = decale(jour, -31);
    for (int i = 0; i < 62; ++i) {
        const QDate q = PackedToDate(d);
        if (q.day() == 1)
            l << QStringLiteral("---");
        l << WeekdayName(d, 1) + QStringLiteral(" \t") + QString::number(q.day()) + u'/' + QString::number(q.month()) + u'\t';
        AddDaysPacked(d, 1);
    }
    return l;
}

TRetraitHausses::TRetraitHausses(const QString &historique, const QString &legende, const QString &dateRetrait)
    : Retrait(!legende.isEmpty()), m_date(dateRetrait)
{
    TraceStep("24102");
    QString h = historique;
    // Pairs go first; replacing lone CRs before them would turn each CR LF into two breaks.
    h.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    h.replace(u'\r', u'\n');
    Lignes = h.split(u'\n');
    // Trailing blank lines are dropped so that Lignes.last(), here and in Clique, is a real event.
    while (!Lignes.isEmpty() && Lignes.last().isEmpty())
        Lignes.removeLast();
    // A single space means a replacement without a name: it is not empty, so the last line still
    // gets its braces, yet it trims to nothing in Clique, which then appends rather than inserts.
    const int par = legende.indexOf(QStringLiteral(" par "));
    if (legende.contains(QStringLiteral("remplacée")) && par >= 0) {
        Remplacante = legende.mid(par + 5);
        if (Remplacante.isEmpty())
            Remplacante = QStringLiteral(" ");
    } else if (legende.contains(QStringLiteral("remplacée"))) {
        Remplacante = QStringLiteral(" ");
    }
    if (!Remplacante.isEmpty() && !Lignes.isEmpty())
        Lignes.last() = u'{' + Lignes.last() + u'}';
}

bool TRetraitHausses::Clique(int i)
{
    TraceStep("24103");
    if (!Retrait || i < 0 || i >= Lignes.size())
        return false;
    QString ligne = Lignes[i];
    if (ligne.startsWith(u'{'))
        ligne.remove(0, 1);
    if (ligne.endsWith(u'}'))
        ligne.chop(1);
    // A half super is taken off as a super is, with its own word.
    const bool haussette = ligne.contains(QStringLiteral(" pose haussette "));
    // A leading blank marks a line already used. The space required before "pose" keeps removal
    // lines out, since they read "dépose".
    if (ligne.startsWith(u' ') || !(haussette || ligne.contains(QStringLiteral(" pose hausse "))))
        return false;
    const int q = ligne.indexOf(u'"');
    const QString nom = q >= 0 ? ligne.mid(q) : QString();
    const QString posee = ligne.section(u'\t', 0, 0);
    Lignes[i] = u' ' + Lignes[i];
    QString nouvelle = m_date + (haussette ? QStringLiteral("\t dépose haussette ") : QStringLiteral("\t dépose hausse "));
    if (nom.size() > 1)
        nouvelle += nom;
    nouvelle += QStringLiteral(" posée ") + posee;
    // This reference must not be used after the insert or append below, which may move the list's
    // elements. With a named replacement the new line goes in before the last one, which so stays
    // last.
    QString &derniere = Lignes.last();
    derniere.remove(u'{');
    derniere.remove(u'}');
    if (!Remplacante.trimmed().isEmpty())
        Lignes.insert(Lignes.size() - 1, nouvelle);
    else
        Lignes << nouvelle;
    QString sansGuillemets = nom;
    sansGuillemets.remove(u'"');
    APile << sansGuillemets.trimmed();
    return true;
}

QString TRetraitHausses::Texte() const
{
    QString t;
    for (const QString &l : Lignes)
        t += l + QStringLiteral("\r\n");
    return t;
}

QString TRetraitHausses::QuestionQuitter() const
{
    const int n = int(APile.size());
    if (n == 0)
        return QString();
    const QString s = n >= 2 ? QStringLiteral("s") : QString();
    return QString::number(n) + QStringLiteral(" hausse") + s + QStringLiteral(" empilée") + s
           + QStringLiteral("..\r\rQuitter sans valider ?");
}

QString PremiereLigneVentes()
{
    return u'\t' + Reglages.ExploitNam + QStringLiteral(" - Vente des reines");
}

namespace {

// Each line of t through f, the line breaks kept.
template <typename F>
QString parLigne(const QString &t, F f)
{
    // The input may mix break styles; the result has CR LF only. A final break survives because
    // split leaves an empty last line, which also goes through f.
    QString n = t;
    n.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    n.replace(u'\r', u'\n');
    QStringList l = n.split(u'\n');
    for (QString &x : l)
        x = f(x);
    return l.join(QStringLiteral("\r\n"));
}

// The colour repeats every five years: 2026 gives index 1. Adding 5 keeps a negative remainder
// from becoming a negative index.
QString nomCouleur(int annee) { return QString::fromLatin1(NomsCouleursReine[std::size_t(((annee % 5) + 5) % 5)]); }

} // namespace

QString VentesEnMots(const QString &record)
{
    static const QRegularExpression legende(QStringLiteral("^\\$[0-9A-F]{6} (\\d{4}) \\$[0-9A-F]{6}$"));
    return parLigne(record, [](const QString &l) -> QString {
        const QRegularExpressionMatch m = legende.match(l);
        const int annee = m.hasMatch() ? m.captured(1).toInt() : 0;
        // Matching the pattern is not enough: the line must equal the legend built for its year.
        // One with other colour digits stays as it is, because VentesDuTexte could not restore it
        // from the words.
        if (!m.hasMatch() || l != CouleurAnneeStr(annee))
            return l;
        return QStringLiteral("██ ") + m.captured(1) + QStringLiteral(" : ") + nomCouleur(annee);
    });
}

QString VentesDuTexte(const QString &texte)
{
    // The swatch may be missing, but the space before the year is required.
    static const QRegularExpression mots(QStringLiteral("^(?:██)? (\\d{4}) : ([a-z]+)$"));
    return parLigne(texte, [](const QString &l) -> QString {
        const QRegularExpressionMatch m = mots.match(l);
        const int annee = m.hasMatch() ? m.captured(1).toInt() : 0;
        // A colour word that is not the one of the year leaves the line as typed.
        if (!m.hasMatch() || m.captured(2) != nomCouleur(annee))
            return l;
        return CouleurAnneeStr(annee);
    });
}

QString AjouteVente(const QString &record, int annee, const QString &ligne)
{
    TraceStep("24104");
    QString t = record;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList l = t.split(u'\n');
    // Splitting an empty record gives one empty line, removed here, so a record of blank lines
    // also counts as empty and gets the heading.
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    if (l.isEmpty())
        l << PremiereLigneVentes();
    const QString legende = CouleurAnneeStr(annee);
    if (!l.contains(legende))
        l << legende;
    if (!ligne.isEmpty())
        l << ligne;
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
