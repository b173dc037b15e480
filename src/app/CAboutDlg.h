#pragma once
// The About box: the program's icon, its version text, build text and legal notice, and OK.
// The texts come from the version values the build provides (ProgramVersionInfo) through one
// pure function, so every rule of them is testable without a window.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;

// What the build tells about the program, as a version resource would: each text may be
// missing; the fixed part holds the product version as two 32-bit words (major in the high
// and minor in the low half of the first, stage in the high and revision in the low half of
// the second).
struct ProgramVersionInfo {
    std::optional<std::string> productName;
    bool hasFixedInfo = false;
    std::uint32_t productVersionMs = 0;
    std::uint32_t productVersionLs = 0;
    std::optional<std::string> privateBuild;
    std::optional<std::string> legalCopyright;
    std::optional<std::string> companyName;

    // The values this build was made with.
    static ProgramVersionInfo OfThisBuild();
};

struct AboutTexts {
    std::string version;  // e.g. "Korelix Version B3.1a"
    std::string build;
    std::string legal;    // the legal notice, a blank, the company
};

// The stage letter: 0 "A", 1 "B", 2 "R", 3 "S", higher '?'; the revision letter 'a' + word,
// '?' past 'z'. The texts are shown only when the last question asked of the values is
// answered: the company name when there is a legal notice, else the legal notice itself; all
// three are empty otherwise.
AboutTexts MakeAboutTexts(const ProgramVersionInfo& info);

class CAboutDlg : public QDialog {
public:
    enum : int { kVersionText = 1001, kLegalText = 1003, kBuildText = 1004, kOkButton = 1 };
    static constexpr const char* kCaption = "About Korelix";

    explicit CAboutDlg(QWidget* parent = nullptr, const ProgramVersionInfo& info = ProgramVersionInfo::OfThisBuild());

    const AboutTexts& Texts() const { return m_texts; }

private:
    AboutTexts m_texts;
};
