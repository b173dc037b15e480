/*
 * Converts between control ids and object names of the form c<id>, and finds a child control by
 * that name.
 */
#include "controls/ControlIds.h"

int ControlIdOf(const QWidget* widget) {
    if (!widget) return -1;
    const QString name = widget->objectName();
    if (name.size() < 2 || name[0] != QLatin1Char('c')) return -1;
    bool ok = false;
    const int id = name.mid(1).toInt(&ok);
    // Comparing with the number written back refuses names such as "c007", which toInt reads as 7.
    return ok && id >= 0 && name.mid(1) == QString::number(id) ? id : -1;
}

QWidget* FindControl(const QWidget* parent, int controlId) {
    return parent ? parent->findChild<QWidget*>(ControlName(controlId)) : nullptr;
}
