/*
 * Builds heading tags H1 to H6 with optional alignment. The dial is the hub: the slider and
 * SetLevel both write to it, and its change handler moves the slider and renames the element.
 */
#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/alignradios.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

TFormTagH::TFormTagH(QWidget* owner)
    : TFormModelTagDialog("H1", true, owner)
{
    setWindowTitle(QStringLiteral("見出しの設定"));
    ReferenceCode = 13;
    QGridLayout* grid = AddGrid();
    LabelLevel = new QLabel(QStringLiteral("見出しレベル(&L)"));
    TrackLevel = new QSlider(Qt::Horizontal);
    TrackLevel->setObjectName(QStringLiteral("TrackLevel"));
    TrackLevel->setRange(1, 6);
    TrackLevel->setTickPosition(QSlider::TicksBelow);
    // Starts at 1 to match the H1 given to the base; the handler that renames the element runs
    // only on a change.
    EditLevel = NewDial("EditLevel", 1, 6, 1, 1);
    LabelLevel->setBuddy(EditLevel);
    AddGridRow(grid, LabelLevel, { EditLevel, TrackLevel });
    AddAlignRadios(*this, grid, CheckAlign, RadioAlignL, RadioAlignC, RadioAlignR);
    LockOnReEdit({ LabelLevel, TrackLevel, EditLevel });

    // Every level change names the element anew.
    connect(TrackLevel, &QSlider::valueChanged, this, [this](int level) {
        if (EditLevel->IntValue() != level)
            EditLevel->SetValue(level);
    });
    connect(EditLevel, &TDialEdit::OnChange, this, [this] {
        const int level = EditLevel->IntValue();
        TrackLevel->setValue(level);
        // Level 3 gives "H3". The model and the common parameters must both get the new name.
        Model().Element = SjisString("H" + std::to_string(level));
        CommonParam.TagName = Model().Element;
    });
}

void TFormTagH::SetLevel(int level)
{
    EditLevel->SetValue(level);
}

void TFormTagH::PrepareReEdit(const ReEditTarget& target)
{
    // Going through the dial lets the slider and the element name follow the tag's level.
    SetLevel(target.level);
}
