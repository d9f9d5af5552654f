#pragma once

// Opening files and addresses in the configured web browsers, running the
// configured external tools, and the HTML tag reference pages.
//
// Command lines come from the options: the option text is split into
// arguments first (double quotes group, as a shell would read them), then
// every "%1" inside each argument is replaced by the file or address, and the
// program is started directly, never through a shell, so that no file name
// can change the command.

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// What is to be started: a program with its arguments, or the desktop's
// opener for an address or a file.
struct TLaunch {
    enum Kind { Program, Desktop };
    Kind kind = Program;
    QString program;
    QStringList arguments;
    QUrl url;
};

// Starts a launch; answers whether it started (a start that fails is told to
// the user by the functions below). The default starts programs
// with QProcess::startDetached and opens addresses with QDesktopServices.
using TLauncher = std::function<bool(const TLaunch&)>;
// Installs another launcher (tests); answers the one before it. An empty
// function restores the default.
TLauncher SetLauncher(TLauncher launcher);

// A program path as the options hold it: blanks around it and double quotes
// around the whole path (as written for a path with blanks) taken away.
QString ProgramPathOption(const QString& option);

// The option text split into arguments, "%1" inside each replaced by value.
QStringList BuildCommandArguments(const QString& optionText, const QString& value);

// The address for browser n (1-4): the file name through EncodeURL with the
// browser's three conversion options.
QString BrowserAddress(const QString& fileOrAddress, int n);

// Opens the file or address in browser n (1-4): by the browser program with
// BrowserOpt<n>, or, when BrowserDDE<n> is above 0, the way the DDE control
// would (see OpenURLByDDE). Without a browser program the desktop's opener
// opens the address. False when nothing started (or n is outside 1-4).
bool OpenInBrowser(const QString& fileOrAddress, int n);

// The DDE way of a browser. There is no DDE here: the browser program is
// started with the address as its one argument (the program itself decides
// whether it opens a new window), or the desktop's opener is used when no
// program is set.
bool OpenURLByDDE(const QString& address, const QString& browserPath, int n);

// The DDE request items as a DDE client would send them.
// The service name: the program's file name without folder and extension.
QString DDEServiceName(const QString& browserPath);
// The activation item of topic "WWW_Activate".
QString DDEActivateItem();
// The item of topic "WWW_OpenURL" for argument format 1-3; empty for others.
QString DDEOpenURLItem(const QString& address, int format);

// Opens a file or an address with the desktop's opener (the application the
// desktop associates with it); a start that fails is told. False when nothing
// started.
bool OpenByDesktop(const QString& fileOrAddress);

// Runs external tool n (1-3) with ExtToolOpt<n>, "%1" being the file name.
bool RunExternalTool(const QString& fileName, int n);

// The reference page of an element name (upper case): "h1.htm" for H1-H6 and
// for a comment, the lower-cased name + ".htm" for a known element, else
// "index.htm".
QString TagReferencePage(const QString& elementName);
// The element of a reference code of the tag dialogs; empty for an unknown code.
QString TagReferenceElement(int code);

// Opens the reference page of an element: from RefwebFolder (local) or
// RefwebURL (web) in browser RefwebBrowser, or by the desktop's opener when
// that is 0. A missing local page is reported (beep and message).
bool OpenTagReference(const QString& elementName);
// The page of the element of a tag text (an end tag gives the index page).
bool OpenTagReferenceForTag(const SjisString& tagText);
// The page of a reference code; an unknown code is reported.
bool OpenTagReferenceByCode(int code);
