#pragma once

// The Windows virtual-key codes that stored files use for keys (the shortcut
// file, key-macro files), and the Qt keys they stand for.
namespace ui {

// The virtual-key code of a Qt key; 0 for a key that has none. Punctuation
// keys take their US-layout codes.
int VirtualKeyFromQtKey(int qtKey);
// The Qt key of a virtual-key code; 0 for a code without one.
int QtKeyFromVirtualKey(int virtualKey);
// Whether a code can be a command's key (modifier, lock and menu keys cannot).
bool IsShortcutKeyCode(int virtualKey);

} // namespace ui
