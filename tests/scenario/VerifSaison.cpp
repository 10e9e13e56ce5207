// Reads the data folder a scripted season left, with the program's own readers, and says what
// it finds: one line per check, exit code 0 when every check held.
//   verif_saison <data folder> <year> <étape>
//   verif_saison --cree <data folder> <year>: writes two apiaries of 100 hives there.
//   verif_saison --cree-graphes <data folder> <year>: writes the apiary "Demo" of the chart
//   pictures: three hives weighed every fortnight, with supers, feeding and varroa counts.
//   verif_saison --cree-evaluation <data folder> <year>: the same "Demo", its visits also with
//   remarks, behaviour, dead bees and population for the evaluation's guide.
// étape "final" checks the whole season.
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

const TFigure *ruche(const TOBox &box, const QString &nom)
{
    for (const TFigure *f : box.Ruches.Items)
        if (f->NomR == nom)
            return f;
    return nullptr;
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
        QByteArray ms;
        box.Pack(ms);
        const QString dossier = donnees + QStringLiteral("Ruchers/") + annee + u'/' + nom + u'/';
        QDir().mkpath(dossier);
        if (!EcritFichierDonnees(dossier + QStringLiteral("Actuel"), ms))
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
    QByteArray ms;
    box.Pack(ms);
    const QString dossier = donnees + QStringLiteral("Ruchers/") + annee + QStringLiteral("/Demo/");
    QDir().mkpath(dossier);
    return EcritFichierDonnees(dossier + QStringLiteral("Actuel"), ms) ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--cree")
        return creeRuchers(args[2] + u'/', args[3]);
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
        const QStringList attendues = final ? QStringList{QStringLiteral("N1"), QStringLiteral("R1")}
                                            : QStringList{QStringLiteral("N1"), QStringLiteral("R1"), QStringLiteral("R2")};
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
        const QString camion = donnees + QStringLiteral("Camion/R2.Rue");
        verifie(QFileInfo::exists(camion), QStringLiteral("R2 est sur le camion : ") + camion);
        // The truck's files are written in the format version 17.
        TOBox chargement;
        const bool luR2 = chargement.LoadFromFile(camion, 1, 17) == TLecture::Reussie;
        verifie(luR2 && noms(chargement) == QStringList{QStringLiteral("R2")},
                QStringLiteral("le fichier du camion se relit : ") + noms(chargement).join(u' '));
        const QStringList camionFichiers = QDir(donnees + QStringLiteral("Camion")).entryList(QDir::Files);
        verifie(camionFichiers == QStringList{QStringLiteral("R2.Rue")},
                QStringLiteral("le camion ne tient que R2 : ") + camionFichiers.join(u' '));
    }

    TFichierIni ini = TFichierIni::depuisOctets([&] {
        QFile f(donnees + QStringLiteral("Melvado.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    verifie(ini.valeur(u"Donnees", u"DernierRucher") == QStringLiteral("Le Pre"),
            QStringLiteral("Melvado.ini : DernierRucher = ") + ini.valeur(u"Donnees", u"DernierRucher").value_or(QString()));
    verifie(ini.valeur(u"General", u"VersionCFG") == QStringLiteral("2405"),
            QStringLiteral("Melvado.ini : VersionCFG = ") + ini.valeur(u"General", u"VersionCFG").value_or(QString()));
    return g_echecs == 0 ? 0 : 1;
}
