#pragma once

// Window helpers that act on a whole form: an event hook on the form that
// outlives re-creation of its native window, a locker that keeps the form on
// the screen and can freeze its size, and the minimum and maximum sizes of a
// resizable form.
//
// Two window helpers that only make sense on Windows have no counterpart: the
// keeper of the hidden application window (TNkFixTile; a Qt program has no
// such window) and the hint window with a drop shadow (TShadowedHintWindow;
// Qt draws the tool tips and the window manager gives them their shadow).

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <stdexcept>

// Errors of these components, with the text shown to the user.
class EComponentError : public std::runtime_error {
public:
    explicit EComponentError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};
class ECreatingError : public EComponentError {
public:
    using EComponentError::EComponentError;
};
class EFormMinMaxError : public EComponentError {
public:
    using EComponentError::EComponentError;
};

// Hooks the events of a form. Qt keeps an event filter across re-creation
// of the native window, so the hook survives it by itself; WindowRecreated
// is still called when the native window changes.
class TCustomSubClass : public QObject {
    Q_OBJECT
public:
    explicit TCustomSubClass(QWidget* owner);
    ~TCustomSubClass() override;

    QWidget* Form() const { return m_form.data(); }
    // Unhooks the old form and hooks the new one.
    void SetForm(QWidget* form);

protected:
    virtual void WindowDestroyed() {}
    virtual void WindowRecreated() {}
    // Every event of the form; true swallows it.
    virtual bool HookedEvent(QEvent* event) { (void)event; return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_form;
};

class TBaseFormLocker : public TCustomSubClass {
    Q_OBJECT
public:
    // The owner must be a form (a window), and carry no other locker of the
    // same class; else ECreatingError.
    explicit TBaseFormLocker(QWidget* owner);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool LockUp() const { return m_lockUp; }
    void SetLockUp(bool on) { m_lockUp = on; }
    bool SizeFreeze() const { return m_sizeFreeze; }
    // On: the frame can no longer be dragged (the form keeps its size).
    void SetSizeFreeze(bool on);

    // Puts the form back on its screen: not larger than the screen, its left
    // and top edges between the screen's origin and screen size - form size.
    void KeepOnScreen();

protected:
    TBaseFormLocker(QWidget* owner, const QMetaObject* kind);
    bool HookedEvent(QEvent* event) override;
    // The size limits of the form as they stand (no freeze).
    virtual void ApplyLimits();
    QSize ScreenSize() const;

private:
    void checkOwner(QWidget* owner, const QMetaObject* kind);

    bool m_enabled = true;
    bool m_lockUp = true;
    bool m_sizeFreeze = false;
    bool m_busy = false;
};

// Which part of the frame a point is on.
enum THitArea { haNowhere, haLeft, haRight, haTop, haTopLeft, haTopRight, haBottom, haBottomLeft, haBottomRight };
enum TCursorMode { cmAutomatic, cmSemiAuto, cmManual };
enum THTCursor { cAutomatic, cNOWHERE, cTOP, cTOPRIGHT, cRIGHT, cBOTTOMRIGHT, cBOTTOM, cBOTTOMLEFT, cLEFT, cTOPLEFT };
enum TFramePosition { fpTOP, fpTOPRIGHT, fpRIGHT, fpBOTTOMRIGHT, fpBOTTOM, fpBOTTOMLEFT, fpLEFT, fpTOPLEFT };
enum TMaxSizeMode { msmValue, msmScreenWidth, msmScreenHeight, msmScreenAll };

// Which sizing border each edge of the frame acts as.
class TFrameCursor {
public:
    TFrameCursor();
    TCursorMode CursorMode() const { return m_mode; }
    // cmManual replaces every cAutomatic entry by its default.
    void SetCursorMode(TCursorMode mode);
    THTCursor Entry(TFramePosition pos) const { return m_entries[pos]; }
    // cAutomatic switches the mode to cmSemiAuto.
    void SetEntry(TFramePosition pos, THTCursor c);
    static THTCursor DefaultEntry(TFramePosition pos);

private:
    TCursorMode m_mode = cmAutomatic;
    THTCursor m_entries[8];
};

class TZMinMax : public TBaseFormLocker {
    Q_OBJECT
public:
    // Limits at creation: the minimum half the form's size, the maximum the
    // screen's size.
    explicit TZMinMax(QWidget* owner);

    bool AutoResize() const { return m_autoResize; }
    void SetAutoResize(bool on) { m_autoResize = on; }
    TFrameCursor& Cursor() { return m_cursor; }
    const TFrameCursor& Cursor() const { return m_cursor; }
    TMaxSizeMode MaxSizeMode() const { return m_maxSizeMode; }
    void SetMaxSizeMode(TMaxSizeMode mode);
    int MinSizeX() const { return m_minX; }
    int MinSizeY() const { return m_minY; }
    int MaxSizeX() const { return m_maxX; }
    int MaxSizeY() const { return m_maxY; }
    // Negative becomes 0; above the effective maximum: EFormMinMaxError, the
    // value stays.
    void SetMinSizeX(int v);
    void SetMinSizeY(int v);
    // Above the screen becomes the screen; below the minimum:
    // EFormMinMaxError, the value stays.
    void SetMaxSizeX(int v);
    void SetMaxSizeY(int v);
    bool ValueIsClient() const { return m_valueIsClient; }
    void SetValueIsClient(bool on);

    // The maximum per axis after MaxSizeMode.
    int EffectiveMaxX() const;
    int EffectiveMaxY() const;
    bool WidthFixed() const { return m_widthFixed; }
    bool HeightFixed() const { return m_heightFixed; }

    // What a sizing border of the frame acts as, after the fixed axes and
    // Cursor. On X11 the window manager draws the frame; the limits given to
    // it (a fixed axis has equal minimum and maximum) make it offer the same
    // borders.
    THitArea HitTest(THitArea border) const;

    // Resizes the form into the limits, then keeps it on the screen.
    void ResizeIntoLimits();

protected:
    bool HookedEvent(QEvent* event) override;
    void ApplyLimits() override;

private:
    void changed();
    QSize frameExtra() const;

    bool m_autoResize = true;
    TFrameCursor m_cursor;
    TMaxSizeMode m_maxSizeMode = msmScreenAll;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    bool m_valueIsClient = true;
    bool m_widthFixed = false;
    bool m_heightFixed = false;
};
