#pragma once
// Makes one write-type system call of the checked writer fail, counted from Arme on: the
// write, the data sync, the close, the rename or the folder's sync. A short failing write
// writes half of what it was given and reports that; the next write finds the disk full.
// Installed from construction to destruction.
#include "uEcritureSure.h"

#include <QtCore/QString>

#include <cerrno>
#include <unistd.h>

struct PanneEcriture {
    enum class Appel { Aucun, Ecriture, SyncDonnees, Fermeture, Renommage, SyncDossier };

    int rang = 0;      // the call that fails, from 1; 0 lets every call through
    int err = ENOSPC;  // what it fails with
    bool courte = false;
    bool persiste = false; // from the failing call on, every call fails, unlinks included (a disk gone)
    int vus = 0;       // write-type calls since Arme
    Appel echoue = Appel::Aucun; // the call that failed
    int errVenue = 0;            // and its errno
    TAppelsEcriture table;

    PanneEcriture()
    {
        const TAppelsEcriture &sys = AppelsEcritureSysteme();
        table = sys;
        table.write = [this, &sys](int fd, const void *data, size_t n) -> ssize_t {
            if (enPanne(Appel::Ecriture)) {
                if (courte && n > 1) {
                    courte = false;
                    rang = vus + 1; // the next write finds the disk full
                    err = ENOSPC;
                    echoue = Appel::Aucun;
                    return sys.write(fd, data, n / 2);
                }
                return -1;
            }
            return sys.write(fd, data, n);
        };
        table.fdatasync = [this, &sys](int fd) { return enPanne(Appel::SyncDonnees) ? -1 : sys.fdatasync(fd); };
        table.fsync = [this, &sys](int fd) { return enPanne(Appel::SyncDossier) ? -1 : sys.fsync(fd); };
        table.close = [this, &sys](int fd) {
            // The descriptor goes all the same, as on Linux.
            const int r = sys.close(fd);
            return enPanne(Appel::Fermeture) ? -1 : r;
        };
        table.rename = [this, &sys](const char *from, const char *to) {
            return enPanne(Appel::Renommage) ? -1 : sys.rename(from, to);
        };
        table.unlink = [this, &sys](const char *path) {
            if (persiste && rang != 0 && vus >= rang) {
                errno = err;
                return -1;
            }
            return sys.unlink(path);
        };
        SetAppelsEcriture(&table);
    }
    ~PanneEcriture() { SetAppelsEcriture(nullptr); }
    PanneEcriture(const PanneEcriture &) = delete;
    PanneEcriture &operator=(const PanneEcriture &) = delete;

    // The n-th call from now fails with e (a short write first when shortWrite).
    void Arme(int n, int e, bool shortWrite = false)
    {
        rang = n;
        err = e;
        courte = shortWrite;
        vus = 0;
        echoue = Appel::Aucun;
        errVenue = 0;
    }
    void Desarme()
    {
        Arme(0, 0);
        persiste = false;
    }
    // The armed call came (a run with fewer calls ends the count).
    bool Venue() const { return echoue != Appel::Aucun; }

private:
    bool enPanne(Appel a)
    {
        ++vus;
        if (persiste && rang != 0 && vus > rang) {
            errno = err;
            return true;
        }
        if (rang == 0 || vus != rang)
            return false;
        if (!(a == Appel::Ecriture && courte)) {
            echoue = a;
            errVenue = err;
        }
        errno = err;
        return true;
    }
};

// The ways a write-type call fails: an errno, and whether a short write comes first.
struct TPanne {
    int err;
    bool courte;
};
inline const TPanne kPannes[] = {{ENOSPC, false}, {EIO, false}, {EIO, true}};

// What the user is told for the errnos the faults use.
inline QString RaisonAttendue(int err)
{
    return err == ENOSPC ? QStringLiteral("disque plein") : err == EIO ? QStringLiteral("erreur d'entrée-sortie") : QString();
}
