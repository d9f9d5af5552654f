#pragma once

#include <QString>
#include <string_view>

// Rewrites an existing regular file in place: the road for a file we may
// write in a folder that takes no new file, where the new text cannot be
// written beside the old one and moved over it.
//
// The old bytes are kept as a copy in backupFolder until the new ones are
// written and flushed; room for the new size is reserved before anything is
// overwritten; a write that fails part-way puts the old bytes back, and only
// then is the failure raised (TextFileError for fileName). When even putting
// them back fails, the copy stays where it is and the error names it
// (TextFileError::backupPath).
void WriteFileInPlace(const QString& fileName, const QString& target, std::string_view bytes,
    const QString& backupFolder);
