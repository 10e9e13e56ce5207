#pragma once
// TVoxForm: the phone TCP link's window. It connects to the phone at the address of its IP box,
// sends it the configuration, lists the visits it holds, takes one over into the apiary it
// names and maintains the phone's memory. It stays open beyond its command: the receiving
// apiary is held by its handle, opened through the workspace by its name among the year's
// apiaries, and every visit goes through a visit model of its own under one undo
// snapshot. Nothing waits: each answer is awaited for a number of polls of 200 ms (pollTimer),
// each pause is a continuation through PlusTard, and every timer handler is public.
#include "uMelvMobilModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class TEspaceVisite;
class TFormesVisite;
class TLigneTcp;
class TOBox;
class TkwRe;

class TVoxForm : public QWidget {
    Q_OBJECT
public:
    TVoxForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent = nullptr);
    ~TVoxForm() override;

    // Opens the link. justConfig: the configuration run (sent once connected, then the window
    // closes; invisible when an address is known). box: the apiary current for the command, the
    // receiving one until a visit names another (may be nullptr).
    void Go(bool justConfig, TOBox *box);

    // Seams. The preferences on their phone page with a text in its label; the help page; a
    // pause of ms before suite (a single-shot timer).
    std::function<void(const QString &texte)> OuvrePreferences;
    std::function<void()> Aide;
    std::function<void(int ms, std::function<void()> suite)> PlusTard;

    // Timers and handlers.
    void voxTimerTimer();
    void testTimerTimer();
    void pollTimerTimer();
    void bVisiteClick();
    void GommerUnevisite1Click();
    // Maintenance items by Tag: 0 erase the configuration, 1 erase all visits, 2 show the
    // configuration, 3 send it.
    void MaintenanceClick(int tag);
    void RelancerAppli1Click();
    void Voircodes1Click();
    void EraseIPlist1Click();
    void OptionMenuClick();
    // A click on line ligne of the pane: a visit of the list taken over or erased.
    void ReVoxMouseDown(int ligne);
    // The bits of the ticked options.
    std::uint16_t Options() const;

    bool Connecte() const;
    // The apiary that receives the visits (nullptr once closed).
    TOBox *Rucher() const { return m_rucher.get(); }
    const QString &FromTel() const { return fromTel; }
    // Lines the phone sent while no answer was awaited, dropped.
    int LignesIgnorees() const;

    TkwRe *ReVox = nullptr;
    QComboBox *cboxIP = nullptr;
    QPushButton *bVisite = nullptr, *bAide = nullptr, *bFermer = nullptr;
    QToolButton *bMaintenance = nullptr, *bOptions = nullptr;
    QMenu *puMaintenance = nullptr, *puOptions = nullptr;
    QAction *Configurer1 = nullptr, *Voircodes1 = nullptr;
    QProgressBar *pb = nullptr;
    QTimer *voxTimer = nullptr, *testTimer = nullptr, *pollTimer = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void validConnect(bool v);
    // Sends a and awaits one answer for essais polls; suite(recu) once it came or did not.
    void toTel(const QString &a, int essais, std::function<void(bool recu)> suite);
    void finAttente(bool recu, const QString &reponse);
    void relanceVB();
    QString sendConfig(std::uint8_t mode);
    void ListerVisites(const QString &titr);
    void TraiteVisite(int n);
    void Decoder(const TVisiteTel &v);
    void puMaintenancePopup();
    void changeEspace(const TChangeEspace &c);
    void cboxIPKeyDown(int key);
    bool cboxIPKeyPress(QChar c);

    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    std::unique_ptr<TLigneTcp> idTCPclient;
    TRefRucher m_rucher;
    QString fromTel;
    TListeTel m_liste;
    std::function<void(bool)> m_suite;
    int m_essais = 0;
    int m_tagVox = 0;
    bool ipChanged = false;
    bool F8 = false;
    bool m_enCours = false; // a connection attempt is on its way
};
