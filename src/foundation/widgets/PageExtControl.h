#pragma once
// The program's page control: a tab strip with close glyphs, gradient tabs, a picture shown
// while no tab is selected and tab drag-and-drop (TCustomTabExtControl), and the page control
// whose pages carry their own tab colours (TPageExtControl, TTabExtSheet, TTabColors).
//
// Tab indexes count the visible tabs, as the user sees them; page indexes count every page,
// hidden tabs included. Events are plain function members: assigned or not, as the owner wants.
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;
class TPageExtControl;

enum TTabExtPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabExtStyle { tsTabs, tsButtons, tsFlatButtons };

// Hit-test bits of GetHitTestInfoAt.
enum THitTest : unsigned { htNowhere = 1, htOnIcon = 2, htOnLabel = 4, htOnItem = htOnIcon | htOnLabel };

// A refused property value or a failed tab-list access, with its French message.
class ETabExtError : public std::runtime_error {
public:
    explicit ETabExtError(const QString &message);
    QString Message() const;
};

// ---- Geometry and painting helpers (pure, shared with the page control) ----

constexpr int kCloseGlyph = 16;
constexpr int kCloseMargin = 4;

// The close area of a tab: the 16 x 16 glyph, or with smallBtn false the 24-pixel end strip.
// tab is made tabHeight high first when it is lower.
QRect CloseGlyphRect(const QRect &tab, TTabExtPosition pos, bool smallBtn, int tabHeight);

struct TGradientBand {
    QRect rect;
    QColor color;
    bool ellipse = false;
};
// The bands GradientFill paints, in painting order (styles 0..5; others paint nothing).
std::vector<TGradientBand> GradientBands(const QRect &r, int style, const QColor &from, const QColor &to);
void GradientFill(QPainter &canvas, const QRect &r, int style, const QColor &from, const QColor &to);

// Writes text with its top-left corner at (x, y), turned counter-clockwise by angle degrees.
void DrawRotatedText(QPainter &canvas, const QString &text, int x, int y, int angle);

// The rectangle a gradient tab is filled in: inactive tabs pulled toward the strip, the
// active one a pixel narrower on each side.
QRect GradientTabRect(const QRect &tab, TTabExtPosition pos, bool active);

// ---- The strip ----

class TCustomTabExtControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TCustomTabExtControl(QWidget *parent = nullptr);
    ~TCustomTabExtControl() override;

    // Events.
    std::function<void(TCustomTabExtControl *Sender)> OnChange;
    std::function<void(TCustomTabExtControl *Sender, bool &AllowChange)> OnChanging;
    std::function<void(TCustomTabExtControl *Control, QPainter &canvas, int TabIndex, const QRect &Rect, bool Active)>
        OnDrawTabExt;
    std::function<void(TCustomTabExtControl *Sender, int TabIndex, int &ImageIndex)> OnGetImageIndex;
    // When assigned, a mouse press on the strip runs only this (after the tab was selected).
    std::function<void(TCustomTabExtControl *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint p)>
        OnMouseDown;

    // The four overridable operations.
    virtual bool TabEnabledAt(int TabIndex) const;
    virtual void PaintTab(QPainter &canvas, int TabIndex, const QRect &Rect, bool Active);
    virtual int TabImageIndex(int TabIndex) const;
    virtual void SetTabIndex(int Value);
    int TabIndex() const;

    bool CloseBtn() const { return FCloseButton; }
    void SetCloseBtn(bool v);
    bool SmallCloseBtn() const { return FSmallCloseBtn; }
    void SetSmallCloseBtn(bool v);
    const QPixmap &Picture() const { return FPicture; }
    void SetPicture(const QPixmap &p);
    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    bool TabDragDrop() const { return FCanDragDrop; }
    void SetTabDragDrop(bool v) { FCanDragDrop = v; }
    bool TabFillGradient() const { return FGradientFill; }
    void SetTabFillGradient(bool v);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool v);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool v);
    const QList<QPixmap> &Images() const { return FImages; }
    void SetImages(const QList<QPixmap> &images);
    // MultiLine: the tabs above or below the pages stand on as many rows as the width needs
    // (a tab is not dragged along the rows). The others are kept for the forms that set them.
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool v);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v) { FMultiSelect = v; }
    bool RaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool v) { FRaggedRight = v; }
    bool ScrollOpposite() const { return FScrollOpposite; }
    void SetScrollOpposite(bool v) { FScrollOpposite = v; }
    TTabExtStyle Style() const { return FStyle; }
    void SetStyle(TTabExtStyle v);
    TTabExtPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabExtPosition v);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int v);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int v);

    // Tab list access (raise ETabExtError on a bad index).
    QString TabCaption(int TabIndex) const;
    virtual void SetTabCaption(int TabIndex, const QString &s);
    QWidget *TabObject(int TabIndex) const;
    int VisibleTabCount() const;

    // Control coordinates.
    int IndexOfTabAt(int X, int Y) const;
    unsigned GetHitTestInfoAt(int X, int Y) const;
    QRect TabRect(int Index) const;
    int RowCount() const;
    void ScrollTabs(int Delta);

    // Bar index (page index) of a visible tab and back; -1 when there is none.
    int BarIndex(int TabIndex) const;
    int VisibleIndex(int barIndex) const;

