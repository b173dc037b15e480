#include "app/DialogRegistry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "controls/ResourceImages.h"

void DialogRegistry::RegisterModal(int templateId, ModalFactory factory) { m_modal[templateId] = std::move(factory); }

void DialogRegistry::RegisterModeless(int templateId, ModelessFactory factory) {
    m_modeless[templateId] = std::move(factory);
}

bool DialogRegistry::HasFactory(int templateId) const {
    return m_modal.count(templateId) != 0 || m_modeless.count(templateId) != 0;
}

int DialogRegistry::RunModal(const DialogRequest& request) {
    if (!request.spec) return kCancel;
    if (const auto it = m_modal.find(request.spec->templateId); it != m_modal.end()) return it->second(request);
    QDialog* placeholder = CreatePlaceholder(*request.spec, request.parent);
    placeholder->exec();
    delete placeholder;
    return kCancel;
}

QWidget* DialogRegistry::OpenModeless(const DialogRequest& request) {
    if (!request.spec) return nullptr;
    if (const auto it = m_modeless.find(request.spec->templateId); it != m_modeless.end()) return it->second(request);
    if (request.mode == DialogMode::Pane && request.parent) {
        // A pane without a factory takes its place in the host window with the same message;
        // the host owns and deletes it like any pane.
        auto* pane = new QWidget(request.parent);
        pane->setObjectName(QStringLiteral("PanePlaceholder"));
        auto* layout = new QVBoxLayout(pane);
        layout->addWidget(new QLabel(LoadText(strings::kDialogNotBuilt), pane), 0, Qt::AlignCenter);
        return pane;
    }
    QDialog* placeholder = CreatePlaceholder(*request.spec, request.parent);
    placeholder->setAttribute(Qt::WA_DeleteOnClose);
    placeholder->show();
    return placeholder;
}

QDialog* DialogRegistry::CreatePlaceholder(const DialogDefinition& spec, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(QString::fromLatin1(spec.caption));
    dialog->setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(LoadText(strings::kDialogNotBuilt), dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}
