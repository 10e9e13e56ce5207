/*
 * Builds the breeding register, a report over several seasons, and the summary that leads into it.
 * Construire writes the heading and the participants, then has lit gather every season's rows into
 * one Annee each, and only then has section write them, because the pages go section by section
 * and year by year within each. Bit k of Rubriques, row list k of an Annee and entry k of the
 * title tables all mean the same section. m_sommaire grows along with the pages, and
 * AncreDeSommaire turns one of its lines back into a target in the page.
 */
#include "uRegistreModele.h"

#include "uLectureSaison.h"
#include "uTableModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uFichiersOutils.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <array>

namespace {

using namespace CouleursRapport;

// The order is fixed by the section numbers: bit k of Rubriques, case k in section and rangs[k]
// all follow it.
constexpr QStringView kRubriques[NbRubriques] = {u"Propriétés de l'exploitation", u"Modifications des ruchers",
                                                 u"Maladies et soins", u"Compléments alimentaires",
                                                 u"Etat actuel des reines", u"Mouvement des hausses"};
// The fifth text starts with "o" because entete prints it at the level of the "o Pour ..." line,
// while the others are set under that line.
constexpr QStringView kContenu[NbRubriques] = {u"- Les propriétés de l'exploitation et le conditionnement du miel.",
                                               u"- Les modifications de structure des ruchers.",
                                               u"- Les interventions liées aux maladies.",
                                               u"- Les apports alimentaires.",
                                               u"o L'état actuel des reines.",
                                               u"- Les mouvements de hausses."};

// The starting composition of a season: it began in January to May.
const QRegularExpression &debutAnnee()
{
    // Matches "du 2-3 au 31-12" through "-3 au ". Months 10 to 12 do not match, since a single
    // digit must stand between the hyphen and the space.
    static const QRegularExpression re(QStringLiteral("-[1-5] au "));
    return re;
}

QString dm(PackedDate d)
{
    return QStringLiteral("µ2") + PackedDateToText(d, 4) + u'µ';
}

// Zero stands for a coordinate not given. Otherwise up to seven significant digits with a decimal
// comma: 2.5 gives "2,5".
QString coordonnee(float v)
{
    return v == 0 ? QStringLiteral("-") : QString::number(double(v), 'g', 7).replace(u'.', u',');
}

// The bits of a packed date above the low nine hold the year less 2000, so 2025 is compared as 25.
// DateDonnee is asked as well, because the year bits alone do not tell that a date was given.
bool dansAnnee(const TVisData &v, int an)
{
    return (v.dw[dwDate] >> 9) == an - 2000 && DateDonnee(v.dw[dwDate]);
}

TCel cel(const QString &t, TColor pc = kMarine, const QString &st = QStringLiteral("c"))
{
    return TCel{t, 0, pc, st};
}

// A participant's text as the lines of its cell: an empty line at the third when inserer (the
// veterinarian and the agent have no second address line), padded to 8 lines.
QString lignesIntervenant(const QString &texte, bool inserer)
{
    // The eight lines face the eight labels that intervenants writes in the first column.
    // "A\nB\nC\nD" with inserer becomes A, B, an empty line, C, D and three empty lines, so C
    // stands beside "Adresse 3". With fewer than two lines the empty one goes at the end; a text
    // of more than eight is not cut.
    QStringList l = QString(texte).remove(u'\r').split(u'\n');
    if (inserer)
        l.insert(std::min<qsizetype>(2, l.size()), QString());
    while (l.size() < 8)
        l << QString();
    return l.join(u'£');
}

// The path under the data folder, as the user knows it.
QString cheminLisible(const QString &chemin)
{
    return chemin.startsWith(DossierDonnees) ? chemin.mid(DossierDonnees.size()) : chemin;
}

// The section "Mouvements": box's movements of year an.
void rangsMouvements(std::vector<TCels> &rangs, const TOBox &box, int an)
{
    // The year is looked for as text in LaDate, while the cell shows Dat. A movement without hives
    // or without an action gives no row.
    const QString annee = QString::number(an);
    for (std::uint16_t m = 0; m < box.Modif.Count(); ++m) {
        const TModif e = box.Modif.vGet(m);
        if (e.Ruche.isEmpty() || e.Act.isEmpty() || !e.LaDate.contains(annee))
            continue;
        rangs.push_back({cel(QStringLiteral("µ2") + e.Dat + u'µ'), cel(box.Nom), cel(scinde(e.Ruche, 32)), cel(e.Act)});
    }
}

// The section of the supers: box's supers movements of year an, kept from 2016 on.
void rangsHausses(std::vector<TCels> &rangs, const TOBox &box, int an)
{
    // Up to 2015 one red row per apiary says that the data are not handled, in place of the
    // movements.
    if (an <= 2015) {
        rangs.push_back({cel(box.Nom, kRouge, QStringLiteral("ic")),
                         cel(QStringLiteral("Données non encore gérées"), kRouge, QStringLiteral("ic"))});
        return;
    }
    // Each of the eight lists belongs to one kind of movement: its index is also the item number
    // in ItemsHausse that names it in the last column. Empty lists give no row.
    const std::array<QString, 8> listes = box.Ruches.ListesMouvHausse(std::uint8_t(an - 2000));
    for (int id = 0; id < int(listes.size()); ++id) {
        const QString &l = listes[std::size_t(id)];
        if (!l.isEmpty())
            rangs.push_back({cel(box.Nom), cel(scinde(l, 60)), cel(ItemsHausse.Item(id).simplified())});
    }
}

// The lines of the season's "ConditMiel.txt" in dossier (a comment starts with "*"); false
// when the file is not there.
bool lignesMiel(std::vector<TCels> &lignes, const QString &dossier)
{
    const QString miel = FindNoCase(dossier + QStringLiteral("ConditMiel.txt"));
    if (!QFileInfo(miel).isFile())
        return false;
    for (const QString &l : ReadTextFile(miel, false).split(QStringLiteral("\r\n"))) {
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(u'*'))
            continue;
        // The first word goes to the narrow column and the rest to the wide one: "12/3 Pots de
        // 500" gives "12/3" and "Pots de 500". The line was trimmed above, so the first word
        // cannot be empty.
        lignes.push_back({cel(QStringLiteral("µ2") + t.section(u' ', 0, 0) + u'µ'), cel(t.section(u' ', 1, -1, QString::SectionSkipEmpty))});
    }
    return true;
}

} // namespace

