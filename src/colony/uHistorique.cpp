/*
 * Builds histories and hint lists as lines of text, then filters them. HistRuche walks one hive's
 * visits, while HistComplet walks the apiary's dates and calls HistDate for each; both routes hand
 * the visits to Decode. TexteRendu turns such lines into plain text, and Filtrer recognises
 * headings and dates by their leading characters, so the layout written by the builders and the
 * tests in the filter depend on each other. The remaining functions supply filter keys, the search
 * list and export paths.
 */
#include "uHistorique.h"

#include "kwRichScan.h"
#include "uApiBox.h"
#include "uPartage.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uRucherOutils.h"
#include "uRucheTextes.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisitResume.h"
#include "uVisiStack.h"

namespace {

// Filtrer relies on this length: it skips twelve characters, a blank, these ten signs and another
// blank, to reach the date.
const QString kDix = QString(10, u'=');

QString an2(int yy)
{
    // Padded because the callers write "20" in front: 5 must give "05" to read 2005.
    return QString::number(yy).rightJustified(2, u'0');
}

// " ========== En //2024 ==========": the pane colours the year with its queen colour.
QString separateurAnnee(int yy)
{
    return kDix + QStringLiteral(" En //20") + an2(yy) + u' ' + kDix;
}

// Shared by HistRuche and HistDate so both decode visits under the same settings. The pointers are
// only borrowed and must outlive the Decode call.
TContexteResume contexte(const TFigure *f, const TOBox *box, TEspaceVisite *espace)
{
    TContexteResume ctx;
    ctx.Ruche = f;
    ctx.Rucher = box;
    ctx.Espace = espace;
    ctx.Saisie = false;
    return ctx;
}

} // namespace

QStringList HistRuche(const TFigure &f, const TOBox *box, TEspaceVisite *espace, bool croissant)
{
    TraceStep("2D140");
    QStringList out{QStringLiteral("\t\t\t ") + f.namR()};
    const int n = f.Visits.Count();
    // No year can equal -1, so the first valid visit always gets a year separator.
    int anPrec = -1;
    for (int k = 0; k < n; ++k) {
        // With three visits and croissant false, k = 0, 1, 2 reads positions 2, 1, 0.
        const int i = croissant ? k : n - 1 - k;
        TVisite v;
        v.Clear(true);
        // The argument here is a position in the list, whereas HistDate passes a packed date to
        // the same method.
        f.Visits.vGet(static_cast<std::uint16_t>(i), v);
        const std::uint16_t d = v.VisData.dw[dwDate];
        // An undated visit cannot be placed under a year, so a notice replaces it. Skipping the
        // rest leaves anPrec alone, and the year separator is not repeated after it.
        if (!IsValidPackedDate(d)) {
            out << QStringLiteral("-----") << QStringLiteral("Une visite dont la date est invalide a été trouvée...")
                << QStringLiteral("Veuillez la corriger SVP (clic droit sur la ruche puis \"modifier visite\")")
                << QStringLiteral("-----");
            continue;
        }
        // The year sits above the low nine bits, counted from 2000: 12897 >> 9 is 25, for 2025.
        const int an = d >> 9;
        if (an != anPrec)
            out << QString() << u' ' + separateurAnnee(an);
        anPrec = an;
        out << QString() << QStringLiteral(" ----- ") + WeekdayDateText(d, 2, u'/', false, 0) + QStringLiteral(" ----- ");
        out += Decode(v, 'h', contexte(&f, box, espace));
    }
    return out;
}

QStringList HistDate(const TOBox &box, std::uint16_t d, const TFigure *fig, TEspaceVisite *espace)
{
    TraceStep("2D141");
    QStringList out{QString(), u' ' + kDix + u' ' + WeekdayName(d, 2) + PackedDateToText(d, 2) + u' ' + kDix};
    // Adds the name and the visit together, or nothing when the hive has no visit of that date.
    // The date heading is already written by then, so it stands even if no hive follows.
    const auto une = [&](const TFigure &f) {
        TVisite v;
        v.Clear(true);
        if (f.Visits.vGet(d, v) == AucunIndex)
            return;
        out << f.namR();
        out += Decode(v, 'c', contexte(&f, &box, espace));
    };
    if (fig) {
        une(*fig);
    } else {
        for (auto it = box.Ruches.Items.rbegin(); it != box.Ruches.Items.rend(); ++it)
            une(**it);
    }
    return out;
}

QStringList HistComplet(const TOBox &box, std::uint8_t an, TEspaceVisite *espace, bool croissant)
{
    TraceStep("2D142");
    const auto &dates = box.DatesVisit.Items;
    // Must come before the title, which reads front() and back(); these are undefined on an empty
    // list.
    if (dates.empty())
        return {QStringLiteral("Aucune donnée..")};
    QStringList out;
    if (an != 0)
        out << QStringLiteral("\t\tRucher \"") + box.Nom + QStringLiteral("\" en //20") + an2(an);
    else
        out << QStringLiteral("  Rucher \"") + box.Nom + QStringLiteral("\" du ") + PackedDateToText(dates.front(), 0)
                   + QStringLiteral(" au ") + PackedDateToText(dates.back(), 0);
    out << QString();
    // With a single year asked for, the title already names it and no separators are written.
    const bool plusieursAnnees = an == 0 && box.LastAnPrec >= 0;
    const int n = int(dates.size());
    int anPrec = -1;
    for (int k = 0; k < n; ++k) {
        // Counts every date, including those the year test then skips, so the progress reaches n
        // in both cases.
        Hote().Progression(k + 1, n);
        const std::uint16_t d = dates[std::size_t(croissant ? k : n - 1 - k)];
        const int y = d >> 9;
        if (an != 0 && y != an)
            continue;
        if (plusieursAnnees && y != anPrec) {
            if (anPrec < 0) {
                out << u'\t' + separateurAnnee(y);
            } else {
                // From the second year on, a line holding just a tab comes before the separator;
                // the first follows the blank line under the title.
                out << QStringLiteral("\t") << separateurAnnee(y);
            }
        }
        anPrec = y;
        out += HistDate(box, d, nullptr, espace);
    }
    Hote().Progression(0, n);
    return out;
}

