// The real trash service, on folders of the test: where it puts what it is given, and whether
// that place is a desktop trash.
#include "uTrash.h"

#include "QtMessageGuard.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the test's life.
struct Variable {
    Variable(const char *nom, const QString &valeur) : m_nom(nom), m_avant(qgetenv(nom)), m_pose(qEnvironmentVariableIsSet(nom))
    {
        qputenv(nom, QFile::encodeName(valeur));
    }
    ~Variable()
    {
        if (m_pose)
            qputenv(m_nom, m_avant);
        else
            qunsetenv(m_nom);
    }
    const char *m_nom;
    QByteArray m_avant;
    bool m_pose;
};

void cree(const QString &fichier)
{
    QDir().mkpath(fichier.section(u'/', 0, -2));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fichier.toStdString();
    f.write("x");
}

} // namespace

TEST(Corbeille, ATrashFolderIsTheHomeTrashOrAVolumesTrash)
{
    QTemporaryDir tmp;
    const QString r = tmp.path() + u'/';
    const Variable donnees("XDG_DATA_HOME", r + QStringLiteral("share"));
    const QString uid = QString::number(::getuid());
    struct Cas {
        QString dossier;
        bool corbeille;
    };
    const Cas cas[] = {
        {r + QStringLiteral("share/Trash/files"), true},
        {r + QStringLiteral("vol/.Trash-") + uid + QStringLiteral("/files"), true},
        {r + QStringLiteral("vol/.Trash/") + uid + QStringLiteral("/files"), true},
        {r + QStringLiteral("files"), false},
        {r + QStringLiteral("share/Trash/info"), false},
        {r + QStringLiteral("vol/.Trash-0") + uid + QStringLiteral("/files"), false},
        {r + QStringLiteral("share/Autre/files"), false},
    };
    for (const Cas &c : cas) {
        cree(c.dossier + QStringLiteral("/Ruchers"));
        EXPECT_EQ(c.corbeille, EstDansUneCorbeille(c.dossier + QStringLiteral("/Ruchers"))) << c.dossier.toStdString();
    }
    EXPECT_FALSE(EstDansUneCorbeille(QString()));
}

// The service says where it put a file. With a home trash that is no folder, Qt moves it into
// a "files" folder of the working folder: that place is no trash, and the program can say so.
TEST(Corbeille, TheServiceTellsWhereItPutAFile)
{
    QTemporaryDir tmp;
    const QString r = tmp.path() + u'/';
    const Variable maison("HOME", r + QStringLiteral("home"));
    const Variable donnees("XDG_DATA_HOME", r + QStringLiteral("home/.local/share"));
    QDir().mkpath(r + QStringLiteral("home/.local/share"));
    const QString avant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(r + QStringLiteral("home")));
    cree(r + QStringLiteral("home/Ruchers/a"));
    ASSERT_TRUE(Trash().moveToTrash(r + QStringLiteral("home/Ruchers")));
    EXPECT_EQ(r + QStringLiteral("home/.local/share/Trash/files/Ruchers"), Trash().lastTrashedPath());
    EXPECT_TRUE(EstDansUneCorbeille(Trash().lastTrashedPath()));

    QDir(r + QStringLiteral("home/.local/share/Trash")).removeRecursively();
    cree(r + QStringLiteral("home/.local/share/Trash"));
    cree(r + QStringLiteral("home/Ruchers/a"));
    {
        AllowQtWarnings qt(QStringLiteral("trash"));
        EXPECT_TRUE(Trash().moveToTrash(r + QStringLiteral("home/Ruchers")));
    }
    QDir::setCurrent(avant);
    EXPECT_EQ(r + QStringLiteral("home/files/Ruchers"), Trash().lastTrashedPath());
    EXPECT_TRUE(QFile::exists(r + QStringLiteral("home/files/Ruchers/a")));
    EXPECT_FALSE(EstDansUneCorbeille(Trash().lastTrashedPath()));
}
