// The accessible descriptions of controls: the hint a control shows, then the unit of its field.
#include "descriptions.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {
// Finds the unit of a field among the field's sibling labels and appends its text to the hint, so
// the link lives in the widgets themselves and no table is kept.
const char* const unitOfProperty = "unitOf";
} // namespace

QWidget* unitLabelOf(const QWidget* field) {
    const QWidget* const parent = field->parentWidget();
    // An unnamed field must stop here: a label without the property reads as an empty string,
    // which would equal the empty name.
    if (parent == nullptr || field->objectName().isEmpty()) {
        return nullptr;
    }
    for (QLabel* const label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(unitOfProperty).toString() == field->objectName()) {
            return label;
        }
    }
    return nullptr;
}

QString describedWithUnit(const QWidget* control, const QString& hint) {
    const auto* const unit = qobject_cast<const QLabel*>(unitLabelOf(control));
    if (unit == nullptr || unit->text().isEmpty()) {
        return hint;
    }
    const QString inUnit = QStringLiteral("en ") + unit->text();
    return hint.isEmpty() ? inUnit : hint + QStringLiteral(", ") + inUnit;
}
