/*
 * Shows tips from a text file in a modeless window and remembers the position between runs.
 * ShowTips makes the window once, and FormShow reads the settings and the file, then advances to
 * the tip after the stored one. ButtonNextClick moves the index and showTip splits that line into
 * the labels. Closing by button, Escape or title bar ends in FormClose, which writes the settings
 * back through m_ini, so the settings object must outlive the window.
 */
#include "frame/tools/formtips.h"

#include "foundation/folders.h"
#include "foundation/linelistfile.h"
#include "foundation/inigt.h"
#include "foundation/tags/browser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<TFormTips> g_tips;

const QString kSection = QStringLiteral("Tips");

// Covers the space and everything below it. The full-width space U+3000 is not included, so it
// stays part of an unquoted item.
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// The lines of the tips file (CR LF, LF or CR); false when it cannot be read.
bool loadTips(const QString& path, QStringList& lines)
{
    return ReadLineListFile(path, lines);
}

} // namespace

// Each pass of the loop reads one item and the comma after it. The line "say ""hi""",,x gives
// three items: say "hi", an empty one and x. The empty item arises because the second pass stops
// at once on the comma. A blank line gives an empty list, and a missing closing quote lets the
// item run to the end of the line.
QStringList SplitTipLine(const QString& line)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && isBlankOrControl(line[i]))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote is tested before the closing one; the other way round the
                    // item would end at its first inner quote.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += line[i++];
            }
        } else {
            while (i < n && line[i] != QLatin1Char(',') && !isBlankOrControl(line[i]))
                item += line[i++];
        }
        items << item;
        while (i < n && isBlankOrControl(line[i]))
            ++i;
        if (i < n && line[i] == QLatin1Char(',')) {
            ++i;
            // A comma at the very end still starts an (empty) item.
            if (i >= n)
                items << QString();
        }
    }
    return items;
}

TFormTips* TFormTips::Instance() { return g_tips; }

void CloseTipsWindow()
{
    // close() saves the settings through closeEvent, but WA_DeleteOnClose deletes only later from
    // the event loop. The explicit delete removes the window at once, and it is harmless if the
    // guarded pointer is already null.
    if (g_tips) {
        g_tips->close();
        delete g_tips;
    }
}

TFormTips* TFormTips::ShowTips(QWidget* owner, TIniGT& ini)
{
    // FormShow runs before show(), so the window appears with its texts filled in. When a window
    // is already open, owner and ini are not used and it is only brought to the front.
    if (!g_tips) {
        g_tips = new TFormTips(owner, ini);
        g_tips->FormShow();
        g_tips->show();
    }
    g_tips->raise();
    g_tips->activateWindow();
    return g_tips;
}

