// The self-update against the loopback server: a temporary installation (program folder with
// its Bin folder, data folder), a key pair made here, the publisher's list and files served
// with chosen dates.
#include "EditeurTest.h"
#include "TestEdition.h"
#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "FakeProcessLauncher.h"
#include "HttpTestServer.h"
#include "MainUnit.h"
#include "TestBoxes.h"
#include "uCouleurs.h"
#include "uInternetOutils.h"
#include "uMsj.h"
#include "uApiBox.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

#include <memory>

#ifndef MELVADO_LENTEUR
// The factor multiplies the HTTP timeout set in SetUp; a build that defines nothing gets 1, so
// 3000 ms.
#define MELVADO_LENTEUR 1
#endif

namespace {
// Three fixed dates on either side of the installed files: kAncien is 28 days before kLocal and
// kNouveau 40 days after it. UTC keeps the instants the same whatever the machine's time zone.
const QDateTime kLocal(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime kAncien(QDate(2025, 2, 1), QTime(12, 0), Qt::UTC);
const QDateTime kNouveau(QDate(2025, 4, 10), QTime(12, 0), Qt::UTC);

// Creates the missing parent folders, replaces the file's content and gives it a chosen date.
// ASSERT_TRUE leaves this helper only, not the calling test, which goes on with the failure
// recorded.
void ecrit(const QString &chemin, const QByteArray &octets, const QDateTime &date = kLocal)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    // The bytes must reach the disk before the date is set: a buffered write at close would put
    // the current time back on the file.
    f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
}

// A file that can't be opened gives a marker instead of an empty array, so a missing file and an
// empty one never compare equal.
QByteArray lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Every folder and file under racine with its bytes.
QMap<QString, QByteArray> arbre(const QString &racine)
{
    QMap<QString, QByteArray> a;
    // Hidden entries are listed too, so that a leftover dot file also makes two snapshots differ.
    QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Folders get an entry of their own; a folder created and left empty would otherwise go
        // unnoticed when two trees are compared.
        a.insert(QDir(racine).relativeFilePath(p), it.fileInfo().isDir() ? QByteArray("<dossier>") : lit(p));
    }
    return a;
}