protected:
    friend class TTabExtBar;
    bool CanChange();
    virtual void Change();
    // The user changed the selected tab (click, keys, wheel).
    virtual void UserSelected();
    // A press on the strip, the tab already selected; true arms a tab drag.
    virtual bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint p);
    virtual void MouseMove(QPoint p);
    virtual void DragDropAt(QPoint p);
    // Captions, owner drawing or frame changed: what re-creating the native window did.
    virtual void RecreateWnd();
    void paintEvent(QPaintEvent *e) override;
    void refreshIcons();

    bool FCloseButton = false;
    bool FSmallCloseBtn = true;
    QPixmap FPicture;
    bool FFlat = false;
    bool FCanDragDrop = false;
    bool FGradientFill = false;
    bool FOwnerDraw = false;
    bool FHotTrack = false;
    QList<QPixmap> FImages;
    bool FMultiLine = false;
    bool FMultiSelect = false;
    bool FRaggedRight = false;
    bool FScrollOpposite = false;
    TTabExtStyle FStyle = tsTabs;
    TTabExtPosition FTabPosition = tpTop;
    int FTabHeight = 0;
    int FTabWidth = 0;
};

// ---- Pages ----

class TTabExtSheet;

// The colours of one page and its tab.
class TTabColors {
public:
    explicit TTabColors(TTabExtSheet *owner);

    QColor Color() const { return FColor; }
    void SetColor(const QColor &c);
    QColor ActiveFontColor() const { return FAFontColor; }
    void SetActiveFontColor(const QColor &c);
    QColor InActiveFontColor() const { return FIAFontColor; }
    void SetInActiveFontColor(const QColor &c);
    QColor ActiveFill1() const { return FATabColor; }
    void SetActiveFill1(const QColor &c);
    QColor ActiveFill2() const { return FATabColor2; }
    void SetActiveFill2(const QColor &c);
    QColor InActivefill1() const { return FIATabColor; }
    void SetInActivefill1(const QColor &c);
    QColor InActivefill2() const { return FIATabColor2; }
    void SetInActivefill2(const QColor &c);

    // The platform colours the defaults come from.
    static QColor BtnFace();
    static QColor ActiveCaption();
    static QColor GradientActiveCaption();
    static QColor InactiveCaption();
    static QColor GradientInactiveCaption();
    static QColor CaptionText();
    static QColor InactiveCaptionText();

private:
    void setTabColor(QColor &field, const QColor &c);
    QColor FColor;
    QColor FAFontColor;
    QColor FIAFontColor;
    QColor FATabColor;
    QColor FATabColor2;
    QColor FIATabColor;
    QColor FIATabColor2;
    TTabExtSheet *FOwner;
};

class TTabExtSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabExtSheet(QWidget *parent = nullptr);
    ~TTabExtSheet() override;

    TPageExtControl *PageExtControl() const { return FPageExtControl; }
    // Inserts the page as the last one of ctrl (after leaving its former control); nullptr detaches it.
    void SetPageExtControl(TPageExtControl *ctrl);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &s);
    TTabColors &Colors() { return FColors; }
    const TTabColors &Colors() const { return FColors; }
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool v);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v);
    int PageIndex() const;
    void SetPageIndex(int v);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);
    // Index among the visible tabs, -1 when detached or hidden.
    int TabIndex() const;

    std::function<void(TTabExtSheet *Sender)> OnShow;
    std::function<void(TTabExtSheet *Sender)> OnHide;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    friend class TPageExtControl;
    friend class TTabColors;
    void applyBackground();
    int FImageIndex = -1;
    TPageExtControl *FPageExtControl = nullptr;
    bool FTabVisible = true;
    bool FHighlighted = false;
    QString FCaption;
    TTabColors FColors;
};

class TPageExtControl : public TCustomTabExtControl {
    Q_OBJECT
public:
    explicit TPageExtControl(QWidget *parent = nullptr);
    ~TPageExtControl() override;

    // Asked when the close glyph of the selected tab is clicked; CanClose starts true.
    std::function<void(TPageExtControl *Sender, int TabIndex, bool &CanClose)> OnTabClose;
    // A tab is about to be removed; TabIndex is the selected tab at that moment.
    std::function<void(TPageExtControl *Sender, int TabIndex)> OnTabDelete;
    // A press on a tab that does not close it, with the selected tab.
    std::function<void(TPageExtControl *Sender, int TabIndex)> OnTabClick;
    // When assigned, a tab drop runs only this.
    std::function<void(TPageExtControl *Sender, QPoint p)> OnDragDrop;

    TTabExtSheet *Pages(int Index) const;
    int PageCount() const { return count(); }
    int ActivePageIndex() const;
    void SetActivePageIndex(int v);
    TTabExtSheet *ActivePage() const { return FActivePage; }
    void SetActivePage(TTabExtSheet *page);
    TTabExtSheet *GetPage(int Index) const { return Pages(Index); }
    TTabExtSheet *FindNextPage(TTabExtSheet *CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    bool CloseHot() const { return FCloseHot; }

    bool TabEnabledAt(int TabIndex) const override;
    void PaintTab(QPainter &canvas, int TabIndex, const QRect &Rect, bool Active) override;
    int TabImageIndex(int TabIndex) const override;
    void SetTabIndex(int Value) override;
    void SetTabCaption(int TabIndex, const QString &s) override;
    // Activates the page of the selected tab (none without one).
    virtual void ShowSelectedPage();

protected:
    void UserSelected() override;
    bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint p) override;
    void MouseMove(QPoint p) override;
    void DragDropAt(QPoint p) override;
    void RecreateWnd() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class TTabExtSheet;
    friend class TTabColors;
    void insertPage(TTabExtSheet *page);
    void removePage(TTabExtSheet *page, bool dying = false);
    void hideTab(TTabExtSheet *page, bool visible);
    void applyCaption(TTabExtSheet *page);
    void selectAfterRemoval(int tabIndex);

    TTabExtSheet *FActivePage = nullptr;
    bool FInSetActivePage = false;
    bool FCloseHot = false;
};
