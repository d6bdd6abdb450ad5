// A captioned group of radio buttons, one per item, with the selected item's index.
#include "radiogroup.h"

#include "hints.h"

#include <QResizeEvent>

// A change of selection toggles two buttons, one off and one on; only the one switched on is
// announced, so listeners hear of it once. Clearing the selection emits nothing.
TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        updateTabStop();
        if (checked) {
            emit itemIndexChanged(id);
        }
    });
}

// The selected index outlives the change of items if the new list still reaches it, otherwise
// nothing is selected. Selecting it again on a new button emits itemIndexChanged even though the
// number is the same.
void TRadioGroup::setItems(const QStringList& items) {
    const int previous = ItemIndex();
    for (QRadioButton* button : buttons_) {
        group_.removeButton(button);
        delete button;
    }
    buttons_.clear();
    items_ = items;
    for (int index = 0; index < items_.size(); ++index) {
        auto* const button = new QRadioButton(items_.at(index), this);
        button->setObjectName(objectName() + QStringLiteral("_item%1").arg(index));
        // The items show no hint of their own and take none from the group.
        HintManager::setShowHint(button, false);
        group_.addButton(button, index);
        buttons_.push_back(button);
        // A child created after its parent is on screen stays hidden until it is shown.
        button->show();
    }
    placeButtons();
    setItemIndex(previous);
}

int TRadioGroup::ItemIndex() const {
    return group_.checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    } else if (QAbstractButton* checked = group_.checkedButton()) {
        // An exclusive group refuses to uncheck its selected button, so exclusivity is lifted for
        // this one call.
        group_.setExclusive(false);
        checked->setChecked(false);
        group_.setExclusive(true);
    }
    // Needed here too: when no button changes state, no toggle arrives to do it.
    updateTabStop();
}

QRadioButton* TRadioGroup::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

// `count` must not be 0. Height left over by the division is split above and below: height 60 and
// text 13 leave 42, so four items get 10 each and the first starts at 14 + 1 = 15.
QRect TRadioGroup::itemGeometry(int index, int count, QSize groupSize, int textHeight) {
    const int r = groupSize.height() - textHeight - 5;
    const int step = r / count;
    return {8, textHeight + 1 + (r % count) / 2 + index * step, groupSize.width() - 10, step};
}

void TRadioGroup::placeButtons() {
    const int count = static_cast<int>(buttons_.size());
    for (int index = 0; index < count; ++index) {
        buttons_[static_cast<std::size_t>(index)]->setGeometry(itemGeometry(index, count, size()));
    }
}

void TRadioGroup::updateTabStop() {
    // One Tab stop per group, the selected button (the first when none is).
    QAbstractButton* const stop =
        group_.checkedButton() != nullptr ? group_.checkedButton() : button(0);
    for (QRadioButton* button : buttons_) {
        // The other buttons can still take focus by a click, but Tab passes them by.
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    placeButtons();
}
