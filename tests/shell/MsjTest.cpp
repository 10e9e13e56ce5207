// The self-update against the loopback server: a temporary installation (program folder with
// its Bin folder, data folder), a key pair made here, the publisher's list and files served
// with chosen dates.
#include "FakeDesktop.h"
#include "FakeNetState.h"
#include "FakeProcessLauncher.h"
#include "HttpTestServer.h"
#include "MainUnit.h"
#include "TestBoxes.h"
#include "uCouleurs.h"
#include "uInternetOutils.h"
#include "uMsj.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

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

#include <openssl/evp.h>

#include <memory>

namespace {
// An Ed25519 key pair of the test's own, standing in for the publisher's.
class CleTest {
public:
    CleTest() : m_cle(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~CleTest() { EVP_PKEY_free(m_cle); }
    QByteArray publique() const
    {
        QByteArray b(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(m_cle, reinterpret_cast<unsigned char *>(b.data()), &n);
        return b;
    }
    QByteArray signe(const QByteArray &donnees) const
    {
        QByteArray s(64, '\0');
        size_t n = 64;
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_cle);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(s.data()), &n,
                       reinterpret_cast<const unsigned char *>(donnees.constData()), size_t(donnees.size()));
        EVP_MD_CTX_free(ctx);
        return s;
    }

private:
    EVP_PKEY *m_cle;
};

const QDateTime kLocal(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime kAncien(QDate(2025, 2, 1), QTime(12, 0), Qt::UTC);
const QDateTime kNouveau(QDate(2025, 4, 10), QTime(12, 0), Qt::UTC);

void ecrit(const QString &chemin, const QByteArray &octets, const QDateTime &date = kLocal)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
}

QByteArray lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Every folder and file under racine with its bytes.
QMap<QString, QByteArray> arbre(const QString &racine)
{
    QMap<QString, QByteArray> a;
    QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        a.insert(QDir(racine).relativeFilePath(p), it.fileInfo().isDir() ? QByteArray("<dossier>") : lit(p));
    }
    return a;
}

class MsjTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString base, bin, donnees;
    HttpTestServer server;
    FakeNetState net{true};
    CleTest cle;
    std::unique_ptr<TMsjForm> form;
    std::vector<int> codes;

    void SetUp() override
    {
        base = dir.path() + QStringLiteral("/Melvado/");
        bin = base + QStringLiteral("Bin/");
        donnees = dir.path() + QStringLiteral("/Donnees/");
        DossierProgramme = base;
        DossierDonnees = donnees;
        SiteEditeur = server.url(QStringLiteral("/"));
        SetClePubliqueEditeur(cle.publique());
        SetHttpTimeoutMs(3000);
        SetTerminaisonHandler([this](int c) { codes.push_back(c); });
        ecrit(bin + QStringLiteral("Melvado"), "exécutable 24.05");
        QFile::setPermissions(bin + QStringLiteral("Melvado"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                   | QFile::ReadGroup | QFile::ExeGroup);
        ecrit(bin + QStringLiteral("outil.dll"), "bibliothèque ancienne");
        ecrit(bin + QStringLiteral("aide.dll"), "autre bibliothèque ancienne");
        ecrit(donnees + QStringLiteral("Images/Ruche.jpg"), "image ancienne");
        ecrit(base + QStringLiteral("Dictarel.apk"), "paquet ancien");
        form = std::make_unique<TMsjForm>();
        form->Executable = bin + QStringLiteral("Melvado");
    }
    void TearDown() override
    {
        form.reset();
        SetTerminaisonHandler(nullptr);
    }

    // The list and, for each of its files, the file, its date and its signature.
    struct Serveur {
        QString nom;
        QByteArray contenu;
        QDateTime date;
    };
    void sert(const QString &liste, const QList<Serveur> &fichiers)
    {
        server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, liste.toUtf8());
        for (const Serveur &f : fichiers) {
            server.serve(QStringLiteral("/telech/msj/") + f.nom, 200, f.contenu, f.date);
            server.serve(QStringLiteral("/telech/msj/") + f.nom + QStringLiteral(".sig"), 200, cle.signe(f.contenu));
        }
    }
    static QString listeComplete()
    {
        return QStringLiteral("exe.tmp pBin\noutil.dl pBin\naide.dl\tpBin\nRuche.jpg vImages\nDictarel.apk p\n");
    }
    // Every file of the full list, all dated d.
    static QList<Serveur> fichiersDates(const QDateTime &d)
    {
        return {{"exe.tmp", "exécutable 24.06", d},
                {"outil.dl", "bibliothèque nouvelle", d},
                {"aide.dl", "autre bibliothèque nouvelle", d},
                {"Ruche.jpg", "image nouvelle", d},
                {"Dictarel.apk", "paquet nouveau", d}};
    }
    QStringList gets() const
    {
        QStringList g;
        for (const QString &r : server.requests)
            if (r.startsWith(QStringLiteral("GET ")))
                g << r.mid(4);
        return g;
    }
    QStringList journal() const
    {
        QStringList l;
        for (QTextBlock b = form->rEd->document()->begin(); b.isValid(); b = b.next())
            l << b.text();
        return l;
    }
    // The colour ($BBGGRR) of the journal's first text texte; -1 when it is not there.
    qint64 couleur(const QString &texte) const
    {
        for (QTextBlock b = form->rEd->document()->begin(); b.isValid(); b = b.next()) {
            const qsizetype i = b.text().indexOf(texte);
            if (i < 0)
                continue;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() - b.position() <= i && i < f.position() - b.position() + f.length())
                    return ColorToBgr(f.charFormat().foreground().color());
            }
        }
        return -1;
    }
    QMap<QString, QByteArray> installe() const { return arbre(dir.path()); }
};

