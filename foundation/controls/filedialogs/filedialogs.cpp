/*
 * Runs open and save dialogs on top of QFileDialog and hands the answer back through the
 * component's own fields. Execute builds a dialog on its stack, fills it from those fields, lets
 * subclasses add panes in DialogShown, runs it through a replaceable runner and copies the names
 * back only on acceptance. While it is open, name changes pass through setCurrentName to
 * SelectionChanged, where the picture and text dialogs refresh their previews; DialogClosing
 * removes the panes again. The main form, the remembered growth, the runner and the error reporter
 * are shared by all instances.
 */
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/codes/codeoptions.h"
#include "foundation/codes/docflags.h"
#include "foundation/codes/textfile.h"

#include "foundation/picture.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <cmath>

namespace {

// State shared by the whole family for the run.
QSize g_growth(0, 0);
// Reads as null once the form is destroyed; Execute then takes the active window as parent and
// PlaceDialog the first screen.
QPointer<QWidget> g_mainForm;
bool g_useLatestDialogs = false;
TFileDialogRunner g_runner;
// When set, it receives the text preview's read errors in place of a message box.
std::function<void(const QString&)> g_errorReporter;

// Upper bound on what a text preview reads, however large the file. The cut may fall inside a
// multi-byte character.
constexpr int kPreviewBytes = 1024;

// The dialog itself: accepts a typed name of a missing file after a question
// when the component asks for the create prompt.
class TQtFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    bool createPrompt = false;
    // Filled only when the create question was answered with Yes; while it is empty, Execute takes
    // selectedFiles() instead.
    QStringList acceptedFiles;
    QStringList typedNames() const;

    void accept() override
    {
        acceptedFiles.clear();
        if (createPrompt && acceptMode() == AcceptOpen) {
            // The names in the name box (several are quoted); the list's
            // selection holds only the names that exist.
            QStringList files = typedNames();
            if (files.isEmpty())
                files = selectedFiles();
            QStringList missing;
            for (const QString& f : files) {
                if (!QFileInfo::exists(f))
                    missing << f;
            }
            if (!files.isEmpty() && !missing.isEmpty()) {
                // Every missing name is checked before the question, so one bad folder among
                // several names stops the prompt for the whole lot.
                for (const QString& f : missing) {
                    if (!QFileInfo(QFileInfo(f).absolutePath()).isDir())
                        return QFileDialog::accept();  // the dialog reports the bad folder
                }
                // One question covers all the missing names, but only the first is shown.
                const QString text = QDir::toNativeSeparators(missing.first())
                    + QStringLiteral("\nこのファイルは存在しません。\nファイルを作成しますか?");
                ui::MessageRequest q;
                q.owner = this;
                q.title = windowTitle();
                q.content = text;
                q.icon = QMessageBox::Question;
                q.buttons = QMessageBox::Yes | QMessageBox::No;
                q.defaultButton = QMessageBox::Yes;
                // Any answer but Yes leaves the dialog open, so the user can correct the name.
                if (ui::ShowMessageBox(q) != QMessageBox::Yes)
                    return;
                acceptedFiles = files;
                // Closes the box directly: QFileDialog::accept in an existing-file mode would
                // refuse the missing names the user has just agreed to create.
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

// Several names stand in quotes, a single one may be bare. Splitting at the quotes leaves the
// names at the odd places: "a.txt" "b.txt" gives an empty part, a.txt, a blank, b.txt and an empty
// part, so parts 1 and 3 are taken. Relative names are resolved against the folder on show.
// Without a name edit, or with a blank one, the list is empty and accept() falls back on
// selectedFiles().
QStringList TQtFileDialog::typedNames() const
{
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = edit ? edit->text().trimmed() : QString();
    QStringList names;
    if (text.isEmpty())
        return names;
    if (text.contains(u'"')) {
        const QStringList parts = text.split(u'"');
        for (int i = 1; i < parts.size(); i += 2)
            if (!parts[i].isEmpty())
                names << parts[i];
    } else {
        names << text;
    }
    QStringList out;
    for (const QString& n : names)
        out << QDir::cleanPath(QFileInfo(n).isAbsolute() ? n : directory().absoluteFilePath(n));
    return out;
}

int DefaultRunner(TCoolOpenDialog&, QFileDialog& dialog)
{
    return dialog.exec();
}

// Picks the encoding in this order: a UTF-16LE mark, a UTF-8 mark, valid UTF-8 with at least one
// byte from 0x80 up, and last the conversion for Japanese text.
QString DecodePreview(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(b.mid(2));
    }
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing the result in a QString is what runs the decoder, so this must come before
    // hasError(). The decoder keeps state: a character cut off at the end of the bytes is held as
    // unfinished and not counted as an error.
    QString asUtf8 = utf8.decode(b);
    bool multiByte = false;
    for (char c : b) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            multiByte = true;
            break;
        }
    }
    QString text;
    // Bytes below 0x80 prove nothing by themselves, since JIS text consists of them too, so
    // without a mark they go to the converter. A b shorter than bytes means a UTF-8 mark was
    // removed; then even plain ASCII is taken as UTF-8.
    if (!utf8.hasError() && (multiByte || b.size() != bytes.size())) {
        text = asUtf8;
    } else {
        // The beginning as the document will show it: JIS and EUC-JP text is
        // converted as opening converts it (an EUC-JP site would otherwise
        // preview as garbage).
        text = cp932::toUnicode(
            ConvertLoadedText(std::string(b.constData(), static_cast<std::size_t>(b.size())), CurrentTextCodeOptions(),
                              tlPlain));
    }
    text.replace(QChar(0), QChar(u' '));
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Filters

QList<TFileFilterEntry> ParseFileFilter(const QString& filter)
{
    QList<TFileFilterEntry> out;
    const QStringList parts = filter.split(u'|');
    // Captions and pattern lists alternate: "Text|*.txt; *.log|All|*.*" gives two entries, the
    // first with the patterns *.txt and *.log. A caption with no pattern part after it is dropped,
    // so an empty filter gives no entries and a trailing bar adds none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilterEntry e;
        e.caption = parts[i];
        for (const QString& p : parts[i + 1].split(u';')) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                e.patterns << t;
        }
        out << e;
    }
    return out;
}

