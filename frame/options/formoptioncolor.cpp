/*
 * Edits the syntax highlighter sets on private copies in m_sets, one set per tab. showSet fills
 * the controls from the chosen copy, selectItem loads one colour item, and itemChange writes that
 * item back as soon as a control changes. The keyword text is the exception: storeWords collects
 * it only when the tab changes or OK is pressed. m_changing keeps the loading of a control from
 * counting as an edit. ButtonOkClick moves the copies into the global EditorExtColors, saves them
 * and applies them.
 */
#include "frame/options/formoptioncolor.h"

#include "foundation/controls/colorpane.h"
#include "foundation/lumocnst.h"
#include "foundation/messages.h"
#include "frame/options/formoptioneditor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

TFormOptionColor::TFormOptionColor(QWidget* owner) : QDialog(owner), m_sets(EditorExtColors)
{
    setObjectName(QStringLiteral("FormOptionColor"));
    setWindowTitle(QStringLiteral("エディタカラー オプション"));
    auto* outer = new QVBoxLayout(this);
    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    for (const char* tab : { "HTML", "Perl", "Java", "C++", "Delphi" })
        TabControl->addTab(QString::fromLatin1(tab));
    outer->addWidget(TabControl);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* colours = new QGroupBox(QStringLiteral("カラー"), this);
    auto* cl = new QVBoxLayout(colours);
    ListBoxColor = new QListWidget(colours);
    ListBoxColor->setObjectName(QStringLiteral("ListBoxColor"));
    ListBoxColor->setIconSize(QSize(18, 18));
    cl->addWidget(ListBoxColor, 1);
    auto* line = new QHBoxLayout;
    ColorFore = new TColorPane(colours);
    ColorFore->setObjectName(QStringLiteral("ColorFore"));
    ColorBack = new TColorPane(colours);
    ColorBack->setObjectName(QStringLiteral("ColorBack"));
    ConnectOtherColor(*ColorFore);
    ConnectOtherColor(*ColorBack);
    auto* foreLabel = new QLabel(QStringLiteral("色(C):"), colours);
    foreLabel->setBuddy(ColorFore);
    auto* backLabel = new QLabel(QStringLiteral("背景色(&K):"), colours);
    backLabel->setBuddy(ColorBack);
    line->addWidget(foreLabel);
    line->addWidget(ColorFore);
    line->addWidget(backLabel);
    line->addWidget(ColorBack);
    line->addStretch(1);
    cl->addLayout(line);
    CheckBold = new QCheckBox(QStringLiteral("太字(&B)"), colours);
    CheckBold->setObjectName(QStringLiteral("CheckBold"));
    cl->addWidget(CheckBold);
    auto* unite = new QPushButton(QStringLiteral("標準の背景色に統一(&T)"), colours);
    unite->setObjectName(QStringLiteral("ButtonForeColor"));
    cl->addWidget(unite);
    body->addWidget(colours, 1);

    auto* right = new QVBoxLayout;
    auto* words = new QGroupBox(QStringLiteral("予約語リスト"), this);
    auto* wl = new QVBoxLayout(words);
    MemoReserveWords = new QPlainTextEdit(words);
    MemoReserveWords->setObjectName(QStringLiteral("MemoReserveWords"));
    MemoReserveWords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoReserveWords->setLineWrapMode(QPlainTextEdit::NoWrap);
    wl->addWidget(MemoReserveWords);
    right->addWidget(words, 1);
    auto* options = new QGroupBox(QStringLiteral("オプション"), this);
    auto* ol = new QVBoxLayout(options);
    auto* ext = new QHBoxLayout;
    EditExt = new QLineEdit(options);
    EditExt->setObjectName(QStringLiteral("EditExt"));
    auto* extLabel = new QLabel(QStringLiteral("拡張子(&E)"), options);
    extLabel->setBuddy(EditExt);
    ext->addWidget(extLabel);
    ext->addWidget(EditExt, 1);
    ol->addLayout(ext);
    CheckOption = new QCheckBox(QStringLiteral("ヒア ドキュメント内でのHTMLの色分けを有効(&H)"), options);
    CheckOption->setObjectName(QStringLiteral("CheckOption"));
    ol->addWidget(CheckOption);
    right->addWidget(options);
    body->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (ButtonOkClick())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(TabControl, &QTabBar::currentChanged, this, [this](int i) { showSet(i); });
    connect(ListBoxColor, &QListWidget::currentRowChanged, this, [this] { selectItem(); });
    connect(ColorFore, &TColorPane::OnChange, this, [this] { itemChange(); });
    connect(ColorBack, &TColorPane::OnChange, this, [this] { itemChange(); });
    connect(CheckBold, &QCheckBox::toggled, this, [this] { itemChange(); });
    connect(EditExt, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_changing && m_shown >= 0)
            m_sets[std::size_t(m_shown)].Exts = t;
    });
    connect(CheckOption, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_changing && m_shown >= 0)
            m_sets[std::size_t(m_shown)].Options[1] = on;
    });
    connect(unite, &QPushButton::clicked, this, [this] { uniteBackground(); });
    // Adding the first tab already made it current, before currentChanged was connected, so the
    // first set has to be shown by hand.
    showSet(0);
    resize(620, 460);
}

