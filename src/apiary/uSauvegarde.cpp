#include "uSauvegarde.h"

#include "uApiFichier.h"
#include "uNettoyage.h"
#include "uPartage.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"

#include "uAnsi.h"
#include "uDatesOutils.h"
#include "uDiversOutils.h"
#include "uEcritureSure.h"
#include "uExceptions.h"
#include "uFichiersOutils.h"
#include "uProcessState.h"
#include "uRichInfo.h"
#include "uSystemeOutils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

void THoteSauvegarde::SauvegarderLesRuchers() {}
bool THoteSauvegarde::SauveAvantRestauration() { return true; }
void THoteSauvegarde::SetStatus(char, const QString &) {}
bool THoteSauvegarde::SetFolder(int, QString &) { return false; }
bool THoteSauvegarde::ChoisirArchive(const QString &, QString &) { return false; }
void THoteSauvegarde::Redemarre()
{
    RunProcess(QCoreApplication::applicationFilePath(), QStringList(), 0, true);
    QCoreApplication::exit(2);
}

namespace {

THoteSauvegarde g_hoteNul;
THoteSauvegarde *g_hote = nullptr;

void reset() { g_hote = nullptr; }
const ProcessState::Registration registration(reset);

struct ZipFermeture {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipFermeture>;

// The name of an entry: UTF-8 when flagged, Windows-1252 otherwise (archives made on Windows).
// Read strictly, an unflagged name is converted from the old DOS code page: it differs from the
// raw bytes exactly when it holds more than ASCII and is not flagged.
// libzip writes the new archive through the checked writer: every write of it is checked, and
// it takes the archive's name only once all of it is on disk.
struct SortieArchive {
    explicit SortieArchive(const QString &archive) : ecriture(archive) { zip_error_init(&erreur); }
    ~SortieArchive() { zip_error_fini(&erreur); }
    TEcritureSure ecriture;
    zip_error_t erreur;
    zip_int64_t fin = 0;
};

zip_int64_t sortieArchive(void *ud, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *s = static_cast<SortieArchive *>(ud);
    const auto echec = [s](int ze, int se) {
        zip_error_set(&s->erreur, ze, se);
        return zip_int64_t(-1);
    };
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // Nothing there yet: libzip starts a new archive.
        return echec(ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->erreur, data, len);
    case ZIP_SOURCE_BEGIN_WRITE:
        s->fin = 0;
        return s->ecriture.Ouvre() ? 0 : echec(ZIP_ER_TMPOPEN, 0);
    case ZIP_SOURCE_WRITE:
        if (!s->ecriture.Ecrit(static_cast<const char *>(data), qint64(len)))
            return echec(ZIP_ER_WRITE, 0);
        s->fin = std::max(s->fin, zip_int64_t(s->ecriture.Position()));
        return zip_int64_t(len);
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t pos = zip_source_seek_compute_offset(zip_uint64_t(s->ecriture.Position()), zip_uint64_t(s->fin),
                                                               data, len, &s->erreur);
        if (pos < 0)
            return -1;
        return s->ecriture.Place(pos) ? 0 : echec(ZIP_ER_SEEK, 0);
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(s->ecriture.Position());
    case ZIP_SOURCE_COMMIT_WRITE:
        return s->ecriture.Valide() ? 0 : echec(ZIP_ER_WRITE, 0);
    case ZIP_SOURCE_ROLLBACK_WRITE:
        s->ecriture.Annule();
        return 0;
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        return echec(ZIP_ER_OPNOTSUPP, 0);
    }
}

QString nomEntree(zip_t *z, zip_uint64_t i)
{
    const char *brut = zip_get_name(z, i, ZIP_FL_ENC_RAW);
    const char *strict = zip_get_name(z, i, ZIP_FL_ENC_STRICT);
    if (!brut || !strict)
        return QString();
    return std::strcmp(strict, brut) == 0 ? QString::fromUtf8(brut) : AnsiToString(QByteArray(brut));
}

// Why entry i cannot be restored (the program's one rule of names, and no links); empty when
// it can.
QString refusEntree(zip_t *z, zip_uint64_t i, const QString &nom)
{
    const QString raison = RefusNomRelatif(nom);
    if (!raison.isEmpty())
        return raison;
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attr) == 0 && os == ZIP_OPSYS_UNIX && S_ISLNK(attr >> 16))
        return QStringLiteral("lien symbolique");
    return QString();
}

