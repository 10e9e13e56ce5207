#include "uDialoguesPlanning.h"

#include "uFichiersOutils.h"
#include "uProcessState.h"
#include "uRtf.h"
#include "uTextesOutils.h"
#include "uRucherOutils.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtWidgets/QTextEdit>

#include <QtCore/QFileInfo>
#include <QtGui/QColor>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>

namespace {

// "Textes|*.txt|Tous fichiers|*.*" -> "Textes (*.txt);;Tous fichiers (*.*)".
QString FiltreQt(const QString &filtre)
{
    const QStringList p = filtre.split(QLatin1Char('|'));
    QStringList f;
    for (int i = 0; i + 1 < p.size(); i += 2)
        f.append(p[i] + QStringLiteral(" (") + QString(p[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    return f.join(QStringLiteral(";;"));
}

ChoixFichierHandler &HandlerFichier()
{
    static ChoixFichierHandler h;
    return h;
}
ChoixCouleurHandler &HandlerCouleur()
{
    static ChoixCouleurHandler h;
    return h;
}
ChoixImprimanteHandler &HandlerImprimante()
{
    static ChoixImprimanteHandler h;
    return h;
}

} // namespace

QString ChoisirFichier(QWidget *parent, const TDemandeFichier &d)
{
    if (HandlerFichier())
        return HandlerFichier()(d);
    const QString depart = d.nom.isEmpty() ? d.dossier : d.dossier + d.nom;
    return d.sauver ? QFileDialog::getSaveFileName(parent, d.titre, depart, FiltreQt(d.filtre))
                    : QFileDialog::getOpenFileName(parent, d.titre, depart, FiltreQt(d.filtre));
}

ChoixFichierHandler SetChoixFichierHandler(ChoixFichierHandler handler)
{
    return std::exchange(HandlerFichier(), std::move(handler));
}

bool ChoisirCouleur(QWidget *parent, QColor &couleur)
{
    if (HandlerCouleur())
        return HandlerCouleur()(couleur);
    const QColor c = QColorDialog::getColor(couleur, parent);
    if (!c.isValid())
        return false;
    couleur = c;
    return true;
}

ChoixCouleurHandler SetChoixCouleurHandler(ChoixCouleurHandler handler)
{
    return std::exchange(HandlerCouleur(), std::move(handler));
}

bool ChoisirImprimante(QWidget *parent, QPrinter &printer)
{
    if (HandlerImprimante())
        return HandlerImprimante()(printer);
    QPrintDialog d(&printer, parent);
    return d.exec() == QDialog::Accepted;
}

ChoixImprimanteHandler SetChoixImprimanteHandler(ChoixImprimanteHandler handler)
{
    return std::exchange(HandlerImprimante(), std::move(handler));
}

QString ForceExtension(const QString &name, const QString &ext)
{
    const QFileInfo fi(name);
    const QString base = fi.suffix().isEmpty() ? name : name.left(name.size() - fi.suffix().size() - 1);
    return base + ext;
}

namespace {
const ProcessState::Registration kReset([] {
    HandlerFichier() = {};
    HandlerCouleur() = {};
    HandlerImprimante() = {};
});
} // namespace

bool ChargeTexteRiche(const QString &fichier, QTextEdit &edit, QByteArray *octets)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray lu = f.readAll();
    if (!RtfToDocument(lu, *edit.document()))
        edit.setPlainText(SplitLines(ReadTextFile(fichier, false)).join(QLatin1Char('\n')));
    if (octets)
        *octets = lu;
    return true;
}

bool EcritTexteRiche(const QString &fichier, const QTextEdit &edit)
{
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(DocumentToRtf(*edit.document(), edit.palette().base().color())) < 0
        || !f.commit()) {
        ErreurEcriture(fichier);
        return false;
    }
    return true;
}
