/*
 * Builds and runs the memory-map tag editor. Three labelled line edits and four type radios are
 * bound through a data exchange to a private copy of the entry, and Result() returns that copy.
 * accept() saves the controls into the copy and asks memmaptags::CheckEntry about the address,
 * value and type. On a refusal it warns, then focuses and selects the refused edit, and the dialog
 * stays open. Otherwise an empty description is turned into one blank and the dialog closes.
 * showEvent pins the height to the size hint.
 */
#include "dialogs/network/TlvDlgEditTag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/StringTable.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"

const DialogSpec<EditTagArgs> TlvDlgEditTag::kSpec{5651, 0, "Add/Edit Memory Map Tag", nullptr, {}, 502, true, false};

namespace {
// Long enough for any string value or description a tag database holds.
constexpr int kTextLimit = 32767;
}  // namespace

TlvDlgEditTag::TlvDlgEditTag(DialogServices& app, const memmaptags::Entry& entry, bool add, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_entry(entry) {
    // The title is "Add " or "Edit " followed by the string-table text for memory-map values.
    setWindowTitle(QStringLiteral("%1%2").arg(add ? QStringLiteral("Add ") : QStringLiteral("Edit "),
                                               LoadText(strings::kMemMapValuesNode)));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The order of this table is the order of the grid rows: address in row 0, value in row 1,
    // description in row 2. Each label is made the buddy of its edit, so the & mnemonic moves
    // focus to that edit.
    const struct {
        int id;
        const char* label;
    } edits[] = {{kAddressId, "&Address:"}, {kValueId, "&Value:"}, {kDescriptionId, "&Description:"}};
    int row = 0;
    for (const auto& edit : edits) {
        auto* box = WithId(new QLineEdit(this), edit.id);
        box->setMinimumWidth(220);
        auto* label = new QLabel(QString::fromLatin1(edit.label), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
    }
    layout->addLayout(grid);

    auto* type = new QGroupBox(QStringLiteral("&Type:"), this);
    auto* radios = new QHBoxLayout(type);
    // The radio ids follow the kTypeTexts order and the Radio binding below, so typeIndex 0 checks
    // the first text's radio (kFloatId) and 3 checks kStringId.
    const int radioIds[] = {kFloatId, kInt32Id, kInt64Id, kStringId};
    for (int i = 0; i < 4; ++i)
        radios->addWidget(WithId(new QRadioButton(QString::fromLatin1(memmaptags::kTypeTexts[i]), type), radioIds[i]));
    layout->addWidget(type);

    AddClosingButtons(layout);

    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    m_exchange->Text(kAddressId, m_entry.address, kTextLimit);
    m_exchange->Text(kValueId, m_entry.value, kTextLimit);
    m_exchange->Radio({kFloatId, kInt32Id, kInt64Id, kStringId}, m_entry.typeIndex);
    m_exchange->Text(kDescriptionId, m_entry.description, kTextLimit);
    // Load pushes the copied entry into the edits and checks the radio for its typeIndex.
    m_exchange->Load();
}

TlvDlgEditTag::~TlvDlgEditTag() = default;

void TlvDlgEditTag::showEvent(QShowEvent* event) {
    TlvSelkinDialog::showEvent(event);
    // Only the width may change.
    const int height = sizeHint().height();
    setMinimumSize(sizeHint().width(), height);
    setMaximumHeight(height);
}

void TlvDlgEditTag::accept() {
    if (!m_exchange->Save()) return;
    // The check sees the values just saved. The description is not passed to it.
    const memmaptags::Refusal refusal = memmaptags::CheckEntry(m_entry.address, m_entry.value, m_entry.typeIndex);
    if (refusal) {
        App().Ui().Warning(refusal.message);
        // A refusal that points at Address focuses the address edit. Any other field focuses the
        // value edit.
        const int id = refusal.focus == memmaptags::Field::Address ? kAddressId : kValueId;
        if (auto* edit = qobject_cast<QLineEdit*>(FindControl(this, id))) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    // An empty description is saved as " ". Reloading puts that blank into the edit so the control
    // matches what Result() returns.
    if (m_entry.description.empty()) {
        m_entry.description = " ";
        m_exchange->Load();
    }
    TlvSelkinDialog::accept();
}
