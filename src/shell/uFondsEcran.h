#pragma once
// The background pictures of the empty tab area: which picture comes next, and its loading off
// the interface thread (a local file, or a web picture with a time-out), handed back to the
// window by a queued signal so the slideshow never holds the window.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class QThreadPool;

// Pictures 0..5 are the program's own; the web offers up to 55.
inline constexpr int NbFondsLocaux = 6;
inline constexpr int NbFondsWeb = 56;

// The next picture: at random in 0..etendue - 1, or suivant + 1 (0 past etendue).
int ProchainFond(bool hasard, int courant, int etendue, const std::function<int(int)> &tirage);
// DossierProgramme + "Doc/Images/" + n + ".jpg".
QString FichierFondLocal(int n);
// SiteEditeur + "images/Fonds/" + n + ".jpg".
QString AdresseFondWeb(int n);

// Runs a loading job; tests install one that runs it at once (nullptr gives the thread pool back).
using ExecuteurFonds = std::function<void(std::function<void()>)>;
void SetExecuteurFonds(ExecuteurFonds e);

class TChargeurFond : public QObject {
    Q_OBJECT
public:
    explicit TChargeurFond(QObject *parent = nullptr);
    // Waits for a job still running (a web fetch ends by its time-out).
    ~TChargeurFond() override;

    // Starts loading picture n from fichier (when not empty) or from url with the given
    // time-out. False, and nothing started, while an earlier picture is still loading.
    bool Demande(int n, const QString &fichier, const QString &url, int delaiMs);
    bool EnCours() const { return m_enCours; }

Q_SIGNALS:
    // On the interface thread; ok false when the picture could not be read or fetched.
    void Termine(int n, bool ok, const QImage &image);

private:
    std::unique_ptr<QThreadPool> m_pool;
    bool m_enCours = false;
};
