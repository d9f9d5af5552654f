#pragma once

// The program options that decide how documents are loaded and saved. The
// functions of this folder take them as a value, so that tests (and callers
// with options of their own) can pass any; CurrentTextCodeOptions() gives the
// program-wide ones.
struct TextCodeOptions {
    bool LoadToConv = true;     // convert loaded text to Shift-JIS/CRLF, detect JIS and EUC
    bool LoadToConvUTF = true;  // recognise UTF-8 without byte-order mark
    int ConvKind = 0;           // character code of new documents, 0-5
    int ConvRetKind = 0;        // line end of new documents, 0-2
    int ConvKindLoad = 0;       // 0 the detected code, else code + 1
    int ConvRetKindLoad = 0;    // 0 the detected line end, else line end + 1
    bool DefaultXHTML = false;  // new documents begin in XHTML mode
    bool AutoXHTML = true;      // XHTML mode from the XML declaration on open
};

struct TLumoOption;

// The fields of an options record.
TextCodeOptions TextCodeOptionsFrom(const TLumoOption& options);
// The program-wide options (LumoOption) as they stand now.
TextCodeOptions CurrentTextCodeOptions();
