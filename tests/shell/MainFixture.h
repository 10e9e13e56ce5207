#pragma once
// The main window's tests: a temporary data folder, a fixed today, no other instance, and
// apiary files written by the model's own writer.
#include "DossierDonneesTemp.h"
#include "FakeSingleInstance.h"
#include "MainUnit.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uReine.h"
#include "uRenTrans.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Acts on the rename form each time it shows, inside its modal run, from whatever loop opens
// it, until destroyed. Vues counts the openings; Titres and Textes keep what each showed.
class FormeRenommeVue : public QObject {
public:
    explicit FormeRenommeVue(std::function<void(TRenameForm &)> geste) : m_geste(std::move(geste))
    {
        RenameForm().installEventFilter(this);
    }
    ~FormeRenommeVue() override { RenameForm().removeEventFilter(this); }
    int Vues = 0;
    QStringList Titres, Textes;

    // Types suite after what the edit holds, runs the check and the action.
    static void Nomme(TRenameForm &r, const QString &suite)
    {
        r.edNum->end(false);
        QTest::keyClicks(r.edNum, suite);
        r.newNamTimer();
        r.bDo->click();
    }
    static void Ferme(TRenameForm &r) { r.bFermer->click(); }
    // The first opening closed unnamed, the next ones named with suite.
    static std::function<void(TRenameForm &)> FermePuisNomme(const QString &suite)
    {
        auto ouvertures = std::make_shared<int>(0);
        return [ouvertures, suite](TRenameForm &r) {
            if (++*ouvertures == 1)
                Ferme(r);
            else
                Nomme(r, suite);
        };
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == &RenameForm() && e->type() == QEvent::Show) {
            ++Vues;
            Titres << RenameForm().windowTitle();
            Textes << RenameForm().edNum->text();
            QTimer::singleShot(0, this, [this] { m_geste(RenameForm()); });
        }
        return false;
    }

private:
    std::function<void(TRenameForm &)> m_geste;
};

class MainFixture : public testing::Test {
protected:
    DossierDonneesTemp dir;
    FakeSingleInstance instances;
    std::unique_ptr<TmainForm> form;
    std::vector<int> codes;

    void SetUp() override
    {
        QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/") + CurrentYearTextFixe());
        const QDate d(2026, 6, 15);
        Clock::SetNowProvider([d] { return QDateTime(d, QTime(10, 0)); });
        SetTerminaisonHandler([this](int c) { codes.push_back(c); });
    }
    void TearDown() override
    {
        form.reset();
        SetTerminaisonHandler(nullptr);
    }

    static QString CurrentYearTextFixe() { return QStringLiteral("2026"); }

    // The caption of the queen form the main window shows, which then closes unsaved ('' when
    // none is shown).
    QString FermeFormeReine()
    {
        auto *reine = Fenetre().findChild<TReineForm *>();
        if (!reine || !reine->isVisible())
            return QString();
        const QString titre = reine->windowTitle();
        reine->bAnnulerClick();
        return titre;
    }

    // Row objet of the command table runs commande with Tag tag, and that command is built;
    // the row, for the caller's further checks.
    static const TLigneCommande *LigneLiee(const char *objet, const char *commande, int tag)
    {
        SCOPED_TRACE(objet);
        const TLigneCommande *l = Commandes::Ligne(QLatin1String(objet));
        EXPECT_NE(nullptr, l);
        if (!l)
            return nullptr;
        EXPECT_EQ(QLatin1String(commande), l->commande);
        EXPECT_EQ(tag, l->tag);
        EXPECT_TRUE(Commandes::Construite(l->commande));
        return l;
    }

    // The checkable control of row objet set to coche, as a click on it does; true when it ran.
    static bool Coche(const char *objet, bool coche)
    {
        const TLigneCommande *l = Commandes::Ligne(QLatin1String(objet));
        EXPECT_NE(nullptr, l) << objet;
        TAppel a;
        a.coche = coche;
        return l && Commandes::Execute(*l, a);
    }

    TmainForm &Fenetre()
    {
        if (!form)
            form = std::make_unique<TmainForm>();
        return *form;
    }

    // Writes the apiary file of box to Ruchers/<year>/<folder>/<file>.
    QString Ecrit(const TOBox &box, const QString &dossier, const QString &fichier = QStringLiteral("Actuel"),
                  const QString &annee = CurrentYearTextFixe())
    {
        const QString d = DossierDonnees + QStringLiteral("Ruchers/") + annee + QLatin1Char('/') + dossier + QLatin1Char('/');
        QDir().mkpath(d);
        QByteArray ms;
        box.Pack(ms);
        QFile f(d + fichier);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ms);
        return d + fichier;
    }
    QString EcritVide(const QString &nom, const QString &fichier = QStringLiteral("Actuel"),
                      const QString &annee = CurrentYearTextFixe())
    {
        TOBox box;
        box.Nom = nom;
        return Ecrit(box, nom, fichier, annee);
    }
    // Apiary nom holding hives noms (kind 'R', laid in a row), written and opened in its tab:
    // the current box.
    TOBox &OuvreAvecRuches(const QString &nom, const QStringList &noms)
    {
        TOBox box;
        box.Nom = nom;
        int x = 10;
        for (const QString &n : noms) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = n;
            f->cTyp = 'R';
            f->Left = x;
            f->Top = 20;
            x += 100;
            box.Ruches.PlaceEnOrdre(f);
        }
        Ecrit(box, nom);
        EXPECT_TRUE(Charge(Espace(), Fenetre(), nom, QString(), 0, true));
        return *RucherCourant;
    }
    static void Ecrit(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
};
