/*
 * Lets the user pick a module for one position of a unit from two lists: first the module kinds
 * TlvModulePlacement offers for that position, then the models of the chosen kind. Kind rows store
 * the kind as an int, and model rows store the definition pointer as const void*. m_kind and
 * m_definition hold the current choice and are kept in step with the two lists. OK hands that
 * choice to the placement, which writes it; on success the document is marked changed and the
 * dialog closes.
 */
#include "dialogs/units/TlvDlgConfigureModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModulePlacement.h"

const DialogDefinition TlvDlgConfigureModule::kSpec{3151, 0, "Add Module", nullptr, {}, 0, false};

TlvDlgConfigureModule::TlvDlgConfigureModule(DialogServices& app, bool add, TlvIoUnit& unit, int modulePosition,
                                             QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_unit(unit),
      m_placement(std::make_unique<TlvModulePlacement>(app.Definitions(), unit, modulePosition)),
      m_kinds(WithId(new QListWidget(this), kKinds)),
      m_modules(WithId(new QListWidget(this), kModules)) {
    setWindowTitle(add ? QStringLiteral("Add Module") : QStringLiteral("Edit Module"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* kindLabel = new QLabel(QStringLiteral("&Type: "), this);
    kindLabel->setBuddy(m_kinds);
    auto* moduleLabel = new QLabel(QStringLiteral("&Module: "), this);
    moduleLabel->setBuddy(m_modules);
    grid->addWidget(kindLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(m_kinds, 0, 1);
    grid->addWidget(moduleLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_modules, 1, 1);
    m_kinds->setFixedHeight(80);
    m_modules->setMinimumSize(320, 160);
    layout->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOk);
    m_ok->setDefault(true);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancel);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    for (const TlvModulePlacement::Kind kind : m_placement->OfferedKinds()) {
        auto* entry = new QListWidgetItem(QString::fromLatin1(TlvModulePlacement::KindText(kind)), m_kinds);
        entry->setData(Qt::UserRole, static_cast<int>(kind));
    }
    // A free position has no kind of its own, so edit mode starts there as add mode does.
    const bool startAsAdd = add || unit.GetModuleSlot(modulePosition).IsFree();
    m_kind = m_placement->InitialKind(startAsAdd);
    m_definition = m_placement->InitialDefinition(startAsAdd);
    for (int row = 0; row < m_kinds->count(); ++row)
        if (m_kinds->item(row)->data(Qt::UserRole).toInt() == m_kind) m_kinds->setCurrentRow(row);
    // The kind list is locked while the module at this position has points.
    m_kinds->setEnabled(!m_placement->HasPoints());
    FillModuleList();
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1, such as during clearing, is ignored, so m_kind keeps its value.
        if (row >= 0) SelectKind(m_kinds->item(row)->data(Qt::UserRole).toInt());
    });
    connect(m_modules, &QListWidget::currentRowChanged, this, [this](int row) {
        // The definition pointer is read back out of the row's QVariant. A cleared selection
        // leaves OK disabled.
        m_definition = row >= 0 ? static_cast<const TlvIoModuleDefinition*>(
                                      m_modules->item(row)->data(Qt::UserRole).value<const void*>())
                                : nullptr;
        m_ok->setEnabled(m_definition != nullptr);
    });
    connect(m_modules, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

TlvDlgConfigureModule::~TlvDlgConfigureModule() = default;

void TlvDlgConfigureModule::SelectKind(int kind) {
    // Switching to another kind drops the chosen model, so FillModuleList falls back to that
    // kind's first model. Reselecting the same kind keeps the model.
    if (kind != m_kind) m_definition = nullptr;
    m_kind = kind;
    FillModuleList();
}

void TlvDlgConfigureModule::FillModuleList() {
    // Blocks the module list's signals while it is cleared and refilled. Otherwise the row-changed
    // handler would reset m_definition to null in the middle of the fill.
    const QSignalBlocker quiet(m_modules);
    m_modules->clear();
    int selected = -1;
    for (const TlvModulePlacement::Choice& choice :
         m_placement->Choices(static_cast<TlvModulePlacement::Kind>(m_kind))) {
        auto* entry = new QListWidgetItem(FromBytes(choice.text), m_modules);
        entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(choice.definition)));
        if (choice.definition == m_definition) selected = m_modules->count() - 1;
    }
    // With no model chosen yet, the first offered model becomes the choice. An empty list leaves
    // m_definition null and OK disabled.
    if (m_definition == nullptr && m_modules->count() > 0) {
        selected = 0;
        m_definition =
            static_cast<const TlvIoModuleDefinition*>(m_modules->item(0)->data(Qt::UserRole).value<const void*>());
    }
    // A selected model the list does not offer (another module code's range): the first entry
    // is highlighted.
    m_modules->setCurrentRow(selected >= 0 ? selected : (m_modules->count() > 0 ? 0 : -1));
    m_ok->setEnabled(m_definition != nullptr);
}

void TlvDlgConfigureModule::OnOK() {
    if (m_definition == nullptr) return;
    // Apply returns 1 when the slot was written. On any other result the dialog stays open, with
    // focus on the model list.
    if (m_placement->Apply(App().IoUnitData(), App().Ui(), DialogServices::kCaption, m_unit,
                           static_cast<TlvModulePlacement::Kind>(m_kind), m_definition) != 1) {
        m_modules->setFocus(Qt::OtherFocusReason);
        return;
    }
    App().NoteDataChanged();
    accept();
}