// Every entry's name, read and checked before anything is written; false with the reason
// told to the user at the first entry refused.
bool verifieEntrees(zip_t *z, QStringList &noms, QString &refus)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nom = nomEntree(z, zip_uint64_t(i));
        const QString raison = refusEntree(z, zip_uint64_t(i), nom);
        if (!raison.isEmpty()) {
            refus = QStringLiteral("l'entrée \"") + nom + QStringLiteral("\" est refusée (") + raison + QLatin1Char(')');
            return false;
        }
        noms << nom;
    }
    return true;
}

// The staging folders of a restore, inside the data folder: no backup takes them.
const QString kEtape = QStringLiteral(".restauration-");

// Every file under dossier (rel its name under the data folder), sorted, following links: an
// apiary folder may be one, or the whole "Ruchers". A folder reached a second time, a link
// leading nowhere and what is no file (a pipe, a device) go to laisses with the reason. Left
// out: the archives lying in one of archives (canonical folders), the archive being written,
// the sharing lock and what a restore was staging.
void parcourt(const QString &dossier, const QString &rel, const QStringList &archives, const QString &archive,
              QStringList &fichiers, QStringList &noms, QStringList &laisses, QSet<QString> *vus = nullptr)
{
    QSet<QString> premiers;
    if (!vus) {
        vus = &premiers;
        vus->insert(QFileInfo(dossier).canonicalFilePath());
    }
    const QString reel = QFileInfo(dossier).canonicalFilePath();
    const bool deSauvegarde = archives.contains(reel);
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                             QDir::Name);
    for (const QFileInfo &fi : entrees) {
        const QString nom = rel + fi.fileName();
        if (rel.isEmpty() && (fi.fileName().startsWith(kEtape) || EstFichierVerrou(fi.fileName())))
            continue;
        const QString cible = fi.canonicalFilePath();
        if (cible.isEmpty()) {
            laisses << nom + QStringLiteral(" (lien symbolique vers \"") + fi.symLinkTarget() + QStringLiteral("\", introuvable)");
            continue;
        }
        if (fi.isDir()) {
            if (vus->contains(cible)) {
                laisses << nom + QStringLiteral(" (lien vers le dossier \"") + QDir::toNativeSeparators(cible)
                               + QStringLiteral("\", déjà sauvegardé)");
                continue;
            }
            vus->insert(cible);
            parcourt(fi.filePath(), nom + QLatin1Char('/'), archives, archive, fichiers, noms, laisses, vus);
            continue;
        }
        if (!fi.isFile()) {
            laisses << nom + QStringLiteral(" (ni fichier ni dossier)");
            continue;
        }
        if (cible == archive || (deSauvegarde && fi.suffix().compare(QStringLiteral("mdk"), Qt::CaseInsensitive) == 0))
            continue;
        fichiers << fi.absoluteFilePath();
        noms << nom;
    }
}

QString titre() { return QCoreApplication::applicationName(); }

// An existing folder of the data folder, as "/"-ended absolute path; empty otherwise.
QString dossierDansDonnees(const QString &dossier)
{
    if (dossier.isEmpty())
        return QString();
    QString d = QDir(dossier).absolutePath();
    AddBackslash(d);
    QString donnees = QDir(DossierDonnees).absolutePath();
    AddBackslash(donnees);
    return d.startsWith(donnees, Qt::CaseInsensitive) ? d : QString();
}