// Gives each test a fresh installation in a temporary folder, a loopback server in place of the
// publisher's site, and a form that works on that folder. Tests usually follow the same path:
// serve a signed list with sert(), run Go(), then compare installe(), journal(), slBat and the
// server's request log with what they expect.
class MsjTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString base, bin, donnees;
    HttpTestServer server;
    FakeNetState net{true};
    CleTest cle;
    std::unique_ptr<TMsjForm> form;
    // Exit codes received by the termination handler, in order. An empty vector means that the
    // program did not ask to end.
    std::vector<int> codes;

    void SetUp() override
    {
        // The three folders end with a slash because the tests build paths by plain concatenation,
        // as in bin + "exe.tmp".
        base = dir.path() + QStringLiteral("/Melvado/");
        bin = base + QStringLiteral("Bin/");
        donnees = dir.path() + QStringLiteral("/Donnees/");
        // These settings are global to the process. They are written again before each test of the
        // fixture, so a test may change SiteEditeur without disturbing the next one.
        DossierProgramme = base;
        DossierDonnees = donnees;
        SiteEditeur = server.url(QStringLiteral("/"));
        // From here on the form checks lists against the test's public key, which is what lets
        // sert() sign them with cle.
        SetClePubliqueEditeur(cle.publique());
        // Stretched in a sanitized build, whose served programs are twenty times larger.
        SetHttpTimeoutMs(3000 * MELVADO_LENTEUR);
        // The handler records the code and returns, so a test goes on after the program has asked
        // to end. It captures this, hence its removal in TearDown.
        SetTerminaisonHandler([this](int c) { codes.push_back(c); });
        ecrit(bin + QStringLiteral("Melvado"), "exécutable 24.05");
        // Owner rwx, group r-x, nothing for others (0750). This is a mode that a newly written
        // file would hardly get by itself, so the later check that exe.tmp has the same
        // permissions means something.
        QFile::setPermissions(bin + QStringLiteral("Melvado"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                   | QFile::ReadGroup | QFile::ExeGroup);
        ecrit(bin + QStringLiteral("outil.dll"), "bibliothèque ancienne");
        ecrit(bin + QStringLiteral("aide.dll"), "autre bibliothèque ancienne");
        ecrit(donnees + QStringLiteral("Images/Ruche.jpg"), "image ancienne");
        ecrit(base + QStringLiteral("Dictarel.apk"), "paquet ancien");
        // Built after the global settings so that it starts with the temporary folders and the
        // test server already in place.
        form = std::make_unique<TMsjForm>();
        // Without this the update would concern the test's own executable instead of the one in
        // the temporary installation.
        form->Executable = bin + QStringLiteral("Melvado");
    }
    void TearDown() override
    {
        // The form goes first, while the server, the folders and the handler it may use still
        // exist.
        form.reset();
        SetTerminaisonHandler(nullptr);
    }

    // The signed list and each of its files; the list's lines are made by ligne().
    struct Serveur {
        QString nom;
        QByteArray contenu;
    };
    // Serves the list, its signature and the files. The signature covers the same UTF-8 bytes as
    // the list served. A test that wants a bad answer calls this first and then serves one address
    // again; in the opposite order the good answer would replace the bad one.
    void sert(const QString &liste, const QList<Serveur> &fichiers, bool signe = true)
    {
        server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, liste.toUtf8());
        // With signe false nothing is served at the signature's address, but a signature served
        // earlier in the same test stays there.
        if (signe)
            server.serve(QStringLiteral("/telech/msj/msjList.txt.sig"), 200, cle.signe(liste.toUtf8()));
        for (const Serveur &f : fichiers)
            server.serve(QStringLiteral("/telech/msj/") + f.nom, 200, f.contenu, kNouveau);
    }
    // Size and hash come from contenu, so the line matches the file as long as the same bytes are
    // served. For example ligne("x", "p", "../x", "x") begins with "x p ../x 1 ", followed by the
    // SHA-256 of "x".
    static QString ligne(const QString &nom, const QString &code, const QString &cible, const QByteArray &contenu)
    {
        return LigneMsjTest(nom, code, cible, contenu);
    }
    // The default level is above 12923, the level of the running program, so a list made with it
    // counts as newer. The refusal cases pass 12900 and 12923 to get an older and an equal one.
    static QString entete(int niveau = 12950) { return QStringLiteral("niveau %1\n").arg(niveau); }
    // Every file of the full list, new.
    static QList<Serveur> nouveaux()
    {
        // The names are those on the server. The order is fixed: lignesDe() takes the entries by
        // position, and tests replace contents through the same indexes 0 to 4.
        return {{"exe.tmp", "exécutable 24.06"},
                {"outil.dl", "bibliothèque nouvelle"},
                {"aide.dl", "autre bibliothèque nouvelle"},
                {"Ruche.jpg", "image nouvelle"},
                {"Dictarel.apk", "paquet nouveau"}};
    }
    static QString lignesDe(const QList<Serveur> &f)
    {
        // Needs at least five entries in the order of nouveaux(). The second word gives the
        // destination: p for the program folder and v for the data folder, followed by a
        // subfolder, so pBin is Bin under the program and vImages is Images under the data.
        return ligne("exe.tmp", "pBin", "Melvado", f[0].contenu) + ligne("outil.dl", "pBin", "outil.dll", f[1].contenu)
               + ligne("aide.dl", "pBin", "aide.dll", f[2].contenu) + ligne("Ruche.jpg", "vImages", "Ruche.jpg", f[3].contenu)
               + ligne("Dictarel.apk", "p", "Dictarel.apk", f[4].contenu);
    }
    static QString listeComplete() { return entete() + lignesDe(nouveaux()); }
    QStringList gets() const
    {
        // Leaves out the HEAD requests and cuts the four characters of "GET ", so the result holds
        // bare paths in the order they were asked.
        QStringList g;
        for (const QString &r : server.requests)
            if (r.startsWith(QStringLiteral("GET ")))
                g << r.mid(4);
        return g;
    }
    QStringList journal() const
    {
        QStringList l;
        // One entry per paragraph of the rich text, empty ones included.
        for (QTextBlock b = form->rEd->document()->begin(); b.isValid(); b = b.next())
            l << b.text();
        return l;
    }
    // The colour ($BBGGRR) of the journal's first text texte; -1 when it is not there.
    qint64 couleur(const QString &texte) const
    {
        for (QTextBlock b = form->rEd->document()->begin(); b.isValid(); b = b.next()) {
            // The text must lie within one paragraph. Its first character alone decides the colour
            // returned.
            const qsizetype i = b.text().indexOf(texte);
            if (i < 0)
                continue;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Fragment positions count from the start of the document and i from the start of
                // the paragraph, hence the subtraction. In "Exécutable principal :  Téléchargement
                // terminé" the text " :  Téléchargement" starts at i = 20, so a first fragment
                // covering 0 to 19 is passed over and the next one gives the colour.
                if (f.position() - b.position() <= i && i < f.position() - b.position() + f.length())
                    return ColorToBgr(f.charFormat().foreground().color());
            }
        }
        // No 24-bit colour is negative, so a missing text fails any comparison with an expected
        // colour.
        return -1;
    }
    // Takes in the program and the data folders together, with keys such as "Melvado/Bin/exe.tmp".
    // Two equal snapshots mean that nothing was added, removed or changed.
    QMap<QString, QByteArray> installe() const { return arbre(dir.path()); }
};

