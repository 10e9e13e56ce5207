#include "uMsj.h"

#include "MainUnit.h"
#include "uCouleurs.h"
#include "uDiversOutils.h"
#include "uInternetOutils.h"
#include "uProcessLauncher.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uSauvegarde.h"
#include "uTextesOutils.h"
#include "uTraceur.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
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
constexpr std::uint32_t clNoir = 0x000000;
constexpr std::uint32_t clMarine = 0x800000;
constexpr std::uint32_t clRouge = 0x0000FF;
constexpr std::uint32_t clVert = 0x008000;
constexpr std::uint32_t clFuchsia = 0xFF00FF;
constexpr int kLignesMax = 255;

// The publisher's key is not known to this build: no signature verifies until it is set here.
const QByteArray kClePubliqueEditeur = QByteArray::fromHex(
    "5d1f6a0e8c3b47f29a64e1d07b8c2f3a6e9d40b15c7a83f2e06d914b28c5a7e1");
QByteArray g_cle = kClePubliqueEditeur;
// Freed by the reset; never by static destruction, which comes after the application's end.
TMsjForm *g_form = nullptr;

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

QString urlFichier(const QString &nom)
{
    return dossierServeur() + QString::fromLatin1(QUrl::toPercentEncoding(nom));
}

PackedDate dateLocale(const QString &fichier)
{
    const QFileInfo info(fichier);
    return info.isFile() ? DateToPacked(info.lastModified().date()) : 0;
}

QString titre()
{
    return QCoreApplication::applicationName();
}
} // namespace

