/*
 * Lets planning tests run without a user. SetUp installs handlers that answer from the fixture's
 * members, so a test fills fichiers, couleurs or pdf before the action that opens the dialog. File
 * and colour answers are used up in the order queued, one for each dialog, while pdf serves every
 * printing until it is changed. Each file request is also kept in demandes, even an unexpected
 * one, for the test to examine.
 */
#pragma once
// A fresh data folder, the clock on 15 June 2025 and the file, colour and printer doors answered
// from queues: a dialog nobody expected fails the test.
#include "DossierDonneesTemp.h"
#include "uChoixFichiers.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uClock.h"
#include "uRtf.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>

#include <gtest/gtest.h>

#include <deque>

class PlanningFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(9, 0)); });
        SetChoixFichiersHandler([this](const TDemandeFichiers &d) {
            demandes.push_back(d);
            if (fichiers.empty()) {
                // ADD_FAILURE doesn't stop the test, so an empty list is returned and the caller
                // sees a cancelled dialog.
                ADD_FAILURE() << "unexpected file dialog " << d.Titre.toStdString();
                return QStringList();
            }
            const QString f = fichiers.front();
            fichiers.pop_front();
            return f.isEmpty() ? QStringList() : QStringList{f};
        });
        // The return type is spelled out because the branches return different types, nullopt and
        // a QColor.
        SetChoixCouleurHandler([this](const TDemandeCouleur &d) -> std::optional<QColor> {
            if (couleurs.empty()) {
                ADD_FAILURE() << "unexpected colour dialog " << d.Titre.toStdString();
                return std::nullopt;
            }
            const QColor c = couleurs.front();
            couleurs.pop_front();
            return c;
        });
        SetChoixImprimanteHandler([this](QPrinter &p, const QString &titre) {
            if (pdf.isEmpty()) {
                ADD_FAILURE() << "unexpected print dialog " << titre.toStdString();
                return false;
            }
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(fichiers.empty()) << "file answers left";
    }
    // Creates the missing folders first, as QFile::open doesn't. ASSERT_TRUE needs a function that
    // returns void.
    static void ecrire(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // An action list of the agenda as another session saved it (RTF in Agenda/Actions).
    static QString listeActions(const QString &texte)
    {
        QTextDocument doc;
        doc.setPlainText(texte);
        // The name is fixed, so a second call replaces the first list.
        const QString nf = DossierDonnees + QStringLiteral("Agenda/Actions/Printemps.rtf");
        ecrire(nf, DocumentToRtf(doc, QColor(Qt::white)));
        return nf;
    }
    // A file that can't be opened gives the same empty array as an empty file.
    static QByteArray lire(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    DossierDonneesTemp dir;
    std::deque<QString> fichiers; // answers of the file dialogs ("" = cancelled)
    std::vector<TDemandeFichiers> demandes;
    std::deque<QColor> couleurs;
    QString pdf; // the print dialog prints there when set
};
