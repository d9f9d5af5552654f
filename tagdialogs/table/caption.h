#pragma once

// "表題の設定": CAPTION with its horizontal and vertical placement. LEGEND
// takes the same controls and rule.

#include "tagdialogs/base/formtagdialog.h"

class QGridLayout;
class QRadioButton;

// The two placement rows: "左右の配置(&I)" with left, centre (chosen) and
// right, and "上下の配置(&V)" with "上(&T)" (chosen) and "下(&M)"; each check
// box enables its panel. The horizontal captions differ between dialogs.
struct TPlacementControls {
    QCheckBox* CheckAlign = nullptr;
    QWidget* PanelAlign = nullptr;
    QRadioButton* RadioAlignLeft = nullptr;
    QRadioButton* RadioAlignCenter = nullptr;
    QRadioButton* RadioAlignRight = nullptr;
    QCheckBox* CheckVAlign = nullptr;
    QWidget* PanelVAlign = nullptr;
    QRadioButton* RadioVAlignTop = nullptr;
    QRadioButton* RadioVAlignBottom = nullptr;
};
TPlacementControls AddPlacementRows(QGridLayout* grid, const QString& left, const QString& centre,
                                    const QString& right);

// CAPTION or LEGEND: ALIGN from the horizontal placement, then the vertical
// placement, written as VALIGN beside a horizontal ALIGN and as ALIGN alone.
// Re-editing reads ALIGN TOP or BOTTOM as the vertical placement.
class TCaptionModel : public TTagModel {
public:
    explicit TCaptionModel(const char* element);

    TAttrField& Horizontal() { return FieldOf("ALIGN"); }
    TAttrField& Vertical() { return FieldOf("VALIGN"); }

    SjisString StartTag(const TTagTextSettings& s) const override;

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override;
};

class TFormTagCaption : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagCaption(QWidget* owner = nullptr);

    TPlacementControls Placement;

protected:
    // A dialog of the same shape for another element.
    TFormTagCaption(const char* element, QWidget* owner);
};

void RegisterCaptionTagDialog();