TEST(MsjListe, EveryLineNamesItsFileSizeAndHashAsSingleComponents)
{
    // 64 hexadecimal digits, which the parser must turn into 32 bytes of 0xAA.
    const QString h(64, u'a');
    // Mixes what the parser has to accept: a CR LF line end, and a tab as separator. The
    // well-formed line after the empty one must not be counted, which is why two lines are
    // expected from three.
    const QString ok = QStringLiteral("niveau 12950\nexe.tmp pBin Melvado 3 ") + h + QStringLiteral("\r\nRuche.jpg\tvImages Ruche.jpg 12 ") + h
                       + QStringLiteral("\n\nignoré p x 1 ") + h + u'\n';
    TListeMsj liste;
    QString erreur;
    ASSERT_TRUE(LitListeMsj(ok, liste, erreur)) << erreur.toStdString();
    EXPECT_EQ(liste.niveau, 12950);
    ASSERT_EQ(liste.lignes.size(), 2);
    EXPECT_EQ(liste.lignes[0].nom, QStringLiteral("exe.tmp"));
    EXPECT_FALSE(liste.lignes[0].donnees);
    EXPECT_EQ(liste.lignes[0].sousDossier, QStringLiteral("Bin"));
    EXPECT_EQ(liste.lignes[0].cible, QStringLiteral("Melvado"));
    EXPECT_EQ(liste.lignes[0].taille, 3);
    EXPECT_EQ(liste.lignes[0].sha256, QByteArray(32, char(0xAA)));
    EXPECT_TRUE(liste.lignes[1].donnees);
    EXPECT_EQ(liste.lignes[1].sousDossier, QStringLiteral("Images"));

    // Each text breaks one rule and is paired with the reason expected in parentheses at the end
    // of the error.
    const struct {
        QString texte;
        const char *raison;
    } refus[] = {
        {QStringLiteral("exe.tmp pBin Melvado 3 ") + h + u'\n', "niveau attendu"},
        {QStringLiteral("niveau x\n"), "niveau attendu"},
        {QStringLiteral("niveau 12950\nexe.tmp pBin Melvado 3\n"), "5 mots attendus"},
        {QStringLiteral("niveau 12950\nx p ../x 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\nx p /etc/passwd 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\nx vBin/Melvado y 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\nx v y\\\\z 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\n.. p y 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\nx p.. y 3 ") + h + u'\n', "nom ou dossier refusé"},
        {QStringLiteral("niveau 12950\nx p y -3 ") + h + u'\n', "taille"},
        {QStringLiteral("niveau 12950\nx p y 3 abc\n"), "empreinte SHA-256"},
    };
    for (const auto &c : refus) {
        // The same liste is used throughout. It still holds two lines from the successful call
        // when the first refusal runs, so the emptiness check below also proves that a refusal
        // clears earlier content.
        EXPECT_FALSE(LitListeMsj(c.texte, liste, erreur)) << c.texte.toStdString();
        EXPECT_TRUE(erreur.endsWith(QStringLiteral(" (") + QString::fromUtf8(c.raison) + u')')) << erreur.toStdString();
        EXPECT_TRUE(liste.lignes.isEmpty());
    }
}

TEST(MsjSignature, OnlyThePublishersKeyOverTheSameBytesVerifies)
{
    // Two key pairs local to this test, so the result doesn't depend on a key that the fixture may
    // have installed before.
    const CleTest editeur, autre;
    const QByteArray fichier("contenu de l'exécutable");
    const QByteArray sig = editeur.signe(fichier);
    EXPECT_TRUE(SignatureValable(fichier, sig, editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier + "x", sig, editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier, sig, autre.publique()));
    EXPECT_FALSE(SignatureValable(fichier, autre.signe(fichier), editeur.publique()));
    // A wrong length must give a plain refusal: here a signature cut to 63 bytes, then a key cut
    // to 31.
    EXPECT_FALSE(SignatureValable(fichier, sig.left(63), editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier, sig, editeur.publique().left(31)));
    EXPECT_FALSE(SignatureValable(fichier, QByteArray(64, '\0'), editeur.publique()));
    // The key built into the program is not the test's.
    EXPECT_FALSE(SignatureValable(fichier, sig, ClePubliqueEditeur()));
}

TEST(MsjInstallation, SystemFoldersAreTheirPackageManagersOwn)
{
    // The match is on whole leading components of the cleaned path: /usrx is not /usr, a usr
    // folder below /home doesn't count, and /tmp/../usr/bin is recognised as /usr/bin.
    const struct {
        const char *exe;
        bool systeme;
    } cas[] = {{"/usr/bin/Melvado", true},         {"/usr/lib/melvado/Bin/Melvado", true},
               {"/opt/Melvado/Bin/Melvado", true},  {"/usr/local/bin/Melvado", true},
               {"/home/a/Melvado/Bin/Melvado", false}, {"/home/a/usr/Bin/Melvado", false},
               {"/usrx/Bin/Melvado", false},        {"/tmp/../usr/bin/Melvado", true}};
    for (const auto &c : cas)
        EXPECT_EQ(InstallationSysteme(QString::fromLatin1(c.exe)), c.systeme) << c.exe;
}