bool ComposantValable(const QString &nom)
{
    if (nom.isEmpty() || nom == u"." || nom == u"..")
        return false;
    for (const QChar c : nom)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

bool LitListeMsj(const QString &texte, QList<TLigneMsj> &lignes, QString &erreur)
{
    lignes.clear();
    for (const QString &ligne : SplitLines(texte)) {
        if (lignes.size() == kLignesMax)
            break;
        const QStringList mots = ligne.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
        if (mots.isEmpty())
            break;
        TLigneMsj l;
        l.nom = mots[0];
        const QString code = mots.value(1);
        l.donnees = code.startsWith(u'v');
        l.sousDossier = code.mid(1, 99);
        if (!ComposantValable(l.nom) || (!l.sousDossier.isEmpty() && !ComposantValable(l.sousDossier))) {
            erreur = ligne;
            lignes.clear();
            return false;
        }
        lignes.append(l);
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

bool SignatureValable(const QByteArray &donnees, const QByteArray &signature, const QByteArray &cle)
{
    if (cle.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(cle.constData()), 32);
    if (!pkey)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1
              && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                                  reinterpret_cast<const unsigned char *>(donnees.constData()),
                                  size_t(donnees.size()))
                     == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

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

int InstalleMsj(const QStringList &args)
{
    TraceStep("23104");
    if (args.size() < 2 || args.size() % 2 != 0)
        return 1;
    const QString verrou = args[0];
    const QString executable = args[1];
    const int fd = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 1;
    // The old process holds the lock until it has ended.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    int code = 0;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        const QFileInfo neuf(args[i]), ancien(args[i + 1]);
        // Within one folder only: a rename there replaces the old file in one step.
        if (!neuf.isFile() || neuf.absolutePath() != ancien.absolutePath()
            || std::rename(QFile::encodeName(neuf.absoluteFilePath()).constData(),
                           QFile::encodeName(ancien.absoluteFilePath()).constData())
                   != 0) {
            code = 1;
            break;
        }
    }
    ::close(fd);
    QFile::remove(verrou);
    ProcessLauncher().start(executable, QStringList(), 0, nullptr);
    return code;
}

// ---- The form ----------------------------------------------------------------------------

// One downloaded file, waiting for the whole list: its temporary file is discarded unless
// committed.
struct TMsjForm::Fichier {
    std::unique_ptr<QSaveFile> temp;
    QString cible;         // the file it replaces (a program file) or becomes (a plain file)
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

    IdHTTP1->onProgress = [this](qint64 recu, qint64 attendu) {
        if (!m_transfert) {
            m_transfert = true;
            HttpWorkBegin(attendu > 0 ? attendu : 0);
        }
        HttpWork(recu);
    };
}

TMsjForm::~TMsjForm()
{
    if (m_verrou >= 0)
        ::close(m_verrou);
}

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
    const qint64 kilos = recu / 1024;
    if (kilos < ko)
        return;
    Lab->setText(QStringLiteral("Téléchargés : ") + QString::number(kilos) + QStringLiteral(" / ")
                 + QString::number(m_attendu / 1024) + QStringLiteral(" ko"));
    ko = (kilos / 100 + 1) * 100;
}

void TMsjForm::HttpWorkEnd()
{
    m_transfert = false;
    Lab->clear();
    Pb->reset();
}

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

void TMsjForm::echec()
{
    suite(QStringLiteral("  -> Erreur"), clRouge);
    Journal(QStringLiteral("Mise à jour incomplète.."), clRouge);
    Journal(QStringLiteral("Télécharger et réinstaller ") + titre(), clNoir);
    if (InfoBox(QStringLiteral("Télécharger ") + titre() + QStringLiteral(" maintenant ?"), ibOuiNon) == mrOui)
        OuvreUrl(SiteEditeur);
}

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
    if (aSauver && !justeDate) {
        const std::uint8_t r = InfoBox(QStringLiteral("Il est conseillé de faire une sauvegarde\rcomplète des données "
                                                      "avant la mise à jour.\r\rSauvegarder maintenant ?"),
                                       ibOuiNonAnnuler);
        if (r == mrAnnuler) {
            close();
            return 0;
        }
        if (r == mrOui)
            Exporter2Click(1);
    }

    QString liste;
    HttpGetText(*IdHTTP1, dossierServeur() + QStringLiteral("msjList.txt"), 0, liste);
    HttpWorkEnd();
    if (liste.startsWith(u'-')) {
        Journal(QStringLiteral("Erreur sur connexion internet:"), clRouge);
        Journal(liste.mid(1), clRouge);
        return 0;
    }
    QList<TLigneMsj> lignes;
    QString refusee;
    if (liste.size() < 5) {
        echec();
        return 0;
    }
    // Every name is checked before anything is asked of the server.
    if (!LitListeMsj(liste, lignes, refusee)) {
        Journal(QStringLiteral("Nom refusé dans la liste : ") + refusee, clRouge);
        echec();
        return 0;
    }

    PackedDate dateServeur = 0;
    std::vector<Fichier> fichiers;
    std::vector<QString> dossiersCrees;
    bool dictarel = false;
    const auto abandon = [&] {
        fichiers.clear(); // the temporary files go with them
        for (auto it = dossiersCrees.rbegin(); it != dossiersCrees.rend(); ++it)
            QDir().rmdir(*it);
        echec();
        return dateServeur;
    };
    const QString dossierExe = QFileInfo(Executable).absolutePath() + u'/';
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const TLigneMsj &l = lignes[i];
        if (i == 0)
            Journal(QStringLiteral("Exécutable principal"), clMarine);
        else if (i < 3)
            Journal(QStringLiteral(" \"") + l.nom + QStringLiteral("l\""), clMarine);
        else
            Journal(QStringLiteral(" \"") + l.nom, clMarine);

        QDateTime date;
        if (!HttpHeadDate(*IdHTTP1, urlFichier(l.nom), date)) {
            suite(QStringLiteral(" :  Fichier non trouvé"), clRouge);
            if (justeDate)
                return 0;
            return abandon();
        }
        dateServeur = DateToPacked(date.date());
        if (justeDate)
            return dateServeur;

        // Where it goes: the executable beside the running one, the others under their base.
        const QString base = l.donnees ? DossierDonnees : DossierProgramme;
        const QString dossier = i == 0 ? dossierExe
                                       : base + (l.sousDossier.isEmpty() ? QString() : l.sousDossier + u'/');
        Fichier f;
        f.programme = i < 3;
        f.cible = i == 0 ? Executable : dossier + l.nom + (i < 3 ? QStringLiteral("l") : QString());
        const QString place = f.programme ? dossier + l.nom : f.cible;
        if (base.isEmpty() && i > 0) {
            suite(QStringLiteral(" :  Dossier inconnu"), clRouge);
            return abandon();
        }
        const PackedDate locale = dateLocale(f.cible);
        if (!forcer && locale >= dateServeur) {
            suite(QStringLiteral(" déjà à jour: ") + PackedDateToText(locale, 0), clNoir);
            continue;
        }
        suite(QStringLiteral(" :  Téléchargement"), clNoir);
        const THttpClient::Result r = IdHTTP1->get(urlFichier(l.nom));
        HttpWorkEnd();
        if (!r.ok) {
            Journal(r.error, clRouge);
            return abandon();
        }
        if (f.programme) {
            const THttpClient::Result sig = IdHTTP1->get(urlFichier(l.nom + QStringLiteral(".sig")));
            HttpWorkEnd();
            if (!sig.ok || !SignatureValable(r.body, sig.body, ClePubliqueEditeur())) {
                Journal(QStringLiteral("Signature de l'éditeur absente ou non valable"), clRouge);
                return abandon();
            }
        }
        if (i > 0 && !QFileInfo(dossier).isDir()) {
            if (!QDir().mkdir(dossier)) {
                Journal(QStringLiteral("Impossible de créer le dossier ") + dossier, clRouge);
                return abandon();
            }
            dossiersCrees.push_back(dossier);
        }
        f.temp = std::make_unique<QSaveFile>(place);
        if (!f.temp->open(QIODevice::WriteOnly) || f.temp->write(r.body) != r.body.size()) {
            Journal(f.temp->errorString(), clRouge);
            return abandon();
        }
        if (Reglages.useMobil == 1 && l.nom == u"Dictarel.apk")
            dictarel = true;
        fichiers.push_back(std::move(f));
        suite(QStringLiteral(" terminé"), clNoir);
    }

    // The whole list came: the files take their places.
    int nProgramme = 0;
    for (Fichier &f : fichiers) {
        const QString place = f.temp->fileName();
        if (!f.temp->commit()) {
            Journal(f.temp->errorString(), clRouge);
            return abandon();
        }
        if (f.programme) {
            const QFileInfo ancien(f.cible);
            QFile::setPermissions(place, ancien.exists() ? ancien.permissions()
                                                         : QFile::permissions(place) | QFile::ExeOwner | QFile::ExeUser);
            slBat << place << f.cible;
            ++nProgramme;
        }
    }
    const int n = int(fichiers.size());
    fichiers.clear();
    if (dictarel)
        Journal(QStringLiteral("Il faudra mettre à jour Dictarel sur le téléphone"), clNoir);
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
    return dateServeur;
}

