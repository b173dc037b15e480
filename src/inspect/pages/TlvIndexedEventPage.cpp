/*
 * Builds the indexed event page on the feature page. The constructor gives the base a work for
 * number 0 and a factory for any other number's work, then adds the scratch-pad boxes in a pane or
 * ties "Used" to the shown number in configuration mode. OnInitDialog loads the store before the
 * base starts and fills the combo once. OnValuesShown and OnControlsEnabled keep "Used" or the
 * boxes in step with the number on show. accept gathers, takes every instance's work back, asks
 * its questions and stores only on change.
 */
#include "inspect/pages/TlvIndexedEventPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstdio>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "inspect/engine/pages/IndexedQuestions.h"

namespace {

// Writes the value as eight upper-case hex digits with leading zeros: 0x1A2B becomes "00001A2B".
// The 16-byte buffer holds the eight digits and the terminator.
QString Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%8.8X", static_cast<unsigned>(value));
    return QString::fromLatin1(text);
}

}  // namespace

TlvIndexedEventPage::TlvIndexedEventPage(DialogServices& app, const DialogDefinition& spec, DialogMode mode,
                                         QWidget* parent, TlvInspectHost* host, int unitId,
                                         const IndexedEventDeclaration& declaration,
                                         std::unique_ptr<IndexedEventObjects> objects, feature::FeatureRowTable rows)
    : TlvFeaturePage(app, spec, mode, parent, host, unitId, declaration.ids), m_declaration(declaration),
      m_objects(std::move(objects)) {
    SetTable(std::move(rows));
    // Number 0 is only the starting work; in configuration mode OnInitDialog replaces it once the
    // store is loaded.
    SetWork(m_objects->MakeWork(0));
    IndexedEventObjects* instances = m_objects.get();
    // The lambda captures the raw pointer, not this; m_objects owns that object for the page's
    // whole life.
    SetInstanceWork([instances](int number) { return instances->MakeWork(number); });
    // Configuration mode keeps the edits of every number until OK; a pane reads the number chosen.
    SetGatherOnSwitch(!IsPane() || declaration.gatherOnSwitchInPane);
    SetRowsDependOnAnswers(true);
    SetRowsRebuiltByWrite(false);
    SetNumberCombo(declaration.numberId, IsPane() ? declaration.paneNumberLabel : declaration.numberLabel);
    Flow().areaName = declaration.areaName;
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    Flow().writeSuccess = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(spec.listNames[0]);

    // Boxes exist only in a pane whose declaration gave a non-zero first id; otherwise
    // m_scratchPad stays null, and OnValuesShown and OnControlsEnabled test for that.
    if (IsPane() && declaration.scratchPadIds[0] != 0) {
        m_scratchPadGroup = new QGroupBox(QString::fromLatin1(declaration.scratchPadLabel), this);
        auto* row = new QHBoxLayout(m_scratchPadGroup);
        row->addWidget(new QLabel(QStringLiteral("0x"), m_scratchPadGroup));
        for (int i = 0; i < 2; ++i) {
            m_scratchPad[i] = WithId(new QLineEdit(m_scratchPadGroup), declaration.scratchPadIds[i]);
            m_scratchPad[i]->setReadOnly(true);
            m_scratchPad[i]->setMaxLength(8);
            // Wide enough for eight digits plus a margin.
            m_scratchPad[i]->setMinimumWidth(m_scratchPad[i]->fontMetrics().horizontalAdvance(QStringLiteral("DDDDDDDD")) + 16);
            row->addWidget(m_scratchPad[i]);
        }
        row->addStretch(1);
        ExtraArea()->addWidget(m_scratchPadGroup);
    }
    if (!IsPane()) {
        // "Used" belongs to the number on show.
        connect(UsedBox(), &QCheckBox::toggled, this,
                [this](bool checked) { m_objects->SetUsed(CurrentNumber(), checked); });
        ResizeInDialogUnits(declaration.width, declaration.height);
    }
}

