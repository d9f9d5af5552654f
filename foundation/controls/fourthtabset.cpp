/*
 * Lays out, paints and drives one row of tabs with an optional two-button scroller. Changes to
 * captions, margins or options mark the layout as stale, and the next paint, hit test or position
 * query rebuilds it through ensureLayout. The result is m_laid, the run of whole tabs that fit
 * from m_firstIndex on, which painting and hit testing share. Mouse, mnemonic and scroller
 * selection go through SetTabIndex, which passes over disabled tabs, asks OnChange, scrolls the
 * tab into view and then emits OnClick.
 */
#include "foundation/controls/fourthtabset.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusTipEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// Room between two tabs (a trapezoid's slanted sides and the separator).
constexpr int kGap = 9;
// Two buttons of 13 pixels side by side; paintEvent draws them at 0 and 13 and halfAt splits the
// width in the middle, so the three have to agree.
constexpr int kArrowWidth = 26;
constexpr int kArrowHeight = 12;

// The caption as shown: "&&" is a plain "&", a single "&" marks the mnemonic.
QString shownCaption(const QString& caption)
{
    // Used for measuring: "&File" counts as "File" and "A&&B" as "A&B". A lone "&" at the very end
    // has nothing to mark and is kept.
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// The mnemonic letter of a caption (upper case), or a null QChar.
QChar mnemonic(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" gives no mnemonic. "A&&B&c" gives C.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        // Steps over the second "&" of a pair, which would otherwise be taken as the start of a
        // mnemonic.
        ++i;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------
// Tab list

int TFourthTabList::Add(const QString& s)
{
    // The item goes in before the selection, because SetTabIndex throws for an index that is not
    // yet in the list. If OnChange refuses, the strip stays without a selection and the next Add
    // tries again.
    m_items.append(s);
    if (m_owner->m_tabIndex < 0)
        m_owner->SetTabIndex(0);
    m_owner->tabsChanged();
    return Count() - 1;
}

void TFourthTabList::Insert(int index, const QString& s)
{
    // An index outside the list is moved to the nearest end instead of being refused.
    index = std::clamp(index, 0, Count());
    m_items.insert(index, s);
    // An insertion at or before the selected tab moves the index along with its caption: with tab
    // 2 selected, inserting at 1 makes it 3. This shift fires no event.
    if (m_owner->m_tabIndex < 0)
        m_owner->SetTabIndex(0);
    else if (index <= m_owner->m_tabIndex)
        ++m_owner->m_tabIndex;
    m_owner->tabsChanged();
}

void TFourthTabList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.removeAt(index);
    // Keeps the selected caption when an earlier tab goes: with 3 selected, deleting 1 leaves 2.
    // Deleting the selected tab itself selects the one before it, or the new first tab if it was
    // tab 0. No event is fired.
    if (m_items.isEmpty())
        m_owner->m_tabIndex = -1;
    else if (index <= m_owner->m_tabIndex)
        m_owner->m_tabIndex = std::max(0, m_owner->m_tabIndex - 1);
    m_owner->tabsChanged();
}

void TFourthTabList::Clear()
{
    m_items.clear();
    m_owner->m_tabIndex = -1;
    m_owner->m_firstIndex = 0;
    m_owner->tabsChanged();
}

void TFourthTabList::Put(int index, const QString& s)
{
    if (index < 0 || index >= Count())
        return;
    m_items[index] = s;
    m_owner->tabsChanged();
}

void TFourthTabList::AddStrings(const QStringList& list)
{
    // Painting is held back while the tabs are added one by one, so the strip is repainted once
    // for the whole list.
    m_owner->setUpdatesEnabled(false);
    for (const QString& s : list)
        Add(s);
    m_owner->setUpdatesEnabled(true);
    m_owner->tabsChanged();
}

// ---------------------------------------------------------------------------
// Options and margins

void TFourthTabSetOptions::changed()
{
    // A full layout and not just a repaint, since bold selected tabs change the measured widths.
    m_owner->Invalidate();
}

void TFourthTabSetMargins::set(int& field, int value)
{
    if (field == value)
        return;
    field = value;
    m_owner->Invalidate();
}

// ---------------------------------------------------------------------------
// Scroll arrows

TFourthScroller::TFourthScroller(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kArrowWidth, kArrowHeight);
}

