#pragma once
// The fixture of the workspace's tests: a temporary data folder with this season's folder, today
// 15 June 2026 (also the working date), and the window showing the workspace faked.
#include "DossierDonneesTemp.h"
#include "FakeFenetreRuchers.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uDatesOutils.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

struct EspaceFixture : testing::Test {
    DossierDonneesTemp dir;
    // The process's one workspace, emptied before each test.
    TEspaceTravail &espace = Espace();
    FakeFenetreRuchers fenetre{espace};

    static PackedDate J(int y, int m, int d) { return DateToPacked(QDate(y, m, d)); }
    // A new hive nom of kind typ at x in box's list.
    static TFigure &Ruche(TOBox &box, const QString &nom, char typ = 'R', int x = 10)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        f->cTyp = typ;
        f->Left = x;
        f->Top = 30;
        box.Ruches.PlaceEnOrdre(f);
        return *f;
    }

    void SetUp() override
    {
        QDir().mkpath(CheminRucher(QString(), QStringLiteral("2026")));
        Clock::SetNowProvider([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
        DateCourante = J(2026, 6, 15);
    }
    static void Ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // box as the file of its apiary this season.
    static void Ecrit(const TOBox &box)
    {
        QByteArray ms;
        box.Pack(ms);
        Ecrit(CheminRucher(box.Nom) + QStringLiteral("Actuel"), ms);
    }
    static QByteArray Lit(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
