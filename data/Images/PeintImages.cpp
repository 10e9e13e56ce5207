// Paints the pictures the program's windows show (the truck and cellar panels, the grafting
// method of the queen rearing, the hive models' compared sizes, the backgrounds of the empty tab
// area) into the program folder given: drawn here, owed to nobody.
//
//     peint_images DOSSIER
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <cstdio>
#include <cmath>
#include <functional>

namespace {

// A hive seen from the side: its body in colour, a grey roof, a dark entrance.
void ruche(QPainter &p, QRectF corps, QColor couleur)
{
    // Pen and brush stay changed on return: what a caller draws next keeps this brown outline
    // unless it sets a pen of its own.
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(couleur);
    p.drawRect(corps);
    p.setBrush(QColor(150, 150, 150));
    // The roof lies outside corps, 5 pixels above it and 2 wider on each side, so a caller must
    // leave that room. A body at (20, 36) of 24 x 22 gets a roof from x 18 to 46 and y 31 to 36.
    p.drawRect(QRectF(corps.left() - 2, corps.top() - 5, corps.width() + 4, 5));
    p.setBrush(QColor(30, 20, 10));
    // A third of the body's width, centred, one pixel above its bottom edge: 8 wide, from x 28 to
    // 36, for that same body.
    p.drawRect(QRectF(corps.center().x() - corps.width() / 6, corps.bottom() - 3, corps.width() / 3, 2));
}

// Only the sky, the road and its line follow t; the truck has fixed coordinates meant for the 160
// x 96 given in main's table. Parts are painted from back to front, each covering the one before.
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
    // Body tops at 36 plus a height of 22 give 58, the top of the flatbed, so the hives stand on
    // it. Moving one means moving the other.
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
    // Each wheel is a dark disc with a paler hub over it. Centred at 74 with a radius of 9, it
    // reaches y 83, over the road that starts at 78 but short of the white line at 86.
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
    // Courses are 12 high, so y / 12 is the course number; odd ones start half a stone to the
    // left, at -10, which staggers the joints. The painter comes fresh from main without a brush,
    // so only outlines are drawn over the fill.
    for (int y = 0; y < t.height(); y += 12)
        for (int x = (y / 12) % 2 ? -10 : 0; x < t.width(); x += 20)
            p.drawRect(QRect(x, y, 20, 12));
    QPainterPath voute;
    voute.moveTo(20, t.height());
    voute.lineTo(20, 40);
    // Qt counts angles anticlockwise from three o'clock, so 180 then -180 runs from the left end
    // over the top to the right. The ends fall at mid-height of the rectangle, 8 + 32 = 40, where
    // the left wall stops.
    voute.arcTo(QRectF(20, 8, t.width() - 40, 64), 180, -180);
    voute.lineTo(t.width() - 20, t.height());
    voute.closeSubpath();
    p.setPen(QPen(QColor(120, 105, 90), 3));
    p.setBrush(QColor(25, 22, 20));
    p.drawPath(voute);
    // Two shelves of hives wintering there.
    p.setPen(Qt::NoPen);
    // The shelf tops, 62 and 90, are where the hives below end: 46 + 16 and 74 + 16.
    for (const int y : {62, 90}) {
        p.setBrush(QColor(120, 85, 50));
        p.drawRect(QRect(28, y, t.width() - 56, 4));
    }
    const QColor couleurs[] = {QColor(230, 190, 60), QColor(90, 170, 90), QColor(90, 140, 210), QColor(200, 80, 60)};
    // Four hives on the upper shelf and three on the lower one, shifted by 12, half the step of
    // 24, so they sit under the gaps. The lower row takes the colours from the end of the table.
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
    // The cups start at 12, 29, 46, 63, 80 and 97. The larva and the tip of the tool have fixed
    // places inside the third, x 46 to 56, and must follow if the step changes.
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

// A hive body seen from the front, w x h centimetres at echelle pixels a centimetre, its base at
// (x, sol), and its name and size under it.
void corpsCote(QPainter &p, int x, int sol, double w, double h, double echelle, const QString &nom, QColor couleur)
{
    // The body grows upward from sol, so bodies of different heights share a base line. At 2.6
    // pixels a centimetre, 51 x 31 becomes 132.6 x 80.6, with its top at 79.4 when sol is 160.
    const QRectF r(x, sol - h * echelle, w * echelle, h * echelle);
    p.setPen(QPen(QColor(70, 45, 20), 2));
    p.setBrush(couleur);
    p.drawRect(r);
    // The handhold and the frame tops' line.
    p.setPen(QPen(QColor(70, 45, 20), 1));
    p.drawLine(QPointF(r.left() + 4, r.top() + 6), QPointF(r.right() - 4, r.top() + 6));
    p.setBrush(QColor(70, 45, 20));
    p.drawRoundedRect(QRectF(r.center().x() - r.width() / 6, r.top() + r.height() / 3, r.width() / 3, 6), 3, 3);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // The text box goes 20 pixels past the body on each side, to leave a name wider than its hive
    // some room.
    const QRectF texte(r.left() - 20, sol + 6, r.width() + 40, 18);
    p.drawText(texte, Qt::AlignHCenter | Qt::AlignTop, nom);
    f.setBold(false);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(texte.translated(0, 17), Qt::AlignHCenter | Qt::AlignTop,
               QString::number(w) + QStringLiteral(" x ") + QString::number(h) + QStringLiteral(" cm"));
}

// The bodies of the common hive models side by side, at one scale.
void tailles(QPainter &p, QSize t)
{
    p.fillRect(QRect(QPoint(0, 0), t), QColor(250, 247, 235));
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 8, t.width(), 26), Qt::AlignHCenter, QStringLiteral("Tailles comparées des corps de ruche"));
    const double echelle = 2.6;
    struct Corps {
        const char *nom;
        double w, h;
        QColor couleur;
    };
    const Corps haut[] = {{"Dadant 10", 51, 31, QColor(230, 190, 90)},
                          {"Langstroth", 51, 24, QColor(150, 200, 120)},
                          {"Layens", 45, 40, QColor(200, 150, 100)}};
    const Corps bas[] = {{"Warré", 35, 21, QColor(160, 190, 230)},
                         {"Zander", 50, 22, QColor(220, 160, 160)},
                         {"Hausse Dadant", 51, 17, QColor(240, 215, 130)}};
    // Each body starts 22 pixels after the end of the one before, its width cut to whole pixels.
    // The upper row starts at 18, 172 and 326 and ends at 443, inside the picture's 480.
    const auto rangee = [&](const Corps *c, int n, int sol) {
        int x = 18;
        for (int i = 0; i < n; ++i) {
            corpsCote(p, x, sol, c[i].w, c[i].h, echelle, QString::fromUtf8(c[i].nom), c[i].couleur);
            x += int(c[i].w * echelle) + 22;
        }
    };
    rangee(haut, 3, 160);
    rangee(bas, 3, 330);
    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    p.drawLine(10, 160, t.width() - 10, 160);
    p.drawLine(10, 330, t.width() - 10, 330);
    f.setPixelSize(11);
    f.setItalic(true);
    // corpsCote left its own font on the painter, so this one has to be set again. f is still bold
    // from the title; only its size and slant have changed.
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(0, t.height() - 22, t.width() - 10, 18), Qt::AlignRight,
               QStringLiteral("Dimensions extérieures approximatives (largeur x hauteur)"));
}

