#pragma once
// The text report the items write their report lines into. The shell's rich-text report
// implements it.

#include "framework/text/TlvTalvaneString.h"

class TlvReportDocument {
public:
    virtual ~TlvReportDocument() = default;
    // Appends text with the given character effects, padded with blanks to the column width
    // (effects 0 and width 0: the plain text).
    virtual void AppendText(const TlvTalvaneString& text, int effects, unsigned width) = 0;
    // One line break ("\r\n").
    virtual void NewLine() = 0;
    // count line breaks; nothing for 0 or less.
    virtual void NewLines(int count) {
        for (int i = 0; i < count; ++i) NewLine();
    }
};