// Makes one Qt filter per entry in the same order, so that Execute can use one index for both
// lists. An entry with *.txt and *.log becomes "f (*.txt *.log)"; one without patterns shows every
// file.
QStringList QtNameFiltersFor(const QList<TFileFilterEntry>& entries)
{
    QStringList out;
    for (const TFileFilterEntry& e : entries) {
        QStringList pats;
        // To Qt, *.* would match only names that contain a dot, so files without an extension
        // would vanish from the list.
        for (const QString& p : e.patterns)
            pats << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        if (pats.isEmpty())
            pats << QStringLiteral("*");
        // Qt reads the patterns from the parentheses at the end; the combo box
        // is relabelled with the caption afterwards.
        out << QStringLiteral("f (%1)").arg(pats.join(u' '));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Text preview

bool IsFormFileName(const QString& fileName)
{
    const QString lower = fileName.toLower();
    return lower.endsWith(QLatin1String(".dfm")) || lower.endsWith(QLatin1String(".~df"))
        || lower.endsWith(QLatin1String(".~dfm"));
}

// Sets the error only when an existing file cannot be opened. An empty name, a pattern, a folder
// or a missing file gives an empty text and no error, since such names come up while the user is
// still typing.
QString TextPreviewOf(const QString& fileName, QString* error)
{
    if (error)
        error->clear();
    if (fileName.isEmpty() || fileName.contains(u'*') || fileName.contains(u'?'))
        return {};
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        return {};
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    // A form file would be read whole for conversion to its text form; there is
    // no converter here, so its raw beginning is shown like any other file.
    const QByteArray bytes = f.read(kPreviewBytes);
    return DecodePreview(bytes);
}

// ---------------------------------------------------------------------------
// TCoolOpenDialog

TCoolOpenDialog::TCoolOpenDialog(QObject* owner) : QObject(owner) {}

TCoolOpenDialog::~TCoolOpenDialog() = default;

void TCoolOpenDialog::SetMainForm(QWidget* form)
{
    g_mainForm = form;
}

// Centres the window across the main form's screen and leaves a third of the spare height above
// it. A 640 x 420 window on a 1920 x 1080 screen at the origin goes to x = 1280 / 2 = 640 and y =
// 660 / 3 = 220.
void TCoolOpenDialog::PlaceDialog(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = nullptr;
    if (g_mainForm)
        screen = g_mainForm->screen();
    if (!screen) {
        const auto screens = QGuiApplication::screens();
        if (!screens.isEmpty())
            screen = screens.first();
    }
    if (!screen)
        return;
    const QRect mon = screen->geometry();
    const int w = window->frameGeometry().width();
    const int h = window->frameGeometry().height();
    const int x = mon.left() + (mon.width() - w) / 2;
    const int y = mon.top() + (mon.height() - h) / 3;
    window->move(x, y);
}

QSize TCoolOpenDialog::RememberedGrowth()
{
    return g_growth;
}

void TCoolOpenDialog::ResetRememberedGrowth()
{
    g_growth = QSize(0, 0);
}

void TCoolOpenDialog::SetDialogRunner(TFileDialogRunner runner)
{
    g_runner = std::move(runner);
}

// Without a runner set it wraps DefaultRunner, so the result is never empty and Execute can call
// it at once.
TFileDialogRunner TCoolOpenDialog::DialogRunner()
{
    return g_runner ? g_runner : TFileDialogRunner(DefaultRunner);
}

// Creates the panel on the first call of a run and returns the same one afterwards. It goes into a
// new last row of the dialog's grid, across all columns. The dialog owns it, which is why Execute
// forgets the pointer at the end of each run.
QWidget* TCoolOpenDialog::ExtensionPanel(QFileDialog& dialog)
{
    if (m_panel)
        return m_panel;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    m_panel = new QWidget(&dialog);
    m_panel->setObjectName(QStringLiteral("extensionPanel"));
    if (grid)
        grid->addWidget(m_panel, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(m_panel);
    return m_panel;
}

// Reports a name only when it differs from the last one. Several signals can announce the same
// click, and this check keeps the preview from being loaded for each of them. With no dialog open
// the name is stored without a report.
void TCoolOpenDialog::setCurrentName(const QString& name)
{
    if (name == m_currentName)
        return;
    m_currentName = name;
    if (m_dialog)
        SelectionChanged(*m_dialog);
}

void TCoolOpenDialog::SetUseLatestCommonDialogs(bool on)
{
    g_useLatestDialogs = on;
}

bool TCoolOpenDialog::UseLatestCommonDialogs()
{
    return g_useLatestDialogs;
}

// Own panes rule the desktop's dialog out, because ExtensionPanel places them in the layout of
// Qt's dialog.
bool TCoolOpenDialog::UsesDesktopDialog() const
{
    return g_useLatestDialogs && (Options & ofOldStyleDialog) == 0 && !HasOwnPanes();
}

// Returns true when the user accepted. Files, FileName, FilterIndex and InitialDir are then
// overwritten; on a cancel they keep their values. The dialog lives on this stack frame, so
// m_dialog and m_panel are valid only during the call and are cleared before it returns.
bool TCoolOpenDialog::Execute()
{
    const bool oldStyle = (Options & ofOldStyleDialog) != 0;
    const bool sizing = !oldStyle && (Options & ofEnableSizing) != 0;

    QWidget* parent = g_mainForm ? g_mainForm.data() : QApplication::activeWindow();
    TQtFileDialog dialog(parent);
    // Qt shows its own dialog where the desktop offers none.
    dialog.setOption(QFileDialog::DontUseNativeDialog, !UsesDesktopDialog());
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    else
        dialog.setWindowTitle(IsSaveDialog() ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (IsSaveDialog()) {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting unless told otherwise, so the flag is passed on inverted.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (Options & ofOverwritePrompt) == 0);
    } else {
        dialog.setFileMode((Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.createPrompt = (Options & ofCreatePrompt) != 0;
    }
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt);
    if (!PlaceBar) {
        dialog.setSidebarUrls({});
    } else {
        QList<QUrl> places;
        places << QUrl::fromLocalFile(QDir::homePath());
        const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
        if (QFileInfo(desktop).isDir())
            places << QUrl::fromLocalFile(desktop);
        places << QUrl::fromLocalFile(QStringLiteral("/"));
        dialog.setSidebarUrls(places);
    }

    QString startDir = InitialDir;
    QString startName = FileName;
    // An absolute FileName overrides InitialDir: /data/x.txt opens /data with x.txt as the name. A
    // start folder that does not exist is ignored, and the dialog keeps its own.
    if (!startName.isEmpty() && QFileInfo(startName).isAbsolute()) {
        startDir = QFileInfo(startName).absolutePath();
        startName = QFileInfo(startName).fileName();
    }
    if (!startDir.isEmpty() && QFileInfo(startDir).isDir())
        dialog.setDirectory(startDir);

    // Filters: the caption of each entry shown, its real patterns applied.
    const QList<TFileFilterEntry> entries = ParseFileFilter(Filter);
    const QStringList qtFilters = QtNameFiltersFor(entries);
    if (!entries.isEmpty()) {
        dialog.setNameFilters(qtFilters);
        // FilterIndex counts from 1. Zero, a negative value or one past the last entry selects the
        // first entry.
        int index = FilterIndex > 0 ? FilterIndex : 1;
        if (index > qtFilters.size())
            index = 1;
        dialog.selectNameFilter(qtFilters[index - 1]);
        // Relabelled after the selection, which looks the entry up by its text.
        if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < entries.size() && i < combo->count(); ++i)
                combo->setItemText(i, entries[i].caption);
        }
    }
    if (!startName.isEmpty())
        dialog.selectFile(startName);

    // From here on setCurrentName passes changes to SelectionChanged. The name is emptied with it,
    // so that the first real name counts as a change even if the last run ended on the same one.
    m_dialog = &dialog;
    m_currentName.clear();
    // The name the user is on: what the dialog would answer now (a selected
    // file, else the typed name), followed through typing, completion and clicks.
    // The name edit is looked up once: follow runs on every key typed.
    QLineEdit* const nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto follow = [this, &dialog, nameEdit] {
        // A typed pattern is the name (it names no file).
        if (nameEdit) {
            const QString typed = nameEdit->text();
            if (typed.contains(u'*') || typed.contains(u'?')) {
                setCurrentName(dialog.directory().absoluteFilePath(typed));
                return;
            }
        }
        const QStringList names = dialog.selectedFiles();
        setCurrentName(names.isEmpty() ? QString() : names.first());
    };
    connect(&dialog, &QFileDialog::currentChanged, this, follow);
    if (nameEdit)
        connect(nameEdit, &QLineEdit::textChanged, this, follow);
    // The views' selection is followed as well as the current item, because the two can change
    // separately, as when a file is added to a multiple selection.
    for (const char* view : {"listView", "treeView"}) {
        if (auto* v = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(view)))
            if (v->selectionModel())
                connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    }

    // The panes must exist before follow() reports the first name, and before sizeHint() is read
    // below, so that the natural size has room for them. Old-style dialogs get no panes; the same
    // test guards DialogClosing, which keeps the two calls paired.
    if (!oldStyle)
        DialogShown(dialog);
    if (OnShow)
        OnShow();
    // A name given beforehand (save as, a link being re-edited) is the first
    // selection: its preview shows from the start.
    follow();

    // Size: the natural size, enlarged by the growth the user gave the last one.
    m_naturalSize = dialog.sizeHint().expandedTo(QSize(640, 420));
    if (sizing) {
        dialog.setSizeGripEnabled(true);
        dialog.setMinimumSize(m_naturalSize);
        dialog.resize(m_naturalSize + g_growth);
    } else {
        dialog.resize(m_naturalSize);
    }
    PlaceDialog(&dialog);
    m_sizing = sizing;
    dialog.installEventFilter(this);

    // The runner gets the finished dialog and returns its result code; anything but Accepted
    // counts as a cancel.
    const int result = DialogRunner()(*this, dialog);
    const bool ok = result == QDialog::Accepted;

    if (ok) {
        QStringList files = dialog.acceptedFiles.isEmpty() ? dialog.selectedFiles() : dialog.acceptedFiles;
        Files.clear();
        for (const QString& f : files)
            Files << QDir::cleanPath(f);
        FileName = Files.isEmpty() ? QString() : Files.first();
        if (!entries.isEmpty()) {
            if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                // The combo shows captions instead of Qt's filter texts by now, so the choice is
                // read by position. Only without a combo is the filter text looked up in the list.
                FilterIndex = combo->currentIndex() + 1;
            } else {
                const int chosen = qtFilters.indexOf(dialog.selectedNameFilter());
                if (chosen >= 0)
                    FilterIndex = chosen + 1;
            }
        }
        InitialDir = dialog.directory().absolutePath();
    }

    dialog.removeEventFilter(this);
    // OnClose still finds the panes and the current name in place; DialogClosing takes the panes
    // down after it.
    if (OnClose)
        OnClose();
    if (!oldStyle)
        DialogClosing(dialog);
    // Keeps how far the user enlarged the dialog, on a cancel too. A natural size of 640 x 420
    // left at 800 x 500 stores 160 x 80, and a next dialog with a natural size of 700 x 420 opens
    // at 860 x 500. The growth is never negative, and a run without sizing resets it.
    g_growth = sizing ? (dialog.size() - m_naturalSize).expandedTo(QSize(0, 0)) : QSize(0, 0);
    m_dialog = nullptr;
    m_panel = nullptr;
    m_currentName.clear();
    return ok;
}

