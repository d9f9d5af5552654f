/*
 * Builds and runs the editor options dialog from tables: a row of kBindings ties named controls to
 * a member of TEditorOption, and the constructor, FormShow and ButtonOkClick walk the same rows to
 * create, fill and read them. Controls are found again by object name, so names in the tables must
 * match those in EnableRefresh and the preset code. Text colours, marks and font have no rows and
 * live in working members until OK. ButtonOkClick gathers a new record, saves it if asked, and
 * only then replaces the global EditorOption and applies it to the open editors.
 */
#include "frame/options/formoptioneditor.h"

#include "foundation/controls/colorpane.h"
#include "foundation/controls/dialedit.h"
#include "foundation/inigt.h"
#include "foundation/messages.h"
#include "frame/editor/editorex.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/options/formoption.h"
#include "frame/options/formoptioncolor.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <string_view>

namespace {

using B = TEditorOptionBinding;
using O = TEditorOption;

// Rows of one group must stay together, because the constructor opens a new group box when the
// group name changes. For radio rows the position of a name is the stored value: the third,
// RadioScrollXOnly, stands for 2. The last two numbers are the limits of a dial.
const QList<TEditorOptionBinding> kBindings = {
    // 表示
    { "表示", "マージン", B::Dial, "EditMarginLine", "行間隔(&L)", nullptr, &O::LineMargin, nullptr, 0, 999 },
    { "表示", "マージン", B::Dial, "EditMarginChar", "文字間隔(&S)", nullptr, &O::CharMargin, nullptr, 0, 999 },
    { "表示", "マージン", B::Dial, "EditMarginTop", "上マージン(&M)", nullptr, &O::TopMargin, nullptr, 0, 999 },
    { "表示", "マージン", B::Dial, "EditMarginLeft", "左マージン(&R)", nullptr, &O::LeftMargin, nullptr, 0, 999 },
    { "表示", "スクロールバー", B::Radio, "RadioScrollNone|RadioScrollYonly|RadioScrollXOnly|RadioScrollBoth",
      "なし(&H)|垂直のみ(&Q)|水平のみ(&I)|両方(&T)", nullptr, &O::ScrollBar },
    // 編集
    { "編集", "キャレット", B::Check, "CheckCaretFree", "フリーキャレット(&F)", &O::FreeCaret },
    { "編集", "キャレット", B::Check, "CheckIndent", "オートインデント(&I)", &O::AutoIndent },
    { "編集", "キャレット", B::Check, "CheckDrag", "選択領域をドラッグで移動(&D)", &O::DragMove },
    { "編集", "キャレット", B::Check, "CheckBrief", "Brief風カーソル(&B)", &O::Brief },
    { "編集", "キャレット", B::Check, "CheckUnindent", "バックスペース アンインデント(&U)", &O::AutoUnindentTab },
    { "編集", "タブ", B::TabSize, "ComboBoxTabSize", "タブサイズ(&Z)", nullptr, &O::TabSize },
    { "編集", "タブ", B::Check, "CheckTab", "スペースを使った擬似タブ(&G)", &O::GijiTab },
    { "編集", "タブ", B::Check, "CheckInTab", "タブ中にキャレット移動可能(&A)", &O::InTab },
    { "編集", "タブ", B::Check, "CheckIndentTab", "オートインデントにタブを使用(&T)", &O::AutoIndentTab },
    { "編集", "折り返し", B::Dial, "EditWrap", "折り返し文字数(&W)", nullptr, &O::WrapCount, nullptr, 20, 255 },
    { "編集", "折り返し", B::Check, "CheckWrapEng", "英文ワードラップ(&H)", &O::EngWrap },
    { "編集", "折り返し", B::Check, "CheckWrapLF", "改行文字のぶら下げ(&L)", &O::WrapLF },
    { "編集", "折り返し", B::Check, "CheckWrapDefault", "デフォルトで折り返しON(&E)", &O::DefaultWrap },
    { "編集", "禁則", B::Check, "CheckKinOidashi", "追い出し処理を行う(&X)", &O::KinOidashi },
    { "編集", "禁則", B::Edit, "EditKinGyouMatsu", "行末禁則文字(&M)", nullptr, nullptr, &O::KinGoutMatsu },
    { "編集", "禁則", B::Edit, "EditKinGyoutou", "行頭禁則文字(&P)", nullptr, nullptr, &O::KinGyoutou },
    { "編集", "禁則", B::Check, "CheckKinKutou", "句読点のぶら下げ(&K)", &O::KinKutou },
    { "編集", "禁則", B::Edit, "EditKinKutou", "句読点(&U)", nullptr, nullptr, &O::KinKutouStr },
    { "編集", "やり直し", B::Dial, "EditUndoBuf", "最大回数(&R)", nullptr, &O::UndoBuffer, nullptr, 1, 65535 },
    { "編集", "その他", B::Check, "CheckCancelSelect", "コピーのあとは選択範囲を解除(&C)", &O::CancelSelect },
    // ルーラー
    { "ルーラー", "水平ルーラー", B::Check, "CheckHRulVisible", "水平ルーラー(桁数)を表示(&H)", &O::RulerVisible },
    { "ルーラー", "水平ルーラー", B::RulerDigit, "ComboBoxHRulKeta", "桁表示の基準(&B)", &O::RulerDigit8 },
    { "ルーラー", "水平ルーラー", B::Check, "CheckHRulBorder", "立体的な境界線(&E)", &O::Ruler3D },
    { "ルーラー", "垂直ルーラー", B::Check, "CheckVRulVisible", "垂直ルーラー(行数)を表示(&V)", &O::RLineVisible },
    { "ルーラー", "垂直ルーラー", B::LineDigit, "ComboBoxVRulKeta", "行番号の桁数(&G)", nullptr, &O::RLineDigit },
    { "ルーラー", "垂直ルーラー", B::Check, "CheckVRulLine", "物理行番号で表示(&R)", &O::RLineLineRow },
    { "ルーラー", "垂直ルーラー", B::Check, "CheckVRulZeroLead", "開いている桁は0で詰める(&T)", &O::RLineZeroLead },
    { "ルーラー", "垂直ルーラー", B::Check, "CheckVRulZeroBase", "行数を0から数える(&Z)", &O::RLineZaroBase },
    { "ルーラー", "垂直ルーラー", B::Check, "CheckVRulBorder", "立体的な境界線(&D)", &O::RLine3D },
};

// The ruler colours: pane, caption, field.
struct RulerColor {
    const char* group;
    const char* name;
    const char* caption;
    TColor TEditorOption::*field;
};
// The group text must equal the title of a group box on the ruler page, since the constructor
// places each pane by that title and FormShow expects to find it.
const RulerColor kRulerColors[] = {
    { "水平ルーラー", "ColorHRulBack", "下地の色(&C):", &O::RulerColor },
    { "水平ルーラー", "ColorHRul", "桁数・目盛りの色(&W):", &O::RulerNumColor },
    { "水平ルーラー", "ColorHRulMark", "マークの色(&M):", &O::RulerMarkColor },
    { "垂直ルーラー", "ColorVRul", "行番号の色(&W):", &O::RLineNumColor },
    { "垂直ルーラー", "ColorVRulBack", "下地の色(&F):", &O::RLineColor },
};

// The order fixes the numbering: row 0 is item 1 in Colors. Items 1 and 2 have their own
// background and share a bold flag; items 3 to 8 use entries 1 to 6 of ExtMarks instead.
const char* const kColorItems[] = { "テキスト", "選択範囲", "タブ", "改行", "EOF", "全角空白", "アンダーライン", "検索結果マーク" };

// These texts are the tab captions and also the keys that pick rows from kBindings and the extra
// parts of a page, so a change must be made in all those places.
const char* const kPages[] = { "表示", "編集", "ルーラー" };

// The line-break presets: 句読点, 行頭禁則, 行末禁則.
struct Kinsoku {
    const char* kutou;
    const char* gyoutou;
    const char* gyoumatsu;
};
// The index is the preset level of the menu: 0 clears the texts, 1 is the weak and 2 the strong
// set. checkKinsokuMenu compares the texts exactly, so one changed character unticks a preset.
const Kinsoku kKinsoku[] = {
    { "", "", "" },
    { "、。，．,.｡､", "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ", "（［｛「『([{｢" },
    { "、。，．,.｡､",
      "、。，．・：；？！゛゜ヽヾゝゞ々ー’”）〕］｝〉》」』】°′″℃￠％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!%),.:;?]}｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ",
      "‘“（〔［｛〈《「『【￥＄$([\\{｢" },
};

// Text without a '|' comes back as a list of one, which is why names[0] and captions[0] can be
// used for plain rows.
QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(u'|');
}

} // namespace