// The folder of one backup level; false when the command must end.
bool dossierNiveau(int Tag, int niveau, QString &dossier)
{
    dossier = Reglages.SaveFolder[std::size_t(niveau - 1)];
    if (Tag == 0) {
        // A level without a folder of its own starts in the documents, not where the program
        // was started from.
        if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
            dossier = SpecialFolder(u'd', false);
            if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
                dossier = QDir::homePath();
        }
        return BrowseFolder(dossier, QStringLiteral("Dossier de sauvegarde de niveau ") + QString::number(niveau));
    }
    if (!dossier.isEmpty() && QFileInfo(dossier).isDir())
        return true;
    if (InfoBox(QStringLiteral("Dossier de sauvegarde de niveau ") + QString::number(niveau)
                    + QStringLiteral(" non défini ou inexistant\r\rLe choisir maintenant ?"),
                ibOuiNon)
        != mrOui)
        return false;
    return HoteSauvegarde().SetFolder(niveau, dossier);
}

// The 8-digit date of an archive's name (the characters before "_" + ... + ".mdk"), or empty.
QString dateArchive(const QString &archive)
{
    const QString base = QFileInfo(archive).completeBaseName();
    const QString d = base.right(8);
    if (d.size() != 8 || !std::all_of(d.begin(), d.end(), [](QChar c) { return c.isDigit(); }))
        return QString();
    return d;
}

// Each file entry of z (names noms) written under etape + "n/", the folders listed in dossiers,
// the sharing lock left out. False with illisible (an entry that could not be read) or with
// nonEcrit and raison (a file not written, and why) set.
bool etageEntrees(zip_t *z, const QStringList &noms, const QString &etape, QStringList &fichiers, QStringList &dossiers,
                  QString &illisible, QString &nonEcrit, QString &raison)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString &nom = noms[i];
        if (nom.endsWith(QLatin1Char('/'))) {
            dossiers << nom;
            continue;
        }
        // An old archive may carry the sharing lock: the lock in place stays the one in force.
        if (EstFichierVerrou(nom))
            continue;
        const QString dest = etape + QStringLiteral("n/") + nom;
        if (!QDir().mkpath(QFileInfo(dest).absolutePath())) {
            nonEcrit = nom;
            raison = RaisonErreurSysteme(errno);
            return false;
        }
        zip_file_t *zf = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!zf) {
            illisible = nom;
            return false;
        }
        // Staged by the checked writer: a full disk is seen at the write, the sync or the close.
        TEcritureSure out(dest);
        bool ok = out.Ouvre();
        char tampon[65536];
        zip_int64_t lus = 0;
        while (ok && (lus = zip_fread(zf, tampon, sizeof tampon)) > 0)
            ok = out.Ecrit(tampon, lus);
        zip_fclose(zf);
        if (lus < 0) {
            illisible = nom;
            return false;
        }
        if (!ok || !out.Valide()) {
            nonEcrit = nom;
            raison = out.Raison();
            return false;
        }
        fichiers << nom;
    }
    return true;
}

