#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Constant tables of element names, CSS keyword lists and highlighter item
// captions. Element names are upper case ASCII; the CSS lists are comma texts
// in which an empty item is a separator row of the list that shows them; the
// captions are UTF-8 comma texts (captions holding a blank are quoted).

inline constexpr int HTMLElementCount = 114;
extern const std::array<const char*, HTMLElementCount> HTMLElementNames;

inline constexpr int EmptyElementCount = 18;
extern const std::array<const char*, EmptyElementCount> EmptyElementNames;

// Whether name (any letter case) is one of the elements without an end tag.
bool IsEmptyElementName(const QString& name);
// Whether name (any letter case) is one of HTMLElementNames.
bool IsHTMLElementName(const QString& name);

inline constexpr std::array<const char*, 5> CSSSideSuffixes = {"", "-top", "-left", "-right", "-bottom"};

inline constexpr const char* CSSUnitValues = "px,pt,,in,cm,mm,pc,,em,ex";
inline constexpr const char* CSSFontWeightValues = "normal,,bold,bolder,lighter,,100,200,300,400,500,600,700,800,900";
inline constexpr const char* CSSFontStyleValues = "normal,,italic,oblique";
inline constexpr const char* CSSTextDecorationValues = "none,underline,overline,line-through,blink";
inline constexpr const char* CSSFontVariantValues = "normal,,small-caps";
inline constexpr const char* CSSTextTransformValues = "none,,uppercase,lowercase,capitalize";
inline constexpr const char* CSSBackgroundAttachmentValues = "scroll,,fixed";
inline constexpr const char* CSSBackgroundRepeatValues = "repeat,repeat-x,repeat-y,no-repeat";
inline constexpr const char* CSSBorderStyleValues = "none,dotted,dashed,solid,double,groove,ridge,inset,outset";
inline constexpr const char* CSSTextAlignValues = "left,center,right,justify";
inline constexpr const char* CSSListStyleTypeValues =
    "none,,disc,circle,square,,decimal,upper-roman,lower-roman,upper-alpha,lower-alpha";
inline constexpr const char* CSSListStylePositionValues = "outside,inside";
inline constexpr const char* CSSPositionValues = "static,,absolute,relative";
inline constexpr const char* CSSVisibilityValues = "visible,hidden,,inherit";
inline constexpr const char* CSSFloatValues = "none,,left,right";
inline constexpr const char* CSSClearValues = "both,,left,right";

// Highlighter sets: 0 HTML, 1 Perl, 2 Java, 3 CPP, 4 Delphi.
inline constexpr int HighlighterCount = 5;
inline constexpr std::array<const char*, HighlighterCount> HighlighterStems = {"HTML", "Perl", "Java", "CPP", "Delphi"};
inline constexpr std::array<int, HighlighterCount> HighlighterItemCounts = {13, 20, 7, 8, 8};
// UTF-8 comma texts, items in order 1..count.
extern const std::array<const char*, HighlighterCount> HighlighterItemCaptions;

// The caption of item (1..count) of a set; empty outside the ranges.
QString HighlighterItemCaption(int set, int item);
// All captions of a set in item order.
QStringList HighlighterItemCaptionList(int set);
