/*
 * Picks a fixed-pitch font once, trying each candidate in order, and hands out copies at the
 * requested point size.
 */
#include "controls/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

namespace {

QFont Candidate(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont ChooseFont() {
    QFont chosen = Candidate(QStringLiteral("monospace"));
    // QFontInfo describes the font actually resolved, not the request, so this tests what the
    // platform really gives.
    if (QFontInfo(chosen).fixedPitch()) return chosen;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont font = Candidate(family);
        if (QFontInfo(font).fixedPitch()) return font;
    }
    chosen = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    chosen.setFixedPitch(true);
    return chosen;
}

}  // namespace

QFont FixedPitchFont(int pointSize) {
    // Initialised on the first call only; later calls reuse the choice.
    static const QFont chosen = ChooseFont();
    QFont font = chosen;
    // Only the size differs from the chosen font.
    font.setPointSize(pointSize);
    return font;
}