void TFourthScroller::SetMin(int v)
{
    // A value that meets or crosses the other end is ignored. SetRange sets both ends together and
    // has no such order to observe.
    if (v < m_max) {
        m_min = v;
        update();
    }
}

void TFourthScroller::SetMax(int v)
{
    if (v > m_min) {
        m_max = v;
        update();
    }
}

void TFourthScroller::SetPosition(int v)
{
    // OnClick is emitted only for a real change, after clamping, so a step against the end of the
    // range stays silent.
    v = std::clamp(v, m_min, std::max(m_min, m_max));
    if (v == m_position)
        return;
    m_position = v;
    update();
    emit OnClick();
}

// Sets the state without emitting OnClick: layout calls this, and the handler of OnClick calls
// layout, so a signal here would re-enter it. A max below min is raised to min.
void TFourthScroller::SetRange(int min, int max, int position)
{
    m_min = min;
    m_max = std::max(min, max);
    m_position = std::clamp(position, m_min, m_max);
    update();
}

TFourthScroller::Half TFourthScroller::halfAt(const QPoint& p) const
{
    if (!rect().contains(p))
        return None;
    // With a width of 26, x from 0 to 12 is the left half and 13 to 25 the right.
    return p.x() < width() / 2 ? Left : Right;
}

void TFourthScroller::press(const QPoint& p)
{
    const Half h = halfAt(p);
    // A button at its end of the range takes no press; m_pressed then stays None and the later
    // move and release do nothing.
    if ((h == Left && m_position > m_min) || (h == Right && m_position < m_max)) {
        m_pressed = h;
        m_down = true;
        update();
    }
}

void TFourthScroller::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        press(e->position().toPoint());
}

// Qt delivers the second press of a quick pair as a double click. Without this handler fast
// clicking would lose every other step.
void TFourthScroller::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        press(e->position().toPoint());
}

void TFourthScroller::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressed == None)
        return;
    // Dragging off the pressed button raises it and coming back sinks it again; m_pressed holds
    // until the release.
    const bool over = halfAt(e->position().toPoint()) == m_pressed;
    if (over != m_down) {
        m_down = over;
        update();
    }
}

void TFourthScroller::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_pressed == None)
        return;
    // The press state is cleared before SetPosition, whose signal runs other code that should find
    // the button already up. A release away from the pressed half only cancels.
    const Half pressed = m_pressed;
    const bool over = halfAt(e->position().toPoint()) == pressed;
    m_pressed = None;
    m_down = false;
    update();
    if (over)
        SetPosition(m_position + (pressed == Left ? -m_change : m_change));
}

void TFourthScroller::resizeEvent(QResizeEvent*)
{
    // Puts the fixed size back; the resize event this causes passes the test and ends there.
    if (size() != QSize(kArrowWidth, kArrowHeight))
        resize(kArrowWidth, kArrowHeight);
}

