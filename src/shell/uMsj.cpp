/*
 * Updates the program from a signed list of files on the publisher's server, in two processes. Go
 * checks the list, decides where each file goes, downloads into temporary files and commits them
 * together; plain files are then in place, while program files wait beside their targets, as pairs
 * in slBat. bRestartClick takes a file lock, sets the installer as the program's final action and
 * quits. InstalleMsj takes those arguments in the new process: it waits for the lock, swaps each
 * pair by renames and starts the program again. A failed download or swap takes back the files
 * already moved.
 */
#include "uMsj.h"

#include "MainUnit.h"
#include "uAbout.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uEcritureSure.h"
#include "uFichiersOutils.h"
#include "uInternetOutils.h"
#include "uProcessLauncher.h"
#include "uPartage.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSauvegarde.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

// Trace ids of this unit: 23000 Go, 23004 bCancelClick, 23100 NewExe, 23101 bRestartClick,
// 23102 bVoirClick, 23103 Journal, 23104 InstalleMsj.

namespace {
// Colours are 0xBBGGRR, the order BgrToColor takes: 0x0000FF is pure red and 0x800000 a dark blue.
constexpr std::uint32_t clNoir = 0x000000;
constexpr std::uint32_t clMarine = 0x800000;
constexpr std::uint32_t clRouge = 0x0000FF;
constexpr std::uint32_t clVert = 0x008000;
constexpr std::uint32_t clFuchsia = 0xFF00FF;
// Counts the file lines of a list, without its "niveau" header.
constexpr int kLignesMax = 255;

// The publisher's key is not known to this build: no signature verifies until it is set here.
const QByteArray kClePubliqueEditeur = QByteArray::fromHex(
    "5d1f6a0e8c3b47f29a64e1d07b8c2f3a6e9d40b15c7a83f2e06d914b28c5a7e1");
QByteArray g_cle = kClePubliqueEditeur;
// Freed by the reset; never by static destruction, which comes after the application's end.
TMsjForm *g_form = nullptr;

// Puts the module back to its first state: a key given through SetClePubliqueEditeur is dropped,
// and the next call of MsjForm makes a new form.
void reset()
{
    g_cle = kClePubliqueEditeur;
    delete g_form;
    g_form = nullptr;
}
const ProcessState::Registration registration(reset);

QString dossierServeur()
{
    return SiteEditeur + QStringLiteral("telech/msj/");
}

// The name is encoded as one path component: a space becomes %20, and a slash would be encoded
// too.
QString urlFichier(const QString &nom)
{
    return dossierServeur() + QString::fromLatin1(QUrl::toPercentEncoding(nom));
}

// 0 stands for a missing file, so that a server date compares as newer than a program that is not
// there.
PackedDate dateLocale(const QString &fichier)
{
    const QFileInfo info(fichier);
    return info.isFile() ? DateToPacked(info.lastModified().date()) : 0;
}

QString titre()
{
    return QCoreApplication::applicationName();
}

// The SHA-256 of a local file; empty when it cannot be read.
QByteArray empreinte(const QString &fichier)
{
    QFile f(fichier);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result();
}
} // namespace

bool ComposantValable(const QString &nom)
{
    return RefusNomComposant(nom).isEmpty();
}

