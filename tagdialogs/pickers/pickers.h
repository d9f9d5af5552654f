#pragma once

// The colour and font pickers shared by the tag dialogs.

#include "platform/text/sjisstring.h"
#include "platform/ui/colors.h"

#include <QString>

class QWidget;

// The colour gallery with its RGB page on color; answers the chosen colour
// text, empty when the gallery was cancelled. The gallery is owned by owner,
// or by the main window when owner is null.
SjisString PickColor(TColor color, QWidget* owner = nullptr);

// The font-list editor on a comma list of fonts; answers the edited list
// (names joined by ", "), empty after Cancel. After OK FontLists may have
// changed (and FontList.ini was rewritten): callers reload their items.
QString PickFonts(const QString& fonts, QWidget* owner = nullptr);

// Registers "TFormColorIns" and "TFormFontIns" with the dialog factory.
void RegisterPickerDialogs();
