#pragma once

// What the link checker and the quick jump read from a document: the links,
// embedded files and pictures its tags name, each classified (and a local
// file looked up on disk), and its headings and comments.

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringList>

#include <vector>

// One row of the link list.
struct TLinkRow {
    QString target;   // the value as far as it was cut
    QString state;    // "OK", "NG" or empty for kinds that are not checked
    QString kind;
    int position = 0; // 1-based byte offset of the tag's "<"
    int image = 0;    // index in the side bar's image list
    // A local target waits for its look-up on disk (see FindLinkedFile and
    // SetLinkFound): the files it may name, the likeliest first.
    bool pending = false;
    bool picture = false;
    QStringList files;
};

// The state column of a row whose target is still being looked up.
inline const QString kLinkPendingState = QStringLiteral("…");

// The check target of the link checker.
enum TLinkCheckTarget : int { lcAll = 0, lcLinks = 1, lcPictures = 2, lcOthers = 3 };

// A link value of the tag at position with kind word kind. A local target
// (relative to baseFolder) is classified without touching the disk: the row
// is pending with the files to look up.
TLinkRow CheckLinkTarget(const SjisString& value, int position, const QString& kind, const QString& baseFolder);
// A picture value of the tag at position, classified the same way.
TLinkRow CheckPictureTarget(const SjisString& value, int position, const QString& baseFolder);
// Every row of the document text for the check target.
std::vector<TLinkRow> CheckDocumentLinks(const SjisString& text, int target, const QString& baseFolder);

// The first of files that is a regular file, empty when none is. It only
// looks at the files (a pipe or a device is never opened) and touches no
// shared state, so any thread may ask.
QString FindLinkedFile(const QStringList& files);
// A pending row's state and image once its target was looked up.
void SetLinkFound(TLinkRow& row, bool found);

// The advice and shown state of a row in the link properties.
struct TLinkAdvice {
    QString state;
    QString advice;
};
TLinkAdvice LinkAdvice(const TLinkRow& row);

// The list target of the quick jump.
enum TQuickJumpTarget : int { qjAll = 0, qjHeadings = 1, qjComments = 2 };

// One line of the quick-jump list: "1".."6" or "C", then the text.
struct TJumpLine {
    QString line;
    int position = 0; // 1-based byte offset of the tag's "<"
};
std::vector<TJumpLine> ListQuickJump(const SjisString& text, int target);
