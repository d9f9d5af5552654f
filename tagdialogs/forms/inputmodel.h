#pragma once

#include "tagdialogs/base/tagmodel.h"

#include <set>
#include <string>

// The text of the input dialog. Every kind has fields of its own, named
// "<kind>:<attribute>" (the pages are bound apart), and the shared common part
// NAME, ACCESSKEY, TABINDEX and DISABLED; each kind writes its fields in its
// own order around the common part. Re-editing chooses the kind from the
// element and TYPE.
class TInputModel : public TTagModel {
public:
    TInputModel();

    int Kind = 0;
    // A re-edited SELECT with MULTIPLE but without SIZE: it keeps MULTIPLE.
    bool MultipleWithoutSize = false;
    void SetKind(int kind);

    // The key of a kind's field.
    static SjisString Key(int kind, const char* name);
    // The kind a parsed tag is edited as.
    static int KindOf(const THTMLAnalyzer& parsed);

    SjisString StartTag(const TTagTextSettings& s) const override;
    void FillFrom(const TTagTextSettings& s, const THTMLAnalyzer& parsed) override;

protected:
    bool TakeAttribute(const SjisString& upperName, const SjisString& value, bool hadValue) override;

private:
    // A field without check box that the re-edited tag lacked, still showing
    // its control's first value: the tag is not given it.
    bool addedUntouched(const SjisString& key, const char* name, const SjisString& value) const;

    bool m_reEdited = false;
    std::set<std::string> m_heldByTag; // the keys the re-edited tag filled
};