// The data folder cible put back as it was before a restore that failed midway: the files
// kept aside (gardes, under etape + "a/") back in place, the archive's files placed (faits)
// removed, the folders made for them (crees) removed. What could not be put back, one line each;
// a file kept aside that could not go back stays there (attente is then kept).
QStringList remetEnPlace(const QString &cible, const QString &etape, const QStringList &faits, const QStringList &gardes,
                         const QStringList &crees, QTemporaryDir &attente)
{
    QStringList restes;
    for (auto it = gardes.crbegin(); it != gardes.crend(); ++it) {
        QString r;
        if (!RenommeFichierSur(etape + QStringLiteral("a/") + *it, cible + QLatin1Char('/') + *it, &r)) {
            attente.setAutoRemove(false);
            restes << *it + QStringLiteral(" : l'ancien fichier est resté dans \"")
                          + QDir::toNativeSeparators(etape + QStringLiteral("a/") + *it) + QStringLiteral("\" (") + r + QLatin1Char(')');
        }
    }
    for (auto it = faits.crbegin(); it != faits.crend(); ++it) {
        // A file kept aside went back over the restored one (or is named above).
        if (gardes.contains(*it))
            continue;
        QString r;
        if (!RetireFichierSur(cible + QLatin1Char('/') + *it, &r))
            restes << *it + QStringLiteral(" : le fichier de l'archive est resté (") + r + QLatin1Char(')');
    }
    for (auto it = crees.crbegin(); it != crees.crend(); ++it)
        if (!QDir().rmdir(*it) && QFileInfo(*it).isDir())
            restes << QDir(cible).relativeFilePath(*it) + QStringLiteral(" : le dossier créé est resté");
    return restes;
}

} // namespace

THoteSauvegarde &HoteSauvegarde() { return g_hote ? *g_hote : g_hoteNul; }

THoteSauvegarde *SetHoteSauvegarde(THoteSauvegarde *host)
{
    THoteSauvegarde *prev = g_hote;
    g_hote = host;
    return prev;
}

QString NomArchive()
{
    return QCoreApplication::applicationName() + QLatin1Char('_') + TodayText(true) + QStringLiteral(".mdk");
}

bool EcritArchive(const QString &dossier, const QString &archive, const QStringList &exclus, QStringList *laisses,
                 QString *raison, int *nombre)
{
    QString base = QDir(dossier).absolutePath();
    AddBackslash(base);
    if (raison)
        raison->clear();
    if (nombre)
        *nombre = 0;
    SortieArchive sortie(archive);
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t *cible = zip_source_function_create(sortieArchive, &sortie, &erreur);
    ZipPtr z(cible ? zip_open_from_source(cible, ZIP_CREATE | ZIP_TRUNCATE, &erreur) : nullptr);
    zip_error_fini(&erreur);
    if (!z) {
        zip_source_free(cible);
        return false;
    }
    // The backup folders inside the data keep their other files: only the archives stay out.
    QStringList dossiersArchives;
    for (const QString &e : exclus)
        if (const QString c = QFileInfo(e).canonicalFilePath(); !c.isEmpty())
            dossiersArchives << c;
    const QString archiveReelle = QFileInfo(QFileInfo(archive).absolutePath()).canonicalFilePath() + QLatin1Char('/')
                                  + QFileInfo(archive).fileName();
    QStringList fichiers;
    QStringList noms;
    QStringList autres;
    parcourt(base, QString(), dossiersArchives, archiveReelle, fichiers, noms, autres);
    if (laisses)
        *laisses << autres;
    // What no restore would take back stays out, named to the user.
    for (qsizetype i = noms.size() - 1; i >= 0; --i) {
        const QString r = RefusNomRelatif(noms[i]);
        if (r.isEmpty())
            continue;
        if (laisses)
            laisses->prepend(noms[i] + QStringLiteral(" (") + r + QLatin1Char(')'));
        noms.removeAt(i);
        fichiers.removeAt(i);
    }
    if (nombre)
        *nombre = int(fichiers.size());
    if (fichiers.isEmpty()) {
        // libzip writes no file for an archive without entries: the empty archive is its end
        // record alone.
        z.reset();
        return WriteWholeFile(archive, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), raison);
    }
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
        const QString &f = fichiers[i];
        const QByteArray nom = noms[i].toUtf8();
        zip_source_t *src = zip_source_file(z.get(), QFile::encodeName(f).constData(), 0, -1);
        if (!src)
            return false;
        const zip_int64_t idx = zip_file_add(z.get(), nom.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return false;
        }
        zip_set_file_compression(z.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
    }
    // The old archive goes only in the writer's last step, once the new one is on disk.
    if (zip_close(z.get()) != 0) {
        if (raison) {
            *raison = sortie.ecriture.Raison();
            const zip_error_t *e = zip_get_error(z.get());
            if (raison->isEmpty() && zip_error_system_type(e) == ZIP_ET_SYS)
                *raison = RaisonErreurSysteme(zip_error_code_system(e));
        }
        return false;
    }
    z.release();
    return true;
}

