#pragma once

// A one-row strip of tabs drawn by itself, for the edge of a page stack: flat
// or bevelled tabs with text and optional icons, tabs hidden by caption,
// scroll arrows when the tabs do not fit, a veto on every change of the
// selection, and tabs that hang below the page edge or stand on it.

#include "foundation/controls/graypanel.h"  // TBevelCut
#include "foundation/controls/zminmax.h"    // EComponentError
#include "platform/ui/colors.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;
class TFourthTabSet;

enum TFourthTabStyle { tsStandard, tsOwnerDraw };
enum TFourthTabSetOrientation { toBottom, toTop };
enum TFourthFlatStyle { fsNoFlat, fsMiddleFlat, fsFullFlat };

// Selecting a tab at or beyond the tab count.
class ETabSetError : public EComponentError {
public:
    using EComponentError::EComponentError;
};

// The captions; every edit keeps the strip's TabIndex in step.
class TFourthTabList {
public:
    int Count() const { return int(m_items.size()); }
    QString Strings(int i) const { return m_items.value(i); }
    QString operator[](int i) const { return m_items.value(i); }
    const QStringList& List() const { return m_items; }
    int IndexOf(const QString& s) const { return int(m_items.indexOf(s)); }

    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Clear();
    void Put(int index, const QString& s);
    void AddStrings(const QStringList& list);

private:
    friend class TFourthTabSet;
    explicit TFourthTabList(TFourthTabSet* owner) : m_owner(owner) {}
    TFourthTabSet* m_owner;
    QStringList m_items;
};

// Colours and style; a real change of any of them repaints the strip.
class TFourthTabSetOptions {
public:
    TColor BackgroundColor() const { return m_background; }
    TColor FaceColor() const { return m_face; }
    TColor LightColor() const { return m_light; }
    TColor HighlightColor() const { return m_highlight; }
    TColor ShadowColor() const { return m_shadow; }
    TColor DarkShadowColor() const { return m_darkShadow; }
    TColor SeparatorColor() const { return m_separator; }
    TColor UnSelectedColor() const { return m_unselected; }
    TBevelCut BorderStyle() const { return m_borderStyle; }
    TFourthFlatStyle FlatStyle() const { return m_flatStyle; }
    bool BoldSelectedTab() const { return m_boldSelected; }
    bool SeparatorOnSide() const { return m_separatorOnSide; }
    bool RoundedCorners() const { return m_roundedCorners; }

    void SetBackgroundColor(TColor c) { set(m_background, c); }
    void SetFaceColor(TColor c) { set(m_face, c); }
    void SetLightColor(TColor c) { set(m_light, c); }
    void SetHighlightColor(TColor c) { set(m_highlight, c); }
    void SetShadowColor(TColor c) { set(m_shadow, c); }
    void SetDarkShadowColor(TColor c) { set(m_darkShadow, c); }
    void SetSeparatorColor(TColor c) { set(m_separator, c); }
    void SetUnSelectedColor(TColor c) { set(m_unselected, c); }
    void SetBorderStyle(TBevelCut b) { set(m_borderStyle, b); }
    void SetFlatStyle(TFourthFlatStyle f) { set(m_flatStyle, f); }
    void SetBoldSelectedTab(bool on) { set(m_boldSelected, on); }
    void SetSeparatorOnSide(bool on) { set(m_separatorOnSide, on); }
    void SetRoundedCorners(bool on) { set(m_roundedCorners, on); }

private:
    friend class TFourthTabSet;
    explicit TFourthTabSetOptions(TFourthTabSet* owner) : m_owner(owner) {}
    template <class T>
    void set(T& field, T value)
    {
        if (field != value) {
            field = value;
            changed();
        }
    }
    void changed();

    TFourthTabSet* m_owner;
    TColor m_background = clBtnShadow;
    TColor m_face = clBtnFace;
    TColor m_light = cl3DLight;
    TColor m_highlight = clBtnHighlight;
    TColor m_shadow = clBtnShadow;
    TColor m_darkShadow = cl3DDkShadow;
    TColor m_separator = clBtnFace;
    TColor m_unselected = clBtnHighlight;
    TBevelCut m_borderStyle = bvNone;
    TFourthFlatStyle m_flatStyle = fsMiddleFlat;
    bool m_boldSelected = true;
    bool m_separatorOnSide = true;
    bool m_roundedCorners = true;
};

