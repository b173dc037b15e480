// Every page of every Inspect pane the program registers, against a simulated device laid out as
// the demo unit: the rows come from the pages themselves, so a new pane is covered as soon as
// its area command exists. Each check is a rule every page keeps:
//   - a successful read leaves no modified mark;
//   - Apply right after a read asks nothing and writes only what was read (or nothing);
//   - a number cell refuses hostile texts with its row's caption and writes nothing (or, where
//     the value fits, shows after the write exactly what was typed);
//   - every choice of every choice row, applied, is what the rows show after the read-back;
//   - a secret row whose editor was opened and closed without typing keeps the device's secret.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EveryFeaturePage.h"
#include "InspectOnDemoDevice.h"
#include "app/ToolDialogs.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/engine/FeatureWork.h"
#include "inspect/engine/pages/FeatureRows.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_ScratchPadBits.h"
#include "app/TlvDlgRestartPrompt.h"
#include "memmap/client/DeviceAddresses.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/FeaturePanePresets.h"
#include "sim/PointBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "sim/WirelessStatusArea.h"
#include "support/ListCellInput.h"
#include "support/FeatureRowAccess.h"
#include "support/RecordingClock.h"

namespace {

using devsim::LoggedRequest;
using feature::EditKind;

class EveryPaneOnDevice : public everywindow::EveryFeaturePage {
protected:
    static std::uint32_t AddressOf(const QString& text) {
        QString digits = text;
        digits.remove(QLatin1Char(' '));
        return static_cast<std::uint32_t>(digits.toULongLong(nullptr, 16));
    }
};

TEST_F(EveryPaneOnDevice, ASuccessfulReadLeavesNoModifiedMark) {
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        // The mark an earlier Apply of a change leaves.
        // A page without a write (its Apply hidden: status and command pages) never asks from
        // the mark.
        if (page.ApplyButton()->isHidden()) return;
        page.Working().SetModified();
        if (!Refresh(page)) return;
        EXPECT_FALSE(page.Working().IsModified()) << pane;
        EXPECT_FALSE(page.HasPendingEdits()) << pane;
    });
}

TEST_F(EveryPaneOnDevice, ApplyRightAfterAReadAsksNothingAndWritesWhatWasRead) {
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        if (!Refresh(page)) return;
        const Snapshot read = ReadBytes();
        const std::vector<std::string> questions = Apply(page);
        for (const std::string& question : questions) ADD_FAILURE() << pane << " asks: " << question;
        for (const std::string& fault : WritesBeyond(read)) ADD_FAILURE() << pane << ": " << fault;
    });
}

// Texts no number cell may turn into another value: too large for any word, negative, beyond a
// float, not finite, not a number.
TEST_F(EveryPaneOnDevice, NumberCellsRefuseHostileTextsWithTheirCaption) {
    const std::vector<QString> hostile = {QStringLiteral("4294967296"), QStringLiteral("-1"), QStringLiteral("1e39"),
                                          QStringLiteral("inf"),        QStringLiteral("nan"), QStringLiteral("twelve")};
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        if (!Refresh(page)) return;
        // A number codec is a text editor without a length (a text's codec has one).
        const auto numberRow = [](const feature::ShownRow& row) {
            return row.kind == EditKind::Text && row.parameter < 0 && !row.secret;
        };
        std::vector<int> rows;
        for (const int row : testsupport::RowsOfKind(page, numberRow)) {
            bool number = false;
            QString(page.List()->GetItemText(row, 2)).trimmed().toDouble(&number);
            if (number) rows.push_back(row);
        }
        // Rows by caption (and which of its repeats): a write's read-back may rebuild them.
        std::vector<std::pair<std::string, int>> cells;
        for (const int row : rows) {
            const std::string caption = feature::TrimmedCaption(page.ShownRows()[static_cast<std::size_t>(row)].caption);
            int nth = 0;
            while (testsupport::NthRowOf(&page, caption, nth) != row) ++nth;
            cells.emplace_back(caption, nth);
        }
        for (const auto& [caption, nth] : cells) {
            for (const QString& text : hostile) {
                const std::string what = pane + " / " + caption + " = " + text.toStdString();
                int row = testsupport::NthRowOf(&page, caption, nth);
                if (row < 0 || page.List()->GetRowEditKind(row) == 0) break;  // gone with an accepted value
                page.List()->SetItemText(row, 2, text);
                Apply(page);
                const bool refused = Status().find(caption) != std::string::npos;
                if (refused) {
                    EXPECT_TRUE(Writes().empty()) << what;
                } else {
                    // Taken: the value must fit, and the read-back shows what was typed.
                    row = testsupport::NthRowOf(&page, caption, nth);
                    bool typedNumber = false;
                    const double typed = text.toDouble(&typedNumber);
                    bool shownNumber = false;
                    const QString after = row < 0 ? QString() : QString::fromStdString(
                        feature::WithoutFigure(page.List()->GetItemText(row, 2).toStdString()));
                    const double shown = after.trimmed().toDouble(&shownNumber);
                    EXPECT_TRUE(typedNumber && std::isfinite(typed) && shownNumber &&
                                std::abs(shown - typed) <= 1e-6 * std::abs(typed))
                        << what << ": taken, shows " << after.toStdString() << "; status " << Status();
                }
                Refresh(page);
            }
        }
    });
}

