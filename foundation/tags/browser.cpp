/*
 * Turns an address, a file name or an element name into a TLaunch and hands it to the installed
 * launcher, which starts a program or asks the desktop to open a URL. Each start goes through
 * launch(), so a function given to SetLauncher sees them all. Browser and tool numbers count from
 * 1 and index the LumoOption arrays directly, so they are checked first. The tag reference
 * functions reduce a tag text or a code to an element name, then to a page, and open that page in
 * the same ways.
 */
#include "foundation/tags/browser.h"

#include "foundation/lumocnst.h"
#include "foundation/mainform.h"
#include "foundation/messages.h"
#include "foundation/options.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

bool defaultLaunch(const TLaunch& launch)
{
    // An invalid URL counts as a failed start and is not passed to the desktop.
    if (launch.kind == TLaunch::Desktop)
        return launch.url.isValid() && QDesktopServices::openUrl(launch.url);
    if (launch.program.isEmpty())
        return false;
    return QProcess::startDetached(launch.program, launch.arguments);
}

TLauncher& launcher()
{
    // Created on first use and returned by reference, so SetLauncher can replace it in place
    // through the same function.
    static TLauncher current = defaultLaunch;
    return current;
}

bool launch(const TLaunch& l)
{
    return launcher()(l);
}

// An address or a local path as something the desktop's opener takes.
QUrl addressUrl(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    // A scheme of one letter is a drive: "C:/a.htm" parses with the scheme "c" and must be opened
    // as a local file. A name without a scheme goes the same way.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(address);
}

QWidget* owner()
{
    IMainForm* form = MainForm();
    // Null while there is no main form; the message is then shown without an owner window.
    return form ? form->Window() : nullptr;
}

// A start that fails is told, with what was to be started.
void reportFailedStart(const QString& message, const QString& what)
{
    // openByDesktop and runProgram both report through here before they return false, so their
    // callers pass the result on without a second message.
    MessageBeep(MB_ICONWARNING);
    ShowMessage(message + QStringLiteral("\n\n") + what, owner());
}

bool openByDesktop(const QString& address)
{
    TLaunch l;
    l.kind = TLaunch::Desktop;
    l.url = addressUrl(address);
    if (launch(l))
        return true;
    reportFailedStart(QStringLiteral("関連付けられたプログラムで開くことができませんでした。"), address);
    return false;
}

bool runProgram(const QString& program, const QStringList& arguments)
{
    TLaunch l;
    l.kind = TLaunch::Program;
    l.program = program;
    l.arguments = arguments;
    if (launch(l))
        return true;
    reportFailedStart(QStringLiteral("プログラムを起動できませんでした。"), program);
    return false;
}

} // namespace

QString ProgramPathOption(const QString& option)
{
    QString path = option.trimmed();
    // The length test keeps a lone double quote from counting as both the opening and the closing
    // one. A path of just two double quotes becomes empty, which callers take as no program set.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2).trimmed();
    return path;
}

TLauncher SetLauncher(TLauncher l)
{
    // Copied before the assignment, so the caller can hand it back later to restore the earlier
    // launcher.
    TLauncher previous = launcher();
    launcher() = l ? std::move(l) : TLauncher(defaultLaunch);
    return previous;
}

QStringList BuildCommandArguments(const QString& optionText, const QString& value)
{
    // Splitting before replacing keeps a value with blanks in one piece: the option text -n "%1"
    // with the value "my page.htm" gives two arguments, -n and my page.htm. When the option text
    // has no "%1", the value does not appear in the arguments.
    QStringList args = QProcess::splitCommand(optionText);
    for (QString& a : args)
        a.replace(QStringLiteral("%1"), value);
    return args;
}

QString BrowserAddress(const QString& fileOrAddress, int n)
{
    // A number outside 1-4 has no conversion options, so the text is returned unconverted.
    if (n < 1 || n > 4)
        return fileOrAddress;
    const auto& conv = LumoOption.BrowserConv[std::size_t(n)];
    return EncodeURL(fileOrAddress, conv[1], conv[2], conv[3]);
}

bool OpenInBrowser(const QString& fileOrAddress, int n)
{
    if (n < 1 || n > 4)
        return false;
    const QString address = BrowserAddress(fileOrAddress, n);
    const std::size_t i = std::size_t(n);
    const QString program = ProgramPathOption(LumoOption.BrowserPath[i]);
    // Tested before the empty program, because OpenURLByDDE has its own fallback to the desktop.
    // BrowserOpt is not used on this way.
    if (LumoOption.BrowserDDE[i] > 0)
        return OpenURLByDDE(address, program, n);
    if (program.isEmpty())
        return openByDesktop(address);
    return runProgram(program, BuildCommandArguments(LumoOption.BrowserOpt[i], address));
}

QString DDEServiceName(const QString& browserPath)
{
    // Just the last extension is dropped: "C:/x/view.old.exe" gives "view.old".
    return QFileInfo(browserPath).completeBaseName();
}

QString DDEActivateItem()
{
    return QStringLiteral("0xFFFFFFFF,0x0");
}

QString DDEOpenURLItem(const QString& address, int format)
{
    // Format 1 is this quoted text alone and the other formats add to it: "a.htm" in format 3
    // becomes "a.htm",,-1 with the quotes kept.
    const QString quoted = QLatin1Char('"') + address + QLatin1Char('"');
    switch (format) {
    case 1:
        return quoted;
    case 2:
        return quoted + QStringLiteral(",,0xFFFFFFFF,0x3");
    case 3:
        return quoted + QStringLiteral(",,-1");
    default:
        return QString();
    }
}

