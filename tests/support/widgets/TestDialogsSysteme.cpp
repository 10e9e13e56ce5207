/*
 * Installs handlers that record a test failure naming the dialog's title. ADD_FAILURE does not
 * stop the test, so the colour and print handlers still return an empty colour or false to their
 * caller.
 */
#include "TestDialogsSysteme.h"

#include "uDialoguesSysteme.h"

#include <gtest/gtest.h>

namespace TestDialogs {

void InstallSysteme()
{
    SetChoixCouleurHandler([](const TDemandeCouleur &d) {
        ADD_FAILURE() << "Unexpected colour dialog: " << d.Titre.toStdString();
        return std::optional<QColor>();
    });
    SetChoixImprimanteHandler([](QPrinter &, const QString &titre) {
        ADD_FAILURE() << "Unexpected print dialog: " << titre.toStdString();
        return false;
    });
    SetApercuHandler([](QPrinter &, const Peintre &, const QString &titre) {
        ADD_FAILURE() << "Unexpected print preview: " << titre.toStdString();
    });
}

} // namespace TestDialogs
