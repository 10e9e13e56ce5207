#pragma once
// The background pictures of the empty tab area: which picture comes next, and its loading off
// the interface thread (a local file, or a web picture with a time-out), handed back to the
// window by a queued call, so the slideshow never holds the window.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

// Pictures 0..5 are the program's own; the web offers up to 55.
inline constexpr int NbFondsLocaux = 6;
inline constexpr int NbFondsWeb = 56;

// The next picture: tirage(etendue) when at random, else courant + 1 (0 past etendue).
int ProchainFond(bool hasard, int courant, int etendue, const std::function<int(int)> &tirage);
// DossierProgramme + "Doc/Images/" + n + ".jpg".
QString FichierFondLocal(int n);
// SiteEditeur + "images/Fonds/" + n + ".jpg".
QString AdresseFondWeb(int n);

// The fetch of a web picture within its time-out (THttpClient unless a test set another);
// returns the one it replaces.
using RecuperationFond = std::function<bool(const QString &url, int delaiMs, QImage &image)>;
RecuperationFond SetRecuperationFond(RecuperationFond r);

class TChargeurFond : public QObject {
    Q_OBJECT
public:
    explicit TChargeurFond(QObject *parent = nullptr);
    // A job still running is left to end by itself; its result is dropped.
    ~TChargeurFond() override;

    // Starts loading picture n from fichier (when not empty) or from url with the given
    // time-out. False, and nothing started, while an earlier picture is still loading.
    bool Demande(int n, const QString &fichier, const QString &url, int delaiMs);
    bool EnCours() const { return m_enCours; }

Q_SIGNALS:
    // On the interface thread; ok false when the picture could not be read or fetched.
    void Termine(int n, bool ok, const QImage &image);

private:
    void fin(int n, bool ok, const QImage &image);
    bool m_enCours = false;
};