TEST(MsjListe, NamesAndFolderCodesArePathComponents)
{
    struct Cas {
        const char *liste;
        bool acceptee;
        QList<TLigneMsj> lignes;
    };
    const Cas cas[] = {
        {"exe.tmp pBin\r\nRuche.jpg vImages\r\n", true, {{"exe.tmp", false, "Bin"}, {"Ruche.jpg", true, "Images"}}},
        {"a.txt\tp\nb.txt   v\n", true, {{"a.txt", false, ""}, {"b.txt", true, ""}}},
        {"a.txt p\n\nb.txt p\n", true, {{"a.txt", false, ""}}},
        {"a.txt\n", true, {{"a.txt", false, ""}}},
        {"../x pBin\n", false, {}},
        {"a.txt pBin\n.. p\n", false, {}},
        {"/etc/passwd p\n", false, {}},
        {"a\\b p\n", false, {}},
        {"a.txt p..\n", false, {}},
        {"a.txt p../Bin\n", false, {}},
        {"a.txt pBin/Doc\n", false, {}},
        {"a.txt v/tmp\n", false, {}},
    };
    for (const Cas &c : cas) {
        QList<TLigneMsj> lignes;
        QString erreur;
        EXPECT_EQ(LitListeMsj(QString::fromUtf8(c.liste), lignes, erreur), c.acceptee) << c.liste;
        ASSERT_EQ(lignes.size(), c.lignes.size()) << c.liste;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            EXPECT_EQ(lignes[i].nom, c.lignes[i].nom) << c.liste;
            EXPECT_EQ(lignes[i].donnees, c.lignes[i].donnees) << c.liste;
            EXPECT_EQ(lignes[i].sousDossier, c.lignes[i].sousDossier) << c.liste;
        }
    }
    QString longue;
    for (int i = 0; i < 300; ++i)
        longue += QStringLiteral("f%1 p\n").arg(i);
    QList<TLigneMsj> lignes;
    QString erreur;
    EXPECT_TRUE(LitListeMsj(longue, lignes, erreur));
    EXPECT_EQ(lignes.size(), 255);
}

TEST(MsjSignature, OnlyThePublishersKeyOverTheSameBytesVerifies)
{
    const CleTest editeur, autre;
    const QByteArray fichier("contenu de l'exécutable");
    const QByteArray sig = editeur.signe(fichier);
    EXPECT_TRUE(SignatureValable(fichier, sig, editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier + "x", sig, editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier, sig, autre.publique()));
    EXPECT_FALSE(SignatureValable(fichier, autre.signe(fichier), editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier, sig.left(63), editeur.publique()));
    EXPECT_FALSE(SignatureValable(fichier, sig, editeur.publique().left(31)));
    EXPECT_FALSE(SignatureValable(fichier, QByteArray(64, '\0'), editeur.publique()));
    // The key built into the program is not the test's.
    EXPECT_FALSE(SignatureValable(fichier, sig, ClePubliqueEditeur()));
}