bool EntreesArchiveSures(const QByteArray &octets, QStringList *noms, QString *refus)
{
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t *src = zip_source_buffer_create(octets.constData(), zip_uint64_t(octets.size()), 0, &erreur);
    if (!src)
        return false;
    ZipPtr z(zip_open_from_source(src, ZIP_RDONLY, &erreur));
    zip_error_fini(&erreur);
    if (!z) {
        zip_source_free(src);
        if (refus)
            *refus = QStringLiteral("archive illisible");
        return false;
    }
    QStringList n;
    QString r;
    const bool ok = verifieEntrees(z.get(), n, r);
    if (noms)
        *noms = n;
    if (refus)
        *refus = r;
    return ok;
}

bool ExtraitArchive(const QString &archive, const QString &dossier, const QStringList &retires, QString *refus,
                    QStringList *ecrits, QString *echec, QStringList *nonRemis)
{
    if (nonRemis)
        nonRemis->clear();
    const auto refuse = [&](const QString &raison) {
        if (refus)
            *refus = raison;
        return false;
    };
    QString cible = QDir(dossier).absolutePath();
    // A file of the data folder that could not be written: what the user is told.
    const auto nonEcrit = [&](const QString &nom, const QString &raison) {
        if (echec)
            *echec = TexteEcritureImpossible(QDir::toNativeSeparators(cible + QLatin1Char('/') + nom), raison);
        return false;
    };
    int err = 0;
    ZipPtr z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err));
    if (!z)
        return refuse(QStringLiteral("archive illisible"));
    QStringList noms;
    QString raison;
    if (!verifieEntrees(z.get(), noms, raison))
        return refuse(raison);
    QDir().mkpath(cible);
    // Staged inside the data folder: same volume, and no need to write beside it.
    QTemporaryDir attente(cible + QLatin1Char('/') + kEtape + QStringLiteral("XXXXXX"));
    if (!attente.isValid())
        return nonEcrit(kEtape, RaisonErreurSysteme(errno));
    const QString etape = attente.path() + QLatin1Char('/');
    QStringList fichiers;
    QStringList dossiers;
    QString illisible, pasEcrit, pourquoi;
    if (!etageEntrees(z.get(), noms, etape, fichiers, dossiers, illisible, pasEcrit, pourquoi))
        return illisible.isEmpty() ? nonEcrit(pasEcrit, pourquoi)
                                   : refuse(QStringLiteral("l'entrée \"") + illisible + QStringLiteral("\" est illisible"));
    // Everything was read and is on disk: only now the data folder changes. The files replaced
    // are kept aside until the end, so a move that fails puts every earlier one back, and the
    // folders made for the archive go again. Each step back is checked: what it could not put
    // back is named, and a file kept aside that could not go back stays where it was kept.
    QStringList faits;
    QStringList gardes;
    QStringList crees;
    const auto annule = [&] {
        const QStringList restes = remetEnPlace(cible, etape, faits, gardes, crees, attente);
        if (nonRemis)
            *nonRemis = restes;
        return false;
    };
    // A file that cannot take its place: the folder goes back as it was.
    const auto echoue = [&](const QString &nom, const QString &r) {
        nonEcrit(nom, r);
        return annule();
    };
    // The folder of a data file, made with the parents it lacks (each noted for annule); the
    // errno of what went wrong, 0 when it is there.
    const auto dossierDe = [&](const QString &chemin) {
        QStringList manquants;
        for (QString d = QFileInfo(chemin).absolutePath(); !QFileInfo::exists(d); d = QFileInfo(d).absolutePath())
            manquants.prepend(d);
        for (const QString &d : manquants) {
            if (!QDir().mkdir(d))
                return errno ? errno : EACCES;
            crees << d;
        }
        return QFileInfo(QFileInfo(chemin).absolutePath()).isDir() ? 0 : ENOTDIR;
    };
    const auto garde = [&](const QString &nom) {
        const QString g = etape + QStringLiteral("a/") + nom;
        QString r;
        if (!QDir().mkpath(QFileInfo(g).absolutePath()))
            return echoue(nom, RaisonErreurSysteme(errno));
        if (!RenommeFichierSur(cible + QLatin1Char('/') + nom, g, &r))
            return echoue(nom, r);
        gardes << nom;
        return true;
    };
    for (const QString &nom : retires)
        if (!fichiers.contains(nom) && QFileInfo(cible + QLatin1Char('/') + nom).isFile() && !garde(nom))
            return false;
    QStringList touches;
    for (const QString &nom : fichiers) {
        const QString dest = cible + QLatin1Char('/') + nom;
        if (const int e = dossierDe(dest))
            return echoue(nom, RaisonErreurSysteme(e));
        if (QFileInfo(dest).isDir())
            return echoue(nom, RaisonErreurSysteme(EISDIR));
        if (QFileInfo::exists(dest) && !garde(nom))
            return false;
        QString r;
        if (!RenommeFichierSur(etape + QStringLiteral("n/") + nom, dest, &r))
            return echoue(nom, r);
        faits << nom;
        if (!touches.contains(QFileInfo(dest).absolutePath()))
            touches << QFileInfo(dest).absolutePath();
    }
    // The renames reach the disk before the restore counts as done.
    for (const QString &d : touches) {
        QString r;
        if (!SyncDossierSur(d, &r))
            return echoue(QDir(cible).relativeFilePath(d), r);
    }
    for (const QString &d : dossiers)
        QDir().mkpath(cible + QLatin1Char('/') + d);
    if (ecrits)
        *ecrits = fichiers;
    return true;
}