void TlvIndexedEventPage::OnInitDialog() {
    if (!IsPane()) {
        m_objects->Load(App().Store());
        // Made again after Load so the shown work holds the stored values, not the copy taken in
        // the constructor.
        SetWork(m_objects->MakeWork(CurrentNumber()));
    }
    TlvFeaturePage::OnInitDialog();
    if (IsPane()) return;
    // Filled once: the marks say what is stored, not what "Used" says now.
    QComboBox* combo = NumberCombo();
    // Clearing and refilling would otherwise signal a number switch.
    const QSignalBlocker block(combo);
    combo->clear();
    const std::vector<std::string> labels = m_objects->Labels(m_declaration.firstLabel);
    for (std::size_t n = 0; n < labels.size(); ++n)
        combo->addItem(QString::fromLatin1(labels[n].c_str()), static_cast<int>(n));
    // Item data is the zero-based number, so findData finds it whatever firstLabel adds to the
    // text.
    combo->setCurrentIndex(combo->findData(CurrentNumber()));
}

TlvFeaturePage::NumberList TlvIndexedEventPage::Numbers() {
    NumberList numbers;
    numbers.count = m_objects->Count();
    numbers.firstLabel = m_declaration.firstLabel;
    // Empty unless the area's presence scan read every block.
    numbers.inUse = m_objects->InUse(WorkingArea());
    return numbers;
}

void TlvIndexedEventPage::OnValuesShown() {
    if (!IsPane()) {
        const QSignalBlocker block(UsedBox());
        // The blocker stops toggled from calling SetUsed with the value just read.
        UsedBox()->setChecked(m_objects->IsUsed(CurrentNumber()));
        return;
    }
    if (!m_scratchPad[0]) return;
    const std::optional<std::uint64_t> bits = m_objects->ScratchPadBits(WorkingArea());
    // The upper 32 bits go to box 0 and the lower 32 to box 1: 0x0000000100000002 shows "00000001"
    // and "00000002". Without bits both boxes are emptied.
    m_scratchPad[0]->setText(bits ? Hex8(static_cast<std::uint32_t>(*bits >> 32)) : QString());
    m_scratchPad[1]->setText(bits ? Hex8(static_cast<std::uint32_t>(*bits)) : QString());
}

void TlvIndexedEventPage::OnControlsEnabled(bool enabled) {
    // Enabling leaves the boxes as they are until the next OnValuesShown.
    if (enabled || !m_scratchPad[0]) return;
    m_scratchPad[0]->clear();
    m_scratchPad[1]->clear();
}

void TlvIndexedEventPage::accept() {
    if (IsPane()) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    // A failed gather returns before any instance is touched, so the dialog stays open with its
    // edits.
    if (!GatherValues(gathered, outcome)) {
        ShowRefusal(outcome);
        return;
    }
    Working().AssignValues(*gathered);
    // A number with no instance work keeps its instance unchanged.
    for (int n = 0; n < m_objects->Count(); ++n)
        if (const FeatureWork* work = InstanceWork(n)) m_objects->TakeBack(n, *work);

    platform::UiHooks& ui = App().Ui();
    // The questions name the numbers as the combo shows them.
    const auto shownNumbers = [first = m_declaration.firstLabel](std::vector<int> numbers) {
        // With firstLabel 1, numbers {0, 3} become 1 and 4.
        for (int& n : numbers) n += first;
        return feature::QuestionNumberList(numbers);
    };
    const std::string unused = shownNumbers(feature::ModifiedButUnused(m_objects->Modified(), m_objects->Used()));
    // A No returns before anything is stored, so every edit survives.
    if (!unused.empty() && !ui.AskYesNo(feature::QuestionWithList(m_declaration.unusedQuestion, unused))) return;
    if (m_declaration.consecutiveQuestion) {
        const std::string gaps = shownNumbers(feature::UsedAfterFirstUnused(m_objects->Used()));
        if (!gaps.empty() && !ui.AskYesNo(feature::QuestionWithList(m_declaration.consecutiveQuestion, gaps))) return;
    }
    // An OK that changes nothing leaves the document unmarked.
    if (!m_objects->MatchesStored(App().Store())) {
        m_objects->Store(App().Store());
        App().MarkModified();
    }
    OnStored();
    TlvSelkinDialog::accept();
}