TFormOptionColor::~TFormOptionColor() = default;

// Reads the memo into the set on show, one word per line with empty lines dropped: "if", "",
// "else" becomes two keywords. Before the first showSet m_shown is -1 and there is no set to write
// to.
void TFormOptionColor::storeWords()
{
    if (m_shown < 0)
        return;
    QStringList words = MemoReserveWords->toPlainText().split(u'\n');
    words.removeAll(QString());
    m_sets[std::size_t(m_shown)].Keywords = words;
}

// Draws a sample character in the item's two colours and weight as its list icon. Items count from
// 1, as in the colour arrays, and m_shown must already name a set because it is the index into
// m_sets.
QIcon TFormOptionColor::swatch(int item) const
{
    const TEditorExtColor& s = m_sets[std::size_t(m_shown)];
    QPixmap pm(18, 18);
    pm.fill(ColorToQColor(s.BackColor[std::size_t(item)], palette()));
    QPainter p(&pm);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(0, 0, 17, 17);
    QFont f = font();
    f.setBold(s.Bold[std::size_t(item)]);
    p.setFont(f);
    p.setPen(ColorToQColor(s.ForeColor[std::size_t(item)], palette()));
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("色"));
    return QIcon(pm);
}

// List rows count from 0 and items from 1, so item 3 is row 2; an item without a row is passed
// over.
void TFormOptionColor::refreshSwatch(int item)
{
    if (QListWidgetItem* row = ListBoxColor->item(item - 1))
        row->setIcon(swatch(item));
}

void TFormOptionColor::showSet(int set)
{
    if (set < 0 || set >= HighlighterCount)
        return;
    m_changing = true;
    // The memo still holds the words of the set being left, so they must be stored before m_shown
    // moves on; the other order would write them into the new set.
    storeWords();
    m_shown = set;
    const TEditorExtColor& s = m_sets[std::size_t(set)];
    ListBoxColor->clear();
    const QStringList captions = HighlighterItemCaptionList(set);
    for (int i = 0; i < captions.size(); ++i)
        ListBoxColor->addItem(new QListWidgetItem(swatch(i + 1), captions[i]));
    MemoReserveWords->setPlainText(s.Keywords.join(u'\n'));
    EditExt->setText(s.Exts);
    CheckOption->setChecked(s.Options[1]);
    // Only the Perl tab (index 1) shows the here-document option.
    CheckOption->setVisible(set == 1);
    m_changing = false;
    ListBoxColor->setCurrentRow(0);
    selectItem();
}

// Loads the current row's colours and bold flag into the controls. m_changing is put back to its
// former value rather than cleared, so that a caller which already holds the flag keeps it.
void TFormOptionColor::selectItem()
{
    const int item = ListBoxColor->currentRow() + 1;
    if (item < 1 || m_shown < 0)
        return;
    const bool was = m_changing;
    m_changing = true;
    const TEditorExtColor& s = m_sets[std::size_t(m_shown)];
    ColorFore->SetColor(s.ForeColor[std::size_t(item)]);
    ColorBack->SetColor(s.BackColor[std::size_t(item)]);
    CheckBold->setChecked(s.Bold[std::size_t(item)]);
    m_changing = was;
}

// Copies both colours and the bold flag together into the current item. Without the m_changing
// test, a signal raised halfway through selectItem would store the previous item's remaining
// values under the new one.
void TFormOptionColor::itemChange()
{
    const int item = ListBoxColor->currentRow() + 1;
    if (m_changing || item < 1 || m_shown < 0)
        return;
    TEditorExtColor& s = m_sets[std::size_t(m_shown)];
    s.ForeColor[std::size_t(item)] = ColorFore->Color();
    s.BackColor[std::size_t(item)] = ColorBack->Color();
    s.Bold[std::size_t(item)] = CheckBold->isChecked();
    refreshSwatch(item);
}

// Gives the items of the set on show the background of item 1 of EditorOption.Colors. That is the
// applied option, so a background still pending in the editor options dialog is not used.
void TFormOptionColor::uniteBackground()
{
    if (m_shown < 0)
        return;
    TEditorExtColor& s = m_sets[std::size_t(m_shown)];
    const int count = HighlighterItemCounts[std::size_t(m_shown)];
    for (int i = 1; i <= count; ++i) {
        s.BackColor[std::size_t(i)] = EditorOption.Colors[1].BkColor;
        refreshSwatch(i);
    }
    // The panes still show the old background of the current item, so it is loaded again.
    selectItem();
}

bool TFormOptionColor::ButtonOkClick()
{
    // Words typed since the last tab change exist only in the memo until now.
    storeWords();
    // SaveSyntaxColors takes no argument, so the copies must be in EditorExtColors before the
    // call; the old sets are kept to be put back if writing fails. The dialog then stays open with
    // the edits still in m_sets.
    const std::array<TEditorExtColor, 5> before = EditorExtColors;
    EditorExtColors = m_sets;
    if (!SaveSyntaxColors()) {
        EditorExtColors = before;
        MessageDlg(QStringLiteral("設定ファイルに書き込めませんでした。"), mtError, mbOK, this);
        return false;
    }
    ApplySyntaxColors();
    if (parentWidget())
        parentWidget()->window()->update();
    return true;
}