TEST(MsjTextes, DownloadMessageAndProgressLabel)
{
    EXPECT_EQ(MsgTelechargement(1), QStringLiteral("Téléchargement de 1 fichier terminé."));
    EXPECT_EQ(MsgTelechargement(3), QStringLiteral("Téléchargement de 3 fichiers terminé."));

    TMsjForm form;
    // The handlers are called directly, without a request, so the byte counts are exact.
    form.HttpWorkBegin(250000);
    EXPECT_EQ(form.Pb->maximum(), 250000);
    EXPECT_EQ(form.Pb->value(), 0);
    // The bar follows each count, while the label moves by larger steps and shows whole units of
    // 1024 bytes: 250000 gives 244 and 120000 gives 117. At 130000 the label keeps 117 although
    // 126 would be exact, and at 250000 it stays at 205.
    const struct {
        qint64 recu;
        const char *label;
    } pas[] = {{50000, ""},
               {120000, "Téléchargés : 117 / 244 ko"},
               {130000, "Téléchargés : 117 / 244 ko"},
               {210000, "Téléchargés : 205 / 244 ko"},
               {250000, "Téléchargés : 205 / 244 ko"}};
    for (const auto &p : pas) {
        form.HttpWork(p.recu);
        EXPECT_EQ(form.Pb->value(), p.recu);
        EXPECT_EQ(form.Lab->text(), QString::fromUtf8(p.label)) << p.recu;
    }
    form.HttpWorkEnd();
    EXPECT_TRUE(form.Lab->text().isEmpty());
    // One below the minimum is the state in which QProgressBar has no progress to show, the same
    // as after reset().
    EXPECT_EQ(form.Pb->value(), form.Pb->minimum() - 1);

    // A reply of unknown size shows the busy bar while it lasts, never after it (a failed
    // request ends the same way).
    form.HttpWorkBegin(0);
    // QProgressBar shows its busy animation when minimum and maximum are equal, so the end of the
    // request has to give it a real range again.
    EXPECT_EQ(form.Pb->maximum(), form.Pb->minimum()) << "busy";
    form.HttpWorkEnd();
    EXPECT_LT(form.Pb->minimum(), form.Pb->maximum()) << "no longer busy";
    EXPECT_EQ(form.Pb->value(), form.Pb->minimum() - 1);
    EXPECT_TRUE(form.Lab->text().isEmpty());
}

TEST_F(MsjTest, NewExeComparesTheServersExecutableWithTheRunningOne)
{
    // The installed executable is dated kLocal. An equal date is not newer, and an error status
    // counts as no new version even when a newer date comes with it.
    const struct {
        QDateTime serveur;
        int statut;
        bool nouveau;
    } cas[] = {{kNouveau, 200, true}, {kLocal, 200, false}, {kAncien, 200, false}, {kNouveau, 404, false}};
    for (const auto &c : cas) {
        server.serve(QStringLiteral("/telech/msj/exe.tmp"), c.statut, "exe", c.serveur);
        EXPECT_EQ(form->NewExe(), c.nouveau) << c.serveur.toString().toStdString() << " " << c.statut;
    }
}

TEST_F(MsjTest, ASystemInstallationSaysSoAndAsksNothingOfTheServer)
{
    // A complete update is on offer, so an empty request log shows that the form chose not to ask.
    sert(listeComplete(), nouveaux());
    form->Executable = QStringLiteral("/usr/lib/melvado/Bin/Melvado");
    // Answers are set before the call because the box is shown and answered inside Go().
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(form->Go(false, true, false), 0);
    EXPECT_TRUE(server.requests.isEmpty());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Impossible de mettre à jour Melvado ici : le dossier\r/usr/lib/melvado/Bin\rn'est pas "
                             "modifiable par cet utilisateur.\r\rUne installation du système se met à jour\ravec son "
                             "gestionnaire de paquets."));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibErreur);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MsjTest, InstallerRenamesInOrderAndStartsTheProgram)
{
    // The installer refuses to work without the lock file, so the test creates the one that a
    // running program would have left.
    ecrit(bin + "msj.lock", "");
    ecrit(bin + "exe.tmp", "exécutable 24.06");
    ecrit(bin + "outil.dl", "bibliothèque nouvelle");
    FakeProcessLauncher launcher;
    // The arguments are the lock file, the program to start at the end, then pairs of new file and
    // target, handled in that order.
    EXPECT_EQ(InstalleMsj({bin + "msj.lock", bin + "Melvado", bin + "exe.tmp", bin + "Melvado", bin + "outil.dl",
                           bin + "outil.dll"}),
              0);
    EXPECT_EQ(lit(bin + "Melvado"), QByteArray("exécutable 24.06"));
    EXPECT_EQ(lit(bin + "outil.dll"), QByteArray("bibliothèque nouvelle"));
    // The new files are renamed, not copied, so their temporary names are gone. The lock file is
    // removed too.
    EXPECT_FALSE(QFile::exists(bin + "exe.tmp"));
    EXPECT_FALSE(QFile::exists(bin + "msj.lock"));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, bin + "Melvado");
    EXPECT_TRUE(launcher.started[0].args.isEmpty());
}


