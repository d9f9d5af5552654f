/*
 * Builds a fixed-size version dialog in its constructor and shows it modally from Execute. The web
 * address is a plain label: the constructor puts the dialog's own event filter on it, and
 * eventFilter opens the label's text when the mouse is released there. The address constants are
 * shared with the Help commands.
 */
#include "frame/tools/formabout.h"

#include "foundation/tags/browser.h"
#include "frame/commands/imagelist.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

// A const at namespace scope has internal linkage by default; the extern declarations in the
// header make these two visible to other units.
const char* const kAuthorWebSite = "https://quorvane.example.org/";
const char* const kRefwebSite = "https://developer.mozilla.org/ja/docs/Web/HTML";

namespace {

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelAbout"));
    panel->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(panel);
    auto* icon = new QLabel(panel);
    icon->setPixmap(commands::ProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Quorvane Creator"), panel);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    LabelVersion = new QLabel(QStringLiteral("Version %1 (%2)").arg(QString::fromUtf8("1.20β2"), QStringLiteral("2009/11/12")), panel);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignCenter);
    // qVersion() names the Qt library loaded at run time, which can differ from the one the
    // program was built against.
    auto* credits = new QLabel(QStringLiteral("HTML ソース エディタ for Linux\n"
                                              "Qt %1 (LGPL v3)\n"
                                              "Oniguruma 正規表現ライブラリ (BSD)\n"
                                              "giflib (MIT)")
                                   .arg(QString::fromLatin1(qVersion())),
                               panel);
    credits->setObjectName(QStringLiteral("LabelCredits"));
    credits->setAlignment(Qt::AlignCenter);
    LabelURLTitle = new QLabel(QString::fromLatin1(kAuthorWebSite), panel);
    LabelURLTitle->setObjectName(QStringLiteral("LabelURLTitle"));
    LabelURLTitle->setAlignment(Qt::AlignCenter);
    LabelURLTitle->setCursor(Qt::PointingHandCursor);
    LabelURLTitle->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    LabelURLTitle->installEventFilter(this);
    inner->addWidget(icon);
    inner->addWidget(name);
    inner->addWidget(LabelVersion);
    inner->addWidget(rule(panel));
    inner->addWidget(credits, 1);
    inner->addWidget(rule(panel));
    inner->addWidget(LabelURLTitle);
    layout->addWidget(panel, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    setFixedSize(289, 287);
    // Needs the final size, so it follows setFixedSize. With an owner of 1000 x 800 at (0, 0) the
    // centres are (499, 399) and (144, 143), and the box goes to (355, 256).
    if (owner)
        move(owner->geometry().center() - rect().center());
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The label's text is itself the address that is opened, so a caption in its place would break
    // the link. The event is still passed on to QDialog.
    if (watched == LabelURLTitle && event->type() == QEvent::MouseButtonRelease)
        OpenByDesktop(LabelURLTitle->text());
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::Execute(QWidget* owner)
{
    // The box lives on the stack and exec() blocks until it is closed, so it must not get
    // WA_DeleteOnClose.
    TFormAbout box(owner);
    box.exec();
}
