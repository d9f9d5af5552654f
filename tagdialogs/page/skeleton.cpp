/*
 * Builds the five-tab dialog for the skeleton of an HTML page and turns its controls into the text
 * before and after the page content. The constructor creates every control once through
 * buildPages, and EnableRefresh then greys out fields whose check box or radio button is off. BODY
 * attributes go through Body and the tag model of the base class, while GetTagString writes the
 * other elements by hand. On OK the XHTML mode is set from the chosen DOCTYPE before the base
 * class takes over. Opening and closing text come from separate GetTagString calls that read the
 * same controls, so both must make the same frameset decision.
 */
#include "foundation/codes/docflags.h"
#include "foundation/controls/dialedit.h"
#include "foundation/folders.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/page/pagedialogs.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const SjisString kCrLf("\r\n");
// Both defaults hold just what follows PUBLIC in the declaration, quotes included, because
// GetTagString adds the text around them. ButtonOKClick and GetTagString also search this text for
// "XHTML", "1.0" and "FRAMESET", so its wording affects the output.
const char* const kXhtmlDoctype =
    "\"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"";
const char* const kHtmlDoctype = "\"-//W3C//DTD HTML 4.01 Transitional//EN\"";
// Contains a character outside Latin-1, so it has to be read with fromUtf8, unlike the DOCTYPE
// strings.
const char* const kGenerator = "Quorvane Creator Ver.1.20β2";

// The character-code names by the document's code.
QString charsetOf(int code)
{
    // Codes 3 and 4 share one name, and any code not listed, including the 0 passed when there is
    // no active editor, gives Shift_JIS. The result is just the starting text of ComboKanji, which
    // the user can overwrite.
    switch (code) {
    case 1: return QStringLiteral("ISO-2022-JP");
    case 2: return QStringLiteral("EUC-JP");
    case 3:
    case 4: return QStringLiteral("UTF-8");
    case 5: return QStringLiteral("UTF-16LE");
    default: return QStringLiteral("Shift_JIS");
    }
}

// The returned grid belongs to the new box, and the box to the page it is added to, so callers
// fill the grid and never delete it.
QGridLayout* group(QVBoxLayout* page, const QString& caption)
{
    auto* box = new QGroupBox(caption);
    auto* grid = new QGridLayout(box);
    page->addWidget(box);
    return grid;
}

// The field has no parent yet; it gets one when the caller puts it into a layout.
QLineEdit* edit(const char* name, const QString& text = QString())
{
    auto* e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(220);
    return e;
}

TFilePickerField* picker(const char* name, int kind)
{
    auto* f = new TFilePickerField(kind);
    f->setObjectName(QString::fromLatin1(name));
    f->setMinimumWidth(240);
    return f;
}

// Sets the state and its matching colour together, so a group of fields that depends on one
// condition can't end up with the two out of step.
void enable(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    }
}

} // namespace

// The BODY model handed to the base class is what makes its GetTagString(0, ...) produce the BODY
// start tag used further down.
TFormTagBody::TFormTagBody(QWidget* owner)
    : TFormModelTagDialog(NewBodyModel(), owner)
{
    setWindowTitle(QStringLiteral("HTMLの骨組み"));
    ReferenceCode = 4;
    buildPages();
}