void TFourthScroller::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Background.isValid() ? Background : palette().color(QPalette::Dark));
    // Two 13 x 12 buttons: raised, sunk while pressed, greyed at the end of the range.
    auto button = [&](int x, bool left) {
        // The same limits as in press, so a greyed button is one that cannot be pressed.
        const bool disabled = left ? m_position <= m_min : m_position >= m_max;
        const bool down = m_down && m_pressed == (left ? Left : Right);
        const QRect r(x, 0, 13, 12);
        const QPalette& pal = palette();
        p.fillRect(r, pal.color(QPalette::Button));
        // Swapping the light and shadow edges makes the button look sunk, and the arrow moves one
        // pixel with it.
        p.setPen(down ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(down ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        const int off = down ? 1 : 0;
        const int cx = r.left() + 6 + off, cy = r.top() + 6 + off;
        // For the left button at rest the centre is (6, 6): the tip lies at (4, 6) and the base
        // runs from (7, 3) to (7, 9).
        QPolygon arrow;
        if (left)
            arrow << QPoint(cx - 2, cy) << QPoint(cx + 1, cy - 3) << QPoint(cx + 1, cy + 3);
        else
            arrow << QPoint(cx + 2, cy) << QPoint(cx - 1, cy - 3) << QPoint(cx - 1, cy + 3);
        const QColor ink = disabled ? pal.color(QPalette::Disabled, QPalette::ButtonText) : pal.color(QPalette::ButtonText);
        p.setPen(ink);
        p.setBrush(ink);
        p.drawPolygon(arrow);
        p.setBrush(Qt::NoBrush);
    };
    button(0, true);
    button(13, false);
}

// ---------------------------------------------------------------------------
// Strip

TFourthTabSet::TFourthTabSet(QWidget* parent)
    : QWidget(parent), m_tabs(this), m_options(this), m_margins(this), m_scroller(new TFourthScroller(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Delivers moves with no button held, which the tab hints in event depend on.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(185, 21);
    m_scroller->hide();
    connect(m_scroller, &TFourthScroller::OnClick, this, &TFourthTabSet::scrollerClicked);
}

TFourthTabSet::~TFourthTabSet() = default;

void TFourthTabSet::Invalidate()
{
    // The layout is only marked here, so a series of property changes costs one rebuild at the
    // next paint or query.
    m_layoutDirty = true;
    update();
}

void TFourthTabSet::tabsChanged()
{
    // Keeps the first tab inside a shortened list: with first at 4, going from five tabs to four
    // moves it to 3.
    if (m_firstIndex >= m_tabs.Count())
        m_firstIndex = std::max(0, m_tabs.Count() - 1);
    Invalidate();
}

void TFourthTabSet::SetTabs(const QStringList& tabs)
{
    // The index is set to -1 before the selection, otherwise SetTabIndex(0) would return at once
    // when tab 0 had been selected in the old list.
    m_tabs.m_items = tabs;
    m_tabIndex = -1;
    m_firstIndex = 0;
    if (!tabs.isEmpty())
        SetTabIndex(0);
    Invalidate();
}

bool TFourthTabSet::TabShown(int index) const
{
    // Tabs are disabled by caption, not by position, so tabs with equal captions are hidden
    // together and the state follows a caption that moves.
    return !m_disabledTabs.contains(m_tabs.Strings(index));
}

bool TFourthTabSet::allowChange(int index)
{
    // Without a handler a change is allowed. The handler is asked while m_tabIndex still holds the
    // old tab.
    bool allow = true;
    if (OnChange)
        OnChange(this, index, allow);
    return allow;
}

void TFourthTabSet::select(int index)
{
    // The layout must be current before makeVisible, which compares the index with the last tab
    // laid out. OnClick comes after the scrolling, so its handlers find the new tab in place.
    m_tabIndex = index;
    ensureLayout();
    makeVisible();
    emit OnClick();
    Invalidate();
}

void TFourthTabSet::SetTabIndex(int index)
{
    // A negative index cannot be used to deselect, and choosing the current tab again fires
    // nothing.
    if (index < 0 || index == m_tabIndex)
        return;
    const int n = m_tabs.Count();
    if (index >= n)
        throw ETabSetError(QStringLiteral("タブインデックスが範囲を超えています"));
    if (TabShown(index)) {
        if (allowChange(index))
            select(index);
        return;
    }
    // A disabled target passes the selection to the next shown tab, wrapping at the end: with four
    // tabs and 2 disabled it tries 3, 0, 1. If the search meets the current tab first, or finds
    // none shown, nothing changes.
    for (int i = (index + 1) % n; i != index; i = (i + 1) % n) {
        if (TabShown(i)) {
            if (i != m_tabIndex && allowChange(i))
                select(i);
            return;
        }
    }
}

void TFourthTabSet::SetStyle(TFourthTabStyle s)
{
    change(m_style, s);
}

void TFourthTabSet::SetTabHeight(int h)
{
    if (m_tabHeight == h)
        return;
    // Kept so that the field goes back to its old value if Invalidate throws; the exception still
    // reaches the caller.
    const int old = m_tabHeight;
    m_tabHeight = h;
    try {
        Invalidate();
    } catch (...) {
        m_tabHeight = old;
        throw;
    }
}

void TFourthTabSet::SetOrientation(TFourthTabSetOrientation o)
{
    change(m_orientation, o);
}

void TFourthTabSet::SetAutoScroll(bool on)
{
    change(m_autoScroll, on);
}

void TFourthTabSet::SetScrollChangeTab(bool on)
{
    change(m_scrollChangeTab, on);
}

void TFourthTabSet::SetDisabledTabs(const QStringList& captions)
{
    m_disabledTabs = captions;
    Invalidate();
}

void TFourthTabSet::SetImages(const QList<QIcon>& images, QSize size)
{
    m_images = images;
    m_imageSize = size;
    Invalidate();
}

void TFourthTabSet::SetHotImages(const QList<QIcon>& images)
{
    m_hotImages = images;
    Invalidate();
}

void TFourthTabSet::SetIndexes(const QStringList& lines)
{
    m_indexes = lines;
    Invalidate();
}

int TFourthTabSet::imageIndex(int index) const
{
    // The lines hold image numbers as text, one per tab: " 3 " gives 3, while a missing line or
    // one that is not a number gives -1, which draws no image.
    if (index < 0 || index >= m_indexes.size())
        return -1;
    bool ok = false;
    const int v = m_indexes[index].trimmed().toInt(&ok);
    return ok ? v : -1;
}

int TFourthTabSet::CurrentTabHeight() const
{
    // m_tabHeight counts only for owner-drawn tabs. Otherwise the font decides: margins of 2 and 2
    // with a font height of 12 give 19.
    if (m_style == tsOwnerDraw)
        return m_tabHeight;
    return m_margins.TextTopMargin() + m_margins.TextBottomMargin() + fontMetrics().height() + 3;
}

void TFourthTabSet::MeasureTab(int index, int& tabWidth)
{
    if (OnMeasureTab)
        OnMeasureTab(this, index, tabWidth);
}

void TFourthTabSet::DrawTab(QPainter& canvas, const QRect& r, int index, bool selected)
{
    if (OnDrawTab)
        OnDrawTab(this, canvas, r, index, selected);
}

int TFourthTabSet::tabTextWidth(int index) const
{
    // With the bold option on, every tab is measured in bold, so neighbours do not shift when the
    // selection moves.
    QFont f = font();
    if (m_options.BoldSelectedTab())
        f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(shownCaption(m_tabs.Strings(index))) + m_margins.TextLeftMargin() +
           m_margins.TextRightMargin();
}

int TFourthTabSet::tabWidth(int index)
{
    // The handler receives the text width as its starting value and may replace it. Room for the
    // image is added afterwards, so a handler leaves it out: a 16 pixel image adds 20.
    int w = tabTextWidth(index);
    if (m_style == tsOwnerDraw)
        MeasureTab(index, w);
    if (HasImages())
        w += m_imageSize.width() + 4;
    return w;
}

void TFourthTabSet::layoutRun(int x1)
{
    m_laid.clear();
    // Example with a start margin of 5 and widths of 50 and 60: the first tab lies at 14 and the
    // second at 73, and the run then reaches 142. With x1 at 130 the second is left out.
    int x0 = m_margins.StartMargin() + kGap;
    for (int i = m_firstIndex; i < m_tabs.Count() && x0 < x1; ++i) {
        if (!TabShown(i))
            continue;
        const int w = tabWidth(i);
        const int left = x0;
        x0 += w + kGap;
        // A tab counts only if the gap after it fits as well. An overshoot also ends the loop, so
        // the list holds whole tabs in rising index order.
        if (x0 <= x1)
            m_laid.push_back({i, left, w});
    }
    m_visibleTabs = int(m_laid.size());
}

void TFourthTabSet::layout()
{
    const int n = m_tabs.Count();
    int x1 = width() - m_margins.EndMargin();
    layoutRun(x1);
    // In this mode the scroller position is a tab index, so its range covers the whole list and it
    // stays visible even when the tabs fit.
    if (m_scrollChangeTab) {
        m_scroller->SetRange(0, std::max(0, n - 1), m_firstIndex);
        m_scroller->show();
    } else {
        // Every shown tab is laid out: none before the first and none cut off at the end.
        int shown = 0;
        for (int i = 0; i < n; ++i)
            shown += TabShown(i) ? 1 : 0;
        const bool all = m_visibleTabs == shown;
        if (m_autoScroll && !all) {
            // The scroller takes room at the end, so the run is laid out again in a narrower strip
            // before the range is derived from what fits: ten tabs with four visible scroll from 0
            // to 6.
            x1 -= kArrowWidth - 4;
            layoutRun(x1);
            m_scroller->SetRange(0, std::max(0, n - m_visibleTabs), m_firstIndex);
            m_scroller->show();
        } else {
            m_scroller->hide();
        }
    }
    const bool framed = m_options.BorderStyle() == bvLowered || m_options.BorderStyle() == bvRaised;
    const int e = m_margins.EdgeHeight();
    const int x = width() - kArrowWidth - (framed ? 4 : 2);
    // Centres the scroller in the rows outside the page edge: with a height of 30 and an edge of
    // 3, y is 11 for hanging tabs and 7 for standing ones.
    int y = (height() - (e + 1) - kArrowHeight) / 2 + e + 1;
    if (m_orientation == toTop)
        y = (height() - (e + 1) - kArrowHeight) / 2;
    m_scroller->move(x, y);
    // The scroller paints its own ground and has to be given the strip's colour at each layout.
    m_scroller->Background = col(m_options.BackgroundColor());
    m_layoutDirty = false;
}

void TFourthTabSet::ensureLayout()
{
    // The first layout gives the run for the new width, makeVisible judges the selected tab by it,
    // and the last one matches the list to the final first tab. Only a resize does this; an
    // ordinary stale layout keeps m_firstIndex, so the user can scroll away from the selected tab.
    if (m_resized) {
        m_resized = false;
        layout();
        makeVisible();
        layout();
        return;
    }
    if (m_layoutDirty)
        layout();
}

void TFourthTabSet::makeVisible()
{
    if (m_tabIndex < 0)
        return;
    if (m_tabIndex < m_firstIndex) {
        m_firstIndex = m_tabIndex;
        layout();
        return;
    }
    // A tab between the first and the last one laid out is already in view, and the strip does not
    // move.
    const bool after = m_laid.empty() || m_tabIndex > m_laid.back().index;
    if (!after)
        return;
    int right = width() - m_margins.EndMargin();
    if (m_autoScroll && m_visibleTabs < m_tabs.Count() - 1)
        right -= kArrowWidth + 4;
    const int stop = m_margins.StartMargin() + kGap;
    int first = m_tabIndex;
    int x = right;
    // Walks back from the selected tab while whole tabs still fit, so that it ends up last in
    // view. With right at 200, stop at 14, widths of 60 and tab 5 selected, x goes 131, 62, -7,
    // and tab 4 becomes the first. A selected tab too wide for the strip becomes the first itself.
    for (int i = m_tabIndex; i >= 0; --i) {
        if (!TabShown(i))
            continue;
        x -= tabWidth(i) + kGap;
        if (x < stop)
            break;
        first = i;
    }
    m_firstIndex = first;
    layout();
}

int TFourthTabSet::VisibleTabs()
{
    ensureLayout();
    return m_visibleTabs;
}

bool TFourthTabSet::TabPosition(int index, int& left, int& width)
{
    // For a tab that is not laid out the answer is false and left and width are not touched.
    ensureLayout();
    for (const Laid& l : m_laid) {
        if (l.index == index) {
            left = l.left;
            width = l.width;
            return true;
        }
    }
    return false;
}

void TFourthTabSet::scrollerClicked()
{
    // The layout is rebuilt at once, so OnScrollClick handlers can already query the new
    // positions. The tab change comes after them, and if OnChange refuses it, the strip stays
    // scrolled.
    const int pos = m_scroller->Position();
    if (pos >= 0 && pos < m_tabs.Count())
        m_firstIndex = pos;
    layout();
    update();
    emit OnScrollClick();
    if (m_scrollChangeTab && pos >= 0 && pos < m_tabs.Count())
        SetTabIndex(pos);
}

int TFourthTabSet::tabAt(const QPoint& p, bool trapezoid)
{
    ensureLayout();
    const int h = CurrentTabHeight();
    // Widens the hit area over the slanted sides, by 3 pixels in the upper half and 4 in the
    // lower. Two neighbours use at most 8 of the 9 pixels in kGap, so their areas do not overlap.
    const int g = !trapezoid ? 0 : (p.y() < h / 2 ? 3 : 4);
    for (const Laid& l : m_laid) {
        if (l.left - g <= p.x() && p.x() <= l.left + l.width + g && TabShown(l.index))
            return l.index;
    }
    return -1;
}

void TFourthTabSet::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && p.y() <= CurrentTabHeight()) {
        const int i = tabAt(p, true);
        if (i >= 0)
            SetTabIndex(i);
    }
    QWidget::mousePressEvent(e);
}