QString ItemRubrique(int k)
{
    return k >= 0 && k < NbRubriques ? kRubriques[k].toString() : QString();
}

bool IntervenantsComplets()
{
    // Seven line breaks make the beekeeper's eight lines, three make the four lines of the
    // veterinarian and of the agent. The breaks alone are counted, so a line left empty still
    // passes.
    return Reglages.Apicult.count(u'\n') == 7 && Reglages.VetCons.count(u'\n') == 3 && Reglages.AgSan.count(u'\n') == 3;
}

bool DemandeDeclarerIntervenants()
{
    return InfoBox(QStringLiteral("Les intervenants sur les ruchers doivent\rêtre complètement déclarés.\r\rLes déclarer maintenant ?"),
                   ibOuiNon)
        == mrOui;
}

bool AnneeAvecDonnees(int annee)
{
    // The year's folder is enough here; whether it holds any apiary is settled later by lit, which
    // sets Annee::donnees.
    return annee > 2013 && QFileInfo(FindNoCase(WithoutBackslash(CheminRucher(QString(), QString::number(annee))))).isDir();
}

// Undoes the line that entree wrote. For "   12\tMaladies et soins en 2025", a column under 4
// gives "Pge12" and a further one gives the symbol of "Maladies et soins en 2025". A heading,
// which starts with ":", and an empty line lead nowhere.
QString AncreDeSommaire(const QString &ligne, int colonne)
{
    const QString t = ligne.trimmed();
    if (t.isEmpty() || t.startsWith(u':'))
        return {};
    if (colonne < 4) {
        const QString page = t.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        bool ok = false;
        page.toInt(&ok);
        // A summary written without page numbers has a word of the title here, so the left columns
        // then give no target.
        return ok ? QStringLiteral("Pge") + page : QString();
    }
    QString titre = t;
    // Drops the page number. A title that itself began with a digit from 1 to 9 would lose its
    // first word on a line without page.
    if (titre[0] >= u'1' && titre[0] <= u'9')
        titre = titre.section(QRegularExpression(QStringLiteral("\\s+")), 1);
    return Symbolise(titre.trimmed());
}

