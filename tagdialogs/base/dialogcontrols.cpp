/*
 * Builds the controls of the tag dialogs and places them in rows. The New functions return a
 * control without a parent, already named and set to its first state; the caller must put it into
 * a dialog's layout, whose widget then owns it. AddGridRow does this for a label and its controls,
 * using RowOf when several share a cell.
 */
#include "tagdialogs/base/dialogcontrols.h"

#include "foundation/options.h"

#include "foundation/controls/dialedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

QCheckBox* NewCheck(const char* objectName, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setChecked(checked);
    return box;
}

QRadioButton* NewRadio(const char* objectName, const QString& caption, bool checked)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(QString::fromLatin1(objectName));
    radio->setChecked(checked);
    return radio;
}

TDialEdit* NewDial(const char* objectName, int min, int max, int value, int maxLength)
{
    auto* dial = new TDialEdit;
    dial->setObjectName(QString::fromLatin1(objectName));
    // The limits are set before the value, so that SetValue already works within the new range.
    dial->SetMinValue(min);
    dial->SetMaxValue(max);
    dial->SetIncrement(1);
    if (maxLength > 0)
        dial->setMaxLength(maxLength);
    dial->SetValue(value);
    return dial;
}

QComboBox* NewList(const char* objectName, const QStringList& items, int current)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one, so the choice is made afterwards.
    // An empty list has no index to choose, hence -1.
    combo->setCurrentIndex(items.isEmpty() ? -1 : current);
    return combo;
}

QComboBox* NewEditCombo(const char* objectName, const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setEditable(true);
    // Text typed by the user and confirmed with Enter is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding the items put the first one into the edit field; this empties it. The current index
    // does not change, so read the text rather than the index.
    combo->setEditText(QString());
    return combo;
}

QWidget* RowOf(std::vector<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without margins the row lines up with a single control placed directly in the grid.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

void AddGridRow(QGridLayout* grid, QWidget* lead, std::vector<QWidget*> controls)
{
    // The new row goes below the existing ones. An empty QGridLayout already reports one row, so
    // the first call fills row 1.
    const int row = grid->rowCount();
    // Without a lead the first column stays empty and the controls keep to the second.
    if (lead)
        grid->addWidget(lead, row, 0);
    if (!controls.empty())
        grid->addWidget(controls.size() == 1 ? controls.front() : RowOf(std::move(controls)), row, 1);
}

QStringList AccessKeyItems()
{
    QStringList items;
    for (char c = '0'; c <= '9'; ++c)
        items << QString(QChar(c));
    items << QStringLiteral("#") << QStringLiteral("*");
    for (char c = 'A'; c <= 'Z'; ++c)
        items << QString(QChar(c));
    return items;
}

QComboBox* NewAccessKeyCombo(const char* objectName)
{
    QComboBox* combo = NewEditCombo(objectName, AccessKeyItems());
    // The line edit exists only because NewEditCombo makes the box editable.
    combo->lineEdit()->setMaxLength(1);
    return combo;
}

QToolButton* NewReferenceButton()
{
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("ButtonRefference"));
    b->setText(QStringLiteral("リファレンス"));
    b->setToolTip(QStringLiteral("HTML リファレンスを参照します"));
    b->setAutoRaise(true);
    // The option is read once, when the button is made; a later change does not reach an existing
    // button.
    b->setEnabled(LumoOption.RefwebUse != 2);
    return b;
}
