/*
 * Builds a date-format text from a table of specifiers and previews it with the current time. The
 * list widget, its delegate and AppendSpecifier all look the table up by row number, so list row n
 * must stay table line n. A change of the text in ComboFormat, typed or appended, leads to
 * UpdatePreview, and a timer repeats that between showEvent and hideEvent. The finished text stays
 * in ComboFormat; nothing here stores it.
 */
#include "frame/options/formsetdateformat.h"

#include "foundation/convert/datetimeformat.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// A null specifier is the only mark of a heading, and painting, list filling and appending each
// test for it. Both texts are read as UTF-8 wherever they are used.
const QList<TDateFormatLine> kLines = {
    { nullptr, "日時" },
    { "c", "システムで定義された、日付と時刻" },
    { "ddddd", "システムで定義された、短い形式の日付" },
    { "dddddd", "システムで定義された、長い形式の日付" },
    { "t", "システムで定義された、短い形式の時刻" },
    { "tt", "システムで定義された、長い形式の時刻" },
    { nullptr, "元号" },
    { "e", "元号に基づく、和暦の年 (1995 年ならば 7)" },
    { "ee", "元号に基づく、2 桁の和暦の年 (1995 年ならば 07)" },
    { "g", "元号の頭文字 (明, 大, 昭, 平)" },
    { "gg", "元号 (明治, 大正, 昭和, 平成)" },
    { nullptr, "年月日" },
    { "yy", "西暦の年の下 2 桁 (00～99)" },
    { "yyyy", "西暦の年 (4 桁)" },
    { "m", "月 (1～12)。ただし h / hh の直後に指定した場合は、分になる" },
    { "mm", "2 桁の月 (01～12)。ただし h / hh の直後に指定した場合は、分になる" },
    { "mmm", "省略形の月名 (1月～12月)" },
    { "mmmm", "完全な形の月名 (1月～12月)" },
    { "d", "日 (1～31)" },
    { "dd", "2 桁の日 (01～31)" },
    { nullptr, "曜日" },
    { "aaa", "日本語での、省略形の曜日 (日～土)" },
    { "aaaa", "日本語での、完全な形の曜日 (日曜日～土曜日)" },
    { "ddd", "省略形の曜日 (日～土)" },
    { "dddd", "完全な形の曜日 (日曜日～土曜日)" },
    { nullptr, "午前・午後 (先行する h / hh を 12 時間形式に変更)" },
    { "am/pm", "午前は「am」、午後は「pm」" },
    { "AM/PM", "午前は「AM」、午後は「PM」" },
    { "a/p", "午前は「a」、午後は「p」" },
    { "A/P", "午前は「A」、午後は「P」" },
    { "ampm", "システムで定義された、「午前」または「午後」" },
    { nullptr, "時刻" },
    { "h", "時 (0～23)" },
    { "hh", "2 桁の時 (00～23)" },
    { "n", "分 (0～59)" },
    { "nn", "2 桁の分 (00～59)" },
    { "s", "秒 (0～59)" },
    { "ss", "2 桁の秒 (00～59)" },
    { "z", "ミリ秒 (0～999)" },
    { "zz", "ミリ秒 (0～999)" },
    { "zzz", "ミリ秒 (000～999)" },
    { nullptr, "その他" },
    { "/", "日付の区切り文字" },
    { ":", "時刻の区切り文字" },
    { "'xx'", "囲まれた文字をそのまま挿入、形式には影響を与えない" },
    { "\"xx\"", "囲まれた文字をそのまま挿入、形式には影響を与えない" },
};

// A heading stands out in inverted colours; a specifier line shows the
// specifier in bold with its description in a column beside it.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row itself without calling the base class, so background, selection and
    // focus frame all have to be drawn here.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        // A row outside the table has no line to show and would index past its end.
        if (row < 0 || row >= kLines.size())
            return;
        const TDateFormatLine& line = kLines[row];
        const QRect r = option.rect;
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        QFont bold = option.font;
        bold.setBold(true);
        p->save();
        // The 3 pixels above the text belong to the 5 that sizeHint adds to the font height. With
        // a font height of 15 the row is 20 high, the text starts at 3 and 2 pixels stay free
        // below.
        const int top = r.top() + 3;
        const int height = r.height() - 3;
        if (!line.specifier) {
            // The roles are swapped on purpose, with the text colour as background and the window
            // colour for the letters. A selected heading takes the same highlight colours as a
            // specifier line.
            p->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::WindowText));
            p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Window));
            p->setFont(bold);
            p->drawText(QRect(r.left() + 2, top, r.width() - 2, height), Qt::AlignLeft | Qt::AlignTop,
                        QString::fromUtf8(line.text));
        } else {
            p->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
            p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            p->setFont(bold);
            p->drawText(QRect(r.left() + 2, top, r.width() - 2, height), Qt::AlignLeft | Qt::AlignTop,
                        QString::fromUtf8(line.specifier));
            // The descriptions stand in one column clear of the widest specifier.
            const int column = descriptionColumn(bold);
            // Back to the plain font for the description; the column was measured with the bold
            // one because the specifiers are drawn in bold.
            p->setFont(option.font);
            p->drawText(QRect(r.left() + column, top, r.width() - column, height), Qt::AlignLeft | Qt::AlignTop,
                        QString::fromUtf8(line.text));
        }
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it
            // is shrunk to stay inside the row.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    // Measures all specifiers, not just the row being painted, so each row gets the same column. A
    // widest specifier of 60 pixels gives 70; one of 40 gives 50, which the minimum lifts to 56.
    static int descriptionColumn(const QFont& bold)
    {
        const QFontMetrics metrics(bold);
        int widest = 0;
        for (const TDateFormatLine& line : kLines)
            if (line.specifier)
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(line.specifier)));
        return std::max(56, widest + 10);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height() + 5);
        return size;
    }
};

} // namespace

