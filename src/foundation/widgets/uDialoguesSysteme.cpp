/*
 * Passes each colour, printer and preview request to a replaceable function, so callers do not
 * depend on a particular dialog. With no function in place, a colour or printer request gives the
 * same answer as a cancelled dialog, and a preview does nothing. InstallDialoguesSysteme puts the
 * Qt dialogs in place and also fills the file door, whose handler is kept elsewhere.
 */
#include "uDialoguesSysteme.h"

#include "uChoixFichiers.h"
#include "uProcessState.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>

#include <utility>

namespace {

ChoixCouleurHandler g_couleur;
ChoixImprimanteHandler g_imprimante;
ApercuHandler g_apercu;

// Empties the three handlers held here; the file handler is not among them.
const ProcessState::Registration kReset([] {
    g_couleur = nullptr;
    g_imprimante = nullptr;
    g_apercu = nullptr;
});

QWidget *parentActif() { return QApplication::activeWindow(); }

} // namespace

std::optional<QColor> ChoisirCouleur(const TDemandeCouleur &demande)
{
    // Calling an empty std::function throws, hence the test before the call here and in the two
    // other doors.
    return g_couleur ? g_couleur(demande) : std::nullopt;
}

// The former handler is returned, so a caller can replace it for a while and then put it back.
ChoixCouleurHandler SetChoixCouleurHandler(ChoixCouleurHandler handler) { return std::exchange(g_couleur, std::move(handler)); }

bool ChoisirImprimante(QPrinter &printer, const QString &titre)
{
    return g_imprimante && g_imprimante(printer, titre);
}

ChoixImprimanteHandler SetChoixImprimanteHandler(ChoixImprimanteHandler handler)
{
    return std::exchange(g_imprimante, std::move(handler));
}

void ApercuAvantImpression(QPrinter &printer, const Peintre &paint, const QString &titre)
{
    if (g_apercu)
        g_apercu(printer, paint, titre);
}

ApercuHandler SetApercuHandler(ApercuHandler handler) { return std::exchange(g_apercu, std::move(handler)); }

void InstallDialoguesSysteme()
{
    SetChoixFichiersHandler([](const TDemandeFichiers &d) {
        // A window just shown is not active yet: the one named keeps the dialog, then the keys.
        QPointer<QWidget> fenetre = qobject_cast<QWidget *>(d.Fenetre);
        // Folder and name are simply joined: d.Dossier must already end with its separator.
        QFileDialog dlg(fenetre ? fenetre->window() : parentActif(), d.Titre, d.Dossier + d.Nom, FiltreQt(d.Filtre));
        dlg.setAcceptMode(d.Sauver ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving wins over Multiple: a save dialog takes one name, which need not exist yet.
        dlg.setFileMode(d.Sauver ? QFileDialog::AnyFile : d.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dlg.setViewMode(QFileDialog::Detail);
        const QStringList choisis = dlg.exec() == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
        // The window may have been destroyed while exec ran its event loop; the QPointer is then
        // null.
        if (fenetre && fenetre->isVisible())
            fenetre->window()->activateWindow();
        return choisis;
    });
    SetChoixCouleurHandler([](const TDemandeCouleur &d) -> std::optional<QColor> {
        for (int i = 0; i < d.Perso.size() && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, d.Perso[i]);
        // A cancelled colour dialog returns an invalid colour, turned into nullopt below.
        const QColor c = QColorDialog::getColor(d.Depart, parentActif(), d.Titre);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    });
    SetChoixImprimanteHandler([](QPrinter &printer, const QString &titre) {
        QPrintDialog dlg(&printer, parentActif());
        dlg.setWindowTitle(titre);
        return dlg.exec() == QDialog::Accepted;
    });
    SetApercuHandler([](QPrinter &printer, const Peintre &paint, const QString &titre) {
        QPrintPreviewDialog dlg(&printer, parentActif());
        dlg.setWindowTitle(titre);
        // Capturing paint by reference holds because exec returns before paint goes out of scope.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&paint](QPrinter *p) { paint(p); });
        dlg.exec();
    });
}
