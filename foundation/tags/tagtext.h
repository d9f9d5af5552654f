#pragma once

// Spelling of generated markup: letter case, quotes, escaping, attributes,
// empty-element suffix, omitted end tags, indent unit, link paths and the
// letter case of all tags in a text.
//
// Every function reads the application options and the active document (its
// XHTML mode and path) when it is called. Each also has an overload that takes
// a TTagTextSettings snapshot instead, for callers that build much markup at
// once and for tests.

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringList>

struct TTagTextSettings {
    int TagCase1 = 1;          // element names: 0 upper, 1 lower, 2 first letter upper
    int TagCase2 = 1;          // attribute names
    int TagCase3 = 1;          // attribute values
    bool SingleQuote = false;  // attribute values in "'"
    bool AutoMeta = true;      // escape & < > " in attribute values
    int TagIndent = 1;         // indent character: 0 none, 1 tab, 2 blank
    int TagIndentCnt = 1;      // indent characters per level
    bool EndLI = true;
    bool EndDT = true;
    bool EndOPTION = true;
    bool AutoRelative = true;  // links relative to the document
    bool AutoLower = true;     // file names in links lower-cased
    bool ColorName = false;    // the sixteen named colours written by name
    bool XHTML = false;        // the active document is in XHTML mode
    QString DocumentPath;      // the active document's path; untitled: "(無題)" or empty
};

// The options and the active document as they are now.
TTagTextSettings CurrentTagTextSettings();

// mode 0 upper case, 1 lower case, other: first character upper, rest lower.
// Only ASCII letters change; double-byte characters stay.
SjisString ApplyLetterCase(int mode, const SjisString& name);

// kind 1 element name, 2 attribute name, 3 attribute value; always lower case in XHTML mode.
SjisString ApplyTagCase(const TTagTextSettings& s, int kind, const SjisString& name);
SjisString ApplyTagCase(int kind, const SjisString& name);

// Event attribute names: lower case in XHTML mode, as written otherwise.
SjisString EventNameCase(const TTagTextSettings& s, const SjisString& name);
SjisString EventNameCase(const SjisString& name);

// "'" with SingleQuote, else the double quote.
char GetQuoteChar(const TTagTextSettings& s);
char GetQuoteChar();

// With AutoMeta: & < > " become entities, except an "&" that begins a
// well-formed character reference (&copy; &#12354; &#x3042;), which stays;
// without: the text unchanged.
SjisString EscapeHTML(const TTagTextSettings& s, const SjisString& text);
SjisString EscapeHTML(const SjisString& text);

// With AutoMeta: &lt; &gt; &quot; &#39; (any letter case) and then &amp; become
// the characters again; without: unchanged.
SjisString UnescapeHTML(const TTagTextSettings& s, const SjisString& text);
SjisString UnescapeHTML(const SjisString& text);

// " name=<q>value<q>": the value through ApplyTagCase kind 3 when caseValue,
// the name through kind 2 when caseName, then the value escaped; inside "'"
// an apostrophe is always written &#39;.
SjisString AttributeText(const TTagTextSettings& s, const SjisString& name, const SjisString& value,
                         bool caseValue, bool caseName);
SjisString AttributeText(const SjisString& name, const SjisString& value, bool caseValue, bool caseName);

// A boolean attribute: outside XHTML mode a blank and the bare name in the
// attribute-name case; in XHTML mode the name as its own value (lower case).
SjisString BooleanAttributeText(const TTagTextSettings& s, const SjisString& name);
SjisString BooleanAttributeText(const SjisString& name);

// " /" in XHTML mode, else empty; written directly before the ">" of an empty element.
SjisString EmptyElementSuffix(const TTagTextSettings& s);
SjisString EmptyElementSuffix();

// Whether the element's end tag is left out (name in any letter case).
bool EndTagOmitted(const TTagTextSettings& s, const SjisString& elementName);
bool EndTagOmitted(const SjisString& elementName);

// One indent unit of generated markup.
SjisString GetTagIndent(const TTagTextSettings& s);
SjisString GetTagIndent();

// The link text for a file: relative to the active document's folder (with
// AutoRelative), else the bare file name; lower-cased with AutoLower; characters
// that code page 932 cannot hold are written as UTF-8 percent-escapes.
SjisString MakeLinkPath(const TTagTextSettings& s, const QString& filePath);
SjisString MakeLinkPath(const QString& filePath);

// The file a link text names, resolved against baseFolder (the document's
// folder; the current folder is only read when baseFolder is empty). The
// percent-escapes MakeLinkPath writes are read back as their characters.
QString LinkPathToFileName(const SjisString& linkText, const QString& baseFolder);
// The same against the active document's folder.
QString LinkPathToFileName(const SjisString& linkText);
// Every file a link text may name, the likeliest first: the file of
// LinkPathToFileName, then, when the link holds percent-escapes, the file
// with all of them decoded, read as UTF-8 and as code page 932 (a browser
// reads "a%20b.html" as "a b.html"; a page may escape a Japanese name in
// either encoding).
QStringList LinkFileCandidates(const SjisString& linkText, const QString& baseFolder);

// The folder part of a document path, with its trailing "/"; empty when it has none.
QString DocumentFolderOf(const QString& documentPath);

// The letters of element and attribute names (and the "/" of end tags' names)
// converted; comments, declarations, values and text stay.
SjisString ConvertTagCase(const SjisString& text, bool toLower);