void TFourthTabSet::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int n = m_tabs.Count();
    if (n > 1) {
        // Counts how many shown tabs fit from tab 0 on in the new width, leaving the scroller out
        // of account.
        int x = m_margins.StartMargin() + kGap;
        const int x1 = width() - m_margins.EndMargin();
        int fit = 0;
        for (int i = 0; i < n; ++i) {
            if (!TabShown(i))
                continue;
            x += tabWidth(i) + kGap;
            if (x > x1)
                break;
            ++fit;
        }
        // Grown: the tabs that now fit are shown from further left (a strip not
        // yet laid out has nothing to keep).
        if (!m_laid.empty() && (fit > m_visibleTabs || fit == n)) {
            // With ten tabs of which four fit, the first tab may be at most 6, so a strip scrolled
            // to 8 goes back to 6. The index is only ever lowered here.
            const int first = n - fit;
            if (first >= 0 && first < n)
                m_firstIndex = std::min(m_firstIndex, first);
        }
    }
    // Leaves bringing the selected tab back into view to the next ensureLayout.
    m_resized = true;
    Invalidate();
}

void TFourthTabSet::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & Qt::AltModifier) {
        // With Alt held the event may carry no text; Qt's key codes below 0x80 equal the ASCII
        // characters, so the key itself then serves as the letter.
        const QString text = e->text().isEmpty() && e->key() < 0x80 ? QString(QChar(e->key())) : e->text();
        if (!text.isEmpty()) {
            const QChar c = text[0].toUpper();
            for (int i = 0; i < m_tabs.Count(); ++i) {
                // The first tab with the letter wins. The key counts as handled even when OnChange
                // refuses the tab.
                if (mnemonic(m_tabs.Strings(i)) == c) {
                    SetTabIndex(i);
                    e->accept();
                    return;
                }
            }
        }
    }
    QWidget::keyPressEvent(e);
}

