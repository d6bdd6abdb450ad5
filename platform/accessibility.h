// What screen readers read of the windows: window roles, group and button names, field units.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;
class QWidget;

// Gives Qt the accessible interfaces of our forms, radio groups, picture buttons, line edits and
// date fields.
QAccessibleInterface* platformAccessibleFactory(const QString& className, QObject* object);

// The label that shows `field`'s unit: a sibling label whose dynamic property "unitOf" names the
// field. Null when the field has none.
QWidget* unitLabelOf(const QWidget* field);

// The accessible description of `control`: the hint it shows, then its unit.
QString describedWithUnit(const QWidget* control, const QString& hint);