// Only observes: the event goes on to the base class, so the dialog still handles its own resize.
bool TCoolOpenDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dialog && watched == m_dialog && event->type() == QEvent::Resize && m_sizing)
        DialogResized(*m_dialog);
    return QObject::eventFilter(watched, event);
}

void TCoolOpenDialog::DialogShown(QFileDialog&) {}

void TCoolOpenDialog::SelectionChanged(QFileDialog&)
{
    if (OnSelectionChange)
        OnSelectionChange();
}

void TCoolOpenDialog::DialogClosing(QFileDialog&) {}

void TCoolOpenDialog::DialogResized(QFileDialog&) {}

TCoolSaveDialog::TCoolSaveDialog(QObject* owner) : TCoolOpenDialog(owner) {}

// ---------------------------------------------------------------------------
// Picture preview

class TCOPDCustomArea::PaintBoxWidget : public QWidget {
public:
    // The area is both the parent and the source of the picture, so m_area stays valid as long as
    // this box can paint.
    explicit PaintBoxWidget(TCOPDCustomArea* area) : QWidget(area), m_area(area) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QPixmap& pic = m_area->m_picture;
        if (pic.isNull() || pic.width() <= 0) {
            const QString none = QStringLiteral("(なし)");
            const QFontMetrics fm(font());
            const int x = (width() - fm.horizontalAdvance(none)) / 2;
            const int y = (height() - fm.height()) / 2;
            p.setPen(palette().buttonText().color());
            p.drawText(QRect(x, y, fm.horizontalAdvance(none) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, none);
            return;
        }
        // A picture that fits is drawn pixel for pixel; smoothing is needed only when PreviewRect
        // has shrunk it.
        const QRect r = TCOPDCustomArea::PreviewRect(size(), pic.size());
        if (r.size() == pic.size())
            p.drawPixmap(r.topLeft(), pic);
        else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(r, pic);
        }
    }

