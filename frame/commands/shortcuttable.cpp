/*
 * Converts shortcuts between Qt key sequences and a compact stored number, and reads and writes a
 * table of those numbers as a file. The file holds six marker bytes, a four-byte sum and two bytes
 * for each command slot, low byte first. A separate list gives default keys by action name.
 */
#include "frame/commands/shortcuttable.h"

#include "platform/ui/virtualkeys.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace commands {
namespace {

const char kMagic[] = "VQSDAT";

} // namespace

StoredShortcut StoredFromKey(const QKeySequence& key)
{
    if (key.isEmpty())
        return 0;
    // Only the first key press of a sequence is stored; later ones are lost. The value 0 stands
    // for no shortcut.
    const QKeyCombination combination = key[0];
    const int k = combination.key();
    const int code = ui::VirtualKeyFromQtKey(k);
    if (!ui::IsShortcutKeyCode(code))
        return 0;
    const Qt::KeyboardModifiers m = combination.keyboardModifiers();
    StoredShortcut s = static_cast<StoredShortcut>(code);
    // Qt reports Shift+Tab as Key_Backtab, so Shift is implied by the key itself.
    if (m & Qt::ShiftModifier || k == Qt::Key_Backtab)
        s |= kShiftBit;
    if (m & Qt::ControlModifier)
        s |= kCtrlBit;
    if (m & Qt::AltModifier)
        s |= kAltBit;
    return s;
}

QKeySequence KeyFromStored(StoredShortcut shortcut)
{
    // The low byte is the key code; the modifiers are separate bits.
    const int code = shortcut & 0xFF;
    const int key = ui::IsShortcutKeyCode(code) ? ui::QtKeyFromVirtualKey(code) : 0;
    if (key == 0)
        return QKeySequence();
    Qt::KeyboardModifiers m;
    if (shortcut & kShiftBit)
        m |= Qt::ShiftModifier;
    if (shortcut & kCtrlBit)
        m |= Qt::ControlModifier;
    if (shortcut & kAltBit)
        m |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(m, static_cast<Qt::Key>(key)));
}

QByteArray ShortcutFileBytes(const TShortcutTable& table)
{
    QByteArray bytes(kMagic, 6);
    // Entries 0x0141 and 0x0002 give 0x0143, written as 43 01 00 00.
    std::uint32_t sum = 0;
    for (StoredShortcut s : table)
        sum += s;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((sum >> (8 * i)) & 0xFF));
    for (StoredShortcut s : table) {
        bytes.append(static_cast<char>(s & 0xFF));
        bytes.append(static_cast<char>(s >> 8));
    }
    return bytes;
}

bool ReadShortcutFileBytes(const QByteArray& bytes, TShortcutTable& table)
{
    // The exact size is checked first, which keeps the indexing below in range: slot 3 is read
    // from bytes 16 and 17.
    if (bytes.size() != kShortcutFileSize || !bytes.startsWith(QByteArray(kMagic, 6)))
        return false;
    auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const std::uint32_t stored = byte(6) | byte(7) << 8 | byte(8) << 16 | byte(9) << 24;
    std::uint32_t sum = 0;
    for (int i = 0; i < kCommandSlots; ++i) {
        const StoredShortcut s = static_cast<StoredShortcut>(byte(10 + 2 * i) | byte(11 + 2 * i) << 8);
        table[static_cast<std::size_t>(i)] = s;
        sum += s;
    }
    // The table is already overwritten here, so after a wrong sum its former content is gone.
    return sum == stored;
}

QString ShortcutFilePath(const QString& profileFolder)
{
    // The folder must end in a slash, as none is added.
    return profileFolder + QStringLiteral("Shortcut.dat");
}

bool LoadShortcutFile(const QString& path, TShortcutTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte past the size is enough to tell a long file.
    return ReadShortcutFileBytes(file.read(kShortcutFileSize + 1), table);
}

bool SaveShortcutFile(const QString& path, const TShortcutTable& table)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ShortcutFileBytes(table));
    // QSaveFile replaces the old file only on commit, and commit also fails if the write did, so
    // the write needs no check of its own.
    return file.commit();
}

namespace {

// Keys the commands' own tables do not give. Ctrl+W, Ctrl+H, Ctrl+Y, Ctrl+Q,
// Ctrl+E, Ctrl+D, Ctrl+K, Ctrl+L, Ctrl+T, Ctrl+U and Ctrl+I are tag commands,
// so close is Ctrl+F4, redo Ctrl+Shift+Z and quit has no key beside Alt+F4.
const QList<DefaultShortcut> kDefaults = {
    { "ActFileNewOpen", "Ctrl+N" },
    { "ActFileExistOpen", "Ctrl+O" },
    { "ActFileOverwriteSave", "Ctrl+S" },
    { "ActFileReload", "F5" },
    { "ActFileClose", "Ctrl+F4" },
    { "ActFilePrint", "Ctrl+P" },
    { "ActEditUndo", "Ctrl+Z" },
    { "ActEditRedo", "Ctrl+Shift+Z" },
    { "ActEditCut", "Ctrl+X" },
    { "ActEditCopy", "Ctrl+C" },
    { "ActEditPaste", "Ctrl+V" },
    { "ActEditSelectAll", "Ctrl+A" },
    { "ActEditFind", "Ctrl+F" },
    { "ActEditFindNext", "F3" },
    { "ActEditFindBack", "Shift+F3" },
    { "ActEditReplace", "Ctrl+R" },
    { "ActViewGoLine", "Ctrl+G" },
    { "ActTabNext", "Ctrl+Tab" },
    { "ActTabPrev", "Ctrl+Shift+Tab" },
};

} // namespace

const QList<DefaultShortcut>& LinuxDefaultShortcuts()
{
    return kDefaults;
}

QKeySequence LinuxDefaultShortcut(const QString& action)
{
    // An action without an entry gets an empty sequence.
    for (const DefaultShortcut& d : kDefaults)
        if (action == QLatin1String(d.action))
            return QKeySequence::fromString(QString::fromLatin1(d.key), QKeySequence::PortableText);
    return QKeySequence();
}

} // namespace commands
