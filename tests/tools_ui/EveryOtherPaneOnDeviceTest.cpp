// Every Inspect pane the program registers that is not a feature page (the raw memory browser,
// the custom windows, the scratch-pad tables, the point panes, the high-density module, the
// reports), against a simulated device laid out as the demo unit. The panes come from the area
// commands and the custom windows installed; what can be edited is found in the pane itself (a
// name/value list, a table page, a box with its own Apply button), so a new pane is covered as
// soon as its command exists. Each check is a rule every pane keeps:
//   - a successful read leaves no modified mark;
//   - a write button pressed right after a read asks nothing and writes only what was read (a
//     word it never reads, such as an output's write area, leaves a fresh read unchanged);
//   - a number cell or box refuses hostile texts with a message naming it and writes nothing
//     (or, where the value fits, shows after the write exactly what was typed);
//   - a number typed in the form its cell shows (a hexadecimal or own format) is what a fresh
//     read shows;
//   - every choice (a choice row, the view or type of the pane), applied, is what the pane
//     shows afterwards.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "InspectOnDemoDevice.h"
#include "app/ToolDialogs.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/TlvPointPane.h"
#include "inspect/engine/RawMemoryCodec.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "inspect/pages/TlvScratchPadTablePage.h"
#include "memmap/client/DeviceAddresses.h"
#include "model/TlvScratchPadTable.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/FeaturePanePresets.h"
#include "sim/PointBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "support/ListCellInput.h"
#include "support/RecordingClock.h"
#include "support/ScratchFolder.h"

