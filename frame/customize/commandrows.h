#pragma once

// The rows the customisation dialogs list: a command of the catalogue as its
// catalogue row ("caption",image,id), drawn with the command's picture before
// its caption; the toolbar dialog adds the separator row and the end row, the
// key dialog a column with each command's key.

#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QListWidget;
class TZMinMax;

namespace customize {

// One row split into its three items.
struct CommandRow {
    QString caption;
    int image = -1;
    int id = -1;
};
CommandRow ParseCommandRow(const QString& row);
QString CommandRowText(const QString& caption, int image, int id);

// The separator row ("----- (セパレータ) -----") and the end row of an item
// list (an empty caption; never stored).
QString SeparatorRow();
QString EndRow();

// The catalogue row of an id of an item list: the separator row for an id
// below 1. An id the catalogue does not list keeps its id on a row of its own,
// so that storing the list does not turn it into another command.
QString BarItemRow(int id);

// Fills a list box with rows (the row text in the item's data, its caption as
// the item's text).
void SetRows(QListWidget* list, const QStringList& rows);
QString RowText(const QListWidget* list, int row);
void InsertRow(QListWidget* list, int at, const QString& row);

// Paints a row as the dialogs show it: the caption at 24 pixels from the
// left, the picture of the main image list at 2; with a key column, a rule at
// x = 172 and the key text at 180.
class CommandRowDelegate : public QStyledItemDelegate {
public:
    using KeyText = std::function<QString(int id)>;
    explicit CommandRowDelegate(QObject* parent, KeyText keyText = {});

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    KeyText m_keyText;
};

// Rows of the dialogs' list boxes are 18 pixels high.
constexpr int kRowHeight = 18;

// The frame both dialogs share: a border with the system menu only, the
// client size given, and a size keeper that lets only the height grow (up to
// the screen's).
TZMinMax* SetUpCustomizeDialog(QDialog& dialog, const char* name, const QString& title, int width, int height);
// A chooser (a drop-down list of 30 rows shown) with the label that focuses it.
QComboBox* AddChooser(QWidget* parent, QLabel*& label, const char* labelName, const QString& caption,
                      const char* name);
// A list box of rows, drawn by CommandRowDelegate.
QListWidget* AddRowList(QWidget* parent, const char* name, CommandRowDelegate::KeyText keyText = {});

} // namespace customize
