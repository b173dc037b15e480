// Every feature dialog that the I/O unit list opens for a unit, in configuration mode, on the rich
// sample's demo unit (which carries an object of every feature, with values other than the
// defaults, read from the file). The dialogs come from the unit list's own command table, so a
// new command is covered without a new test. Each check is a rule every dialog keeps:
//   - OK with nothing changed stores nothing: the file saved afterwards is the file saved before;
//   - every choice of every choice row, confirmed, is what the rows show once the file is read
//     again;
//   - a number cell refuses hostile texts with its row's caption and stores nothing (or, where
//     the value fits, the file read again shows what was typed);
//   - a secret row whose editor was opened and closed without typing keeps its secret;
//   - Cancel after edits stores nothing and leaves the document unmarked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/TlvHorizontalListControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/EveryUnitDialog.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "inspect/InspectWindowEntry.h"
#include "inspect/engine/pages/FeatureRows.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvIoUnit.h"
#include "support/FeatureRowAccess.h"
#include "support/ListCellInput.h"

namespace {

using namespace dialogtest;
using feature::EditKind;

constexpr const char* kUnit = "Demo_Rack";

// The page of a dialog that shows its values as rows; null for forms and tables.
TlvFeaturePage* RowsOf(QDialog& dialog) {
    auto* page = dynamic_cast<TlvFeaturePage*>(&dialog);
    return page && page->List() && !page->List()->isHidden() ? page : nullptr;
}

// An indexed dialog shows an instance the unit uses ("%d *"), so that its rows hold stored values.
void ShowUsedInstance(TlvFeaturePage& page) {
    QComboBox* numbers = page.NumberCombo();
    if (!numbers) return;
    for (int i = 0; i < numbers->count(); ++i) {
        if (!numbers->itemText(i).endsWith(QLatin1Char('*'))) continue;
        if (numbers->currentIndex() != i) {
            numbers->setCurrentIndex(i);
            QApplication::processEvents();
        }
        return;
    }
}

// A row by its caption and which of its repeats, as rows are found again in a dialog opened anew.
struct RowKey {
    std::string caption;
    int nth = 0;
};

RowKey KeyOf(TlvFeaturePage& page, int row) {
    const std::string caption = feature::TrimmedCaption(page.ShownRows()[static_cast<std::size_t>(row)].caption);
    int nth = 0;
    while (testsupport::NthRowOf(&page, caption, nth) != row) ++nth;
    return {caption, nth};
}

// Number cells: a text editor without a length whose text is a number.
std::vector<int> NumberRows(TlvFeaturePage& page) {
    std::vector<int> rows;
    const auto numberRow = [](const feature::ShownRow& row) {
        return row.kind == EditKind::Text && row.parameter < 0 && !row.secret;
    };
    for (const int row : testsupport::RowsOfKind(page, numberRow)) {
        bool number = false;
        page.List()->GetItemText(row, 2).trimmed().toDouble(&number);
        if (number) rows.push_back(row);
    }
    return rows;
}

class EveryConfigurationDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure()) return;
        RegisterEveryUnitDialog(App());
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
        ASSERT_NE(UnitNamed(kUnit), nullptr);
        ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("base.vnx")), 1);
        base = FileLines(PathOf("base.vnx"));
        ASSERT_GT(base.size(), 50u);
    }

    // The sample as saved in SetUp, open afresh and unmarked.
    void Fresh() {
        CloseDocument();
        std::filesystem::copy_file(PathOf("base.vnx"), PathOf("work.vnx"),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NE(OpenDocumentFile(PathOf("work.vnx")), nullptr);
        Doc()->SetModifiedFlag(false);
        ui.shown.clear();
    }

    // Opens the command's dialog on a copy of the demo unit as the unit list does, and hands it
    // to look, which closes it (a dialog look leaves open is cancelled). The dialog's answer.
    int Open(const TlvUnitFeatureCommand& command, const std::function<void(QDialog&)>& look) {
        const auto unit = UnitNamed(kUnit);
        bool looked = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return;
            looked = true;
            look(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        const int answer =
            App().Dialogs().RunModal(command.spec, {unit.get()}, nullptr, DialogMode::Configuration);
        EXPECT_TRUE(looked) << command.spec.caption << ": no dialog came up";
        return answer;
    }

    // The file saved now against the one saved in SetUp: each line gone or come (by its line
    // number), so that a failure names the records, also those that only moved.
    void ExpectStoredAsBase(const std::string& what) {
        ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("after.vnx")), 1) << what;
        const std::vector<std::string> after = FileLines(PathOf("after.vnx"));
        // The longest common subsequence, from the ends.
        const std::size_t n = base.size(), m = after.size();
        std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                common[i][j] = base[i] == after[j] ? common[i + 1][j + 1] + 1
                                                   : std::max(common[i + 1][j], common[i][j + 1]);
        std::size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && base[i] == after[j]) {
                ++i, ++j;
            } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
                ADD_FAILURE() << what << ": line " << i + 1 << " gone: " << base[i];
                ++i;
            } else {
                ADD_FAILURE() << what << ": line " << j + 1 << " of the new file came: " << after[j];
                ++j;
            }
        }
    }

    // Each command whose dialog shows rows, with its caption.
    template <typename Check>
    void ForEveryRowDialog(Check check) {
        int pages = 0;
        for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
            Fresh();
            bool rows = false;
            Open(command, [&](QDialog& dialog) { rows = RowsOf(dialog) != nullptr; });
            if (!rows) continue;
            ++pages;
            check(command, std::string(command.spec.caption));
        }
        EXPECT_GE(pages, 10);
    }

    // OK as the user clicks it; false when the dialog stayed open (a refusal).
    static bool Confirm(QDialog& dialog) {
        dialog.accept();
        QApplication::processEvents();
        return !dialog.isVisible();
    }

    // A refusal that names a secret row: a dialog that keeps no secret to show has its secrets
    // typed anew before OK.
    bool AsksToRetypeASecret(TlvFeaturePage& page) const {
        for (const int row : testsupport::RowsOfKind(page, [](const auto& r) { return r.secret; })) {
            const std::string caption = feature::TrimmedCaption(page.ShownRows()[static_cast<std::size_t>(row)].caption);
            for (const std::string& message : Messages())
                if (message.find(caption) != std::string::npos) return true;
        }
        return false;
    }

    // Types every secret anew (the editor takes what fits), as a dialog that asks for it needs.
    static void RetypeSecrets(TlvFeaturePage& page) {
        for (const int secret : testsupport::RowsOfKind(page, [](const auto& r) { return r.secret; }))
            testsupport::TypeInCell(page.List(), secret, QStringLiteral("12345678"));
    }

    // Ticks "Used", so that what the rows show is stored.
    static void MarkUsed(QDialog& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text().remove(QLatin1Char('&')) == QStringLiteral("Used") && box->isEnabled() && !box->isChecked())
                box->click();
    }

    std::vector<std::string> base;
};