namespace {

using devsim::LoggedRequest;

// One value the user can edit: its name as messages give it, the editor it opens (1 text, 2
// hexadecimal, 3 binary, 5 to 7 a choice), how it is read and typed, the button that writes it.
struct Field {
    std::string caption;
    int kind = 1;
    std::function<QString()> text;
    std::function<void(const QString&)> enter;
    std::function<void(const QString&)> put;  // the text as an editor leaves it in the cell
    std::function<QStringList()> choices;
    std::function<void()> write;
};

// A pane as the checks drive it, in one of its settings (a point chosen, a type or a view).
struct PaneSetting {
    std::string name;
    QPointer<QWidget> pane;
    std::function<void()> choose;              // puts the pane in this setting (before its read)
    std::function<bool()> marked;               // a modified mark is on show
    std::vector<std::function<void()>> writes;  // every write button a user may press
    std::function<std::vector<Field>()> fields;
};

QString Plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// Whether the text reads whole as a number in the editor's base (hexadecimal for kind 2, binary
// for 3, decimal or else hexadecimal for a text editor); the value.
std::optional<double> NumberIn(QString text, int kind) {
    text.remove(QLatin1Char(' '));
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) text = text.mid(2);
    bool ok = false;
    double value = 0;
    if (kind == 2) value = static_cast<double>(text.toULongLong(&ok, 16));
    else if (kind == 3) value = static_cast<double>(text.toULongLong(&ok, 2));
    else value = text.toDouble(&ok);
    if (!ok && kind == 1) value = static_cast<double>(text.toULongLong(&ok, 16));
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The captions of the fields that show a number in their own base.
std::vector<std::string> NumberCaptions(const PaneSetting& s) {
    std::vector<std::string> captions;
    for (const Field& f : s.fields())
        if (f.kind >= 1 && f.kind <= 3 && NumberIn(f.text(), f.kind)) captions.push_back(f.caption);
    return captions;
}

// The field of that caption as the pane shows it now (the last of a repeated caption).
std::optional<Field> FieldNamed(const PaneSetting& s, const std::string& caption) {
    std::optional<Field> field;
    for (Field& f : s.fields())
        if (f.caption == caption) field = f;
    return field;
}

// The choice texts of a drop-down row, as its editor offers them.
QStringList ChoicesOf(TlvHorizontalListControl* list, int row) {
    list->EditCell(row, list->GetRowEditKind(row), -1);
    QStringList texts;
    if (auto* box = qobject_cast<QComboBox*>(list->CurrentEditor())) {
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        QTest::keyClick(box, Qt::Key_Escape);
    }
    QApplication::processEvents();
    return texts;
}

void PickIn(TlvHorizontalListControl* list, int row, const QString& text) {
    list->EditCell(row, list->GetRowEditKind(row), -1);
    auto* box = qobject_cast<QComboBox*>(list->CurrentEditor());
    if (!box) return;
    box->setCurrentIndex(box->findText(text));
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

class EveryOtherPaneOnDevice : public everywindow::InspectOnDemoDevice {
protected:
    // The program folder as shipped, with the sample custom inspect window installed.
    AppServices Services() override {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(GetProgramFolder()))
            fs::create_symlink(entry.path(), programFolder.Path() / entry.path().filename());
        std::ifstream in(fs::path(GetProgramFolder()) / "samples" / "Sample.ciw", std::ios::binary);
        programFolder.Write("custom/Sample.ciw", std::string(std::istreambuf_iterator<char>(in), {}));
        AppServices services = offline.For(ui);
        services.programFolder = programFolder.Str();
        return services;
    }

    // Values whose shown texts are rounded: an untouched box or cell must still write them
    // exactly (the output point's scaled value and counts, a float of the scratch pad).
    void PresetPoints() override {
        devsim::PresetAnalogValues(device, devsim::PointLayout::Points4096, 192, 12.345678f, 32767.5f, 4.0f, 20.0f);
        device.SetFloat(0xF0D82000, 12.345678f);
    }

    // Every pane that is not a feature page (those have checks of their own), opened by its
    // command or custom window, in each of its settings, handed to check.
    void ForEveryPane(const std::function<void(PaneSetting&)>& check) {
        const std::vector<PaneOpener> openers = EveryPaneOpener();
        int panes = 0;
        for (std::size_t p = 0; p < openers.size(); ++p) {
            WaitIdle();
            openers[p].open();
            WaitIdle();
            QWidget* pane = window->CurrentPane();
            if (!pane || dynamic_cast<TlvFeaturePage*>(pane)) continue;
            ++panes;
            for (PaneSetting& setting : SettingsOf(pane, openers[p].name)) {
                if (!setting.pane) break;
                if (setting.choose) setting.choose();
                WaitIdle();
                check(setting);
                WaitIdle();
            }
        }
        EXPECT_GE(panes, 8);
    }

    // The settings a pane is checked in: each point of the demo rack for a point pane, each
    // type of the raw browser, each view of a table page, else the pane as it opens.
    std::vector<PaneSetting> SettingsOf(QWidget* pane, const std::string& name) {
        std::vector<PaneSetting> settings;
        const auto add = [&](const std::string& suffix, std::function<void()> choose) {
            PaneSetting s = Describe(pane, name + suffix);
            s.choose = std::move(choose);
            settings.push_back(std::move(s));
        };
        if (auto* points = dynamic_cast<TlvPointPane*>(pane)) {
            points->SetClock(&clock);
            points->SetShiftQuery([] { return false; });
            for (const int module : {0, 1, 2, 3})
                add(" module " + std::to_string(module), [this, module] {
                    window->SetSelectedModule(module);
                    window->SetSelectedPoint(0);
                });
        } else if (auto* browser = dynamic_cast<TlvDlgInspectGenericReadWrite*>(pane)) {
            for (int type = 0; type < raw_memory::kTypeCount; ++type)
                add(std::string(" as ") + raw_memory::TypeOf(type).text, [browser, type] {
                    browser->AddressEdit()->setText(QStringLiteral("F0D82000"));
                    browser->TypeBox()->setCurrentIndex(type);
                    browser->LengthEdit()->setText(type == raw_memory::kString ? QStringLiteral("12") : QStringLiteral("2"));
                    browser->OnSettingsChange();
                });
        } else if (auto* table = dynamic_cast<TlvScratchPadTablePage*>(pane)) {
            table->SetClock(&clock);
            const int views = table->Declaration().viewControl == ScratchPadPageDeclaration::ViewControl::None ? 1 : 3;
            for (int view = 0; view < views; ++view)
                add(" view " + std::to_string(view), [table, view] { table->SetView(view); });
        } else {
            add("", {});
        }
        return settings;
    }

    // What the checks see of a pane: its lists' value rows, a table page's elements, boxes with
    // a write button of their own.
    PaneSetting Describe(QWidget* pane, const std::string& name) {
        PaneSetting s;
        s.name = name;
        s.pane = pane;
        auto* selkin = dynamic_cast<TlvSelkinDialog*>(pane);
        if (auto* table = dynamic_cast<TlvScratchPadTablePage*>(pane)) {
            s.marked = [table] {
                for (int r = 0; r < table->RowCount(); ++r)
                    if (table->IsTicked(r)) return true;
                return table->HasPendingEdits();
            };
            s.writes = {[table] { table->OnApply(); },
                        [table] {
                            table->OnSelectAll();
                            table->OnApply();
                        }};
            s.fields = [table] {
                std::vector<Field> fields;
                for (const int row : {0, table->RowCount() - 1}) {
                    Field f;
                    f.caption = std::string(table->Declaration().elementName) + " " + std::to_string(row);
                    f.kind = table->Declaration().kind == scratchpad::Kind::Strings ? 0 : std::max(1, table->EditorKind());
                    f.text = [table, row] { return table->ValueText(row); };
                    f.enter = [table, row](const QString& text) { table->OnValueEdited(row, text); };
                    f.write = [table] { table->OnApply(); };
                    fields.push_back(std::move(f));
                }
                return fields;
            };
            return s;
        }
        // A button that writes: Apply, Write or Send Values.
        std::vector<QPushButton*> writers;
        for (QPushButton* button : pane->findChildren<QPushButton*>()) {
            const QString text = Plain(button->text());
            if (text == QStringLiteral("Apply") || text == QStringLiteral("Write") || text == QStringLiteral("Send Values"))
                writers.push_back(button);
        }
        const auto click = [](QPointer<QPushButton> button) {
            return [button] {
                if (button && button->isEnabled() && button->isVisibleTo(button->window())) button->click();
            };
        };
        for (QPushButton* button : writers) s.writes.push_back(click(button));
        const QList<TlvHorizontalListControl*> lists = pane->findChildren<TlvHorizontalListControl*>();
        s.marked = [selkin, lists] {
            for (TlvHorizontalListControl* list : lists)
                for (int r = 0; r < list->rowCount(); ++r)
                    if (list->IsRowEdited(r)) return true;
            return selkin && selkin->HasPendingEdits();
        };
        // The list's own write button: the writer beside no box.
        QPointer<QPushButton> listWriter;
        std::vector<std::pair<QLineEdit*, QPushButton*>> boxes;
        for (QPushButton* button : writers) {
            QLineEdit* beside = nullptr;
            for (QLineEdit* box : button->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
                if (box->isReadOnly() || box->parentWidget() != button->parentWidget()) continue;
                if (std::abs(box->geometry().center().y() - button->geometry().center().y()) < 8 &&
                    box->geometry().right() < button->geometry().left())
                    beside = box;
            }
            if (beside) boxes.emplace_back(beside, button);
            else listWriter = button;
        }
        s.fields = [lists, listWriter, boxes, click] {
            std::vector<Field> fields;
            for (TlvHorizontalListControl* list : lists) {
                for (int r = 0; r < list->rowCount(); ++r) {
                    const int kind = list->GetRowEditKind(r);
                    if (kind == 0 || kind == 4 || list->IsRowSecret(r)) continue;
                    Field f;
                    const int column = list->ValueColumn();
                    f.caption = column >= 2 ? list->GetItemText(r, 1).trimmed().toStdString() : "element " + std::to_string(r);
                    f.kind = kind;
                    f.text = [list, r, column] { return list->GetItemText(r, column); };
                    f.enter = [list, r](const QString& text) { testsupport::TypeInCell(list, r, text); };
                    f.put = [list, r, column](const QString& text) { list->SetItemText(r, column, text); };
                    f.choices = [list, r] { return ChoicesOf(list, r); };
                    if (kind >= 5) f.enter = [list, r](const QString& text) { PickIn(list, r, text); };
                    f.write = click(listWriter);
                    fields.push_back(std::move(f));
                }
            }
            for (const auto& [box, button] : boxes) {
                if (!box->isEnabled()) continue;
                // The box's name: the label above it, up to its address or colon.
                QString caption;
                int nearest = 1 << 20;
                for (QLabel* label : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                    const int above = box->geometry().top() - label->geometry().bottom();
                    if (above >= 0 && above < nearest && std::abs(label->geometry().left() - box->geometry().left()) < 20) {
                        nearest = above;
                        caption = label->text();
                    }
                }
                caption = caption.section(QStringLiteral(" ("), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
                Field f;
                f.caption = caption.toStdString();
                f.kind = 1;
                QPointer<QLineEdit> guard(box);
                f.text = [guard] { return guard ? guard->text() : QString(); };
                f.enter = [guard](const QString& text) {
                    if (guard) guard->setText(text);
                };
                f.write = click(button);
                fields.push_back(std::move(f));
            }
            return fields;
        };
        return s;
    }

    // A fresh read of the pane in its setting; false when it did not succeed.
    bool Refresh(PaneSetting& s) {
        device.ClearLog();
        if (auto* selkin = dynamic_cast<TlvSelkinDialog*>(s.pane.data())) selkin->ReadFromDevice();
        WaitIdle();
        return Status().find("read at") != std::string::npos && Status().find("rror") == std::string::npos;
    }

    // A write as the user starts it, every question answered No; the questions asked.
    std::vector<std::string> Press(const std::function<void()>& write) {
        device.ClearLog();
        ui.shown.clear();
        ui.answers.assign(8, platform::Answer::No);
        write();
        WaitIdle();
        ui.answers.clear();
        std::vector<std::string> questions;
        for (const auto& shown : ui.shown)
            if (shown.icon == platform::MessageIcon::Question) questions.push_back(shown.text);
        return questions;
    }


    // Each write since the last ClearLog compared with what the read took, byte by byte. A word
    // the pane writes but never reads (an output's write area, shown through its read area) must
    // leave a fresh read of the pane finding every byte as before.
    void ExpectWritesOfRead(PaneSetting& s, const Snapshot& read, const std::string& what) {
        bool unread = false;
        for (const LoggedRequest& w : Writes()) {
            for (std::size_t i = 0; i < w.data.size(); ++i) {
                const std::uint32_t at = w.address + static_cast<std::uint32_t>(i);
                const auto was = read.find(at);
                if (was == read.end()) {
                    unread = unread || at < mmaddr::kCommandWord || at >= mmaddr::kCommandWord + 4;
                    continue;
                }
                if (was->second != w.data[i]) {
                    ADD_FAILURE() << what << ": writes 0x" << std::hex << int(w.data[i]) << " at 0x" << at
                                  << " where it read 0x" << int(was->second);
                    break;
                }
            }
        }
        if (!unread || !Refresh(s)) return;
        for (const auto& [at, now] : ReadBytes()) {
            const auto was = read.find(at);
            if (was != read.end() && was->second != now) {
                ADD_FAILURE() << what << ": a read after the write finds 0x" << std::hex << int(now) << " at 0x" << at
                              << " where it found 0x" << int(was->second);
                break;
            }
        }
    }

    testsupport::ScratchFolder programFolder;
};

TEST_F(EveryOtherPaneOnDevice, ASuccessfulReadLeavesNoModifiedMark) {
    ForEveryPane([&](PaneSetting& s) {
        if (!Refresh(s)) return;
        // Edits as a user leaves them, then a read.
        for (const Field& f : s.fields())
            if (f.kind >= 1 && f.kind <= 3) f.enter(f.text().startsWith(QLatin1Char('1')) ? QStringLiteral("0") : QStringLiteral("1"));
        if (!Refresh(s)) return;
        EXPECT_FALSE(s.marked()) << s.name;
    });
}

TEST_F(EveryOtherPaneOnDevice, WritingRightAfterAReadAsksNothingAndWritesWhatWasRead) {
    ForEveryPane([&](PaneSetting& s) {
        for (std::size_t w = 0; w < s.writes.size(); ++w) {
            if (!s.pane || !Refresh(s)) return;
            const Snapshot read = ReadBytes();
            const std::string what = s.name + " / write button " + std::to_string(w);
            for (const std::string& question : Press(s.writes[w])) ADD_FAILURE() << what << " asks: " << question;
            ExpectWritesOfRead(s, read, what);
        }
    });
}

// Texts no number cell or box may turn into another value: too large for any word, negative,
// beyond a float, not finite, not a number.
TEST_F(EveryOtherPaneOnDevice, NumberCellsRefuseHostileTextsNamingTheirField) {
    const std::vector<QString> hostile = {QStringLiteral("4294967296"), QStringLiteral("-1"),  QStringLiteral("1e39"),
                                          QStringLiteral("-1e39"),      QStringLiteral("inf"), QStringLiteral("nan"),
                                          QStringLiteral("twelve")};
    ForEveryPane([&](PaneSetting& s) {
        if (!Refresh(s)) return;
        for (const std::string& caption : NumberCaptions(s)) {
            for (const QString& text : hostile) {
                const std::string what = s.name + " / " + caption + " = " + text.toStdString();
                std::optional<Field> field = FieldNamed(s, caption);
                if (!field) break;
                window->SetStatusText(QString());
                field->enter(text);
                // What the editor let through (a hexadecimal or binary one takes digits only).
                const QString entered = field->text();
                const bool refusedAtOnce = Status().find(caption) != std::string::npos;
                if (refusedAtOnce) EXPECT_NE(std::string::npos, Status().find("rror")) << what << ": " << Status();
                Press(field->write);
                if (refusedAtOnce || Status().find(caption) != std::string::npos) {
                    EXPECT_TRUE(Writes().empty()) << what;
                    if (!refusedAtOnce) EXPECT_NE(std::string::npos, Status().find("rror")) << what << ": " << Status();
                } else {
                    // Taken: the value must fit, and a fresh read shows what the cell held.
                    Refresh(s);
                    std::optional<double> shown;
                    for (const Field& f : s.fields())
                        if (f.caption == caption) shown = NumberIn(f.text(), f.kind);
                    const std::optional<double> typed = NumberIn(entered, field->kind);
                    // (within the digits a display format keeps)
                    EXPECT_TRUE(typed && shown && std::abs(*shown - *typed) <= 1e-4 * std::abs(*typed))
                        << what << ": taken as " << entered.toStdString() << ", shows " << (shown ? *shown : -0.0)
                        << "; status " << Status();
                }
                Refresh(s);
            }
        }
    });
}

// A number typed in the form the cell shows (its format: decimal, hexadecimal, a file's own
// format) is written as that number: a fresh read shows the text typed.
TEST_F(EveryOtherPaneOnDevice, ANumberTypedInTheCellsOwnFormIsWhatItShowsAfterward) {
    ForEveryPane([&](PaneSetting& s) {
        if (!Refresh(s)) return;
        for (const std::string& caption : NumberCaptions(s)) {
            std::optional<Field> field = FieldNamed(s, caption);
            if (!field) continue;
            // The shown text with its last two characters made "11": a number in every base.
            QString typed = field->text().trimmed();
            typed = typed.left(std::max<qsizetype>(0, typed.size() - 2)) + QStringLiteral("11");
            const std::string what = s.name + " / " + caption + " = " + typed.toStdString();
            (field->put ? field->put : field->enter)(typed);
            const QString entered = field->text();
            Press(field->write);
            if (Status().find("rror") != std::string::npos) {
                Refresh(s);
                continue;  // refused: not a value this field takes
            }
            Refresh(s);
            // The same text (group blanks aside), or a decimal number the same at a float's precision.
            const auto plain = [](QString text) { return text.remove(QLatin1Char(' ')).toStdString(); };
            const auto decimal = [](const QString& text) {
                bool ok = false;
                const double value = text.trimmed().toDouble(&ok);
                return ok ? std::optional<double>(value) : std::nullopt;
            };
            for (const Field& f : s.fields()) {
                if (f.caption != caption) continue;
                const auto was = decimal(entered), now = decimal(f.text());
                if (was && now && std::abs(*was - *now) <= 1e-6 * std::abs(*was)) continue;
                EXPECT_EQ(plain(entered), plain(f.text())) << what;
            }
        }
    });
}

TEST_F(EveryOtherPaneOnDevice, EveryChoiceAppliedIsWhatThePaneShowsAfterward) {
    ForEveryPane([&](PaneSetting& s) {
        if (!Refresh(s)) return;
        // The pane's own setting (a view or type) was chosen before the read: what it shows is
        // what a write of every element gives back.
        if (auto* table = dynamic_cast<TlvScratchPadTablePage*>(s.pane.data())) {
            const QString before = table->ValueText(0);
            table->OnValueEdited(0, before);
            table->SetTicked(0, true);
            Press([table] { table->OnApply(); });
            Refresh(s);
            EXPECT_EQ(before.toStdString(), table->ValueText(0).toStdString()) << s.name;
        }
        std::vector<std::string> captions;
        for (const Field& f : s.fields())
            if (f.kind >= 5 && f.choices) captions.push_back(f.caption);
        for (const std::string& caption : captions) {
            const auto find = [&]() -> std::optional<Field> {
                for (Field& f : s.fields())
                    if (f.caption == caption && f.kind >= 5) return f;
                return std::nullopt;
            };
            std::optional<Field> field = find();
            if (!field) continue;
            const QString original = field->text();
            for (const QString& choice : field->choices()) {
                field = find();
                if (!field) break;
                const std::string what = s.name + " / " + caption + " = " + choice.toStdString();
                field->enter(choice);
                const QString shown = field->text();
                const std::vector<std::string> questions = Press(field->write);
                if (Status().find("rror") != std::string::npos || !questions.empty()) {
                    Refresh(s);
                    continue;  // refused, or left unwritten at the question
                }
                Refresh(s);
                field = find();
                if (field) EXPECT_EQ(shown.toStdString(), field->text().toStdString()) << what;
            }
            field = find();
            if (field && field->text() != original) {
                field->enter(original);
                Press(field->write);
                Refresh(s);
            }
        }
    });
}

}  // namespace
