#pragma once

// The six objects that scripts use to drive the program: "OutputBar",
// "ExtraBar", "Utility", "Application", "Editor" and "Command". Each member
// is one row of a table; the script side of every member is a small wrapper
// made from its row (a property with its getter and setter, or a method that
// fills missing arguments with "", 0 or false), and all of them reach the
// program through one host call, TMacroHostBridge::invoke, by the member's
// number (the bridge's natives differ only in the arguments the engine
// converts on the way).

#include <QJSValue>
#include <QVariant>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class IMainForm;
class QJSEngine;
class TEditor;
class TKeyMacro;

enum class TMacroMemberKind { ReadOnly, ReadWrite, Method };

struct TMacroMember {
    const char* object;   // script name of the object
    const char* name;     // script name of the member
    TMacroMemberKind kind;
    const char* args;     // the argument kinds in order: s string, i integer, b Boolean, d number
    int needs;            // arguments a method needs; with fewer it does nothing
};

// The table of every host member, in a fixed order (a member's index is its
// number in the native call).
const TMacroMember* MacroMembers(int* count);

// What the frame lends the objects beyond the main window's services.
struct TMacroFrameServices {
    std::function<void(int tab)> setActiveTab;               // 0-based
    std::function<QString()> statusText;
    std::function<void(const QString&)> setStatusText;       // unchanged: no bold, no timed clearing
    std::function<bool()> extraBarVisible;
    std::function<void(bool)> setExtraBarVisible;
    std::function<int()> extraBarPage;                       // 1..6, 0 unknown
    std::function<QString(const QString&)> expandLongFileName;
    std::function<bool()> outputVisible;
    std::function<void(bool)> setOutputVisible;
    std::function<void()> clearOutput;
    TKeyMacro* keyMacro = nullptr;
};

// The script objects' scripting prelude: the constructors of the six
// objects, print and println, made from the member table.
QString MacroHostPrelude();

class TMacroHostBridge : public QObject {
    Q_OBJECT
    // A property read goes through two properties, the quickest road into
    // the program: sel names the member and the target (member + 256 *
    // targetTab), value reads it.
    Q_PROPERTY(int sel READ Sel WRITE SetSel)
    Q_PROPERTY(QVariant value READ Value)
public:
    TMacroHostBridge(QJSEngine& engine, IMainForm& form, TMacroFrameServices& services, QObject* parent = nullptr);

    // mode 0 reads a property, 1 writes it (a0 the value), 2 calls a method
    // with argc arguments. target is the Editor object's targetTab.
    Q_INVOKABLE QVariant call(int member, int mode, int target, int argc, const QVariant& a0, const QVariant& a1,
                              const QVariant& a2, const QVariant& a3);
    int Sel() const { return m_sel; }
    void SetSel(int sel) { m_sel = sel; }
    QVariant Value();
    // A method call by the number of arguments the method takes, with the
    // member and the target in one number as sel has them: every argument
    // the engine converts costs, a QVariant one most. callInt calls a
    // method of one integer argument that needs no count of the arguments.
    Q_INVOKABLE QVariant call0(int sel, int argc);
    Q_INVOKABLE QVariant callInt(int sel, int a0);
    Q_INVOKABLE QVariant call1(int sel, int argc, const QVariant& a0);
    Q_INVOKABLE QVariant call2(int sel, int argc, const QVariant& a0, const QVariant& a1);
    // Standard output and error output of a script.
    Q_INVOKABLE void out(const QString& text);
    Q_INVOKABLE void err(const QString& text);

    std::function<void(const QString&)> OnStdout, OnStderr;
    QString MacroPath;  // Application.macroPath

    // While a script runs: every 100 ms of host calls the window handles
    // what is waiting (the stop command among it); Heartbeat counts calls.
    void StartRun();
    std::atomic<unsigned> Heartbeat { 0 };

private:
    QVariant invoke(int member, int mode, int target, int argc, const QVariant* a);
    QVariant dispatch(int member, int mode, int target, int argc, const QVariant* a);
    TEditor* targetEditor(int target) const;
    void throwError(const QString& message);

    QJSEngine& m_engine;
    IMainForm& m_form;
    TMacroFrameServices& m_services;
    qint64 m_pumpAt = -1;  // when the window last handled what was waiting (coarse clock, ms); -1 before a run
    int m_sel = 0;
};
