// The pages of the input dialog, one per kind, each bound to its own fields.

#include "tagdialogs/forms/inputdialog.h"

#include "foundation/controls/dialedit.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/forms/inputmodel.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Copies the name the model forms for an attribute of one kind into a string that owns its
// characters. The binders get it through c_str(), and the temporary lives only to the end of the
// calling statement, so a binder that needs the name later has to keep its own copy.
std::string key(int kind, const char* name)
{
    return std::string(TInputModel::Key(kind, name).view());
}

// The object name is read as Latin-1, so it has to stay plain ASCII like the member it is stored
// in. The field is made without a parent and must be placed in a row afterwards.
QLineEdit* newEdit(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMinimumWidth(200);
    return edit;
}

// The buddy is what makes the "&" letter of a caption work: with "(&T)" in the caption, Alt+T
// moves the focus to the field. The field must therefore be created before its label.
QLabel* labelFor(const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

// The grid of a page's first tab (in a group box with a caption, when given).
QGridLayout* pageGrid(QTabWidget* tabs, int index, const QString& group = QString())
{
    // The tab must already exist, since widget() gives null for an index that is out of range. A
    // page with a second tab adds it before asking for index 1.
    QWidget* page = tabs->widget(index);
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    // Spare width goes to column 1, so the captions in column 0 stay as narrow as their text when
    // the dialog is widened.
    grid->setColumnStretch(1, 1);
    if (group.isEmpty()) {
        outer->addLayout(grid);
    } else {
        auto* box = new QGroupBox(group);
        box->setLayout(grid);
        outer->addWidget(box);
    }
    // The stretch below the grid takes the spare height and keeps the rows together at the top of
    // the tab.
    outer->addStretch();
    return grid;
}

// Item 0 is pixels and item 1 is percent. The order has to match the unit lists { "", "%" } handed
// to BindNumberUnit, where the item's position selects the suffix.
QComboBox* unitCombo(const char* objectName)
{
    return NewList(objectName, { QStringLiteral("ピクセル"), QStringLiteral("パーセント") }, 0);
}

// The TYPE a kind always writes.
void bindType(TFormModelTagDialog& d, int kind, const char* type)
{
    // Only the "shown" side of the binding is filled in: there is no control to read or set, so
    // the value is the same whatever the user does. The lambda keeps the bare pointer and not a
    // copy of the text, so callers must pass a string that outlives the dialog, as the literals
    // here do.
    TFormModelTagDialog::TBinding b;
    b.name = TInputModel::Key(kind, "TYPE");
    b.shown = [type] { return QString::fromLatin1(type); };
    d.Bind(std::move(b), TAttrField::Keyword);
}

} // namespace

