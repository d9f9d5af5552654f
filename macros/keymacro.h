#pragma once

// The keyboard-macro recorder: it records the keys and characters typed into
// one document editor (with the state of Shift, Ctrl and Alt), plays them back
// into an editor, and keeps them in "*.mac" text files.
//
// A record keeps the Windows form of the message it stands for, so that the
// files read and write as they always have: a key is a CN_KEYDOWN with its
// virtual-key code, a typed character a CN_CHAR with its byte, a character
// committed by an input method a WM_IME_CHAR with its CP932 code (lead byte
// high). Keys reach the recorder by two roads: the editor's key entry point
// (keys the editor handles or passes on) and the shortcut dispatch (keys
// that run a command before the editor sees them). Playback sends a key as a
// key event, so that a command key runs its command again, and a character
// through the editor's character entry point.

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/editor/editor.h"

// Message numbers of the records.
constexpr std::uint32_t kWmImeChar = 646;
constexpr std::uint32_t kCnKeyDown = 48384;  // 48128 + WM_KEYDOWN
constexpr std::uint32_t kCnChar = 48386;     // 48128 + WM_CHAR

struct TKeyMacroData {
    std::uint32_t Msg = 0;
    std::uint16_t CharCode = 0;
    std::int32_t KeyData = 0;
    std::uint8_t Shift = 0, Ctrl = 0, Alt = 0;  // bit 7: the key is down

    bool operator==(const TKeyMacroData&) const = default;
};

using TKeyMacroDataList = std::vector<TKeyMacroData>;

// The lines of a macro file that did not give a record: broken lines (fewer
// than six numbers) and records of a kind this recorder cannot play.
struct TKeyMacroReadResult {
    bool readable = true;            // false: the file could not be opened or read
    std::vector<int> skippedLines;   // 1-based line numbers
    bool Ok() const { return readable && skippedLines.empty(); }
};

class TKeyMacro : public QObject {
    Q_OBJECT
public:
    enum State { Empty = 0, Recording = 1, Recorded = 2, Playing = 3 };

    explicit TKeyMacro(QObject* parent = nullptr);
    ~TKeyMacro() override;

    // The editor that is recorded or played into; cleared when it is freed.
    TEditor* Control() const { return m_control; }
    void SetControl(TEditor* control);
    // Message boxes on a cancelled playback and on a bad file.
    bool ShowDialog = false;

    int GetState() const { return m_state; }
    const TKeyMacroDataList& Records() const { return m_records; }
    void SetRecords(TKeyMacroDataList records);  // state 2 (tests, loads)

    void StartRecord();
    void EndRecord();
    void AbortRecord();
    void Play();
    void StopPlay();
    void Clear();

    // The file form: one line per record, CR LF after each.
    QByteArray WriteMacro() const;
    // Reads the file form: the good records are kept (state 2), the lines
    // that give none are answered (and told to the user with ShowDialog).
    TKeyMacroReadResult ReadMacro(const QByteArray& text);
    bool SaveToFile(const QString& path) const;  // false: the file could not be written
    bool SaveToStream(QIODevice& stream) const;
    TKeyMacroReadResult LoadFromFile(const QString& path);
    TKeyMacroReadResult LoadFromStream(QIODevice& stream);

    // One record as a file line (without the line break).
    static QByteArray RecordLine(const TKeyMacroData& record);

    // Fired after every change of the state.
    std::function<void(TKeyMacro*)> OnChange;

signals:
    void stateChanged(int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetState(int state);
    void Hook();
    void Unhook();
    void AddMessage(std::uint32_t msg, std::uint16_t charCode, std::int32_t keyData, int modifiers);
    void recordKey(int key, int modifiers);
    void recordChar(const QByteArray& cp932, bool imeChar);
    // Sends one record into the control.
    void playRecord(const TKeyMacroData& record, QByteArray& pendingLead);

    QPointer<TEditor> m_control;
    int m_state = Empty;
    TKeyMacroDataList m_records;
    std::vector<QMetaObject::Connection> m_hooks;
    bool m_destroying = false;
    int m_inCommand = 0;  // a command key is being run
};
