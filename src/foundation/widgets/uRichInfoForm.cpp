#include "uRichInfoForm.h"

#include "uRichInfo.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace {
std::uint8_t showBox(const QString &texte, std::uint8_t genre, const QString &titre)
{
    static const char *const kTitles[] = {" Information", " Question", " Avertissement", " Erreur", " Question"};
    const int kind = genre <= ibOuiNonAnnuler ? int(genre) : int(ibInformation);
    QString caption = QString::fromUtf8(kTitles[kind]);
    if (titre.startsWith(QLatin1Char(' ')))
        caption = titre.trimmed();
    else if (!titre.isEmpty())
        caption += QLatin1Char(' ') + titre;

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.trimmed());
    box.setText(QString(texte).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (kind) {
    case ibOuiNon:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::No | QMessageBox::Yes);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case ibOuiNonAnnuler:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::No | QMessageBox::Yes | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case ibAvertissement:
        box.setIcon(QMessageBox::Warning);
        break;
    case ibErreur:
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return mrOui;
    case QMessageBox::No:
        return mrNon;
    case QMessageBox::Cancel:
        return mrAnnuler;
    default:
        return mrOk;
    }
}
} // namespace

void InstallRichInfoForm()
{
    SetInfoBoxHandler(showBox);
}
