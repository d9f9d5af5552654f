/*
 * Puts the application's objects within reach of macro scripts. One member table drives
 * everything: it numbers the members, and from it a script prelude is generated whose
 * constructors, getters, setters and method wrappers call the bridge with a member number and a
 * target tab. The bridge's entry points unpack these, go through one guarded step that counts the
 * call, lets the window answer and turns exceptions into script errors, and end in a dispatcher
 * that works on the form, the frame services or an editor. The prelude must be evaluated after the
 * bridge is set as the global __host.
 */
#include "macros/macrohost.h"

#include "foundation/mainform.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "macros/keymacro.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJSEngine>
#include <QWidget>

#include <ctime>
#include <string_view>

namespace {

// Every member: object, name, kind, argument kinds, arguments needed.
#define QC_MACRO_MEMBERS(X)                                  \
    X(OutputBar, visible, RW, "b", 0)                        \
    X(OutputBar, clear, M, "", 0)                            \
    X(ExtraBar, visible, RW, "b", 0)                         \
    X(ExtraBar, page, RW, "i", 0)                            \
    X(Utility, relativePath, M, "sss", 2)                    \
    X(Utility, expandPath, M, "sss", 2)                      \
    X(Utility, expandShortName, M, "s", 1)                   \
    X(Utility, tagStr, M, "is", 2)                           \
    X(Utility, tagOpt, M, "ssbb", 2)                         \
    X(Application, version, RO, "d", 0)                      \
    X(Application, versionStr, RO, "s", 0)                   \
    X(Application, tabCount, RO, "i", 0)                     \
    X(Application, activeTab, RW, "i", 0)                    \
    X(Application, exePath, RO, "s", 0)                      \
    X(Application, macroPath, RO, "s", 0)                    \
    X(Application, handle, RO, "i", 0)                       \
    X(Application, clientWidth, RW, "i", 0)                  \
    X(Application, clientHeight, RW, "i", 0)                 \
    X(Application, width, RW, "i", 0)                        \
    X(Application, height, RW, "i", 0)                       \
    X(Application, left, RW, "i", 0)                         \
    X(Application, top, RW, "i", 0)                          \
    X(Application, statusText, RW, "s", 0)                   \
    X(Application, quit, M, "b", 0)                          \
    X(Editor, isValid, RO, "b", 0)                           \
    X(Editor, targetTab, RW, "i", 0)                         \
    X(Editor, row, RW, "i", 0)                               \
    X(Editor, col, RW, "i", 0)                               \
    X(Editor, selStartRow, RO, "i", 0)                       \
    X(Editor, selEndRow, RO, "i", 0)                         \
    X(Editor, selStartCol, RO, "i", 0)                       \
    X(Editor, selEndCol, RO, "i", 0)                         \
    X(Editor, selText, RW, "s", 0)                           \
    X(Editor, selStart, RW, "i", 0)                          \
    X(Editor, selLength, RW, "i", 0)                         \
    X(Editor, selected, RO, "b", 0)                          \
    X(Editor, modified, RO, "b", 0)                          \
    X(Editor, rowCount, RO, "i", 0)                          \
    X(Editor, colCount, RO, "i", 0)                          \
    X(Editor, lineCount, RO, "i", 0)                         \
    X(Editor, charCount, RO, "i", 0)                         \
    X(Editor, canUndo, RO, "b", 0)                           \
    X(Editor, canRedo, RO, "b", 0)                           \
    X(Editor, handle, RO, "i", 0)                            \
    X(Editor, fileName, RO, "s", 0)                          \
    X(Editor, wrap, RW, "b", 0)                              \
    X(Editor, overWrite, RW, "b", 0)                         \
    X(Editor, rectSelect, RW, "b", 0)                        \
    X(Editor, text, RW, "s", 0)                              \
    X(Editor, beginUpdate, M, "", 0)                         \
    X(Editor, endUpdate, M, "", 0)                           \
    X(Editor, undo, M, "", 0)                                \
    X(Editor, redo, M, "", 0)                                \
    X(Editor, getLine, M, "i", 1)                            \
    X(Editor, setLine, M, "is", 2)                           \
    X(Editor, addLine, M, "s", 0)                            \
    X(Editor, insertLine, M, "is", 2)                        \
    X(Editor, removeLine, M, "i", 1)                         \
    X(Editor, keyMacroOpen, M, "s", 0)                       \
    X(Editor, keyMacroPlay, M, "", 0)                        \
    X(Command, insertSimpleTag, M, "ssbb", 0)                \
    X(Command, insertString, M, "sbb", 0)                    \
    X(Command, insertTag, M, "ssbb", 0)                      \
    X(Command, closeAll, M, "", 0)                           \
    X(Command, new, M, "s", 0)                               \
    X(Command, open, M, "s", 0)                              \
    X(Command, print, M, "", 0)                              \
    X(Command, printPreview, M, "", 0)                       \
    X(Command, save, M, "", 0)                               \
    X(Command, saveAll, M, "", 0)                            \
    X(Command, saveAs, M, "", 0)                             \
    X(Command, cut, M, "", 0)                                \
    X(Command, copy, M, "", 0)                               \
    X(Command, paste, M, "", 0)                              \
    X(Command, pasteRect, M, "", 0)                          \
    X(Command, delete, M, "", 0)

// The enumerators are generated from the same list as kMembers, so a member's number is also its
// index in that table: OutputBar_visible is 0, OutputBar_clear 1, Editor_row 26. The numbers are
// written into the generated script and must stay below 256, because a call packs them into the
// low eight bits beside the target.
enum MemberId {
#define QC_MEMBER_ID(o, n, k, a, needs) o##_##n,
    QC_MACRO_MEMBERS(QC_MEMBER_ID)
#undef QC_MEMBER_ID
};

// Short names so that the kind column of the member list compiles as it stands; they must be
// declared before kMembers expands it.
constexpr TMacroMemberKind RO = TMacroMemberKind::ReadOnly;
constexpr TMacroMemberKind RW = TMacroMemberKind::ReadWrite;
constexpr TMacroMemberKind M = TMacroMemberKind::Method;

// Each row holds object, name, kind, argument kinds and arguments needed. For a method the kinds
// string has one letter per argument; for a property its first letter is the kind of the value.
// Names are only pasted or made into strings, which is why the C++ keywords new and delete can
// stand in the list.
constexpr TMacroMember kMembers[] = {
#define QC_MEMBER_ROW(o, n, k, a, needs) { #o, #n, k, a, needs },
    QC_MACRO_MEMBERS(QC_MEMBER_ROW)
#undef QC_MEMBER_ROW
};

// The host call tells an Editor member by its number: the object's rows
// stand together from isValid to keyMacroPlay.
constexpr bool isEditorMember(int member) { return member >= Editor_isValid && member <= Editor_keyMacroPlay; }
// Evaluated by the compiler, it checks both directions: an Editor row outside the range fails, and
// so does a row of another object inside it. Without this, a row added in the wrong place would
// send dispatch to the wrong branch.
constexpr bool editorRowsTogether()
{
    for (int i = 0; i < static_cast<int>(std::size(kMembers)); ++i)
        if ((std::string_view(kMembers[i].object) == "Editor") != isEditorMember(i))
            return false;
    return true;
}
static_assert(editorRowsTogether(), "the Editor object's members must stand together in the table");

// The prelude makes one constructor for each of these names before it fills the prototypes. An
// object used in the member list but left out here would have no prototype to fill, and the
// prelude would stop with a TypeError.
const char* const kObjects[] = { "OutputBar", "ExtraBar", "Utility", "Application", "Editor", "Command" };

// The commands the Command object runs, by the member that runs them.
struct CommandAction {
    MemberId member;
    // The object name of the QAction, looked up in the main window when the command runs.
    const char* action;
};
// The three insert commands have no entry because dispatch finishes them itself. The entries for
// new and open are used only when the script gives no file name.
const CommandAction kCommandActions[] = {
    { Command_closeAll, "ActFileCloseAll" }, { Command_new, "ActFileNewOpen" },
    { Command_open, "ActFileExistOpen" },    { Command_print, "ActFilePrint" },
    { Command_printPreview, "ActFilePrintPreview" }, { Command_save, "ActFileOverwriteSave" },
    { Command_saveAll, "ActFileSaveAll" },   { Command_saveAs, "ActFileSaveAs" },
    { Command_cut, "ActEditCut" },           { Command_copy, "ActEditCopy" },
    { Command_paste, "ActEditPaste" },       { Command_pasteRect, "ActEditPasteRect" },
    { Command_delete, "ActEditDelete" },
};

// Argument arrays are filled up with invalid variants, so these three give an empty string, 0 or
// false for an argument that was not passed, and dispatch may read any of the four slots without
// looking at argc.
QString str(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
int num(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
bool flag(const QVariant& v) { return v.toBool(); }

} // namespace

// The table has static storage, so the caller does not own it; count is written without a test and
// must not be null.
const TMacroMember* MacroMembers(int* count)
{
    *count = static_cast<int>(std::size(kMembers));
    return kMembers;
}

namespace {

// Whether a method's wrapper tells the program how many arguments the script
// gave. Only a method that does nothing with fewer than it needs must know;
// counting makes the engine build an arguments object on every call, so it
// is left out where a missing argument does the same as its empty value: a
// line number 0 names no line, so getLine (answering "") and removeLine
// already do nothing without one.
bool countsArguments(int member)
{
    // So setLine, which needs two, passes arguments.length, while addLine, which needs none, gets
    // a fixed number written into its wrapper.
    return kMembers[member].needs > 0 && member != Editor_getLine && member != Editor_removeLine;
}

// The script expression that turns the value v into an argument of a kind.
QString convertArgument(char kind, const QString& v)
{
    // The kinds 's' and 'd' become calls of the prelude's S and D functions. With 'i', 3.9 gives 3
    // and 4294967301 wraps to 5; with 'b' the script's truth rule holds, so the string "false"
    // counts as true.
    switch (kind) {
    case 'i': return QStringLiteral("(%1 | 0)").arg(v); // ToInt32; undefined and null give 0
    case 'b': return QStringLiteral("!!%1").arg(v);
    default: return QStringLiteral("%1(%2)").arg(QChar::fromLatin1(static_cast<char>(std::toupper(kind))), v);
    }
}

} // namespace

QString MacroHostPrelude()
{
    // One constructor per object; a property is a getter and a setter on its
    // prototype, a method a wrapper that gives every missing argument the
    // empty value of its kind. The Editor object keeps its targetTab itself.
    // The bridge's natives are looked up once here: reading one from the
    // bridge makes a new function object each time. Every wrapper starts by
    // taking its object's target (t; -1 for a tab number out of range) in
    // its own body, a call fewer on the way in.
    const QString target = QStringLiteral("var t = this._targetTab | 0; if (t < 0 || t > 0x7FFFFF) t = -1; ");
    // The upper limit in the target text keeps the packed number inside a 32-bit int: 0x7FFFFF *
    // 256 + 255 is exactly 0x7FFFFFFF. L mirrors the bridge's selection, so it stays right only
    // while nothing but the getters below sets h.sel.
    QString js = QStringLiteral(
        "(function(g, h) {\n"
        "  function S(x) { return x === undefined || x === null ? '' : String(x); }\n"
        "  function D(x) { return x === undefined || x === null ? 0 : Number(x); }\n"
        "  var L = -1; // the member and target the bridge has selected\n"
        "  var C0 = h.call0, CI = h.callInt, C1 = h.call1, C2 = h.call2, C = h.call;\n"
        "  g.print = function() { h.out(Array.prototype.join.call(arguments, ' ')); };\n"
        "  g.println = function() { h.out(Array.prototype.join.call(arguments, ' ') + '\\r\\n'); };\n"
        "  g.console = { log: g.println, info: g.println, warn: function() { h.err(Array.prototype.join.call(arguments, ' ') + '\\r\\n'); } };\n"
        "  g.console.error = g.console.warn;\n");
    // The instanceof test lets a script leave out "new". A fresh object has target 0, which means
    // the active tab.
    for (const char* object : kObjects)
        js += QStringLiteral("  g.%1 = function %1() { if (!(this instanceof %1)) return new %1(); this._targetTab = 0; };\n")
                  .arg(QLatin1String(object));
    for (int i = 0; i < static_cast<int>(std::size(kMembers)); ++i) {
        const TMacroMember& m = kMembers[i];
        const QString proto = QStringLiteral("g.%1.prototype").arg(QLatin1String(m.object));
        const QString name = QLatin1String(m.name);
        if (m.kind == TMacroMemberKind::Method) {
            // For the kinds "is" this gives the parameters a0,a1 and the arguments (a0 | 0),S(a1).
            QStringList params, conv;
            for (int a = 0; m.args[a]; ++a) {
                params << QStringLiteral("a%1").arg(a);
                conv << convertArgument(m.args[a], params.last());
            }
            const qsizetype declared = conv.size();
            // Taken from the declared count before any padding below, so a filler value is never
            // counted as an argument.
            const QString argc = countsArguments(i) ? QStringLiteral("arguments.length") : QString::number(declared);
            QString native;
            // Taken by getLine and removeLine: a single integer and no count, so the native needs
            // only two plain ints.
            if (QByteArrayView(m.args) == "i" && !countsArguments(i)) {
                native = QStringLiteral("CI(%1 + 256 * t, %2)").arg(i).arg(conv[0]);
            } else if (declared <= 2) {
                // C0, C1 or C2 is picked by the number of declared arguments. The separator stays
                // empty when there are none, so undo ends in C0(number + 256 * t, 0) with no stray
                // comma.
                native = QStringLiteral("C%1(%2 + 256 * t, %3%4%5)")
                             .arg(declared)
                             .arg(i)
                             .arg(argc, declared ? QStringLiteral(", ") : QString(), conv.join(QLatin1Char(',')));
            } else {
                // The general native has four value slots, so three arguments are filled up with
                // undefined. relativePath called with two arguments thus sends four values, but a
                // count of 2.
                while (conv.size() < 4)
                    conv << QStringLiteral("undefined");
                native = QStringLiteral("C(%1, 2, t, %2, %3)").arg(i).arg(argc, conv.join(QLatin1Char(',')));
            }
            js += QStringLiteral("  %1['%2'] = function(%3) { %4return %5; };\n")
                      .arg(proto, name, params.join(QLatin1Char(',')), target, native);
        } else if (i == Editor_targetTab) {
            // The target is kept and answered in script alone, without a host call. The other
            // wrappers read the same _targetTab field each time they run, so a new value counts
            // from the next access on.
            js += QStringLiteral("  Object.defineProperty(%1, 'targetTab', { get: function() { return this._targetTab | 0; }, "
                                 "set: function(v) { this._targetTab = %2; } });\n")
                      .arg(proto, convertArgument('i', QStringLiteral("v")));
        } else {
            // A setter is made for read-only properties too: its call reaches dispatch with mode 1
            // and is refused there with an error, where a missing setter would let the assignment
            // pass silently in non-strict code. The getter writes h.sel only when member or target
            // differ from the last read, so reading one property in a loop costs a single native
            // access each time.
            const QString value = m.kind == TMacroMemberKind::ReadWrite ? convertArgument(m.args[0], QStringLiteral("v")) : QStringLiteral("v");
            js += QStringLiteral("  Object.defineProperty(%1, '%2', { get: function() { %3var s = %4 + 256 * t; if (s !== L) h.sel = L = s; return h.value; }, "
                                 "set: function(v) { %3C(%4, 1, t, 1, %5, undefined, undefined, undefined); } });\n")
                      .arg(proto, name, target)
                      .arg(i)
                      .arg(value);
        }
    }
    js += QStringLiteral("})(this, __host);\n");
    return js;
}

TMacroHostBridge::TMacroHostBridge(QJSEngine& engine, IMainForm& form, TMacroFrameServices& services, QObject* parent)
    : QObject(parent), m_engine(engine), m_form(form), m_services(services)
{
    setObjectName(QStringLiteral("MacroHost"));
}

// Text is dropped when no handler is set. The line break of println and console.log has already
// been added by the script side.
void TMacroHostBridge::out(const QString& text)
{
    if (OnStdout)
        OnStdout(text);
}

void TMacroHostBridge::err(const QString& text)
{
    if (OnStderr)
        OnStderr(text);
}

// The engine raises the error in the script once the native call has returned; the C++ code here
// runs on. Every caller must therefore return by itself before it changes anything.
void TMacroHostBridge::throwError(const QString& message) { m_engine.throwError(QJSValue::RangeError, message); }

// Scripts count tabs from 1 and the form from 0, so target 3 asks for tab index 2. The result is
// null for -1 and for a number above the tab count, and callers must be ready for that.
TEditor* TMacroHostBridge::targetEditor(int target) const
{
    if (target == 0)
        return m_form.GetActiveEditor();
    if (target < 1 || target > m_form.TabCount())
        return nullptr;
    return m_form.GetTabEditor(target - 1);
}

// Undoes the packing number + 256 * target. Member 26 on tab 2 arrives as 538: the low byte gives
// 26, the shift gives 2. A target of -1 survives as well, since 26 - 256 = -230 has the low byte
// 26 and shifts to -1. Mode 2 means a method call; the four empty slots are there because dispatch
// reads a[0] whatever the member takes.
QVariant TMacroHostBridge::call0(int sel, int argc)
{
    const QVariant none[4];
    return invoke(sel & 0xFF, 2, sel >> 8, argc, none);
}

// The count is fixed at 1, so the test for missing arguments in dispatch passes; an argument the
// script left out arrives as 0.
QVariant TMacroHostBridge::callInt(int sel, int a0)
{
    const QVariant a[4] = { QVariant(a0) };
    return invoke(sel & 0xFF, 2, sel >> 8, 1, a);
}

QVariant TMacroHostBridge::call1(int sel, int argc, const QVariant& a0)
{
    const QVariant a[4] = { a0 };
    return invoke(sel & 0xFF, 2, sel >> 8, argc, a);
}

QVariant TMacroHostBridge::call2(int sel, int argc, const QVariant& a0, const QVariant& a1)
{
    const QVariant a[4] = { a0, a1 };
    return invoke(sel & 0xFF, 2, sel >> 8, argc, a);
}

// Reads (mode 0) the property last chosen through m_sel, packed in the same way as for the calls.
// The script getter must have set the selection first.
QVariant TMacroHostBridge::Value()
{
    const QVariant none[4];
    return invoke(m_sel & 0xFF, 0, m_sel >> 8, 0, none);
}

// The general entry, with number and target unpacked: the setters come here with mode 1, the
// methods of more than two arguments with mode 2.
QVariant TMacroHostBridge::call(int member, int mode, int target, int argc, const QVariant& a0, const QVariant& a1,
                                const QVariant& a2, const QVariant& a3)
{
    const QVariant a[4] = { a0, a1, a2, a3 };
    return invoke(member, mode, target, argc, a);
}

namespace {

// Milliseconds of the coarse monotonic clock: read on every host call, and
// a tenth of a second is all it has to tell.
qint64 coarseMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    // 12 s and 345678901 ns give 12345.
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

// Starts the interval after which invoke lets the window work. While m_pumpAt is negative invoke
// processes no events, so after this call the first round comes with the first host call at least
// 100 ms later.
void TMacroHostBridge::StartRun() { m_pumpAt = coarseMs(); }

QVariant TMacroHostBridge::invoke(int member, int mode, int target, int argc, const QVariant* a)
{
    // Counted before any check, so refused calls show up as well. Relaxed order makes the count
    // itself atomic but orders no other memory: a reader may take it as a sign of progress, not as
    // proof that other data is ready.
    Heartbeat.fetch_add(1, std::memory_order_relaxed);
    // The window answers between host calls, so that the stop command (and
    // painting) can run while a long macro works.
    if (m_pumpAt >= 0 && coarseMs() - m_pumpAt >= 100) {
        // Handlers run in here may close tabs or change documents. This comes before dispatch,
        // which looks up its editor afterwards and so never holds a pointer across it.
        QCoreApplication::processEvents();
        // The clock is read again so that time spent in the handlers does not count; otherwise a
        // slow repaint of over 100 ms would bring another round at the very next call.
        m_pumpAt = coarseMs();
    }
    // The table is indexed without further checks from here on, and the low byte of a packed
    // number can be as high as 255, beyond the last row.
    if (member < 0 || member >= static_cast<int>(std::size(kMembers)) || mode < 0 || mode > 2) {
        throwError(QStringLiteral("不正な呼び出しです"));
        return QVariant();
    }
    // A C++ exception must not unwind through the script engine's frames, so it ends here and goes
    // on as a script error.
    try {
        return dispatch(member, mode, target, argc, a);
    } catch (const std::exception& e) {
        throwError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        throwError(QStringLiteral("ホスト オブジェクトでエラーが起きました"));
    }
    return QVariant();
}

QVariant TMacroHostBridge::dispatch(int member, int mode, int target, int argc, const QVariant* a)
{
    const TMacroMember& row = kMembers[member];
    if (mode == 1 && row.kind != TMacroMemberKind::ReadWrite) {
        throwError(QStringLiteral("%1.%2 は読み取り専用です").arg(QLatin1String(row.object), QLatin1String(row.name)));
        return QVariant();
    }
    if (mode == 2 && row.kind != TMacroMemberKind::Method) {
        throwError(QStringLiteral("%1.%2 はメソッドではありません").arg(QLatin1String(row.object), QLatin1String(row.name)));
        return QVariant();
    }
    if (mode == 2 && argc < row.needs)
        return member == Editor_getLine ? QVariant(QString()) : QVariant();
    const bool set = mode == 1;
    // May be null; the branches that use the window test it first.
    QWidget* window = m_form.Window();
    // Text between the script and the document: CP932 that cannot hold a
    // character is refused, the document keeps what it had.
    auto sjis = [&](const QString& s, bool* ok) {
        // The count of lost characters decides the result. The converted text is returned even
        // when ok is false, so the caller has to test ok before it writes.
        int lost = 0;
        SjisString r = cp932::fromUnicode(s, &lost);
        *ok = lost == 0;
        if (!*ok)
            throwError(QStringLiteral("Shift_JIS で表せない文字は文書に書けません: %1").arg(s.left(40)));
        return r;
    };
    auto uni = [](const SjisString& s) { return QVariant(cp932::toUnicode(s)); };

    // Finishes the members of the first four objects. Those of Editor and Command leave through
    // the default branch to the code below.
    switch (static_cast<MemberId>(member)) {
    // ---- OutputBar ----
    case OutputBar_visible:
        if (set) {
            if (m_services.setOutputVisible)
                m_services.setOutputVisible(flag(a[0]));
            return QVariant();
        }
        return QVariant(m_services.outputVisible && m_services.outputVisible());
    case OutputBar_clear:
        if (m_services.clearOutput)
            m_services.clearOutput();
        return QVariant();
    // ---- ExtraBar ----
    case ExtraBar_visible:
        if (set) {
            if (m_services.setExtraBarVisible)
                m_services.setExtraBarVisible(flag(a[0]));
            return QVariant();
        }
        return QVariant(m_services.extraBarVisible && m_services.extraBarVisible());
    case ExtraBar_page:
        if (set) {
            // A page outside 1 to 6 is ignored without an error, unlike a bad tab number for
            // activeTab.
            const int page = num(a[0]);
            if (page >= 1 && page <= 6)
                m_form.ShowExtraBarPage(page);
            return QVariant();
        }
        return QVariant(m_services.extraBarPage ? m_services.extraBarPage() : 0);
    // ---- Utility ----
    case Utility_relativePath:
    case Utility_expandPath: {
        // The wrapper turns a missing separator into an empty string, so only the real argument
        // count can tell "left out", which gives a backslash, from an empty separator given on
        // purpose.
        const QString sep = argc >= 3 ? str(a[2]) : QStringLiteral("\\");
        return QVariant(member == Utility_relativePath ? MakeRelativePath(str(a[0]), str(a[1]), sep)
                                                       : ExpandRelativePath(str(a[0]), str(a[1]), sep));
    }
    case Utility_expandShortName:
        return QVariant(m_services.expandLongFileName ? m_services.expandLongFileName(str(a[0])) : str(a[0]));
    case Utility_tagStr: {
        const int kind = num(a[0]);
        bool ok = true;
        const SjisString text = sjis(str(a[1]), &ok);
        if (!ok)
            return QVariant();
        // The text has passed through CP932 by now, so an unsupported character is refused even
        // for a kind that changes nothing.
        if (kind < 1 || kind > 3)
            return uni(text); // no case for an unknown kind
        return uni(ApplyTagCase(kind, text));
    }
    case Utility_tagOpt: {
        bool ok1 = true, ok2 = true;
        const SjisString name = sjis(str(a[0]), &ok1);
        // Converted only if the name was fine, so that a single error is raised, for the first
        // text that fails.
        const SjisString value = ok1 ? sjis(str(a[1]), &ok2) : SjisString();
        if (!ok1 || !ok2)
            return QVariant();
        // The two flags change places: the script's fourth argument is passed before its third.
        return uni(AttributeText(name, value, flag(a[3]), flag(a[2])));
    }
    // ---- Application ----
    case Application_version:
        return QVariant(1.2);
    case Application_versionStr:
        return QVariant(QString::fromUtf8("1.20β2"));
    case Application_tabCount:
        return QVariant(m_form.TabCount());
    case Application_activeTab:
        if (set) {
            const int n = num(a[0]);
            // Tested against the script's numbering from 1; the service below takes the index from
            // 0, so tab 3 becomes 2.
            if (n < 1 || n > m_form.TabCount()) {
                throwError(QStringLiteral("タブ番号 %1 はありません (1 から %2)").arg(n).arg(m_form.TabCount()));
                return QVariant();
            }
            if (m_services.setActiveTab)
                m_services.setActiveTab(n - 1);
            return QVariant();
        }
        return QVariant(m_form.ActiveTabIndex() + 1);
    case Application_exePath:
        return QVariant(QCoreApplication::applicationFilePath());
    case Application_macroPath:
        return QVariant(MacroPath);
    case Application_handle:
        return QVariant(window ? static_cast<int>(window->winId()) : 0);
    case Application_clientWidth:
    case Application_clientHeight:
    case Application_width:
    case Application_height:
    case Application_left:
    case Application_top: {
        if (!window)
            return QVariant(0);
        // geometry() leaves out the window frame and frameGeometry() includes it; the client
        // members use the first, the other four the second.
        const QRect client = window->geometry();
        const QRect frame = window->frameGeometry();
        const int v = num(a[0]);
        if (set) {
            switch (static_cast<MemberId>(member)) {
            case Application_clientWidth: window->resize(v, client.height()); break;
            case Application_clientHeight: window->resize(client.width(), v); break;
            // resize() takes the size without the frame, so the frame's share is subtracted. With
            // an 816 wide frame around an 800 wide client, setting width to 1000 resizes to 1000 -
            // 16 = 984. The lower bound of 0 catches a width smaller than the frame itself.
            case Application_width: window->resize(std::max(0, v - (frame.width() - client.width())), client.height()); break;
            case Application_height: window->resize(client.width(), std::max(0, v - (frame.height() - client.height()))); break;
            case Application_left: window->move(v, frame.top()); break;
            default: window->move(frame.left(), v); break;
            }
            return QVariant();
        }
        switch (static_cast<MemberId>(member)) {
        case Application_clientWidth: return QVariant(client.width());
        case Application_clientHeight: return QVariant(client.height());
        case Application_width: return QVariant(frame.width());
        case Application_height: return QVariant(frame.height());
        case Application_left: return QVariant(frame.left());
        default: return QVariant(frame.top());
        }
    }
    case Application_statusText:
        if (set) {
            if (m_services.setStatusText)
                m_services.setStatusText(str(a[0]));
            return QVariant();
        }
        return QVariant(m_services.statusText ? m_services.statusText() : QString());
    case Application_quit:
        // The modified flags must be cleared before close(), because the close event is delivered
        // inside that call and a handler could only see the flags as they are then.
        if (flag(a[0]))
            for (int i = 0; i < m_form.TabCount(); ++i)
                if (TEditor* e = m_form.GetTabEditor(i))
                    e->SetModified(false);
        if (window)
            window->close();
        return QVariant();
    default:
        break;
    }

    if (isEditorMember(member)) {
        TEditor* e = targetEditor(target);
        // This member, fileName and keyMacroOpen are answered before the test for a missing
        // editor: each of them has a meaning of its own without one.
        if (member == Editor_isValid)
            return QVariant(e != nullptr);
        if (member == Editor_fileName) {
            // Target 0 is turned into the index of the active tab, so that path and editor belong
            // to the same tab. An untitled document answers an empty string, not its placeholder
            // caption.
            const int tab = target == 0 ? m_form.ActiveTabIndex() : target - 1;
            const QStringList& paths = m_form.DocumentPathList();
            if (!e || tab < 0 || tab >= paths.size() || paths[tab] == QStringLiteral("(無題)"))
                return QVariant(QString());
            return QVariant(paths[tab]);
        }
        if (member == Editor_keyMacroOpen) {
            // The beep tells only of a file that could not be read. Skipped lines leave readable
            // true, and the records that were good are kept.
            TKeyMacro* km = m_services.keyMacro;
            if (km && !km->LoadFromFile(str(a[0])).readable)
                sys::Beep();
            return QVariant();
        }
        if (!e) {
            // Without a target editor: reads give the empty value of their kind.
            if (mode != 0)
                return member == Editor_getLine ? QVariant(QString()) : QVariant();
            // Only property reads get this far. The kind letter of the row chooses the value:
            // canUndo reads false, selText an empty string, lineCount 0.
            switch (row.args[0]) {
            case 'b': return QVariant(false);
            case 's': return QVariant(QString());
            default: return QVariant(0);
            }
        }
        // Read once for all integer members; it is 0 for reads and for methods without arguments.
        const int v = num(a[0]);
        switch (static_cast<MemberId>(member)) {
        case Editor_row:
            if (set)
                e->SetRow(v);
            return set ? QVariant() : QVariant(e->Row());
        case Editor_col:
            if (set)
                e->SetCol(v);
            return set ? QVariant() : QVariant(e->Col());
        case Editor_selStartRow: return QVariant(e->SelStartRowCol().row);
        case Editor_selEndRow: return QVariant(e->SelEndRowCol().row);
        case Editor_selStartCol: return QVariant(e->SelStartRowCol().col);
        case Editor_selEndCol: return QVariant(e->SelEndRowCol().col);
        case Editor_selText:
            if (set) {
                bool ok = true;
                const SjisString s = sjis(str(a[0]), &ok);
                if (ok)
                    e->SetSelText(s);
                return QVariant();
            }
            return uni(e->SelText());
        case Editor_selStart:
            // Clamped to the document: with a text length of 10, 25 becomes 10 and -3 becomes 0.
            if (set)
                e->SetSelStart(ed::DocOffset(std::clamp<std::int64_t>(v, 0, e->TextLength().value)));
            return set ? QVariant() : QVariant(static_cast<int>(e->SelStart().value));
        case Editor_selLength:
            // The limit is what remains behind the selection start: with length 10 and start 7,
            // asking for 9 selects 3. A script that sets both must set selStart first, as the
            // limit depends on it.
            if (set)
                e->SetSelLength(std::clamp<std::int64_t>(v, 0, e->TextLength().value - e->SelStart().value));
            return set ? QVariant() : QVariant(static_cast<int>(e->SelLength()));
        case Editor_selected: return QVariant(e->Selected());
        case Editor_modified: return QVariant(e->Modified());
        case Editor_rowCount: return QVariant(e->VisibleRows());
        case Editor_colCount: return QVariant(e->VisibleCols());
        case Editor_lineCount: return QVariant(e->LineCount());
        case Editor_charCount: return QVariant(static_cast<int>(e->TextLength().value));
        case Editor_canUndo: return QVariant(e->CanUndo());
        case Editor_canRedo: return QVariant(e->CanRedo());
        case Editor_handle: return QVariant(static_cast<int>(e->winId()));
        case Editor_wrap:
            if (set)
                e->SetWordWrap(flag(a[0]));
            return set ? QVariant() : QVariant(e->WordWrap());
        case Editor_overWrite:
            if (set)
                e->SetOverWrite(flag(a[0]));
            return set ? QVariant() : QVariant(e->OverWrite());
        case Editor_rectSelect:
            // Set through the form, although the value is read from the editor's own selection
            // mode.
            if (set)
                m_form.SetRectSelect(e, flag(a[0]));
            return set ? QVariant() : QVariant(e->SelectionMode() == smBox);
        case Editor_text:
            if (set) {
                bool ok = true;
                const SjisString s = sjis(str(a[0]), &ok);
                if (ok)
                    e->SetText(s);
                return QVariant();
            }
            return uni(e->Text());
        case Editor_beginUpdate: e->BeginUpdate(); return QVariant();
        case Editor_endUpdate: e->EndUpdate(); return QVariant();
        case Editor_undo: e->Undo(); return QVariant();
        case Editor_redo: e->Redo(); return QVariant();
        case Editor_getLine:
            // Script lines count from 1 and editor lines from 0; a number outside the document
            // answers an empty string.
            return v >= 1 && v <= e->LineCount() ? uni(e->GetLine(v - 1)) : QVariant(QString());
        case Editor_setLine:
        case Editor_insertLine:
        case Editor_addLine: {
            // addLine has no line number, so its text is the first argument; for the other two it
            // is the second.
            const QVariant& textArg = member == Editor_addLine ? a[0] : a[1];
            // Inserting may also name the place just behind the last line. With five lines
            // insertLine(6, s) goes to index 5, while setLine(6, s) does nothing. The range is
            // tested before the text is converted, so a line number that is out of range raises no
            // error about characters.
            const int last = member == Editor_insertLine ? e->LineCount() + 1 : e->LineCount();
            if (member != Editor_addLine && (v < 1 || v > last))
                return QVariant();
            bool ok = true;
            const SjisString s = sjis(str(textArg), &ok);
            if (!ok)
                return QVariant();
            if (member == Editor_setLine)
                e->SetLine(v - 1, s);
            else if (member == Editor_insertLine)
                e->InsertLine(v - 1, s);
            else
                e->AddLine(s);
            return QVariant();
        }
        case Editor_removeLine:
            if (v >= 1 && v <= e->LineCount())
                e->DeleteLine(v - 1);
            return QVariant();
        case Editor_keyMacroPlay: {
            TKeyMacro* km = m_services.keyMacro;
            if (!km)
                return QVariant();
            // A running recording is ended first, and the state is then read afresh: playback
            // starts only if it is Recorded. The control is set before Play, since that is the
            // editor the keys are played into.
            if (km->GetState() == TKeyMacro::Recording)
                km->EndRecord();
            km->SetControl(e);
            if (km->GetState() == TKeyMacro::Recorded)
                km->Play();
            return QVariant();
        }
        default:
            return QVariant();
        }
    }

    // ---- Command ----
    switch (static_cast<MemberId>(member)) {
    // The Command object pays no heed to a target tab: these work on the active editor and do
    // nothing without one.
    case Command_insertSimpleTag:
    case Command_insertString:
    case Command_insertTag: {
        if (!m_form.GetActiveEditor())
            return QVariant();
        bool ok1 = true, ok2 = true;
        const SjisString first = sjis(str(a[0]), &ok1);
        // The second argument of insertString is a flag, so it is not converted as text; its two
        // flags are a[1] and a[2], where the other two commands have theirs in a[2] and a[3].
        const SjisString second = ok1 && member != Command_insertString ? sjis(str(a[1]), &ok2) : SjisString();
        if (!ok1 || !ok2)
            return QVariant();
        if (member == Command_insertSimpleTag)
            InsertElement(first, second, flag(a[2]), flag(a[3]));
        else if (member == Command_insertString)
            InsertSingleTag(first, flag(a[1]), flag(a[2]), -1);
        else
            InsertTagPair(first, second, flag(a[2]), -1, flag(a[3]));
        return QVariant();
    }
    case Command_new:
        // The wrapper passes a count of 1 even when the script gives nothing, so the empty string
        // is what marks a missing name. In that case control falls through to the menu command
        // below.
        if (argc >= 1 && !str(a[0]).isEmpty()) {
            m_form.NewEditorTab(str(a[0]), false);
            // The editor is fetched again after the new tab exists, and the caption is updated
            // last, when the modified flag is already set.
            if (TEditor* e = m_form.GetActiveEditor())
                e->SetModified(true);
            m_form.UpdateTabCaption(-1);
            return QVariant();
        }
        break;
    case Command_open:
        if (argc >= 1 && !str(a[0]).isEmpty()) {
            m_form.OpenFile(str(a[0]), false);
            return QVariant();
        }
        break;
    default:
        break;
    }
    for (const CommandAction& c : kCommandActions) {
        if (c.member != member)
            continue;
        // The command's handler runs whether or not the command is enabled now.
        QAction* action = window ? window->findChild<QAction*>(QLatin1String(c.action)) : nullptr;
        // findChild sees only objects below the window in the ownership tree. An action owned
        // elsewhere but added to the window is found through its action list.
        if (!action && window)
            for (QAction* w : window->actions())
                if (w->objectName() == QLatin1String(c.action))
                    action = w;
        // The signal is emitted directly because QAction::trigger() does nothing on a disabled
        // action. If no action has the name, the command ends without an error.
        if (action)
            emit action->triggered(false);
        return QVariant();
    }
    return QVariant();
}
