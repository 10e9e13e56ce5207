#pragma once
// The photo strip of the main window: the thumbnails of the apiary's or a visit's photos, one
// under another; a click opens a photo or adds photos, a right click removes one.
#include "uDatesOutils.h"
#include "uPool.h"

#include <QtGui/QImage>
#include <QtWidgets/QFrame>

#include <functional>

class TImagesPanel : public QFrame {
    Q_OBJECT
public:
    explicit TImagesPanel(QWidget *parent = nullptr);

    QStringList slNf; // thumbnail file names
    TWordStack wh;    // bottom edge + 2 of each drawn thumbnail
    QString spath;    // their folder
    int I0 = 0;       // first name shown

    // The main window's photo command (title, hive code or "RR", date; true when photos were
    // added). Unset: clicks beside the thumbnails do nothing.
    std::function<bool(const QString &Titre, const QString &Ruche, PackedDate d)> pPhotos;

    // New folder and names (kept when empty unless Forcer), then the strip drawn anew.
    void Actualise(bool Forcer = false, const QString &Path = QString(), const QString &nf = QString());
    // Frees the scratch picture and the lists.
    void Done();

    // The outline colour of the present names: black for apiary photos ("RR"), green for the
    // photos of one visit (names' text starting with a blank), blue otherwise.
    QColor OutlineColor() const;
    // The names actually drawn, in order (a name without its file is passed over).
    const QStringList &DrawnNames() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void layoutThumbnails();
    int thumbnailAt(int y) const;
    void addPhotos();
    QString file(const QString &name) const;

    QImage Bmp;
    QStringList m_drawn;
    std::vector<QImage> m_images;
};
