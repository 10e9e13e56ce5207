// Reads the data folder a scripted season left, with the program's own readers, and says what
// it finds: one line per check, exit code 0 when every check held.
//   verif_saison <data folder> <year> <étape>
//   verif_saison --cree <data folder> <year>: writes two apiaries of 100 hives there.
//   verif_saison --cree-graphes <data folder> <year>: writes the apiary "Demo" of the chart
//   pictures: three hives weighed every fortnight, with supers, feeding and varroa counts.
//   verif_saison --cree-evaluation <data folder> <year>: the same "Demo", its visits also with
//   remarks, behaviour, dead bees and population for the evaluation's guide.
// étape "final" checks the whole season.
//   verif_saison --saison2 <data folder> <year> <yyyy-MM-dd>: the second season's facts
//   (saison2.py), the date the day the run began.
//   verif_saison --cree-tilleuls <data folder> <year>: the second season's other apiary, "Les
//   Tilleuls", whose hives R1 and R2 share their names with two of "Les Chenes".
#include "uApiBox.h"
#include "uApiFichier.h"
#include "uFichierIni.h"
#include "uFichiersOutils.h"
#include "uVisiStack.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdio>

namespace {

int g_echecs = 0;

void verifie(bool ok, const QString &quoi)
{
    std::printf("%s %s\n", ok ? "OK   " : "ÉCHEC", quoi.toUtf8().constData());
    if (!ok)
        ++g_echecs;
}

QStringList noms(const TOBox &box)
{
    QStringList out;
    for (const TFigure *f : box.Ruches.Items)
        out << f->NomR;
    out.sort();
    return out;
}

TFichierIni litIni(const QString &donnees)
{
    QFile f(donnees + QStringLiteral("Melvado.ini"));
    return TFichierIni::depuisOctets(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}

// The settings file's value of cle in section is attendu.
void verifieIni(const TFichierIni &ini, QStringView section, QStringView cle, const QString &attendu)
{
    const QString lu = ini.valeur(section, cle).value_or(QString());
    verifie(lu == attendu, QStringLiteral("Melvado.ini : ") + cle.toString() + QStringLiteral(" = ") + lu);
}

const TFigure *ruche(const TOBox &box, const QString &nom)
{
    for (const TFigure *f : box.Ruches.Items)
        if (f->NomR == nom)
            return f;
    return nullptr;
}

// Writes box as the current file of apiary nom in the season annee.
int ecritRucher(TOBox &box, const QString &donnees, const QString &annee, const QString &nom)
{
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("Ruchers/") + annee + u'/' + nom + u'/';
    QDir().mkpath(dossier);
    return EcritFichierDonnees(dossier + QStringLiteral("Actuel"), ms) ? 0 : 1;
}

} // namespace

// Two apiaries of 100 hives with 40 visits each, for the memory figure of the season script.
int creeRuchers(const QString &donnees, const QString &annee)
{
    for (const QString &nom : {QStringLiteral("Bas"), QStringLiteral("Haut")}) {
        TOBox box;
        box.Nom = nom;
        for (int i = 0; i < 100; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("%1%2").arg(QChar(u'A' + i / 50)).arg(i % 50 + 1);
            f->cTyp = 'R';
            f->SetDessin('R');
            f->Left = 20 + (i % 10) * 95;
            f->Top = 20 + (i / 10) * 100;
            QDate d(annee.toInt(), 3, 4);
            for (int k = 0; k < 40; ++k, d = d.addDays(7)) {
                TVisData v;
                v.dw[0] = std::uint16_t((d.year() - 2000) * 512 + d.month() * 32 + d.day());
                v.SetTexte(QStringLiteral("~Colonie calme, visite %1").arg(k));
                f->Visits.Items.push_back(v);
            }
            box.Ruches.PlaceEnOrdre(f);
        }
        if (ecritRucher(box, donnees, annee, nom) != 0)
            return 1;
    }
    return 0;
}

// Weighings of a season: the spring flow, supers on and off, an autumn feeding; mite counts
// rising to a treatment in August.
int creeGraphes(const QString &donnees, const QString &annee, bool notes)
{
    const char *remarques[3] = {"Abeilles très calmes, ruche propre", "Abeilles agressives, piqures à l'ouverture",
                                "Cadres mal nettoyés²couvain sale"};
    TOBox box;
    box.Nom = QStringLiteral("Demo");
    const int an = annee.toInt();
    const std::uint32_t couleurs[3] = {0x0000FF, 0x00C000, 0xFF8000};
    for (int i = 0; i < 3; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R%1").arg(i + 1);
        f->cTyp = 'R';
        f->SetDessin('R');
        f->ColRuche = couleurs[i];
        f->Left = 60 + i * 160;
        f->Top = 80;
        QDate d(an, 3, 1 + 3 * i);
        for (int k = 0; k < 18; ++k, d = d.addDays(14)) {
            TVisData v;
            v.dw[0] = std::uint16_t((d.year() - 2000) * 512 + d.month() * 32 + d.day());
            const int kg = 22 + i * 3 + (k < 9 ? k * 3 : 27 - (k - 9) * 2);
            v.dw[6] = std::uint16_t(kg | ((k * 7 % 10) << 8));
            if (k == 4 || k == 11)
                v.db[16] = std::uint8_t(k == 4 ? 0 : 3); // supers on in May, off in July
            if (k == 14)
                v.db[12] = 1; // feeding
            v.db[28] = std::uint8_t(0x80 | 7);
            v.dw[3] = std::uint16_t(k < 12 ? (k + 1) * (k + 1) * (i + 1) : 20 + k);
            if (k == 12) {
                v.db[14] = 5; // treatment
                v.db[13] = std::uint8_t(i == 0 ? 1 : 2);
            }
            if (notes) {
                if (k == 3 || k == 9)
                    v.db[26] = std::uint8_t((i + k) % 5); // behaviour
                if (k == 6)
                    v.db[25] = std::uint8_t(2 + i); // population
                if (k == 8 && i == 2)
                    v.db[27] = 3; // dead bees
                if (k == 2 + i) {
                    TVisite vis;
                    vis.VisData = v;
                    vis.Rem = QString::fromUtf8(remarques[i]);
                    QString t;
                    vis.JoinTexte(t);
                    v.SetTexte(t);
                }
            }
            f->Visits.Items.push_back(v);
        }
        box.Ruches.PlaceEnOrdre(f);
    }
    return ecritRucher(box, donnees, annee, box.Nom);
}

// The second season: the apiary "Les Chenes" as saison2.py leaves it. Dates are given as the
// offsets of the run's days: today, the day before, two days before.
namespace {

std::uint16_t jourPacke(const QDate &d) { return std::uint16_t((d.year() - 2000) * 512 + d.month() * 32 + d.day()); }

const TVisData *visiteDu(const TFigure *f, const QDate &d)
{
    if (f)
        for (const TVisData &v : f->Visits.Items)
            if (v.dw[0] == jourPacke(d))
                return &v;
    return nullptr;
}

QString octets(const TFigure *f)
{
    QStringList l;
    if (f)
        for (std::uint8_t b : f->PropRuche)
            l << QString::number(b);
    return l.join(u',');
}

} // namespace

// Property byte 0 of each hive of "Les Tilleuls" as written: its model.
constexpr std::uint8_t ModeleTilleuls[2] = {3, 5};

int creeTilleuls(const QString &donnees, const QString &annee)
{
    TOBox box;
    box.Nom = QStringLiteral("Les Tilleuls");
    for (int i = 0; i < 2; ++i) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R%1").arg(i + 1);
        f->cTyp = 'R';
        f->SetDessin('R');
        f->Left = 60 + i * 160;
        f->Top = 80;
        f->PropRuche[0] = ModeleTilleuls[i];
        box.Ruches.PlaceEnOrdre(f);
    }
    return ecritRucher(box, donnees, annee, box.Nom);
}

