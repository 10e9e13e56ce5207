/*
 * Finds and reads the composition files of one season, and keeps each result so that a file is
 * read once until it is released. A path becomes a key through cleFichier, and that key can pass
 * through three places: a lot being read on the pool's threads, m_prets once its content is there,
 * and m_lus once Lit has made the apiary. The maps and the list of lots are handled on the calling
 * thread; the workers fill Pret entries and nothing else. Whatever takes or drops a file waits for
 * its lot first.
 */
#include "uLectureSaison.h"

#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uRucherOutils.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QFuture>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace {

long g_lectures = 0;

// "du 2-3 au 31-12" qualifies by its end; the test is case-sensitive.
bool estCourante(const QString &nom)
{
    return nom == QLatin1String("Actuel") || nom.contains(QLatin1String("au 31-12"));
}

} // namespace

QString TexteLecture(TLecture lecture)
{
    switch (lecture) {
    case TLecture::Reussie:
        return QString();
    case TLecture::Manquant:
        return QStringLiteral("fichier introuvable");
    case TLecture::VersionPosterieure:
        return QStringLiteral("fichier d'une version plus récente");
    case TLecture::Illisible:
        break;
    }
    return QStringLiteral("fichier illisible");
}

TLecteurSaison::TLecteurSaison(const QString &annee, TLectureVisites visites)
    : m_annee(annee.isEmpty() ? CurrentYearText() : annee)
    , m_visites(visites)
{
}

struct TLecteurSaison::Pret {
    QString cle, chemin;
    TLecture lecture = TLecture::Manquant;
    TContenuRucher contenu;
};

// The threads work on prets in place, so a Lot must stay where it is until fin has finished: it
// has its own allocation, which the growth of m_lots does not move.
struct TLecteurSaison::Lot {
    std::vector<std::unique_ptr<Pret>> prets;
    QFuture<void> fin;
};

// Nothing may be left reading into a reader that goes.
TLecteurSaison::~TLecteurSaison() { attendsLots(); }

QString TLecteurSaison::Dossier() const { return CheminRucher(QString(), m_annee); }

QStringList TLecteurSaison::Ruchers() const
{
    const QString dossiers = ListFolders(FindNoCase(WithoutBackslash(Dossier())), QStringLiteral("\n"));
    // Splitting an empty string would give one apiary with an empty name.
    return dossiers.isEmpty() ? QStringList() : dossiers.split(u'\n');
}

// The reference survives later listings, since a std::map does not move its entries; Oublie ends
// it. An empty listing is kept as well.
const TLecteurSaison::Liste &TLecteurSaison::liste(const QString &rucher) const
{
    if (const auto it = m_listes.find(rucher); it != m_listes.end())
        return it->second;
    const QString dossier = CheminRucher(rucher, m_annee);
    QDir d(FindNoCase(WithoutBackslash(dossier)));
    Liste l;
    // Files without extension, "Mortes" (the dead colonies) apart; the listing is sorted.
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString n = fi.fileName();
        if (!n.contains(u'.') && n.compare(QLatin1String("Mortes"), Qt::CaseInsensitive) != 0)
            l.noms << n;
    }
    l.base = d.absolutePath() + u'/';
    return m_listes.emplace(rucher, std::move(l)).first->second;
}

QStringList TLecteurSaison::Compositions(const QString &rucher, TChoixCompositions choix) const
{
    const Liste &l = liste(rucher);
    const QStringList &noms = l.noms;
    const QString &base = l.base;
    if (choix == TChoixCompositions::Listees) {
        QStringList chemins;
        for (const QString &n : noms)
            chemins << base + n;
        return chemins;
    }
    if (choix != TChoixCompositions::Toutes) {
        for (const QString &n : noms)
            if (estCourante(n))
                return {base + n};
        if (choix == TChoixCompositions::Courante)
            return {};
    }
    QStringList courantes, autres;
    // When CouranteSinonToutes comes this far, no name is a current one, so courantes stays empty
    // and every file is sorted by date.
    if (noms.contains(QLatin1String("Actuel")))
        courantes << QStringLiteral("Actuel");
    for (const QString &n : noms) {
        if (n == QLatin1String("Actuel"))
            continue;
        (choix == TChoixCompositions::Toutes && estCourante(n) ? courantes : autres) << n;
    }
    // The others newest first; one stamp (the sorted listing's order) for files of one date.
    std::stable_sort(autres.begin(), autres.end(), [&base](const QString &a, const QString &b) {
        return QFileInfo(base + a).lastModified() > QFileInfo(base + b).lastModified();
    });
    QStringList chemins;
    for (const QString &n : courantes + autres)
        chemins << base + n;
    return chemins;
}

namespace {
QString cleFichier(const QString &chemin) { return QFileInfo(FindNoCase(chemin)).absoluteFilePath(); }
} // namespace