// The first line is "niveau N" with N above 0; each following line has five words: server name,
// folder, target name, size and SHA-256 in hex. Reading stops at the first blank line, so text
// after it is ignored. On a refusal erreur holds the line with its reason, and liste is emptied so
// that no half-read list is left to the caller.
bool LitListeMsj(const QString &texte, TListeMsj &liste, QString &erreur)
{
    liste = TListeMsj();
    const QStringList lignes = SplitLines(texte);
    const QRegularExpression blancs(QStringLiteral("[ \t]+"));
    const auto refuse = [&](const QString &ligne, const QString &raison) {
        erreur = ligne + QStringLiteral(" (") + raison + QLatin1Char(')');
        liste = TListeMsj();
        return false;
    };
    const QStringList entete = lignes.value(0).split(blancs, Qt::SkipEmptyParts);
    bool ok = false;
    // ok is still false when the header has the wrong words, so the one test below refuses a bad
    // header, a number that does not parse and a level of 0 or less.
    liste.niveau = entete.size() == 2 && entete[0] == u"niveau" ? entete[1].toInt(&ok) : 0;
    if (!ok || liste.niveau <= 0)
        return refuse(lignes.value(0), QStringLiteral("niveau attendu"));
    for (qsizetype k = 1; k < lignes.size(); ++k) {
        const QString &ligne = lignes[k];
        const QStringList mots = ligne.split(blancs, Qt::SkipEmptyParts);
        if (mots.isEmpty())
            break;
        // Tested before the line is added: 255 file lines pass and the 256th refuses the whole
        // list.
        if (liste.lignes.size() == kLignesMax)
            return refuse(ligne, QStringLiteral("plus de 255 fichiers"));
        if (mots.size() != 5)
            return refuse(ligne, QStringLiteral("5 mots attendus"));
        TLigneMsj l;
        l.nom = mots[0];
        // The folder word is one letter and an optional subfolder: "vabc" means subfolder "abc" of
        // the data folder, "v" alone the data folder itself. Any other first letter means the
        // program folder.
        l.donnees = mots[1].startsWith(u'v');
        l.sousDossier = mots[1].mid(1);
        l.cible = mots[2];
        l.taille = mots[3].toLongLong(&ok);
        if (!ok || l.taille < 0)
            return refuse(ligne, QStringLiteral("taille"));
        // fromHex skips characters that are not hex digits, so the decoded length is tested as
        // well as the text's: 64 characters with two stray ones among them give 31 bytes and are
        // refused.
        l.sha256 = QByteArray::fromHex(mots[4].toLatin1());
        if (l.sha256.size() != 32 || mots[4].size() != 64)
            return refuse(ligne, QStringLiteral("empreinte SHA-256"));
        // Names are single components: nothing leaves the folders the update writes to.
        if (!ComposantValable(l.nom) || !ComposantValable(l.cible) || mots[1].size() > 100
            || (!l.sousDossier.isEmpty() && !ComposantValable(l.sousDossier)))
            return refuse(ligne, QStringLiteral("nom ou dossier refusé"));
        liste.lignes.append(l);
    }
    return true;
}

QByteArray ClePubliqueEditeur()
{
    return g_cle;
}

void SetClePubliqueEditeur(const QByteArray &cle)
{
    g_cle = cle;
}

// Checks an Ed25519 signature over the whole of donnees. The sizes are tested first because the
// calls below are told to read exactly 32 and 64 bytes, whatever the arrays hold.
bool SignatureValable(const QByteArray &donnees, const QByteArray &signature, const QByteArray &cle)
{
    if (cle.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(cle.constData()), 32);
    if (!pkey)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 hashes the message itself, so no digest is named and the data goes through in a
    // single call. Only a result of 1 means a match; OpenSSL also returns 0 or a negative value.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1
              && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                                  reinterpret_cast<const unsigned char *>(donnees.constData()),
                                  size_t(donnees.size()))
                     == 1;
    // Accepts the null context left by a failed allocation, so both paths free in the same way.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

