#pragma once

#include <QString>

// The direct tag commands of the main window: each row is one action, its
// caption, its built-in shortcut (portable text, empty for none), the handler it
// shares with others and the variant (`Tag`) that handler tells them apart by.
namespace tagcommands {

enum class Handler {
    Pair,          // InsertElement of Element, paired
    HDirect,       // H + Tag
    FontSize,      // FONT SIZE=Tag
    Div,           // DIV, ALIGN by Tag; Tag -1 asks the common attributes
    Span,          // SPAN with the common attributes
    PDouble,       // P pair, ALIGN by Tag
    Empty,         // HR, WBR, META
    BR,
    P,
    ListLI,
    ListDI,
    Ins,
    Del,
    JavaScript,
    VBScript,
    Style,
    Comment,
    PHP,
    ASP,
    ExChar,        // entity by Tag
    MIMEScript,
    MIMEStyle,
    JumpOrInsert,  // HTML, HEAD, TITLE: select the existing tag or insert a pair
    Body,          // select and re-edit the existing BODY or open the BODY dialog
    AHref,         // the link dialog, with a prepared address
    CSSLink,       // the style-sheet picker
    Dialog,        // a tag dialog by name
    InputItem,     // the input dialog on page Tag
};

struct TagCommand {
    const char* name;      // action object name
    const char* caption;   // menu text (UTF-8)
    const char* shortcut;  // QKeySequence portable text, "" for none
    Handler handler;
    int tag;
    const char* element;   // element or dialog class the handler uses
};

// Every direct tag command, in menu order.
const TagCommand* tagCommandTable(int* count);

// The dialog class a command opens (the link, BODY, input and dialog
// handlers); null for a command that inserts directly.
const char* dialogOf(const TagCommand& command);

} // namespace tagcommands
