#include "uLieuxColonies.h"

#include "uApiBox.h"
#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uEspaceTravail.h"
#include "uDialogues.h"
#include "uFichiersOutils.h"
#include "uDicoVisite.h"
#include "uIdentiteColonie.h"
#include "uJournalMouvements.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uTraceur.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// What the question says of one of the two records: its visits, the last one's day.
QString Decrit(const TFigure &f)
{
    const int n = f.Visits.Count();
    if (n == 0)
        return QStringLiteral("sans visite");
    return QString::number(n) + (n > 1 ? QStringLiteral(" visites, la dernière le ") : QStringLiteral(" visite, le "))
           + PackedDateToText(f.Visits.Items.back().dw[dwDate], 0, QLatin1Char('/'), true);
}

} // namespace

std::vector<TDeuxLieux> ColoniesEnDeuxLieux()
{
    TraceStep("331D0");
    std::vector<TDeuxLieux> out;
    struct TRue {
        std::unique_ptr<TFigure> f;
        TDestination ou;
        QString chemin;
    };
    std::vector<TRue> rues;
    for (TDestination ou : {TDestination::Camion, TDestination::Cave}) {
        const QDir d(CheminCamCav(ou));
        for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
            if (QFileInfo(n).suffix().compare(QStringLiteral("Rue"), Qt::CaseInsensitive) != 0)
                continue;
            if (std::unique_ptr<TFigure> f = LireFichierRuche(d.filePath(n), Reglages.VersCamCav))
                rues.push_back({std::move(f), ou, d.filePath(n)});
        }
    }
    if (rues.empty())
        return out;
    // The workshop keeps no log: nothing there says a move carried a colony from the truck.
    for (const QString &r : ListFolders(CheminRucher(), QStringLiteral("\r")).split(u'\r', Qt::SkipEmptyParts)) {
        const QString fichier = FindNoCase(CheminRucher(r) + QStringLiteral("Actuel"));
        TOBox box;
        if (!QFileInfo::exists(fichier) || box.ChargeDiscret(fichier) != TLecture::Reussie)
            continue;
        // A hive of the apiary that bears the name is another colony unless the apiary's log
        // says the colony left it and nothing came back under that name since.
        for (const TRue &x : rues)
            if (const TFigure *g = box.Ruches.GetByName(x.f->NomR);
                g && MemeColonie(LieuColonie(*g, &box.Modif), LieuColonie(*x.f, nullptr)))
                out.push_back({x.f->NomR, x.ou, x.chemin, r, fichier, Decrit(*x.f), Decrit(*g)});
    }
    return out;
}

