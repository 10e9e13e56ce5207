#include "uLectureSaison.h"

#include "uApiFichier.h"
#include "uDatesOutils.h"
#include "uFichiersOutils.h"
#include "uRucherOutils.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

long g_lectures = 0;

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

TLecteurSaison::~TLecteurSaison() = default;

QString TLecteurSaison::Dossier() const { return CheminRucher(QString(), m_annee); }

QStringList TLecteurSaison::Ruchers() const
{
    const QString dossiers = ListFolders(FindNoCase(WithoutBackslash(Dossier())), QStringLiteral("\n"));
    return dossiers.isEmpty() ? QStringList() : dossiers.split(u'\n');
}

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
    VersionFichier = 0;
    c.lecture = box->ChargeDiscret(chemin, m_visites);
    ++m_lectures;
    ++g_lectures;
    if (c.Lue()) {
        c.version = VersionFichier;
        c.box = std::move(box);
    }
    return m_lus.emplace(cle, std::move(c)).first->second;
}

const TComposition *TLecteurSaison::LitSiPresent(const QString &chemin)
{
    if (!QFileInfo::exists(FindNoCase(chemin)))
        return nullptr;
    return &Lit(chemin);
}

void TLecteurSaison::Libere(const QString &chemin)
{
    m_lus.erase(cleFichier(chemin));
}

void TLecteurSaison::Oublie()
{
    m_lus.clear();
    m_listes.clear();
}

long LecturesSaison() { return g_lectures; }
