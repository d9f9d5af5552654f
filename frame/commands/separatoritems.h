#pragma once

#include <QString>

// The caption that marks a separator in the user's own lists: the bar item
// lists, the bookmarks and the user tags.
extern const char* const kSeparatorCaption;
QString SeparatorCaption();

// A name as those lists store it: a lone "-" becomes the full-width "－" (a
// menu would draw it as a separator line), and a name spelt like the
// separator caption takes full-width parentheses, so that it stays an
// ordinary item.
QString StoredItemName(const QString& name);
