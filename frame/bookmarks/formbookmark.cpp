/*
 * Builds the two small property dialogs, one for a bookmark and one for a category, together with
 * the pictures and the row drawing that bookmark lists share. The bookmark dialog only collects
 * input: its caller fills the widgets, runs it and reads the name and path back. Both dialogs keep
 * OK disabled while a required text is empty, driven by the edit signals, so text set from code
 * updates the button as typing does. The category dialog is wrapped in a function that converts
 * the accepted name to its stored form.
 */
#include "frame/bookmarks/formbookmark.h"

#include "explorer/formfolderdialog.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/messages.h"
#include "frame/bookmarks/bookmarkstore.h"
#include "frame/commands/imagelist.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "&OK" (the default) and "キャンセル" of the two small dialogs.
QDialogButtonBox* addOkCancel(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel)
{
    // The dialog is the parent and owns the box and both buttons; the references handed back are
    // for enabling and disabling only.
    auto* buttons = new QDialogButtonBox(&dialog);
    ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

QIcon BookmarkDialogImage(int index)
{
    // The dialogs show the same pictures as the menus and the tree.
    int image = -1;
    if (index == 0)
        image = 18;
    else if (index == 9)
        image = 17;
    // Translates the organiser's number into the main list's by way of the kind: 12 matches Folder
    // and gives 244, 11 matches File and gives 19. An index that matches nothing leaves image at
    // -1.
    for (const TBookmarkKind kind : {TBookmarkKind::Folder, TBookmarkKind::Template, TBookmarkKind::Component, TBookmarkKind::File})
        if (BookmarkOrganiserImage(kind) == index)
            image = BookmarkMainImage(kind);
    return commands::ImageListIcon(commands::ImageIndex { image });
}

void TCategoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With text and icon emptied, the style draws only the row's background and selection;
    // otherwise the caption would appear twice, once at the style's own position.
    plain.text.clear();
    plain.icon = QIcon();
    // The background and the selection as the style draws them.
    QStyle* style = plain.widget ? plain.widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    const bool root = index.row() == 0;
    const QRect r = option.rect;
    // With the row's left edge at 0, the root's image starts at 2 and its text at 22; the other
    // categories start at 18 and 38.
    const int imageLeft = r.left() + 2 + (root ? 0 : 16);
    const QRect imageRect(imageLeft, r.top() + (r.height() - 16) / 2, 16, 16);
    BookmarkDialogImage(root ? 9 : 0).paint(painter, imageRect);
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(imageLeft + 20, r.top(), r.right() - imageLeft - 20, r.height());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize TCategoryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Twenty pixels leave a margin of two above and below the 16 pixel image.
    s.setHeight(std::max(s.height(), 20));
    // The text of an indented row starts 2 + 16 + 20 = 38 pixels in, so 40 more than the plain
    // width keeps the caption from being cut.
    s.setWidth(s.width() + 40);
    return s;
}

QString BookmarkFileFilter()
{
    // The caption keeps its text; the patterns are one ";" list, so that each
    // of the four reaches the dialog on its own.
    return QStringLiteral(
        "HTML ファイル (*.htm*; *.shtm*, *.php*, *.asp)|*.htm*; *.shtm*; *.php*; *.asp|"
        "HTML テンプレート (*.lmt)|*.lmt|"
        "HTML コンポーネント (*.lmc)|*.lmc|"
        "すべてのファイル (*.*)|*.*");
}