// Each page follows the same order: the controls are created, put into the grid, and then bound to
// the field names of their own kind. Binding comes last because the binders take the control
// pointers, which have to be set by then. Both kinds have a TYPE and a VALUE, and the kind passed
// to key() is what keeps the two sets of fields apart.
void TFormTagInput::buildButtonPages()
{
    // Kind 0: INPUT BUTTON, SUBMIT or RESET.
    QGridLayout* grid = pageGrid(addPage(KindButton, QStringLiteral("送信ボタン")), 0,
        QStringLiteral("ボタンの設定 <INPUT>"));
    RadioButtonButton = NewRadio("RadioButtonButton", QStringLiteral("汎用(&H)"), true);
    RadioButtonSubmit = NewRadio("RadioButtonSubmit", QStringLiteral("送信(&S)"));
    RadioButtonReset = NewRadio("RadioButtonReset", QStringLiteral("リセット(&R)"));
    AddGridRow(grid, new QLabel(QStringLiteral("種類")), { RadioButtonButton, RadioButtonSubmit, RadioButtonReset });
    EditButtonValue = newEdit("EditButtonValue");
    AddGridRow(grid, labelFor(QStringLiteral("ボタンのテキスト(&T)"), EditButtonValue), { EditButtonValue });
    // Null in place of a check box means that nothing on the page switches the attribute off. The
    // same holds for VALUE below, whereas the BUTTON page passes a check box for both, so either
    // can be left out there.
    BindKeywordRadios(key(KindButton, "TYPE").c_str(), nullptr,
        { { RadioButtonButton, "BUTTON" }, { RadioButtonSubmit, "SUBMIT" }, { RadioButtonReset, "RESET" } });
    BindText(key(KindButton, "VALUE").c_str(), nullptr, EditButtonValue);

    // Kind 1: BUTTON, its text between the tags.
    grid = pageGrid(addPage(KindExButton, QStringLiteral("装飾ボタン")), 0, QStringLiteral("ボタンの設定 <BUTTON>"));
    CheckExButtonType = NewCheck("CheckExButtonType", QStringLiteral("種類(&K)"), true);
    RadioExButtonButton = NewRadio("RadioExButtonButton", QStringLiteral("汎用(&H)"), true);
    RadioExButtonSubmit = NewRadio("RadioExButtonSubmit", QStringLiteral("送信(&S)"));
    RadioExButtonReset = NewRadio("RadioExButtonReset", QStringLiteral("リセット(&R)"));
    AddGridRow(grid, CheckExButtonType, { RadioExButtonButton, RadioExButtonSubmit, RadioExButtonReset });
    CheckExButtonValue = NewCheck("CheckExButtonValue", QStringLiteral("送信内容(&V)"), true);
    EditExButtonValue = newEdit("EditExButtonValue");
    AddGridRow(grid, CheckExButtonValue, { EditExButtonValue });
    // This field gets no binding below because its text is the content of the element and not an
    // attribute. Code that writes the content has to read the control itself.
    EditExButtonText = newEdit("EditExButtonText");
    AddGridRow(grid, labelFor(QStringLiteral("ボタンのテキスト(&T)"), EditExButtonText), { EditExButtonText });
    BindKeywordRadios(key(KindExButton, "TYPE").c_str(), CheckExButtonType,
        { { RadioExButtonButton, "BUTTON" }, { RadioExButtonSubmit, "SUBMIT" }, { RadioExButtonReset, "RESET" } });
    BindText(key(KindExButton, "VALUE").c_str(), CheckExButtonValue, EditExButtonValue);
}