TEST(MsjInstallation, SystemFoldersAreTheirPackageManagersOwn)
{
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
    form.HttpWorkBegin(250000);
    EXPECT_EQ(form.Pb->maximum(), 250000);
    EXPECT_EQ(form.Pb->value(), 0);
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
    EXPECT_EQ(form.Pb->value(), form.Pb->minimum() - 1);
}

TEST_F(MsjTest, NothingNewerDownloadsNothing)
{
    sert(listeComplete(), fichiersDates(kAncien));
    const auto avant = installe();
    EXPECT_EQ(form->Go(false, false, false), DateToPacked(kAncien.toLocalTime().date()));
    EXPECT_EQ(gets(), QStringList{"/telech/msj/msjList.txt"});
    EXPECT_EQ(installe(), avant);
    EXPECT_EQ(journal(), (QStringList{"Patienter SVP..", "Exécutable principal déjà à jour: 1/3/2025",
                                      " \"outil.dll\" déjà à jour: 1/3/2025", " \"aide.dll\" déjà à jour: 1/3/2025",
                                      " \"Ruche.jpg déjà à jour: 1/3/2025", " \"Dictarel.apk déjà à jour: 1/3/2025",
                                      "---", "Aucune installation n'est nécessaire."}));
    EXPECT_FALSE(form->bRestart->isEnabled());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MsjTest, OneNewerPlainFileIsTheOnlyOneDownloadedAndGoesToItsDataSubFolder)
{
    QList<Serveur> fichiers = fichiersDates(kAncien);
    fichiers.append({"Carte.png", "carte nouvelle", kNouveau});
    sert(listeComplete() + QStringLiteral("Carte.png vCartes\n"), fichiers);
    auto attendu = installe();
    attendu.insert(QStringLiteral("Donnees/Cartes"), "<dossier>");
    attendu.insert(QStringLiteral("Donnees/Cartes/Carte.png"), "carte nouvelle");
    form->Go(false, false, false);
    EXPECT_EQ(gets(), (QStringList{"/telech/msj/msjList.txt", "/telech/msj/Carte.png"}));
    EXPECT_EQ(installe(), attendu);
    EXPECT_EQ(journal().mid(6), (QStringList{" \"Carte.png :  Téléchargement terminé", "Téléchargement de 1 fichier terminé."}));
    EXPECT_FALSE(form->bRestart->isEnabled());
    EXPECT_TRUE(form->slBat.isEmpty());
}

TEST_F(MsjTest, ForcerDownloadsEveryFileAndKeepsTheProgramFilesForTheInstaller)
{
    sert(listeComplete(), fichiersDates(kAncien));
    auto attendu = installe();
    attendu.insert(QStringLiteral("Melvado/Bin/exe.tmp"), "exécutable 24.06");
    attendu.insert(QStringLiteral("Melvado/Bin/outil.dl"), "bibliothèque nouvelle");
    attendu.insert(QStringLiteral("Melvado/Bin/aide.dl"), "autre bibliothèque nouvelle");
    attendu.insert(QStringLiteral("Donnees/Images/Ruche.jpg"), "image nouvelle");
    attendu.insert(QStringLiteral("Melvado/Dictarel.apk"), "paquet nouveau");
    Reglages.useMobil = 1;
    form->Go(false, true, false);
    EXPECT_EQ(installe(), attendu);
    EXPECT_EQ(form->slBat, (QStringList{bin + "exe.tmp", bin + "Melvado", bin + "outil.dl", bin + "outil.dll",
                                        bin + "aide.dl", bin + "aide.dll"}));
    EXPECT_EQ(QFile::permissions(bin + "exe.tmp"), QFile::permissions(bin + "Melvado"));
    EXPECT_TRUE(form->bRestart->isEnabled());
    EXPECT_EQ(journal(), (QStringList{"Patienter SVP..", "Exécutable principal :  Téléchargement terminé",
                                      " \"outil.dll\" :  Téléchargement terminé", " \"aide.dll\" :  Téléchargement terminé",
                                      " \"Ruche.jpg :  Téléchargement terminé", " \"Dictarel.apk :  Téléchargement terminé",
                                      "Il faudra mettre à jour Dictarel sur le téléphone",
                                      "Téléchargement de 5 fichiers terminé.",
                                      "Cliquer le bouton \"Quitter et installer\" pour valider",
                                      "les nouveaux éléments et attendre quelques secondes."}));
    EXPECT_TRUE(form->Lab->text().isEmpty());
}