bool TFourthTabSet::event(QEvent* e)
{
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::ToolTip) {
        if (!m_tabHints.isEmpty()) {
            const QPoint p = e->type() == QEvent::ToolTip ? static_cast<QHelpEvent*>(e)->pos()
                                                          : static_cast<QMouseEvent*>(e)->position().toPoint();
            const int h = CurrentTabHeight();
            // Hanging tabs occupy the top rows of the widget and standing tabs the bottom ones;
            // outside them no tab is under the mouse.
            const bool inRows = m_orientation == toBottom ? (p.y() >= 0 && p.y() <= h)
                                                          : (p.y() >= height() - h && p.y() < height());
            const int i = inRows ? tabAt(p, false) : -1;
            // Acts only when the mouse reaches another tab or leaves the tabs. The old tip is
            // hidden, and the status tip travels up the parents to the main window's status bar;
            // an empty text clears it.
            if (i != m_hintIndex) {
                m_hintIndex = i;
                QToolTip::hideText();
                const QString hint = i >= 0 && i < m_tabHints.size() ? m_tabHints[i].trimmed() : QString();
                QStatusTipEvent tip(hint);
                QCoreApplication::sendEvent(this, &tip);
            }
            if (e->type() == QEvent::ToolTip) {
                // A tab beyond the end of the hint list falls back to the widget's own tool tip,
                // while a blank entry shows none. Returning true below keeps QWidget from showing
                // its tip as well.
                const QString hint = m_hintIndex >= 0 && m_hintIndex < m_tabHints.size()
                                         ? m_tabHints[m_hintIndex].trimmed()
                                         : (m_hintIndex >= 0 ? toolTip() : QString());
                if (hint.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), hint, this);
                return true;
            }
        }
    }
    return QWidget::event(e);
}

