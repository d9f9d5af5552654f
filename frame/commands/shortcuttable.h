#pragma once

// The shortcut table: one 16-bit shortcut per command id 0..300 in the stored
// form (key code in the low byte; Shift 0x2000, Ctrl 0x4000, Alt 0x8000;
// 0 none), kept in the profile's Shortcut.dat.

#include "frame/commands/actioncatalogue.h"

#include <QByteArray>
#include <QKeySequence>
#include <QString>

#include <array>
#include <cstdint>

namespace commands {

using StoredShortcut = std::uint16_t;
using TShortcutTable = std::array<StoredShortcut, kCommandSlots>;

constexpr StoredShortcut kShiftBit = 0x2000;
constexpr StoredShortcut kCtrlBit = 0x4000;
constexpr StoredShortcut kAltBit = 0x8000;
constexpr int kShortcutFileSize = 612;

// A key sequence's first key in the stored form; 0 for none or for a key the
// stored form has no code for.
StoredShortcut StoredFromKey(const QKeySequence& key);
// The stored form as a key sequence; empty for 0 or an unknown key code.
QKeySequence KeyFromStored(StoredShortcut shortcut);

// The 612 bytes of Shortcut.dat: "VQSDAT", the 32-bit sum of the entries, the
// 301 entries (little-endian).
QByteArray ShortcutFileBytes(const TShortcutTable& table);
// Reads the bytes into table: false when the size, the magic or the sum is
// wrong. The table is written only when size and magic are right (as the
// file was always read), so the caller replaces it on failure.
bool ReadShortcutFileBytes(const QByteArray& bytes, TShortcutTable& table);

// Profile folder + "Shortcut.dat".
QString ShortcutFilePath(const QString& profileFolder);
bool LoadShortcutFile(const QString& path, TShortcutTable& table);
bool SaveShortcutFile(const QString& path, const TShortcutTable& table);

// The conventional Linux keys of the commands that come without a key of
// their own; never a key another command has.
struct DefaultShortcut {
    const char* action;
    const char* key;  // portable text
};
const QList<DefaultShortcut>& LinuxDefaultShortcuts();
QKeySequence LinuxDefaultShortcut(const QString& action);

} // namespace commands