// The edits made on "Les Tilleuls" after a tab switch: its R1's queen numbered 34, its R2 a
// "Langstroth" (model 17); its R1's properties and R2's queen as written.
void verifieTilleuls(const QString &donnees, const QString &annee)
{
    const QString actuel = donnees + QStringLiteral("Ruchers/") + annee + QStringLiteral("/Les Tilleuls/Actuel");
    TOBox box;
    const bool lu = box.ChargeDiscret(actuel) == TLecture::Reussie;
    verifie(lu, QStringLiteral("le second rucher se relit : ") + actuel);
    if (!lu)
        return;
    verifie(noms(box) == QStringList({QStringLiteral("R1"), QStringLiteral("R2")}),
            QStringLiteral("ruches des Tilleuls : ") + noms(box).join(u' '));
    const TFigure *r1 = ruche(box, QStringLiteral("R1"));
    const TFigure *r2 = ruche(box, QStringLiteral("R2"));
    verifie(r1 && r1->Reine[2] == 34,
            QStringLiteral("reine de R1 des Tilleuls numéro 34 (") + (r1 ? QString::number(r1->Reine[2]) : QString()) + u')');
    verifie(r2 && r2->PropRuche[0] == 17, QStringLiteral("R2 des Tilleuls en Langstroth : ") + octets(r2));
    verifie(r1 && r1->PropRuche[0] == ModeleTilleuls[0], QStringLiteral("propriétés de R1 des Tilleuls inchangées : ") + octets(r1));
    verifie(r2 && r2->Reine[2] == 0, QStringLiteral("reine de R2 des Tilleuls sans numéro"));
}