// ---- the register ----------------------------------------------------------------------------

struct TRegistre::Annee {
    // What lit gathers for one season and section writes. donnees stays false for a season that
    // was not read or has no apiary folder, and section then writes the note on missing years
    // instead of a table.
    int an = 0;
    bool donnees = false;
    std::array<std::vector<TCels>, NbRubriques> rangs;
    QStringList illisibles; // lines telling of the files that could not be read
    bool miel = false;      // "ConditMiel.txt" is there
    std::vector<TCels> lignesMiel;
};

TRegistre::TRegistre(std::uint8_t mode)
    : Mode(mode)
    , lastYear(CurrentYear())
{
    // Five seasons counting the current one: 2025 gives 2021 to 2025.
    FirstYear = lastYear - 4;
}

// The same title names the tab, the target and the summary line, which lets AncreDeSommaire find
// the place again from the line alone. The caller must be able to take the line back with
// removeLast, so nothing else may be added to m_sommaire before its tables are closed.
void TRegistre::entree(TslHtml &w, const QString &titre)
{
    w.TitreTab = titre;
    w.PlaceTarget(titre);
    m_sommaire << QStringLiteral("   ") + (w.Pages ? QString::number(w.nPage) + u'\t' : QString()) + titre;
}

void TRegistre::entete(TslHtml &w)
{
    w.AdLine(PackedDateToText(TodayPacked(), 1), kVert, 0, QStringLiteral("i"));
    w.AdTitre(Reglages.ExploitNam, 1, 2, 0);
    // Any other mode has only the date and the name of the holding here, and Construire adds the
    // participants alone.
    if (Mode != 0)
        return;
    w.BeginTable(QStringLiteral("Rapport d'élevage"), QStringLiteral("d"), QStringLiteral("eeeee"), u'0');
    w.SetCel(QStringLiteral("Rapport d'élevage £apicole"), kBleu, kBlanc, QStringLiteral("gc+4"));
    w.adRow();
    w.EndTable();
    w.Nl(1);
    w.AdStr(QStringLiteral("Années "), kMarine, 0, QString());
    int j = 0;
    for (int y = FirstYear; y <= lastYear; ++y) {
        if (y > FirstYear)
            w.AdStr(QStringLiteral(", "), kMarine, 0, QString());
        const bool donnees = AnneeAvecDonnees(y);
        // j counts the years with data, shown in green; it decides the plural further down.
        j += donnees;
        w.AdStr(QString::number(y), donnees ? kVert : kRouge, 0, QString());
    }
    w.Nl(2);
    w.AdLine(QStringLiteral("Le registre d'élevage est obligatoire conformément à l'arrêté du 5 juin 2000."), kMarine, 0,
             QStringLiteral("li-1"));
    w.AdLine(QStringLiteral("Il est à conserver 5 ans avec le récépissé de la déclaration annuelle et les ordonnances."),
             kMarine, 0, QStringLiteral("li-1"));
    w.Nl(1);
    if (Rubriques & ToutesRubriques)
        w.AdLine(QStringLiteral("Ce rapport d'élevage contient,"), kMarine, 0, QString());
    // 0x2F is bits 0, 1, 2, 3 and 5: the sections written year by year. The queens, bit 4, are
    // left out because they are shown for the current season only.
    if (Rubriques & 0x2F) {
        const QString s = j > 1 ? QStringLiteral("s") : QString();
        // With j = 3 the line reads "o Pour les 3 dernières années :", with 0 or 1 "o Pour la
        // dernière année :".
        w.AdLine(QStringLiteral("o Pour ") + (j > 1 ? QStringLiteral("les ") + QString::number(j) : QStringLiteral("la"))
                     + QStringLiteral(" dernière") + s + QStringLiteral(" année") + s + QStringLiteral(" :"),
                 kMarine, 0, QString(), 5);
    }
    // Section 4 comes last, since it does not belong under the "Pour ..." line that the others
    // detail.
    for (int k : {0, 1, 2, 3, 5, 4})
        if (Rubriques & (1u << k))
            w.AdLine(kContenu[k].toString(), kMarine, 0, QString(), k == 4 ? 5 : 10);
    w.Nl(2);
}

