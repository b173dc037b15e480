/*
 * Records each registered control's four margins and size against the dialog's designed size, then
 * places the control again from that record whenever the dialog changes size. AddControl measures
 * in dialog coordinates. Relayout computes in dialog coordinates and converts back to the
 * control's parent before it sets the geometry, so controls nested inside containers follow the
 * dialog's edges too.
 */
#include "controls/TlvUtilControlLayout.h"

#include <algorithm>

#include "controls/ControlIds.h"

namespace {

// The control's rectangle in the dialog's coordinates.
QRect RectInDialog(const QWidget* control, const QWidget* dialog) {
    const QWidget* parent = control->parentWidget();
    // A control nested deeper is mapped through its parent, because pos() is relative to the
    // parent and not to the dialog.
    const QPoint topLeft = parent == dialog ? control->pos() : parent->mapTo(dialog, control->pos());
    return {topLeft, control->size()};
}

}  // namespace

bool TlvUtilControlLayout::AddControl(int controlId, QWidget* dialog, short horizontalMode, short verticalMode) {
    QWidget* control = FindControl(dialog, controlId);
    if (!control) return false;
    const QRect r = RectInDialog(control, dialog);
    const QRect d = dialog->rect();
    TlvUtilControlPos pos;
    pos.topMargin = r.y();
    pos.leftMargin = r.x();
    // Example: a 400-wide dialog and a control at x 10 that is 100 wide give a right margin of
    // 290.
    pos.rightMargin = d.width() - (r.x() + r.width());
    pos.bottomMargin = d.height() - (r.y() + r.height());
    pos.width = r.width();
    pos.height = r.height();
    // A negative mode turns into a value above 2 here (-1 becomes 65535), so Relayout never moves
    // that control.
    pos.horizontalMode = static_cast<unsigned short>(horizontalMode);
    pos.verticalMode = static_cast<unsigned short>(verticalMode);
    pos.controlId = controlId;
    m_records.push_back(pos);
    return true;
}

bool TlvUtilControlLayout::Relayout(QWidget* dialog) const {
    if (m_records.empty() || !dialog) return false;
    const int width = dialog->width();
    const int height = dialog->height();
    for (const TlvUtilControlPos& pos : m_records) {
        if (pos.horizontalMode > 2 || pos.verticalMode > 2) continue;
        QWidget* control = FindControl(dialog, pos.controlId);
        if (!control) continue;
        int left = pos.leftMargin, right = 0, top = pos.topMargin, bottom = 0;
        switch (pos.horizontalMode) {
            case 0: right = width - pos.rightMargin; break;
            case 1: right = left + pos.width; break;
            // Mode 2 example: right margin 290, width 100, dialog grown to 500 gives right 210 and
            // left 110.
            default: right = width - pos.rightMargin; left = right - pos.width; break;
        }
        switch (pos.verticalMode) {
            case 0: bottom = height - pos.bottomMargin; break;
            case 1: bottom = top + pos.height; break;
            default: bottom = height - pos.bottomMargin; top = bottom - pos.height; break;
        }
        // Applied as computed: a dialog smaller than a stretched control's margins gives an
        // empty control.
        QPoint topLeft(left, top);
        // The computed corner is in dialog coordinates and is converted back into the parent's
        // coordinates, as setGeometry expects.
        if (QWidget* parent = control->parentWidget(); parent != dialog) topLeft = parent->mapFrom(dialog, topLeft);
        control->setGeometry(topLeft.x(), topLeft.y(), std::max(0, right - left), std::max(0, bottom - top));
    }
    return true;
}
