#pragma once
// The undo ring of an apiary: up to NbUndo packed images, each cut at its hive records. A
// piece equal to the same record of the image taken just before is shared with it; a changed
// record is kept as its difference with that one (the bytes between their common start and
// end), so a step costs about the bytes it changed; a step that brought more than a megabyte
// keeps its new bytes compressed. Beside the steps the ring knows the image last written to the file, to tell
// whether an undone or redone state is the saved one.
#include <QtCore/QByteArray>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

inline constexpr int NbUndo = 256;

class TAnneauUndo {
public:
    // Stores image (a packed apiary whose hive records start at debuts) at step i.
    void Prend(int i, const QByteArray &image, const std::vector<qsizetype> &debuts);
    // The image of step i, as it was packed; empty when none was taken.
    QByteArray Image(int i) const;
    // The same, for the box that takes that state again: the next step is compared with it.
    QByteArray Restitue(int i);
    // The image just written to (or read from) the apiary's file; Oublie when the file holds
    // something no step can equal (an older version read).
    void PrendEcrit(const QByteArray &image, const std::vector<qsizetype> &debuts);
    void OublieEcrit();
    // Step i holds what the file holds, the modified flag aside.
    bool CommeEcrit(int i) const;
    // Bytes held (each shared piece counted once, the comparison cache included).
    std::size_t Octets() const;

private:
    struct TMorceau;
    using PMorceau = std::shared_ptr<const TMorceau>;
    struct TMorceau {
        QByteArray octets; // raw, or qCompress'ed when comprime
        bool comprime = false;
        // With a base: the piece is base's first prefixe bytes, octets, base's last suffixe.
        PMorceau base;
        qsizetype prefixe = 0;
        qsizetype suffixe = 0;
        int profondeur = 0; // bases below it
        QByteArray brut() const;
    };
    struct TInstantane {
        std::vector<PMorceau> morceaux; // the header (modified byte at 0), then one a hive
        bool modifie = false;
    };
    // The pieces of the last image taken, raw, and the stored piece each stands for.
    struct TCache {
        QByteArray brut;
        PMorceau stocke;
    };

    void caleSur(const TInstantane &s);
    TInstantane decoupe(const QByteArray &image, const std::vector<qsizetype> &debuts);
    static bool memes(const TInstantane &a, const TInstantane &b);

    std::array<TInstantane, NbUndo> m_pas;
    TInstantane m_ecrit;
    bool m_aEcrit = false;
    std::vector<TCache> m_cache;
};