// True means that the report goes on, also when the user declines to declare the participants: it
// then has no participants' table. False means that the user wants to declare them now, and
// Construire stops there.
bool TRegistre::intervenants(TslHtml &w)
{
    if (!Reglages.Apicult.contains(u'\n'))
        return InfoBox(QStringLiteral("Les intervenants n'ont pas été déclarés.\r\rLes déclarer maintenant ?"), ibOuiNon) != mrOui;
    const QString titre = QStringLiteral("Intervenants sur l'exploitation");
    // Given to EndTable so that the summary line added by entree can be taken back.
    auto retire = [this] { m_sommaire.removeLast(); };
    entree(w, titre);
    w.BeginTable(titre, QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
    w.SetCel(titre, kVert, 0, QStringLiteral("gc+1"));
    w.adRow();
    w.EndTable(retire);
    w.BeginTable(QStringLiteral("Intervenants"), LargeursColonnes({16, 28, 28, 28}), QStringLiteral("FDF0BB"), u'1');
    w.FixRow(QStringLiteral("Nature des données²Apiculteur²Vétérinaire conseil²Agent sanitaire"), kVert, 0,
             QStringLiteral("gic"));
    w.SetCel(QStringLiteral("Nom, prénom£Adresse 1 £Adresse 2 £Adresse 3 £Téléphone £Courriel £DSV £SIRET/NUMAGRIT"),
             kQuasiNoir, 0, QStringLiteral("r"));
    w.SetCel(lignesIntervenant(Reglages.Apicult, false), kMarine, 0, QStringLiteral("l"));
    w.SetCel(lignesIntervenant(Reglages.VetCons, true), kMarine, 0, QStringLiteral("l"));
    w.SetCel(lignesIntervenant(Reglages.AgSan, true), kMarine, 0, QStringLiteral("l"));
    w.adRow();
    w.EndTable(retire);
    return true;
}

// Every ticked section's rows of one season, each apiary read once and freed before the next.
void TRegistre::lit(Annee &a)
{
    TraceStep("27104");
    // The register writes no visit's text.
    TLecteurSaison saison(QString::number(a.an), TLectureVisites::SansTextes);
    const QStringList ruchers = saison.Ruchers();
    a.donnees = !ruchers.isEmpty();
    auto coche = [this](int k) { return (Rubriques & (1u << k)) != 0; };
    // One stack serves all the apiaries and is cleared before each, so that feedings of two
    // apiaries never share a row.
    TNourStack nour(ItemsNourSuc.Items());
    // A season writes the same few days and treatments again and again: each text made once.
    QHash<PackedDate, QString> jours;
    // The reference points into the hash and may not survive the next insertion; the callers copy
    // the text at once into a cell or a longer string.
    auto jour = [&jours](PackedDate d) -> const QString & {
        auto it = jours.constFind(d);
        if (it == jours.cend())
            it = jours.insert(d, dm(d));
        return *it;
    };
    QHash<std::uint32_t, QString> traitements;
    auto traitement = [&traitements](std::uint8_t medic, std::uint16_t dose) -> const QString & {
        // Treatment in the high bits, dose in the low sixteen: medic 3 with dose 250 gives 3 *
        // 65536 + 250 = 196858, so two different pairs cannot share a key.
        const std::uint32_t cle = std::uint32_t(medic) << 16 | dose;
        auto it = traitements.constFind(cle);
        if (it == traitements.cend()) {
            const QString nom = medic == 255 ? QString() : ItemsMedic.Item(medic & 0x7F).trimmed();
            // With a dose, the number goes before the whole name. Without one, the first word of
            // the name is dropped; 255 has no name, so with no dose the text is empty.
            it = traitements.insert(cle, dose != 0 ? QString(DecimToStr(dose) + u' ' + nom).trimmed()
                                                   : nom.section(u' ', 1).trimmed());
        }
        return *it;
    };
    // The composition that began the season, when the first section wants it.
    auto debutSaison = [&saison, &coche](const QString &rucher) {
        // With the first section not ticked the answer is empty, which also keeps the starting
        // files out of the prefetched lots.
        if (coche(0))
            for (const QString &p : saison.Compositions(rucher, TChoixCompositions::Listees))
                if (QFileInfo(p).fileName().contains(debutAnnee()))
                    return p;
        return QString();
    };
    int numero = 0;
    for (int i = 0; i < ruchers.size(); ++i) {
        // These apiaries' files and the next ones' read on the threads while the ones before are
        // worked on.
        if (i % TLecteurSaison::ParLot() == 0) {
            // Each step asks for two lots ahead. With ParLot at 8 and 20 apiaries, i = 0 asks for
            // 0 to 15 and i = 8 for 8 to 19, of which Precharge starts only 16 to 19, the others
            // being asked for already.
            QStringList lot;
            for (int k = i; k < std::min<int>(i + 2 * TLecteurSaison::ParLot(), int(ruchers.size())); ++k) {
                lot << saison.Compositions(ruchers[k], TChoixCompositions::Courante);
                if (const QString d = debutSaison(ruchers[k]); !d.isEmpty())
                    lot << d;
            }
            saison.Precharge(lot);
        }
        const QStringList actuelle = saison.Compositions(ruchers[i], TChoixCompositions::Courante);
        // A folder without a current composition gives no row and no message.
        if (actuelle.isEmpty())
            continue;
        const QString &chemin = actuelle[0];
        const TComposition &c = saison.Lit(chemin);
        if (!c.Lue()) {
            QString quoi = TexteLecture(c.lecture);
            // TexteLecture is empty only for a file that was read, so there is a first letter
            // here.
            quoi[0] = quoi[0].toUpper();
            a.illisibles << quoi + QStringLiteral(", non lu : ") + cheminLisible(chemin);
            saison.Libere(chemin);
            continue;
        }
        const TOBox &box = *c.box;
        if (coche(0)) {
            const int actuelles = box.Ruches.Count();
            // The count at the start of the year falls back on the present one when there is no
            // starting composition, or when it cannot be read or holds no hive. A start at 12 and
            // 15 hives now give 12 and 15; without the starting file, 15 and 15.
            int debut = actuelles;
            if (const QString p = debutSaison(ruchers[i]); !p.isEmpty()) {
                int n = actuelles;
                // When the starting composition is also the current one, it must not go through
                // Libere: box still refers to it until the end of the loop.
                if (p != chemin) {
                    const TComposition &d = saison.Lit(p);
                    n = d.Lue() ? d.box->Ruches.Count() : 0;
                    saison.Libere(p);
                }
                if (n > 0)
                    debut = n;
            }
            // numero counts the apiaries read, so a file skipped above leaves no gap in the
            // numbering.
            a.rangs[0].push_back({cel(QString::number(++numero)), cel(box.Nom), cel(QString::number(debut)),
                                  cel(QString::number(actuelles)), cel(coordonnee(box.Lat)), cel(coordonnee(box.Long))});
        }
        if (coche(1))
            rangsMouvements(a.rangs[1], box, a.an);
        if (coche(2) || coche(3)) {
            // Both sections share one walk through the visits; diseases give their rows at once,
            // while feedings are gathered in nour and become rows after the last hive.
            nour._Clear();
            for (const TFigure *f : box.Ruches.Items) {
                for (const TVisData &v : f->Visits.Items) {
                    if (!dansAnnee(v, a.an))
                        continue;
                    const std::uint8_t maladie = v.db[dbMaladie];
                    // Codes from 128 up give no disease row.
                    if (coche(2) && maladie < 128) {
                        TCel ruche = CelRuche(*f, QStringLiteral("c"));
                        a.rangs[2].push_back({cel(jour(v.dw[dwDate]), kBleu), cel(box.Nom), ruche,
                                              cel(ItemsMaladie.Item(maladie), kRouge),
                                              cel(traitement(v.db[dbMedic], v.dw[dwDoseTrait]))});
                    }
                    // The text passed in joins the date and the apiary with FinJeton, the mark at
                    // which the finished lines are split into cells below.
                    if (coche(3) && v.db[dbNourSuc] != 255)
                        nour.AddOrComplete(v.dw[dwDate], std::uint8_t(i), v.dw[dwNourQuant], v.db[dbNourSuc],
                                           jour(v.dw[dwDate]) + FinJeton + box.Nom, f->NomR);
                }
            }
            for (const QString &l : nour.Lines) {
                TCels r;
                for (const QString &t : l.split(FinJeton))
                    r.push_back(cel(t));
                a.rangs[3].push_back(std::move(r));
            }
        }
        // box shows the queens as they are now, so they are taken from the current season's file
        // alone.
        if (coche(4) && a.an == lastYear)
            for (TCels &r : RangsReines(box, RuchesDecroissantes, true))
                a.rangs[4].push_back(std::move(r));
        if (coche(5))
            rangsHausses(a.rangs[5], box, a.an);
        // c, box and every reference into them end here; the rows hold their own texts.
        saison.Libere(chemin);
    }
    if (coche(0))
        a.miel = lignesMiel(a.lignesMiel, saison.Dossier());
    // Added up over the seasons, each having its own reader; Construire starts from zero.
    m_lectures += saison.Lectures();
}

// Writes section k for one season. premiere is true for the first season of the range and brings
// the section's heading, even if that season has no data. notee is shared by all the calls for one
// section.
void TRegistre::section(TslHtml &w, int k, Annee &a, bool premiere, bool &notee, const QString &manquantes)
{
    const QString an = QString::number(a.an);
    if (premiere) {
        w.Nl(1);
        m_sommaire << QString();
        w.AdLine(ItemRubrique(k) + u':', kBleu, 0, QStringLiteral("+2"));
    }
    if (k == 4) {
        if (premiere)
            w.Nl(1);
        // The heading came with the first season, but the table waits for the last one, the only
        // season for which lit fills these rows.
        if (a.an != lastYear)
            return;
    } else {
        // If 2021 and 2022 have no data, the call for 2021 writes "2021, 2022" and the call for
        // 2022 writes nothing.
        if (!a.donnees) {
            // One note names every year without data, where the first of them would be.
            if (!notee)
                w.AdStr(QStringLiteral("Aucune donnée pour ") + manquantes, kRouge, 0, QStringLiteral("i-1"));
            notee = true;
            return;
        }
        w.Nl(1);
    }
    const QString gi = QStringLiteral("gi");
    QString titre, nom, largeurs, entete;
    // In each case the widths and the headings parted by "²" must agree in number and order with
    // the cells that lit puts in a row.
    switch (k) {
    case 0:
        titre = QStringLiteral("Caractéristiques de l'exploitation en ") + an;
        nom = QStringLiteral("Exploitation en ") + an;
        // The hive counts' headings ("Ruches le 31/12") and "Longitude" need their room: narrower,
        // they broke letter by letter.
        largeurs = LargeursColonnes({5, 51, 10, 10, 12, 12});
        // For the season under way the second count is dated today, since its year has not ended.
        entete = QStringLiteral("N²Rucher²Ruches£le 1/1²Ruches£le ")
            + (a.an == int(CurrentYear()) ? PackedDateToText(TodayPacked(), 4) : QStringLiteral("31/12"))
            + QStringLiteral("²Latitude²Longitude");
        break;
    case 1:
        titre = QStringLiteral("Modifications intervenues en ") + an;
        nom = QStringLiteral("Modifications en ") + an;
        largeurs = LargeursColonnes({6, 32, 47, 15});
        entete = QStringLiteral("Date²Rucher²Ruches²Action effectuée");
        break;
    case 2:
        titre = nom = QStringLiteral("Maladies et soins en ") + an;
        largeurs = LargeursColonnes({6, 24, 8, 20, 42});
        entete = QStringLiteral("Date²Rucher²Ruche²Maladie²Traitement");
        break;
    case 3:
        titre = nom = QStringLiteral("Nourissement en ") + an;
        largeurs = LargeursColonnes({6, 24, 56, 14});
        entete = QStringLiteral("Date²Rucher²Ruches²Aliment");
        break;
    case 4:
        titre = nom = QStringLiteral("Etat actuel des reines");
        largeurs = LargeursColonnes({24, 8, 13, 13, 13, 13, 13, 5});
        entete = QStringLiteral("Rucher²Ruche²Ecotype²Née le²Marquée le²Numéro£(Origine)²Age²Coul£marq");
        break;
    default:
        titre = nom = QStringLiteral("Mouvement des hausses en ") + an;
        largeurs = LargeursColonnes({24, 66, 10});
        entete = QStringLiteral("Rucher²Ruches (dates)²Nb Action");
        break;
    }
    auto retire = [this] { m_sommaire.removeLast(); };
    entree(w, titre);
    // The queens' title is the same as the section's heading just written, so no title table
    // repeats it.
    if (k == 4) {
        w.sLen = w.Longueur();
    } else {
        w.BeginTable(titre, QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
        w.SetCel(titre, kVert, 0, QStringLiteral("g+1"));
        w.adRow();
        w.EndTable(retire);
    }
    w.BeginTable(nom, largeurs, QStringLiteral("FDF0BB"), u'1');
    w.FixRow(entete, kVert, 0, gi);
    EcritRangs(w, a.rangs[size_t(k)]);
    // Written once: their memory serves the rest of the page.
    std::vector<TCels>().swap(a.rangs[size_t(k)]);
    w.EndTable(retire);
    // Repeated under each section's table, since a file that could not be read is missing from
    // every one of them.
    for (const QString &l : a.illisibles)
        w.AdLine(l, kRouge, 0, QStringLiteral("ic"));
    // The honey record goes with the holding's properties. Its tables made no summary entry, so
    // they are closed without retire.
    if (k == 0 && a.miel) {
        w.Nl(1);
        const QString t = QStringLiteral("Production et conditionnement du miel en ") + an;
        w.BeginTable(t, QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
        w.SetCel(t, kVert, 0, QStringLiteral("ic+1"));
        w.adRow();
        w.EndTable();
        w.BeginTable(QStringLiteral("Miel"), LargeursColonnes({10, 90}), QStringLiteral("FDF0BB"), u'1');
        EcritRangs(w, a.lignesMiel);
        // Every line of the record is data, the first one too.
        w.RowFound = w.RowFound || !a.lignesMiel.empty();
        w.EndTable();
    }
}

// The order matters: the participants come before any season is read, so that a user who leaves to
// declare them does not wait for the files. The summary and the reading count start afresh, which
// allows several builds with one object.
TFinRegistre TRegistre::Construire(TslHtml &w)
{
    TraceStep("27103");
    m_sommaire = {QStringLiteral(":Sommaire du rapport"), QString()};
    m_lectures = 0;
    w.Entete();
    entete(w);
    if (!intervenants(w))
        return TFinRegistre::Declarer;
    if (Mode == 0) {
        w.Nl(2);
        w.NewPage(0);
        // Without an Avance function the build runs to its end; with one, a false answer stops it
        // between two seasons or two sections, and the page is left unfinished.
        const auto avance = [this, &w] { return !Avance || Avance(w); };
        if (!avance())
            return TFinRegistre::Interrompu;
        std::vector<Annee> annees;
        for (int y = FirstYear; y <= lastYear; ++y) {
            Annee a;
            a.an = y;
            // With no section ticked no file is read, yet the season still gets its entry, with
            // donnees false.
            if ((Rubriques & ToutesRubriques) && AnneeAvecDonnees(y)) {
                lit(a);
                if (!avance())
                    return TFinRegistre::Interrompu;
            }
            annees.push_back(std::move(a));
        }
        // Known only once every season has been read, while the note has to stand at the first
        // missing year: this is why reading and writing are two separate loops.
        QStringList sansDonnees;
        for (const Annee &a : annees)
            if (!a.donnees)
                sansDonnees << QString::number(a.an);
        const QString manquantes = sansDonnees.join(QStringLiteral(", "));
        for (int k = 0; k < NbRubriques; ++k) {
            if (Rubriques & (1u << k)) {
                bool notee = false;
                for (size_t i = 0; i < annees.size(); ++i) {
                    section(w, k, annees[i], i == 0, notee, manquantes);
                    if (!avance())
                        return TFinRegistre::Interrompu;
                }
            }
            // Page breaks between sections come only with the full register, and none follows the
            // last section.
            if (k < 5 && (Rubriques & ToutesRubriques) == ToutesRubriques)
                w.NewPage(25);
        }
    }
    w.SetPagesNum();
    return TFinRegistre::Construit;
}
