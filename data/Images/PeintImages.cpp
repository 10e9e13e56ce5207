// Paints the pictures the program's windows show (the truck and cellar panels, the grafting
// method of the queen rearing) into the program folder given: drawn here, owed to nobody.
//
//     peint_images DOSSIER
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// A hive seen from the side: its body in colour, a grey roof, a dark entrance.
void ruche(QPainter &p, QRectF corps, QColor couleur)
{
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(couleur);
    p.drawRect(corps);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(corps.left() - 2, corps.top() - 5, corps.width() + 4, 5));
    p.setBrush(QColor(30, 20, 10));
    p.drawRect(QRectF(corps.center().x() - corps.width() / 6, corps.bottom() - 3, corps.width() / 3, 2));
}

void camion(QPainter &p, QSize t)
{
    QLinearGradient ciel(0, 0, 0, t.height());
    ciel.setColorAt(0, QColor(120, 180, 235));
    ciel.setColorAt(1, QColor(220, 235, 250));
    p.fillRect(QRect(QPoint(0, 0), t), ciel);
    p.fillRect(QRect(0, 78, t.width(), t.height() - 78), QColor(90, 90, 95));
    p.fillRect(QRect(0, 86, t.width(), 2), QColor(235, 235, 235));
    // The flatbed, its three hives, the cab.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(QRect(14, 58, 96, 12));
    ruche(p, QRectF(20, 36, 24, 22), QColor(230, 190, 60));
    ruche(p, QRectF(50, 36, 24, 22), QColor(90, 170, 90));
    ruche(p, QRectF(80, 36, 24, 22), QColor(200, 80, 60));
    QPainterPath cabine;
    cabine.moveTo(112, 70);
    cabine.lineTo(112, 34);
    cabine.lineTo(134, 34);
    cabine.lineTo(146, 52);
    cabine.lineTo(148, 70);
    cabine.closeSubpath();
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(cabine);
    p.setBrush(QColor(190, 225, 245));
    p.drawPolygon(QPolygonF({QPointF(118, 38), QPointF(132, 38), QPointF(141, 52), QPointF(118, 52)}));
    for (const int x : {36, 126}) {
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QPoint(x, 74), 9, 9);
        p.setBrush(QColor(170, 170, 170));
        p.drawEllipse(QPoint(x, 74), 4, 4);
    }
}

void cave(QPainter &p, QSize t)
{
    p.fillRect(QRect(QPoint(0, 0), t), QColor(70, 60, 50));
    // Stone courses, then the vault's arch open on the dark room.
    p.setPen(QPen(QColor(55, 45, 38), 1));
    for (int y = 0; y < t.height(); y += 12)
        for (int x = (y / 12) % 2 ? -10 : 0; x < t.width(); x += 20)
            p.drawRect(QRect(x, y, 20, 12));
    QPainterPath voute;
    voute.moveTo(20, t.height());
    voute.lineTo(20, 40);
    voute.arcTo(QRectF(20, 8, t.width() - 40, 64), 180, -180);
    voute.lineTo(t.width() - 20, t.height());
    voute.closeSubpath();
    p.setPen(QPen(QColor(120, 105, 90), 3));
    p.setBrush(QColor(25, 22, 20));
    p.drawPath(voute);
    // Two shelves of hives wintering there.
    p.setPen(Qt::NoPen);
    for (const int y : {62, 90}) {
        p.setBrush(QColor(120, 85, 50));
        p.drawRect(QRect(28, y, t.width() - 56, 4));
    }
    const QColor couleurs[] = {QColor(230, 190, 60), QColor(90, 170, 90), QColor(90, 140, 210), QColor(200, 80, 60)};
    for (int i = 0; i < 4; ++i) {
        ruche(p, QRectF(34 + i * 24, 46, 18, 16), couleurs[i]);
        if (i < 3)
            ruche(p, QRectF(46 + i * 24, 74, 18, 16), couleurs[3 - i]);
    }
}

void greffage(QPainter &p, QSize t)
{
    p.fillRect(QRect(QPoint(0, 0), t), QColor(250, 240, 205));
    // A grafting bar with its row of cell cups, a larva in the one under the tool.
    p.setPen(QPen(QColor(110, 70, 30), 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRect(QRect(6, 20, t.width() - 12, 8));
    for (int i = 0; i < 6; ++i) {
        const int x = 12 + i * 17;
        p.setBrush(QColor(245, 215, 120));
        p.drawRoundedRect(QRect(x, 28, 10, 16), 4, 4);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(48, 38, 6, 4));
    // The tool, from the upper right down to that cup.
    p.setPen(QPen(QColor(70, 70, 80), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPoint(t.width() - 10, 4), QPoint(54, 36));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.drawLine(QPoint(54, 36), QPoint(52, 40));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "peint_images DOSSIER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dossier))
        return 1;
    const struct {
        const char *nom;
        QSize taille;
        std::function<void(QPainter &, QSize)> peint;
    } images[] = {{"Camion.jpg", {160, 96}, camion}, {"Cave.jpg", {160, 110}, cave}, {"Greffage.jpg", {120, 60}, greffage}};
    for (const auto &i : images) {
        QImage img(i.taille, QImage::Format_RGB32);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            i.peint(p, i.taille);
        }
        const QString chemin = dossier + QLatin1Char('/') + QLatin1String(i.nom);
        if (!img.save(chemin, "JPG", 90)) {
            std::fprintf(stderr, "peint_images: %s not written\n", qPrintable(chemin));
            return 1;
        }
    }
    return 0;
}