// Builds two tabs, the picture with its size and the details of its placement, which all bind to
// fields of the same kind. Picking a file runs LoadImage, which fills the information labels and,
// for the main picture, the size and the alternative texts too.
void TFormTagInput::buildImagePages()
{
    QTabWidget* tabs = addPage(KindImage, QStringLiteral("イメージボタン"));
    // The second tab has to be added before pageGrid asks for index 1 further down.
    tabs->addTab(new QWidget, QStringLiteral("詳細設定"));
    bindType(*this, KindImage, "IMAGE");
    QGridLayout* grid = pageGrid(tabs, 0);
    EditImageSrc = new TFilePickerField(2);
    EditImageSrc->setObjectName(QStringLiteral("EditImageSrc"));
    AddGridRow(grid, labelFor(QStringLiteral("画像(&S)"), EditImageSrc), { EditImageSrc });
    // The text stands until a picture is picked; LoadImage then replaces it with the picture's
    // details or a note that the format is unknown.
    LabelSrcInfo = new QLabel(QStringLiteral("情報 : (なし)"));
    LabelSrcInfo->setObjectName(QStringLiteral("LabelSrcInfo"));
    ButtonSrcViewer = new QPushButton(QStringLiteral("ビューア(&V)"));
    ButtonSrcViewer->setObjectName(QStringLiteral("ButtonSrcViewer"));
    AddGridRow(grid, nullptr, { LabelSrcInfo, ButtonSrcViewer });
    CheckLowSrc = NewCheck("CheckLowSrc", QStringLiteral("先読み画像(&L)"));
    EditLowSrc = new TFilePickerField(2);
    EditLowSrc->setObjectName(QStringLiteral("EditLowSrc"));
    AddGridRow(grid, CheckLowSrc, { EditLowSrc });
    LabelLowSrcInfo = new QLabel(QStringLiteral("情報 : (なし)"));
    LabelLowSrcInfo->setObjectName(QStringLiteral("LabelLowSrcInfo"));
    ButtonLowSrcViewer = new QPushButton(QStringLiteral("ビューア(&X)"));
    ButtonLowSrcViewer->setObjectName(QStringLiteral("ButtonLowSrcViewer"));
    AddGridRow(grid, nullptr, { LabelLowSrcInfo, ButtonLowSrcViewer });
    CheckAlt = NewCheck("CheckAlt", QStringLiteral("代替テキスト(&A)"));
    ComboAlt = NewEditCombo("ComboAlt");
    ComboAlt->setMinimumContentsLength(24);
    AddGridRow(grid, CheckAlt, { ComboAlt });
    CheckWidth = NewCheck("CheckWidth", QStringLiteral("横幅(&W)"));
    EditWidth = NewDial("EditWidth", 1, 99999, 100);
    ComboWidth = unitCombo("ComboWidth");
    AddGridRow(grid, CheckWidth, { EditWidth, ComboWidth });
    CheckHeight = NewCheck("CheckHeight", QStringLiteral("縦幅(&E)"));
    EditHeight = NewDial("EditHeight", 1, 99999, 100);
    ComboHeight = unitCombo("ComboHeight");
    AddGridRow(grid, CheckHeight, { EditHeight, ComboHeight });
    // SRC has no check box of its own, while LOWSRC depends on CheckLowSrc.
    BindFilePicker(key(KindImage, "SRC").c_str(), nullptr, EditImageSrc);
    BindFilePicker(key(KindImage, "LOWSRC").c_str(), CheckLowSrc, EditLowSrc);
    BindCombo(key(KindImage, "ALT").c_str(), CheckAlt, ComboAlt);
    // The unit list runs parallel to the items of unitCombo: pixels add no suffix and percent adds
    // "%", so 50 with item 1 stands for "50%".
    BindNumberUnit(key(KindImage, "WIDTH").c_str(), CheckWidth, EditWidth, ComboWidth, { "", "%" });
    BindNumberUnit(key(KindImage, "HEIGHT").c_str(), CheckHeight, EditHeight, ComboHeight, { "", "%" });

    grid = pageGrid(tabs, 1);
    CheckBorder = NewCheck("CheckBorder", QStringLiteral("枠の太さ(&B)"));
    EditBorder = NewDial("EditBorder", 0, 9999, 3);
    AddGridRow(grid, CheckBorder, { EditBorder, new QLabel(QStringLiteral("ピクセル")) });
    CheckHSpace = NewCheck("CheckHSpace", QStringLiteral("左右の余白(&P)"));
    EditHSpace = NewDial("EditHSpace", 0, 9999, 3);
    AddGridRow(grid, CheckHSpace, { EditHSpace, new QLabel(QStringLiteral("ピクセル")) });
    CheckVSpace = NewCheck("CheckVSpace", QStringLiteral("上下の余白(&C)"));
    EditVSpace = NewDial("EditVSpace", 1, 9999, 3);
    AddGridRow(grid, CheckVSpace, { EditVSpace, new QLabel(QStringLiteral("ピクセル")) });
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置(&L)"));
    // The items must stay in the order of the keywords list below, because the selected index is
    // used directly as an index into it. The list starts at item 2, BOTTOM.
    ComboAlign = NewList("ComboAlign",
        { QStringLiteral("上端に合わせる - [TOP]"), QStringLiteral("中央に合わせる - [MIDDLE]"),
            QStringLiteral("下端に合わせる - [BOTTOM]"), QStringLiteral("左端に寄せる - [LEFT]"),
            QStringLiteral("右端に寄せる - [RIGHT]") },
        2);
    AddGridRow(grid, CheckAlign, { ComboAlign });
    BindDial(key(KindImage, "BORDER").c_str(), CheckBorder, EditBorder);
    BindDial(key(KindImage, "HSPACE").c_str(), CheckHSpace, EditHSpace);
    BindDial(key(KindImage, "VSPACE").c_str(), CheckVSpace, EditVSpace);
    // The older spellings of the placements choose the item they stand for.
    static const std::vector<const char*> keywords { "TOP", "MIDDLE", "BOTTOM", "LEFT", "RIGHT" };
    // Each alias is paired with the index of its item in keywords, so reading "ABSMIDDLE" selects
    // item 1 and the tag is then written with MIDDLE. Both tables are static because the lambdas
    // below use them long after this function has returned; they capture only "this".
    static const std::vector<std::pair<const char*, int>> aliases { { "TEXTTOP", 0 }, { "ABSMIDDLE", 1 },
        { "CENTER", 1 }, { "ABSBOTTOM", 2 }, { "BASELINE", 2 } };
    // BindField is not told what sort of value the attribute holds, so the field is first added by
    // hand as a keyword.
    Model().AddField(TInputModel::Key(KindImage, "ALIGN"), TAttrField::Keyword);
    BindField(key(KindImage, "ALIGN").c_str(), CheckAlign, { ComboAlign },
        [this] {
            // currentIndex() is -1 when nothing is selected. That case is written as item 2,
            // BOTTOM, the same item the list starts with, and the index never goes negative.
            const int i = ComboAlign->currentIndex();
            return SjisString(keywords[std::size_t(i < 0 ? 2 : i)]);
        },
        [this](const SjisString& v) {
            // The main spellings are tried first and an alias counts only while no item has been
            // found. For "TEXTTOP" the first search fails, the first alias matches and i becomes
            // 0, the TOP item; the remaining aliases are then passed over.
            int i = MatchKeyword(v, keywords);
            for (const auto& [alias, item] : aliases)
                if (i < 0 && MatchKeyword(v, { alias }) == 0)
                    i = item;
            // A value that matches neither table leaves the selection as it was.
            if (i >= 0)
                ComboAlign->setCurrentIndex(i);
        });
    // The flag tells LoadImage which picture was picked: true for the main one, false for the one
    // loaded ahead of it.
    connect(EditImageSrc, &TFilePickerField::Picked, this, [this](const QString& f) { LoadImage(f, true); });
    connect(EditLowSrc, &TFilePickerField::Picked, this, [this](const QString& f) { LoadImage(f, false); });
    // SrcFile is read when the button is clicked and not when the connection is made, so the
    // viewer gets the file that LoadImage stored last.
    connect(ButtonSrcViewer, &QPushButton::clicked, this, [this] { ShowPicture(SrcFile, this); });
    connect(ButtonLowSrcViewer, &QPushButton::clicked, this, [this] { ShowPicture(LowSrcFile, this); });
}

