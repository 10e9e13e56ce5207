/*
 * Shows a column of photo thumbnails and turns clicks on it into opening, adding or removing
 * photos. The folder and names set through Actualise are the source. From them layoutThumbnails
 * builds three lists that run in step: drawn names, images and bottom edges. Painting and mouse
 * presses both rebuild these lists before using them, so an index from thumbnailAt fits the files
 * found at that moment. A left click that hits no thumbnail goes on to addPhotos, which hands over
 * to the pPhotos callback.
 */
#include "ImagesPanel.h"

#include "uCouleurs.h"
#include "uDesktop.h"
#include "uFichiersOutils.h"
#include "uRichInfo.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

// The photo of a thumbnail: its last extension becomes ".jpg".
QString withJpg(const QString &name)
{
    // A dot in first place is not taken for an extension: "a.b.png" gives "a.b.jpg", but ".png"
    // gives ".png.jpg".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
}

// "A012" -> "A12": the zeros right after the first character go.
QString hiveCode(const QString &name)
{
    QString code = name.left(4);
    int i = 1;
    // The bound matters for a code made of zeros: "A000" ends as "A".
    while (i < code.size() && code.at(i) == QLatin1Char('0'))
        ++i;
    return code.left(1) + code.mid(i);
}

} // namespace

TImagesPanel::TImagesPanel(QWidget *parent) : QFrame(parent)
{
}

QString TImagesPanel::file(const QString &name) const
{
    QString dir = spath;
    AddBackslash(dir);
    return dir + name;
}

void TImagesPanel::Actualise(bool Forcer, const QString &Path, const QString &nf)
{
    if (Forcer || !Path.isEmpty())
        spath = Path;
    // The two-character line end stands first in the pattern; otherwise it would count as two
    // breaks with an empty name between them.
    if (Forcer || !nf.isEmpty())
        slNf = nf.isEmpty() ? QStringList() : nf.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!slNf.isEmpty() && slNf.last().isEmpty())
        slNf.removeLast();
    layoutThumbnails();
    update();
}

void TImagesPanel::Done()
{
    Bmp = QImage();
    wh.Clear();
    slNf.clear();
    m_drawn.clear();
    m_images.clear();
}

QColor TImagesPanel::OutlineColor() const
{
    const QString text = slNf.join(QStringLiteral("\r\n"));
    // "RR" is looked for anywhere in the text and wins over a leading blank. That blank is why
    // slNf keeps its names untrimmed; they are trimmed where they are used.
    if (text.contains(QStringLiteral("RR")))
        return BgrToColor(0x000000);
    if (text.startsWith(QLatin1Char(' ')))
        return BgrToColor(0x008000);
    return BgrToColor(0xFF0000);
}

void TImagesPanel::layoutThumbnails()
{
    wh.Clear();
    m_drawn.clear();
    m_images.clear();
    if (slNf.isEmpty())
        return;
    // With a height of 400 the line is at 325: a thumbnail ending at 330 is the last one laid out.
    const int limit = height() - 75;
    int y = 0;
    for (int i = std::max(0, I0); i < slNf.size(); ++i) {
        const QString name = slNf.at(i).trimmed();
        if (name.isEmpty() || !Bmp.load(file(name)))
            continue;
        const int bottom = y + Bmp.height();
        m_images.push_back(Bmp);
        m_drawn.append(name);
        // The stored edge includes the gap, so it is also the top of the next thumbnail: a first
        // image 100 high stores 102.
        wh.Add(static_cast<std::uint16_t>(bottom + 2));
        // The one crossing the line is still shown: it tells there are more below.
        if (bottom > limit)
            break;
        y = bottom + 2;
    }
}

void TImagesPanel::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    // Painting looks at the folder again: a thumbnail removed meanwhile goes.
    layoutThumbnails();
    QPainter p(this);
    p.fillRect(contentsRect(), palette().color(backgroundRole()));
    if (m_images.empty())
        return;
    p.setPen(QPen(OutlineColor(), 2));
    int y = 0;
    for (std::size_t k = 0; k < m_images.size(); ++k) {
        const QImage &img = m_images[k];
        p.drawImage(0, y, img);
        // One pixel inside the image, so that the outline, 2 wide, does not spill over its edges.
        p.drawRect(QRect(0, y, img.width(), img.height()).adjusted(1, 1, -1, -1));
        y = wh.Item(static_cast<std::uint16_t>(k));
    }
}

int TImagesPanel::thumbnailAt(int y) const
{
    // The edges rise, so the first one beyond y names the thumbnail. With edges 102 and 204, y =
    // 101 gives 0 and y = 102 gives 1. The horizontal position plays no part.
    for (std::uint16_t k = 0; k < wh.Count(); ++k)
        if (y < wh.Item(k))
            return k < m_drawn.size() ? k : -1;
    return -1;
}

void TImagesPanel::mousePressEvent(QMouseEvent *e)
{
    layoutThumbnails();
    const int k = thumbnailAt(int(e->position().y()));
    if (e->button() == Qt::LeftButton) {
        if (k >= 0)
            Desktop().openUrl(QUrl::fromLocalFile(file(withJpg(m_drawn.at(k)))));
        else
            addPhotos();
        return;
    }
    if (e->button() == Qt::RightButton && k >= 0) {
        if (InfoBox(QStringLiteral("Retirer cette photo ?"), ibOuiNon) != mrOui)
            return;
        const QString name = m_drawn.at(k);
        RecycleFile(file(name), false);
        RecycleFile(file(withJpg(name)), false);
        // k is no index into slNf, which also holds names before I0 and names whose file did not
        // load; so the entry is searched by its trimmed name.
        for (int i = 0; i < slNf.size(); ++i) {
            if (slNf.at(i).trimmed() == name) {
                slNf.removeAt(i);
                break;
            }
        }
        wh.Delete(static_cast<std::uint16_t>(k), 1);
        Actualise();
    }
}

void TImagesPanel::addPhotos()
{
    if (!pPhotos)
        return;
    const QString first = slNf.isEmpty() ? QString() : slNf.first().trimmed();
    if (first.isEmpty() || (first.size() > 1 && first.at(1) == QLatin1Char('R'))) {
        if (pPhotos(QStringLiteral("Ajouter des photos du rucher"), QStringLiteral("RR"), 0))
            Actualise();
        return;
    }
    if (OutlineColor() != BgrToColor(0x008000))
        return;
    const QString code = hiveCode(first);
    // The name carries day and month but no year: "A012-1405.png" gives the code "A12" and the
    // text "14/05/" followed by the current year.
    const QString dm = first.mid(5, 4);
    const PackedDate d = TextToPackedDate(dm.left(2) + QLatin1Char('/') + dm.mid(2, 2) + QLatin1Char('/') +
                                          QString::number(CurrentYear()));
    if (d == 0)
        return;
    const QString title = QStringLiteral("Ajouter des photos de la visite de ") + code + QStringLiteral(" le ") +
                          PackedDateToText(d, 0, QLatin1Char('/'), true);
    if (pPhotos(title, code, d))
        Actualise();
}
