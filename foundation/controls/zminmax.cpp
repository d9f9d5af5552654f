/*
 * Watches a top-level widget through an event filter and controls its size and position. The
 * lowest layer manages the filter, the next pulls the window back onto its screen and can freeze
 * its size, and the last adds minimum and maximum sizes. Each limit setter stores its value and
 * then recomputes the fixed axes, the widget's limits and, if wanted, its size. Frame thickness
 * counts only while the form is visible, so the limits are computed again on every show event
 * while enabled.
 */
#include "foundation/controls/zminmax.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

// ------------------------------------------------------------ the hook

TCustomSubClass::TCustomSubClass(QWidget* owner)
    : QObject(owner)
{
    SetForm(owner);
}

TCustomSubClass::~TCustomSubClass()
{
    // The guarded pointer is null once the form is gone, so no filter is removed from a dead
    // object.
    if (m_form)
        m_form->removeEventFilter(this);
}

void TCustomSubClass::SetForm(QWidget* form)
{
    if (m_form == form)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = form;
    if (form)
        form->installEventFilter(this);
}

bool TCustomSubClass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.data()) {
        if (event->type() == QEvent::WinIdChange)
            WindowRecreated();
        else if (event->type() == QEvent::Destroy)
            WindowDestroyed();
        // Window notifications run before this hook, so swallowing the event cannot suppress them.
        if (HookedEvent(event))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------ the locker

TBaseFormLocker::TBaseFormLocker(QWidget* owner)
    : TBaseFormLocker(owner, &TBaseFormLocker::staticMetaObject)
{
}

// The class is passed in because virtual calls made during base construction do not reach the
// derived class; metaObject() would name the base here.
TBaseFormLocker::TBaseFormLocker(QWidget* owner, const QMetaObject* kind)
    : TCustomSubClass(owner)
{
    checkOwner(owner, kind);
    // Siblings created later compare against this name. A plain locker and a TZMinMax have
    // different names and can share a form.
    setProperty("qcLockerKind", QByteArray(kind->className()));
}

void TBaseFormLocker::checkOwner(QWidget* owner, const QMetaObject* kind)
{
    if (!owner || !owner->isWindow()) {
        SetForm(nullptr);
        throw ECreatingError(QStringLiteral("フォーム以外のコンテナには設置できません"));
    }
    for (QObject* o : owner->children()) {
        // The base constructor has already made this object a child of the owner, so it meets
        // itself in the list.
        if (o == this)
            continue;
        if (qobject_cast<TBaseFormLocker*>(o) && o->property("qcLockerKind").toByteArray() == kind->className()) {
            SetForm(nullptr);
            throw ECreatingError(QStringLiteral("複数設置することはできません"));
        }
    }
}

QSize TBaseFormLocker::ScreenSize() const
{
    QScreen* s = Form() ? Form()->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void TBaseFormLocker::SetEnabled(bool on)
{
    m_enabled = on;
    // Virtual: in a TZMinMax this restores or lifts the minimum and maximum sizes too.
    ApplyLimits();
}

void TBaseFormLocker::SetSizeFreeze(bool on)
{
    m_sizeFreeze = on;
    ApplyLimits();
}

void TBaseFormLocker::ApplyLimits()
{
    QWidget* f = Form();
    if (!f)
        return;
    if (m_enabled && m_sizeFreeze) {
        // Pins both limits to the present size; the other branch sets Qt's widest limits and so
        // releases an earlier freeze.
        f->setFixedSize(f->size());
    } else {
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TBaseFormLocker::KeepOnScreen()
{
    QWidget* f = Form();
    if (!f || m_busy)
        return;
    // The resize and move below can send events that lead back here through HookedEvent; the flag
    // stops that recursion.
    m_busy = true;
    QScreen* s = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    const QRect scr = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const QRect frame = f->frameGeometry();
    // resize() takes the client size, but the screen check concerns the whole frame. With a client
    // of 800x600 in a frame of 820x640, extra is 20x40; on a screen 600 high the client becomes
    // 800x560.
    const QSize extra = frame.size() - f->size();
    const int w = std::min(frame.width(), scr.width());
    const int h = std::min(frame.height(), scr.height());
    if (w != frame.width() || h != frame.height())
        f->resize(w - extra.width(), h - extra.height());
    // std::clamp needs its lower bound not above the upper one, which holds because w was cut to
    // the screen width. On a screen from 0 to 1920, a frame 800 wide at 1500 moves to 1120.
    const int left = std::clamp(frame.left(), scr.left(), scr.left() + scr.width() - w);
    const int top = std::clamp(frame.top(), scr.top(), scr.top() + scr.height() - h);
    if (left != frame.left() || top != frame.top())
        f->move(left, top);
    m_busy = false;
}

bool TBaseFormLocker::HookedEvent(QEvent* event)
{
    if (!m_enabled || !m_lockUp)
        return false;
    QWidget* f = Form();
    if (!f || !f->isVisible())
        return false;
    // Resizes into the minimized, maximized or full-screen state are left alone; moves are checked
    // in any state. The result is false throughout, so the form still receives its events.
    const bool restored = !(f->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (event->type() == QEvent::Move || (event->type() == QEvent::Resize && restored))
        KeepOnScreen();
    return false;
}

// ----------------------------------------------------------- the frame

TFrameCursor::TFrameCursor()
{
    for (int i = 0; i < 8; ++i)
        m_entries[i] = DefaultEntry(TFramePosition(i));
}

THTCursor TFrameCursor::DefaultEntry(TFramePosition pos)
{
    // Indexed by TFramePosition, so the order must match that enum.
    static const THTCursor defaults[8] = {cTOP, cTOPRIGHT, cRIGHT, cBOTTOMRIGHT, cBOTTOM, cBOTTOMLEFT, cLEFT, cTOPLEFT};
    return defaults[pos];
}

void TFrameCursor::SetCursorMode(TCursorMode mode)
{
    m_mode = mode;
    if (mode == cmManual) {
        for (int i = 0; i < 8; ++i)
            if (m_entries[i] == cAutomatic)
                m_entries[i] = DefaultEntry(TFramePosition(i));
    }
}

void TFrameCursor::SetEntry(TFramePosition pos, THTCursor c)
{
    // A concrete entry leaves the mode unchanged, and HitTest ignores it while the mode is
    // cmAutomatic.
    m_entries[pos] = c;
    if (c == cAutomatic)
        m_mode = cmSemiAuto;
}

// ------------------------------------------------------------ min / max

TZMinMax::TZMinMax(QWidget* owner)
    : TBaseFormLocker(owner, &TZMinMax::staticMetaObject)
{
    // The base constructor has already thrown for a null owner or one that is not a window, so
    // owner can be used here. A form of 800x600 starts with a minimum of 400x300.
    const QSize screen = ScreenSize();
    m_minX = owner->width() / 2;
    m_minY = owner->height() / 2;
    m_maxX = screen.width();
    m_maxY = screen.height();
    changed();
}

int TZMinMax::EffectiveMaxX() const
{
    // The stored maximum counts when the mode leaves the width to the caller; msmScreenHeight ties
    // only the height to the screen.
    return (m_maxSizeMode == msmValue || m_maxSizeMode == msmScreenHeight) ? m_maxX : ScreenSize().width();
}

int TZMinMax::EffectiveMaxY() const
{
    return (m_maxSizeMode == msmValue || m_maxSizeMode == msmScreenWidth) ? m_maxY : ScreenSize().height();
}

void TZMinMax::SetMaxSizeMode(TMaxSizeMode mode)
{
    m_maxSizeMode = mode;
    changed();
}

void TZMinMax::SetMinSizeX(int v)
{
    v = std::max(0, v);
    if (v > EffectiveMaxX())
        throw EFormMinMaxError(QStringLiteral("MaxSizeXより大きい値は指定できません。"));
    m_minX = v;
    changed();
}

void TZMinMax::SetMinSizeY(int v)
{
    v = std::max(0, v);
    if (v > EffectiveMaxY())
        throw EFormMinMaxError(QStringLiteral("MaxSizeYより大きい値は指定できません。"));
    m_minY = v;
    changed();
}

void TZMinMax::SetMaxSizeX(int v)
{
    v = std::min(v, ScreenSize().width());
    if (v < m_minX)
        throw EFormMinMaxError(QStringLiteral("MinSizeXより小さい値は指定できません。"));
    // Stored in every mode, but a screen-based width hides it until the mode changes.
    m_maxX = v;
    changed();
}

void TZMinMax::SetMaxSizeY(int v)
{
    v = std::min(v, ScreenSize().height());
    if (v < m_minY)
        throw EFormMinMaxError(QStringLiteral("MinSizeYより小さい値は指定できません。"));
    m_maxY = v;
    changed();
}

void TZMinMax::SetValueIsClient(bool on)
{
    m_valueIsClient = on;
    changed();
}

void TZMinMax::changed()
{
    // An axis whose minimum reaches its maximum counts as fixed, and HitTest then disables
    // dragging along it.
    m_widthFixed = m_minX >= EffectiveMaxX();
    m_heightFixed = m_minY >= EffectiveMaxY();
    // Limits go first, since ResizeIntoLimits clamps against the values set on the widget.
    ApplyLimits();
    if (m_autoResize)
        ResizeIntoLimits();
}

QSize TZMinMax::frameExtra() const
{
    QWidget* f = Form();
    // A hidden form counts as having no frame; the show event brings the real thickness in.
    if (!f || !f->isVisible())
        return QSize(0, 0);
    return f->frameGeometry().size() - f->size();
}

void TZMinMax::ApplyLimits()
{
    QWidget* f = Form();
    if (!f)
        return;
    if (!Enabled()) {
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    if (SizeFreeze()) {
        f->setFixedSize(f->size());
        return;
    }
    const QSize extra = frameExtra();
    // The widget's own size is the client size; window-size values lose the frame.
    QSize minSize(m_minX, m_minY);
    // With a window minimum of 400x300 and a frame adding 16x39, the client minimum is 384x261.
    if (!m_valueIsClient)
        minSize -= extra;
    QSize maxSize(EffectiveMaxX(), EffectiveMaxY());
    // True where EffectiveMaxX takes the screen width; both tests must change together.
    const bool screenX = !(m_maxSizeMode == msmValue || m_maxSizeMode == msmScreenHeight);
    const bool screenY = !(m_maxSizeMode == msmValue || m_maxSizeMode == msmScreenWidth);
    // A screen-based maximum is a window size whatever ValueIsClient says.
    if (!m_valueIsClient || screenX)
        maxSize.rwidth() -= extra.width();
    if (!m_valueIsClient || screenY)
        maxSize.rheight() -= extra.height();
    // Subtracting the frame can go below zero. The maximum is then raised to the minimum, so the
    // minimum wins a conflict.
    minSize = minSize.expandedTo(QSize(0, 0));
    maxSize = maxSize.expandedTo(minSize);
    f->setMinimumSize(minSize);
    f->setMaximumSize(maxSize);
}

void TZMinMax::ResizeIntoLimits()
{
    QWidget* f = Form();
    if (!f || !Enabled())
        return;
    const QSize s = f->size().expandedTo(f->minimumSize()).boundedTo(f->maximumSize());
    if (s != f->size())
        f->resize(s);
    if (LockUp() && f->isVisible())
        KeepOnScreen();
}

bool TZMinMax::HookedEvent(QEvent* event)
{
    if (Enabled() && event->type() == QEvent::Show) {
        // The form is visible by now, so frameExtra can measure the frame; limits set while it was
        // hidden did not include it.
        ApplyLimits();
        if (m_autoResize)
            ResizeIntoLimits();
    }
    return TBaseFormLocker::HookedEvent(event);
}

THitArea TZMinMax::HitTest(THitArea border) const
{
    if (border == haNowhere || SizeFreeze())
        return haNowhere;
    TFramePosition pos = fpTOP;
    switch (border) {
    case haLeft: pos = fpLEFT; break;
    case haRight: pos = fpRIGHT; break;
    case haTop: pos = fpTOP; break;
    case haTopLeft: pos = fpTOPLEFT; break;
    case haTopRight: pos = fpTOPRIGHT; break;
    case haBottom: pos = fpBOTTOM; break;
    case haBottomLeft: pos = fpBOTTOMLEFT; break;
    case haBottomRight: pos = fpBOTTOMRIGHT; break;
    case haNowhere: break;
    }
    const THTCursor entry = m_cursor.Entry(pos);
    const bool anyFixed = m_widthFixed || m_heightFixed;
    // cmAutomatic ignores the entries. cmSemiAuto applies the fixed-axis rules only to a
    // cAutomatic entry with some axis fixed; in every other case the entry decides, even against a
    // fixed axis.
    const bool automatic = m_cursor.CursorMode() == cmAutomatic
        || (m_cursor.CursorMode() == cmSemiAuto && entry == cAutomatic && anyFixed);
    if (automatic) {
        if (m_widthFixed && m_heightFixed)
            return haNowhere;
        // Corners shrink to the edge that can still move: with a fixed width haTopLeft acts as
        // haTop, while haLeft does nothing.
        if (m_widthFixed) {
            if (border == haTop || border == haTopLeft || border == haTopRight)
                return haTop;
            if (border == haBottom || border == haBottomLeft || border == haBottomRight)
                return haBottom;
            return haNowhere;
        }
        if (m_heightFixed) {
            if (border == haLeft || border == haTopLeft || border == haBottomLeft)
                return haLeft;
            if (border == haRight || border == haTopRight || border == haBottomRight)
                return haRight;
            return haNowhere;
        }
        return border;
    }
    switch (entry) {
    case cTOP: return haTop;
    case cTOPRIGHT: return haTopRight;
    case cRIGHT: return haRight;
    case cBOTTOMRIGHT: return haBottomRight;
    case cBOTTOM: return haBottom;
    case cBOTTOMLEFT: return haBottomLeft;
    case cLEFT: return haLeft;
    case cTOPLEFT: return haTopLeft;
    case cNOWHERE: return haNowhere;
    case cAutomatic: return border;
    }
    return border;
}