private:
    TCOPDCustomArea* m_area;
};

TCOPDCustomArea::TCOPDCustomArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    m_label = new QLabel(this);
    m_label->move(12, 2);
    m_paintBox = new PaintBoxWidget(this);
    setMinimumHeight(160);
}

// The label takes the top 16 pixels and the paint box the rest, with a margin of 4: an area of 200
// x 160 gives a box of 192 x 140 at (4, 16). The lower bound of 0 keeps a tiny area from producing
// negative sizes.
void TCOPDCustomArea::resizeEvent(QResizeEvent*)
{
    m_label->resize(qMax(0, width() - 12), 14);
    m_paintBox->setGeometry(4, 16, qMax(0, width() - 8), qMax(0, height() - 20));
}

QString TCOPDCustomArea::LabelText() const
{
    return m_label->text();
}

// The old picture and label go first, so a name that is empty, missing or not loadable ends with
// an empty label and the placeholder text rather than the previous picture.
void TCOPDCustomArea::LoadFile(const QString& fileName)
{
    m_picture = QPixmap();
    m_label->clear();
    const QFileInfo info(fileName);
    if (!fileName.isEmpty() && info.exists() && info.isFile()) {
        const TPicture picture = LoadPictureFromFile(fileName);
        if (picture.Loaded()) {
            m_picture = QPixmap::fromImage(picture.image);
            QString text = info.fileName();
            if (m_picture.width() > 0)
                text += QStringLiteral("  /  %1 × %2").arg(m_picture.width()).arg(m_picture.height());
            m_label->setText(text);
        }
    }
    m_paintBox->update();
}