void TFourthTabSet::changeEvent(QEvent* e)
{
    // A new font changes widths and height, and a new palette changes the background that layout
    // hands to the scroller, so both need more than a repaint.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        Invalidate();
    QWidget::changeEvent(e);
}

QColor TFourthTabSet::col(TColor c) const
{
    const QColor q = ColorToQColor(c, palette());
    return q.isValid() ? q : palette().color(QPalette::Window);
}

void TFourthTabSet::paintEvent(QPaintEvent*)
{
    ensureLayout();
    const bool framed = m_options.BorderStyle() != bvNone;
    // A framed strip gives up a column on each side and one row for the frame lines.
    const int w = framed ? width() - 2 : width();
    const int h = framed ? height() - 1 : height();
    if (w <= 0 || h <= 0)
        return;
    // Sized in device pixels to stay sharp on scaled screens: a strip of 98 by 20 at ratio 2 needs
    // 196 by 40, while drawStrip goes on using logical units.
    QPixmap bitmap(w * devicePixelRatio(), h * devicePixelRatio());
    bitmap.setDevicePixelRatio(devicePixelRatio());
    {
        // The inner block ends this painter before the pixmap is drawn to the widget.
        QPainter p(&bitmap);
        drawStrip(p, w, h);
    }
    QPainter out(this);
    // The bitmap is smaller than a framed widget, and the rest must be filled because Qt does not
    // erase it.
    if (framed)
        out.fillRect(rect(), col(m_options.BackgroundColor()));
    const int e = m_margins.EdgeHeight();
    if (m_options.BorderStyle() == bvLowered || m_options.BorderStyle() == bvRaised) {
        const bool lowered = m_options.BorderStyle() == bvLowered;
        const QColor topLeft = col(lowered ? m_options.DarkShadowColor() : m_options.HighlightColor());
        const QColor bottomRight = col(lowered ? m_options.HighlightColor() : m_options.DarkShadowColor());
        // The frame leaves out the page-edge rows.
        const QRect r = m_orientation == toBottom ? QRect(0, e, width(), height() - e) : QRect(0, 0, width(), height() - e);
        out.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        out.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        out.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        out.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
        // Standing tabs are drawn one row down, so the row left free lies at the top, away from
        // the page edge.
        out.drawPixmap(1, m_orientation == toTop ? 1 : 0, bitmap);
    } else {
        out.drawPixmap(0, 0, bitmap);
    }
}