TEST_F(EveryConfigurationDialog, AnUnchangedOkStoresNothing) {
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        const std::string what = command.spec.caption;
        Fresh();
        Open(command, [&](QDialog& dialog) {
            TlvFeaturePage* page = RowsOf(dialog);
            if (page) ShowUsedInstance(*page);
            if (!Confirm(dialog) && !(page && AsksToRetypeASecret(*page)))
                ADD_FAILURE() << what << ": OK was refused: " << testing::PrintToString(Messages());
        });
        ExpectStoredAsBase(what);
    }
}

TEST_F(EveryConfigurationDialog, CancelAfterEditsStoresNothing) {
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        const std::string what = command.spec.caption;
        Fresh();
        Open(command, [&](QDialog& dialog) {
            if (TlvFeaturePage* page = RowsOf(dialog)) {
                ShowUsedInstance(*page);
                for (const int row : testsupport::RowsOfKind(*page, [](const auto& r) { return r.kind == EditKind::Choice; })) {
                    const auto& choices = page->ShownRows()[static_cast<std::size_t>(row)].choices;
                    const QString now = page->List()->GetItemText(row, 2);
                    for (const std::string& choice : choices)
                        if (QString::fromStdString(choice) != now) {
                            page->List()->SetItemText(row, 2, QString::fromStdString(choice));
                            break;
                        }
                }
                for (const int row : NumberRows(*page)) page->List()->SetItemText(row, 2, QStringLiteral("7"));
            } else {
                for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
                    if (box->isEnabled() && !box->isReadOnly()) box->setText(QStringLiteral("7"));
            }
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                if (box->isEnabled()) box->click();
            QApplication::processEvents();
            dialog.reject();
        });
        EXPECT_FALSE(Doc()->IsModified()) << what;
        ExpectStoredAsBase(what);
    }
}