// Centres a picture that fits and shrinks a larger one in proportion, never enlarging. For a
// client of 100 x 80 and a picture of 300 x 200 the factors are 0.33 and 0.4; the smaller one
// counts. The half sizes become 50 and 33, so the picture spans x from 0 to 100 and y from 7 to
// 73, that is 100 x 66. An empty picture gives an empty rectangle.
QRect TCOPDCustomArea::PreviewRect(QSize client, QSize pic)
{
    const int cw = client.width(), ch = client.height();
    const int pw = pic.width(), ph = pic.height();
    if (pw <= 0 || ph <= 0)
        return {};
    if (pw <= cw && ph <= ch)
        return QRect((cw - pw) / 2, (ch - ph) / 2, pw, ph);
    const double sx = cw < pw ? double(cw) / pw : 1.0;
    const double sy = ch < ph ? double(ch) / ph : 1.0;
    const double s = std::min(sx, sy);
    // Halves round to the even neighbour (the default rounding mode).
    const int hw = static_cast<int>(std::nearbyint(pw * s / 2));
    const int hh = static_cast<int>(std::nearbyint(ph * s / 2));
    int left = cw / 2 - hw, right = cw / 2 + hw;
    // A very thin picture can round to nothing; it keeps one pixel. With 1000 x 1 in 100 x 80 the
    // half height is 0.05, rounded to 0, and the same step for top below makes the height 1.
    if (right == left)
        --left;
    int top = ch / 2 - hh, bottom = ch / 2 + hh;
    if (bottom == top)
        --top;
    // QRect built from two points includes both corners, hence the - 1 on the right and bottom
    // edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TCoolOpenPictureDialog::TCoolOpenPictureDialog(QObject* owner) : TCoolOpenDialog(owner)
{
    Filter = PictureFilter();
}

QString TCoolOpenPictureDialog::PictureFilter()
{
    // The formats registered with the picture class under their own
    // descriptions, then those of Qt's readers.
    const QStringList all = PictureFilePatterns();
    const QList<TPictureFileFormat> registered = RegisteredFileFormats();
    QStringList entries;
    for (const QString& pat : all) {
        // Cuts off the leading "*.": "*.png" gives png, and with no registered description the
        // entry reads "PNG (*.png)|*.png".
        const QString ext = pat.mid(2);
        QString caption = ext.toUpper();
        for (const TPictureFileFormat& f : registered)
            if (f.extension.compare(ext, Qt::CaseInsensitive) == 0)
                caption = QString(f.description).remove(u'|');  // "|" separates the filter's entries
        entries << QStringLiteral("%1 (%2)|%2").arg(caption, pat);
    }
    return QStringLiteral("すべての画像ファイル (%1)|%1|").arg(all.join(u';')) + entries.join(u'|');
}

// Runs before the first name is reported, so a file given beforehand finds the area ready to load
// it.
void TCoolOpenPictureDialog::DialogShown(QFileDialog& dialog)
{
    TCoolOpenDialog::DialogShown(dialog);
    QWidget* panel = ExtensionPanel(dialog);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 16, 0);
    m_area = new TCOPDCustomArea(panel);
    lay->addWidget(m_area);
}