TEST_F(MsjTest, JournalColoursOfSuccess)
{
    sert(listeComplete(), fichiersDates(kNouveau));
    form->Go(false, false, false);
    const struct {
        const char *texte;
        std::uint32_t bgr;
    } cas[] = {{"Exécutable principal", 0x800000}, {" \"outil.dll\"", 0x800000}, {" \"Ruche.jpg", 0x800000},
               {" :  Téléchargement", 0x000000}, {" terminé", 0x000000},
               {"Téléchargement de 5 fichiers terminé.", 0x008000}};
    for (const auto &c : cas)
        EXPECT_EQ(couleur(QString::fromUtf8(c.texte)), c.bgr) << c.texte;

    sert(listeComplete(), fichiersDates(kAncien));
    form->Go(false, false, false);
    EXPECT_EQ(couleur(QStringLiteral("---")), 0xFF00FF);
    EXPECT_EQ(couleur(QStringLiteral("Aucune installation n'est nécessaire.")), 0xFF00FF);
}

TEST_F(MsjTest, EveryFailureLeavesTheInstalledTreeAsItWas)
{
    struct Cas {
        const char *quoi;
        std::function<void()> prepare;
        const char *message; // the journal line that says what failed
    };
    const QList<Serveur> nouveaux = fichiersDates(kNouveau);
    const QString liste = listeComplete() + QStringLiteral("Carte.png vCartes\n");
    QList<Serveur> avecCarte = nouveaux;
    avecCarte.append({"Carte.png", "carte", kNouveau});
    const Cas cas[] = {
        {"a missing file after others came",
         [&] {
             sert(liste + QStringLiteral("Absent.txt p\n"), avecCarte);
         },
         " \"Absent.txt :  Fichier non trouvé  -> Erreur"},
        {"a bad signature",
         [&] {
             sert(liste, avecCarte);
             server.serve("/telech/msj/aide.dl.sig", 200, cle.signe("autre chose"));
         },
         "Signature de l'éditeur absente ou non valable  -> Erreur"},
        {"a missing signature",
         [&] {
             sert(liste, avecCarte);
             server.serve("/telech/msj/outil.dl.sig", 404, "absent");
         },
         "Signature de l'éditeur absente ou non valable  -> Erreur"},
        {"a name leaving its folder",
         [&] {
             sert(liste + QStringLiteral("../x p\n"), avecCarte);
         },
         "Nom refusé dans la liste : ../x p  -> Erreur"},
        {"a connection cut halfway",
         [&] {
             sert(liste, avecCarte);
             server.cut("/telech/msj/Dictarel.apk", 4);
         },
         nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        c.prepare();
        const auto avant = installe();
        TestBoxes::Answer(mrNon);
        form->Go(false, false, false);
        EXPECT_EQ(installe(), avant);
        EXPECT_FALSE(form->bRestart->isEnabled());
        EXPECT_TRUE(form->slBat.isEmpty());
        const QStringList j = journal();
        ASSERT_GE(j.size(), 3);
        EXPECT_EQ(j.mid(j.size() - 2), (QStringList{"Mise à jour incomplète..", "Télécharger et réinstaller Melvado"}));
        if (c.message) {
            EXPECT_TRUE(j.contains(QString::fromUtf8(c.message))) << j.join(u'|').toStdString();
        }
        EXPECT_EQ(couleur(QStringLiteral("  -> Erreur")), 0x0000FF);
        EXPECT_EQ(couleur(QStringLiteral("Mise à jour incomplète..")), 0x0000FF);
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Télécharger Melvado maintenant ?"));
        EXPECT_EQ(TestBoxes::Shown().back().genre, ibOuiNon);
    }
}

TEST_F(MsjTest, ARefusedNameIsFoundBeforeAnythingIsAsked)
{
    sert(QStringLiteral("exe.tmp pBin\nx p/..\n"), fichiersDates(kNouveau));
    TestBoxes::Answer(mrNon);
    form->Go(false, false, false);
    EXPECT_EQ(server.requests, QStringList{"GET /telech/msj/msjList.txt"});
}

TEST_F(MsjTest, FailureAnsweredYesOpensThePublishersSite)
{
    FakeDesktop desktop;
    sert(QStringLiteral("Absent.txt p\n"), {});
    TestBoxes::Answer(mrOui);
    form->Go(false, false, false);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(SiteEditeur)});
}

