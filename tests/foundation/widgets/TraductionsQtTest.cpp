// Qt's own texts (dialog buttons, the file and print dialogs) come in French once the program
// loads Qt's translations.
#include "uApplication.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

TEST(TraductionsQt, StandardButtonsReadFrenchOnceLoaded)
{
    QTranslator *t = ChargeTraductionsQt();
    // Stops the test before the null pointer is used.
    ASSERT_NE(nullptr, t) << "qtbase_fr.qm is missing from Qt's translations folder (qt6-translations-l10n)";
    QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Save);
    // Button texts may carry an & marking the shortcut letter, which is no part of the word
    // compared.
    EXPECT_EQ(QStringLiteral("Annuler"), boutons.button(QDialogButtonBox::Cancel)->text().remove(u'&'));
    EXPECT_EQ(QStringLiteral("Ouvrir"), boutons.button(QDialogButtonBox::Open)->text().remove(u'&'));
    // Looks the texts up by context, which spares opening the dialogs themselves.
    EXPECT_EQ(QStringLiteral("Imprimer"), QCoreApplication::translate("QPrintDialog", "Print"));
    EXPECT_EQ(QStringLiteral("Voir dans :"), QCoreApplication::translate("QFileDialog", "Look in:"));
    // Taken out before deletion, so that later tests in this process read untranslated texts
    // again.
    QCoreApplication::removeTranslator(t);
    delete t;
}