void TCoolOpenPictureDialog::SelectionChanged(QFileDialog& dialog)
{
    // Null in an old-style dialog, where DialogShown is not called but name changes still arrive.
    // The preview is loaded before the base class calls OnSelectionChange.
    if (m_area)
        m_area->LoadFile(CurrentFileName());
    TCoolOpenDialog::SelectionChanged(dialog);
}

void TCoolOpenPictureDialog::DialogClosing(QFileDialog& dialog)
{
    // Deleted while its panel still exists, and set to null so that later name changes skip it;
    // the next run builds a new one.
    delete m_area;
    m_area = nullptr;
    TCoolOpenDialog::DialogClosing(dialog);
}

// ---------------------------------------------------------------------------
// Text preview dialogs

TTextOpenDialog::TTextOpenDialog(QObject* owner) : TEnhOpenDialog(owner) {}

void TTextOpenDialog::SetErrorReporter(std::function<void(const QString&)> reporter)
{
    g_errorReporter = std::move(reporter);
}

// Works with or without an open dialog: m_preview outlives the run, and DialogShown sets the new
// check box from it.
void TTextOpenDialog::SetPreview(bool on)
{
    if (on == m_preview)
        return;
    m_preview = on;
    if (m_check)
        m_check->setChecked(on);
}