int verifieSaison2(const QString &donnees, const QString &annee, const QDate &aujourdhui)
{
    const QString actuel = donnees + QStringLiteral("Ruchers/") + annee + QStringLiteral("/Les Chenes/Actuel");
    TOBox box;
    const bool lu = box.ChargeDiscret(actuel) == TLecture::Reussie;
    verifie(lu, QStringLiteral("le rucher se relit : ") + actuel);
    if (lu) {
        verifie(noms(box) == QStringList({QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),
                                          QStringLiteral("R4"), QStringLiteral("R50")}),
                QStringLiteral("ruches du plan : ") + noms(box).join(u' '));
        const TFigure *r1 = ruche(box, QStringLiteral("R1"));
        const TFigure *r2 = ruche(box, QStringLiteral("R2"));
        const TFigure *r3 = ruche(box, QStringLiteral("R3"));
        const TFigure *r4 = ruche(box, QStringLiteral("R4"));

        // The queen: Buckfast, born and marked on 1 January of last year, number 12.
        const std::uint16_t nee = jourPacke(QDate(aujourdhui.year() - 1, 1, 1));
        verifie(r1 && r1->Reine[4] == 1 && r1->RaceReine == u"Buckfast",
                QStringLiteral("reine de R1 : Buckfast (") + (r1 ? r1->RaceReine : QString()) + u')');
        verifie(r1 && r1->Reine[0] == nee && r1->Reine[1] == nee,
                QStringLiteral("reine de R1 née et marquée le 1er janvier de l'an dernier (mots 0 et 1 = ")
                    + (r1 ? QStringLiteral("%1 %2").arg(r1->Reine[0]).arg(r1->Reine[1]) : QString()) + u')');
        // Its namesake's queen numbered in "Les Tilleuls" leaves it as it was.
        verifie(r1 && r1->Reine[2] == 12,
                QStringLiteral("reine de R1 numéro 12 (") + (r1 ? QString::number(r1->Reine[2]) : QString()) + u')');

        // The properties: R2 a "Dadant corps" (model 8) of 10 frames on a scale (byte 10 inverted:
        // only bit 5 cleared); its particularities and frames per body extended to R3 and R4.
        verifie(r2 && r2->PropRuche[0] == 8 && r2->PropRuche[2] == 10 && r2->PropRuche[10] == 0xDF,
                QStringLiteral("propriétés de R2 : ") + octets(r2));
        for (const TFigure *f : {r3, r4})
            verifie(f && f->PropRuche[2] == 10 && f->PropRuche[10] == 0xDF,
                    QStringLiteral("propriétés étendues à ") + (f ? f->NomR : QStringLiteral("?")) + QStringLiteral(" : ")
                        + octets(f));

        // Today's weighing (Decim: whole part in the low byte, tenths in the high one) and R2's
        // varroa count over 7 days.
        const struct {
            const TFigure *f;
            std::uint16_t poids;
        } pesees[] = {{r1, 31 | 5 << 8}, {r2, 28}, {r3, 30}, {r4, 26 | 5 << 8}};
        for (const auto &p : pesees) {
            const TVisData *v = visiteDu(p.f, aujourdhui);
            verifie(v && v->dw[6] == p.poids, QStringLiteral("pesée du jour de ") + (p.f ? p.f->NomR : QStringLiteral("?"))
                                                   + QStringLiteral(" : ") + (v ? QString::number(v->dw[6]) : QStringLiteral("aucune")));
        }
        const TVisData *varroas = visiteDu(r2, aujourdhui);
        verifie(varroas && (varroas->dw[3] & 0x7FFF) == 14 && varroas->db[28] == (0x80 | 7),
                QStringLiteral("R2 : 14 varroas en 7 jours"));

        // R1: a super put on two days ago, taken off the day before with 12,5 kg of acacia.
        const TVisData *pose = visiteDu(r1, aujourdhui.addDays(-2));
        verifie(pose && pose->db[16] == 0, QStringLiteral("R1 : hausse posée il y a deux jours"));
        const TVisData *recolte = visiteDu(r1, aujourdhui.addDays(-1));
        verifie(recolte && recolte->dw[8] == (12 | 5 << 8) && recolte->db[11] == 4 && recolte->db[16] == 1,
                QStringLiteral("R1 : 12,5 kg d'acacia récoltés et une hausse retirée hier (miel ")
                    + (recolte ? QStringLiteral("%1, sorte %2, hausses %3").arg(recolte->dw[8]).arg(recolte->db[11]).arg(recolte->db[16])
                               : QStringLiteral("aucune visite"))
                    + u')');
        verifie(r1 && r1->getP4(3, 0) == 0, QStringLiteral("R1 n'a plus de hausse"));

        // The evaluation byte (property byte 6: production + 8 x gentleness + 64 x cleanliness):
        // R1 at the top of each scale, R2 lower.
        verifie(r1 && r1->PropRuche[6] == 4 + 8 * 4 + 64 * 3,
                QStringLiteral("évaluation de R1 : ") + (r1 ? QString::number(r1->PropRuche[6]) : QString()));
        verifie(r2 && r2->PropRuche[6] == 1 + 8 * 2 + 64 * 2,
                QStringLiteral("évaluation de R2 : ") + (r2 ? QString::number(r2->PropRuche[6]) : QString()));

        // R3: the visit of the day before, from the pasted message.
        const TVisData *importee = visiteDu(r3, aujourdhui.addDays(-1));
        TVisite visite;
        if (importee)
            visite.SplitTexte(importee->Texte());
        verifie(importee && visite.GetRem() == u"essaim calme, 6 cadres",
                QStringLiteral("R3 : visite importée d'hier (") + visite.GetRem() + u')');
    }
    // Unloaded and saved: nothing is left on the truck.
    const QStringList camion = QDir(donnees + QStringLiteral("Camion")).entryList(QDir::Files);
    verifie(camion.isEmpty(), QStringLiteral("le camion est vide : ") + camion.join(u' '));
    QFile memo(donnees + QStringLiteral("Ruchers/") + annee + QStringLiteral("/Les Chenes/Memo.txt"));
    const QString texteMemo = memo.open(QIODevice::ReadOnly) ? QString::fromLatin1(memo.readAll()).trimmed() : QString();
    verifie(texteMemo == u"Acacia 12,5 kg sur R1, miellerie le 20", QStringLiteral("memo du rucher : ") + texteMemo);
    const TFichierIni ini = litIni(donnees);
    // Both apiaries open at the exit, in the order of their tabs.
    verifieIni(ini, u"Donnees", u"DernierRucher", QStringLiteral("Les Chenes£Les Tilleuls"));
    // Two supers named by the stacks window at the bottom of the first stack.
    verifieIni(ini, u"Donnees", u"Haus0", QStringLiteral("H9.1.1,H9.1.2"));
    verifieTilleuls(donnees, annee);
    return g_echecs == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--cree")
        return creeRuchers(args[2] + u'/', args[3]);
    // --saison2 <data folder> <year> <today as yyyy-MM-dd>
    if (args.size() == 5 && args[1] == u"--saison2")
        return verifieSaison2(args[2] + u'/', args[3], QDate::fromString(args[4], Qt::ISODate));
    if (args.size() == 4 && args[1] == u"--cree-tilleuls")
        return creeTilleuls(args[2] + u'/', args[3]);
    if (args.size() == 4 && args[1] == u"--cree-graphes")
        return creeGraphes(args[2] + u'/', args[3], false);
    if (args.size() == 4 && args[1] == u"--cree-evaluation")
        return creeGraphes(args[2] + u'/', args[3], true);
    if (args.size() < 4) {
        std::fprintf(stderr, "verif_saison <dossier de données> <année> <étape>\n");
        return 2;
    }
    const QString donnees = args[1] + u'/';
    const QString annee = args[2];
    const bool final = args[3] == u"final";

    const QString actuel = donnees + QStringLiteral("Ruchers/") + annee + QStringLiteral("/Le Pre/Actuel");
    verifie(QFileInfo::exists(actuel), QStringLiteral("le rucher est écrit : ") + actuel);
    TOBox box;
    const bool lu = box.ChargeDiscret(actuel) == TLecture::Reussie;
    verifie(lu, QStringLiteral("le rucher se relit"));
    if (lu) {
        verifie(box.Nom == u"Le Pre", QStringLiteral("nom du rucher : ") + box.Nom);
        const QStringList attendues{QStringLiteral("N1"), QStringLiteral("R1"), QStringLiteral("R2")};
        verifie(noms(box) == attendues, QStringLiteral("ruches du plan : ") + noms(box).join(u' '));
        const TFigure *n1 = ruche(box, QStringLiteral("N1"));
        verifie(n1 && n1->cTyp == 'N', QStringLiteral("N1 est un nucleus"));
        TFigure *r1 = const_cast<TFigure *>(ruche(box, QStringLiteral("R1")));
        if (final && r1) {
            // The visit of today, from the record's layout: date word, bodies and brood bytes,
            // mites word, and the remark after the token pool.
            // Today, or yesterday when the run crossed midnight.
            const auto jour = [](const QDate &d) { return std::uint16_t((d.year() - 2000) * 512 + d.month() * 32 + d.day()); };
            const QDate d = QDate::currentDate();
            verifie(r1->Visits.Count() == 1, QStringLiteral("R1 a une visite : ") + QString::number(r1->Visits.Count()));
            if (r1->Visits.Count() == 1) {
                const TVisData &v = r1->Visits.Items.front();
                verifie(v.dw[0] == jour(d) || v.dw[0] == jour(d.addDays(-1)),
                        QStringLiteral("date de la visite : ") + QString::number(v.dw[0]));
                verifie(v.db[15] == 0x80, QStringLiteral("corps : un corps ajouté (octet 15 = ") + QString::number(v.db[15]) + u')');
                verifie(v.db[2] == 6, QStringLiteral("couvain sur 6 cadres (octet 2 = ") + QString::number(v.db[2]) + u')');
                verifie((v.dw[3] & 0x7FFF) == 12, QStringLiteral("12 varroas (mot 3 = ") + QString::number(v.dw[3]) + u')');
                TVisite visite;
                visite.SplitTexte(v.Texte());
                verifie(visite.GetRem() == u"calme, belle ponte suite fin", QStringLiteral("remarque : ") + visite.GetRem());
            }
            verifie(r1->getP4(1, 0) == 2, QStringLiteral("R1 a deux corps : ") + QString::number(r1->getP4(1, 0)));
            // Named once when the visit was first stored; its two later saves add nothing.
            const QStringList hausses = r1->Hausses.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            verifie(hausses.size() == 1 && hausses[0].endsWith(QStringLiteral("\t+H7")),
                    QStringLiteral("historique des hausses de R1 : ") + hausses.join(QStringLiteral(" | ")));
            verifie(r1->getP4(3, 0) == 1, QStringLiteral("R1 a une hausse : ") + QString::number(r1->getP4(3, 0)));
        }
    }

    if (final) {
        // R2 came back from the truck into the apiary's file, unsaved: the truck is empty.
        const QStringList camionFichiers = QDir(donnees + QStringLiteral("Camion")).entryList(QDir::Files);
        verifie(camionFichiers.isEmpty(), QStringLiteral("le camion est vide : ") + camionFichiers.join(u' '));
    }

    const TFichierIni ini = litIni(donnees);
    verifieIni(ini, u"Donnees", u"DernierRucher", QStringLiteral("Le Pre"));
    verifieIni(ini, u"General", u"VersionCFG", QStringLiteral("2405"));
    return g_echecs == 0 ? 0 : 1;
}