namespace {

// The readers of the reports: the machine's threads, apart from any job of the program's own pool.
QThreadPool &lecteurs()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

int TLecteurSaison::ParLot() { return std::max(2, lecteurs().maxThreadCount()); }

void TLecteurSaison::Precharge(const QStringList &chemins)
{
    auto lot = std::make_unique<Lot>();
    // A file counts as asked for at each stage: read, ready, in this lot, or in a lot under way.
    // Without the third test, a path given twice in chemins would be read twice.
    const auto demande = [this, &lot](const QString &cle) {
        const auto memeCle = [&cle](const std::unique_ptr<Pret> &p) { return p->cle == cle; };
        return m_lus.count(cle) || m_prets.count(cle) || std::any_of(lot->prets.cbegin(), lot->prets.cend(), memeCle)
            || std::any_of(m_lots.cbegin(), m_lots.cend(), [&memeCle](const std::unique_ptr<Lot> &l) {
                   return std::any_of(l->prets.cbegin(), l->prets.cend(), memeCle);
               });
    };
    for (const QString &chemin : chemins) {
        QString cle = cleFichier(chemin);
        if (demande(cle))
            continue;
        auto p = std::make_unique<Pret>();
        p->cle = std::move(cle);
        p->chemin = chemin;
        lot->prets.push_back(std::move(p));
    }
    if (lot->prets.empty())
        return;
    // A copy, so that the lambda holds no pointer to the reader.
    const TLectureVisites visites = m_visites;
    // Only the file and what is read from it: nothing of the process is touched there.
    lot->fin = QtConcurrent::map(&lecteurs(), lot->prets, [visites](std::unique_ptr<Pret> &p) {
        QFile fic(FindNoCase(p->chemin));
        p->lecture = fic.open(QIODevice::ReadOnly) ? LitContenuRucher(fic.readAll(), p->contenu, visites) : TLecture::Manquant;
    });
    m_lots.push_back(std::move(lot));
}

// Moves finished lots into m_prets. Even for one key the whole lot is waited for, because the lot
// is then erased and its other entries must have been filled too.
void TLecteurSaison::attendsLots(const QString &cle)
{
    for (auto it = m_lots.begin(); it != m_lots.end();) {
        Lot &l = **it;
        if (!cle.isEmpty() && std::none_of(l.prets.cbegin(), l.prets.cend(), [&cle](const std::unique_ptr<Pret> &p) { return p->cle == cle; })) {
            ++it;
            continue;
        }
        l.fin.waitForFinished();
        for (std::unique_ptr<Pret> &p : l.prets) {
            QString k = p->cle;
            m_prets.emplace(std::move(k), std::move(p));
        }
        it = m_lots.erase(it);
    }
}

const TComposition &TLecteurSaison::Lit(const QString &chemin)
{
    const QString cle = cleFichier(chemin);
    auto it = m_lus.find(cle);
    if (it != m_lus.end())
        return it->second;
    TComposition c;
    c.chemin = chemin;
    c.nom = QFileInfo(chemin).fileName();
    auto box = std::make_unique<TOBox>();
    // VersionFichier lives outside the reader and could still hold an earlier file's version.
    VersionFichier = 0;
    attendsLots(cle);
    if (const auto p = m_prets.find(cle); p != m_prets.end()) {
        Pret &pret = *p->second;
        // The box is made here, on the calling thread, from the content the pool has read.
        if (pret.lecture == TLecture::Reussie)
            c.lecture = box->ChargeDiscret(chemin, std::move(pret.contenu));
        else {
            c.lecture = pret.lecture;
            // ChargeDiscret is not called on this path, so the version found is passed on by hand.
            VersionFichier = pret.contenu.version;
        }
        m_prets.erase(p);
    } else {
        c.lecture = box->ChargeDiscret(chemin, m_visites);
    }
    // Failed readings count too; a file prefetched but never asked for does not.
    ++m_lectures;
    ++g_lectures;
    if (c.Lue()) {
        c.version = VersionFichier;
        c.box = std::move(box);
    }
    // A failure is kept like a success, so the next Lit answers the same without trying again. The
    // reference holds until Libere or Oublie drops the entry.
    return m_lus.emplace(cle, std::move(c)).first->second;
}

const TComposition *TLecteurSaison::LitSiPresent(const QString &chemin)
{
    if (!QFileInfo::exists(FindNoCase(chemin)))
        return nullptr;
    return &Lit(chemin);
}

// Waits first: a lot still under way would otherwise bring the file back into m_prets after it was
// dropped. References that Lit gave for this file end here.
void TLecteurSaison::Libere(const QString &chemin)
{
    const QString cle = cleFichier(chemin);
    attendsLots(cle);
    m_lus.erase(cle);
    m_prets.erase(cle);
}

void TLecteurSaison::Oublie()
{
    attendsLots();
    m_lus.clear();
    m_prets.clear();
    m_listes.clear();
}

long LecturesSaison() { return g_lectures; }