void TTextOpenDialog::DialogShown(QFileDialog& dialog)
{
    TEnhOpenDialog::DialogShown(dialog);
    QWidget* panel = ExtensionPanel(dialog);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(5, 2, 5, 5);
    m_check = new QCheckBox(QStringLiteral("内容をプレビューする(&P)"), panel);
    m_check->setChecked(m_preview);
    lay->addWidget(m_check);
    m_pane = new QPlainTextEdit(panel);
    m_pane->setObjectName(QStringLiteral("previewPane"));
    m_pane->setReadOnly(true);
    m_pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pane->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
    m_pane->setFixedHeight(120);
    lay->addWidget(m_pane);
    // clicked fires for the user's action but not for setChecked, so SetPreview stores the value
    // itself and does not come back through here.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
        m_preview = checked;
        RefreshPreview();
    });
}

// The base class comes first, so OnSelectionChange runs before the file is read for the preview.
void TTextOpenDialog::SelectionChanged(QFileDialog& dialog)
{
    TEnhOpenDialog::SelectionChanged(dialog);
    RefreshPreview();
}

// Empties the pane before anything else, so a cleared check box or a failed read never leaves the
// text of the previous file on show. Without a pane, as in an old-style dialog or after
// DialogClosing, it does nothing.
void TTextOpenDialog::RefreshPreview()
{
    if (!m_pane)
        return;
    m_pane->clear();
    if (!m_check || !m_check->isChecked())
        return;
    QString error;
    const QString text = TextPreviewOf(CurrentFileName(), &error);
    if (!error.isEmpty()) {
        if (g_errorReporter)
            g_errorReporter(error);
        else {
            ui::MessageRequest r;
            // Owned by the open dialog, so the message belongs to that window and not to the main
            // form behind it.
            r.owner = DialogWindow();
            r.content = error;
            r.icon = QMessageBox::Critical;
            ui::ShowMessageBox(r);
        }
        return;
    }
    m_pane->setPlainText(text);
}

void TTextOpenDialog::DialogClosing(QFileDialog& dialog)
{
    // Both pointers are cleared along with the widgets, since RefreshPreview and SetPreview test
    // them to tell whether the controls exist.
    delete m_pane;
    delete m_check;
    m_pane = nullptr;
    m_check = nullptr;
    TEnhOpenDialog::DialogClosing(dialog);
}

TTextSaveDialog::TTextSaveDialog(QObject* owner) : TTextOpenDialog(owner) {}