bool OpenURLByDDE(const QString& address, const QString& browserPath, int n)
{
    Q_UNUSED(n);
    // Callers may pass the path as the options hold it, so blanks and quotes are taken off here
    // too.
    const QString program = ProgramPathOption(browserPath);
    if (program.isEmpty())
        return openByDesktop(address);
    // The address is a list of one element, so blanks in it do not split it.
    return runProgram(program, QStringList { address });
}

bool RunExternalTool(const QString& fileName, int n)
{
    if (n < 1 || n > 3)
        return false;
    const std::size_t i = std::size_t(n);
    const QString program = ProgramPathOption(LumoOption.ExtToolPath[i]);
    // Unlike a browser, a tool without a program has no fallback to the desktop, and no message is
    // shown.
    if (program.isEmpty())
        return false;
    return runProgram(program, BuildCommandArguments(LumoOption.ExtToolOpt[i], fileName));
}

QString TagReferencePage(const QString& elementName)
{
    const QString& name = elementName;
    // The digit test lets "HR" pass on to the name search below, while "H3" ends here. All
    // comparisons are case-sensitive, so the name must arrive in upper case.
    if (name.size() == 2 && name.at(0) == QLatin1Char('H') && name.at(1) >= QLatin1Char('1')
        && name.at(1) <= QLatin1Char('6'))
        return QStringLiteral("h1.htm");
    if (name.size() > 2 && name.startsWith(QStringLiteral("!--")))
        return QStringLiteral("h1.htm");
    for (const char* e : HTMLElementNames) {
        if (name == QLatin1String(e))
            return name.toLower() + QStringLiteral(".htm");
    }
    return QStringLiteral("index.htm");
}

QString TagReferenceElement(int code)
{
    struct Entry {
        int code;
        const char* element;
    };
    static const Entry table[] = {
        { 1, "HTML" },      { 2, "HEAD" },      { 3, "TITLE" },     { 4, "BODY" },     { 5, "BGSOUND" },
        { 6, "EMBED" },     { 10, "FONT" },     { 11, "A" },        { 12, "HR" },      { 13, "H1" },
        { 14, "TABLE" },    { 15, "TR" },       { 16, "TD" },       { 17, "TH" },      { 18, "CAPTION" },
        { 20, "IMG" },      { 21, "BR" },       { 22, "P" },        { 23, "DIV" },     { 30, "UL" },
        { 31, "OL" },       { 32, "DL" },       { 40, "FORM" },     { 41, "INPUT" },   { 42, "TEXTAREA" },
        { 43, "SELECT" },   { 44, "OPTION" },   { 45, "LABEL" },    { 46, "FIELDSET" }, { 47, "LEGEND" },
        { 48, "BUTTON" },   { 50, "FRAMESET" }, { 51, "FRAME" },    { 52, "IFRAME" },
    };
    // The codes have gaps, so the table is searched and not indexed: 13 gives "H1", while 7 is not
    // listed and gives an empty string.
    for (const Entry& e : table) {
        if (e.code == code)
            return QLatin1String(e.element);
    }
    return QString();
}

bool OpenTagReference(const QString& elementName)
{
    const QString page = TagReferencePage(elementName);
    const int browser = LumoOption.RefwebBrowser;
    // Any number outside 1-4 selects the desktop's opener.
    const bool byBrowser = browser >= 1 && browser <= 4;
    if (LumoOption.RefwebUse == 0) {
        QString folder = LumoOption.RefwebFolder;
        // A folder of "/ref//" becomes "/ref", and the page path "/ref/html/table.htm". The length
        // test stops the loop at a lone "/".
        while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
            folder.chop(1);
        const QString path = folder + QStringLiteral("/html/") + page;
        const QFileInfo info(path);
        // Checked before opening so that the message can name the missing path; a folder with the
        // name of the page is refused as well.
        if (!info.exists() || !info.isFile()) {
            MessageBeep(MB_ICONWARNING);
            ShowMessage(QStringLiteral("リファレンスをオープンできません。リファレンスが正しく導入されているか、確認してください。")
                            + QStringLiteral("\n\n") + path,
                        owner());
            return false;
        }
        return byBrowser ? OpenInBrowser(path, browser) : openByDesktop(path);
    }
    // The page name is joined on directly, so RefwebURL has to end with its own "/".
    const QString address = LumoOption.RefwebURL + page;
    return byBrowser ? OpenInBrowser(address, browser) : openByDesktop(address);
}

bool OpenTagReferenceForTag(const SjisString& tagText)
{
    THTMLAnalyzer analyzer(tagText);
    analyzer.Parse(false, false, -1);
    SjisString name;
    analyzer.GetTagName(name);
    // Upper case is needed because TagReferencePage compares with upper-case names.
    return OpenTagReference(cp932::toUnicode(name).toUpper());
}

bool OpenTagReferenceByCode(int code)
{
    const QString element = TagReferenceElement(code);
    // Without this test an unknown code would open the index page, which is what TagReferencePage
    // gives for an empty name.
    if (element.isEmpty()) {
        ShowMessage(QStringLiteral("呼び出しコードが不正です !"), owner());
        return false;
    }
    return OpenTagReference(element);
}

bool OpenByDesktop(const QString& fileOrAddress)
{
    return openByDesktop(fileOrAddress);
}
