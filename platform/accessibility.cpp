// What screen readers read of the windows: window roles, group and button names, entry fields.
#include "accessibility.h"

#include "bitbtn.h"
#include "datetimepicker.h"
#include "form.h"
#include "radiogroup.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <memory>

namespace {
// Plain top-level widgets reach assistive technology as fillers; a form is a window with its
// title as name: the main form a frame, the others dialogs that belong to it.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        const QWidget* const main = TForm::mainForm();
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

// Qt's own line-edit interface reports its attribute runs as empty ranges at the offset asked
// for; screen readers that walk the runs to find a line then read the text one character short.
// This one reports the field's text as one run and is otherwise what Qt's interface is.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        QString found;
        if (kind == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho) {
            found = readable();
        }
        if (found.isEmpty()) {
            found = QAccessibleWidget::text(kind);
        }
        if (found.isEmpty() && kind == QAccessible::Description) {
            found = edit()->placeholderText();
        }
        return found;
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
        } else if (!edit()->isReadOnly()) {
            edit()->setText(text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Text

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run without attributes over the whole text, whatever offset is asked for.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int characterCount() const override { return int(readable().size()); }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) {
            return {};
        }
        return readable().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return masked(startOffset, endOffset) ? QString()
                                              : QAccessibleTextInterface::textBeforeOffset(
                                                    offset, boundary, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return masked(startOffset, endOffset) ? QString()
                                              : QAccessibleTextInterface::textAfterOffset(
                                                    offset, boundary, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (masked(startOffset, endOffset)) {
            return {};
        }
        // An empty field is one empty line; Qt 6.8 answers no range at all, 6.4 this one.
        if (characterCount() == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }

    // Selection and cursor

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }

    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    // Geometry, in screen coordinates

    QRect characterRect(int offset) const override {
        // Measured from the cursor, the one place whose position the edit makes public.
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursorAt = edit()->cursorPosition();
        const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(cursorAt));
        const QRect local(x, cursor.top(), metrics.horizontalAdvance(shown.at(offset)),
                          cursor.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = edit()->mapFromGlobal(point);
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // Editing, as typing would: the edit's own checks apply

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (edit()->isReadOnly()) {
            return;
        }
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // What a reader may have of the text: all of it, or the shown masks of a password.
    QString readable() const {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }

    // A password's words and lines are not given out piece by piece.
    bool masked(int* startOffset, int* endOffset) const {
        if (edit()->echoMode() == QLineEdit::Normal) {
            return false;
        }
        *startOffset = *endOffset = -1;
        return true;
    }
};

// Qt's date field hands its text functions to its own line-edit interface, whose runs are
// empty; this one hands them to ours, and is otherwise what Qt's spin-box interface is.
class DatePickerAccessible final : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface,
                                   public QAccessibleValueInterface {
public:
    explicit DatePickerAccessible(TDateTimePicker* picker)
        : QAccessibleWidget(picker, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? picker()->text() : QAccessibleWidget::text(kind);
    }

    // Value: what Qt gives for a date field (its properties by these names)

    QVariant currentValue() const override { return picker()->property("value"); }
    void setCurrentValue(const QVariant& value) override { picker()->setProperty("value", value); }
    QVariant maximumValue() const override { return picker()->property("maximum"); }
    QVariant minimumValue() const override { return picker()->property("minimum"); }
    QVariant minimumStepSize() const override { return picker()->property("stepSize"); }

    // Text, through the field's line edit

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return edit()->attributes(offset, startOffset, endOffset);
    }
    int characterCount() const override { return edit()->characterCount(); }
    QString text(int startOffset, int endOffset) const override {
        return edit()->text(startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return edit()->textBeforeOffset(offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return edit()->textAfterOffset(offset, boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return edit()->textAtOffset(offset, boundary, startOffset, endOffset);
    }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        edit()->selection(selectionIndex, startOffset, endOffset);
    }
    int selectionCount() const override { return edit()->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override {
        edit()->addSelection(startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override { edit()->removeSelection(selectionIndex); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        edit()->setSelection(selectionIndex, startOffset, endOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QRect characterRect(int offset) const override { return edit()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return edit()->offsetAtPoint(point); }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->scrollToSubstring(startIndex, endIndex);
    }
    void deleteText(int startOffset, int endOffset) override {
        edit()->deleteText(startOffset, endOffset);
    }
    void insertText(int offset, const QString& text) override { edit()->insertText(offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit()->replaceText(startOffset, endOffset, text);
    }

private:
    TDateTimePicker* picker() const { return static_cast<TDateTimePicker*>(widget()); }

    // Only forwarded to, as Qt's own date field does: the line edit is no node of the tree.
    LineEditAccessible* edit() const {
        if (!edit_) {
            edit_ = std::make_unique<LineEditAccessible>(picker()->findChild<QLineEdit*>(
                QStringLiteral("qt_spinbox_lineedit"), Qt::FindDirectChildrenOnly));
        }
        return edit_.get();
    }

    mutable std::unique_ptr<LineEditAccessible> edit_;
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
    if (auto* const picker = qobject_cast<TDateTimePicker*>(object)) {
        return new DatePickerAccessible(picker);
    }
    // The date field's own line edit is reached through the field, as in Qt.
    if (auto* const edit = qobject_cast<QLineEdit*>(object);
        edit != nullptr && qobject_cast<TDateTimePicker*>(edit->parentWidget()) == nullptr) {
        return new LineEditAccessible(edit);
    }
    return nullptr;
}