void TFourthTabSet::drawStrip(QPainter& p, int w, int bh)
{
    const TFourthTabSetOptions& o = m_options;
    const TFourthTabSetMargins& m = m_margins;
    const int e = m.EdgeHeight();
    const int h = CurrentTabHeight();
    const bool bottom = m_orientation == toBottom;
    const TFourthFlatStyle flat = o.FlatStyle();
    // Rows are told for tabs hanging down from the top edge; standing tabs
    // mirror them onto the bottom edge.
    auto row = [&](int y) { return bottom ? y : bh - 1 - y; };
    const int tabTop = bottom ? e : bh - e - h;
    auto hline = [&](int x0, int x1, int y, TColor c) {  // x1 exclusive
        if (x1 > x0)
            p.fillRect(x0, row(y), x1 - x0, 1, col(c));
    };
    auto vline = [&](int x, int y0, int y1, TColor c) {  // y1 exclusive
        if (y1 <= y0)
            return;
        // Mirroring swaps the ends, so the smaller one is the top: with bh at 20, rows 3 to 5
        // become 16 to 14, a line from 14 with a height of 3.
        const int a = row(y0), b = row(y1 - 1);
        p.fillRect(x, std::min(a, b), 1, std::abs(b - a) + 1, col(c));
    };

    // The pixmap starts with undefined contents, so it is filled completely before anything else.
    p.fillRect(0, 0, w, bh, col(o.BackgroundColor()));
    for (int y = 0; y < e; ++y)
        hline(0, w, y, o.FaceColor());
    hline(0, w, e, bottom ? o.DarkShadowColor() : o.HighlightColor());
    if (flat == fsNoFlat)
        hline(0, w, e - 1, bottom ? o.ShadowColor() : o.LightColor());

    const TColor innerLine = bottom ? o.ShadowColor() : o.LightColor();
    for (std::size_t k = 0; k < m_laid.size(); ++k) {
        const Laid& l = m_laid[k];
        if (!TabShown(l.index))
            continue;
        const int s = l.left, tw = l.width;
        const bool selected = l.index == m_tabIndex;
        QFont f = font();
        if (selected) {
            // The body starts one row before the edge line and covers it, so the selected tab
            // opens into the page. Its width of tw + 9 takes in both side lines, from s - 4 to s +
            // tw + 4.
            const int top = row(e - 1), bot = row(e - 1 + h - 1);
            p.fillRect(s - 4, std::min(top, bot), tw + 9, h, col(o.FaceColor()));
            f.setBold(o.BoldSelectedTab());
            p.setPen(palette().color(QPalette::WindowText));
        } else {
            p.setPen(col(o.UnSelectedColor()));
        }
        p.setFont(f);
        // Image and text.
        QRect text(s, tabTop, tw, h - 1);
        const int img = imageIndex(l.index);
        // Hot images replace the normal ones for the selected tab only. An index outside the
        // chosen list draws no image and leaves the text where it is.
        const QList<QIcon>& list = selected && !m_hotImages.isEmpty() ? m_hotImages : m_images;
        if (img >= 0 && img < list.size()) {
            p.drawPixmap(s + m.ImgLeftMargin(), tabTop + m.ImgTopMargin(), list[img].pixmap(m_imageSize));
            text.setLeft(text.left() + m_imageSize.width() + m.ImgRightMargin());
        }
        text.translate(m.TextLeftMargin(), m.TextTopMargin());
        // An owner-draw handler gets the rectangle already moved past the image and margins, and a
        // painter with the tab's font and pen set.
        if (m_style == tsOwnerDraw)
            DrawTab(p, text, l.index, selected);
        else
            p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, m_tabs.Strings(l.index));

        if (selected) {
            // Rounded corners come from leaving out the corner pixels: the sides stop one row
            // early and the closing line starts one pixel further in.
            const int leftTop = flat == fsNoFlat ? e - 1 : e;
            const int sideEnd = o.RoundedCorners() ? e + h - 1 : e + h;
            vline(s - 4, leftTop, sideEnd, o.HighlightColor());
            if (flat == fsNoFlat)
                vline(s - 3, e, sideEnd, o.LightColor());
            vline(s + tw + 4, e, sideEnd, o.DarkShadowColor());
            hline(o.RoundedCorners() ? s - 3 : s - 4, s + tw + 4, e + h - 1, bottom ? o.DarkShadowColor() : o.HighlightColor());
            if (flat == fsNoFlat || flat == fsMiddleFlat)
                hline(s - 3, s + tw + 3, e + h - 2, innerLine);
            if (flat == fsNoFlat)
                vline(s + tw + 3, e, e + h - 2, o.ShadowColor());
        } else {
            const bool first = k == 0;
            const bool last = k + 1 == m_laid.size();
            // The left separator is for the first tab in view: on a scrolled strip it is drawn in
            // any case, for tab 0 only with SeparatorOnSide.
            if ((first && l.index != 0) || (l.index == 0 && o.SeparatorOnSide()))
                vline(s - 5, e + 3, e + h - 3, o.SeparatorColor());
            // This column is also the left side of the next tab, at its s - 4. If that one is
            // selected, it is painted later and covers the separator, so the tabs have to be drawn
            // from left to right.
            if (!last || o.SeparatorOnSide())
                vline(s + tw + 5, e + 3, e + h - 3, o.SeparatorColor());
            // Drawn again because the image and text areas can reach this row and cover the edge
            // line.
            hline(s, s + tw, e, bottom ? o.DarkShadowColor() : o.HighlightColor());
        }
    }
}