TFormBookmark::TFormBookmark(const TBookmarkTable& table, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormBookmark"));
    setWindowTitle(QStringLiteral("ブックマークのプロパティ"));
    auto* grid = new QGridLayout;
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    ComboBoxPath = new QComboBox(this);
    ComboBoxPath->setObjectName(QStringLiteral("ComboBoxPath"));
    ComboBoxPath->setEditable(true);
    // Return in the edit field must not add the typed path to the drop-down list.
    ComboBoxPath->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPath->setMinimumWidth(320);
    ComboBoxCategory = new QComboBox(this);
    ComboBoxCategory->setObjectName(QStringLiteral("ComboBoxCategory"));
    ComboBoxCategory->setItemDelegate(new TCategoryItemDelegate(ComboBoxCategory));
    // Rows are added in table order from the root on, so the combo box's current index is the
    // category index and callers can set it directly.
    for (int n = 0; n <= table.LastBookmarkCategory; ++n)
        ComboBoxCategory->addItem(BookmarkDialogImage(n == 0 ? 9 : 0), table[n].CategoryName);

    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("登録名(&N)", EditName), 0, 0);
    grid->addWidget(EditName, 0, 1);
    grid->addWidget(label("パス(&P)", ComboBoxPath), 1, 0);
    grid->addWidget(ComboBoxPath, 1, 1);
    ButtonFile = new QPushButton(QStringLiteral("ファイルを参照"), this);
    ButtonFile->setObjectName(QStringLiteral("ButtonFile"));
    ButtonFolder = new QPushButton(QStringLiteral("フォルダを参照"), this);
    ButtonFolder->setObjectName(QStringLiteral("ButtonFolder"));
    ButtonFile->setAutoDefault(false);
    ButtonFolder->setAutoDefault(false);
    auto* browse = new QHBoxLayout;
    browse->addStretch();
    browse->addWidget(ButtonFile);
    browse->addWidget(ButtonFolder);
    grid->addLayout(browse, 2, 1);
    grid->addWidget(label("カテゴリ(&C)", ComboBoxCategory), 3, 0);
    grid->addWidget(ComboBoxCategory, 3, 1);

    QDialogButtonBox* buttons = addOkCancel(*this, ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(EditName, &QLineEdit::textChanged, this, &TFormBookmark::updateOK);
    connect(ComboBoxPath, &QComboBox::editTextChanged, this, &TFormBookmark::updateOK);
    connect(ButtonFile, &QPushButton::clicked, this, &TFormBookmark::ButtonFileClick);
    connect(ButtonFolder, &QPushButton::clicked, this, &TFormBookmark::ButtonFolderClick);
    // Sets the first state of OK, since no signal has fired yet. It needs ButtonOK, so it has to
    // come after addOkCancel.
    updateOK();
}

QString TFormBookmark::Path() const
{
    return ComboBoxPath->currentText();
}

void TFormBookmark::SetPath(const QString& path)
{
    // Changes the edit text without touching the list entries; the change signal then runs
    // updateOK.
    ComboBoxPath->setEditText(path);
}

void TFormBookmark::updateOK()
{
    ButtonOK->setEnabled(!EditName->text().isEmpty() && !Path().isEmpty());
}

void TFormBookmark::ButtonFileClick()
{
    TCoolOpenDialog dialog(this);
    const QString path = Path();
    const QFileInfo info(path);
    // A folder path opens the dialog in that folder with no file name. A path such as "/a/b.htm"
    // is split into the directory "/a" and the name "b.htm".
    dialog.InitialDir = path.endsWith(QLatin1Char('/')) ? path : info.absolutePath();
    dialog.FileName = path.endsWith(QLatin1Char('/')) ? QString() : info.fileName();
    dialog.Filter = BookmarkFileFilter();
    if (dialog.Execute())
        SetPath(dialog.FileName);
}

void TFormBookmark::ButtonFolderClick()
{
    const QString path = Path();
    QString folder = path.endsWith(QLatin1Char('/')) ? WithoutTrailingSeparator(path) : QFileInfo(path).absolutePath();
    // With no path entered there is no folder to start from, so none is handed to the folder
    // dialog.
    if (path.isEmpty())
        folder.clear();
    // The empty test matters because WithTrailingSeparator would turn an empty string into "/".
    // The slash it adds is what makes BookmarkKindOf see a folder.
    if (SelectFolderDialog(this, folder) && !folder.isEmpty())
        SetPath(WithTrailingSeparator(folder));
}

TFormCategory::TFormCategory(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCategory"));
    setWindowTitle(QStringLiteral("カテゴリのプロパティ"));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMinimumWidth(240);
    auto* label = new QLabel(QStringLiteral("カテゴリ名(&N)"), this);
    label->setBuddy(EditName);
    QDialogButtonBox* buttons = addOkCancel(*this, ButtonOK, ButtonCancel);
    connect(EditName, &QLineEdit::textChanged, this, [this](const QString& text) { ButtonOK->setEnabled(!text.isEmpty()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(EditName);
    layout->addWidget(buttons);
    // The field starts empty, and textChanged fires only on a change, so the button is switched
    // off by hand here.
    ButtonOK->setEnabled(false);
}

bool ExecuteCategoryDialog(QWidget* owner, const QString& caption, QString& name)
{
    TFormCategory dialog(owner);
    dialog.setWindowTitle(caption);
    // A non-empty name enables OK through textChanged; an empty one leaves it disabled until
    // something is typed.
    dialog.EditName->setText(name);
    dialog.EditName->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's string is written only after OK, so a cancelled dialog leaves it unchanged.
    name = CategoryStoredName(dialog.EditName->text());
    return true;
}

bool ConfirmBookmarkRoom(const TBookmarkTable& table, int category, QWidget* owner)
{
    if (table.HasRoom(category))
        return true;
    MessageDlg(QStringLiteral("ひとつのカテゴリに登録できるアイテムは") + QString::number(kMaxBookmarkItems)
                   + QStringLiteral("個までです。"),
               mtWarning, mbOK, owner);
    return false;
}