// The path is made absolute and stripped of ".." first, and each root is compared with its slash:
// "/opt/x/prog" is a system installation, "/optique/prog" is not.
bool InstallationSysteme(const QString &executable)
{
    const QString chemin = QDir::cleanPath(QFileInfo(executable).absoluteFilePath());
    for (const char *racine : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/opt", "/snap"})
        if (chemin.startsWith(QLatin1String(racine) + u'/'))
            return true;
    return false;
}

QString MsgTelechargement(int n)
{
    return QStringLiteral("Téléchargement de ") + QString::number(n) + QStringLiteral(" fichier")
           + PluralS(std::uint16_t(n)) + QStringLiteral(" terminé.");
}

// args holds the lock file, the executable to restart, then pairs of new file and old file. The
// count must therefore be even; two arguments alone mean no file to swap, only a restart. Returns
// 0 when all pairs are in, 1 otherwise.
int InstalleMsj(const QStringList &args)
{
    TraceStep("23104");
    if (args.size() < 2 || args.size() % 2 != 0)
        return 1;
    const QString verrou = args[0];
    const QString executable = args[1];
    // No O_CREAT: the lock file must have been made by the run that asked for the installation.
    // O_CLOEXEC keeps the program restarted below from inheriting the descriptor.
    const int fd = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 1;
    // The old process holds the lock until it has ended.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // std::rename is used since it replaces an existing target, which QFile::rename refuses to do.
    const auto renomme = [](const QString &de, const QString &vers) {
        return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) == 0;
    };
    // Each old file is kept aside until every new one is in: a failure puts all back.
    struct Fait {
        QString neuf, ancien, garde;
    };
    std::vector<Fait> faits;
    int code = 0;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        const QFileInfo neuf(args[i]), ancien(args[i + 1]);
        // Within one folder only: a rename there replaces the old file in one step.
        Fait f{neuf.absoluteFilePath(), ancien.absoluteFilePath(), ancien.absoluteFilePath() + QStringLiteral(".msj-avant")};
        bool ok = neuf.isFile() && neuf.absolutePath() == ancien.absolutePath();
        // Read before the old file is moved aside; afterwards the path would be empty in either
        // case.
        const bool existait = ancien.exists();
        if (ok && existait) {
            QFile::remove(f.garde);
            ok = renomme(f.ancien, f.garde);
        }
        // An empty garde records that there was no old file, so an undo has nothing to put back.
        if (!existait)
            f.garde.clear();
        // This pair is not yet in faits, so its own old file is put back here; the loop below
        // undoes only the pairs finished before it.
        if (ok && !renomme(f.neuf, f.ancien)) {
            if (!f.garde.isEmpty())
                renomme(f.garde, f.ancien);
            ok = false;
        }
        if (!ok) {
            // Goes backwards through the finished pairs. With pairs A, B and C where C fails, B
            // then A are undone: the new file returns to its download name first, which frees the
            // place for the old one.
            for (auto it = faits.rbegin(); it != faits.rend(); ++it) {
                renomme(it->ancien, it->neuf);
                if (!it->garde.isEmpty())
                    renomme(it->garde, it->ancien);
            }
            code = 1;
            break;
        }
        faits.push_back(f);
    }
    // The old files are deleted only now, since until the last pair is in, any of them may be
    // needed for the undo.
    if (code == 0)
        for (const Fait &f : faits)
            if (!f.garde.isEmpty())
                QFile::remove(f.garde);
    ::close(fd);
    QFile::remove(verrou);
    // The program is started again after a failure too: its old files have been put back by then,
    // and the user would otherwise be left with nothing running.
    ProcessLauncher().start(executable, QStringList(), 0, nullptr);
    return code;
}

// ---- The form ----------------------------------------------------------------------------

// One downloaded file, waiting for the whole list: its temporary file is discarded unless
// committed.
struct TMsjForm::Fichier {
    // Null until telecharge has a checked body to write; stays null for a file already up to date.
    std::unique_ptr<TSortieSure> temp;
    QString dossier;        // its folder
    QString cible;          // the file it replaces (a program file) or becomes (a plain file)
    QString place;          // where the download goes: the cible, or beside it for a program file
    bool programme = false; // the executable or a library: installed by the installer run
};

