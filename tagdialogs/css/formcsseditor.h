#pragma once

// "スタイル シートの設定": one CSS declaration block edited property by
// property. Each property is a check box and its control; what the editor has
// no control for is listed on the page "その他" and written back as it was.

#include "platform/text/sjisstring.h"
#include "tagdialogs/css/boxtable.h"

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TDialEdit;
class TFilePickerField;
class TFontNameField;
class TFrameColor;
class TFrameCSSSize;
class TStyleSheet;

// The property names of StyleSheet.dic, read once per run.
QStringList StyleSheetDictionary();

class TFormCSSEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFormCSSEditor(QWidget* owner = nullptr);
    ~TFormCSSEditor() override;

    // Shows the declarations spread over the pages; on OK answers them
    // rebuilt, each as prefix + "name: value;" + suffix, and on any other
    // answer the text as it was given.
    SjisString Edit(const SjisString& text, const SjisString& prefix, const SjisString& suffix);
    // Whether the last Edit was closed with OK.
    bool Confirmed() const { return m_confirmed; }

    void LoadFromStyleSheet(const TStyleSheet& sheet);
    void SaveToStyleSheet(TStyleSheet& sheet) const;
    void EnabledRefresh();
    void FillFontNames();

    QTabWidget* PageControl = nullptr;
    QToolButton* ButtonRefference = nullptr;
    QToolButton* ButtonPreview = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // フォント
    QCheckBox* CheckFontName = nullptr;
    TFontNameField* FontName = nullptr;
    QComboBox* ComboFontName = nullptr;
    QCheckBox* CheckFontSize = nullptr;
    TFrameCSSSize* SizeFontSize = nullptr;
    QCheckBox* CheckFontBold = nullptr;
    QComboBox* ComboFontBold = nullptr;
    QCheckBox* CheckFontItalic = nullptr;
    QComboBox* ComboFontItalic = nullptr;
    QCheckBox* CheckFontStyle = nullptr;
    QListWidget* CheckListFontStyle = nullptr;
    QCheckBox* CheckFontTrans = nullptr;
    QComboBox* ComboFontTrans = nullptr;
    QCheckBox* CheckFontConv = nullptr;
    QComboBox* ComboFontConv = nullptr;
    // 色と背景
    QCheckBox* CheckForeColor = nullptr;
    TFrameColor* ColorForeColor = nullptr;
    QCheckBox* CheckBackColor = nullptr;
    TFrameColor* ColorBackColor = nullptr;
    QCheckBox* CheckBackGround = nullptr;
    TFilePickerField* EditBackGround = nullptr;
    QToolButton* ButtonViewer = nullptr;
    QCheckBox* CheckScroll = nullptr;
    QComboBox* ComboScroll = nullptr;
    QCheckBox* CheckAlign = nullptr;
    TFrameCSSSize* SizeAlign = nullptr;
    TFrameCSSSize* SizeVAlign = nullptr;
    QCheckBox* CheckBackRepeat = nullptr;
    QComboBox* ComboBackRepeat = nullptr;
    // 書式
    QCheckBox* CheckFormatAlign = nullptr;
    QToolButton* BtFormatAlignL = nullptr;
    QToolButton* BtFormatAlignC = nullptr;
    QToolButton* BtFormatAlignR = nullptr;
    QToolButton* BtFormatAlignJ = nullptr;
    QCheckBox* CheckFormatVAlign = nullptr;
    TFrameCSSSize* SizeFormatVAlign = nullptr;
    QCheckBox* CheckLineMargin = nullptr;
    TFrameCSSSize* SizeLineMargin = nullptr;
    QCheckBox* CheckCharMargin = nullptr;
    TFrameCSSSize* SizeCharMargin = nullptr;
    QCheckBox* CheckWordMargin = nullptr;
    TFrameCSSSize* SizeWordMargin = nullptr;
    QCheckBox* CheckIndent = nullptr;
    TFrameCSSSize* SizeIndent = nullptr;
    // 境界
    QToolButton* LayoutSetT = nullptr;
    QToolButton* LayoutSetL = nullptr;
    QToolButton* LayoutSetR = nullptr;
    QToolButton* LayoutSetD = nullptr;
    QToolButton* LayoutSetAll = nullptr;
    QTreeWidget* ListViewLayout = nullptr;
    QCheckBox* CheckLayoutBoth = nullptr;
    QCheckBox* CheckLayoutMargin = nullptr;
    TFrameCSSSize* FrameLayoutMargin = nullptr;
    QCheckBox* CheckBorderWidth = nullptr;
    TFrameCSSSize* FrameBorderWidth = nullptr;
    QCheckBox* CheckBorderStyle = nullptr;
    QComboBox* ComboBorderStyle = nullptr;
    QCheckBox* CheckBorderColor = nullptr;
    TFrameColor* ColorBorderColor = nullptr;
    QCheckBox* CheckPadding = nullptr;
    TFrameCSSSize* FramePadding = nullptr;
    // 箇条
    QCheckBox* CheckListMark = nullptr;
    QComboBox* ComboListMark = nullptr;
    QCheckBox* CheckListPos = nullptr;
    QComboBox* ComboListPos = nullptr;
    QCheckBox* CheckListImg = nullptr;
    TFilePickerField* EditListImg = nullptr;
    QToolButton* ButtonViewerListImg = nullptr;
    // 配置
    QCheckBox* CheckPos = nullptr;
    QComboBox* ComboPos = nullptr;
    QCheckBox* CheckPosLeft = nullptr;
    TFrameCSSSize* SizePosLeft = nullptr;
    QCheckBox* CheckPosTop = nullptr;
    TFrameCSSSize* SizePosTop = nullptr;
    QCheckBox* CheckPosWidth = nullptr;
    TFrameCSSSize* SizePosWidth = nullptr;
    QCheckBox* CheckPosHeight = nullptr;
    TFrameCSSSize* SizePosHeight = nullptr;
    QCheckBox* CheckVisiblity = nullptr;
    QComboBox* ComboVisiblity = nullptr;
    QCheckBox* CheckClip = nullptr;
    QComboBox* ComboClip = nullptr;
    QCheckBox* CheckClear = nullptr;
    QComboBox* ComboClear = nullptr;
    QCheckBox* CheckZOrder = nullptr;
    TDialEdit* EditZOrder = nullptr;
    // その他
    QTreeWidget* ListViewProperty = nullptr;
    QComboBox* ComboStyleElement = nullptr;
    QLineEdit* EditPropValue = nullptr;
    QPushButton* ButtonPropertyAdd = nullptr;
    QPushButton* ButtonPropertyDelete = nullptr;

    QString BackImagePath;
    QString ListImagePath;
    bool Refreshing = false;

    void ButtonPropertyAddClick();
    void ButtonPropertyDeleteClick();
    void ListViewPropertyClick();
    void CheckListFontStyleClickCheck();
    void ButtonPreviewClick();

    // 境界
    void CheckLayoutBothClick();
    void LayoutSetClick(QToolButton* sender);
    void LayoutSetAllClick();
    void ChangeLayout(int tag);
    void RefreshLayoutList();
    const TBoxTable& BoxTable() const { return m_box; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Kind { Keyword, Size, Color, Text, FontFamily, Decoration, TextAlign, Position };
    struct Property {
        const char* name;
        QCheckBox* check;
        Kind kind;
        QWidget* control;
        QString values;
    };
    // A value as it was read, and what its control gave back right then.
    struct Loaded {
        SjisString written;
        SjisString shown;
    };

    QWidget* buildFontPage();
    QWidget* buildColorPage();
    QWidget* buildFormatPage();
    QWidget* buildBoxPage();
    QWidget* buildListPage();
    QWidget* buildPositionPage();
    QWidget* buildOtherPage();
    void setUpBoxPage();
    void registerProperties();
    void loadValue(const Property& p, const SjisString& value);
    SjisString controlValue(const Property& p) const;
    void addOtherRow(const QString& name, const QString& value, const SjisString& bytes);
    std::vector<int> targetRows() const;
    QCheckBox* boxCheck(int column) const;
    QString boxControlValue(int column) const;
    void showBoxTable();

    std::vector<Property> m_properties;
    std::map<std::string, Loaded> m_loaded;
    TBoxTable m_box;
    bool m_confirmed = false;
};

// The style-sheet editor on text as the tag dialogs, the table builder and
// the rule dialog call it: text is changed only when the user confirms.
bool EditStyleSheetInEditor(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner);
