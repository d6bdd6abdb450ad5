// What screen readers read of the windows: window roles, group and button names, field units.
#include "accessibility.h"

#include "application.h"
#include "bitbtn.h"
#include "form.h"
#include "radiogroup.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>

namespace {
const char* const unitOfProperty = "unitOf";

// Plain top-level widgets reach assistive technology as fillers; a form is a window with its
// title as name: the main form a frame, the others dialogs that belong to it.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        const QWidget* const main = Application != nullptr ? Application->MainForm() : nullptr;
        return main == nullptr || main == widget() ? QAccessible::Window : QAccessible::Dialog;
    }
};

// Qt names a group box inside another one after the outer box; a radio group is named by its
// own title, and its items are labelled by it.
class RadioGroupAccessible final : public QAccessibleWidget {
public:
    explicit RadioGroupAccessible(TRadioGroup* group)
        : QAccessibleWidget(group, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return group()->title();
        }
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            for (int index = 0; index < group()->Items().size(); ++index) {
                if (QAccessibleInterface* const item =
                        QAccessible::queryAccessibleInterface(group()->button(index))) {
                    found.append({item, QAccessible::Labelled});
                }
            }
        }
        return found;
    }

private:
    TRadioGroup* group() const { return static_cast<TRadioGroup*>(widget()); }
};

// The captions start with blanks that set the text off from the picture; a screen reader
// reads the words only. The picture is part of the button and has no name.
class BitBtnAccessible final : public QAccessibleWidget {
public:
    explicit BitBtnAccessible(TBitBtn* button) : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return button()->text().trimmed();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (widget()->isEnabled()) {
            // Later, from the event loop: a press that opens a modal box must not hold up the
            // assistive technology's call.
            button()->animateClick();
        }
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};
} // namespace

QAccessibleInterface* platformAccessibleFactory(const QString& /*className*/, QObject* object) {
    // A widget being destroyed has lost its own class already, so none of these match it.
    if (auto* const form = qobject_cast<TForm*>(object); form != nullptr && form->isWindow()) {
        return new FormAccessible(form);
    }
    if (auto* const group = qobject_cast<TRadioGroup*>(object)) {
        return new RadioGroupAccessible(group);
    }
    if (auto* const button = qobject_cast<TBitBtn*>(object)) {
        return new BitBtnAccessible(button);
    }
    return nullptr;
}

QWidget* unitLabelOf(const QWidget* field) {
    const QWidget* const parent = field->parentWidget();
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