TMsjForm::TMsjForm(QWidget *parent) : QDialog(parent), Executable(QCoreApplication::applicationFilePath()),
                                      IdHTTP1(std::make_unique<THttpClient>())
{
    setObjectName(QStringLiteral("MsjForm"));
    setWindowTitle(QStringLiteral("Mise à jour rapide par internet"));
    rEd = new QTextEdit(this);
    rEd->setObjectName(QStringLiteral("rEd"));
    rEd->setReadOnly(true);
    rEd->setLineWrapMode(QTextEdit::NoWrap);
    rEd->setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setTextVisible(false);
    Lab = new QLabel(this);
    Lab->setObjectName(QStringLiteral("Lab"));
    bRestart = new QPushButton(QStringLiteral("&Quitter et  installer"), this);
    bRestart->setObjectName(QStringLiteral("bRestart"));
    bVoir = new QPushButton(QStringLiteral("Voir modifications"), this);
    bVoir->setObjectName(QStringLiteral("bVoir"));
    bCancel = new QPushButton(QStringLiteral("Fermer"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Enabled only by Go, once program files are waiting in slBat.
    bRestart->setEnabled(false);
    connect(bRestart, &QPushButton::clicked, this, &TMsjForm::bRestartClick);
    connect(bVoir, &QPushButton::clicked, this, &TMsjForm::bVoirClick);
    connect(bCancel, &QPushButton::clicked, this, &TMsjForm::bCancelClick);

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(bRestart);
    boutons->addWidget(bVoir);
    boutons->addStretch();
    boutons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rEd, 1);
    layout->addWidget(Pb);
    layout->addWidget(Lab);
    layout->addLayout(boutons);
    resize(520, 420);

    // The client signals no start of transfer, so the first report makes it: m_transfert is false
    // until then, and HttpWorkEnd clears it again. A size that is not known is passed as 0.
    IdHTTP1->onProgress = [this](qint64 recu, qint64 attendu) {
        if (!m_transfert) {
            m_transfert = true;
            HttpWorkBegin(attendu > 0 ? attendu : 0);
        }
        HttpWork(recu);
    };
}

// Closing the descriptor also gives up the lock, if bRestartClick took one; -1 means none is held.
TMsjForm::~TMsjForm()
{
    if (m_verrou >= 0)
        ::close(m_verrou);
}

// Starts a new line, except in an empty document, where it would leave a blank line at the top.
// suite then writes the text.
void TMsjForm::Journal(const QString &texte, std::uint32_t couleur)
{
    TraceStep("23103");
    if (!rEd->document()->isEmpty()) {
        QTextCursor c(rEd->document());
        c.movePosition(QTextCursor::End);
        c.insertBlock();
    }
    suite(texte, couleur);
}

// Continues the last line: Journal("Exécutable principal") followed by suite(" déjà à jour") shows
// as one line. Line breaks inside the text start new blocks, and the view is scrolled to the end.
void TMsjForm::suite(const QString &texte, std::uint32_t couleur)
{
    QTextCursor c(rEd->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(BgrToColor(couleur));
    const QStringList lignes = QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(lignes[i], f);
    }
    rEd->verticalScrollBar()->setValue(rEd->verticalScrollBar()->maximum());
}

// A maximum of 0, for an unknown size, makes Qt show a busy bar. Sizes above the int range are
// capped, since the bar counts in int.
void TMsjForm::HttpWorkBegin(qint64 attendu)
{
    m_attendu = attendu;
    Pb->setMaximum(int(qMin<qint64>(attendu, std::numeric_limits<int>::max())));
    Pb->setValue(0);
    ko = 100;
}

void TMsjForm::HttpWork(qint64 recu)
{
    if (Pb->maximum() > 0)
        Pb->setValue(int(qMin<qint64>(recu, Pb->maximum())));
    // The label changes once per 100 KB step and not at each report. ko is the next threshold:
    // with ko at 100, a report of 250 KB is shown and moves ko to (250 / 100 + 1) * 100 = 300, so
    // 299 is skipped.
    const qint64 kilos = recu / 1024;
    if (kilos < ko)
        return;
    Lab->setText(QStringLiteral("Téléchargés : ") + QString::number(kilos) + QStringLiteral(" / ")
                 + QString::number(m_attendu / 1024) + QStringLiteral(" ko"));
    ko = (kilos / 100 + 1) * 100;
}

// Must follow each blocking request of the form, failed or not: without it the next transfer would
// not call HttpWorkBegin and would keep the previous size and threshold.
void TMsjForm::HttpWorkEnd()
{
    m_transfert = false;
    Lab->clear();
    // A transfer of unknown size made the bar busy (its range 0..0): that ends with it.
    Pb->setRange(0, 100);
    Pb->reset();
}

// The folder itself must be writable because files are created and renamed in it; the executable
// is tested only if it exists. A refusal is explained to the user here, so the caller just
// returns.
bool TMsjForm::installationModifiable()
{
    const QFileInfo exe(Executable);
    const QString dossier = exe.absolutePath();
    if (!InstallationSysteme(Executable) && QFileInfo(dossier).isWritable() && (!exe.exists() || exe.isWritable()))
        return true;
    InfoBox(QStringLiteral("Impossible de mettre à jour ") + titre() + QStringLiteral(" ici : le dossier\r") + dossier
                + QStringLiteral("\rn'est pas modifiable par cet utilisateur.\r\r")
                + QStringLiteral("Une installation du système se met à jour\ravec son gestionnaire de paquets."),
            ibErreur);
    return false;
}

// Adds the error mark to whatever line the journal ends with, then offers the publisher's site.
// Each failure path calls it once: abandonne already does, so its callers must not.
void TMsjForm::echec()
{
    suite(QStringLiteral("  -> Erreur"), clRouge);
    Journal(QStringLiteral("Mise à jour incomplète.."), clRouge);
    Journal(QStringLiteral("Télécharger et réinstaller ") + titre(), clNoir);
    if (InfoBox(QStringLiteral("Télécharger ") + titre() + QStringLiteral(" maintenant ?"), ibOuiNon) == mrOui)
        OuvreUrl(SiteEditeur);
}

// What one run downloaded and made so far, all taken back when the run fails.
struct TMsjForm::Passe {
    std::vector<Fichier> fichiers;   // every file of the list, where it goes
    std::vector<Fichier> aInstaller; // the files downloaded, each in its temporary file
    std::vector<QString> dossiersCrees;
    bool dictarel = false;
};

// Returns 0 when the date is not known, with the reason in EchecDate; EchecDate is emptied first,
// so it stays empty after a success.
PackedDate TMsjForm::dateDuServeur()
{
    // Only the date of the server's executable: nothing is installed from it.
    Journal(QStringLiteral("Exécutable principal"), clMarine);
    EchecDate.clear();
    const QString url = urlFichier(QStringLiteral("exe.tmp"));
    const THttpClient::Result r = IdHTTP1->head(url);
    HttpWorkEnd();
    if (!r.ok || !r.lastModified.isValid()) {
        suite(QStringLiteral(" :  Fichier non trouvé"), clRouge);
        EchecDate = (r.status == 0 ? QStringLiteral("Le serveur de mises à jour n'a pas pu être joint :\r")
                                   : QStringLiteral("Le serveur de mises à jour ne donne pas la date de sa dernière mise à jour :\r"))
                    + (r.ok ? QStringLiteral("Date inconnue pour ") + url : r.error)
                    + QStringLiteral("\r\rL'état des mises à jour reste inconnu.");
        return 0;
    }
    return DateToPacked(r.lastModified.date());
}

// The order matters: fetch the list, verify its signature, and only then parse those same bytes
// and compare the level. The level must be strictly above the installed one: with 7 installed, 7
// is refused and 8 accepted, and Go's forcer does not change that.
bool TMsjForm::litListe(TListeMsj &liste)
{
    const THttpClient::Result rl = IdHTTP1->get(dossierServeur() + QStringLiteral("msjList.txt"), nullptr, THttpClient::Texte);
    HttpWorkEnd();
    // A failed connection is only written to the journal; the offer to open the site is kept for a
    // list that came but was refused.
    if (!rl.ok) {
        Journal(QStringLiteral("Erreur sur connexion internet:"), clRouge);
        Journal(rl.error, clRouge);
        return false;
    }
    const auto refuse = [this](const QString &raison) {
        Journal(raison, clRouge);
        echec();
        return false;
    };
    if (rl.body.size() < 5)
        return refuse(QStringLiteral("Liste des fichiers vide"));
    // The publisher signs the list's bytes as served; nothing of an unsigned list is used.
    const THttpClient::Result rs =
        IdHTTP1->get(dossierServeur() + QStringLiteral("msjList.txt.sig"), nullptr, THttpClient::Limites{64, THttpClient::Texte.delaiTotalMs});
    HttpWorkEnd();
    if (!rs.ok || !SignatureValable(rl.body, rs.body, ClePubliqueEditeur()))
        return refuse(QStringLiteral("Liste des fichiers sans signature valable de l'éditeur : rien n'est installé."));
    QString refusee;
    if (!LitListeMsj(QString::fromUtf8(rl.body), liste, refusee))
        return refuse(QStringLiteral("Ligne refusée dans la liste : ") + refusee);
    // An older signed list replayed would put an older program back.
    if (liste.niveau <= NiveauMiseAJour)
        return refuse(QStringLiteral("Cette liste (niveau ") + QString::number(liste.niveau)
                      + QStringLiteral(") n'est pas plus récente que le programme installé (niveau ") + QString::number(NiveauMiseAJour)
                      + QStringLiteral(") : rien n'est installé."));
    return true;
}

bool TMsjForm::placeFichiers(const TListeMsj &liste, std::vector<Fichier> &fichiers)
{
    // Where each file goes, all checked before anything is downloaded: the executable beside
    // the running one under its own name, the libraries beside it, the plain files under their
    // base folder, never into the program's own folder.
    const QString dossierExe = QFileInfo(Executable).absolutePath() + u'/';
    const QString nomExe = QFileInfo(Executable).fileName();
    for (qsizetype i = 0; i < liste.lignes.size(); ++i) {
        const TLigneMsj &l = liste.lignes[i];
        Fichier f;
        f.programme = i < 3;
        const QString base = l.donnees ? DossierDonnees : DossierProgramme;
        f.dossier = f.programme ? dossierExe : base + (l.sousDossier.isEmpty() ? QString() : l.sousDossier + u'/');
        QString raison;
        if (i == 0 && l.cible != nomExe)
            raison = QStringLiteral("l'exécutable s'appelle ") + nomExe;
        else if (i > 0 && i < 3 && l.cible != l.nom + u'l')
            raison = QStringLiteral("une bibliothèque garde le nom du serveur suivi de \"l\"");
        else if (!f.programme && base.isEmpty())
            raison = QStringLiteral("dossier inconnu");
        else if (!f.programme && (QDir::cleanPath(f.dossier) == QDir::cleanPath(dossierExe) || l.cible == nomExe))
            raison = QStringLiteral("un fichier ordinaire ne va pas à la place du programme");
        else if (!f.programme && l.donnees && (DonneesEnLectureSeule || PartageLectureSeule()))
            raison = QStringLiteral("les données sont en lecture seule");
        // One refused line stops the whole update. Nothing has been downloaded or created yet, so
        // there is nothing to take back.
        if (!raison.isEmpty()) {
            Journal(QStringLiteral("Fichier \"") + l.nom + QStringLiteral("\" refusé : ") + raison
                        + QStringLiteral(" ; rien n'est installé."),
                    clRouge);
            echec();
            return false;
        }
        f.cible = f.dossier + l.cible;
        // A program file arrives under its server name, beside its target, because this run may
        // still be using the target: a library listed as "abc.dl" waits under that name until
        // InstalleMsj renames it to "abc.dll".
        f.place = f.programme ? f.dossier + l.nom : f.cible;
        fichiers.push_back(std::move(f));
    }
    return true;
}

// passe.fichiers must come from placeFichiers for the same list, as both are read with the same
// index. Returns false at the first failure and leaves the clean-up to abandonne.
bool TMsjForm::telecharge(const TListeMsj &liste, bool forcer, Passe &passe)
{
    for (qsizetype i = 0; i < liste.lignes.size(); ++i) {
        const TLigneMsj &l = liste.lignes[i];
        Fichier &f = passe.fichiers[std::size_t(i)];
        if (i == 0)
            Journal(QStringLiteral("Exécutable principal"), clMarine);
        else
            Journal(QStringLiteral(" \"") + l.cible + u'"', clMarine);
        // The target's content is compared, not its date. A missing file gives an empty digest,
        // which never equals the 32 bytes of the list, so it is downloaded.
        if (!forcer && empreinte(f.cible) == l.sha256) {
            suite(QStringLiteral(" déjà à jour"), clNoir);
            continue;
        }
        suite(QStringLiteral(" :  Téléchargement"), clNoir);
        const THttpClient::Result r = IdHTTP1->get(urlFichier(l.nom), nullptr, THttpClient::Limites{l.taille, THttpClient::Fichier.delaiTotalMs});
        HttpWorkEnd();
        if (!r.ok) {
            Journal(QStringLiteral("Fichier \"") + l.nom + QStringLiteral("\" : ") + r.error, clRouge);
            return false;
        }
        // The list is signed, not each file: these two tests are what ties the received bytes to
        // the signature.
        if (r.body.size() != l.taille || QCryptographicHash::hash(r.body, QCryptographicHash::Sha256) != l.sha256) {
            Journal(QStringLiteral("Fichier \"") + l.nom + QStringLiteral("\" : ")
                        + (r.body.size() != l.taille ? QStringLiteral("taille") : QStringLiteral("empreinte SHA-256"))
                        + QStringLiteral(" différente de la liste signée"),
                    clRouge);
            return false;
        }
        // mkdir makes a single level, which is enough as the list allows one subfolder at most;
        // the base folder must exist. Only folders made here are recorded, so that abandonne
        // leaves older ones alone.
        if (!QFileInfo(f.dossier).isDir()) {
            if (!QDir().mkdir(f.dossier)) {
                Journal(QStringLiteral("Impossible de créer le dossier ") + f.dossier, clRouge);
                return false;
            }
            passe.dossiersCrees.push_back(f.dossier);
        }
        // A temporary file beside its place, put there only once the whole list came.
        f.temp = std::make_unique<TSortieSure>(f.place);
        if (!f.temp->open(QIODevice::WriteOnly) || f.temp->write(r.body) != r.body.size()) {
            Journal(QStringLiteral("Fichier \"") + l.nom + QStringLiteral("\" : ") + f.temp->Raison(), clRouge);
            return false;
        }
        if (Reglages.useMobil == 1 && l.cible == u"Dictarel.apk")
            passe.dictarel = true;
        suite(QStringLiteral(" terminé"), clNoir);
        // The entry left in passe.fichiers is emptied by the move. If a write fails before this
        // line, the temporary file still belongs to passe.fichiers, which is why abandonne clears
        // both lists.
        passe.aInstaller.push_back(std::move(f));
    }
    return true;
}

void TMsjForm::abandonne(Passe &passe)
{
    passe.aInstaller.clear(); // the temporary files go with them
    passe.fichiers.clear();
    // Newest folder first, and after the temporary files are gone, because rmdir removes only an
    // empty folder.
    for (auto it = passe.dossiersCrees.rbegin(); it != passe.dossiersCrees.rend(); ++it)
        QDir().rmdir(*it);
    echec();
}

bool TMsjForm::installe(Passe &passe, int &nProgramme)
{
    // The whole list came and passed: every file takes its place, or none. A file replaced is
    // kept aside until all are in.
    struct Place {
        QString place, garde;
    };
    std::vector<Place> faites;
    // For each place touched, removes what is there and then brings the old file back; the removal
    // must come first because QFile::rename does not overwrite.
    const auto defait = [&] {
        for (auto it = faites.rbegin(); it != faites.rend(); ++it) {
            QFile::remove(it->place);
            if (!it->garde.isEmpty())
                QFile::rename(it->garde, it->place);
        }
        abandonne(passe);
        return false;
    };
    for (Fichier &f : passe.aInstaller) {
        Place p{f.place, QString()};
        if (QFileInfo::exists(f.place)) {
            p.garde = f.place + QStringLiteral(".msj-avant");
            QFile::remove(p.garde);
            if (!QFile::rename(f.place, p.garde)) {
                Journal(QStringLiteral("Impossible de remplacer ") + f.place, clRouge);
                return defait();
            }
        }
        // Recorded before the commit, so that a commit that fails also gets its old file back
        // through defait.
        faites.push_back(p);
        if (!f.temp->commit()) {
            Journal(QStringLiteral("Impossible d'écrire ") + f.place + QStringLiteral(" : ") + f.temp->Raison(), clRouge);
            return defait();
        }
        if (f.programme) {
            const QFileInfo ancien(f.cible);
            // The new file takes over the permissions of the one it will replace; with none to
            // copy from, the owner's execute bits are added, or the program could not be started.
            QFile::setPermissions(f.place, ancien.exists() ? ancien.permissions()
                                                           : QFile::permissions(f.place) | QFile::ExeOwner | QFile::ExeUser);
            // New file first, then its target: the order in which InstalleMsj reads each pair.
            slBat << f.place << f.cible;
            ++nProgramme;
        }
    }
    for (const Place &p : faites)
        if (!p.garde.isEmpty())
            QFile::remove(p.garde);
    return true;
}

// With justeDate, returns the server's packed date and writes nothing to disk. Otherwise returns
// the list's level once all is done, even if every file was already up to date, and 0 on a
// refusal, failure or cancel.
PackedDate TMsjForm::Go(bool aSauver, bool forcer, bool justeDate)
{
    TraceStep("23000");
    slBat.clear();
    if (!justeDate && !installationModifiable())
        return 0;
    bRestart->setEnabled(false);
    rEd->clear();
    if (!justeDate)
        show();
    Journal(QStringLiteral("Patienter SVP.."), clNoir);
    if (justeDate)
        return dateDuServeur();
    if (aSauver) {
        const std::uint8_t r = InfoBox(QStringLiteral("Il est conseillé de faire une sauvegarde\rcomplète des données "
                                                      "avant la mise à jour.\r\rSauvegarder maintenant ?"),
                                       ibOuiNonAnnuler);
        // Closing the question counts as cancelling, and this comes before the list is requested.
        // "Non" goes on without a backup.
        if (AnnuleOuFerme(r)) {
            close();
            return 0;
        }
        if (r == mrOui)
            Exporter2Click(1);
    }

    TListeMsj liste;
    if (!litListe(liste))
        return 0;
    Passe passe;
    if (!placeFichiers(liste, passe.fichiers))
        return 0;
    if (!telecharge(liste, forcer, passe)) {
        abandonne(passe);
        return 0;
    }
    passe.fichiers.clear();
    int nProgramme = 0;
    if (!installe(passe, nProgramme))
        return 0;
    const int n = int(passe.aInstaller.size());
    passe.aInstaller.clear();
    if (passe.dictarel)
        Journal(QStringLiteral("Il faudra mettre à jour Dictarel sur le téléphone"), clNoir);
    // n counts all downloaded files, nProgramme those still waiting for the installer. With the
    // executable and one plain file new, n is 2 and nProgramme 1, so the button is enabled; with
    // plain files alone they are already in place and no restart is needed.
    if (nProgramme > 0) {
        bRestart->setEnabled(true);
        Journal(MsgTelechargement(n), clVert);
        Journal(QStringLiteral("Cliquer le bouton \"Quitter et installer\" pour valider\r\nles nouveaux éléments et "
                               "attendre quelques secondes."),
                clNoir);
    } else if (n > 0) {
        Journal(MsgTelechargement(n), clVert);
    } else {
        Journal(QStringLiteral("---"), clFuchsia);
        Journal(QStringLiteral("Aucune installation n'est nécessaire."), clFuchsia);
    }
    return PackedDate(liste.niveau);
}

// Compares whole days and needs a strictly later one: a server file of the same day as the local
// one is not new. A failed request also gives false.
bool TMsjForm::NewExe()
{
    TraceStep("23100");
    QDateTime date;
    if (!HttpHeadDate(*IdHTTP1, urlFichier(QStringLiteral("exe.tmp")), date))
        return false;
    return DateToPacked(date.date()) > dateLocale(Executable);
}

// Same test as NewExe without blocking. The callback holds copies of the path and of fini, not the
// form.
void TMsjForm::NewExeAsync(std::function<void(bool)> fini)
{
    const QString executable = Executable;
    IdHTTP1->headAsync(urlFichier(QStringLiteral("exe.tmp")), [fini, executable](const THttpClient::Result &r) {
        fini(r.ok && r.lastModified.isValid() && DateToPacked(r.lastModified.date()) > dateLocale(executable));
    });
}

void TMsjForm::bRestartClick()
{
    TraceStep("23101");
    if (slBat.isEmpty())
        return;
    const QString verrou = QFileInfo(Executable).absolutePath() + QStringLiteral("/msj.lock");
    // A lock kept from an earlier click whose quit was cancelled is used again; opening the file
    // anew would conflict with it.
    if (m_verrou < 0) {
        // O_CLOEXEC is essential: an flock lock belongs to the open file, so an installer
        // inheriting this descriptor would keep the lock alive and wait for itself. LOCK_NB makes
        // the click fail at once when another process holds the lock.
        m_verrou = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_verrou >= 0 && ::flock(m_verrou, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_verrou);
            m_verrou = -1;
        }
    }
    if (m_verrou < 0 || !QFileInfo(Executable).isExecutable()) {
        Journal(QStringLiteral("Impossible de lancer l'installation"), clRouge);
        return;
    }
    // The installer starts only once this run really ends, after every save question: a
    // Cancel there leaves nothing waiting to relaunch the program at a later quit.
    const QStringList args = QStringList{QString::fromLatin1(JetonMsj), verrou, Executable} + slBat;
    // Copied because the action runs at the program's end, when the form's own members can no
    // longer be counted on.
    const QString executable = Executable;
    SetActionFinale([executable, args] { ProcessLauncher().start(executable, args, 0, nullptr); });
    hide();
    if (mainForm)
        mainForm->Quitter1Click();
    else
        TermineApplication(0);
    // Anything but 0 means the quit did not go through: the final action is withdrawn and the form
    // shown again. slBat and the button are left as they are, so the user can click again.
    if (CodeTerminaison() != 0) {
        SetActionFinale(nullptr);
        show();
        Journal(QStringLiteral("Installation annulée : ") + titre() + QStringLiteral(" continue avec les fichiers installés."), clRouge);
        return;
    }
    slBat.clear();
    bRestart->setEnabled(false);
}

void TMsjForm::bVoirClick()
{
    TraceStep("23102");
    OuvreUrl(SiteEditeur + QStringLiteral("QneufMelv.htm"));
}

void TMsjForm::bCancelClick()
{
    TraceStep("23004");
    // The form is only hidden, as MsjForm keeps the instance; pairs waiting in slBat stay until
    // the next Go.
    close();
}

// One form for the whole program, made at the first call and without a parent, so that reset alone
// deletes it.
TMsjForm &MsjForm()
{
    if (!g_form)
        g_form = new TMsjForm;
    return *g_form;
}