const QList<TDateFormatLine>& DateFormatLines()
{
    return kLines;
}

// The window has no frame, so the panel supplies the border and eventFilter supplies the moving.
TFormSetDateFormat::TFormSetDateFormat(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSetDateFormat"));
    setWindowTitle(QStringLiteral("日付形式の設定"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The panel with its raised frame stands in for the window's own frame.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);

    auto* formatLabel = new QLabel(QStringLiteral("書式(&F):"), panel);
    ComboFormat = new QComboBox(panel);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->setEditable(true);
    // Enter in the field must not add the typed text to the drop-down list.
    ComboFormat->setInsertPolicy(QComboBox::NoInsert);
    formatLabel->setBuddy(ComboFormat);
    layout->addWidget(formatLabel);
    layout->addWidget(ComboFormat);

    PanelPreview = new QLabel(panel);
    PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
    PanelPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    PanelPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Worked out from the fixed font, so it must follow setFont. It keeps the preview from
    // collapsing when the format gives an empty text.
    PanelPreview->setMinimumHeight(PanelPreview->fontMetrics().height() + 10);
    // Quoted text in a format may look like markup; as plain text it is shown letter for letter.
    PanelPreview->setTextFormat(Qt::PlainText);
    PanelPreview->setBackgroundRole(QPalette::Base);
    PanelPreview->setAutoFillBackground(true);
    layout->addWidget(PanelPreview);

    auto* listLabel = new QLabel(QStringLiteral("書式文字列の一覧(&L): - ダブルクリック または スペース キーで入力"), panel);
    ListFormat = new QListWidget(panel);
    ListFormat->setObjectName(QStringLiteral("ListFormat"));
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    ListFormat->setItemDelegate(new LineDelegate(ListFormat));
    for (const TDateFormatLine& line : kLines)
        ListFormat->addItem(line.specifier ? QString::fromUtf8(line.specifier) : QString::fromUtf8(line.text));
    // With no current line, Space asks for row -1, which AppendSpecifier ignores.
    ListFormat->setCurrentRow(-1);
    listLabel->setBuddy(ListFormat);
    layout->addWidget(listLabel);
    layout->addWidget(ListFormat, 1);

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // Both pointers are filled by this call, and the connects below depend on that.
    AddOkCancelRow(layout, ok, cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // This signal comes for typed text and for setEditText alike, so AppendSpecifier need not
    // update the preview.
    connect(ComboFormat, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
    connect(ListFormat, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { AppendSpecifier(ListFormat->row(item)); });
    ListFormat->installEventFilter(this);
    // The preview is not in this list, so a press on it does not move the window.
    for (QWidget* w : { static_cast<QWidget*>(panel), static_cast<QWidget*>(formatLabel), static_cast<QWidget*>(listLabel) })
        w->installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, [this] { UpdatePreview(); });
    resize(440, 420);
}

TFormSetDateFormat::~TFormSetDateFormat() = default;

void TFormSetDateFormat::UpdatePreview()
{
    PanelPreview->setText(FormatDateTime(ComboFormat->currentText(), QDateTime::currentDateTime()));
}

void TFormSetDateFormat::AppendSpecifier(int row)
{
    if (row < 0 || row >= kLines.size() || !kLines[row].specifier)
        return;
    // The text is added at the end wherever the cursor stands: "yyyy/" with the line "mm" becomes
    // "yyyy/mm".
    ComboFormat->setEditText(ComboFormat->currentText() + QString::fromUtf8(kLines[row].specifier));
}

void TFormSetDateFormat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A line that is already selected when the dialog is shown is appended as if it had been
    // double-clicked.
    if (ListFormat->selectionModel()->hasSelection())
        AppendSpecifier(ListFormat->currentRow());
    // The first tick of the timer comes only after 250 ms, so the preview is filled at once.
    UpdatePreview();
    m_timer->start();
}

void TFormSetDateFormat::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QDialog::hideEvent(event);
}

bool TFormSetDateFormat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListFormat && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Space counts; with a modifier the key goes on to the list. Returning true
        // keeps the list from also using Space for its own selection.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            AppendSpecifier(ListFormat->currentRow());
            return true;
        }
    } else if (watched != ListFormat && event->type() == QEvent::MouseButtonPress) {
        // Without a title bar, the panel and its labels are where the window is taken to move it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && windowHandle()) {
            // The window system takes over the drag from here. The window handle is tested first
            // because it is null until the native window exists.
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
