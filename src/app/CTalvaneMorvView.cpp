/*
 * Builds the tag database tree when the view is created and registers it as both the document's
 * tree and the model context's tree. The destructor undoes both registrations, and resizing keeps
 * the tree inset from the view's edges.
 */
#include "app/CTalvaneMorvView.h"

#include <QResizeEvent>

#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "app/DialogServices.h"
#include "model/TlvModelContext.h"


CTalvaneMorvView::CTalvaneMorvView(DialogServices& services, CTalvaneMorvDoc& document, QWidget* parent)
    : QWidget(parent), m_services(services), m_document(document), m_tree(new CTalvaneMorvTree(services, this)) {
    setObjectName(QStringLiteral("TagDatabaseView"));
    m_tree->setGeometry(0, 0, 10, 10);
    m_document.SetTree(m_tree);
    m_services.ModelContext().tree = m_tree;
    const std::string name = CTalvaneMorvDoc::TitleOf(m_document.GetPathName());
    // Build fills the tree only while the document reports NeedsFill, and ClearNeedsFill then
    // consumes that request.
    const TlvTreeItem node = m_tree->Build(TlvTalvaneString(name), m_document.NeedsFill());
    m_tree->SetFileNameText(node, name);
    m_document.SetDocumentNode(node);
    m_document.ClearNeedsFill();
    setFocusProxy(m_tree);
}

CTalvaneMorvView::~CTalvaneMorvView() {
    // Each registration is cleared only while it still points at this view's tree, so a tree
    // registered later by another view is left in place.
    if (m_services.ModelContext().tree == m_tree) m_services.ModelContext().tree = nullptr;
    if (m_document.GetTree() == m_tree) m_document.SetTree(nullptr);
}

void CTalvaneMorvView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    // A width below 1 leaves the geometry unchanged; a 200×100 view gives the tree 194×94.
    if (size.width() >= 1)
        m_tree->setGeometry(0, 0, std::max(0, size.width() - kTreeInset), std::max(0, size.height() - kTreeInset));
}