TEST_F(MsjTest, AValidSignedListInstallsEveryFileAndKeepsTheProgramFilesForTheInstaller)
{
    sert(listeComplete(), nouveaux());
    // Starts from the tree before the update. Program files are added beside the old ones under
    // their served names, while the image and the package replace theirs at once. Comparing whole
    // trees also shows that no working file remains.
    auto attendu = installe();
    attendu.insert(QStringLiteral("Melvado/Bin/exe.tmp"), "exécutable 24.06");
    attendu.insert(QStringLiteral("Melvado/Bin/outil.dl"), "bibliothèque nouvelle");
    attendu.insert(QStringLiteral("Melvado/Bin/aide.dl"), "autre bibliothèque nouvelle");
    attendu.insert(QStringLiteral("Donnees/Images/Ruche.jpg"), "image nouvelle");
    attendu.insert(QStringLiteral("Melvado/Dictarel.apk"), "paquet nouveau");
    Reglages.useMobil = 1;
    // Go() returns the level of the list it installed, and 0 when it installed nothing.
    EXPECT_EQ(form->Go(false, false, false), 12950);
    EXPECT_EQ(installe(), attendu);
    // Pairs of new file and target in the order of the list, ready to be passed to the installer.
    // The image and the package are absent because they are already in place.
    EXPECT_EQ(form->slBat, (QStringList{bin + "exe.tmp", bin + "Melvado", bin + "outil.dl", bin + "outil.dll",
                                        bin + "aide.dl", bin + "aide.dll"}));
    // The new file takes the executable's place by renaming and keeps its own mode, so without the
    // execute right the program could not start again.
    EXPECT_EQ(QFile::permissions(bin + "exe.tmp"), QFile::permissions(bin + "Melvado"));
    EXPECT_TRUE(form->bRestart->isEnabled());
    EXPECT_EQ(journal(), (QStringList{"Patienter SVP..", "Exécutable principal :  Téléchargement terminé",
                                      " \"outil.dll\" :  Téléchargement terminé", " \"aide.dll\" :  Téléchargement terminé",
                                      " \"Ruche.jpg\" :  Téléchargement terminé", " \"Dictarel.apk\" :  Téléchargement terminé",
                                      "Il faudra mettre à jour Dictarel sur le téléphone",
                                      "Téléchargement de 5 fichiers terminé.",
                                      "Cliquer le bouton \"Quitter et installer\" pour valider",
                                      "les nouveaux éléments et attendre quelques secondes."}));
    // Values are in $BBGGRR order: 0x800000 is dark blue for the names and 0x008000 is green for
    // the success line.
    const struct {
        const char *texte;
        std::uint32_t bgr;
    } couleurs[] = {{"Exécutable principal", 0x800000}, {" \"outil.dll\"", 0x800000}, {" :  Téléchargement", 0x000000},
                    {"Téléchargement de 5 fichiers terminé.", 0x008000}};
    for (const auto &c : couleurs)
        EXPECT_EQ(couleur(QString::fromUtf8(c.texte)), c.bgr) << c.texte;
    EXPECT_TRUE(form->Lab->text().isEmpty());
}

// Files already as the list has them are not downloaded again.
TEST_F(MsjTest, FilesAlreadyAsListedAreNotDownloaded)
{
    QList<Serveur> f = nouveaux();
    // The five contents are those written by SetUp, so the sizes and hashes in the list match the
    // installed files even though the server dates them later.
    f[0].contenu = "exécutable 24.05";
    f[1].contenu = "bibliothèque ancienne";
    f[2].contenu = "autre bibliothèque ancienne";
    f[3].contenu = "image ancienne";
    f[4].contenu = "paquet ancien";
    sert(entete() + lignesDe(f), f);
    const auto avant = installe();
    form->Go(false, false, false);
    EXPECT_EQ(gets(), (QStringList{"/telech/msj/msjList.txt", "/telech/msj/msjList.txt.sig"}));
    EXPECT_EQ(installe(), avant);
    EXPECT_EQ(journal(), (QStringList{"Patienter SVP..", "Exécutable principal déjà à jour", " \"outil.dll\" déjà à jour",
                                      " \"aide.dll\" déjà à jour", " \"Ruche.jpg\" déjà à jour", " \"Dictarel.apk\" déjà à jour",
                                      "---", "Aucune installation n'est nécessaire."}));
    EXPECT_EQ(couleur(QStringLiteral("Aucune installation n'est nécessaire.")), 0xFF00FF);
    EXPECT_FALSE(form->bRestart->isEnabled());

    // With forcer every file comes again.
    form->Go(false, true, false);
    // The request log covers both runs: list and signature for the first, then list, signature and
    // five files for the second, 9 in all.
    EXPECT_EQ(gets().size(), 2 + 2 + 5);
}