// A landscape: sky from top to horizon, the ground below it.
void paysage(QPainter &p, QSize t, QColor ciel1, QColor ciel2, QColor sol, int horizon)
{
    // The gradient ends at the horizon, not at the bottom of the picture, so ciel2 is reached just
    // where the ground begins.
    QLinearGradient ciel(0, 0, 0, horizon);
    ciel.setColorAt(0, ciel1);
    ciel.setColorAt(1, ciel2);
    p.fillRect(QRect(0, 0, t.width(), horizon), ciel);
    p.fillRect(QRect(0, horizon, t.width(), t.height() - horizon), sol);
}

// A row of n hives on their stand along the ground line y.
void rangeeRuches(QPainter &p, int x0, int y, int n, double taille)
{
    const QColor couleurs[] = {QColor(230, 190, 60), QColor(90, 170, 90), QColor(90, 140, 210), QColor(200, 80, 60),
                               QColor(240, 240, 230)};
    for (int i = 0; i < n; ++i) {
        // Hives are 1.6 times their width apart: 96 pixels for a taille of 60. With y at 430, the
        // body goes from 364 to 415 and the legs from there down to 430.
        const double x = x0 + i * taille * 1.6;
        // Set again on each pass because ruche leaves its outline pen on the painter, which would
        // edge the next legs.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 60, 40));
        p.drawRect(QRectF(x + 2, y - taille * 0.25, 4, taille * 0.25));
        p.drawRect(QRectF(x + taille - 6, y - taille * 0.25, 4, taille * 0.25));
        ruche(p, QRectF(x, y - taille * 1.1, taille, taille * 0.85), couleurs[i % 5]);
    }
}

