/*
 * Answers each file request with Qt's file dialog, set up from the request's title, folder, filter
 * and multiple choice; a cancelled dialog gives an empty list.
 */
#include "uChoixFichiersForm.h"

#include "uChoixFichiers.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

void InstallFilePicker()
{
    SetChoixFichiersHandler([](const TDemandeFichiers &d) {
        QFileDialog dlg(QApplication::activeWindow(), d.Titre, d.Dossier, FiltreQt(d.Filtre));
        dlg.setFileMode(d.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dlg.setViewMode(QFileDialog::Detail);
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
    });
}