void ControleLieuxAuDemarrage()
{
    TraceStep("331D1");
    if (const QString t = ReprendMouvement(); !t.isEmpty())
        InfoBox(t, ibAvertissement);
    for (const TDeuxLieux &d : ColoniesEnDeuxLieux()) {
        const QString ou = d.ou == TDestination::Camion ? QStringLiteral("sur le camion") : QStringLiteral("dans la cave");
        const QString lieu = d.ou == TDestination::Camion ? QStringLiteral("Sur le camion") : QStringLiteral("Dans la cave");
        const QString rucher = QStringLiteral("Dans le rucher ") + d.rucher;
        // What goes out of one place goes to the workshop, which lists it and from where it
        // can go onto the truck or into the cellar again.
        const QString atelier = CheminAtelier() + QStringLiteral("Contenu");
        const int c = Choisir(QStringLiteral("La colonie ") + d.nom + QStringLiteral(" est à la fois ") + ou
                                  + QStringLiteral(" et dans le rucher \"") + d.rucher + QStringLiteral("\".\r\r")
                                  + lieu + QStringLiteral(" : ") + d.nom + QStringLiteral(" (") + d.dansRucher
                                  + QStringLiteral(") sort du rucher et va à l'atelier.\r") + rucher + QStringLiteral(" : ") + d.nom
                                  + QStringLiteral(" (") + d.dansRue + QStringLiteral(") sort ")
                                  + (d.ou == TDestination::Camion ? QStringLiteral("du camion") : QStringLiteral("de la cave"))
                                  + QStringLiteral(" et va à l'atelier.\r\r") + QStringLiteral("Où faut-il la garder ?"),
                              lieu + u'|' + rucher + QStringLiteral("|Aux deux endroits|"), true,
                              QStringLiteral("Colonie à deux endroits"))
                          .Clic
                          ? Choix().Quoi
                          : -1;
        TMouvement m;
        if (c == 0) {
            TOBox box;
            const TFigure *g = box.ChargeDiscret(d.fichier) == TLecture::Reussie ? box.Ruches.GetByName(d.nom) : nullptr;
            if (!g) {
                InfoBox(QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(d.fichier)
                            + QStringLiteral("\rn'a pas pu être lu : ") + d.nom + QStringLiteral(" reste aux deux endroits."),
                        ibErreur);
                continue;
            }
            const QByteArray record = RecordDe(box, *g);
            m.push_back({TOpDisque::Retire, d.fichier, d.nom, record, nullptr});
            m.push_back({TOpDisque::Ajoute, atelier, d.nom, record, nullptr});
        } else if (c == 1) {
            const std::unique_ptr<TFigure> f = LireFichierRuche(d.rue, Reglages.VersCamCav);
            if (!f) {
                InfoBox(QStringLiteral("Le fichier\r") + QDir::toNativeSeparators(d.rue)
                            + QStringLiteral("\rn'a pas pu être lu : ") + d.nom + QStringLiteral(" reste aux deux endroits."),
                        ibErreur);
                continue;
            }
            TOBox lecture;
            const QByteArray record = RecordDe(lecture, *f);
            m.push_back({TOpDisque::SupprimeRue, d.rue, d.nom, record, nullptr});
            m.push_back({TOpDisque::Ajoute, atelier, d.nom, record, nullptr});
        } else {
            continue;
        }
        QString raison;
        if (!AppliqueMouvement(m, d.nom, &raison))
            InfoBox(raison, ibErreur);
    }
}

// Built by the box's kind, as the save builds it: opnf names whatever file was read last, a
// truck file the box took a hive from included.
QString FichierDuRucher(const TOBox &box)
{
    if (box.rrSorte == TSorte::Atelier)
        return CheminAtelier() + QStringLiteral("Contenu");
    if (box.rrSorte == TSorte::Mortes)
        return CheminRucher(box.DirNam.isEmpty() ? box.Nom : box.DirNam, box.Annee) + QStringLiteral("Mortes");
    return box.Nom.isEmpty() ? QString() : CheminRucher(box.Nom) + QStringLiteral("Actuel");
}

QByteArray RecordDe(const TOBox &box, const TFigure &f)
{
    QByteArray ms;
    box.PackRuche(ms, f);
    return ms;
}

bool Transfere(TEspaceTravail &espace, TOBox &box, const TMouvement &m, const QString &quoi, int pas)
{
    TraceStep("331D2");
    // The composition the apiary's file holds is archived before the move changes it, as the
    // save would have (a composition begun today has nothing older to keep).
    if (box.rrSorte == TSorte::Saison && box.NewStruct() && box.DepuisLe != DateCourante
        && std::any_of(m.begin(), m.end(), [&](const TOpDisque &op) { return op.fichier == FichierDuRucher(box); }))
        box.SaveOldConfig();
    QString raison;
    if (!AppliqueMouvement(m, quoi, &raison)) {
        InfoBox(raison, ibErreur);
        return false;
    }
    box.NoteMouvement(m, pas);
    SuitFichiers(espace, m);
    return true;
}

void SuitFichiers(TEspaceTravail &espace, const TMouvement &m)
{
    for (const TOpDisque &op : m) {
        if (op.genre != TOpDisque::Ajoute)
            continue;
        const std::unique_ptr<TFigure> f = LitRucheSeule(op.ruche, VersionFormat);
        if (!f)
            continue;
        for (TOBox *b : espace.Boxes())
            if (const QString fichier = FichierDuRucher(*b);
                !fichier.isEmpty() && QFileInfo(FindNoCase(fichier)).absoluteFilePath() == QFileInfo(FindNoCase(op.fichier)).absoluteFilePath())
                b->FichierPrend(f->NomR);
    }
}