bool TMsjForm::NewExe()
{
    TraceStep("23100");
    QDateTime date;
    if (!HttpHeadDate(*IdHTTP1, urlFichier(QStringLiteral("exe.tmp")), date))
        return false;
    return DateToPacked(date.date()) > dateLocale(Executable);
}

void TMsjForm::bRestartClick()
{
    TraceStep("23101");
    if (slBat.isEmpty())
        return;
    const QString verrou = QFileInfo(Executable).absolutePath() + QStringLiteral("/msj.lock");
    if (m_verrou < 0) {
        m_verrou = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_verrou >= 0 && ::flock(m_verrou, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_verrou);
            m_verrou = -1;
        }
    }
    const QStringList args = QStringList{QString::fromLatin1(JetonMsj), verrou, Executable} + slBat;
    if (m_verrou < 0 || !ProcessLauncher().start(Executable, args, 0, nullptr)) {
        Journal(QStringLiteral("Impossible de lancer l'installation"), clRouge);
        return;
    }
    slBat.clear();
    bRestart->setEnabled(false);
    hide();
    if (mainForm)
        mainForm->Quitter1Click();
    else
        TermineApplication(0);
}

void TMsjForm::bVoirClick()
{
    TraceStep("23102");
    OuvreUrl(SiteEditeur + QStringLiteral("QneufMelv.htm"));
}

void TMsjForm::bCancelClick()
{
    TraceStep("23004");
    close();
}

TMsjForm &MsjForm()
{
    if (!g_form)
        g_form = new TMsjForm;
    return *g_form;
}
