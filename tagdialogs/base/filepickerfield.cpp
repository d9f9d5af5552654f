/*
 * Builds a one-row pair of editable combo box and picker button whose text can be typed, set by
 * code or picked, while the chosen file's full path goes out through Picked.
 */
#include "tagdialogs/base/filepickerfield.h"

#include "foundation/controls/filedialogs/getfilepath.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFilePickerField::TFilePickerField(int kind, QWidget* parent)
    : QWidget(parent)
    , Kind(kind)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Edit = new QComboBox;
    Edit->setEditable(true);
    // Keeps typed text out of the drop-down list when Enter is pressed.
    Edit->setInsertPolicy(QComboBox::NoInsert);
    Edit->setMinimumContentsLength(24);
    Button = new QToolButton;
    Button->setText(QStringLiteral("..."));
    Button->setToolTip(QStringLiteral("ファイルの選択"));
    row->addWidget(Edit, 1);
    row->addWidget(Button);
    setFocusProxy(Edit);
    connect(Button, &QToolButton::clicked, this, &TFilePickerField::ButtonClick);
}

QString TFilePickerField::Text() const
{
    return Edit->currentText();
}

void TFilePickerField::SetText(const QString& text)
{
    Edit->setEditText(text);
}

void TFilePickerField::ButtonClick()
{
    TGetFilePath request;
    InitGetFilePath(request);
    request.Kind = Kind;
    // 0 keeps the index InitGetFilePath set; 2, say, opens the picker on its second filter.
    if (FilterIndex > 0)
        request.FilterIndex = FilterIndex;
    ExecuteGetFilePath(request);
    // Without a confirmed choice the old text stays and nothing is emitted.
    if (!request.Executed)
        return;
    SetText(request.LinkPath);
    emit Picked(request.FileName);
}