TEST_F(EveryConfigurationDialog, EveryChoiceConfirmedIsWhatTheRowsShowInTheFileReadAgain) {
    ForEveryRowDialog([&](const TlvUnitFeatureCommand& command, const std::string& name) {
        // The choice rows of the instance on show, by caption.
        std::vector<std::pair<RowKey, std::vector<std::string>>> rows;
        Open(command, [&](QDialog& dialog) {
            TlvFeaturePage& page = *RowsOf(dialog);
            ShowUsedInstance(page);
            for (const int row : testsupport::RowsOfKind(page, [](const auto& r) { return r.kind == EditKind::Choice; }))
                rows.emplace_back(KeyOf(page, row), page.ShownRows()[static_cast<std::size_t>(row)].choices);
        });
        for (const auto& entry : rows) {
            const RowKey& key = entry.first;
            for (const std::string& choice : entry.second) {
                const std::string what = name + " / " + key.caption + " = " + choice;
                Fresh();
                std::map<std::string, QString> shown;
                bool stored = false;
                Open(command, [&](QDialog& dialog) {
                    TlvFeaturePage& page = *RowsOf(dialog);
                    ShowUsedInstance(page);
                    const int row = testsupport::NthRowOf(&page, key.caption, key.nth);
                    if (row < 0 || page.List()->GetRowEditKind(row) == 0) return;
                    testsupport::PickInCell(page.List(), row, QString::fromStdString(choice));
                    MarkUsed(dialog);
                    shown = testsupport::EditableTexts(page);
                    ui.shown.clear();
                    stored = Confirm(dialog);
                    if (stored || !AsksToRetypeASecret(page)) return;
                    RetypeSecrets(page);
                    stored = Confirm(dialog);
                });
                if (!stored) continue;  // refused with a message, or the row went with another choice
                SaveAndReopen();
                Open(command, [&](QDialog& dialog) {
                    TlvFeaturePage& page = *RowsOf(dialog);
                    ShowUsedInstance(page);
                    const std::map<std::string, QString> after = testsupport::EditableTexts(page);
                    for (const auto& [row, text] : shown) {
                        const auto now = after.find(row);
                        EXPECT_EQ(text.toStdString(), now == after.end() ? std::string("<no row>")
                                                                          : now->second.toStdString())
                            << what << ": row " << row;
                    }
                });
            }
        }
    });
}

// Texts no number cell may turn into another value: too large for any word, negative, beyond a
// float either way, below the smallest float, not finite, not a number.
TEST_F(EveryConfigurationDialog, NumberCellsRefuseHostileTextsWithTheirCaption) {
    const std::vector<QString> hostile = {QStringLiteral("4294967296"), QStringLiteral("-1"),
                                          QStringLiteral("1e39"),       QStringLiteral("-1e39"),
                                          QStringLiteral("1e-50"),      QStringLiteral("inf"),
                                          QStringLiteral("nan"),        QStringLiteral("twelve")};
    ForEveryRowDialog([&](const TlvUnitFeatureCommand& command, const std::string& name) {
        std::vector<RowKey> cells;
        Open(command, [&](QDialog& dialog) {
            TlvFeaturePage& page = *RowsOf(dialog);
            ShowUsedInstance(page);
            for (const int row : NumberRows(page)) cells.push_back(KeyOf(page, row));
        });
        // Every text into every cell; a dialog that takes one is opened anew for the next.
        std::vector<std::pair<RowKey, QString>> pending;
        for (const RowKey& cell : cells)
            for (const QString& text : hostile) pending.emplace_back(cell, text);
        std::size_t next = 0;
        while (next < pending.size()) {
            Fresh();
            bool taken = false;
            Open(command, [&](QDialog& dialog) {
                TlvFeaturePage& page = *RowsOf(dialog);
                ShowUsedInstance(page);
                MarkUsed(dialog);
                RetypeSecrets(page);
                for (; next < pending.size(); ++next) {
                    const auto& [cell, text] = pending[next];
                    const std::string what = name + " / " + cell.caption + " = " + text.toStdString();
                    const int row = testsupport::NthRowOf(&page, cell.caption, cell.nth);
                    if (row < 0) continue;
                    const QString original = page.List()->GetItemText(row, 2);
                    page.List()->SetItemText(row, 2, text);
                    ui.shown.clear();
                    if (Confirm(dialog)) {
                        taken = true;
                        return;
                    }
                    const std::vector<std::string> messages = Messages();
                    EXPECT_TRUE(messages.size() == 1 && messages[0].find(cell.caption) != std::string::npos)
                        << what << ": refused without naming the row: " << testing::PrintToString(messages);
                    page.List()->SetItemText(row, 2, original);
                }
            });
            if (!taken) {
                EXPECT_FALSE(Doc()->IsModified()) << name;
                ExpectStoredAsBase(name + " after refusals");
                continue;
            }
            // Taken: the value must fit, and the file read again shows what was typed.
            const RowKey& cell = pending[next].first;
            const QString& text = pending[next].second;
            ++next;
            const std::string what = name + " / " + cell.caption + " = " + text.toStdString();
            SaveAndReopen();
            Open(command, [&](QDialog& dialog) {
                TlvFeaturePage& page = *RowsOf(dialog);
                ShowUsedInstance(page);
                const QString after = testsupport::RowValue(&page, cell.caption, cell.nth);
                bool typedNumber = false;
                const double typed = text.toDouble(&typedNumber);
                bool shownNumber = false;
                const double shown = QString::fromStdString(feature::WithoutFigure(after.toStdString()))
                                         .trimmed()
                                         .toDouble(&shownNumber);
                EXPECT_TRUE(typedNumber && std::isfinite(typed) && shownNumber &&
                            std::abs(shown - typed) <= 1e-6 * std::abs(typed))
                    << what << ": taken, shows " << after.toStdString();
            });
        }
    });
}