// Pixel margins; a real change of any of them repaints the strip.
class TFourthTabSetMargins {
public:
    int StartMargin() const { return m_start; }
    int EndMargin() const { return m_end; }
    int EdgeHeight() const { return m_edge; }
    int TextTopMargin() const { return m_textTop; }
    int TextBottomMargin() const { return m_textBottom; }
    int TextLeftMargin() const { return m_textLeft; }
    int TextRightMargin() const { return m_textRight; }
    int ImgLeftMargin() const { return m_imgLeft; }
    int ImgRightMargin() const { return m_imgRight; }
    int ImgTopMargin() const { return m_imgTop; }

    void SetStartMargin(int v) { set(m_start, v); }
    void SetEndMargin(int v) { set(m_end, v); }
    void SetEdgeHeight(int v) { set(m_edge, v); }
    void SetTextTopMargin(int v) { set(m_textTop, v); }
    void SetTextBottomMargin(int v) { set(m_textBottom, v); }
    void SetTextLeftMargin(int v) { set(m_textLeft, v); }
    void SetTextRightMargin(int v) { set(m_textRight, v); }
    void SetImgLeftMargin(int v) { set(m_imgLeft, v); }
    void SetImgRightMargin(int v) { set(m_imgRight, v); }
    void SetImgTopMargin(int v) { set(m_imgTop, v); }

private:
    friend class TFourthTabSet;
    explicit TFourthTabSetMargins(TFourthTabSet* owner) : m_owner(owner) {}
    void set(int& field, int value);

    TFourthTabSet* m_owner;
    int m_start = 5, m_end = 5, m_edge = 1;
    int m_textTop = 3, m_textBottom = 3, m_textLeft = 2, m_textRight = 0;
    int m_imgLeft = 1, m_imgRight = 2, m_imgTop = 5;
};

// The scroll arrows: a left and a right arrow side by side, 26 x 12 pixels.
class TFourthScroller : public QWidget {
    Q_OBJECT
public:
    explicit TFourthScroller(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    int Change() const { return m_change; }
    // Min only takes a value below Max, Max only one above Min.
    void SetMin(int v);
    void SetMax(int v);
    // Clamped into Min..Max; a change repaints and fires OnClick.
    void SetPosition(int v);
    void SetChange(int v) { m_change = v; }
    // Sets the range and position without firing OnClick (the strip's layout).
    void SetRange(int min, int max, int position);

    // The background behind the arrows.
    QColor Background;

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum Half { None, Left, Right };
    Half halfAt(const QPoint& p) const;
    void press(const QPoint& p);

    int m_min = 0, m_max = 0, m_position = 0, m_change = 1;
    Half m_pressed = None;  // the half the mouse went down on
    bool m_down = false;    // drawn pressed (the mouse is over the pressed half)
};

class TFourthTabSet : public QWidget {
    Q_OBJECT
public:
    explicit TFourthTabSet(QWidget* parent = nullptr);
    ~TFourthTabSet() override;

    TFourthTabList& Tabs() { return m_tabs; }
    const TFourthTabList& Tabs() const { return m_tabs; }
    // Assigning a list resets TabIndex to -1, then selects tab 0 when there are tabs.
    void SetTabs(const QStringList& tabs);

    int TabIndex() const { return m_tabIndex; }
    // Negative or unchanged: nothing. At or beyond the count: ETabSetError.
    // A hidden tab (or one OnChange vetoes) passes on to the next shown tab
    // after it, wrapping round.
    void SetTabIndex(int index);

