// A captioned group of radio buttons, one per item, with the selected item's index.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return items_; }
    void setItems(const QStringList& items);

    // -1 when nothing is selected.
    int ItemIndex() const;
    void setItemIndex(int index);

    QRadioButton* button(int index) const;
    // Where item `index` of `count` goes in a group of `groupSize` whose font is `textHeight` high.
    static QRect itemGeometry(int index, int count, QSize groupSize, int textHeight = 13);

signals:
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    void updateTabStop();

    QStringList items_;
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_; // children of this group box
};