TEST_F(EveryPaneOnDevice, EveryChoiceAppliedIsWhatTheRowsShowAfterward) {
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        if (!Refresh(page)) return;
        const auto choiceRow = [](const feature::ShownRow& row) { return row.kind == EditKind::Choice; };
        std::vector<std::string> captions;
        for (const int row : testsupport::RowsOfKind(page, choiceRow))
            captions.push_back(feature::TrimmedCaption(page.ShownRows()[static_cast<std::size_t>(row)].caption));
        for (const std::string& caption : captions) {
            int row = testsupport::NthRowOf(&page, caption);
            if (row < 0) continue;
            const QString original = page.List()->GetItemText(row, 2);
            const std::vector<std::string> choices = page.ShownRows()[static_cast<std::size_t>(row)].choices;
            for (const std::string& choice : choices) {
                row = testsupport::NthRowOf(&page, caption);
                if (row < 0 || page.List()->GetRowEditKind(row) == 0) break;
                const std::string what = pane + " / " + caption + " = " + choice;
                testsupport::PickInCell(page.List(), row, QString::fromStdString(choice));
                const std::map<std::string, QString> shown = testsupport::EditableTexts(page);
                const std::vector<std::string> questions = Apply(page);
                if (Status().find("rror") != std::string::npos || !questions.empty()) {
                    Refresh(page);
                    continue;  // refused, or left unwritten at the question
                }
                for (const auto& [key, after] : testsupport::EditableTexts(page)) {
                    const auto before = shown.find(key);
                    if (before != shown.end())
                        EXPECT_EQ(before->second.toStdString(), after.toStdString()) << what << ": row " << key;
                }
            }
            row = testsupport::NthRowOf(&page, caption);
            if (row >= 0 && page.List()->GetRowEditKind(row) != 0 && page.List()->GetItemText(row, 2) != original) {
                testsupport::PickInCell(page.List(), row, original);
                Apply(page);
            }
        }
    });
}

TEST_F(EveryPaneOnDevice, ASecretEditorClosedUntypedKeepsTheSecret) {
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        if (!Refresh(page)) return;
        const auto secretRow = [](const feature::ShownRow& row) { return row.secret; };
        for (const int row : testsupport::RowsOfKind(page, secretRow)) {
            const std::string caption = feature::TrimmedCaption(page.ShownRows()[static_cast<std::size_t>(row)].caption);
            const std::uint32_t address = AddressOf(page.List()->GetItemText(row, 0));
            const std::vector<std::uint8_t> before = device.GetBytes(address, 16);
            page.List()->EditCell(row, page.List()->GetRowEditKind(row), -1);
            auto* editor = qobject_cast<QLineEdit*>(page.List()->CurrentEditor());
            ASSERT_NE(nullptr, editor) << pane << " / " << caption;
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            Apply(page);
            EXPECT_EQ(before, device.GetBytes(address, 16)) << pane << " / " << caption << "; status " << Status();
            Refresh(page);
        }
    });
}

}  // namespace