TEST_F(MsjTest, ListThatCannotBeFetchedSaysSoInRed)
{
    SiteEditeur = HttpTestServer::closedPortUrl(QStringLiteral("/"));
    EXPECT_EQ(form->Go(false, false, false), 0);
    const QStringList j = journal();
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(j[1], QStringLiteral("Erreur sur connexion internet:"));
    EXPECT_FALSE(j[2].isEmpty());
    EXPECT_EQ(couleur(j[1]), 0x0000FF);
    EXPECT_EQ(couleur(j[2]), 0x0000FF);
    EXPECT_TRUE(TestBoxes::Shown().empty());

    // A reply too short to be a list is a failure.
    SiteEditeur = server.url(QStringLiteral("/"));
    server.serve(QStringLiteral("/telech/msj/msjList.txt"), 200, "x p");
    TestBoxes::Answer(mrNon);
    EXPECT_EQ(form->Go(false, false, false), 0);
    EXPECT_TRUE(journal().contains(QStringLiteral("Mise à jour incomplète..")));
}

TEST_F(MsjTest, JusteDateReadsTheExecutablesDateOnly)
{
    sert(listeComplete(), fichiersDates(kNouveau));
    const auto avant = installe();
    EXPECT_EQ(form->Go(true, false, true), DateToPacked(kNouveau.toLocalTime().date()));
    EXPECT_EQ(server.requests, (QStringList{"GET /telech/msj/msjList.txt", "HEAD /telech/msj/exe.tmp"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(installe(), avant);

    server.serve(QStringLiteral("/telech/msj/exe.tmp"), 404, "absent");
    EXPECT_EQ(form->Go(true, false, true), 0);
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(MsjTest, NewExeComparesTheServersExecutableWithTheRunningOne)
{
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

TEST_F(MsjTest, BackupQuestionComesFirstAndCancelStops)
{
    sert(listeComplete(), fichiersDates(kAncien));
    TestBoxes::Answer(mrAnnuler);
    EXPECT_EQ(form->Go(true, false, false), 0);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Il est conseillé de faire une sauvegarde\rcomplète des "
                                                          "données avant la mise à jour.\r\rSauvegarder maintenant ?"));
    EXPECT_EQ(TestBoxes::Shown()[0].genre, ibOuiNonAnnuler);

    TestBoxes::Answer(mrNon);
    form->Go(true, false, false);
    EXPECT_TRUE(journal().contains(QStringLiteral("Aucune installation n'est nécessaire.")));
}

TEST_F(MsjTest, ASystemInstallationSaysSoAndAsksNothingOfTheServer)
{
    sert(listeComplete(), fichiersDates(kNouveau));
    form->Executable = QStringLiteral("/usr/lib/melvado/Bin/Melvado");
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

TEST_F(MsjTest, RestartStartsTheInstallerRunAndEndsTheProgram)
{
    sert(QStringLiteral("exe.tmp pBin\noutil.dl pBin\n"), fichiersDates(kNouveau));
    form->Go(false, false, false);
    ASSERT_TRUE(form->bRestart->isEnabled());
    {
        FakeProcessLauncher refus;
        refus.accept = false;
        form->bRestartClick();
        EXPECT_TRUE(codes.empty());
        EXPECT_EQ(journal().last(), QStringLiteral("Impossible de lancer l'installation"));
    }
    FakeProcessLauncher launcher;
    form->bRestartClick();
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, bin + "Melvado");
    EXPECT_EQ(launcher.started[0].args,
              (QStringList{JetonMsj, bin + "msj.lock", bin + "Melvado", bin + "exe.tmp", bin + "Melvado", bin + "outil.dl",
                           bin + "outil.dll"}));
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(form->isVisible());
    // The old files are still there: only the installer run replaces them.
    EXPECT_EQ(lit(bin + "Melvado"), QByteArray("exécutable 24.05"));
}

TEST_F(MsjTest, InstallerRenamesInOrderAndStartsTheProgram)
{
    ecrit(bin + "msj.lock", "");
    ecrit(bin + "exe.tmp", "exécutable 24.06");
    ecrit(bin + "outil.dl", "bibliothèque nouvelle");
    FakeProcessLauncher launcher;
    EXPECT_EQ(InstalleMsj({bin + "msj.lock", bin + "Melvado", bin + "exe.tmp", bin + "Melvado", bin + "outil.dl",
                           bin + "outil.dll"}),
              0);
    EXPECT_EQ(lit(bin + "Melvado"), QByteArray("exécutable 24.06"));
    EXPECT_EQ(lit(bin + "outil.dll"), QByteArray("bibliothèque nouvelle"));
    EXPECT_FALSE(QFile::exists(bin + "exe.tmp"));
    EXPECT_FALSE(QFile::exists(bin + "msj.lock"));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, bin + "Melvado");
    EXPECT_TRUE(launcher.started[0].args.isEmpty());
}

TEST_F(MsjTest, InstallerRefusesWhatItCannotDoSafely)
{
    const struct {
        const char *quoi;
        bool verrou;
        QStringList paires;
        bool demarre;
    } cas[] = {
        {"no lock file: the old process may still run", false, {"Bin/exe.tmp", "Bin/Melvado"}, false},
        {"a pair across folders", true, {"Bin/exe.tmp", "Melvado"}, true},
        {"a new file that is not there", true, {"Bin/absent", "Bin/Melvado"}, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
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
        apres.remove(QStringLiteral("Melvado/Bin/msj.lock"));
        auto sansVerrou = avant;
        sansVerrou.remove(QStringLiteral("Melvado/Bin/msj.lock"));
        EXPECT_EQ(apres, sansVerrou);
        EXPECT_EQ(launcher.started.size(), c.demarre ? 1 : 0);
    }
}

TEST_F(MsjTest, QuitterEtInstallerReplacesTheExecutableAndTheNewProgramRuns)
{
    QFile::remove(bin + "Melvado");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MSJ_APP_2405), bin + "Melvado"));
    QFile f(bin + "Melvado");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(kLocal, QFileDevice::FileModificationTime);
    f.close();
    const QByteArray nouveau = lit(QStringLiteral(MSJ_APP_2406));
    sert(QStringLiteral("exe.tmp pBin\n"), {{"exe.tmp", nouveau, kNouveau}});
    form->Go(false, false, false);
    ASSERT_TRUE(form->bRestart->isEnabled());

    QLocalServer rapport;
    ASSERT_TRUE(rapport.listen(QStringLiteral("msj-test-%1").arg(QCoreApplication::applicationPid())));
    qputenv("MSJ_TEST_RAPPORT", rapport.fullServerName().toLocal8Bit());
    form->bRestartClick();
    qunsetenv("MSJ_TEST_RAPPORT");
    EXPECT_EQ(codes, std::vector<int>{0});
    // This test stands for the old process: its end is the form's lock going away.
    form.reset();
    ASSERT_TRUE(rapport.waitForNewConnection(30000));
    QLocalSocket *s = rapport.nextPendingConnection();
    QByteArray version;
    while (s->state() == QLocalSocket::ConnectedState && s->waitForReadyRead(30000))
        version += s->readAll();
    version += s->readAll();
    EXPECT_EQ(version, QByteArray("2406"));
    EXPECT_EQ(lit(bin + "Melvado"), nouveau);
    EXPECT_FALSE(QFile::exists(bin + "exe.tmp"));
}
} // namespace