TFormTips::TFormTips(QWidget* owner, TIniGT& ini) : QDialog(owner), m_ini(ini)
{
    setObjectName(QStringLiteral("FormTips"));
    setWindowTitle(QStringLiteral("ワンポイント"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    panel->setPalette(pal);
    auto* inner = new QVBoxLayout(panel);
    LabelCaption = new QLabel(panel);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    QFont bold = LabelCaption->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelCaption->setFont(bold);
    LabelTips = new QLabel(panel);
    LabelTips->setObjectName(QStringLiteral("LabelTips"));
    LabelTips->setWordWrap(true);
    LabelTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelTips->setMinimumHeight(90);
    LabelURLTitle = new QLabel(panel);
    LabelURLTitle->setObjectName(QStringLiteral("LabelURLTitle"));
    LabelURL = new QLabel(panel);
    LabelURL->setObjectName(QStringLiteral("LabelURL"));
    LabelURL->setCursor(Qt::PointingHandCursor);
    LabelURL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    LabelURL->installEventFilter(this);
    inner->addWidget(LabelCaption);
    inner->addWidget(LabelTips, 1);
    inner->addWidget(LabelURLTitle);
    inner->addWidget(LabelURL);
    layout->addWidget(panel, 1);
    auto* buttons = new QHBoxLayout;
    CheckBoxView = new QCheckBox(QStringLiteral("起動時にワンポイントを表示(&S)"), this);
    CheckBoxView->setObjectName(QStringLiteral("CheckBoxView"));
    ButtonNext = new QPushButton(QStringLiteral("次を表示(&N)"), this);
    ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
    ButtonNext->setAutoDefault(false);
    ButtonClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    buttons->addWidget(CheckBoxView, 1);
    buttons->addWidget(ButtonNext);
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormTips::ButtonNextClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(LabelURL, &QLabel::linkActivated, this, [] {});
    resize(420, 250);
    setFixedSize(size());
    if (owner)
        move(owner->geometry().center() - rect().center());
}

// A refused index or line leaves the labels as they were. The link needs both its title and its
// address, so a line with three items shows no link and its third item is ignored.
bool TFormTips::showTip(int index)
{
    if (index < 0 || index >= m_tips.size())
        return false;
    const QStringList items = SplitTipLine(m_tips[index]);
    if (items.size() < 2)
        return false;
    LabelCaption->setText(items[0]);
    LabelTips->setText(items[1]);
    if (items.size() < 4) {
        LabelURLTitle->clear();
        LabelURL->clear();
    } else {
        LabelURLTitle->setText(items[2]);
        LabelURL->setText(items[3]);
    }
    return true;
}

void TFormTips::FormShow()
{
    // The stored page is the tip shown last. With 4 stored, ButtonNextClick below shows index 5;
    // with nothing stored, -1 becomes 0 and the first tip is shown.
    m_index = m_ini.ReadInteger(kSection, QStringLiteral("Page"), -1);
    CheckBoxView->setChecked(m_ini.ReadBool(kSection, QStringLiteral("View"), true));
    const bool loaded = loadTips(GetExeFolder() + QStringLiteral("Tips.TXT"), m_tips) && !m_tips.isEmpty();
    if (loaded)
        ButtonNextClick();
    // Index -1 also tells FormClose not to write the page, so the stored position survives a run
    // without a tips file.
    if (!loaded) {
        m_index = -1;
        LabelCaption->setText(QStringLiteral("ワンポイント ファイルが見つかりません"));
        LabelTips->setText(QStringLiteral("規定のフォルダにワンポイント ファイルがありません。ワンポイント ")
                           + QStringLiteral("ファイルは、このソフトがインストールされたフォルダにある ")
                           + QStringLiteral("tips.txt です。"));
        LabelURLTitle->clear();
        LabelURL->clear();
        ButtonNext->setEnabled(false);
    }
}

void TFormTips::ButtonNextClick()
{
    if (m_tips.isEmpty())
        return;
    // A stored index beyond the file (a shorter file than before) starts again.
    ++m_index;
    // With ten tips, index 9 moves to 10 and wraps to 0.
    if (m_index < 0 || m_index >= m_tips.size())
        m_index = 0;
    showTip(m_index);
}

bool TFormTips::eventFilter(QObject* watched, QEvent* event)
{
    // The label stays clickable when a tip has no link, hence the test for empty text.
    if (watched == LabelURL && event->type() == QEvent::MouseButtonRelease && !LabelURL->text().isEmpty())
        OpenByDesktop(LabelURL->text());
    return QDialog::eventFilter(watched, event);
}

void TFormTips::FormClose()
{
    // One closing can come here several times, as done() and closeEvent() lead to each other. The
    // flag lets only the first call write the settings.
    if (m_closed)
        return;
    m_closed = true;
    if (m_index != -1)
        m_ini.WriteInteger(kSection, QStringLiteral("Page"), m_index);
    m_ini.WriteBool(kSection, QStringLiteral("View"), CheckBoxView->isChecked());
    m_ini.UpdateFile();
    m_tips.clear();
}

void TFormTips::done(int r)
{
    // A dialog that is finished by done() is merely hidden; the close() at the end is what brings
    // WA_DeleteOnClose into effect. FormClose comes first, while the check box and index are
    // certain to exist.
    FormClose();
    QDialog::done(r);
    close();
}

void TFormTips::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}
