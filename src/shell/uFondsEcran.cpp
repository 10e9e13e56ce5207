/*
 * Picks the next background picture, builds its file name or web address, and loads it away from
 * the interface thread. Demande accepts one load at a time and starts a background task; the image
 * comes back through a queued call to fin, which emits Termine. The fetch function can be
 * replaced, and a null one means the HTTP client.
 */
#include "uFondsEcran.h"

#include "uImagesOutils.h"
#include "uInternetOutils.h"
#include "uProcessState.h"
#include "uRucherOutils.h"
#include "uTacheFond.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <memory>

// In sequence etendue itself is included: with 5, 4 gives 5 and 5 gives 0. At random, courant is
// ignored.
int ProchainFond(bool hasard, int courant, int etendue, const std::function<int(int)> &tirage)
{
    if (hasard)
        return tirage(etendue);
    const int n = courant + 1;
    return n > etendue ? 0 : n;
}

QString FichierFondLocal(int n)
{
    return DossierProgramme + QStringLiteral("Doc/Images/") + QString::number(n) + QStringLiteral(".jpg");
}

QString AdresseFondWeb(int n)
{
    return SiteEditeur + QStringLiteral("images/Fonds/") + QString::number(n) + QStringLiteral(".jpg");
}

namespace {

bool recuperationHttp(const QString &url, int delaiMs, QImage &image)
{
    THttpClient http(delaiMs);
    return HttpGetJpeg(http, url, image);
}

RecuperationFond g_recuperation;
const ProcessState::Registration registration([] { g_recuperation = nullptr; });

} // namespace

RecuperationFond SetRecuperationFond(RecuperationFond r)
{
    RecuperationFond avant = std::move(g_recuperation);
    g_recuperation = std::move(r);
    return avant;
}

TChargeurFond::TChargeurFond(QObject *parent) : QObject(parent) {}

TChargeurFond::~TChargeurFond() = default;

void TChargeurFond::fin(int n, bool ok, const QImage &image)
{
    // Cleared before the signal, so that a slot on Termine can call Demande at once.
    m_enCours = false;
    Q_EMIT Termine(n, ok, image);
}

bool TChargeurFond::Demande(int n, const QString &fichier, const QString &url, int delaiMs)
{
    if (m_enCours)
        return false;
    m_enCours = true;
    // Read on the interface thread only, when the result comes back.
    auto cible = std::make_shared<QPointer<TChargeurFond>>(this);
    // Copied before the task starts, so a later SetRecuperationFond does not affect a running
    // load.
    const RecuperationFond recupere = g_recuperation ? g_recuperation : RecuperationFond(recuperationHttp);
    TacheFond::Lance([cible, n, fichier, url, delaiMs, recupere] {
        QImage img;
        bool ok = false;
        if (!fichier.isEmpty()) {
            img = LitPhoto(fichier, 4096).Image;
            ok = !img.isNull();
        } else {
            ok = recupere(url, delaiMs, img);
        }
        // Posted to the application object because the loader may be gone by then; cible is null
        // in that case and the image is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [cible, n, ok, img] {
                if (*cible)
                    (*cible)->fin(n, ok, img);
            },
            Qt::QueuedConnection);
    });
    return true;
}