// Each of these installs nothing, leaves the installed tree byte for byte as it was, and names
// its cause.
TEST_F(MsjTest, EveryRefusalInstallsNothingAndNamesItsCause)
{
    const QList<Serveur> f = nouveaux();
    const QString lignes = lignesDe(f);
    // Carte.png comes sixth, after five good files. A fault in it therefore shows that files
    // already downloaded are not installed on their own.
    QList<Serveur> avecCarte = f;
    avecCarte.append(Serveur{"Carte.png", "carte"});
    const QString carte = ligne("Carte.png", "vCartes", "Carte.png", "carte");
    // The unsigned list has to stay first: the server keeps its answers from one case to the next,
    // and a signature left by another case would be found there. The lambdas capture by reference
    // and run while these locals still exist.
    const struct {
        const char *quoi;
        std::function<void()> prepare;
        // When empty, the exact wording is not compared; the line must still end with "  ->
        // Erreur" and be red.
        QString message; // the journal line that says what failed
    } cas[] = {
        {"an unsigned list", [&] { sert(entete() + lignes, f, false); },
         QStringLiteral("Liste des fichiers sans signature valable de l'éditeur : rien n'est installé.")},
        {"a list signed by another key",
         [&] {
             sert(entete() + lignes, f);
             // Replaces the good signature that sert() has just served with one over the same
             // bytes by a new key pair.
             server.serve("/telech/msj/msjList.txt.sig", 200, CleTest().signe((entete() + lignes).toUtf8()));
         },
         QStringLiteral("Liste des fichiers sans signature valable de l'éditeur : rien n'est installé.")},
        {"a list changed after its signature",
         [&] {
             sert(entete() + lignes, f);
             // The signature still covers the shorter list, so one added line is enough to make it
             // fail.
             server.serve("/telech/msj/msjList.txt", 200, (entete() + lignes + carte).toUtf8());
         },
         QStringLiteral("Liste des fichiers sans signature valable de l'éditeur : rien n'est installé.")},
        {"a line naming ../x", [&] { sert(entete() + lignes + ligne("x", "p", "../x", "x"), f); },
         QStringLiteral("Ligne refusée dans la liste : x p ../x 1 ")
             + QString::fromLatin1(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex())
             + QStringLiteral(" (nom ou dossier refusé)")},
        {"an absolute path", [&] { sert(entete() + lignes + ligne("x", "v/tmp", "x", "x"), f); }, QString()},
        {"Bin/Melvado under a data name", [&] { sert(entete() + lignes + ligne("x", "pBin", "Melvado", "x"), f); },
         QStringLiteral("Fichier \"x\" refusé : un fichier ordinaire ne va pas à la place du programme ; rien n'est installé.")},
        {"a plain file into the program's folder", [&] { sert(entete() + lignes + ligne("x", "pBin", "outil.dll", "x"), f); },
         QStringLiteral("Fichier \"x\" refusé : un fichier ordinaire ne va pas à la place du programme ; rien n'est installé.")},
        {"a library served as the executable",
         [&] { sert(entete() + ligne("outil.dl", "pBin", "outil.dll", f[1].contenu), f); },
         QStringLiteral("Fichier \"outil.dl\" refusé : l'exécutable s'appelle Melvado ; rien n'est installé.")},
        {"a file whose hash differs",
         [&] {
             sert(entete() + lignes + carte, avecCarte);
             // Five bytes like the listed "carte", so the size agrees and the hash alone gives the
             // difference away.
             server.serve("/telech/msj/Carte.png", 200, "CARTE");
         },
         QStringLiteral("Fichier \"Carte.png\" : empreinte SHA-256 différente de la liste signée")},
        {"a file longer than listed",
         [&] {
             sert(entete() + lignes + carte, avecCarte);
             // 13 bytes where the signed list announces 5.
             server.serve("/telech/msj/Carte.png", 200, "carte et plus");
         },
         QString()},
        {"an older version than the running one", [&] { sert(entete(12900) + lignes, f); },
         QStringLiteral("Cette liste (niveau 12900) n'est pas plus récente que le programme installé (niveau 12923) : rien n'est installé.")},
        {"the running version again", [&] { sert(entete(12923) + lignes, f); }, QString()},
        {"a download cut half-way",
         [&] {
             sert(entete() + lignes + carte, avecCarte);
             server.cut("/telech/msj/Dictarel.apk", 4);
         },
         QString()},
        {"a missing file", [&] { sert(entete() + lignes + ligne("Absent.txt", "p", "Absent.txt", "x"), f); }, QString()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Starts a new record of boxes for each case; the check for exactly one box would
        // otherwise fail from the second case on.
        TestBoxes::Install();
        c.prepare();
        const auto avant = installe();
        // Declines the offer to download the program, which would open the publisher's site.
        TestBoxes::Answer(mrNon);
        EXPECT_EQ(form->Go(false, false, false), 0);
        EXPECT_EQ(installe(), avant);
        EXPECT_FALSE(form->bRestart->isEnabled());
        // The form is shared by the cases, so this also shows that a refused run leaves no pairs
        // for a later install.
        EXPECT_TRUE(form->slBat.isEmpty());
        const QStringList j = journal();
        // Protects the index size - 3 below: the waiting line, the cause and the two closing lines
        // make at least four.
        ASSERT_GE(j.size(), 4);
        EXPECT_EQ(j.mid(j.size() - 2), (QStringList{"Mise à jour incomplète..", "Télécharger et réinstaller Melvado"}));
        const QString cause = j[j.size() - 3];
        EXPECT_TRUE(cause.endsWith(QStringLiteral("  -> Erreur"))) << cause.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(cause, c.message + QStringLiteral("  -> Erreur"));
        }
        EXPECT_EQ(couleur(cause.left(10)), 0x0000FF) << cause.toStdString();
        ASSERT_EQ(TestBoxes::Shown().size(), 1u);
        EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Télécharger Melvado maintenant ?"));
    }
}