QStringList RetireEtapesRestauration(const QString &dossier)
{
    QStringList gardes;
    if (dossier.isEmpty())
        return gardes;
    const QDir d(dossier);
    for (const QFileInfo &fi : d.entryInfoList({kEtape + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name)) {
        if (fi.isSymLink())
            continue;
        const QString mis = fi.filePath() + QStringLiteral("/a");
        if (QDirIterator(mis, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories).hasNext())
            gardes << fi.filePath();
        else
            QDir(fi.filePath()).removeRecursively();
    }
    return gardes;
}

void Exporter2Click(int Tag)
{
    if (PartageLectureSeule())
        return;
    THoteSauvegarde &hote = HoteSauvegarde();
    hote.SauvegarderLesRuchers();
    const QString question = Nettoyage(false);
    if (!question.isEmpty() && InfoBox(question, ibOuiNon) == mrOui)
        Nettoyage(true);
    const int niveaux = (Reglages.SCount == 1 || Reglages.SCount == 2) ? Reglages.SCount : 0;
    for (int niveau = 1; niveau <= niveaux; ++niveau) {
        QString dossier;
        if (!dossierNiveau(Tag, niveau, dossier))
            return;
        QString chemin = dossier + QLatin1Char('/') + NomArchive();
        while (chemin.contains(QStringLiteral("//")))
            chemin.replace(QStringLiteral("//"), QStringLiteral("/"));
        if (Tag != 0 && QFileInfo::exists(chemin)
            && InfoBox(QStringLiteral("Archivage de niveau ") + QString::number(niveau)
                           + QStringLiteral(":\r\rVous avez déjà sauvegardé toutes les données aujourd'hui.\r"
                                            "Cette action écraserait l'archive précédente...\r\rContinuer ?"),
                       ibOuiNon)
                   != mrOui)
            continue;
        // The archives of the backup folders inside the data folder never go into an archive;
        // their other files do, and so does everything else when that folder is the data folder.
        QStringList exclus;
        for (const QString &d : {dossier, Reglages.SaveFolder[0], Reglages.SaveFolder[1]}) {
            const QString dedans = dossierDansDonnees(d);
            if (!dedans.isEmpty())
                exclus << dedans;
        }
        hote.SetStatus('p', QStringLiteral("la compression des données"));
        QStringList laisses;
        QString raison;
        int nombre = 0;
        const bool ok = EcritArchive(DossierDonnees, chemin, exclus, &laisses, &raison, &nombre);
        hote.SetStatus('q');
        if (!ok) {
            InfoBox(QStringLiteral("Impossible de créer l'archive\r") + chemin
                        + (raison.isEmpty() ? QString() : QStringLiteral("\r\rCause : ") + raison),
                    ibErreur);
            return;
        }
        const QString tete = QStringLiteral("L'archive compressée de niveau ") + QString::number(niveau) + QStringLiteral(" : \r\"")
                             + chemin + QStringLiteral("\"\r");
        const QString compte = QString::number(nombre) + QStringLiteral(" fichier") + PluralS(quint16(std::min(nombre, 65535)));
        if (laisses.isEmpty())
            InfoBox(tete + QStringLiteral("contient toutes les données de ") + titre() + QStringLiteral("\r(") + compte
                        + QLatin1Char(')'),
                    ibInformation);
        else
            InfoBox(tete + QStringLiteral("contient ") + compte + QStringLiteral(" mais pas ceux-ci, qu'elle ne peut pas emporter :\r")
                        + laisses.join(QLatin1Char('\r')),
                    ibAvertissement);
    }
}

void Importer1Click()
{
    if (PartageLectureSeule())
        return;
    THoteSauvegarde &hote = HoteSauvegarde();
    QString archive;
    if (!hote.ChoisirArchive(Reglages.SaveFolder[0], archive) || archive.isEmpty())
        return;
    // Before anything is counted or replaced: a save writes this year's files.
    if (!hote.SauveAvantRestauration())
        return;
    const QString y = QFileInfo(archive).completeBaseName().right(4);
    const QString c = CurrentYearText();
    const int k = NbRuchersAvecBak();
    // A 31 December archive already holds the whole past year: nothing to ask.
    const QString date = dateArchive(archive);
    const bool question = y != c && k > 0 && !date.startsWith(QStringLiteral("3112"));
    bool efface = false;
    QString recycle;
    if (question) {
        const QString du = date.isEmpty() ? y : date.left(2) + QLatin1Char('/') + date.mid(2, 2) + QLatin1Char('/') + date.mid(4);
        const QString s = PluralS(quint16(k));
        const std::uint8_t r = InfoBox(
            QStringLiteral("Cette archive ne contient aucune donnée de l'année ") + c + QStringLiteral(" mais,\rdans ") + titre()
                + QStringLiteral(", ") + QString::number(k) + QStringLiteral(" rucher") + s
                + (k == 1 ? QStringLiteral(" a ") : QStringLiteral(" ont ")) + QStringLiteral("été modifié") + s + QStringLiteral(" en ")
                + c + QStringLiteral(".\r\rModifier le passé en conservant le présent pose un problème de causalité.\r\r")
                + QStringLiteral("Si vous n'avez rien modifié du ") + du + QStringLiteral(" au 31/12/") + PreviousYearText()
                + QStringLiteral(",\rvous pouvez conserver les données de ") + c + QStringLiteral(".\r\rEffacer les données de ") + c
                + QStringLiteral(" ?"),
            ibOuiNonAnnuler);
        if (r != mrOui && r != mrNon)
            return;
        efface = r == mrOui;
    }
    hote.SetStatus('p', QStringLiteral("l'expansion des données"));
    // This year's files, to trash once the archive is in place (not before: a refused archive
    // must leave the season as it was).
    const QString annee = CheminRucher();
    QStringList deCetteAnnee;
    if (efface) {
        QDirIterator it(annee, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            deCetteAnnee << QDir::cleanPath(it.next());
    }
    // The workshop goes with the archive: an archive without one leaves none.
    QString refus;
    QString echec;
    QStringList ecrits;
    QStringList nonRemis;
    const bool ok =
        ExtraitArchive(archive, DossierDonnees, {QStringLiteral("Atelier/Contenu")}, &refus, &ecrits, &echec, &nonRemis);
    if (!ok) {
        hote.SetStatus('q');
        if (!refus.isEmpty()) {
            InfoBox(QStringLiteral("Cette sauvegarde ne peut pas être chargée :\r") + refus
                        + QStringLiteral(".\r\rAucune donnée n'a été modifiée."),
                    ibErreur);
            return;
        }
        const QString debut = QStringLiteral("Droits insuffisants pour charger cette sauvegarde.\r\r"
                                             "Essayer de lancer Melvado en tant qu'administrateur.\r\r"
                                             "Impossible d'implanter ces données..")
                              + (echec.isEmpty() ? QString() : QStringLiteral("\r\r") + echec);
        if (nonRemis.isEmpty()) {
            InfoBox(debut + QStringLiteral("\r\rAucune donnée n'a été modifiée."), ibErreur);
            return;
        }
        // Part of the archive stayed in place: what is on disk is no longer what the tabs hold.
        DonneesRemplacees = true;
        InfoBox(debut + QStringLiteral("\r\rCe qui n'a pas pu être remis comme avant :\r") + nonRemis.join(QLatin1Char('\r'))
                    + QStringLiteral("\r\r") + titre() + QStringLiteral(" va redémarrer."),
                ibErreur);
        hote.Redemarre();
        return;
    }
    // From here the files on disk are newer than every tab and setting in memory: nothing of
    // them is written again, and the program restarts whatever the last steps do.
    DonneesRemplacees = true;
    QString message = QStringLiteral("Données  importées.");
    try {
        GardeDossiersSauvegarde(Reglages.SaveFolder);
        bool corbeilleRefuse = false;
        if (efface) {
            // The archive holds nothing of this year, as the question said; should it hold some,
            // only the files it did not bring go to the trash.
            const QDir donnees(DossierDonnees);
            const QString relAnnee = donnees.relativeFilePath(annee) + QLatin1Char('/');
            const bool apporte = std::any_of(ecrits.begin(), ecrits.end(), [&](const QString &e) { return e.startsWith(relAnnee); });
            recycle = annee;
            if (!apporte)
                corbeilleRefuse = !RecycleFolder(recycle);
            else
                for (const QString &f : deCetteAnnee)
                    if (!ecrits.contains(donnees.relativeFilePath(f)) && !RecycleFile(f, false))
                        corbeilleRefuse = true;
        }
        DiffereAction(1, true);
        if (question) {
            message = QStringLiteral("Données  antérieures à ") + c + QStringLiteral(" importées\r\rDonnées ") + QStringLiteral(" de ") + c;
            if (efface && corbeilleRefuse)
                message += QStringLiteral(" : la corbeille les a refusées,\relles restent dans le dossier \"") + recycle + QStringLiteral("\".");
            else if (efface)
                message += QStringLiteral(" placées dans la corbeille\rDossier \"") + recycle + QStringLiteral("\".");
            else
                message += QStringLiteral(" conservées.");
        }
        if (efface)
            NouvelleAnnee(true);
    } catch (...) {
        message += QStringLiteral("\r\rLa dernière étape a échoué : ") + MessageExceptionCourante();
    }
    hote.SetStatus('q');
    message += QStringLiteral("\r\r") + titre() + QStringLiteral(" va redémarrer.");
    InfoBox(message, ibInformation);
    hote.Redemarre();
}