QStringList ListeInfos(const TOBox &box)
{
    TraceStep("2D143");
    QStringList out{QStringLiteral(" Rucher \"") + box.Nom + QStringLiteral("\" - Liste des infoBulles au ") + TodayText(),
                    QString()};
    for (auto it = box.Ruches.Items.rbegin(); it != box.Ruches.Items.rend(); ++it) {
        const TFigure &f = **it;
        out << QString() << f.namR();
        for (const QString &l : SplitLines(InfoRuche(f, 1, nullptr, u'\r'))) {
            // Lines starting with ';' go out untouched; the others are cut into pieces, each given
            // a leading blank.
            if (l.startsWith(u';')) {
                out << l;
                continue;
            }
            QString t = l;
            // Both marks become a carriage return so that one split cuts at either. Empty pieces
            // are kept and come out as a single blank.
            t.replace(SautJeton, u'\r');
            t.replace(FinJeton, u'\r');
            for (const QString &p : t.split(u'\r'))
                out << u' ' + p;
        }
    }
    return out;
}

QStringList TexteRendu(const QStringList &lignes)
{
    const TRichScheme scheme = LightRichScheme(QColor(0xF0, 0xF0, 0xF0));
    // One state serves all the lines, so they must be scanned in order, from the first. The result
    // has as many lines as the input.
    TRichState etat;
    QStringList out;
    out.reserve(lignes.size());
    for (const QString &l : lignes)
        out << ScanRichLine(l, etat, scheme).text();
    return out;
}

QStringList Filtrer(const QStringList &lignes, const QString &key, char mode)
{
    TraceStep("2D146");
    if (lignes.isEmpty())
        return {};
    // The first line is the title and stays whatever the key. The second is dropped: the scan
    // starts at index 2.
    QStringList out{lignes.first()};
    if (lignes.size() <= 2 || key.isEmpty())
        return out;
    // True while a blank line may still be written: a run of short lines after a kept line gives
    // one blank.
    bool garde = true;
    QString titre;
    QString date;
    for (int i = 2; i < lignes.size(); ++i) {
        const QString &l = lignes[i];
        if (l.size() < 2 && garde) {
            out << QString();
            garde = false;
            continue;
        }
        if (!l.isEmpty() && ((l[0].unicode() < 128 && l[0].isLetter()) || l[0] == u'_')) {
            // A heading is held back until a line under it matches. One without a match is simply
            // replaced by the next.
            titre = l;
            continue;
        }
        if (l.size() > 1 && l[1] == u'=') {
            // In " ========== Lundi 3/3 ==========", the text from position 12 is "Lundi 3/3
            // ==========", and cutting at the first '=' leaves "Lundi 3/3 ".
            const QString reste = l.mid(12);
            const qsizetype fin = reste.indexOf(u'=');
            date = fin < 0 ? reste : reste.left(fin);
            continue;
        }
        if (!l.contains(key))
            continue;
        QString t = l;
        // A null date means none is pending. It is written with its first match and then cleared,
        // so later matches do not repeat it: on the same line in mode 'h', on a line of its own
        // otherwise.
        if (!date.isNull()) {
            if (mode == 'h')
                t = date + u'\t' + l.trimmed();
            else
                out << date;
            date = QString();
        }
        if (!titre.isNull()) {
            // Done after the date, so the heading comes first: "12" and "  candi" give "12
            // \tcandi".
            t = titre + QStringLiteral(" \t") + t.trimmed();
            titre = QString();
        }
        out << t;
        garde = true;
    }
    return out;
}

QString TFiltre::Cle() const
{
    // The filter is case-sensitive, so an item without a hint searches its caption, capital
    // included. A hint may be a stem: "récolt" finds both "récolte" and "récolté".
    return Hint.isEmpty() ? QString(Caption).remove(u'&') : Hint;
}

const QList<TFiltre> &Filtres()
{
    static const QList<TFiltre> filtres = {
        {QStringLiteral("Candi"), QStringLiteral("candi")},       {QStringLiteral("Hausse"), QStringLiteral("hausse")},
        {QStringLiteral("Poids"), QString()},                      {QStringLiteral("Récolte"), QStringLiteral("récolt")},
        {QStringLiteral("Reine"), QString()},                      {QStringLiteral("Sirop"), QStringLiteral("sirop")},
        {QStringLiteral("Traitement"), QString()},                 {QStringLiteral("Varroa"), QStringLiteral("varroa")},
    };
    return filtres;
}

QStringList AjouteRecherche(const QStringList &liste, const QString &texte)
{
    QStringList l = liste;
    // A text already held keeps its place; it is not moved to the top.
    if (texte.isEmpty() || l.contains(texte))
        return l;
    l.prepend(texte);
    while (l.size() > MaxRecherches)
        l.removeLast();
    return l;
}

QString CheminExportHtml()
{
    // The name is appended directly, so the folder must end with its separator.
    return DossierDesPages() + QStringLiteral("Export.html");
}

QString CheminExportTxt()
{
    return DossierDesPages() + QStringLiteral("Export.txt");
}