    TFourthTabStyle Style() const { return m_style; }
    void SetStyle(TFourthTabStyle s);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int h);
    TFourthTabSetOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TFourthTabSetOrientation o);
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool on);
    bool ScrollChangeTab() const { return m_scrollChangeTab; }
    void SetScrollChangeTab(bool on);

    // Captions of tabs that are not shown, take no room and cannot be selected.
    const QStringList& DisabledTabs() const { return m_disabledTabs; }
    void SetDisabledTabs(const QStringList& captions);
    bool TabShown(int index) const;

    // Icons: HotImages (when set) for the selected tab, Images otherwise. The
    // lists are held by value (icons are shared), so a list that goes away
    // leaves nothing dangling; an empty list means none.
    void SetImages(const QList<QIcon>& images, QSize size = QSize(16, 16));
    void SetHotImages(const QList<QIcon>& images);
    bool HasImages() const { return !m_images.isEmpty(); }
    // Line i = image index of tab i (decimal; not a number: no image).
    const QStringList& Indexes() const { return m_indexes; }
    void SetIndexes(const QStringList& lines);
    // Line i = hint of tab i.
    const QStringList& TabHints() const { return m_tabHints; }
    void SetTabHints(const QStringList& lines) { m_tabHints = lines; }

    TFourthTabSetOptions& Options() { return m_options; }
    TFourthTabSetMargins& Margins() { return m_margins; }
    const TFourthTabSetOptions& Options() const { return m_options; }
    const TFourthTabSetMargins& Margins() const { return m_margins; }

    // Number of tabs laid out (the layout is brought up to date first).
    int VisibleTabs();
    int FirstIndex() const { return m_firstIndex; }
    // The current tab height (owner-draw: TabHeight; else from the font and margins).
    int CurrentTabHeight() const;
    // The laid-out tab at index, as left and width; false when not laid out.
    bool TabPosition(int index, int& left, int& width);
    TFourthScroller* Scroller() const { return m_scroller; }

    // Asked before every change of the selection (AllowChange starts true).
    std::function<void(TFourthTabSet* sender, int newTab, bool& allowChange)> OnChange;
    std::function<void(TFourthTabSet* sender, int index, int& tabWidth)> OnMeasureTab;
    std::function<void(TFourthTabSet* sender, QPainter& canvas, const QRect& r, int index, bool selected)> OnDrawTab;

    // Repaints (the layout is made again at the next paint).
    void Invalidate();

signals:
    void OnClick();        // after a change of the selection
    void OnScrollClick();  // after a scroll-arrow step

protected:
    virtual void DrawTab(QPainter& canvas, const QRect& r, int index, bool selected);
    virtual void MeasureTab(int index, int& tabWidth);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TFourthTabList;
    struct Laid {
        int index;
        int left;
        int width;
    };
    // A real change of a property repaints; the same value does nothing.
    template <class T>
    void change(T& field, T value)
    {
        if (field != value) {
            field = value;
            Invalidate();
        }
    }
    void tabsChanged();
    bool allowChange(int index);
    void select(int index);
    int tabTextWidth(int index) const;  // caption (bold when asked) plus text margins
    int tabWidth(int index);            // the width a tab takes in the layout, without the gap
    void layout();
    void layoutRun(int x1);
    void ensureLayout();
    void makeVisible();
    void scrollerClicked();
    int tabAt(const QPoint& p, bool trapezoid);
    int imageIndex(int index) const;
    QColor col(TColor c) const;
    void drawStrip(QPainter& p, int w, int h);

    TFourthTabList m_tabs;
    TFourthTabSetOptions m_options;
    TFourthTabSetMargins m_margins;
    TFourthScroller* m_scroller;
    int m_tabIndex = -1;
    TFourthTabStyle m_style = tsStandard;
    int m_tabHeight = 20;
    TFourthTabSetOrientation m_orientation = toBottom;
    bool m_autoScroll = true;
    bool m_scrollChangeTab = false;
    QStringList m_disabledTabs, m_indexes, m_tabHints;
    QList<QIcon> m_images, m_hotImages;
    QSize m_imageSize{16, 16};

    int m_firstIndex = 0;
    std::vector<Laid> m_laid;
    int m_visibleTabs = 0;
    bool m_layoutDirty = true;
    bool m_resized = false;
    int m_hintIndex = -1;
};
