#include "uFondsEcran.h"

#include "uInternetOutils.h"
#include "uProcessState.h"
#include "uRucherOutils.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>

namespace {

ExecuteurFonds g_executeur;
void resetFonds() { g_executeur = nullptr; }
const ProcessState::Registration r(resetFonds);

} // namespace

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

void SetExecuteurFonds(ExecuteurFonds e) { g_executeur = std::move(e); }

TChargeurFond::TChargeurFond(QObject *parent) : QObject(parent), m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
}

TChargeurFond::~TChargeurFond() { m_pool->waitForDone(); }

bool TChargeurFond::Demande(int n, const QString &fichier, const QString &url, int delaiMs)
{
    if (m_enCours)
        return false;
    m_enCours = true;
    // The object outlives the job: its destructor waits for the pool.
    auto job = [this, n, fichier, url, delaiMs] {
        QImage img;
        bool ok = false;
        if (!fichier.isEmpty()) {
            QImageReader lecteur(fichier);
            img = lecteur.read();
            ok = !img.isNull();
        } else {
            THttpClient http(delaiMs);
            ok = HttpGetJpeg(http, url, img);
        }
        QMetaObject::invokeMethod(
            this,
            [this, n, ok, img] {
                m_enCours = false;
                Q_EMIT Termine(n, ok, img);
            },
            Qt::QueuedConnection);
    };
    if (g_executeur)
        g_executeur(job);
    else
        m_pool->start(job);
    return true;
}
