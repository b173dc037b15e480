#include "app/DialogRegistry.h"

void DialogRegistry::RegisterModal(int templateId, ModalFactory factory) { m_modal[templateId] = std::move(factory); }

void DialogRegistry::RegisterModeless(int templateId, ModelessFactory factory) {
    m_modeless[templateId] = std::move(factory);
}

bool DialogRegistry::HasFactory(int templateId) const {
    return m_modal.count(templateId) != 0 || m_modeless.count(templateId) != 0;
}

std::vector<int> DialogRegistry::ModalTemplateIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_modal) ids.push_back(entry.first);
    return ids;
}

std::vector<int> DialogRegistry::ModelessTemplateIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_modeless) ids.push_back(entry.first);
    return ids;
}

int DialogRegistry::RunModal(const DialogRequest& request) {
    if (!request.spec) return kCancel;
    if (const auto it = m_modal.find(request.spec->templateId); it != m_modal.end()) return it->second(request);
    Q_ASSERT_X(false, "DialogRegistry::RunModal", request.spec->caption);  // every dialog registers a factory
    return kCancel;
}

QWidget* DialogRegistry::OpenModeless(const DialogRequest& request) {
    if (!request.spec) return nullptr;
    if (const auto it = m_modeless.find(request.spec->templateId); it != m_modeless.end()) return it->second(request);
    Q_ASSERT_X(false, "DialogRegistry::OpenModeless", request.spec->caption);  // every dialog registers a factory
    return nullptr;
}