// The number boxes of the dialogs that are forms (the box's number in the form's order): a
// hostile text is refused with a message and the box focused, and nothing is stored; or, where
// the value fits, the file read again shows what was typed.
TEST_F(EveryConfigurationDialog, FormNumberBoxesRefuseHostileTexts) {
    const std::vector<QString> hostile = {QStringLiteral("4294967296"), QStringLiteral("-1"),
                                          QStringLiteral("1e39"),       QStringLiteral("-1e39"),
                                          QStringLiteral("1e-50"),      QStringLiteral("inf"),
                                          QStringLiteral("nan"),        QStringLiteral("twelve")};
    const auto boxes = [](QDialog& dialog) {
        std::vector<QLineEdit*> numbers;
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            bool number = false;
            box->text().trimmed().toDouble(&number);
            numbers.push_back(number && box->isEnabled() && !box->isReadOnly() && box->isVisible() ? box : nullptr);
        }
        return numbers;
    };
    int forms = 0;
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        const std::string name = command.spec.caption;
        Fresh();
        std::vector<int> cells;
        Open(command, [&](QDialog& dialog) {
            if (RowsOf(dialog)) return;
            const std::vector<QLineEdit*> found = boxes(dialog);
            for (std::size_t i = 0; i < found.size(); ++i)
                if (found[i]) cells.push_back(static_cast<int>(i));
        });
        if (!cells.empty()) ++forms;
        for (const int cell : cells) {
            for (const QString& text : hostile) {
                const std::string what = name + " / box " + std::to_string(cell) + " = " + text.toStdString();
                Fresh();
                bool taken = false;
                Open(command, [&](QDialog& dialog) {
                    QLineEdit* box = boxes(dialog)[static_cast<std::size_t>(cell)];
                    ASSERT_NE(nullptr, box) << what;
                    box->setText(text);
                    taken = Confirm(dialog);
                    if (taken) return;
                    EXPECT_FALSE(Messages().empty()) << what << ": refused without a word";
                    EXPECT_EQ(box, dialog.focusWidget()) << what << ": refused, another box focused";
                });
                if (!taken) {
                    ExpectStoredAsBase(what);
                    continue;
                }
                SaveAndReopen();
                Open(command, [&](QDialog& dialog) {
                    QLineEdit* box = boxes(dialog)[static_cast<std::size_t>(cell)];
                    const QString after = box ? box->text() : QStringLiteral("<no box>");
                    bool typedNumber = false;
                    const double typed = text.toDouble(&typedNumber);
                    bool shownNumber = false;
                    const double shown = after.trimmed().toDouble(&shownNumber);
                    EXPECT_TRUE(typedNumber && std::isfinite(typed) && shownNumber &&
                                std::abs(shown - typed) <= 1e-6 * std::abs(typed))
                        << what << ": taken, shows " << after.toStdString();
                });
            }
        }
    }
    EXPECT_GE(forms, 3);
}

TEST_F(EveryConfigurationDialog, ASecretEditorClosedUntypedKeepsTheSecret) {
    ForEveryRowDialog([&](const TlvUnitFeatureCommand& command, const std::string& name) {
        std::vector<RowKey> secrets;
        Open(command, [&](QDialog& dialog) {
            TlvFeaturePage& page = *RowsOf(dialog);
            ShowUsedInstance(page);
            for (const int row : testsupport::RowsOfKind(page, [](const auto& r) { return r.secret; }))
                secrets.push_back(KeyOf(page, row));
        });
        for (const RowKey& secret : secrets) {
            const std::string what = name + " / " + secret.caption;
            Fresh();
            Open(command, [&](QDialog& dialog) {
                TlvFeaturePage& page = *RowsOf(dialog);
                ShowUsedInstance(page);
                const int row = testsupport::NthRowOf(&page, secret.caption, secret.nth);
                QLineEdit* editor = testsupport::OpenLineEditor(page.List(), row);
                ASSERT_NE(nullptr, editor) << what;
                testsupport::EndWithReturn(page.List());
                if (!Confirm(dialog) && !AsksToRetypeASecret(page))
                    ADD_FAILURE() << what << ": OK was refused: " << testing::PrintToString(Messages());
            });
            ExpectStoredAsBase(what);
        }
    });
}

}  // namespace