// Builds the pages of kinds 3 to 5. The attributes are bound here, but the initial text of the
// text area is content between the tags and has no binding.
void TFormTagInput::buildTextPages()
{
    // Kind 3: INPUT TEXT or PASSWORD.
    QGridLayout* grid = pageGrid(addPage(KindText, QStringLiteral("テキストボックス")), 0);
    RadioTextNormal = NewRadio("RadioTextNormal", QStringLiteral("通常(&N)"), true);
    RadioTextPassword = NewRadio("RadioTextPassword", QStringLiteral("パスワード入力(&P)"));
    AddGridRow(grid, new QLabel(QStringLiteral("種類")), { RadioTextNormal, RadioTextPassword });
    CheckTextValue = NewCheck("CheckTextValue", QStringLiteral("初期テキスト(&V)"), true);
    EditTextValue = newEdit("EditTextValue");
    AddGridRow(grid, CheckTextValue, { EditTextValue });
    CheckTextSize = NewCheck("CheckTextSize", QStringLiteral("部品の大きさ(&S)"));
    EditTextSize = NewDial("EditTextSize", 1, 9999, 50);
    AddGridRow(grid, CheckTextSize, { EditTextSize });
    CheckTextMaxLength = NewCheck("CheckTextMaxLength", QStringLiteral("最大文字数(&M)"));
    EditTextMaxLength = NewDial("EditTextMaxLength", 1, 9999, 50);
    AddGridRow(grid, CheckTextMaxLength, { EditTextMaxLength });
    CheckTextReadOnly = NewCheck("CheckTextReadOnly", QStringLiteral("読み取り専用(&R)"));
    AddGridRow(grid, CheckTextReadOnly, {});
    // The page serves two input types, so the radios supply the TYPE value and no check box can
    // switch it off.
    BindKeywordRadios(key(KindText, "TYPE").c_str(), nullptr,
        { { RadioTextNormal, "TEXT" }, { RadioTextPassword, "PASSWORD" } });
    BindText(key(KindText, "VALUE").c_str(), CheckTextValue, EditTextValue);
    BindDial(key(KindText, "SIZE").c_str(), CheckTextSize, EditTextSize);
    BindDial(key(KindText, "MAXLENGTH").c_str(), CheckTextMaxLength, EditTextMaxLength);
    BindFlag(key(KindText, "READONLY").c_str(), CheckTextReadOnly);

    // Kind 4: TEXTAREA with its initial text.
    grid = pageGrid(addPage(KindTextArea, QStringLiteral("テキストエリア")), 0);
    CheckWrap = NewCheck("CheckWrap", QStringLiteral("改行方法(&W)"), true);
    RadioWrapOff = NewRadio("RadioWrapOff", QStringLiteral("なし(&N)"), true);
    RadioWrapHard = NewRadio("RadioWrapHard", QStringLiteral("ハード(&H)"));
    RadioWrapSoft = NewRadio("RadioWrapSoft", QStringLiteral("ソフト(&S)"));
    // The three radios are put into one named panel, so the row can be reached as a whole through
    // PanelWrap.
    PanelWrap = RowOf({ RadioWrapOff, RadioWrapHard, RadioWrapSoft });
    PanelWrap->setObjectName(QStringLiteral("PanelWrap"));
    AddGridRow(grid, CheckWrap, { PanelWrap });
    CheckCols = NewCheck("CheckCols", QStringLiteral("部品の幅(&W)"));
    EditCols = NewDial("EditCols", 1, 9999, 50);
    AddGridRow(grid, CheckCols, { EditCols });
    CheckRows = NewCheck("CheckRows", QStringLiteral("表示行数(&W)"), true);
    EditRows = NewDial("EditRows", 1, 999, 3);
    AddGridRow(grid, CheckRows, { EditRows });
    CheckAreaReadOnly = NewCheck("CheckAreaReadOnly", QStringLiteral("読み取り専用(&R)"));
    AddGridRow(grid, CheckAreaReadOnly, {});
    MemoText = new QPlainTextEdit;
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setMinimumHeight(60);
    // MemoText can hold several lines and belongs between the tags, so no attribute is bound to
    // it.
    AddGridRow(grid, labelFor(QStringLiteral("初期テキスト(&T)"), MemoText), { MemoText });
    BindKeywordRadios(key(KindTextArea, "WRAP").c_str(), CheckWrap,
        { { RadioWrapOff, "OFF" }, { RadioWrapHard, "HARD" }, { RadioWrapSoft, "SOFT" } });
    BindDial(key(KindTextArea, "COLS").c_str(), CheckCols, EditCols);
    BindDial(key(KindTextArea, "ROWS").c_str(), CheckRows, EditRows);
    BindFlag(key(KindTextArea, "READONLY").c_str(), CheckAreaReadOnly);
    // Choosing another radio sends toggled twice, once from the button going off and once from the
    // one going on. EnableRefresh therefore runs twice for one change.
    for (QRadioButton* r : { RadioWrapOff, RadioWrapHard, RadioWrapSoft })
        connect(r, &QRadioButton::toggled, this, [this] { EnableRefresh(); });

    // Kind 5: INPUT FILE.
    grid = pageGrid(addPage(KindFile, QStringLiteral("ファイル送信 フィールド")), 0);
    // The page offers no choice of type, so TYPE is bound to a fixed value, as for the image and
    // hidden pages.
    bindType(*this, KindFile, "FILE");
    CheckFileSize = NewCheck("CheckFileSize", QStringLiteral("部品の大きさ(&S)"));
    EditFileSize = NewDial("EditFileSize", 1, 999, 50);
    AddGridRow(grid, CheckFileSize, { EditFileSize });
    BindDial(key(KindFile, "SIZE").c_str(), CheckFileSize, EditFileSize);
}