const QList<TEditorOptionBinding>& EditorOptionBindings()
{
    return kBindings;
}

// Creates the pages and leaves the values to FormShow. A page starts without a parent, so until
// addTab takes it the lookups here go through page and not through the dialog.
TFormOptionEditor::TFormOptionEditor(TFormVandrelMain& form) : QDialog(&form), m_form(form)
{
    setObjectName(QStringLiteral("FormOptionEditor"));
    setWindowTitle(QStringLiteral("エディタ オプション"));
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl"));
    outer->addWidget(tabs, 1);
    for (const char* pageName : kPages) {
        auto* page = new QWidget;
        // The editing page has two columns of groups, the line-break group heading the second.
        auto* columns = new QHBoxLayout(page);
        auto* layout = new QVBoxLayout;
        columns->addLayout(layout, 1);
        QGroupBox* group = nullptr;
        for (const B& row : kBindings) {
            if (QString::fromUtf8(row.page) != QString::fromUtf8(pageName))
                continue;
            // A row is compared with the title of the latest box only, so a group name that came
            // back later on the page would get a second box.
            if (!group || group->title() != QString::fromUtf8(row.group)) {
                group = new QGroupBox(QString::fromUtf8(row.group), page);
                new QVBoxLayout(group);
                // Reassigning layout sends this group and those after it on the page to the second
                // column.
                if (QString::fromUtf8(row.group) == QStringLiteral("禁則"))
                    columns->addLayout(layout = new QVBoxLayout, 1);
                layout->addWidget(group);
            }
            auto* into = static_cast<QVBoxLayout*>(group->layout());
            const QStringList names = split(row.name);
            const QStringList captions = split(row.caption);
            // The margins and the scroll-bar choices stand two by two, so
            // that the colour list below them has room.
            const bool paired = row.group == std::string_view("マージン") || row.group == std::string_view("スクロールバー");
            QGridLayout* grid = nullptr;
            if (paired) {
                // The first row of a paired group creates the grid, and the following rows find it
                // again as item 0.
                if (into->count() == 0)
                    into->addLayout(new QGridLayout);
                grid = static_cast<QGridLayout*>(into->itemAt(0)->layout());
            }
            // The running cell number is kept on the grid itself, because this lambda and its grid
            // variable are made anew for each row. An unset property reads as 0.
            auto nextCell = [&grid] {
                const int n = grid->property("cells").toInt();
                grid->setProperty("cells", n + 1);
                return n;
            };
            auto labelled = [&](QWidget* control) {
                auto* label = new QLabel(captions[0], group);
                // EnableRefresh finds the label by this name to grey it together with its control.
                label->setObjectName(QStringLiteral("Label") + names[0]);
                label->setBuddy(control);
                if (grid) {
                    const int cell = nextCell();
                    // Each cell takes a label column and a control column: the fourth margin is
                    // cell 3, so row 1, columns 2 and 3.
                    grid->addWidget(label, cell / 2, (cell % 2) * 2);
                    grid->addWidget(control, cell / 2, (cell % 2) * 2 + 1);
                    return;
                }
                // The line-break texts are long: their boxes take the group's width under their labels.
                if (row.kind == B::Edit) {
                    into->addWidget(label);
                    into->addWidget(control);
                    return;
                }
                auto* line = new QHBoxLayout;
                line->addWidget(label);
                line->addWidget(control, 1);
                into->addLayout(line);
            };
            switch (row.kind) {
            case B::Check: {
                auto* c = new QCheckBox(captions[0], group);
                c->setObjectName(names[0]);
                connect(c, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
                into->addWidget(c);
                break;
            }
            case B::Radio: {
                auto* g = new QButtonGroup(group);
                for (int i = 0; i < names.size(); ++i) {
                    auto* r = new QRadioButton(captions[i], group);
                    r->setObjectName(names[i]);
                    g->addButton(r, i);
                    if (grid) {
                        const int cell = nextCell();
                        grid->addWidget(r, cell / 2, cell % 2);
                    } else {
                        into->addWidget(r);
                    }
                }
                break;
            }
            case B::Dial: {
                auto* d = new TDialEdit(group);
                d->setObjectName(names[0]);
                d->SetMinValue(row.min);
                d->SetMaxValue(row.max);
                // A limit above 999 gets five digits, enough for the undo limit of 65535, and a
                // step of 8; the other dials fit in three digits.
                d->setMaxLength(row.max > 999 ? 5 : 3);
                d->setMaximumWidth(90);
                if (row.max > 999)
                    d->SetIncrement(8);
                labelled(d);
                break;
            }
            case B::Edit: {
                auto* e = new QLineEdit(group);
                e->setObjectName(names[0]);
                labelled(e);
                break;
            }
            // The items are fixed, and FormShow and ButtonOkClick translate between position and
            // value, so their formulas must change together with these lists.
            case B::TabSize:
            case B::RulerDigit:
            case B::LineDigit: {
                auto* c = new QComboBox(group);
                c->setObjectName(names[0]);
                if (row.kind == B::TabSize)
                    c->addItems({ QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8") });
                else if (row.kind == B::RulerDigit)
                    c->addItems({ QStringLiteral("10"), QStringLiteral("8") });
                else
                    for (int i = 1; i <= 8; ++i)
                        c->addItem(QString::number(i));
                labelled(c);
                break;
            }
            }
        }
        if (QString::fromUtf8(pageName) == QStringLiteral("ルーラー")) {
            for (const RulerColor& r : kRulerColors) {
                // The bindings have already created this page's group boxes, so the panes land
                // below the check boxes and combo of the box with the same title.
                for (QGroupBox* g : page->findChildren<QGroupBox*>())
                    if (g->title() == QString::fromUtf8(r.group)) {
                        auto* pane = new TColorPane(g);
                        pane->setObjectName(QLatin1String(r.name));
                        ConnectOtherColor(*pane);
                        auto* label = new QLabel(QString::fromUtf8(r.caption), g);
                        label->setObjectName(QStringLiteral("Label") + QLatin1String(r.name));
                        label->setBuddy(pane);
                        auto* line = new QHBoxLayout;
                        line->addWidget(label);
                        line->addWidget(pane);
                        line->addStretch(1);
                        static_cast<QVBoxLayout*>(g->layout())->addLayout(line);
                    }
            }
        }
        if (QString::fromUtf8(pageName) == QStringLiteral("表示")) {
            // At this point the layout holds the margin and scroll-bar boxes. Inserting the
            // colours at 2 and then the font at 1 gives margins, font, scroll bars, colours; the
            // detail box is added last.
            layout->insertWidget(2, buildColorGroup(page));
            auto* font = new QGroupBox(QStringLiteral("フォント"), page);
            auto* line = new QHBoxLayout(font);
            auto* name = new QLabel(font);
            name->setObjectName(QStringLiteral("LabelFontName"));
            auto* size = new QLabel(font);
            size->setObjectName(QStringLiteral("LabelFontSize"));
            auto* change = new QPushButton(QStringLiteral("変更(&A)..."), font);
            change->setObjectName(QStringLiteral("ButtonFont"));
            line->addWidget(name);
            line->addWidget(size);
            line->addStretch(1);
            line->addWidget(change);
            layout->insertWidget(1, font);
            auto* detail = new QGroupBox(QStringLiteral("詳細な設定"), page);
            auto* dl = new QHBoxLayout(detail);
            auto* text = new QLabel(QStringLiteral("編集モードに依存する設定(カラー、キーワード、拡張子など)を行います。"), detail);
            text->setWordWrap(true);
            dl->addWidget(text, 1);
            auto* button = new QPushButton(QStringLiteral("編集モード固有の設定(&O)..."), detail);
            button->setObjectName(QStringLiteral("ButtonDetail"));
            dl->addWidget(button);
            layout->addWidget(detail);
            // The colour dialog commits its own OK, so cancelling this dialog afterwards does not
            // take those changes back.
            connect(button, &QPushButton::clicked, this, [this] {
                TFormOptionColor colors(this);
                colors.exec();
            });
            connect(change, &QPushButton::clicked, this, [this] {
                bool ok = false;
                const QFont chosen = QFontDialog::getFont(&ok, QFont(m_fontName, m_fontSize), this);
                if (ok) {
                    m_fontName = chosen.family();
                    m_fontSize = chosen.pointSize();
                    showFont();
                    EnableRefresh();
                }
            });
        }
        if (QString::fromUtf8(pageName) == QStringLiteral("編集")) {
            // The preset menu of the line-break texts.
            auto* set = new QPushButton(QStringLiteral("設定(&S)"), page);
            set->setObjectName(QStringLiteral("ButtonKinsokuSet"));
            PopupMenuKinsoku = new QMenu(set);
            const char* const names[] = { "MenuKinNone", "MenuKinLv1", "MenuKinLv2" };
            const char* const captions[] = { "禁則なし(&N)", "禁則レベル弱(&L)", "禁則レベル強(&H)" };
            for (int i = 0; i < 3; ++i) {
                // The loop index is the preset level, so the captions, the names and kKinsoku must
                // keep one order.
                QAction* a = PopupMenuKinsoku->addAction(QString::fromUtf8(captions[i]), this, [this, i] { kinsokuPreset(i); });
                a->setObjectName(QLatin1String(names[i]));
                a->setCheckable(true);
            }
            // Triggering a checkable action flips its tick, and the texts can be edited by hand,
            // so the ticks are worked out anew each time the menu opens.
            connect(PopupMenuKinsoku, &QMenu::aboutToShow, this, [this] { checkKinsokuMenu(); });
            set->setMenu(PopupMenuKinsoku);
            if (auto* box = page->findChild<QLineEdit*>(QStringLiteral("EditKinKutou")))
                static_cast<QVBoxLayout*>(box->parentWidget()->layout())->addWidget(set);
        }
        layout->addStretch(1);
        tabs->addTab(page, QString::fromUtf8(pageName));
    }

    // The answer of ButtonOkClick decides whether the dialog closes, so a failed save leaves it
    // open with the input intact.
    outer->addLayout(CreateOptionButtons(*this, [this](bool save) { return ButtonOkClick(save); }));
}

TFormOptionEditor::~TFormOptionEditor() = default;

// Only the first show loads the values; a later hide and show would otherwise overwrite what the
// user had entered.
void TFormOptionEditor::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFormOptionEditor::showFont()
{
    findChild<QLabel*>(QStringLiteral("LabelFontName"))->setText(m_fontName);
    findChild<QLabel*>(QStringLiteral("LabelFontSize"))->setText(QStringLiteral("(") + QString::number(m_fontSize) + QStringLiteral(" ポイント)"));
}

// Fills the controls from the applied EditorOption. Stored numbers are clamped for the radio
// buttons and the number combos, so a value out of range picks the nearest choice rather than a
// missing one.
void TFormOptionEditor::FormShow()
{
    const TEditorOption& o = EditorOption;
    for (const B& row : kBindings) {
        const QStringList names = split(row.name);
        switch (row.kind) {
        case B::Check:
            findChild<QCheckBox*>(names[0])->setChecked(o.*row.flag);
            break;
        case B::Radio:
            findChild<QRadioButton*>(names[qBound(0, o.*row.number, int(names.size()) - 1)])->setChecked(true);
            break;
        case B::Dial:
            findChild<TDialEdit*>(names[0])->SetValue(o.*row.number);
            break;
        case B::Edit:
            findChild<QLineEdit*>(names[0])->setText(o.*row.text);
            break;
        case B::TabSize:
            // Sizes 2, 4, 6 and 8 map to items 0 to 3. A stored 5 gives (5 - 2) / 2 = 1 and shows
            // "4"; a stored 20 gives 9 and is held at 3.
            findChild<QComboBox*>(names[0])->setCurrentIndex(qBound(0, (o.*row.number - 2) / 2, 3));
            break;
        case B::RulerDigit:
            findChild<QComboBox*>(names[0])->setCurrentIndex(o.*row.flag ? 1 : 0);
            break;
        case B::LineDigit:
            findChild<QComboBox*>(names[0])->setCurrentIndex(qBound(0, o.*row.number - 1, 7));
            break;
        }
    }
    m_fontName = o.FontName;
    m_fontSize = o.FontSize;
    showFont();
    for (const RulerColor& r : kRulerColors)
        findChild<TColorPane*>(QLatin1String(r.name))->SetColor(o.*r.field);
    // These copies take the edits of the colour list, since the panes show one item at a time. The
    // swatches below are drawn from them.
    m_colors = o.Colors;
    m_bolds = o.Bolds;
    m_marks = o.ExtMarks;
    for (int i = 1; i <= 8; ++i)
        ListBoxColor->item(i - 1)->setIcon(swatch(i));
    ListBoxColor->setCurrentRow(0);
    // The eight pairs are seen at once (the rows are measured once the list is styled).
    ListBoxColor->setMinimumHeight(8 * ListBoxColor->sizeHintForRow(0) + 2 * ListBoxColor->frameWidth());
    // setCurrentRow sends no signal when row 0 is already current, so the panes are loaded
    // explicitly.
    selectColor();
    // A check box whose state did not change sends no toggled signal, so the dependent controls
    // are brought into line here in any case.
    EnableRefresh();
}

bool TFormOptionEditor::ButtonOkClick(bool save)
{
    // Starting from the current record keeps members that have no control here.
    TEditorOption o = EditorOption;
    for (const B& row : kBindings) {
        const QStringList names = split(row.name);
        switch (row.kind) {
        case B::Check:
            o.*row.flag = findChild<QCheckBox*>(names[0])->isChecked();
            break;
        case B::Radio:
            // With no button checked, the number already in o stays.
            for (int i = 0; i < names.size(); ++i)
                if (findChild<QRadioButton*>(names[i])->isChecked())
                    o.*row.number = i;
            break;
        case B::Dial:
            o.*row.number = findChild<TDialEdit*>(names[0])->IntValue();
            break;
        case B::Edit:
            o.*row.text = findChild<QLineEdit*>(names[0])->text();
            break;
        case B::TabSize: {
            // No item chosen reads as the default size.
            const int index = findChild<QComboBox*>(names[0])->currentIndex();
            // The reverse of FormShow: item 3 gives 2 * 3 + 2 = 8.
            o.*row.number = index < 0 ? TEditorOption().TabSize : 2 * index + 2;
            break;
        }
        case B::RulerDigit:
            o.*row.flag = findChild<QComboBox*>(names[0])->currentIndex() == 1;
            break;
        case B::LineDigit:
            // With no item chosen the index is -1, which qMax lifts to 0, so the digit count
            // becomes 1.
            o.*row.number = qMax(0, findChild<QComboBox*>(names[0])->currentIndex()) + 1;
            break;
        }
    }
    o.FontName = m_fontName;
    o.FontSize = m_fontSize;
    for (const RulerColor& r : kRulerColors)
        o.*r.field = findChild<TColorPane*>(QLatin1String(r.name))->Color();
    o.Colors = m_colors;
    o.Bolds = m_bolds;
    o.ExtMarks = m_marks;
    // Saving comes first and works on the local record, so a failed write leaves EditorOption and
    // the open editors as they were. Without save the record is applied but not written.
    if (save && !SaveEditorOptions(o, m_form.Ini())) {
        MessageDlg(QStringLiteral("設定ファイルに書き込めませんでした。\n") + m_form.Ini().FileName(), mtError, mbOK, this);
        return false;
    }
    EditorOption = o;
    // Tabs without an editor are skipped. The cast has no run-time check and requires the tab
    // editors to be TEditorEx objects.
    for (int i = 0; i < m_form.TabCount(); ++i)
        if (TVellEditorEx* editor = m_form.GetTabEditor(i))
            ApplyEditorOptions(EditorOption, static_cast<TEditorEx*>(editor));
    return true;
}

// Works out the enabled states from the check boxes alone, so it can run as often as needed once
// the pages are in the dialog. The two ruler visibility boxes stay out of the lists, or they could
// not be switched back on.
void TFormOptionEditor::EnableRefresh()
{
    auto on = [this](const char* name) { return findChild<QCheckBox*>(QLatin1String(name))->isChecked(); };
    auto enable = [this](std::initializer_list<const char*> names, bool state) {
        // A name with no widget is passed over silently, so a renamed control would just stop
        // being greyed.
        for (const char* name : names)
            if (auto* w = findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(state);
    };
    const bool kinsoku = on("CheckKinOidashi");
    enable({ "EditKinGyouMatsu", "LabelEditKinGyouMatsu", "EditKinGyoutou", "LabelEditKinGyoutou", "CheckKinKutou", "ButtonKinsokuSet" }, kinsoku);
    // Needs both boxes: with CheckKinOidashi off the text is disabled even while CheckKinKutou
    // stays ticked.
    enable({ "EditKinKutou", "LabelEditKinKutou" }, kinsoku && on("CheckKinKutou"));
    enable({ "ComboBoxHRulKeta", "LabelComboBoxHRulKeta", "CheckHRulBorder", "ColorHRulBack", "LabelColorHRulBack", "ColorHRul",
             "LabelColorHRul", "ColorHRulMark", "LabelColorHRulMark" },
           on("CheckHRulVisible"));
    enable({ "ComboBoxVRulKeta", "LabelComboBoxVRulKeta", "CheckVRulLine", "CheckVRulZeroLead", "CheckVRulZeroBase", "CheckVRulBorder",
             "ColorVRul", "LabelColorVRul", "ColorVRulBack", "LabelColorVRulBack" },
           on("CheckVRulVisible"));
}

// Creates the group and stores its controls in the members; the constructor places it, and
// FormShow supplies icons and colours. CheckBold serves two purposes, bold for items 1 and 2 and
// visibility for the marks, and selectColor relabels it to suit.
QWidget* TFormOptionEditor::buildColorGroup(QWidget* page)
{
    auto* group = new QGroupBox(QStringLiteral("カラー"), page);
    auto* row = new QHBoxLayout(group);
    ListBoxColor = new QListWidget(group);
    ListBoxColor->setObjectName(QStringLiteral("ListBoxColor"));
    ListBoxColor->setIconSize(QSize(18, 18));
    for (const char* caption : kColorItems)
        ListBoxColor->addItem(QString::fromUtf8(caption));
    row->addWidget(ListBoxColor, 1);
    auto* side = new QVBoxLayout;
    ColorFore = new TColorPane(group);
    ColorFore->setObjectName(QStringLiteral("ColorFore"));
    ColorBack = new TColorPane(group);
    ColorBack->setObjectName(QStringLiteral("ColorBack"));
    ConnectOtherColor(*ColorFore);
    ConnectOtherColor(*ColorBack);
    auto* fore = new QHBoxLayout;
    auto* foreLabel = new QLabel(QStringLiteral("色(C):"), group);
    foreLabel->setBuddy(ColorFore);
    fore->addWidget(foreLabel);
    fore->addWidget(ColorFore);
    fore->addStretch(1);
    auto* back = new QHBoxLayout;
    auto* backLabel = new QLabel(QStringLiteral("背景色(&K):"), group);
    backLabel->setObjectName(QStringLiteral("LabelColorBack"));
    backLabel->setBuddy(ColorBack);
    back->addWidget(backLabel);
    back->addWidget(ColorBack);
    back->addStretch(1);
    CheckBold = new QCheckBox(QStringLiteral("太字(&B)"), group);
    CheckBold->setObjectName(QStringLiteral("CheckBold"));
    side->addLayout(fore);
    side->addLayout(back);
    side->addWidget(CheckBold);
    side->addStretch(1);
    row->addLayout(side);
    connect(ListBoxColor, &QListWidget::currentRowChanged, this, [this] { selectColor(); });
    connect(ColorFore, &TColorPane::OnChange, this, [this] { colorChange(); });
    connect(ColorBack, &TColorPane::OnChange, this, [this] { colorChange(); });
    connect(CheckBold, &QCheckBox::toggled, this, [this] { colorChange(); });
    return group;
}

// Draws the list icon of item 1 to 8 from the working copies, with "×" in place of the sample for
// a mark that is switched off.
QIcon TFormOptionEditor::swatch(int item) const
{
    // Text and selection show their own background, the marks the text's.
    const TEditorColorPair& pair = m_colors[std::size_t(item)];
    const TColor background = item <= 2 ? pair.BkColor : m_colors[1].BkColor;
    QPixmap pm(18, 18);
    pm.fill(ColorToQColor(background, palette()));
    QPainter p(&pm);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(0, 0, 17, 17);
    QFont f = font();
    f.setBold(item <= 2 && m_bolds);
    p.setFont(f);
    // Marks start at item 3: item 3 is m_marks[1] and item 8 is m_marks[6].
    const bool shown = item <= 2 || m_marks[std::size_t(item - 2)];
    p.setPen(ColorToQColor(pair.Color, palette()));
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, shown ? QStringLiteral("色") : QStringLiteral("×"));
    return QIcon(pm);
}

void TFormOptionEditor::selectColor()
{
    const int item = ListBoxColor->currentRow() + 1;
    if (item < 1)
        return;
    // Loading a control can raise its change signal; m_loading stops colorChange from writing
    // half-loaded values back into the item.
    m_loading = true;
    const bool pair = item <= 2;
    ColorFore->SetColor(m_colors[std::size_t(item)].Color);
    ColorBack->SetColor(m_colors[std::size_t(item)].BkColor);
    ColorBack->setVisible(pair);
    findChild<QLabel*>(QStringLiteral("LabelColorBack"))->setVisible(pair);
    CheckBold->setText(pair ? QStringLiteral("太字(&B)") : QStringLiteral("表示(&V)"));
    CheckBold->setChecked(pair ? m_bolds : m_marks[std::size_t(item - 2)]);
    m_loading = false;
}

void TFormOptionEditor::colorChange()
{
    const int item = ListBoxColor->currentRow() + 1;
    if (m_loading || item < 1)
        return;
    m_colors[std::size_t(item)].Color = ColorFore->Color();
    // The background pane is hidden for a mark, so the mark's BkColor is left alone and the check
    // box goes to its visibility flag.
    if (item <= 2) {
        m_colors[std::size_t(item)].BkColor = ColorBack->Color();
        m_bolds = CheckBold->isChecked();
    } else {
        m_marks[std::size_t(item - 2)] = CheckBold->isChecked();
    }
    // All the icons are redrawn because the background of item 1 lies behind the marks and the
    // bold flag is shared by items 1 and 2.
    for (int i = 1; i <= 8; ++i)
        ListBoxColor->item(i - 1)->setIcon(swatch(i));
}

// Fills the three boxes only, so a preset takes effect with OK just like typed text. level must be
// 0 to 2, the indexes the menu passes.
void TFormOptionEditor::kinsokuPreset(int level)
{
    const Kinsoku& k = kKinsoku[level];
    findChild<QLineEdit*>(QStringLiteral("EditKinKutou"))->setText(QString::fromUtf8(k.kutou));
    findChild<QLineEdit*>(QStringLiteral("EditKinGyoutou"))->setText(QString::fromUtf8(k.gyoutou));
    findChild<QLineEdit*>(QStringLiteral("EditKinGyouMatsu"))->setText(QString::fromUtf8(k.gyoumatsu));
}

// The presets differ in their texts, so at most one is ticked; hand-edited text that matches none
// leaves all three clear.
void TFormOptionEditor::checkKinsokuMenu()
{
    const QString kutou = findChild<QLineEdit*>(QStringLiteral("EditKinKutou"))->text();
    const QString gyoutou = findChild<QLineEdit*>(QStringLiteral("EditKinGyoutou"))->text();
    const QString gyoumatsu = findChild<QLineEdit*>(QStringLiteral("EditKinGyouMatsu"))->text();
    const QList<QAction*> actions = PopupMenuKinsoku->actions();
    for (int i = 0; i < 3; ++i) {
        const Kinsoku& k = kKinsoku[i];
        actions[i]->setChecked(kutou == QString::fromUtf8(k.kutou) && gyoutou == QString::fromUtf8(k.gyoutou)
                               && gyoumatsu == QString::fromUtf8(k.gyoumatsu));
    }
}

// Gives the pane's other-colour button a colour dialog that starts from the pane's colour;
// cancelling leaves the pane as it was. The pane is also the context of the connection, so the
// connection ends with it and the captured reference is not used after that.
void ConnectOtherColor(TColorPane& pane)
{
    QObject::connect(&pane, &TColorPane::OnClickOtherBtn, &pane, [&pane] {
        QColorDialog dialog(pane.window());
        dialog.setWindowTitle(QStringLiteral("色の設定"));
        dialog.setCurrentColor(ColorToQColor(pane.Color(), pane.palette()));
        if (RunDialog(dialog) == QDialog::Accepted)
            pane.SetColor(QColorToColor(dialog.selectedColor()));
    });
}

// The result of exec is not needed, because an accepted dialog has already applied its options
// through ButtonOkClick.
void ExecuteOptionEditorDialog(TFormVandrelMain& form)
{
    TFormOptionEditor dialog(form);
    dialog.exec();
}