void fleur(QPainter &p, QPointF c, double r, QColor petales)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petales);
    // Six petals, one every 60 degrees, reach 1.7 r from the centre. The heart comes last to cover
    // their inner ends.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r), r * 0.7, r * 0.7);
    }
    p.setBrush(QColor(240, 180, 30));
    p.drawEllipse(c, r * 0.6, r * 0.6);
}

void abeille(QPainter &p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    // The wings are translucent and painted first, so the body hides their lower edge.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(c.x() - r * 0.4, c.y() - r * 0.9), r * 0.7, r * 0.5);
    p.drawEllipse(QPointF(c.x() + r * 0.4, c.y() - r * 0.9), r * 0.7, r * 0.5);
    p.setBrush(QColor(230, 170, 20));
    p.drawEllipse(c, r * 1.2, r * 0.8);
    p.setPen(QPen(QColor(30, 20, 10), r * 0.3));
    p.drawLine(QPointF(c.x() - r * 0.3, c.y() - r * 0.7), QPointF(c.x() - r * 0.3, c.y() + r * 0.7));
    p.drawLine(QPointF(c.x() + r * 0.3, c.y() - r * 0.7), QPointF(c.x() + r * 0.3, c.y() + r * 0.7));
}

// 0: an apiary in a spring meadow.
void fondPrintemps(QPainter &p, QSize t)
{
    paysage(p, t, QColor(110, 170, 230), QColor(215, 235, 250), QColor(110, 170, 80), 330);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 140, 70));
    p.drawEllipse(QRectF(-100, 290, 500, 100));
    p.drawEllipse(QRectF(380, 300, 560, 90));
    rangeeRuches(p, 150, 430, 6, 60);
    // Multiplying and taking the remainder scatters the flowers without a random generator, so
    // each run paints the same meadow. Flower 9 lands at x 873 % 800 = 73 and y 470 + 477 % 80 =
    // 547.
    for (int i = 0; i < 40; ++i)
        fleur(p, QPointF((i * 97) % t.width(), 470 + (i * 53) % 80), 5, i % 2 ? QColor(250, 250, 250) : QColor(250, 220, 60));
}

// 2: bees at the flowers.
void fondFleurs(QPainter &p, QSize t)
{
    paysage(p, t, QColor(140, 190, 240), QColor(230, 240, 250), QColor(90, 150, 70), 260);
    p.setPen(QPen(QColor(60, 120, 50), 4));
    // A stem ends at the centre its flower uses below, (410, 300) for i = 4, so both formulas must
    // change together. Stems come first, for the petals to hide their tips.
    for (int i = 0; i < 9; ++i)
        p.drawLine(QPointF(60 + i * 85, t.height()), QPointF(70 + i * 85, 250 + (i % 3) * 50));
    const QColor couleurs[] = {QColor(240, 120, 160), QColor(250, 220, 60), QColor(170, 120, 230)};
    for (int i = 0; i < 9; ++i)
        fleur(p, QPointF(70 + i * 85, 250 + (i % 3) * 50), 18, couleurs[i % 3]);
    for (const QPointF c : {QPointF(140, 200), QPointF(390, 170), QPointF(610, 230), QPointF(700, 140)})
        abeille(p, c, 9);
}

