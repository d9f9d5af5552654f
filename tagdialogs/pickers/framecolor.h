#pragma once

// The colour frame of the colour-bearing dialogs: an editable colour text
// kept in step with a colour pane, with buttons for the colour gallery and
// the colour dialog.

#include "platform/ui/colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class TColorPane;
class TSimpleSpeedButton;

class TFrameColor : public QWidget {
    Q_OBJECT
public:
    explicit TFrameColor(QWidget* parent = nullptr);

    QComboBox* ColorName = nullptr;
    TColorPane* ColorPanel = nullptr;
    QFrame* Panel = nullptr;
    TSimpleSpeedButton* SpeedButtonColorGly = nullptr;
    TSimpleSpeedButton* SpeedButtonColorRef = nullptr;

    // A label takes the colour as its text colour, any other widget as its
    // background.
    QPointer<QWidget> LinkedControl;
    std::function<void()> OnColorChange;
    // Set while the text is being applied to the pane.
    bool Updating = false;

    // The colour text (the text of ColorName); setting it updates the pane.
    QString Text() const;
    void SetText(const QString& text);
    TColor Color() const;

    // Text changed: the pane takes its colour (an empty text changes nothing).
    void ColorNameChange();
    // Pane changed: the text follows (unless it is being applied), the
    // linked control is coloured and OnColorChange is called. Forms call it
    // once when they are shown, so that the text matches the pane.
    void ColorPanelChange();
    // The colour dialog on the pane's colour.
    void SpeedButtonColorRefClick();
    void ColorPanelClickOtherBtn() { SpeedButtonColorRefClick(); }
    // The gallery on the pane's colour.
    void SpeedButtonColorGlyClick();

private:
    void colourLinked();

    bool m_settingFromText = false;
};