// Runs once, from the constructor. The order of the steps matters in two places: Body.Build needs
// the margin grid before the tab that shows it exists, and the signal loop at the end must find
// all the check boxes already in place.
void TFormTagBody::buildPages()
{
    Pages = new QTabWidget;
    Pages->setObjectName(QStringLiteral("PageControl"));
    ClientLayout()->addWidget(Pages);
    // Tabs appear in the order of these calls. FormShow relies on the first one being the tab that
    // holds the title field.
    const auto newPage = [&](const QString& caption) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        Pages->addTab(w, caption);
        return l;
    };

    // ページの設定
    QVBoxLayout* page1 = newPage(QStringLiteral("ページの設定"));
    auto* top = new QGridLayout;
    page1->addLayout(top);
    auto* titleLabel = new QLabel(QStringLiteral("タイトル(&T)"));
    EditTitle = edit("EditTitle");
    titleLabel->setBuddy(EditTitle);
    AddGridRow(top, titleLabel, { EditTitle });
    QGridLayout* colours = group(page1, QStringLiteral("ページの配色 <BODY>"));
    auto* body = new QGridLayout;
    page1->addLayout(body);
    QVBoxLayout* page3 = nullptr;
    // The margin controls are shown on the third tab but are created by Body.Build along with the
    // first tab's. This holder keeps them until that tab is built, and it has no parent until it
    // is added to the margin box there.
    auto* marginsHolder = new QWidget;
    auto* marginsGrid = new QGridLayout(marginsHolder);
    Body.Build(*this, colours, body, marginsGrid);
    // Must follow Body.Build, since ColorBodyBGColor is used here straight after the call that is
    // given the dialog and its grids.
    Body.ColorBodyBGColor->ColorName->addItem(QStringLiteral("TRANSPARENT"));
    CheckGenerator = NewCheck("CheckGenerator", QStringLiteral("ソースに GENERATOR を含める(&N)"), LumoOption.BodyGene);
    AddGridRow(body, CheckGenerator, {});
    CheckBoxCSS = NewCheck("CheckBoxCSS", QStringLiteral("CSSファイル(&C)"));
    EditCSS = picker("EditCSS", 3);
    AddGridRow(body, CheckBoxCSS, { EditCSS });
    CheckLanguage = NewCheck("CheckLanguage", QStringLiteral("ページの言語(&U)"), true);
    ComboLanguage = NewEditCombo("ComboLanguage", { QStringLiteral("ja"), QStringLiteral("en"), QStringLiteral("zh"),
                                                    QStringLiteral("ko"), QStringLiteral("de"), QStringLiteral("fr"),
                                                    QStringLiteral("it"), QStringLiteral("ru") });
    ComboLanguage->setEditText(QStringLiteral("ja"));
    AddGridRow(body, CheckLanguage, { ComboLanguage });

    // 文書の設定
    QVBoxLayout* page2 = newPage(QStringLiteral("文書の設定"));
    QGridLayout* baseFont = group(page2, QStringLiteral("基準フォント <BASEFONT>"));
    CheckBaseFont = NewCheck("CheckBaseFont", QStringLiteral("文字サイズ(&O)"));
    // Dial and slider show the same value, so their ranges (1 to 7) and starting value (3) have to
    // be changed together.
    EditBaseFont = NewDial("EditBaseFont", 1, 7, 3);
    TrackBaseFont = new QSlider(Qt::Horizontal);
    TrackBaseFont->setObjectName(QStringLiteral("TrackBaseFont"));
    TrackBaseFont->setRange(1, 7);
    TrackBaseFont->setValue(3);
    AddGridRow(baseFont, CheckBaseFont, { EditBaseFont, TrackBaseFont });
    CheckBaseFontName = NewCheck("CheckBaseFontName", QStringLiteral("フォント名(&N)"));
    ComboBaseFontName = new TFontNameField;
    ComboBaseFontName->setObjectName(QStringLiteral("ComboBaseFontName"));
    AddGridRow(baseFont, CheckBaseFontName, { ComboBaseFontName });
    // The two handlers keep dial and slider equal without looping. If the dial goes to 5, the
    // slider is set to 5 and reports it, the dial already holds 5, and the chain ends. A slider
    // set to the value it already has sends no signal.
    connect(TrackBaseFont, &QSlider::valueChanged, this, [this](int v) {
        if (EditBaseFont->IntValue() != v)
            EditBaseFont->SetValue(v);
    });
    connect(EditBaseFont, &TDialEdit::OnChange, this, [this] { TrackBaseFont->setValue(EditBaseFont->IntValue()); });
    QGridLayout* base = group(page2, QStringLiteral("基準URL <BASE>"));
    CheckBaseHREF = NewCheck("CheckBaseHREF", QStringLiteral("URL(&U)"));
    EditBaseHref = edit("EditBaseHref", QStringLiteral("http://"));
    AddGridRow(base, CheckBaseHREF, { EditBaseHref });
    CheckBaseTarget = NewCheck("CheckBaseTarget", QStringLiteral("ターゲット(&G)"));
    EditBaseTarget = edit("EditBaseTarget");
    AddGridRow(base, CheckBaseTarget, { EditBaseTarget });
    QGridLayout* info = group(page2, QStringLiteral("文書情報"));
    CheckDocType = NewCheck("CheckDocType", QStringLiteral("文書タイプ(&T)"), true);
    // Each non-empty line of Doctype.dic becomes one entry and must have the same form as the two
    // constants above: the text after PUBLIC, with its quotes. The default set below is edit text,
    // so it doesn't have to be in the list.
    ComboDocType = NewEditCombo("ComboDocType",
                                FromSjis(ReadDictionaryText(QStringLiteral("Doctype.dic")))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    ComboDocType->setMinimumWidth(360);
    ComboDocType->setEditText(QString::fromLatin1(IsXHTMLMode() ? kXhtmlDoctype : kHtmlDoctype));
    AddGridRow(info, CheckDocType, { ComboDocType });
    CheckKanji = NewCheck("CheckKanji", QStringLiteral("文字コード(&C)"), true);
    ComboKanji = NewEditCombo("ComboKanji", { QStringLiteral("Shift_JIS"), QStringLiteral("EUC-JP"),
                                              QStringLiteral("ISO-2022-JP"), QStringLiteral("UTF-8"),
                                              QStringLiteral("UTF-16LE"), QStringLiteral("x-sjis"),
                                              QStringLiteral("x-euc-jp") });
    // The dialog can open with no main form or no active editor; code 0 then stands in and leads
    // to Shift_JIS.
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    ComboKanji->setEditText(charsetOf(editor ? GetCharCode(*editor) : 0));
    AddGridRow(info, CheckKanji, { ComboKanji });
    QGridLayout* icon = group(page2, QStringLiteral("ショートカット アイコン"));
    CheckShortIcon = NewCheck("CheckShortIcon", QStringLiteral("アイコン(&I)"));
    EditShortIcon = picker("EditShortIcon", 6);
    AddGridRow(icon, CheckShortIcon, { EditShortIcon });
    page2->addStretch(1);

    // 拡張設定
    page3 = newPage(QStringLiteral("拡張設定"));
    QGridLayout* jump = group(page3, QStringLiteral("自動処理 <META>"));
    CheckAutoReload = NewCheck("CheckAutoReload", QStringLiteral("一定時間後に自動でジャンプ(&J)"));
    EditAutoReload = NewDial("EditAutoReload", 1, 9999, 10);
    AddGridRow(jump, CheckAutoReload, { EditAutoReload, new QLabel(QStringLiteral("秒")) });
    auto* jumpLabel = new QLabel(QStringLiteral("ジャンプ先(&U)"));
    EditAutoJumpURL = picker("EditAutoJumpURL", 4);
    // The picker is a compound widget, so the label's shortcut is aimed at the text field inside
    // it.
    jumpLabel->setBuddy(EditAutoJumpURL->Edit);
    AddGridRow(jump, jumpLabel, { EditAutoJumpURL });
    auto* marginsBox = new QGroupBox(QStringLiteral("余白 <BODY>"));
    auto* marginsLayout = new QVBoxLayout(marginsBox);
    // Gives the margin controls made with the first tab their place and their parent.
    marginsLayout->addWidget(marginsHolder);
    page3->addWidget(marginsBox);
    QGridLayout* mime = group(page3, QStringLiteral("MIMEタイプの指定"));
    CheckMIMEStyle = NewCheck("CheckMIMEStyle", QStringLiteral("スタイル シートの指定(&S)"));
    CheckMIMEJS = NewCheck("CheckMIMEJS", QStringLiteral("スクリプト言語の指定(&J)"));
    AddGridRow(mime, CheckMIMEStyle, {});
    AddGridRow(mime, CheckMIMEJS, {});
    page3->addStretch(1);

    // マルチメディア
    QVBoxLayout* page4 = newPage(QStringLiteral("マルチメディア"));
    QGridLayout* bgsound = group(page4, QStringLiteral("BGM/効果音 <BGSOUND>"));
    CheckBgSound = NewCheck("CheckBgSound", QStringLiteral("サウンド(&S)"));
    EditBgsound = picker("EditBgsound", 1);
    AddGridRow(bgsound, CheckBgSound, { EditBgsound });
    // Radio buttons exclude each other among siblings of one parent. The BGSOUND and EMBED choices
    // therefore have to stay in separate containers, or picking one would clear the other.
    RadioBgSoundNone = NewRadio("RadioBgSoundNone", QStringLiteral("なし(&N)"), true);
    RadioBgSoundInfinite = NewRadio("RadioBgSoundInfinite", QStringLiteral("無限(&I)"));
    RadioBgSoundRepeat = NewRadio("RadioBgSoundRepeat", QStringLiteral("指定回(&P)"));
    EditBgSoundRepeat = NewDial("EditBgSoundRepeat", 1, 9999, 1);
    AddGridRow(bgsound, new QLabel(QStringLiteral("繰り返し演奏")),
               { RowOf({ RadioBgSoundNone, RadioBgSoundInfinite, RadioBgSoundRepeat, EditBgSoundRepeat }) });
    CheckSoundVolume = NewCheck("CheckSoundVolume", QStringLiteral("音量(&V)"));
    // The number is written to VOLUME as it stands: 0 is full volume, and lower values are
    // quieter.
    EditSoundVolume = NewDial("EditSoundVolume", -10000, 0, 0);
    EditSoundVolume->SetIncrement(50);
    AddGridRow(bgsound, CheckSoundVolume, { EditSoundVolume });
    CheckSoundBalance = NewCheck("CheckSoundBalance", QStringLiteral("バランス(&C)"));
    // Written to BALANCE as it stands, with 0 as the centre between the two channels.
    EditSoundBalance = NewDial("EditSoundBalance", -10000, 10000, 0);
    EditSoundBalance->SetIncrement(50);
    AddGridRow(bgsound, CheckSoundBalance, { EditSoundBalance });
    QGridLayout* embed = group(page4, QStringLiteral("BGM/効果音 (プラグイン) <EMBED>"));
    CheckEmbed = NewCheck("CheckEmbed", QStringLiteral("サウンド(&U)"));
    EditEmbed = picker("EditEmbed", 1);
    AddGridRow(embed, CheckEmbed, { EditEmbed });
    RadioEmbedNone = NewRadio("RadioEmbedNone", QStringLiteral("なし(&E)"), true);
    RadioEmbeddInfinite = NewRadio("RadioEmbeddInfinite", QStringLiteral("無限(&F)"));
    RadioEmbedRepeat = NewRadio("RadioEmbedRepeat", QStringLiteral("指定回(&M)"));
    EditEmbedRepeat = NewDial("EditEmbedRepeat", 1, 9999, 1);
    AddGridRow(embed, new QLabel(QStringLiteral("繰り返し演奏")),
               { RowOf({ RadioEmbedNone, RadioEmbeddInfinite, RadioEmbedRepeat, EditEmbedRepeat }) });
    page4->addStretch(1);

    // ページの情報
    QVBoxLayout* page5 = newPage(QStringLiteral("ページの情報"));
    QGridLayout* index = group(page5, QStringLiteral("このページの索引化 <META>"));
    // "Ignore" is the preset here and for link tracking below; with both left on it, GetTagString
    // writes no ROBOTS line.
    RadioRIDXIgnore = NewRadio("RadioRIDXIgnore", QStringLiteral("気にしない(&D)"), true);
    RadioRIDXAccept = NewRadio("RadioRIDXAccept", QStringLiteral("許可する(&A)"));
    RadioRIDXNo = NewRadio("RadioRIDXNo", QStringLiteral("許可しない(&N)"));
    index->addWidget(RowOf({ RadioRIDXIgnore, RadioRIDXAccept, RadioRIDXNo }), 0, 0);
    QGridLayout* follow = group(page5, QStringLiteral("このページからのリンク追跡 <META>"));
    RadioLinkAccept = NewRadio("RadioLinkAccept", QStringLiteral("許可する(&C)"));
    RadioLinkNo = NewRadio("RadioLinkNo", QStringLiteral("許可しない(&T)"));
    RadioLinkIgnore = NewRadio("RadioLinkIgnore", QStringLiteral("気にしない(&M)"), true);
    follow->addWidget(RowOf({ RadioLinkAccept, RadioLinkNo, RadioLinkIgnore }), 0, 0);
    QGridLayout* about = group(page5, QStringLiteral("ページの内容紹介 <META>"));
    // Takes the member pointers by reference and fills them in, so each call both creates a pair
    // and stores it for EnableRefresh and GetTagString.
    const auto metaRow = [&](QGridLayout* g, QCheckBox*& check, QLineEdit*& e, const char* checkName,
                             const QString& caption, const char* editName) {
        check = NewCheck(checkName, caption);
        e = edit(editName);
        AddGridRow(g, check, { e });
    };
    metaRow(about, CheckAboutPR, EditAboutPR, "CheckAboutPR", QStringLiteral("ページの説明(&B)"), "EditAboutPR");
    metaRow(about, CheckBoxAboutKWD, EditAboutKWD, "CheckBoxAboutKWD", QStringLiteral("キーワード(&K)"), "EditAboutKWD");
    metaRow(about, CheckAboutGenre, EditAboutGenre, "CheckAboutGenre", QStringLiteral("ジャンル(&J)"), "EditAboutGenre");
    QGridLayout* author = group(page5, QStringLiteral("著者の情報"));
    metaRow(author, CheckMetaName, EditMetaName, "CheckMetaName", QStringLiteral("著者の名前(&N)"), "EditMetaName");
    metaRow(author, CheckMetaMail, EditMetaMail, "CheckMetaMail", QStringLiteral("メールアドレス(&A)"), "EditMetaMail");
    page5->addStretch(1);

    // Reaches every check box below the dialog at any depth, whoever created it. It has to stay
    // after all tabs are built, since a box added later would not update the fields that depend on
    // it.
    for (QCheckBox* b : findChildren<QCheckBox*>())
        connect(b, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    // Just the radio buttons that decide whether a repeat dial is usable are connected. The
    // indexing and link choices enable nothing, so they are left out.
    for (QRadioButton* r : { RadioBgSoundNone, RadioBgSoundInfinite, RadioBgSoundRepeat, RadioEmbedNone,
                             RadioEmbeddInfinite, RadioEmbedRepeat })
        connect(r, &QRadioButton::toggled, this, [this] { EnableRefresh(); });
}

void TFormTagBody::FormShow()
{
    // The tab is chosen before the focus is set because the title field sits on the first one.
    // Focus comes last so that nothing done by the two FormShow calls can move it away.
    Pages->setCurrentIndex(0);
    Body.FormShow();
    TFormModelTagDialog::FormShow();
    EditTitle->setFocus();
}

// Changes only what can be edited: values stay in their fields and return when a box is ticked
// again. GetTagString tests the boxes themselves, not the enabled state, so a new optional field
// needs a line here and a check there.
void TFormTagBody::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    Body.EnableRefresh(false);
    enable({ EditCSS }, CheckBoxCSS->isChecked());
    enable({ ComboLanguage }, CheckLanguage->isChecked());
    enable({ EditBaseFont, TrackBaseFont }, CheckBaseFont->isChecked());
    enable({ ComboBaseFontName }, CheckBaseFontName->isChecked());
    enable({ EditBaseHref }, CheckBaseHREF->isChecked());
    enable({ EditBaseTarget }, CheckBaseTarget->isChecked());
    enable({ ComboDocType }, CheckDocType->isChecked());
    enable({ ComboKanji }, CheckKanji->isChecked());
    enable({ EditShortIcon }, CheckShortIcon->isChecked());
    enable({ EditAutoReload, EditAutoJumpURL }, CheckAutoReload->isChecked());
    enable({ EditAboutPR }, CheckAboutPR->isChecked());
    enable({ EditAboutKWD }, CheckBoxAboutKWD->isChecked());
    enable({ EditAboutGenre }, CheckAboutGenre->isChecked());
    enable({ EditMetaName }, CheckMetaName->isChecked());
    enable({ EditMetaMail }, CheckMetaMail->isChecked());
    // The sound fields depend on two levels. With CheckBgSound off, the volume field is greyed out
    // even if CheckSoundVolume is ticked; with it on, the repeat dial still waits for
    // RadioBgSoundRepeat.
    const bool sound = CheckBgSound->isChecked();
    enable({ EditBgsound, RadioBgSoundNone, RadioBgSoundInfinite, RadioBgSoundRepeat, CheckSoundVolume,
             CheckSoundBalance },
           sound);
    enable({ EditBgSoundRepeat }, sound && RadioBgSoundRepeat->isChecked());
    enable({ EditSoundVolume }, sound && CheckSoundVolume->isChecked());
    enable({ EditSoundBalance }, sound && CheckSoundBalance->isChecked());
    const bool plug = CheckEmbed->isChecked();
    enable({ EditEmbed, RadioEmbedNone, RadioEmbeddInfinite, RadioEmbedRepeat }, plug);
    enable({ EditEmbedRepeat }, plug && RadioEmbedRepeat->isChecked());
}

