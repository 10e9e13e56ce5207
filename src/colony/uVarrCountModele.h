#pragma once
// Counting the mites on a tray photo, without a window: the marks (kept by their centres), their
// half side Rayon, the grid of Quad x Quad cells and which cells were worked through.
#include "uPool.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <vector>

class QPainter;

// The cell states of the progress thumbnail.
enum class TEtatCase : std::uint8_t { Vierge, EnCours, Faite };

class TVarrComptage {
public:
    // Grid divisions and mark half side, kept from one count to the next.
    static int Quad();
    static int Rayon();
    static constexpr int RayonMin = 2, RayonMax = 28;

    // A new photo: the marks and the cells are cleared.
    void Charge(QImage photo);
    const QImage &Pict() const { return m_pict; }
    bool AUnePhoto() const { return !m_pict.isNull(); }

    // A left click at p on the photo: removes the last-added mark whose square holds p, else adds
    // one centred on p and records the cell's progress. True when a mark was added.
    bool Clic(QPoint p);
    int Nombre() const { return m_marques.Count(); }
    QPoint Centre(int i) const;
    // The square of a mark centred on c, in photo pixels.
    static QRect Carre(QPoint c);
    // The index of the last-added mark whose square holds p; -1 when none.
    int MarqueEn(QPoint p) const;

    // "Agrandir" (Rayon < 20: Rayon x 3 div 2) and "Réduire" (Rayon >= 3: Rayon x 2 div 3); the
    // marks keep their centres. False when the size stayed.
    bool Agrandir();
    bool Reduire();
    // "Enlever tous": no mark left, the cells back to untouched.
    void EnleveTous();

    // The grid size is chosen only while there is no mark; 1..5. False when refused.
    bool GrilleModifiable() const { return m_marques.Vide(); }
    bool SetQuad(int quad);

    // The cell (column, row) holding p; the sliver past the last line belongs to the last cell.
    QPoint CaseDe(QPoint p) const;
    TEtatCase Etat(QPoint cas) const;
    static QColor CouleurEtat(TEtatCase e);

    // Paints the part zone of the photo with its marks and its blue grid (photo pixels).
    void Dessine(QPainter &p, const QRect &zone) const;
    // The thumbnail: the photo scaled to taille, the worked cells filled, the green grid 5 px wide.
    QImage Vignette(QSize taille) const;

private:
    QImage m_pict;
    TDWordStack m_marques; // centres: x in the high 16 bits, y in the low
    std::vector<TEtatCase> m_cases;
    int m_courante = -1; // the cell being worked through
    mutable QImage m_reduite; // the photo scaled for the thumbnail, made once a size
    void effaceCases();
};
