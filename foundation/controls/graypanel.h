#pragma once

// Panels whose direct children follow the panel's own Enabled state: enabling
// the panel enables every child again, also one that was disabled on its own
// before (Qt alone would keep such a child disabled).

#include <QFrame>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomGrayPanel : public QFrame {
    Q_OBJECT
public:
    explicit TCustomGrayPanel(QWidget* parent = nullptr);

    bool ChildControlEnabled() const { return m_childControlEnabled; }
    // Switching it on applies the panel's state to the children at once.
    void SetChildControlEnabled(bool on);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void changeEvent(QEvent* event) override;
    virtual void UpdateFrame();

private:
    void applyToChildren();
    bool ownEnabled() const;

    bool m_childControlEnabled = true;
    bool m_lastOwnEnabled = true;
    TBevelCut m_bevelOuter = bvRaised;
};

class TGrayPanel : public TCustomGrayPanel {
    Q_OBJECT
public:
    using TCustomGrayPanel::TCustomGrayPanel;
};

// A gray panel with an optional thick dialog frame.
class TPanelEX : public TGrayPanel {
    Q_OBJECT
public:
    explicit TPanelEX(QWidget* parent = nullptr);
    bool ModalFrame() const { return m_modalFrame; }
    void SetModalFrame(bool on);

protected:
    void UpdateFrame() override;

private:
    bool m_modalFrame = false;
};