// Builds the pages of kinds 6 to 8. The select page has a second tab whose controls come from
// buildOptionList; its items are kept in an editor there and not in bound fields.
void TFormTagInput::buildChoicePages()
{
    // Kind 6: INPUT CHECKBOX or RADIO; CHECKED comes first.
    QGridLayout* grid = pageGrid(addPage(KindCheck, QStringLiteral("チェックボックス")), 0);
    CheckChecked = NewCheck("CheckChecked", QStringLiteral("はじめからチェック済み(&K)"));
    // Bound ahead of TYPE and VALUE although its row is added last: the order of the bindings and
    // the order on the screen are set separately, so moving one leaves the other alone.
    BindFlag(key(KindCheck, "CHECKED").c_str(), CheckChecked);
    RadioCheckBox = NewRadio("RadioCheckBox", QStringLiteral("チェックボックス(&C)"), true);
    RadioCheckRadio = NewRadio("RadioCheckRadio", QStringLiteral("ラジオボタン(&R)"));
    AddGridRow(grid, new QLabel(QStringLiteral("種類")), { RadioCheckBox, RadioCheckRadio });
    CheckCheckValue = NewCheck("CheckCheckValue", QStringLiteral("送信内容(&V)"), true);
    EditCheckValue = newEdit("EditCheckValue");
    AddGridRow(grid, CheckCheckValue, { EditCheckValue });
    AddGridRow(grid, CheckChecked, {});
    BindKeywordRadios(key(KindCheck, "TYPE").c_str(), nullptr,
        { { RadioCheckBox, "CHECKBOX" }, { RadioCheckRadio, "RADIO" } });
    BindText(key(KindCheck, "VALUE").c_str(), CheckCheckValue, EditCheckValue);

    // Kind 7: SELECT with its option list.
    QTabWidget* tabs = addPage(KindSelect, QStringLiteral("項目選択ボックス"));
    // The empty second tab must be in place before widget(1) is handed to buildOptionList.
    tabs->addTab(new QWidget, QStringLiteral("項目設定"));
    grid = pageGrid(tabs, 0);
    CheckSelectSize = NewCheck("CheckSelectSize", QStringLiteral("表示項目数(&S)"));
    EditSelectSize = NewDial("EditSelectSize", 2, 999, 5);
    AddGridRow(grid, CheckSelectSize, { EditSelectSize });
    CheckMultiple = NewCheck("CheckMultiple", QStringLiteral("複数選択可(&M)"));
    AddGridRow(grid, CheckMultiple, {});
    BindDial(key(KindSelect, "SIZE").c_str(), CheckSelectSize, EditSelectSize);
    BindFlag(key(KindSelect, "MULTIPLE").c_str(), CheckMultiple);
    // Must come before the connection below, since this call creates EditSelectAddText, which the
    // lambda uses when the tab changes.
    buildOptionList(tabs->widget(1));
    // Opening the item tab puts the cursor in the text field, ready for the first item. Going back
    // to tab 0 leaves the focus alone.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            EditSelectAddText->setFocus();
    });

    // Kind 8: INPUT HIDDEN.
    grid = pageGrid(addPage(KindHidden, QStringLiteral("隠しフィールド")), 0);
    bindType(*this, KindHidden, "HIDDEN");
    EditHiddenValue = newEdit("EditHiddenValue");
    AddGridRow(grid, labelFor(QStringLiteral("送信内容(&V)"), EditHiddenValue), { EditHiddenValue });
    // VALUE has no check box here, so the page cannot switch it off.
    BindText(key(KindHidden, "VALUE").c_str(), nullptr, EditHiddenValue);
}
