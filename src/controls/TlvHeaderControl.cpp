#include "controls/TlvHeaderControl.h"

#include <QMetaObject>
#include <QMouseEvent>

TlvHeaderControl::TlvHeaderControl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionResizeMode(QHeaderView::Interactive);
    // The dragged column is the first one resized during the press: a last column that fills
    // the rest of the list follows it, and is not the column the user changed.
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (m_pressed && m_resizedColumn < 0) m_resizedColumn = logical;
    });
    // A double-click on a divider sizes the column to its contents; report the resulting width.
    connect(this, &QHeaderView::sectionHandleDoubleClicked, this, [this](int logical) { Report(logical); });
}

void TlvHeaderControl::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_resizedColumn = -1;
    QHeaderView::mousePressEvent(event);
}

void TlvHeaderControl::mouseReleaseEvent(QMouseEvent* event) {
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    m_pressed = false;
    if (m_resizedColumn >= 0) Report(m_resizedColumn);
    m_resizedColumn = -1;
}

void TlvHeaderControl::Report(int column) {
    // Posted, so the list reads the width after the header has applied the change.
    QMetaObject::invokeMethod(
        this, [this, column] { if (m_listener) m_listener(column); }, Qt::QueuedConnection);
}
