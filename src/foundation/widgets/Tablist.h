#pragma once
// A list box whose tab stops are given in percent of its width.
#include <QtWidgets/QListWidget>

#include <array>
#include <stdexcept>

// A refused TabPercentages value.
class EOrderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TTabPercents = std::array<int, 10>;

// Up to ten numbers separated by "," or blanks (the rest ignored), each 0..200 and greater
// than the one before; raises EOrderException otherwise.
TTabPercents ParseTabPercentages(const QString &s);
// The stored values joined by ", " up to the first 0 after the first one.
QString TabPercentagesText(const TTabPercents &tabs);
// Tab stops in dialog units for a list width in pixels: width x percent / base unit / 25 for
// each positive value up to the first that is not; none means the default stops.
QList<int> TabStopsDU(int width, const TTabPercents &tabs, int baseUnit);

class TTabListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TTabListBox(QWidget *parent = nullptr);

    QString TabPercentages() const { return TabPercentagesText(FTabs); }
    // Raises EOrderException and keeps the former stops when s is refused.
    void SetTabPercentages(const QString &s);

    // The stops in pixels for the present width (empty: the default stops, every 8 average
    // characters).
    QList<int> TabStopsPx() const;
    // The horizontal dialog base unit of the list's font (its average character width).
    int BaseUnit() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    TTabPercents FTabs{};
};
