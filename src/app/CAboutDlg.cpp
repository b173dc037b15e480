/*
 * Builds the About box: the version values this build was compiled with are turned into three
 * texts by MakeAboutTexts, and the constructor shows them in labels beside the program icon, with
 * an OK button that accepts the dialog. Each version macro falls back to a default when the build
 * does not define it.
 */
#include "app/CAboutDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/ControlIds.h"
#include "controls/ResourceImages.h"
#include "controls/TextCodec.h"

#ifndef VARNEL_VERSION_MAJOR
#define VARNEL_VERSION_MAJOR 0
#endif
#ifndef VARNEL_VERSION_MINOR
#define VARNEL_VERSION_MINOR 0
#endif
#ifndef VARNEL_VERSION_STAGE
#define VARNEL_VERSION_STAGE 1
#endif
#ifndef VARNEL_VERSION_REVISION
#define VARNEL_VERSION_REVISION 0
#endif
#ifndef VARNEL_BUILD_TEXT
#define VARNEL_BUILD_TEXT "Development build"
#endif

ProgramVersionInfo ProgramVersionInfo::OfThisBuild() {
    ProgramVersionInfo info;
    info.productName = "Korelix";
    info.hasFixedInfo = true;
    // Major goes to the high half and minor, masked to 16 bits, to the low half; stage and
    // revision are packed the same way in the second word.
    info.productVersionMs = (std::uint32_t{VARNEL_VERSION_MAJOR} << 16) | (VARNEL_VERSION_MINOR & 0xFFFFu);
    info.productVersionLs = (std::uint32_t{VARNEL_VERSION_STAGE} << 16) | (VARNEL_VERSION_REVISION & 0xFFFFu);
    info.privateBuild = VARNEL_BUILD_TEXT;
    info.legalCopyright = "Copyright (C) 2026";
    info.companyName = "Talvane";
    return info;
}

AboutTexts MakeAboutTexts(const ProgramVersionInfo& info) {
    AboutTexts texts;
    if (info.productName && info.hasFixedInfo) {
        static constexpr char kStages[] = {'A', 'B', 'R', 'S'};
        const unsigned major = info.productVersionMs >> 16;
        const unsigned minor = info.productVersionMs & 0xFFFFu;
        const unsigned stage = info.productVersionLs >> 16;
        const unsigned revision = info.productVersionLs & 0xFFFFu;
        // Stage 1, major 3, minor 1 and revision 0 give "B3.1a"; a stage of 4 or more gives '?'.
        const char stageLetter = stage < sizeof kStages ? kStages[stage] : '?';
        // Revision 25 gives 'z'; 26 or more gives '?'.
        const char revisionLetter = revision <= 'z' - 'a' ? static_cast<char>('a' + revision) : '?';
        texts.version = *info.productName + " Version " + stageLetter + std::to_string(major) + "." +
                        std::to_string(minor) + revisionLetter;
    }
    if (info.privateBuild) texts.build = *info.privateBuild;
    bool lastAnswered = false;
    if (info.legalCopyright) {
        texts.legal = *info.legalCopyright + " ";
        lastAnswered = info.companyName.has_value();
        if (lastAnswered) texts.legal += *info.companyName;
    }
    // A missing legal notice, or a notice without a company name, empties all three texts,
    // including the version and build already filled in.
    if (!lastAnswered) texts = AboutTexts();
    return texts;
}

CAboutDlg::CAboutDlg(QWidget* parent, const ProgramVersionInfo& info) : QDialog(parent), m_texts(MakeAboutTexts(info)) {
    setObjectName(QStringLiteral("d100"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(WithId(new QLabel(FromBytes(m_texts.version), this), kVersionText), 0, 1);
    layout->addWidget(WithId(new QLabel(FromBytes(m_texts.build), this), kBuildText), 1, 1);
    layout->addWidget(WithId(new QLabel(FromBytes(m_texts.legal), this), kLegalText), 2, 1);
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOkButton);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
}