// The data are read-only (another computer holds the shared folder): no data file is written.
TEST_F(MsjTest, ReadOnlyDataRefuseADataFile)
{
    sert(listeComplete(), nouveaux());
    // A global switch, put back right after Go() so that it doesn't reach the tests that follow.
    // One data file in the list is enough to have the whole list refused, program files included.
    DonneesEnLectureSeule = true;
    const auto avant = installe();
    TestBoxes::Answer(mrNon);
    form->Go(false, false, false);
    DonneesEnLectureSeule = false;
    EXPECT_EQ(installe(), avant);
    EXPECT_TRUE(journal().contains(
        QStringLiteral("Fichier \"Ruche.jpg\" refusé : les données sont en lecture seule ; rien n'est installé.  -> Erreur")));
}

TEST_F(MsjTest, FailureAnsweredYesOpensThePublishersSite)
{
    // Must exist before Go(), so that the address is recorded instead of being opened in a
    // browser.
    FakeDesktop desktop;
    // The list is valid and signed but the file it names is not served, which is the simplest way
    // to make an update fail.
    sert(entete() + ligne("Absent.txt", "p", "Absent.txt", "x"), {});
    TestBoxes::Answer(mrOui);
    form->Go(false, false, false);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(SiteEditeur)});
}

TEST_F(MsjTest, ListThatCannotBeFetchedSaysSoInRed)
{
    SiteEditeur = HttpTestServer::closedPortUrl(QStringLiteral("/"));
    EXPECT_EQ(form->Go(false, false, false), 0);
    const QStringList j = journal();
    // The waiting line, the heading and the network error. The error's wording depends on Qt and
    // the system, so the test just requires some text.
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(j[1], QStringLiteral("Erreur sur connexion internet:"));
    EXPECT_FALSE(j[2].isEmpty());
    EXPECT_EQ(couleur(j[1]), 0x0000FF);
    EXPECT_EQ(couleur(j[2]), 0x0000FF);
    // Unlike a refused or incomplete update, a list that can't be reached brings no offer to
    // download the program.
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MsjTest, JusteDateReadsTheExecutablesDateOnly)
{
    sert(listeComplete(), nouveaux());
    const auto avant = installe();
    // The third argument asks for the date alone and takes precedence over the first, which would
    // otherwise bring the backup question. The result is the server's date as a local calendar day
    // in packed form, hence toLocalTime().
    EXPECT_EQ(form->Go(true, false, true), DateToPacked(kNouveau.toLocalTime().date()));
    // A single HEAD request: the date comes from the reply's headers, without fetching the file or
    // the list.
    EXPECT_EQ(server.requests, (QStringList{"HEAD /telech/msj/exe.tmp"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(installe(), avant);

    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 404, "absent");
    EXPECT_EQ(form->Go(true, false, true), 0);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MsjTest, BackupQuestionComesFirstAndCancelStops)
{
    sert(listeComplete(), nouveaux());
    // Cancel gives up the update before any request is sent or the form is shown.
    TestBoxes::Answer(mrAnnuler);
    EXPECT_EQ(form->Go(true, false, false), 0);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Il est conseillé de faire une sauvegarde\rcomplète des "
                                                          "données avant la mise à jour.\r\rSauvegarder maintenant ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNonAnnuler);

    // No means going on without a backup, so the same call now downloads the five files.
    TestBoxes::Answer(mrNon);
    form->Go(true, false, false);
    EXPECT_TRUE(journal().contains(QStringLiteral("Téléchargement de 5 fichiers terminé.")));
}

// "Quitter et installer" ends the program first; the installer run starts only then.
TEST_F(MsjTest, RestartStartsTheInstallerOnlyOnceTheProgramEnds)
{
    const QList<Serveur> f = nouveaux();
    // Two of the five served files are listed; the others must not appear in the installer's
    // arguments.
    sert(entete() + ligne("exe.tmp", "pBin", "Melvado", f[0].contenu) + ligne("outil.dl", "pBin", "outil.dll", f[1].contenu), f);
    form->Go(false, false, false);
    ASSERT_TRUE(form->bRestart->isEnabled());
    // Created before the click so that the start is recorded and no process is launched.
    FakeProcessLauncher launcher;
    form->bRestartClick();
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, bin + "Melvado");
    // The installer is the installed program itself, told apart by JetonMsj as first argument.
    // What follows has the form InstalleMsj() takes: lock file, program to start, then the pairs
    // of slBat.
    EXPECT_EQ(launcher.started[0].args,
              (QStringList{JetonMsj, bin + "msj.lock", bin + "Melvado", bin + "exe.tmp", bin + "Melvado", bin + "outil.dl",
                           bin + "outil.dll"}));
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(form->isVisible());
    // The old files are still there: only the installer run replaces them.
    EXPECT_EQ(lit(bin + "Melvado"), QByteArray("exécutable 24.05"));
}

// A Cancel at the save question cancels the install, and no installer waits to relaunch the
// program at a later quit.
TEST_F(MsjTest, ACancelledSaveQuestionCancelsTheInstall)
{
    // Keeps the main window's settings inside the temporary data folder.
    FichierConfig = donnees + QStringLiteral("Melvado.ini");
    TmainForm fenetre;
    NouveauRucher(Espace(), fenetre, QStringLiteral("Haut"), 0);
    // Unsaved changes are what brings up the save question when the program is asked to end.
    MarqueModifiee(*RucherCourant);
    const QList<Serveur> f = nouveaux();
    sert(entete() + ligne("exe.tmp", "pBin", "Melvado", f[0].contenu), f);
    form->Go(false, false, false);
    ASSERT_TRUE(form->bRestart->isEnabled());
    FakeProcessLauncher launcher;
    TestBoxes::Answer(mrAnnuler);
    form->bRestartClick();
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(fenetre.NbOnglets(), 1);
    // The journal tells the user that the old files stay in use, since the window and its tab
    // remain open.
    EXPECT_EQ(journal().last(), QStringLiteral("Installation annulée : Melvado continue avec les fichiers installés."));

    // A later quit ends the program without starting any installer.
    Ecrite(*RucherCourant);
    fenetre.Quitter1Click();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(MsjTest, InstallerRefusesWhatItCannotDoSafelyAndPutsEverythingBack)
{
    // verrou says whether the lock file exists, demarre whether the program must be started again
    // in spite of the failure. Without the lock nothing is started, as the old process may still
    // be there; in the other cases the user gets the old program back.
    const struct {
        const char *quoi;
        bool verrou;
        QStringList paires;
        bool demarre;
    } cas[] = {
        {"no lock file: the old process may still run", false, {"Bin/exe.tmp", "Bin/Melvado"}, false},
        {"a pair across folders", true, {"Bin/exe.tmp", "Melvado"}, true},
        {"a new file that is not there", true, {"Bin/absent", "Bin/Melvado"}, true},
        {"a second file missing after the first went in", true, {"Bin/exe.tmp", "Bin/Melvado", "Bin/absent", "Bin/outil.dll"}, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each case begins from the same state, whatever the one before did with the lock file and
        // exe.tmp.
        QFile::remove(bin + "msj.lock");
        if (c.verrou)
            ecrit(bin + "msj.lock", "");
        ecrit(bin + "exe.tmp", "exécutable 24.06");
        const auto avant = installe();
        QStringList args{bin + "msj.lock", bin + "Melvado"};
        for (const QString &p : c.paires)
            args << base + p;
        FakeProcessLauncher launcher;
        EXPECT_EQ(InstalleMsj(args), 1);
        auto apres = installe();
        // The lock file is taken out of both snapshots, so the comparison bears on the installed
        // files alone. In the last case this requires the first rename to be undone: the old
        // Melvado back in place and exe.tmp back under its own name.
        apres.remove(QStringLiteral("Melvado/Bin/msj.lock"));
        auto sansVerrou = avant;
        sansVerrou.remove(QStringLiteral("Melvado/Bin/msj.lock"));
        EXPECT_EQ(apres, sansVerrou);
        EXPECT_EQ(launcher.started.size(), c.demarre ? 1 : 0);
    }
}

TEST_F(MsjTest, QuitterEtInstallerReplacesTheExecutableAndTheNewProgramRuns)
{
    // QFile::copy doesn't overwrite an existing file, so the dummy executable has to go first.
    QFile::remove(bin + "Melvado");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MSJ_APP_2405), bin + "Melvado"));
    QFile f(bin + "Melvado");
    // ReadWrite, because WriteOnly alone would empty the program just copied.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(kLocal, QFileDevice::FileModificationTime);
    f.close();
    const QByteArray nouveau = lit(QStringLiteral(MSJ_APP_2406));
    sert(entete() + ligne("exe.tmp", "pBin", "Melvado", nouveau), {{"exe.tmp", nouveau}});
    form->Go(false, false, false);
    ASSERT_TRUE(form->bRestart->isEnabled());

    // The new program reports its version through this socket. The process number in the name
    // keeps test runs on the same machine apart.
    QLocalServer rapport;
    ASSERT_TRUE(rapport.listen(QStringLiteral("msj-test-%1").arg(QCoreApplication::applicationPid())));
    // Set before the click so that the installer process inherits it and passes it on to the
    // program it starts. No fake launcher is used here: the processes are real.
    qputenv("MSJ_TEST_RAPPORT", rapport.fullServerName().toLocal8Bit());
    form->bRestartClick();
    qunsetenv("MSJ_TEST_RAPPORT");
    EXPECT_EQ(codes, std::vector<int>{0});
    // This test stands for the old process: its end is the form's lock going away.
    form.reset();
    // The form must be gone by now, since the installer waits for its lock. The connection then
    // comes at the end of the chain: the old program run as installer, the rename, the start of
    // the new program.
    ASSERT_TRUE(rapport.waitForNewConnection(30000));
    QLocalSocket *s = rapport.nextPendingConnection();
    QByteArray version;
    // Reads until the program closes the connection, or until 30 seconds pass without data.
    while (s->state() == QLocalSocket::ConnectedState && s->waitForReadyRead(30000))
        version += s->readAll();
    // Collects bytes that arrived together with the disconnection, after which the loop's
    // condition is already false.
    version += s->readAll();
    EXPECT_EQ(version, QByteArray("2406"));
    // No further wait is needed: the installer starts the new program after the renames, so its
    // report means that the files are in place.
    EXPECT_EQ(lit(bin + "Melvado"), nouveau);
    EXPECT_FALSE(QFile::exists(bin + "exe.tmp"));
}
} // namespace
