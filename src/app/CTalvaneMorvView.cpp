#include "app/CTalvaneMorvView.h"

#include <QResizeEvent>

#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "model/TlvModelContext.h"

CTalvaneMorvView::CTalvaneMorvView(CTalvaneMorvApp& app, CTalvaneMorvDoc& document, QWidget* parent)
    : QWidget(parent), m_app(app), m_document(document), m_tree(new CTalvaneMorvTree(app, this)) {
    setObjectName(QStringLiteral("TagDatabaseView"));
    m_tree->setGeometry(0, 0, 10, 10);
    m_document.SetTree(m_tree);
    m_app.ModelContext().tree = m_tree;
    const std::string name = CTalvaneMorvDoc::TitleOf(m_document.GetPathName());
    m_document.SetDocumentNode(m_tree->Build(TlvTalvaneString(name), m_document.NeedsFill()));
    m_document.ClearNeedsFill();
    setFocusProxy(m_tree);
}

CTalvaneMorvView::~CTalvaneMorvView() {
    if (m_app.ModelContext().tree == m_tree) m_app.ModelContext().tree = nullptr;
    if (m_document.GetTree() == m_tree) m_document.SetTree(nullptr);
}

void CTalvaneMorvView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() >= 1)
        m_tree->setGeometry(0, 0, std::max(0, size.width() - kTreeInset), std::max(0, size.height() - kTreeInset));
}
