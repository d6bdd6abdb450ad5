// The accessible descriptions of controls: the hint a control shows, then the unit of its field.
#pragma once

#include <QString>

class QWidget;

// The label that shows `field`'s unit: a sibling label whose dynamic property "unitOf" names the
// field. Null when the field has none.
QWidget* unitLabelOf(const QWidget* field);

// The accessible description of `control`: the hint it shows, then its unit.
QString describedWithUnit(const QWidget* control, const QString& hint);