// 3: a row of hives at dusk.
void fondSoir(QPainter &p, QSize t)
{
    paysage(p, t, QColor(40, 50, 110), QColor(250, 150, 80), QColor(70, 60, 40), 360);
    QRadialGradient soleil(QPointF(600, 360), 80);
    soleil.setColorAt(0, QColor(255, 230, 150));
    // Same colour with zero alpha at the rim: the glow fades into sky and ground without an edge.
    soleil.setColorAt(1, QColor(255, 230, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(soleil);
    p.drawEllipse(QPointF(600, 360), 80, 80);
    rangeeRuches(p, 90, 450, 7, 55);
}

// 4: a frame of capped honey.
void fondRayon(QPainter &p, QSize t)
{
    p.fillRect(QRect(QPoint(0, 0), t), QColor(120, 80, 40));
    const double r = 18;
    // Cells with a corner at the top are r times the square root of 3 wide, and rows are 1.5 r
    // apart. With every other row shifted by half a cell they tile without gaps; the loops run
    // past the edges so that cut cells fill the borders.
    const double dx = r * std::sqrt(3.0), dy = r * 1.5;
    p.setPen(QPen(QColor(150, 100, 30), 2));
    for (int ligne = 0; ligne * dy < t.height() + r; ++ligne)
        for (int col = 0; col * dx < t.width() + dx; ++col) {
            const QPointF c(col * dx + (ligne % 2 ? dx / 2 : 0), ligne * dy);
            QPolygonF h;
            for (int k = 0; k < 6; ++k) {
                const double a = M_PI / 6 + k * M_PI / 3;
                h << QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
            }
            // One cell in five is left open, and the pattern moves one column per row: columns 0,
            // 5, 10 in row 0, then 1, 6, 11 in row 1.
            const bool operculee = (ligne * 7 + col * 3) % 5 != 0;
            p.setBrush(operculee ? QColor(240, 215, 140) : QColor(220, 150, 30));
            p.drawPolygon(h);
        }
}

// 5: the apiary under snow.
void fondHiver(QPainter &p, QSize t)
{
    paysage(p, t, QColor(170, 190, 210), QColor(230, 235, 240), QColor(245, 247, 250), 320);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 100, 90));
    for (const int x : {60, 690})
        p.drawPolygon(QPolygonF({QPointF(x, 330), QPointF(x + 40, 180), QPointF(x + 80, 330)}));
    rangeeRuches(p, 170, 420, 5, 60);
    p.setBrush(Qt::white);
    // The snow caps repeat the row's geometry: a step of 96, from 60 x 1.6, starting 4 pixels left
    // of the first hive at 170. Changing the row above means changing these numbers.
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(166 + i * 96, 350, 68, 10), 5, 5);
    for (int i = 0; i < 120; ++i)
        p.drawEllipse(QPointF((i * 131) % t.width(), (i * 71) % t.height()), 2.5, 2.5);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when built; with
    // this one no display is needed. The object itself is needed for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, since Qt takes the options it knows out of argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "peint_images DOSSIER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dossier))
        return 1;
    // The drawings hold many fixed coordinates, so a size changed here calls for a look at its
    // function too.
    const struct {
        const char *nom;
        QSize taille;
        std::function<void(QPainter &, QSize)> peint;
    } images[] = {{"Camion.jpg", {160, 96}, camion},        {"Cave.jpg", {160, 110}, cave},
                  {"Greffage.jpg", {120, 60}, greffage},    {"0.jpg", {800, 560}, fondPrintemps},
                  // The properties' compared sizes, also the second background.
                  {"1.jpg", {480, 400}, tailles},           {"2.jpg", {800, 560}, fondFleurs},
                  {"3.jpg", {800, 560}, fondSoir},          {"4.jpg", {800, 560}, fondRayon},
                  {"5.jpg", {800, 560}, fondHiver}};
    for (const auto &i : images) {
        // A new QImage holds uninitialised pixels, so each drawing function must begin by painting
        // the whole surface, as they all do.
        QImage img(i.taille, QImage::Format_RGB32);
        {
            // The inner block destroys the painter before the save, so that drawing on the image
            // is finished. A new painter per picture also keeps pens, brushes and fonts from
            // passing to the next.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            i.peint(p, i.taille);
        }
        const QString chemin = dossier + QLatin1Char('/') + QLatin1String(i.nom);
        // The first failure ends the run with 1; pictures already written stay in the folder.
        if (!img.save(chemin, "JPG", 90)) {
            std::fprintf(stderr, "peint_images: %s not written\n", qPrintable(chemin));
            return 1;
        }
    }
    return 0;
}