void TFormTagBody::ButtonOKClick()
{
    // The mode follows the DOCTYPE text: the default XHTML string turns it on and the HTML 4.01
    // one turns it off. Without a DOCTYPE the current mode is kept. This comes first so that the
    // base handler already runs under the new mode.
    if (CheckDocType->isChecked())
        SetXHTMLMode(ComboDocType->currentText().contains(QStringLiteral("XHTML"), Qt::CaseInsensitive));
    TFormModelTagDialog::ButtonOKClick();
}

// Kind 1 gives the closing text, any other kind everything from the top of the document to the
// start of BODY. The text passed in is replaced, not extended, and the result is always true.
// TITLE is written even when its field is empty.
bool TFormTagBody::GetTagString(int kind, SjisString& text)
{
    const TTagTextSettings s = CurrentTagTextSettings();
    const SjisString indent = GetTagIndent(s);
    const SjisString suffix = EmptyElementSuffix(s);
    const auto el = [&](const char* name) { return ApplyTagCase(s, 1, SjisString(name)); };
    // The keyword flag is passed as true for fixed names such as GENERATOR or STYLESHEET, and as
    // false for free text, paths and URLs.
    const auto attr = [&](const char* name, const QString& value, bool keyword) {
        return AttributeText(s, SjisString(name), Sjis(value), keyword, true);
    };
    // Writes one indented line for an element without content, as used in HEAD. The suffix from
    // the settings goes just before the closing bracket. Elements at the start of BODY are put
    // together separately because they take no indent.
    const auto empty = [&](const char* name, const SjisString& attributes) {
        return indent + SjisString("<") + el(name) + attributes + suffix + SjisString(">") + kCrLf;
    };
    const QString doctype = ComboDocType->currentText();
    // Needs both the ticked box and the word in the DOCTYPE, in any case. A frameset page has no
    // BODY: the opening part leaves it out, and the closing part writes a placeholder comment
    // where the BODY end tag would be.
    const bool frameset = CheckDocType->isChecked() && doctype.toUpper().contains(QStringLiteral("FRAMESET"));

    if (kind == 1) {
        text.clear();
        if (frameset)
            text += Sjis(u"<!-- TODO: ここに FRAMESET タグを挿入してください -->");
        else
            text += kCrLf + kCrLf + SjisString("</") + el("BODY") + SjisString(">");
        text += kCrLf + kCrLf + SjisString("</") + el("HTML") + SjisString(">") + kCrLf;
        return true;
    }

    const QString charset = ComboKanji->currentText();
    const QString language = ComboLanguage->currentText();
    // 1. The language of the page on HTML.
    SjisString htmlAttributes;
    // Starts from the check box but may still be switched off below, so the META line tests this
    // variable and not the box.
    bool charsetMeta = CheckKanji->isChecked();
    if (CheckLanguage->isChecked()) {
        if (s.XHTML) {
            // With the language box ticked, a "1.0" DOCTYPE gets both LANG and XML:LANG and keeps
            // the charset META. For one without "1.0", such as XHTML 1.1, only XML:LANG is written
            // and the META is dropped, leaving the XML declaration to name the encoding.
            const bool oneZero = doctype.contains(QStringLiteral("1.0"));
            if (oneZero)
                htmlAttributes += attr("LANG", language, true);
            htmlAttributes += attr("XML:LANG", language, true);
            htmlAttributes += attr("XMLNS", QStringLiteral("http://www.w3.org/1999/xhtml"), false);
            if (!oneZero)
                charsetMeta = false;
        } else {
            htmlAttributes += attr("LANG", language, true);
        }
    }
    // The XML declaration must be the very first thing in an XML document, so it goes ahead of the
    // DOCTYPE and nothing may be added before it. It names the encoding even when CheckKanji is
    // off.
    text.clear();
    // 2., 3., 4., 5.
    if (s.XHTML)
        text += Sjis(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(charset)) + kCrLf;
    if (CheckDocType->isChecked())
        text += SjisString("<!DOCTYPE html PUBLIC ") + Sjis(doctype) + SjisString(">") + kCrLf;
    text += SjisString("<") + el("HTML") + htmlAttributes + SjisString(">") + kCrLf + kCrLf;
    text += SjisString("<") + el("HEAD") + SjisString(">") + kCrLf;
    // 6. to 11. the META and LINK lines.
    if (charsetMeta)
        text += empty("META", attr("HTTP-EQUIV", QStringLiteral("CONTENT-TYPE"), true)
                                  + attr("CONTENT", QStringLiteral("text/html; charset=") + charset, false));
    // HTML allows one BASE element per document, so address and target are collected into a single
    // tag, with either of them optional.
    if (CheckBaseHREF->isChecked() || CheckBaseTarget->isChecked()) {
        SjisString a;
        if (CheckBaseHREF->isChecked())
            a += attr("HREF", EditBaseHref->text(), false);
        if (CheckBaseTarget->isChecked())
            a += attr("TARGET", EditBaseTarget->text(), false);
        text += empty("BASE", a);
    }
    if (CheckGenerator->isChecked())
        text += empty("META", attr("NAME", QStringLiteral("GENERATOR"), true)
                                  + attr("CONTENT", QString::fromUtf8(kGenerator), false));
    if (CheckAutoReload->isChecked()) {
        // A delay of 10 and the target next.html give "10;URL=next.html". With no target the
        // content is just "10", which makes the browser reload the same page.
        QString content = EditAutoReload->text().trimmed();
        if (!EditAutoJumpURL->Text().isEmpty())
            content += QStringLiteral(";URL=") + EditAutoJumpURL->Text();
        text += empty("META", attr("HTTP-EQUIV", QStringLiteral("Refresh"), true) + attr("CONTENT", content, false));
    }
    // Collects up to two words for a single ROBOTS line. Indexing allowed and links refused gives
    // "INDEX,NOFOLLOW" before the case setting is applied; a choice left on "ignore" adds nothing.
    // Once "ignore" is ruled out, a button that isn't "accept" must be "no".
    QStringList robots;
    if (!RadioRIDXIgnore->isChecked())
        robots << FromSjis(ApplyTagCase(s, 2, SjisString(RadioRIDXAccept->isChecked() ? "INDEX" : "NOINDEX")));
    if (!RadioLinkIgnore->isChecked())
        robots << FromSjis(ApplyTagCase(s, 2, SjisString(RadioLinkAccept->isChecked() ? "FOLLOW" : "NOFOLLOW")));
    if (!robots.isEmpty())
        text += empty("META", attr("NAME", QStringLiteral("ROBOTS"), true) + attr("CONTENT", robots.join(u','), false));
    // Rows are written in this order, each as a NAME and CONTENT pair. The mail address is missing
    // here because it goes out as a LINK further down.
    const struct {
        QCheckBox* check;
        const char* name;
        QLineEdit* edit;
    } metas[] = { { CheckAboutPR, "DESCRIPTION", EditAboutPR },
                  { CheckBoxAboutKWD, "KEYWORDS", EditAboutKWD },
                  { CheckAboutGenre, "CLASSIFICATION", EditAboutGenre },
                  { CheckMetaName, "AUTHOR", EditMetaName } };
    for (const auto& m : metas) {
        if (m.check->isChecked())
            text += empty("META", attr("NAME", QString::fromLatin1(m.name), true) + attr("CONTENT", m.edit->text(), false));
    }
    if (CheckMIMEStyle->isChecked())
        text += empty("META", attr("HTTP-EQUIV", QStringLiteral("CONTENT-STYLE-TYPE"), true)
                                  + attr("CONTENT", QStringLiteral("text/css"), false));
    if (CheckMIMEJS->isChecked())
        text += empty("META", attr("HTTP-EQUIV", QStringLiteral("CONTENT-SCRIPT-TYPE"), true)
                                  + attr("CONTENT", QStringLiteral("text/javascript"), false));
    if (CheckMetaMail->isChecked())
        text += empty("LINK", attr("REV", QStringLiteral("MADE"), true) + attr("HREF", EditMetaMail->text(), false));
    if (CheckBoxCSS->isChecked())
        text += empty("LINK", attr("REL", QStringLiteral("STYLESHEET"), true)
                                  + attr("TYPE", QStringLiteral("text/css"), false) + attr("HREF", EditCSS->Text(), false));
    if (CheckShortIcon->isChecked())
        text += empty("LINK", attr("REL", QStringLiteral("SHORTCUT ICON"), true)
                                  + attr("HREF", EditShortIcon->Text(), false));
    // 12., 13.
    text += indent + SjisString("<") + el("TITLE") + SjisString(">") + EscapeHTML(s, Sjis(EditTitle->text()))
        + SjisString("</") + el("TITLE") + SjisString(">") + kCrLf;
    text += SjisString("</") + el("HEAD") + SjisString(">") + kCrLf + kCrLf;
    // 14. BODY and what stands at its start.
    if (!frameset) {
        // Has to come before the base class writes the BODY tag, because that tag is built from
        // the state the dialog is in at that point.
        Body.BeforeText(*this);
        SjisString bodyTag;
        // The qualified call reaches the base version; a plain one would enter this method again.
        // It gets a string of its own so that the head already collected in text can't be
        // affected.
        TFormModelTagDialog::GetTagString(0, bodyTag);
        text += bodyTag + kCrLf + kCrLf;
        SjisString extras;
        // Size and font name share one BASEFONT tag, and each attribute appears only if its own
        // box is ticked.
        if (CheckBaseFont->isChecked() || CheckBaseFontName->isChecked()) {
            SjisString a;
            if (CheckBaseFont->isChecked())
                a += attr("SIZE", EditBaseFont->text().trimmed(), false);
            if (CheckBaseFontName->isChecked())
                a += attr("FACE", ComboBaseFontName->Text(), false);
            extras += SjisString("<") + el("BASEFONT") + a + suffix + SjisString(">") + kCrLf;
        }
        if (CheckBgSound->isChecked()) {
            // LOOP is left out when no repeat is chosen, is INFINITE for endless play, and is
            // otherwise the number from the dial, for example "3".
            SjisString a = attr("SRC", EditBgsound->Text(), false);
            if (RadioBgSoundInfinite->isChecked())
                a += attr("LOOP", QStringLiteral("INFINITE"), true);
            else if (RadioBgSoundRepeat->isChecked())
                a += attr("LOOP", EditBgSoundRepeat->text().trimmed(), true);
            if (CheckSoundVolume->isChecked())
                a += attr("VOLUME", EditSoundVolume->text().trimmed(), true);
            if (CheckSoundBalance->isChecked())
                a += attr("BALANCE", EditSoundBalance->text().trimmed(), true);
            extras += SjisString("<") + el("BGSOUND") + a + suffix + SjisString(">") + kCrLf;
        }
        if (CheckEmbed->isChecked()) {
            SjisString a = attr("SRC", EditEmbed->Text(), false);
            // Unlike BGSOUND, LOOP is always written here: TRUE for endless play, the count for a
            // fixed number, FALSE for none.
            a += attr("LOOP",
                      RadioEmbeddInfinite->isChecked() ? QStringLiteral("TRUE")
                          : RadioEmbedRepeat->isChecked() ? EditEmbedRepeat->text().trimmed()
                                                          : QStringLiteral("FALSE"),
                      true);
            // The player is hidden and offers the reader no button to press, so it has to start by
            // itself.
            a += attr("AUTOSTART", QStringLiteral("TRUE"), true) + attr("HIDDEN", QStringLiteral("TRUE"), true);
            extras += SjisString("<") + el("EMBED") + a + suffix + SjisString(">") + kCrLf;
        }
        text += extras;
    }
    return true;
}
