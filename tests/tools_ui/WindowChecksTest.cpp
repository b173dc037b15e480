// The window checks the every-window tests rely on: a label's text that does not fit its box is
// found, whether a wrapped text needs more lines than the label's height or a single line is
// wider than the label, and so is what that text runs into.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "support/WindowChecks.h"

namespace {

QLabel* LabelAt(QWidget* parent, const char* text, const QRect& box, bool wrap) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(text).left(8));
    label->setWordWrap(wrap);
    label->setGeometry(box);
    return label;
}

TEST(WindowChecks, ALabelWhoseTextDoesNotFitIsFoundWithWhatItRunsInto) {
    QWidget window;
    window.resize(600, 200);
    const int line = window.fontMetrics().height();
    // A wrapped step text given one line's height beside a link-like button: its lines run
    // into the button although the boxes themselves do not touch.
    QLabel* wrapped = LabelAt(&window, "corresponds to zero Engineering Units and more words", {10, 40, 90, line}, true);
    auto* link = new QPushButton(QStringLiteral("More Info"), &window);
    link->setGeometry(10, 40 + line + 2, 90, line);
    // A single line wider than its label, against the edit beside it.
    QLabel* cut = LabelAt(&window, "Timeout (msec):", {200, 40, 20, line}, false);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(222, 40, 60, line);
    window.show();

    const QStringList found = testsupport::OverlappingSiblings(&window);
    const auto mentions = [&found](const QWidget* a, const QWidget* b) {
        for (const QString& fault : found)
            if (fault.contains(testsupport::Describe(a)) && (!b || fault.contains(testsupport::Describe(b)))) return true;
        return false;
    };
    EXPECT_TRUE(mentions(wrapped, nullptr)) << found.join('\n').toStdString();
    EXPECT_TRUE(mentions(wrapped, link)) << found.join('\n').toStdString();
    EXPECT_TRUE(mentions(cut, edit)) << found.join('\n').toStdString();

    // Given the room their texts need, nothing is found; blanks at a line's end need none.
    wrapped->setGeometry(10, 40, 90, wrapped->heightForWidth(90));
    link->move(10, wrapped->geometry().bottom() + 4);
    cut->setText(QStringLiteral("Timeout (msec):   "));
    cut->setGeometry(200, 40, cut->fontMetrics().horizontalAdvance(QStringLiteral("Timeout (msec):")) + 2, line);
    edit->move(cut->geometry().right() + 4, 40);
    EXPECT_EQ(QStringList{}, testsupport::OverlappingSiblings(&window));
}

}  // namespace
