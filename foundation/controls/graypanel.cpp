/*
 * Draws a panel's bevel as a frame and passes the panel's own enabled state to its direct
 * children. Enabled-change events drive this: changeEvent compares the state with the last one
 * seen and hands on only a real change. TPanelEX lays a thicker frame over the bevel.
 */
#include "foundation/controls/graypanel.h"

#include <QEvent>

TCustomGrayPanel::TCustomGrayPanel(QWidget* parent)
    : QFrame(parent)
{
    m_lastOwnEnabled = ownEnabled();
    UpdateFrame();
}

bool TCustomGrayPanel::ownEnabled() const
{
    // The panel's own Enabled, not the state it inherits from its parent.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void TCustomGrayPanel::applyToChildren()
{
    const bool on = ownEnabled();
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            w->setEnabled(on);
    }
}

void TCustomGrayPanel::SetChildControlEnabled(bool on)
{
    m_childControlEnabled = on;
    if (on)
        applyToChildren();
}

void TCustomGrayPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    UpdateFrame();
}

void TCustomGrayPanel::UpdateFrame()
{
    switch (m_bevelOuter) {
    case bvNone: setFrameStyle(QFrame::NoFrame); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case bvSpace: setFrameStyle(QFrame::Box | QFrame::Plain); break;
    }
    setLineWidth(1);
}

void TCustomGrayPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        const bool own = ownEnabled();
        // The event also arrives when a parent is disabled or enabled; the panel's own flag then
        // stays the same, and a child disabled on its own keeps its state.
        if (own != m_lastOwnEnabled) {
            m_lastOwnEnabled = own;
            if (m_childControlEnabled)
                applyToChildren();
        }
        update();
    }
    QFrame::changeEvent(event);
}

TPanelEX::TPanelEX(QWidget* parent)
    : TGrayPanel(parent)
{
    // The base constructor ran only the base version, since virtual calls do not reach a derived
    // class during construction.
    UpdateFrame();
}

void TPanelEX::SetModalFrame(bool on)
{
    m_modalFrame = on;
    UpdateFrame();
}

void TPanelEX::UpdateFrame()
{
    // The base resets style and width first, so switching the modal frame off brings the one-pixel
    // bevel back.
    TGrayPanel::UpdateFrame();
    if (m_modalFrame) {
        // The thick raised frame of a dialog around the bevel.
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(3);
    }
}
